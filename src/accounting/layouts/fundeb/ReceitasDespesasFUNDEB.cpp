/*
 * Builds the statement's rows in memory, stores them for the operator and reads them back for
 * printing. Montagem holds the row set and one running count shared by all its steps. Receipts and
 * extra-budget movements merge into one row per code or account, while commitments and balances
 * get a row for each source row. Nothing is stored until gravar, which must therefore come last.
 * The read-back works from the table alone and returns what the last run left there.
 */
#include "accounting/layouts/fundeb/ReceitasDespesasFUNDEB.h"

#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "report/DbRowSources.h"
#include "shell/ConsultasSaldo.h"

#include <QHash>

namespace tavrin {

namespace {

// Put into the SQL text through %1, since a bound parameter carries a single value and not a list.
// The same list filters TPPAGO in the cash table and FONTE in the commitments.
const QString kFontes = QStringLiteral("('112', '113', '114', '115')");

// Grouped as the statement has always counted its receipt rows: SEQUENCIA depends on it.
const QString kSqlReceitasFundeb = QStringLiteral(R"(
select c.CODRECEITA, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.DATAMOV, sum(c.VALOR) SOMA
  from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.MMAA <= :competencia and c.TPPAGO in %1
 group by c.CODRECEITA, c.NEMP, c.TPLANCAMENTO, c.CODCONTA, c.CHAVE, c.RD, c.OE, c.DATAMOV, c.TIPO_LAN_REC
 order by c.CODRECEITA)");

// A row tied to a restos commitment counts by its commitment amount VL_EMP, any other by VALOR.
// The rows are not grouped, so each cash row advances SEQUENCIA.
const QString kSqlExtras = QStringLiteral(R"(
select c.CHAVE, c.TPLANCAMENTO, c.MMAA, case when c.NEMP_RP is not null then c.VL_EMP else c.VALOR end VALOR
  from TBCAIXA c
 where c.RD = :rd and c.OE = 2 and c.MMAA <= :competencia and c.TPPAGO in %1
 order by c.CODIGO, c.ID)");

// "first 1" keeps the subquery to a single value when a CPFCNPJ is registered more than once.
const QString kSqlEmpenhosFundeb = QStringLiteral(R"(
select e.NEMP, e.DATA, e.HISTORICO, e.ACAO, e.NDESP, e.FONTE, e.VALOR,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = e.FORNECEDOR) NOME
  from TBEMPENHO e
 where e.MMAA <= :competencia and e.FONTE in %1
 order by e.DATA, e.NEMP)");

// Sums by commitment up to the competência, each read once into a map.
const QString kSqlAnulacoes =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBESTORNOEMP where MMAA <= :competencia group by EMPENHO");
const QString kSqlLiquidacoes =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBLIQUIDACAO where MMAA <= :competencia group by EMPENHO");
const QString kSqlEstornosLiquidacao =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBESTORNOLIQ where MMAA <= :competencia group by EMPENHO");
// Run twice, with :tpl 1 for the payments and 2 for their reversals.
const QString kSqlPagamentos = QStringLiteral(
    "select NEMP, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = :tpl and MMAA <= :competencia "
    "and NEMP is not null group by NEMP");

const QString kSqlContasFundeb = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1' and TPESPECIAL = 1
 order by CODIGO)");

const QString kSqlLinhasRelContabil = QStringLiteral(R"(
select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador
 order by TIPO, SEQUENCIA)");

// Expects the commitment number in the first column and its sum in the second, one row per
// commitment, as a repeated number would overwrite the earlier sum. A commitment with no movement
// is absent from the map, and value() then gives a zero amount.
QHash<qint64, Currency> somasPorEmpenho(db::Database& banco, const QString& sql, const db::Params& p)
{
    QHash<qint64, Currency> m;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        m.insert(q.field(0).asInteger(), q.field(1).asCurrency());
    return m;
}

// Keeps references to the database and the request, so both must outlive it.
class Montagem {
public:
    Montagem(db::Database& banco, const PedidoDemonstrativo& pedido) : banco_(banco), pedido_(pedido) {}

    // The row of the key (by default TIPO and REFERENCIA2), created with the
    // running count; the count grows for every source row whether or not it
    // creates one.
    LinhasRel01::Linha& linha(const QString& tipo, const QString& referencia, const QString& descricao,
                              const QString& chave = {})
    {
        bool nova = false;
        // The default key includes TIPO, so an account with both extra-budget receipts and
        // expenses keeps two rows. The description is taken from the first source row only.
        LinhasRel01::Linha& l = linhas_.obter(chave.isEmpty() ? tipo + u'|' + referencia : chave, &nova);
        if (nova) {
            // Three receipts, the first two of one code and the third of another, give rows
            // numbered 1 and 3: the second receipt creates nothing but still uses up number 2.
            l[QStringLiteral("SEQUENCIA")] = sequencia_;
            l[QStringLiteral("TIPO")] = tipo;
            l[QStringLiteral("SIT")] = tipo;
            l[QStringLiteral("REFERENCIA2")] = referencia;
            l[QStringLiteral("DESC1")] = descricao;
        }
        ++sequencia_;
        return l;
    }
    // A row of its own for every source row (commitments, balances).
    LinhasRel01::Linha& nova(const QString& tipo, const QString& referencia, const QString& descricao)
    {
        // The count grows on every call, so this key is never repeated, and having no '|' it
        // cannot meet a key made of TIPO and REFERENCIA2.
        return linha(tipo, referencia, descricao, QString::number(sequencia_));
    }

    // Months from the one before the competência count in the two-month
    // column (in January: every month up to it).
    bool naJanela(int mes) const { return mes >= pedido_.competencia.mes() - 1; }

    // VALOR03 takes every movement, VALOR02 only those in the window. For a competência of March,
    // 100.00 in January and 40.00 in February give VALOR03 140.00 and VALOR02 40.00.
    void somar(LinhasRel01::Linha& l, Currency v, bool janela)
    {
        LinhasRel01::somar(l, QStringLiteral("VALOR03"), v);
        LinhasRel01::somar(l, QStringLiteral("VALOR02"), janela ? v : Currency());
    }

    void receitas()
    {
        QHash<QString, QString> nomes;
        db::Query d(banco_);
        d.setSql(QStringLiteral("select CODIGO, DESCR from TBRECEITA where VERSAO = :v"));
        d.bind(QStringLiteral("v"), pedido_.versaoReceita);
        d.open();
        for (; !d.eof(); d.next())
            nomes.insert(d.field(0).asString().trimmed(), d.field(1).asString().trimmed());
        db::Query q(banco_);
        q.setSql(kSqlReceitasFundeb.arg(kFontes));
        q.bind(QStringLiteral("competencia"), pedido_.competencia.mmaaaa());
        q.open();
        for (; !q.eof(); q.next()) {
            // Trimmed like the keys of nomes, or the lookup would miss. The length matters too:
            // codigoReceitaFormatado puts in the dots only when the code has exactly ten
            // characters.
            const QString codigo = q.field(0).asString().trimmed();
            const int tpl = q.field(1).asInt();
            const int tipoLanRec = q.field(2).asInt();
            const Currency v = q.field(4).asCurrency();
            LinhasRel01::Linha& l = linha(QStringLiteral("1"), codigoReceitaFormatado(codigo),
                                          nomes.value(codigo, QStringLiteral("Codigo da Receita não encontrado...")));
            // The sign depends on both fields: TPLANCAMENTO 1 with TIPO_LAN_REC 1 adds, 1 with 2
            // subtracts, 2 with 2 adds and 2 with 1 subtracts.
            somar(l, (tpl == 1 && tipoLanRec == 1) || (tpl == 2 && tipoLanRec > 1) ? v : -v,
                  naJanela(q.field(3).asDate().month()));
        }
    }

    void extras(const QString& tipo, int rd)
    {
        // Filled by the first call and reused by the second, so the chart of accounts is read once
        // for both receipts and expenses.
        if (contas_.isEmpty()) {
            db::Query d(banco_);
            d.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBPCONTAS"));
            d.open();
            for (; !d.eof(); d.next())
                contas_.insert(d.field(0).asString(), d.field(1).asString().trimmed());
        }
        db::Query q(banco_);
        q.setSql(kSqlExtras.arg(kFontes));
        q.bind(QStringLiteral("rd"), rd);
        q.bind(QStringLiteral("competencia"), pedido_.competencia.mmaaaa());
        q.open();
        for (; !q.eof(); q.next()) {
            const QString chave = q.field(0).asString();
            LinhasRel01::Linha& l =
                linha(tipo, chave, contas_.value(chave, QStringLiteral("Código conta não encontrado...")));
            const Currency v = q.field(3).asCurrency();
            // The month comes from the first two characters of MMAA, "032024" giving 3, whereas
            // receitas takes it from DATAMOV.
            somar(l, q.field(1).asInt() == 1 ? v : -v, naJanela(q.field(2).asString().left(2).toInt()));
        }
    }

    void empenhos()
    {
        const db::Params p{{"competencia", pedido_.competencia.mmaaaa()}};
        // These sums cover commitments of every resource; the limit to kFontes comes from the
        // commitment query below, which looks up only its own numbers.
        const auto anulado = somasPorEmpenho(banco_, kSqlAnulacoes, p);
        const auto liquidado = somasPorEmpenho(banco_, kSqlLiquidacoes, p);
        const auto estornoLiq = somasPorEmpenho(banco_, kSqlEstornosLiquidacao, p);
        const auto pago = somasPorEmpenho(banco_, kSqlPagamentos, {p[0], {"tpl", 1}});
        const auto estornoPag = somasPorEmpenho(banco_, kSqlPagamentos, {p[0], {"tpl", 2}});
        db::Query q(banco_);
        q.setSql(kSqlEmpenhosFundeb.arg(kFontes));
        q.bind(p);
        q.open();
        for (; !q.eof(); q.next()) {
            const qint64 nemp = q.field(0).asInteger();
            // A creditor missing from TBFORNEC leaves the name empty.
            LinhasRel01::Linha& l = nova(QStringLiteral("3"), QString::number(nemp), q.field(7).asString().trimmed());
            l[QStringLiteral("REFERENCIA1")] = q.field(1).asDate().toString(QStringLiteral("dd/MM/yyyy"));
            l[QStringLiteral("DESC2")] = q.field(2).asString().trimmed();
            l[QStringLiteral("ACAO")] = q.field(3).asString();
            l[QStringLiteral("NDESP")] = q.field(4).asString();
            l[QStringLiteral("FONTE")] = q.field(5).asString();
            // With 1000.00 committed, 200.00 annulled, 600.00 liquidated, 500.00 paid and 50.00 of
            // that reversed, the row shows 800.00, 600.00 and 450.00.
            l[QStringLiteral("VALOR01")] = q.field(6).asCurrency() - anulado.value(nemp);
            l[QStringLiteral("VALOR02")] = liquidado.value(nemp) - estornoLiq.value(nemp);
            l[QStringLiteral("VALOR03")] = pago.value(nemp) - estornoPag.value(nemp);
        }
    }

    void saldos()
    {
        const Competencia& c = pedido_.competencia;
        struct Conta {
            int codigo;
            QString descricao;
        };
        std::vector<Conta> contas;
        db::Query q(banco_);
        q.setSql(kSqlContasFundeb);
        q.open();
        for (; !q.eof(); q.next())
            contas.push_back({q.field(0).asInt(), q.field(1).asString().trimmed()});
        // Opening rows are numbered after the commitments yet print first, because the read-back
        // sorts by TIPO before SEQUENCIA.
        for (const Conta& k : contas)
            nova(QStringLiteral("0"), QString::number(k.codigo), k.descricao)[QStringLiteral("VALOR03")] =
                SaldoConta(banco_, k.codigo, QDate(c.ano(), 1, 1), false);
        // The date is the first day of the following month: for March 2024 the opening balance is
        // asked at 1 January and the closing one at 1 April.
        for (const Conta& k : contas)
            nova(QStringLiteral("5"), QString::number(k.codigo), k.descricao)[QStringLiteral("VALOR03")] =
                SaldoConta(banco_, k.codigo, c.seguinte().primeiroDia(), false);
    }

    int gravar(int relatorio)
    {
        linhas_.gravarEm(banco_, QStringLiteral("TBREL_CONTABIL"), QStringLiteral("RELATORIO"), relatorio,
                         pedido_.operador);
        // Counts the rows held, which is fewer than the source rows read whenever some of them
        // merged.
        return linhas_.tamanho();
    }

private:
    db::Database& banco_;
    const PedidoDemonstrativo& pedido_;
    // Runs on through all the steps and is not reset between TIPOs.
    int sequencia_ = 1;
    QHash<QString, QString> contas_;
    LinhasRel01 linhas_;
};

} // namespace

int GerarReceitasDespesasFUNDEB(db::Database& banco, const PedidoDemonstrativo& pedido, int relatorio)
{
    Montagem m(banco, pedido);
    // The order of these calls fixes the SEQUENCIA values. Moving one renumbers the rows, though
    // within each TIPO they would still print in the same order.
    m.receitas();
    m.extras(QStringLiteral("2"), 1);
    m.extras(QStringLiteral("4"), 2);
    m.empenhos();
    m.saldos();
    return m.gravar(relatorio);
}

// Both operador and relatorio must match those of the run that wrote the rows, since they are the
// only filter.
std::shared_ptr<report::MemoryRowSource> consultaReceitasDespesasFUNDEB(db::Database& banco, const QString& operador,
                                                                        int relatorio)
{
    return report::queryRows(banco, kSqlLinhasRelContabil, {{"relatorio", relatorio}, {"operador", operador}});
}

} // namespace tavrin
