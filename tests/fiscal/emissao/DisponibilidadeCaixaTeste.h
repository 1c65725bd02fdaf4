/*
 * Prepares a December 2021 database for tests of the 802 report and reads that report's rows back.
 * A test writes commitments first, then the liquidations, payments and annulments that name them
 * by number, asks contexto802() for the builder's context, and reads the result with linhas802().
 * The helpers fix their own dates inside 2021, apart from receitaEm(), which takes one, and
 * restos(), which dates its rows at the end of 2020. State lives in the shared database and in
 * ctx(), so movements are deleted both before and after each test.
 */
#pragma once
// The RGF Anexo V fixture at 12/2021: the emission fixture with the pension
// organ 04001 (poder '3', unit 401001, account 40), the legislative organ
// 02001 (poder '1', unit 201001, accounts 10 and 11) and the executive organ
// 03001 (poder '2', unit 301001, account 30); helpers that write
// commitments, liquidations, payments, annulments and restos a pagar of an
// organ and a fonte, and the operator's 802 rows read back by SEQUENCIA.
#include "EmissaoTeste.h"

#include "db/Query.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"

#include <optional>

namespace tavrin::test {

// One row of the report as a test compares it. An amount stays empty when its column was null, so
// a test can tell a blank cell from a printed zero.
struct Linha802 {
    int sequencia = 0;
    QString sit, tipo, desc1;
    std::array<std::optional<Currency>, 10> v{};
    // Counts from 0, so n(0) is VALOR01 and n(9) is VALOR10; the index is not checked and must
    // stay within 0 to 9. A null amount comes back as a default Currency, so use v itself where
    // null matters.
    Currency n(int i) const { return v[std::size_t(i)].value_or(Currency()); }
};

class DisponibilidadeCaixaTeste : public EmissaoTeste {
protected:
    void SetUp() override
    {
        // Movements refer to commitments, which the base set-up deletes, so they have to go before
        // it runs.
        limparMovimentos();
        EmissaoTeste::SetUp();
        // The base has just set March and inserted the parameter row; December and the update
        // below must come after it, or the base would overwrite the month and the update would
        // find no row of this test.
        ctx().CompetenciaAtual = QStringLiteral("122021");
        // The year window becomes January to December 2021 and the two-month period November to
        // December, in step with the competência above; the pension organ changes from the base's
        // 02001 to 04001.
        banco().execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = '04001', AN_INICIO = '012021', "
                                       "AN_FIM = '122021', BM_INICIO = '112021', BM_FIM = '122021'"));
    }
    void TearDown() override
    {
        // The base tear-down deletes no rows, so these would otherwise stay in the database for
        // whichever fixture runs next.
        limparMovimentos();
        EmissaoTeste::TearDown();
    }
    static void limparMovimentos()
    {
        // Reversals of liquidations go before the liquidations they name. The table name is put
        // into the text with arg() because SQL parameters can stand for values, not for
        // identifiers.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBCANCEL_RESTOS", "TBCAIXA", "TBESTORNOEMP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    // Writes a commitment dated June 2021. The later movements are dated from July to October, so
    // each follows the commitment it names; nemp is the number they must repeat.
    static void empenhoDe(int nemp, const QString& orgao, const QString& fonte, const QString& valor,
                          const QString& ndesp = QStringLiteral("3390300000"))
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
                "DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-06-10', '11222333000181', :orgao, '04', '122', "
                "'0002', '2001', :ndesp, :fonte, '00', 2, 1, '1', 'N', :valor, 0, 'N', 'N', '062021', '2021-06-10', "
                "'2021', '52998224725')"),
            {{"nemp", nemp}, {"orgao", orgao}, {"fonte", fonte}, {"valor", dinheiro(valor)}, {"ndesp", ndesp}});
    }
    // The code is bound to both CODIGO and PARCELA: liquidacao(5, ...) writes liquidation 5 with
    // instalment 5, and estornoLiquidacao() relies on the two being equal.
    static void liquidacao(int codigo, int nemp, const QString& orgao, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :n, :c, '2021', '2021-07-01', :v, :o, "
                                       "'072021', '2021-07-01', '52998224725')"),
                        {{"c", codigo}, {"n", nemp}, {"v", dinheiro(valor)}, {"o", orgao}});
    }
    // The liquidation's code fills LIQUIDACAO and PARCELA alike, matching what liquidacao() wrote.
    // Pass the same nemp and orgao as there, since nothing here looks them up.
    static void estornoLiquidacao(int codigo, int liquidacao, int nemp, const QString& orgao, const QString& valor)
    {
        banco().execute(
            QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, "
                           "MOTIVO, DATACAD, OPERADOR) values (:c, :n, :o, :l, :l, '2021-08-01', :v, '082021', "
                           "'TESTE', '2021-08-01', '52998224725')"),
            {{"c", codigo}, {"n", nemp}, {"o", orgao}, {"l", liquidacao}, {"v", dinheiro(valor)}});
    }
    // Both liquidado and tipoMotivo are stored just as given, so the test chooses the case the
    // report has to tell apart.
    static void anulacaoDe(int codigo, int nemp, const QString& orgao, const QString& valor, const QString& liquidado,
                           int tipoMotivo)
    {
        banco().execute(
            QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, LIQUIDADO, "
                           "MMAA, DATACAD, OPERADOR, TIPO_MOTIVO) values (:c, :n, :o, '2021', '2021-09-01', :v, "
                           "'TESTE', :l, '092021', '2021-09-01', '52998224725', :t)"),
            {{"c", codigo}, {"n", nemp}, {"o", orgao}, {"v", dinheiro(valor)}, {"l", liquidado}, {"t", tipoMotivo}});
    }
    // A payment of a commitment (TPLANCAMENTO 2: its reversal) from account 10.
    static void pagamento(int codigo, int nemp, const QString& fonte, const QString& valor, int tpLancamento = 1)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.tpLancamento = tpLancamento;
        // The entry's value and its commitment part are the same amount, as the whole payment
        // belongs to one commitment.
        c.valor = c.vlEmp = valor;
        c.nemp = nemp;
        c.tpPago = fonte;
        c.data = QDate(2021, 10, 5);
        c.mmaa = QStringLiteral("102021");
        caixa(c);
    }
    // A revenue entry into a bank account.
    static void receitaEm(int codigo, int conta, const QString& fonte, const QString& valor, const QDate& data)
    {
        Caixa c;
        c.codigo = codigo;
        c.codConta = conta;
        c.tpPago = fonte;
        c.valor = valor;
        c.data = data;
        // The month key is derived from the date so the two cannot disagree: 5 March 2021 gives
        // "032021". Qt reads capital MM as the month.
        c.mmaa = data.toString(QStringLiteral("MMyyyy"));
        caixa(c);
    }
    // DATA and MMAA are fixed and do not follow ano, so rows of an older year still carry
    // 2020-12-31 and 002021. One row can hold a processed and an unprocessed amount together.
    static void restos(int nemp, const QString& ano, const QString& orgao, const QString& fonte,
                       const QString& processado, const QString& naoProcessado)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR, "
                "VALOR_RP_P, VALOR_RP_NP) values (:n, :a, :o, '04', '122', '0002', '2001', '3390300000', :f, '00', "
                "'2020-12-31', '11222333000181', 'RP', '2', 'N', '1', '002021', '2021-01-01', '52998224725', :p, :np)"),
            {{"n", nemp},
             {"a", ano},
             {"o", orgao},
             {"f", fonte},
             {"p", dinheiro(processado)},
             {"np", dinheiro(naoProcessado)}});
    }
    // A payment of restos a pagar (processados or not), from account 10.
    static void pagamentoRestos(int codigo, int nemp, const QString& ano, const QString& fonte, const QString& valor,
                                bool processado)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 2;
        c.valor = c.vlEmp = valor;
        c.tpPago = fonte;
        c.data = QDate(2021, 3, 5);
        c.mmaa = QStringLiteral("032021");
        caixa(c);
        // The entry has to exist before this step, which finds it by CODIGO and adds the link to
        // the restos a pagar, so codigo must be unique in TBCAIXA. The flag picks the column: true
        // fills VL_PG_RPP, false VL_PG_RPNP, and the other keeps what caixa() left there.
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :n, ANO_RP = :a, %1 = :v where CODIGO = :c")
                            .arg(processado ? QStringLiteral("VL_PG_RPP") : QStringLiteral("VL_PG_RPNP")),
                        {{"n", nemp}, {"a", ano}, {"v", dinheiro(valor)}, {"c", codigo}});
    }
    // Dated April 2021, a month after the payments of pagamentoRestos(). The row is tied to its
    // restos a pagar by nemp, ano and orgao together, so all three must repeat what restos() was
    // given.
    static void cancelamentoRestos(int numero, int nemp, const QString& ano, const QString& orgao, const QString& valor,
                                   const QString& liquidado)
    {
        banco().execute(
            QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                           "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:x, :n, :a, :o, "
                           "'2021-04-01', :l, :v, 'TESTE', '042021', '2021-04-01', '52998224725')"),
            {{"x", numero}, {"n", nemp}, {"a", ano}, {"o", orgao}, {"l", liquidado}, {"v", dinheiro(valor)}});
    }

    // The operator's (or another operator's) 802 rows in SEQUENCIA order.
    static std::vector<Linha802> linhas802(const QString& cpf = kCpfEmissao)
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 802 and OPERADOR = :o "
                                "order by SEQUENCIA"));
        q.bind(QStringLiteral("o"), cpf);
        q.open();
        std::vector<Linha802> v;
        for (; !q.eof(); q.next()) {
            Linha802 l;
            l.sequencia = int(q.field(QStringLiteral("SEQUENCIA")).asInteger());
            // SIT and TIPO are trimmed so that padding does not upset comparisons; DESC1 is kept
            // whole, so its leading blanks can be tested.
            l.sit = q.field(QStringLiteral("SIT")).asString().trimmed();
            l.tipo = q.field(QStringLiteral("TIPO")).asString().trimmed();
            l.desc1 = q.field(QStringLiteral("DESC1")).asString();
            for (int i = 0; i < 10; ++i) {
                // The number is padded to two digits: i = 0 reads VALOR01 and i = 9 reads VALOR10.
                const db::Value& x = q.field(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0')));
                if (!x.isNull())
                    l.v[std::size_t(i)] = x.asCurrency();
            }
            v.push_back(l);
        }
        return v;
    }
    static ContextoAnexo contexto802() { return contextoAnexoAtual(banco()); }
};

} // namespace tavrin::test
