// The restos a pagar files: the generated years read back by their tables
// against the counters and a sum over the same selection written here in
// SQL, and a small unit of their own (209501, organ 09501) added to the
// generated 2021 for the cases a generated year does not make.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2020.h"
#include "exports/sagres/TSagres2021.h"

#include <QFileInfo>
#include <map>
#include <gtest/gtest.h>

namespace tavrin::test {

// The characters from one field to another, both included (with the
// treasury cases).
QString trecho(const RegistroLido& l, const RecordLayout& layout, const QString& de, const QString& ate);

namespace {

// A liquidation counts when its restos a pagar (commitment and year) is one
// of the unit's organs'.
const QString kSqlLiquidacaoRestos = QStringLiteral(R"(
select count(*), sum(l.VALOR) from TBLIQUIDACAO_RP l
 where l.MMAA = :c and exists (select 1 from TBRESTOSAPG r where r.NEMP = l.EMPENHO and r.ANO = l.ANO
                                  and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)))");
// The cancellation row has an organ of its own, so the unit is found directly and not through
// TBRESTOSAPG as for the liquidations.
const QString kSqlCancelamentoRestos =
    QStringLiteral("select count(*), sum(VALOR) from TBCANCEL_RESTOS where MMAA = :c and ORGAO in "
                   "(select CODIGO from TBORGAO where UND_GESTORA = :ug)");

// Gives a file's number of lines and total in the same form as somaSelecao gives SQL's, so the two
// can be compared field by field. On the way it checks that each line belongs to the exporting
// unit. The layout must have the fields UnidadeGestora and Valor.
SomaSelecao lerTotal(const QString& caminho, const RecordLayout& layout, Codificacao codificacao)
{
    SomaSelecao t;
    for (const RegistroLido& l : lerArquivoSagres(caminho, layout, codificacao)) {
        EXPECT_EQ(l.texto(QStringLiteral("UnidadeGestora")), kUnidadeSagres);
        ++t.linhas;
        t.valor += *l.valor(QStringLiteral("Valor"));
    }
    return t;
}

// %1 is the launch kind, 1 for payments and 2 for reversals, and %2 an optional further condition.
// The sum is over VL_EMP and not VALOR: with withholdings the two differ, and the file carries the
// gross amount.
const QString kSqlPagamentosRestos = QStringLiteral(R"(
select count(*), sum(c.VL_EMP) from TBCAIXA c
 where c.MMAA = :c and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = %1
   and exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
                  and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)) %2)");
// Goes into %2 for the payments but not for their reversals. An account counts when its kind is
// '1', it has a number and its group is that of one of the unit's organs.
const QString kSoContasBancarias =
    QStringLiteral("and c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null and "
                   "GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))");

// A line per retention but "Outras Consignações", summed per payment into
// one line when positive.
const QString kSqlRetencaoRestos = QStringLiteral(R"(
select sum(n), sum(v) from (
  select count(*) n, sum(c.VALOR) v from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
   where c.MMAA = :c and c.RD = 1 and %1 and p.RETENCAO not in ('0', '5')
     and exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
                    and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))
  union all
  select count(*), sum(s) from (
    select sum(c.VALOR) s from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
     where c.MMAA = :c and c.RD = 1 and %1 and p.RETENCAO = '5'
       and exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
                      and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))
     group by c.NEMP_RP, c.ANO_RP, c.PARCELA) where s > 0))");

// Inscriptions registered after the exercise's first day.
const QString kSqlRestosInscritos = QStringLiteral(R"(
select count(*), sum(coalesce(VALOR_RP_P, 0) + coalesce(VALOR_RP_NP, 0)) from TBRESTOSAPG
 where MMAA = :c and DATACAD > cast(substring(cast(:c as varchar(6)) from 3 for 4) || '-01-01' as date)
   and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))");

// One row of the table that drives lerAnoDeVolta: which operation writes the file, how to read it
// back and which SQL gives the expected count and sum.
struct ArquivoRestos {
    // Ends the file's name and is also the key under which the year's lines are counted.
    QString nome;
    // A pointer to a member of the interface, so one table serves the generators of all years and
    // the call reaches the year's own version.
    ResultadoSagres (ISagres::*escrever)(const QString&);
    // Points to a layout owned elsewhere, which has to stay alive while the table is used.
    const RecordLayout* layout;
    // Must select exactly two columns, count and sum, and take the parameters :c and :ug.
    QString sql;
    // Null for files without a counter, such as the liquidations; the loop then skips both the
    // setting and the check.
    ContadorSagres* contador = nullptr;
};

// Every competência of the year: each file read back equals its selection's
// count and sum, and its counter when it has one; the liquidations'
// reversal file is empty.
void lerAnoDeVolta(int ano, const RecordLayout& estornoPagamento, const RecordLayout& estornoRetencao,
                   const RecordLayout* inscritos, Codificacao codificacao)
{
    db::Database& banco = anoGeradoSagres(ano);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("restos%1").arg(ano));
    // A reference, so that the addresses taken below are those of the counters the generators
    // write to, not of a copy.
    ContadoresSagres& k = contadoresSagres();
    // The two retention rows share one SQL text and differ in the condition put in: entries marked
    // 'S' of launch kind 1, or launch kind 2 for the reversals. The reversal layouts come from the
    // caller because they change with the year.
    std::vector<ArquivoRestos> arquivos = {
        {QStringLiteral("LiquidacaoRestos"), &ISagres::LiquidacaoRestos, &layoutLiquidacaoRestos(),
         kSqlLiquidacaoRestos},
        {QStringLiteral("CancelamentoRestos"), &ISagres::CancelamentoRestos, &layoutEstorno(), kSqlCancelamentoRestos,
         &k.CanRestos},
        {QStringLiteral("PagamentosRestos"), &ISagres::PagamentosRestos, &layoutPagamentos(),
         kSqlPagamentosRestos.arg(1).arg(kSoContasBancarias), &k.PagRestos},
        {QStringLiteral("EstornoPagamentoRestos"), &ISagres::EstornoPagamentoRestos, &estornoPagamento,
         kSqlPagamentosRestos.arg(2).arg(QString()), &k.EstPagRestos},
        {QStringLiteral("RetencaoRestos"), &ISagres::RetencaoRestos, &layoutRetencao(),
         kSqlRetencaoRestos.arg(QStringLiteral("c.RETENCAO = 'S' and c.TPLANCAMENTO = 1")), &k.RetRestos},
        {QStringLiteral("EstornoRetencaoRestos"), &ISagres::EstornoRetencaoRestos, &estornoRetencao,
         kSqlRetencaoRestos.arg(QStringLiteral("c.TPLANCAMENTO = 2"))},
    };
    // The caller passes null for a year without this file; the loop then checks that it is absent.
    if (inscritos)
        arquivos.push_back(
            {QStringLiteral("RestosInscritos"), &ISagres::RestosInscritos, inscritos, kSqlRestosInscritos});
    // Lines of each file over the twelve months, so that the checks at the end can tell that the
    // comparisons were not made on empty files alone.
    std::map<QString, int> linhasNoAno;
    for (int mes = 1; mes <= 12; ++mes) {
        const QString competencia = QStringLiteral("%1%2").arg(mes, 2, 10, QChar(u'0')).arg(ano);
        // A new generator for each month, as the competência is fixed in its context.
        const std::unique_ptr<ISagres> g = criarGeradorSagres({&banco, competencia, kUnidadeSagres});
        // Unit and competência in the name keep the months apart in one folder: March 2021 of unit
        // 201001 starts with "201001032021".
        const QString base = pasta.arquivo(kUnidadeSagres + competencia);
        for (const ArquivoRestos& a : arquivos) {
            SCOPED_TRACE((competencia + u' ' + a.nome).toStdString());
            // Puts in values no run should leave. An operation that adds to the old count, or
            // forgets its counter in a month without rows, would show 999 or one cent too much.
            if (a.contador)
                *a.contador = {999, Currency::fromCents(1)};
            // The parentheses around the member access are needed, since a call binds tighter than
            // the operator that applies a member pointer.
            const ResultadoSagres r = ((*g).*a.escrever)(base + a.nome + QStringLiteral(".txt"));
            ASSERT_TRUE(r) << r.motivo.toStdString();
            const SomaSelecao lido = lerTotal(base + a.nome + QStringLiteral(".txt"), *a.layout, codificacao);
            // The expected figures come from the same database and month, so rows that another
            // test has added there change both sides alike.
            const SomaSelecao esperado = somaSelecao(banco, a.sql, competencia, kUnidadeSagres);
            EXPECT_EQ(lido.linhas, esperado.linhas);
            EXPECT_EQ(lido.valor, esperado.valor);
            if (a.contador) {
                EXPECT_EQ(a.contador->qtd, esperado.linhas);
                EXPECT_EQ(a.contador->vl, esperado.valor);
            }
            // A month without lines adds nothing but still creates the key, so the final look-up
            // finds zero and not a missing name.
            linhasNoAno[a.nome] += lido.linhas;
        }
        if (!inscritos) {
            // No inscribed restos file that year.
            const QString arquivo = base + QStringLiteral("RestosInscritos.txt");
            // The operation still reports success in such a year; the missing file is what is
            // checked next.
            EXPECT_TRUE(g->RestosInscritos(arquivo));
            EXPECT_FALSE(QFileInfo::exists(arquivo));
        }
        const QString estorno = base + QStringLiteral("EstornoLiquidacaoRestos.txt");
        ASSERT_TRUE(g->EstornoLiquidacaoRestos(estorno));
        EXPECT_TRUE(QFileInfo::exists(estorno));
        // The file of reversed liquidations has to exist with no bytes, which its existence check
        // alone would not show.
        EXPECT_EQ(QFileInfo(estorno).size(), 0);
    }
    // The generated year liquidates and pays restos of the unit, one of them
    // with withholdings, so that its payment's gross is not its net (the
    // other cases are in the unit's own).
    for (const QString& nome :
         {QStringLiteral("LiquidacaoRestos"), QStringLiteral("PagamentosRestos"), QStringLiteral("RetencaoRestos")})
        EXPECT_GT(linhasNoAno[nome], 0) << nome.toStdString();
}

} // namespace

TEST(ArquivosRestos, De2021LidosDeVoltaComOsContadoresEASomaDoBanco)
{
    // In 2021 the reversals of restos have layouts of their own, and the inscribed restos are
    // compared as well.
    lerAnoDeVolta(2021, layoutEstornoPagamentoRestos(), layoutEstornoRetencaoRestos(), &layoutRestosInscritos2021(),
                  Codificacao::Utf8);
}

TEST(ArquivosRestos, De2018EmWindows1252)
{
    // The reversals of 2018 are read with layouts named for ordinary payments and retentions. The
    // null pointer turns the check of the inscribed restos into one that no such file is written.
    lerAnoDeVolta(2018, layoutEstornoPagamento2019(), layoutEstornoRetencao2018(), nullptr, Codificacao::Windows1252);
}

namespace {

// A unit apart from the generated ones, so that the cases below can name exact lines and totals
// without generated rows mixing in.
const QString kUnidadeRestos = QStringLiteral("209501");
const QString kOrgaoRestos = QStringLiteral("09501");
// March 2021, the month of the cases; the base restos themselves are put in January, to stay out
// of this month's inscriptions.
const QString kCompetenciaRestos = QStringLiteral("032021");
// One resto for the unit and one for an organ of the exporting unit. The second is there to be
// left out by the files of 209501.
constexpr int kRestoUnidade = 9500001, kRestoOutraUnidade = 9500002;
// A bank account, an account that is no bank account, and two retention accounts whose kinds are
// '5' and '1'.
constexpr int kBancoRestos = 9501, kNaoBancoRestos = 9502, kConsignacoesRestos = 9503, kIssRestos = 9504;
// The creditor registered with bank, agency and account; the payment to another number shows the
// case without registration.
const QString kCredorRestos = QStringLiteral("55566677788");

// From whole reais to the cents that Currency takes: 30 becomes 3000.
Currency reaisRestos(qint64 r)
{
    return Currency::fromCents(r * 100);
}

// The unit, its restos a pagar of 2020 (one of its organ, one of 201001's)
// and their liquidations and cancellations, once per process.
db::Database& bancoComRestos()
{
    // The rows go into the shared 2021 database and are not removed. Those on the exporting unit's
    // organ also enter the year test when it runs later, without upsetting it, as file and SQL
    // then both see them.
    db::Database& b = anoGeradoSagres(2021);
    // The organ is the first row inserted and serves as the mark that the cases are already there,
    // so later calls return without inserting the same keys again.
    if (!b.value(QStringLiteral("select 1 from TBORGAO where CODIGO = :o"), {{"o", kOrgaoRestos}}).isNull())
        return b;
    b.execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) "
                             "values (:o, 'ORGAO DE TESTE', 95, 'N', :ug)"),
              {{"o", kOrgaoRestos}, {"ug", kUnidadeRestos}});
    // An organ of the exporting unit, the first by code so that the choice does not vary between
    // runs.
    const QString outroOrgao =
        b.value(QStringLiteral("select first 1 CODIGO from TBORGAO where UND_GESTORA = :ug order by CODIGO"),
                {{"ug", kUnidadeSagres}})
            .asString();
    // The columns copied from an existing resto, which are those besides number, year and organ.
    // The same text is used as insert list and as select list, so the two cannot fall out of
    // order.
    const QString colunas = QStringLiteral(
        "FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, "
        "NUMEROOBRA, TPMETA, NUMEROLICI, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_EMP_EXERC_ANT, VALOR_PG_ANT, "
        "VALOR_PG_EXERC_ANT, VALOR_LIQ_ANT, VALOR_LIQ_EXERC_ANT, VALOR_CANC_ANT, VALOR_CANC_EXERC_ANT, VALOR_RP_P, "
        "VALOR_RP_NP, OPERADOR, DIVIDACONSOLIDADA, SUBELEMENTO_STN, DETALHE_FT, INSC_SEM_DISPONIB, CO, FONTE_ANT, "
        "DATA_INCLUSAO");
    // Both restos start as copies of one generated row, under year '2020' and their own number and
    // organ.
    for (const auto& [nemp, orgao] : {std::pair{kRestoUnidade, kOrgaoRestos}, {kRestoOutraUnidade, outroOrgao}})
        b.execute(QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, %1) select first 1 :n, '2020', :o, %1 "
                                 "from TBRESTOSAPG order by NEMP")
                      .arg(colunas),
                  {{"n", nemp}, {"o", orgao}});

    // The copies bring the month and date of their model, so both are set to January and to the
    // first day. Otherwise they could count among the inscriptions tested for March.
    b.execute(QStringLiteral("update TBRESTOSAPG set MMAA = '012021', DATACAD = '2021-01-01' where NEMP in (:a, :b)"),
              {{"a", kRestoUnidade}, {"b", kRestoOutraUnidade}});
    // Inscriptions of the competência: registered on the exercise's first
    // day (not sent); modalidade 35 with a history of 255; a modalidade the
    // table lacks.
    const QString inscricao = QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, %1) select first 1 :n, '2020', :o, %1 from TBRESTOSAPG "
        "where NEMP = :a");
    // Three inscriptions copied from the unit's resto; the updates below give each its own date,
    // expense code and history.
    for (const int n : {9500011, 9500012, 9500013})
        b.execute(inscricao.arg(colunas), {{"n", n}, {"o", kOrgaoRestos}, {"a", kRestoUnidade}});
    // The two amounts, 10 and 5, are the same for the three rows and make the 15,00 that the file
    // must show as one value.
    const QString ajuste =
        QStringLiteral("update TBRESTOSAPG set MMAA = :c, DATACAD = :d, NDESP = :nd, HISTORICO = :h, "
                       "VALOR_RP_P = 10, VALOR_RP_NP = 5 where NEMP = :n");
    // Its date equals the exercise's first day, and the selection wants a later one, so this row
    // must not be sent even though its month is March.
    b.execute(ajuste, {{"c", kCompetenciaRestos},
                       {"d", QDate(2021, 1, 1)},
                       {"nd", "3390300000"},
                       {"h", "PRIMEIRO DIA"},
                       {"n", 9500011}});
    // The third and fourth digits of the expense code are the modalidade: "3335300000" gives 35.
    // The history of 255 tests the filling of a longer field.
    b.execute(ajuste, {{"c", kCompetenciaRestos},
                       {"d", QDate(2021, 3, 2)},
                       {"nd", "3335300000"},
                       {"h", QString(255, u'H')},
                       {"n", 9500012}});
    // Modalidade 88 has no text in the table, and the history has a line break that would split
    // the line in the file.
    b.execute(ajuste, {{"c", kCompetenciaRestos},
                       {"d", QDate(2021, 3, 2)},
                       {"nd", "3388300000"},
                       {"h", "SEM\r\nMODALIDADE"},
                       {"n", 9500013}});

    // Liquidations: without invoice; with one; of another unit's restos.
    const QString liq = QStringLiteral(R"(insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA,
        OPERADOR, DATACAD, TIPO_NF, NUMERONF, SERIENF, DATANF, VALOR_NF, CHAVE_NFE) values (:codigo, :codigo, :nemp,
        :ano, '2021-03-10', :valor, :c, '00000000000', '2021-03-10', :tipo, :numero, :serie, :datanf, :valornf, null))");
    // A default db::Value stands for SQL null, used below wherever a row has no invoice, cheque,
    // document or creditor.
    const db::Value nulo;
    b.execute(liq, {{"codigo", 9500001},
                    {"nemp", kRestoUnidade},
                    {"ano", "2020"},
                    {"valor", reaisRestos(100)},
                    {"c", kCompetenciaRestos},
                    {"tipo", nulo},
                    {"numero", nulo},
                    {"serie", nulo},
                    {"datanf", nulo},
                    {"valornf", nulo}});
    // The liquidation with an invoice; kind 1, number "4711" and series "A1" are shorter than
    // their fields, so the filling can be checked.
    b.execute(liq, {{"codigo", 9500002},
                    {"nemp", kRestoUnidade},
                    {"ano", "2020"},
                    {"valor", reaisRestos(40)},
                    {"c", kCompetenciaRestos},
                    {"tipo", 1},
                    {"numero", "4711"},
                    {"serie", "A1"},
                    {"datanf", QDate(2021, 3, 5)},
                    {"valornf", reaisRestos(40)}});
    // Belongs to the resto of the other unit: the liquidation itself has no organ, so it can be
    // left out just by way of its commitment and year.
    b.execute(liq, {{"codigo", 9500003},
                    {"nemp", kRestoOutraUnidade},
                    {"ano", "2020"},
                    {"valor", reaisRestos(7)},
                    {"c", kCompetenciaRestos},
                    {"tipo", nulo},
                    {"numero", nulo},
                    {"serie", nulo},
                    {"datanf", nulo},
                    {"valornf", nulo}});

    // Cancellations: a history with a line break, liquidated; one not
    // liquidated; one of another unit's organ.
    const QString can = QStringLiteral(R"(insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO,
        VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, :nemp, '2020', :o, '2021-03-12', :liq, :valor, :h, :c,
        '2021-03-12', '00000000000'))");
    // The line break in the history has to become a single blank, or the cancellation would take
    // two lines.
    b.execute(can, {{"n", 9500001},
                    {"nemp", kRestoUnidade},
                    {"o", kOrgaoRestos},
                    {"liq", "S"},
                    {"valor", reaisRestos(30)},
                    {"h", "CANCELADO POR\r\nPRESCRICAO"},
                    {"c", kCompetenciaRestos}});
    b.execute(can, {{"n", 9500002},
                    {"nemp", kRestoUnidade},
                    {"o", kOrgaoRestos},
                    {"liq", "N"},
                    {"valor", reaisRestos(5)},
                    {"h", "SALDO"},
                    {"c", kCompetenciaRestos}});
    // Same month, other organ. Its 6 must be missing from the total of 35 that the first two make.
    b.execute(can, {{"n", 9500003},
                    {"nemp", kRestoOutraUnidade},
                    {"o", outroOrgao},
                    {"liq", "N"},
                    {"valor", reaisRestos(6)},
                    {"h", "OUTRA UNIDADE"},
                    {"c", kCompetenciaRestos}});

    // A bank account of the unit (work group 95) and one that is no bank
    // account; a creditor with bank data.
    const QString conta = QStringLiteral(R"(insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS,
        CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, BANCO, AGENCIA,
        CONTA, GRUPO_CONTA, TIPO_CC) values (:codigo, :codconta, 'CONTA DE TESTE', 'S', 0, 'S', 'A', :tipo, 0,
        '2021-01-01', :retencao, '012021', 0, '00000000000', 0, '001', '3344', :conta, 95, 1))");
    // Adds an account of group 95, the group of the unit's organ. A null numero leaves the account
    // without a number, and retencao says which kind of withholding it receives, "0" for none.
    const auto novaConta = [&](int codigo, const char* tipo, const db::Value& numero, const char* retencao) {
        b.execute(conta, {{"codigo", codigo},
                          {"codconta", QStringLiteral("T%1").arg(codigo)},
                          {"tipo", tipo},
                          {"conta", numero},
                          {"retencao", retencao}});
    };
    // Meets the three conditions for a bank account: kind "1", a number and the unit's group. The
    // accounts after it have kind "2" and no number.
    novaConta(kBancoRestos, "1", "99887", "0");
    novaConta(kNaoBancoRestos, "2", nulo, "0");
    novaConta(kConsignacoesRestos, "2", nulo, "5");
    novaConta(kIssRestos, "2", nulo, "1");
    b.execute(QStringLiteral(R"(insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR,
        BANCO, AGENCIA, CONTA) values (995001, 'CREDOR DE TESTE', '1', '012021', '2021-01-01', :cpf, '00000000000',
        '1', '1234', '56789'))"),
              {{"cpf", kCredorRestos}});

    // Payments of the unit's restos: by cheque 123; by transfer 4711 to the
    // creditor; by transfer to a creditor not registered; from the account
    // that is no bank account; of another unit's restos. A reversal with a
    // long history broken by a line break.
    const QString caixa = QStringLiteral(R"(insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV,
        VALOR, VL_EMP, RD, OE, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, NEMP_RP, ANO_RP, PARCELA, CHEQUE,
        DOC_DEBAUT, FORNECEDOR, TPPAGO, FT_EXERCICIO) values (:id, :id, :chave, :conta, :tp, '2021-03-15', :valor,
        :valor, :rd, 2, :h, :retencao, :c, '2021-03-15', '00000000000', :nemp, '2020', :parcela, :cheque, :doc, :credor,
        '100', 1))");
    // Inserts a cash entry of a payment or, with tp 2, of its reversal. The amount goes into both
    // VALOR and VL_EMP, so gross and net are equal here; the generated year covers the case where
    // they differ.
    const auto pagamento = [&](int id, int tp, int contaCaixa, int nemp, int parcela, qint64 valor,
                               const db::Value& cheque, const db::Value& doc, const db::Value& credor,
                               const QString& historico = QStringLiteral("PAGAMENTO")) {
        b.execute(caixa, {{"id", id},
                          {"conta", contaCaixa},
                          {"chave", contaCaixa},
                          {"rd", 2},
                          {"retencao", "N"},
                          {"tp", tp},
                          {"valor", reaisRestos(valor)},
                          {"h", historico},
                          {"c", kCompetenciaRestos},
                          {"nemp", nemp},
                          {"parcela", parcela},
                          {"cheque", cheque},
                          {"doc", doc},
                          {"credor", credor}});
    };
    // Payment by cheque to the registered creditor: his bank data exist but must not appear in the
    // line.
    pagamento(9500001, 1, kBancoRestos, kRestoUnidade, 1, 10, "123", nulo, kCredorRestos);
    pagamento(9500002, 1, kBancoRestos, kRestoUnidade, 2, 20, nulo, "4711", kCredorRestos);
    // The creditor is not in TBFORNEC, so the transfer keeps its document number but has no bank
    // data to show.
    pagamento(9500003, 1, kBancoRestos, kRestoUnidade, 3, 30, nulo, "4712", "99999999999");
    // Has a cheque, like the first, but leaves from the account that is no bank account; this
    // alone has to keep it out.
    pagamento(9500004, 1, kNaoBancoRestos, kRestoUnidade, 4, 40, "124", nulo, nulo);
    pagamento(9500005, 1, kBancoRestos, kRestoOutraUnidade, 1, 50, "125", nulo, nulo);
    // 110 letters, a break of two characters and more text, so that a cut at 120 falls inside the
    // word after the break.
    pagamento(9500006, 2, kBancoRestos, kRestoUnidade, 1, 10, nulo, nulo, nulo,
              QString(110, u'A') + QStringLiteral("\r\nDEVOLVIDO") + QString(20, u'B'));

    // Retentions of instalments 1 and 2: "Outras Consignações" 2,00 + 3,00
    // and 4,00, ISS 1,00 on the first, and one on an account of no
    // retention; a reversal of the ISS with a broken history.
    const auto retencao = [&](int id, int tp, int chave, int parcela, qint64 centavos,
                              const QString& historico = QStringLiteral("RETENCAO")) {
        // Inserts a withholding, in cents. The account that tells its kind goes into CHAVE, while
        // CODCONTA stays the bank account; parcela ties it to the payment of that instalment.
        b.execute(caixa, {{"id", id},
                          {"conta", kBancoRestos},
                          {"chave", chave},
                          {"rd", 1},
                          {"retencao", "S"},
                          {"tp", tp},
                          {"valor", Currency::fromCents(centavos)},
                          {"h", historico},
                          {"c", kCompetenciaRestos},
                          {"nemp", kRestoUnidade},
                          {"parcela", parcela},
                          {"cheque", nulo},
                          {"doc", nulo},
                          {"credor", nulo}});
    };
    // The two entries of kind "5" on instalment 1 have the ISS between them, so that adding them
    // up needs a real grouping and not just neighbouring rows.
    retencao(9500011, 1, kConsignacoesRestos, 1, 200);
    retencao(9500012, 1, kIssRestos, 1, 100);
    retencao(9500013, 1, kConsignacoesRestos, 1, 300);
    // Marked as a withholding but on an account of kind "0": its 7,00 must reach neither the file
    // nor the counter.
    retencao(9500014, 1, kNaoBancoRestos, 1, 700);
    retencao(9500015, 1, kConsignacoesRestos, 2, 400);
    // A reversal of the ISS, launch kind 2, which belongs in the file of reversed retentions and
    // not among the retentions.
    retencao(9500016, 2, kIssRestos, 1, 100, QStringLiteral("ISS\r\nA MAIOR"));
    return b;
}

// Runs one operation on a path in a folder made for it and returns the lines read back, before the
// folder object goes out of scope. nome gives both the folder and the file, so runs to be kept
// apart need different names.
std::vector<RegistroLido> escreverRestos(const std::function<ResultadoSagres(const QString&)>& operacao,
                                         const QString& nome, const RecordLayout& layout)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("casos-") + nome);
    const QString arquivo = pasta.arquivo(nome + QStringLiteral(".txt"));
    const ResultadoSagres r = operacao(arquivo);
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(r) << r.motivo.toStdString();
    return lerArquivoSagres(arquivo, layout, Codificacao::Utf8);
}

} // namespace

TEST(CasosRestos, LiquidacaoSoDosRestosDaUnidadeENotaFiscal)
{
    // The class is named instead of chosen by the factory, so the cases run with the 2021 rules
    // whatever the factory decides.
    TSagres2021 g({&bancoComRestos(), kCompetenciaRestos, kUnidadeRestos});
    const RecordLayout& l = layoutLiquidacaoRestos();
    const auto linhas =
        escreverRestos([&](const QString& f) { return g.LiquidacaoRestos(f); }, QStringLiteral("LiquidacaoRestos"), l);
    // Another unit's restos: left out.
    ASSERT_EQ(linhas.size(), 2u);
    // Year, organ, commitment 9500001, liquidation 9500001 and the date 10032021 follow without a
    // separator, so one wrong width would shift the rest.
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("UnidadeGestora"), QStringLiteral("DataLiquidacao")),
              kUnidadeRestos + QStringLiteral("2020") + kOrgaoRestos + QStringLiteral("9500001950000110032021"));
    // No invoice: "00", blanks of every width, 8 blanks for the date (111-118).
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("TipoNotaFiscal"), QStringLiteral("ValorNotaFiscal")),
              QStringLiteral("00") + QString(71 + 8, u' ') + QStringLiteral("0000000000000,00"));
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("DataNotaFiscal")), QString(8, u' '));
    // The same 71 characters as without an invoice: 44 blanks, the number in 15 and the series in
    // 12. The date, two amounts of 40,00 and the zeros at the end follow.
    EXPECT_EQ(trecho(linhas[1], l, QStringLiteral("TipoNotaFiscal"), QStringLiteral("Zeros")),
              QStringLiteral("01") + QString(44, u' ') + QStringLiteral("4711           A1          05032021") +
                  QStringLiteral("0000000000040,000000000000040,00000000"));
}

TEST(CasosRestos, CancelamentoNumaLinhaLiquidadoEContadores)
{
    TSagres2021 g({&bancoComRestos(), kCompetenciaRestos, kUnidadeRestos});
    const RecordLayout& l = layoutEstorno();
    const auto linhas = escreverRestos([&](const QString& f) { return g.CancelamentoRestos(f); },
                                       QStringLiteral("CancelamentoRestos"), l);
    // The other unit's cancellation is not sent.
    ASSERT_EQ(linhas.size(), 2u);
    // Carriage return and line feed together become one blank, not two.
    EXPECT_EQ(linhas[0].texto(QStringLiteral("Motivo")), QStringLiteral("CANCELADO POR PRESCRICAO"));
    // The text has 24 characters and the field stays at its 120, so the shorter history does not
    // move what comes after it.
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("Motivo")).size(), 120);
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("Liquidado")), QStringLiteral("S"));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("Liquidado")), QStringLiteral("N"));
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("Exercicio"), QStringLiteral("Valor")),
              QStringLiteral("2020") + kOrgaoRestos + QStringLiteral("9500001950000112032021") +
                  QStringLiteral("0000000000030,00"));
    EXPECT_EQ(contadoresSagres().CanRestos.qtd, 2);
    // 30 and 5 of the unit's own organ; the 6 of the other organ would make it 41.
    EXPECT_EQ(contadoresSagres().CanRestos.vl, reaisRestos(35));

    // A competência without cancellations: an empty file, counters at zero.
    TSagres2021 vazio({&bancoComRestos(), QStringLiteral("022021"), kUnidadeRestos});
    EXPECT_TRUE(escreverRestos([&](const QString& f) { return vazio.CancelamentoRestos(f); },
                               QStringLiteral("CancelamentoRestosVazio"), l)
                    .empty());
    // The counters held 2 and 35,00 from the run before, so zero shows that a run without rows
    // resets them.
    EXPECT_EQ(contadoresSagres().CanRestos.qtd, 0);
    EXPECT_EQ(contadoresSagres().CanRestos.vl, Currency());
}

TEST(CasosRestos, PagamentosChequeTransferenciaECredorSemCadastro)
{
    TSagres2021 g({&bancoComRestos(), kCompetenciaRestos, kUnidadeRestos});
    const RecordLayout& l = layoutPagamentos();
    const auto linhas =
        escreverRestos([&](const QString& f) { return g.PagamentosRestos(f); }, QStringLiteral("PagamentosRestos"), l);
    // The payment from no bank account and that of another unit's restos: left out, not counted.
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(contadoresSagres().PagRestos.qtd, 3);
    // Payments of 10, 20 and 30; the 40 from the account that is no bank account and the 50 of the
    // other unit are missing from it.
    EXPECT_EQ(contadoresSagres().PagRestos.vl, reaisRestos(60));
    // The commitment in seven digits followed by instalment 1, also filled to seven: "0000001".
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("Exercicio"), QStringLiteral("Parcela")),
              QStringLiteral("2020") + kOrgaoRestos + QStringLiteral("95000010000001"));
    // The cheque takes 6 digits, the document 11 and the creditor's bank data 22, made of bank in
    // 3, agency in 6 and account in 13. With a cheque the document is zeros and the bank data
    // blank; with a transfer the cheque is zeros.
    const struct {
        QString cheque, documento, credor;
    } casos[] = {
        {QStringLiteral("000123"), QString(11, u'0'), QString(22, u' ')},
        {QStringLiteral("000000"), QStringLiteral("00000004711"), QStringLiteral("1  1234  56789        ")},
        {QStringLiteral("000000"), QStringLiteral("00000004712"), QString(22, u' ')},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trecho(linhas[i], l, QStringLiteral("Cheque"), QStringLiteral("ContaCredor")),
                  casos[i].cheque + casos[i].documento + casos[i].credor);
    }

    // The reversal: the history cut to 120, then its line break one blank.
    const auto estornos = escreverRestos([&](const QString& f) { return g.EstornoPagamentoRestos(f); },
                                         QStringLiteral("EstornoPagamentoRestos"), layoutEstornoPagamentoRestos());
    ASSERT_EQ(estornos.size(), 1u);
    // The cut to 120 leaves 110 letters, the two characters of the break and "DEVOLVID". The break
    // then shrinks to one blank, leaving 119, and the field is filled with a blank at the end.
    // Replacing the break before cutting would have kept the final "O".
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("Historico")), QString(110, u'A') + QStringLiteral(" DEVOLVID "));
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("CodigoMovimento")), QStringLiteral("9500006"));
    EXPECT_EQ(contadoresSagres().EstPagRestos.qtd, 1);
    // The reversal has a counter of its own and enters with a positive amount, not as a deduction
    // from the payments.
    EXPECT_EQ(contadoresSagres().EstPagRestos.vl, reaisRestos(10));
}

TEST(CasosRestos, RetencaoConsignacoesSomadasPorParcela)
{
    TSagres2021 g({&bancoComRestos(), kCompetenciaRestos, kUnidadeRestos});
    const auto linhas = escreverRestos([&](const QString& f) { return g.RetencaoRestos(f); },
                                       QStringLiteral("RetencaoRestos"), layoutRetencao());
    // The ISS, then each instalment's sum of "Outras Consignações"; the row
    // on an account of no retention left out.
    ASSERT_EQ(linhas.size(), 3u);
    // In cents: 200 and 300 of instalment 1 make 500, and instalment 2 has its single 400. A sum
    // across instalments would give one line of 900.
    const struct {
        QString parcela, tipo;
        Currency valor;
    } esperadas[] = {
        {QStringLiteral("0000001"), QStringLiteral("1"), Currency::fromCents(100)},
        {QStringLiteral("0000001"), QStringLiteral("5"), Currency::fromCents(500)},
        {QStringLiteral("0000002"), QStringLiteral("5"), Currency::fromCents(400)},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i].bruto(QStringLiteral("Parcela")), esperadas[i].parcela);
        EXPECT_EQ(linhas[i].bruto(QStringLiteral("TipoRetencao")), esperadas[i].tipo);
        EXPECT_EQ(*linhas[i].valor(QStringLiteral("Valor")), esperadas[i].valor);
        // The year of the resto, not that of the retention, which was made in 2021.
        EXPECT_EQ(linhas[i].bruto(QStringLiteral("Exercicio")), QStringLiteral("2020"));
        EXPECT_EQ(linhas[i].bruto(QStringLiteral("Orgao")), kOrgaoRestos);
    }
    EXPECT_EQ(contadoresSagres().RetRestos.qtd, 3);
    // 100, 500 and 400 cents; the counter follows the lines written, so the excluded 700 is not in
    // it.
    EXPECT_EQ(contadoresSagres().RetRestos.vl, Currency::fromCents(1000));

    const auto estornos = escreverRestos([&](const QString& f) { return g.EstornoRetencaoRestos(f); },
                                         QStringLiteral("EstornoRetencaoRestos"), layoutEstornoRetencaoRestos());
    ASSERT_EQ(estornos.size(), 1u);
    EXPECT_EQ(estornos[0].texto(QStringLiteral("Historico")), QStringLiteral("ISS A MAIOR"));
    // The code is the number of the reversal's own cash entry, not that of the ISS entry it
    // reverses (9500012).
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("Codigo")), QStringLiteral("9500016"));
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("DataEstorno")), QStringLiteral("15032021"));
}

TEST(CasosRestos, InscritosDescricoesLarguraEPrimeiroDia)
{
    // Takes the generator by its interface, so the same steps serve the classes of both years.
    const auto inscritos = [](ISagres& g, const QString& nome, const RecordLayout& l) {
        return escreverRestos([&](const QString& f) { return g.RestosInscritos(f); }, nome, l);
    };
    TSagres2021 g2021({&bancoComRestos(), kCompetenciaRestos, kUnidadeRestos});
    // The 2020 class runs over the same rows of March 2021, so the differences between the two
    // results come from the classes and their layouts and not from the data.
    TSagres2020 g2020({&bancoComRestos(), kCompetenciaRestos, kUnidadeRestos});
    const auto de2021 = inscritos(g2021, QStringLiteral("RestosInscritos2021"), layoutRestosInscritos2021());
    // A name of its own keeps this file apart from the one of the 2021 class, and the layout is
    // that named for 2019.
    const auto de2020 = inscritos(g2020, QStringLiteral("RestosInscritos2020"), layoutRestosInscritos2019());
    // The row of 1 January is not sent; the lines are 3,330 and 3,329 long.
    ASSERT_EQ(de2021.size(), 2u);
    ASSERT_EQ(de2020.size(), 2u);
    for (const auto* linhas : {&de2021, &de2020}) {
        // The inscriptions come in order of their number, so 9500012 with modalidade 35 is first
        // and 9500013 second.
        const RegistroLido& l35 = (*linhas)[0];
        EXPECT_EQ(l35.bruto(QStringLiteral("NumeroEmpenho")), QStringLiteral("9500012"));
        EXPECT_EQ(l35.bruto(QStringLiteral("Modalidade")), QStringLiteral("35"));
        // The sixth entry of the table is that of modalidade 35. The expected text is cut at 100
        // but not filled, so the entry must be at least as long as the field.
        EXPECT_EQ(l35.bruto(QStringLiteral("DescricaoModalidade")), modalidadesAplicacao()[5].second.left(100));
        EXPECT_EQ(l35.bruto(QStringLiteral("DescricaoCategoria")).trimmed(), QStringLiteral("Despesas Correntes"));
        EXPECT_EQ(l35.bruto(QStringLiteral("DescricaoGrupo")).trimmed(), QStringLiteral("Outras Despesas Correntes"));
        // 255 characters and 745 blanks make the field's 1000; the history is neither cut nor
        // repeated.
        EXPECT_EQ(l35.bruto(QStringLiteral("Historico")), QString(255, u'H') + QString(745, u' '));
        // The sum of the processed and unprocessed columns as the fixture set them, 10 and 5.
        EXPECT_EQ(*l35.valor(QStringLiteral("Valor")), Currency::fromCents(1500));
        const RegistroLido& sem = (*linhas)[1];
        // A modalidade missing from the table gives a blank description of full width; the resto
        // itself is still sent.
        EXPECT_EQ(sem.bruto(QStringLiteral("DescricaoModalidade")), QString(100, u' '));
        EXPECT_EQ(sem.texto(QStringLiteral("Historico")), QStringLiteral("SEM MODALIDADE"));
    }
    // Three characters in 2021 and two in 2020 account for the one character between the two line
    // lengths.
    EXPECT_EQ(de2021[0].bruto(QStringLiteral("Subelemento")).size(), 3);
    EXPECT_EQ(de2020[0].bruto(QStringLiteral("Subelemento")).size(), 2);
}

TEST(CasosRestos, TabelasDaNaturezaComAsContagensDaCorte)
{
    EXPECT_EQ(modalidadesAplicacao().size(), 31u);
    // The texts are counted by asking for the ten digits in turn: a digit without a text gives an
    // empty string and adds nothing.
    int categorias = 0, grupos = 0;
    for (int d = 0; d <= 9; ++d) {
        categorias += !textoCategoriaEconomica(QString::number(d)).isEmpty();
        grupos += !textoGrupoNatureza(QString::number(d)).isEmpty();
    }
    // Of the ten digits two have a category and six a group, so a text added or lost in either
    // function shows here.
    EXPECT_EQ(categorias, 2);
    EXPECT_EQ(grupos, 6);
    EXPECT_EQ(textoModalidadeAplicacao(QStringLiteral("90")), QStringLiteral("Aplicações Diretas"));
    // Confirms what the fixture relies on: 88 is not in the table, which makes 9500013 the case of
    // the blank description.
    EXPECT_TRUE(textoModalidadeAplicacao(QStringLiteral("88")).isEmpty());
    // A character that is no digit gives an empty text too, and no error.
    EXPECT_TRUE(textoCategoriaEconomica(QStringLiteral("x")).isEmpty());
}

} // namespace tavrin::test
