// The expense summaries' grouped sums against a plain reference query per
// printed line, on the small generated year: every figure a report prints
// must be the one its line's own sum query gives.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"

#include "GeradorAno.h"
#include "SomaAnoGerado.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "report/DbRowSources.h"
#include "reports/execucao/TQr_Emi_DespesaMensalFornecedorMedia.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoDespesa.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoServico.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoEmpenhosNoMes.h"
#include "reports/execucao/TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada.h"
#include "reports/documentos/GuiaTesouraria.h"
#include "reports/execucao/TQrEmi_Funcao.h"
#include "reports/execucao/TQrEmi_RestosAPagar_para_balanco.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <QFile>

namespace tavrin::test {

namespace {

// One generated year serves the whole suite: SetUpTestSuite builds it once and the tests read it
// through banco(). The SQL written in these tests is made of selects and has to stay that way,
// since a row added by one test would change the figures the following ones compare. The pattern
// repeats from test to test: run a report's query, then rebuild its amounts with separate sums
// through somaNoAno under the same scope.
class SomasAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A year with its reference tables: the generator books every account
        // on the year's PCASP chart.
        pasta_ = std::make_unique<TempProgramFolder>();
        // BancoAno() is a connection shared beyond this fixture, so it may still be open on
        // another database. It is closed before being opened on the new file.
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before the folder object is released, because the database file
        // lies under that folder's path.
        BancoAno().disconnect();
        pasta_.reset();
    }
    static db::Database& banco() { return BancoAno(); }

    // The scopes each report is compared under, with the work group of most commitments.
    static std::vector<std::pair<EscopoImpressao, int>> escopos()
    {
        // The integer division takes the work group from the leading digits of the commitment
        // number: 3000012 / 1000000 gives 3. Ordering by the count puts the largest group first,
        // which gives the scoped reports enough rows for the row-count assertions in the tests.
        const int grupo = int(banco()
                                  .value(QStringLiteral("select first 1 cast(NEMP / 1000000 as integer) g from "
                                                        "TBEMPENHO group by 1 order by count(*) desc"))
                                  .asInteger());
        return {{EscopoImpressao::Incorporacoes, grupo},
                {EscopoImpressao::GrupoTrabalho, grupo},
                {EscopoImpressao::UG, grupo}};
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};

// A static data member that is not inline needs this one definition outside the class. It stays
// empty until SetUpTestSuite fills it.
std::unique_ptr<TempProgramFolder> SomasAnoGerado::pasta_;

// The nine amounts of a nature prefix, one sum query each as the summary defines them.
NoveValores resumoDoPrefixo(const QString& prefixo, const QString& m, EscopoImpressao escopo, int grupo)
{
    // MMAA holds the month before the year, so comparing it with <= follows the calendar only
    // within a single year: 032021 sorts before 122021, but 122020 would sort after 032021. These
    // windows therefore rely on the database holding one year of movements.
    db::Params p{{QStringLiteral("p"), prefixo}, {QStringLiteral("m"), m}, {QStringLiteral("a"), inicioBimestre(m)}};
    // The prefix length is the code's, not a value typed: written into the text.
    const QString l = QString::number(prefixo.size());
    // Two forms of the same scope are needed: e restricts commitments by number and órgão, k
    // restricts ledger rows by bank account. Both calls receive p as well, so they come before the
    // first query that runs with it.
    const QString e =
        condicaoEscopo(escopo, grupo, ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
    const QString k = condicaoEscopo(escopo, grupo, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
    // The movement tables are tied to the nature through the commitment's number. The commitment
    // may date from any month up to :m, so a March payment of a January commitment still counts in
    // March. The scope e sits inside this list, which is why the annulment and liquidation queries
    // below do not repeat it.
    const QString s = QStringLiteral(" (select NEMP from TBEMPENHO where substring(NDESP from 1 for ") + l +
                      QStringLiteral(") = :p and MMAA <= :m") + e + QStringLiteral(")");
    // The order of the windows fixes the column order: the month alone, the year up to the month,
    // then from the start of the two-month period up to the month. The same p goes with each of
    // them, although :a appears in the last one alone.
    const QString janelas[] = {QStringLiteral("MMAA = :m"), QStringLiteral("MMAA <= :m"),
                               QStringLiteral("MMAA >= :a and MMAA <= :m")};
    // The amounts lie in three blocks of three: committed net at 0 to 2, liquidated net at 3 to 5,
    // paid net at 6 to 8, with j choosing the window. So V4 is 3 + 1, the liquidated amount up to
    // the month. The report's columns V0 to V8 are compared by these same indexes.
    NoveValores v{};
    for (int j = 0; j < 3; ++j) {
        const QString w = janelas[j];
        // The annulment is placed by its own month, not by the commitment's. One of March against
        // a January commitment lowers March, and the month's net can fall below zero when more is
        // annulled than committed.
        v[j] = somaNoAno(QStringLiteral("select sum(VALOR) from TBEMPENHO where substring(NDESP from 1 for ") + l +
                             QStringLiteral(") = :p and ") + w + e,
                         p) -
               somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where ") + w +
                             QStringLiteral(" and EMPENHO in") + s,
                         p);
        v[3 + j] = somaNoAno(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where ") + w +
                                 QStringLiteral(" and EMPENHO in") + s,
                             p) -
                   somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where ") + w +
                                 QStringLiteral(" and EMPENHO in") + s,
                             p);
        // Payments pass both scope conditions: k on the account that paid and, through the list s,
        // e on the commitment. TPLANCAMENTO 1 is added and 2 is taken off as the reversal.
        v[6 + j] =
            somaNoAno(
                QStringLiteral("select sum(VL_EMP) from TBCAIXA where TPLANCAMENTO = 1 and RD = 2 and OE = 1 and ") +
                    w + k + QStringLiteral(" and NEMP in") + s,
                p) -
            somaNoAno(
                QStringLiteral("select sum(VL_EMP) from TBCAIXA where TPLANCAMENTO = 2 and RD = 2 and OE = 1 and ") +
                    w + k + QStringLiteral(" and NEMP in") + s,
                p);
    }
    return v;
}

} // namespace

// Each printed row carries its own nine amounts and, in columns ending in _G1 to _G3, those of the
// three groups above it. Both kinds are checked by the same function, resumoDoPrefixo, since a
// group is nothing more than a shorter prefix of the nature code.
TEST_F(SomasAnoGerado, SummaryByNatureEqualsItsSumQueryPerLineAndPrefix)
{
    for (const auto& [escopo, grupo] : escopos())
        for (const QString m : {QStringLiteral("032021"), QStringLiteral("122021")}) {
            const auto linhas = consultaResumoDespesa(banco(), {m, escopo, grupo});
            ASSERT_GT(linhas->rowCount(), 3);
            // Group prefixes come back on many rows, and one call to resumoDoPrefixo costs
            // eighteen queries (six in each of three windows), so the result is kept by prefix.
            // The map has to be created anew inside the loops, because its amounts hold for one
            // scope and one month.
            QMap<QString, NoveValores> feitos;
            // Two sides that are both zero would also agree, so at least one amount other than
            // zero is required for each scope and month.
            bool algumValor = false;
            for (int i = 0; i < linhas->rowCount(); ++i) {
                const report::Row r(linhas.get(), i);
                const QString codigo = r.text(QStringLiteral("CODIGO"));
                for (int nivel = 0; nivel <= 3; ++nivel) {
                    const QString suf = nivel ? QStringLiteral("_G%1").arg(nivel) : QString();
                    // Level 0 takes the whole code, levels 1, 2 and 3 its first 1, 2 and 4
                    // characters. A code beginning with 3390 is thus summed again under 3, 33 and
                    // 3390, and compared with the columns _G1, _G2 and _G3.
                    const QString prefixo = nivel ? codigo.left(QList<int>{1, 2, 4}[nivel - 1]) : codigo;
                    if (!feitos.contains(prefixo))
                        feitos.insert(prefixo, resumoDoPrefixo(prefixo, m, escopo, grupo));
                    for (int k = 0; k < 9; ++k) {
                        const Currency v = r.currency(QStringLiteral("V%1").arg(k) + suf);
                        algumValor = algumValor || v != Currency();
                        ASSERT_EQ(v, feitos.value(prefixo)[k]) << prefixo.toStdString() << " V" << k << " "
                                                               << m.toStdString() << " escopo " << int(escopo);
                    }
                }
            }
            EXPECT_TRUE(algumValor);
        }
}

// The grand total that the report object reaches from its rows is compared with one signed sum
// over the ledger. That sum has no condition on the source, so choosing source version 2 must
// neither drop a payment from the total nor count it twice.
TEST_F(SomasAnoGerado, PaymentListGrandTotalIsTheSqlSumOfThePeriod)
{
    for (const auto& [escopo, grupo] : escopos()) {
        SelecaoPagamentoEmpenhos s;
        s.inicio = QDate(2021, 1, 1);
        s.fim = QDate(2021, 6, 30);
        s.escopo = escopo;
        s.grupoTrabalho = grupo;
        s.soFonte = true;
        s.versaoFonte = QStringLiteral("2");
        TQr_Emi_Rel_PagamentoEmpenhosNoMes rel(true, false);
        const auto linhas = consultaPagamentoEmpenhos(banco(), s);
        ASSERT_GT(linhas->rowCount(), 0);
        rel.setRows(linhas);
        // The total is read after setRows and prepare have run in this order: the rows must be in
        // place before the report is prepared from them.
        rel.prepare();
        db::Params p{{QStringLiteral("i"), s.inicio}, {QStringLiteral("f"), s.fim}};
        const QString k = condicaoEscopo(escopo, grupo, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
        // Payments and reversals are netted in one pass: a payment of 100.00 and a reversal of
        // 30.00 give 70.00. Both end dates belong to the period, as between includes its limits,
        // and rows without a commitment number are left out.
        const Currency esperado = somaNoAno(
            QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) from TBCAIXA where "
                           "RD = 2 and OE = 1 and DATAMOV between :i and :f and NEMP is not null") +
                k,
            p);
        EXPECT_EQ(rel.totalGeral(), esperado) << int(escopo);
    }
}

// A line here is one combination of órgão, source, account, nature and entry type. As TPLANCAMENTO
// is part of that key, payments and reversals sit on separate lines and neither amount is netted
// against the other.
TEST_F(SomasAnoGerado, ConsolidatedByOrgaoSourceEqualsItsSumQueryPerLine)
{
    for (const auto& [escopo, grupo] : escopos()) {
        const SelecaoConsolidadoOrgaoFonte s{QDate(2021, 6, 1),   QDate(2021, 6, 30), escopo, grupo,
                                             QStringLiteral("2"), std::nullopt};
        const auto linhas = consultaConsolidadoOrgaoFonte(banco(), s);
        ASSERT_GT(linhas->rowCount(), 3);
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row r(linhas.get(), i);
            // The row's own key values are bound back into the reference query, so the sums cover
            // exactly the ledger entries that line stands for.
            db::Params p{{QStringLiteral("o"), r["ORGAO"]},
                         {QStringLiteral("f"), r["TPPAGO"]},
                         {QStringLiteral("c"), r["CODCONTA"]},
                         {QStringLiteral("n"), r["NDESP"]},
                         {QStringLiteral("t"), r["TPLANCAMENTO"]},
                         {QStringLiteral("i"), s.inicio},
                         {QStringLiteral("fim"), s.fim}};
            // This query joins two tables, so the scope columns carry the aliases e and c. Both
            // conditions are collected in cond and appended after the date condition.
            QString cond = condicaoEscopo(
                escopo, grupo, ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
            cond += condicaoEscopo(escopo, grupo, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
            // The source is tested with exists instead of a join, so a payment is summed once
            // however many rows of TBFONTE match its code. Version 2 here must stay equal to the
            // version given in the selection above. The text ends in "and" because the date
            // condition follows it.
            const QString base = QStringLiteral(
                "select sum(c.VL_EMP) from TBEMPENHO e, TBCAIXA c where e.NEMP = c.NEMP and e.ORGAO = :o and "
                "c.TPPAGO = :f and c.CODCONTA = :c and e.NDESP = :n and c.TPLANCAMENTO = :t and c.RD = 2 and c.OE = 1 "
                "and exists (select 1 from TBFONTE f where f.CODIGO = c.TPPAGO and f.VERSAO = 2) and ");
            // SOMA has no lower date limit: a payment of February counts here, while SOMA_PERIODO
            // below takes those from 1 to 30 June.
            ASSERT_EQ(r.currency(QStringLiteral("SOMA")),
                      somaNoAno(base + QStringLiteral("c.DATAMOV <= :fim") + cond, p))
                << i;
            ASSERT_EQ(r.currency(QStringLiteral("SOMA_PERIODO")),
                      somaNoAno(base + QStringLiteral("c.DATAMOV between :i and :fim") + cond, p))
                << i;
        }
    }
}

// A line shows five amounts for a service type within an órgão and, in the columns beginning with
// T_, the same five for the type over its órgãos. The lambda figuras rebuilds both, and the
// report's grand totals are then checked against sums without any service type.
TEST_F(SomasAnoGerado, ConsolidatedByServiceTypeEqualsItsSumQueriesPerLine)
{
    for (const auto& [escopo, grupo] : escopos())
        for (const QString c : {QStringLiteral("052021"), QStringLiteral("122021")}) {
            const auto linhas = consultaConsolidadoTipoServico(banco(), {c, escopo, grupo});
            ASSERT_GT(linhas->rowCount(), 1);
            // The ten sum queries of a line, on the type alone or on the type and the órgão.
            // The bindings are captured by name: clang before 16 cannot capture them implicitly.
            auto figuras = [&, &escopo = escopo, &grupo = grupo](const db::Value& tipo,
                                                                 const std::optional<db::Value>& orgao) {
                db::Params p{{QStringLiteral("t"), tipo}, {QStringLiteral("c"), c}};
                QString chave = QStringLiteral("TPSERVICO = :t");
                // Without an órgão the key stays on the service type alone, which gives the T_
                // amounts. The :o value is added together with its condition, so text and bindings
                // keep in step.
                if (orgao) {
                    chave += QStringLiteral(" and ORGAO = :o");
                    p.push_back({QStringLiteral("o"), *orgao});
                }
                const QString e = condicaoEscopo(
                    escopo, grupo, ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
                const QString k = condicaoEscopo(escopo, grupo, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
                // These are the line's commitments made up to the month. Both windows use the list
                // as it stands, so a payment made in the month counts for the month even when its
                // commitment is older.
                const QString dos = QStringLiteral(" (select NEMP from TBEMPENHO where ") + chave +
                                    QStringLiteral(" and MMAA <= :c") + e + QStringLiteral(")");
                TQr_Emi_Rel_ConsolidadoTipoServico::Cinco v{};
                const QString janelas[] = {QStringLiteral("MMAA <= :c"), QStringLiteral("MMAA = :c")};
                // Even positions take the committed net and odd ones the paid net: j = 0 fills 0
                // and 1 up to the month, j = 1 fills 2 and 3 for the month itself. The names in
                // nomes below follow this order.
                for (int j = 0; j < 2; ++j) {
                    const QString w = janelas[j];
                    v[2 * j] = somaNoAno(QStringLiteral("select sum(VALOR) from TBEMPENHO where ") + w +
                                             QStringLiteral(" and ") + chave + e,
                                         p) -
                               somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where ") + w +
                                             QStringLiteral(" and EMPENHO in") + dos,
                                         p);
                    const QString pg =
                        QStringLiteral(
                            "select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and NEMP is not null and ") +
                        w + k + QStringLiteral(" and NEMP in") + dos;
                    v[2 * j + 1] = somaNoAno(pg + QStringLiteral(" and TPLANCAMENTO = 1"), p) -
                                   somaNoAno(pg + QStringLiteral(" and TPLANCAMENTO = 2"), p);
                }
                // What remains to pay uses the two amounts up to the month, not those of the
                // month: 500.00 committed and 320.00 paid leave 180.00.
                v[4] = v[0] - v[1];
                return TQr_Emi_Rel_ConsolidadoTipoServico::Cinco{v[0], v[1], v[2], v[3], v[4]};
            };
            const char* nomes[] = {"EMP_ATE", "PAG_ATE", "EMP_MES", "PAG_MES", "RESTOS"};
            for (int i = 0; i < linhas->rowCount(); ++i) {
                const report::Row r(linhas.get(), i);
                const auto orgao = figuras(r["TPSERVICO"], r["ORGAO"]);
                const auto tipo = figuras(r["TPSERVICO"], std::nullopt);
                for (int k = 0; k < 5; ++k) {
                    ASSERT_EQ(r.currency(QString::fromLatin1(nomes[k])), orgao[k]) << i << " " << nomes[k];
                    ASSERT_EQ(r.currency(QStringLiteral("T_") + QString::fromLatin1(nomes[k])), tipo[k])
                        << i << " " << nomes[k];
                }
            }
            // The grand totals: the SQL sums over the scope.
            TQr_Emi_Rel_ConsolidadoTipoServico rel;
            rel.setRows(linhas);
            rel.prepare();
            db::Params p{{QStringLiteral("c"), c}};
            const QString e = condicaoEscopo(
                escopo, grupo, ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
            // No service type or órgão is named in this sum, so a commitment that the lines had
            // dropped, or counted on two of them, would show up as a difference here.
            EXPECT_EQ(
                rel.totalGeral()[0],
                somaNoAno(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= :c") + e, p) -
                    somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= :c and EMPENHO in "
                                             "(select NEMP from TBEMPENHO where MMAA <= :c") +
                                  e + QStringLiteral(")"),
                              p));
            EXPECT_EQ(rel.totalGeral()[4], rel.totalGeral()[0] - rel.totalGeral()[1]);
        }
}

// The six amounts of a function follow two different rules. The first three belong to commitments
// dated in the period, the last three to the restos of the function whatever the period. The test
// rebuilds both sets for each line.
TEST_F(SomasAnoGerado, CommittedByFunctionEqualsItsTenSumQueriesPerFunction)
{
    for (const auto& [escopo, grupo] : escopos()) {
        const SelecaoDespesaFuncao sel{QDate(2021, 2, 1), QDate(2021, 7, 31), escopo, grupo};
        const auto linhas = consultaDespesaFuncao(banco(), sel);
        ASSERT_GT(linhas->rowCount(), 1);
        bool algum = false;
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row r(linhas.get(), i);
            db::Params p{{QStringLiteral("f"), r["CODIGO"]},
                         {QStringLiteral("i"), sel.inicio},
                         {QStringLiteral("fim"), sel.fim}};
            // The condition is built on the bare names NEMP and ORGAO, so the same text serves
            // TBEMPENHO and, further down, TBRESTOSAPG.
            const QString e = condicaoEscopo(
                escopo, grupo, ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
            const QString k = condicaoEscopo(escopo, grupo, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
            // The period limits the commitment's date and nothing else. Liquidations, payments and
            // reversals reached through this list carry no date condition, so a commitment of 10
            // March paid in October still counts as paid in the February to July report.
            const QString s =
                QStringLiteral(" (select NEMP from TBEMPENHO where FUNCAO = :f and DATA between :i and :fim") + e +
                QStringLiteral(")");
            // A restos is identified by its number together with its year, hence the two joined
            // into one value on both sides of each comparison.
            const QString rp =
                QStringLiteral(" (select NEMP || ANO from TBRESTOSAPG where FUNCAO = :f") + e + QStringLiteral(")");
            // The order must match nomes below. The ledger tells the two kinds of payment apart by
            // OE: 1 goes with NEMP for the year's commitments, 2 with NEMP_RP and ANO_RP for
            // restos. The inscribed amount joins the processed and unprocessed parts and is net of
            // cancellations.
            const TQrEmi_Funcao::Seis esperado{
                somaNoAno(
                    QStringLiteral("select sum(VALOR) from TBEMPENHO where FUNCAO = :f and DATA between :i and :fim") +
                        e,
                    p) -
                    somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where EMPENHO in") + s, p),
                somaNoAno(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where EMPENHO in") + s, p) -
                    somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where EMPENHO in") + s, p),
                somaNoAno(
                    QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1") + k +
                        QStringLiteral(" and NEMP in") + s,
                    p) -
                    somaNoAno(
                        QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2") +
                            k + QStringLiteral(" and NEMP in") + s,
                        p),
                somaNoAno(QStringLiteral("select sum(VALOR_RP_P + VALOR_RP_NP) from TBRESTOSAPG where FUNCAO = :f") + e,
                          p) -
                    somaNoAno(QStringLiteral("select sum(VALOR) from TBCANCEL_RESTOS where NEMP || ANO in") + rp, p),
                somaNoAno(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO_RP where EMPENHO || ANO in") + rp, p),
                somaNoAno(
                    QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1") + k +
                        QStringLiteral(" and NEMP_RP || ANO_RP in") + rp,
                    p) -
                    somaNoAno(
                        QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 2") +
                            k + QStringLiteral(" and NEMP_RP || ANO_RP in") + rp,
                        p)};
            const char* nomes[] = {"EMPENHADO", "LIQUIDADO", "PAGO", "RP_INSCRITO", "RP_LIQUIDADO", "RP_PAGO"};
            for (int j = 0; j < 6; ++j) {
                ASSERT_EQ(r.currency(QString::fromLatin1(nomes[j])), esperado[j])
                    << r.text(QStringLiteral("CODIGO")).toStdString() << " " << nomes[j];
                algum = algum || esperado[j] != Currency();
            }
        }
        EXPECT_TRUE(algum);
    }
}

// The amounts belong to a supplier, nature and service type taken together. Each such combination
// is rebuilt for the month and for the year up to it, and what remains is checked as the
// difference between the two amounts up to the month.
TEST_F(SomasAnoGerado, ExpenseBySupplierEqualsItsSumQueriesPerServiceTypeLine)
{
    for (const auto& [escopo, grupo] : escopos()) {
        SelecaoConsolidadoFornecedor sel;
        sel.competencia = QStringLiteral("082021");
        sel.escopo = escopo;
        sel.grupoTrabalho = grupo;
        const auto linhas = consultaConsolidadoFornecedor(banco(), sel);
        ASSERT_GT(linhas->rowCount(), 1);
        QSet<QString> feitas;
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row r(linhas.get(), i);
            const QString chave = r.text(QStringLiteral("FORNECEDOR")) + r.text(QStringLiteral("NDESP")) +
                                  r.text(QStringLiteral("TPSERVICO"));
            // Several rows can share one combination, so the first one met is compared and its
            // repeats are skipped, which saves running the same sums again.
            if (feitas.contains(chave))
                continue;
            feitas.insert(chave);
            db::Params p{{QStringLiteral("m"), sel.competencia},
                         {QStringLiteral("f"), r["FORNECEDOR"]},
                         {QStringLiteral("n"), r["NDESP"]},
                         {QStringLiteral("t"), r["TPSERVICO"]}};
            const QString e = condicaoEscopo(
                escopo, grupo, ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
            const QString k = condicaoEscopo(escopo, grupo, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
            const QString grupoK = QStringLiteral(" and e.FORNECEDOR = :f and e.NDESP = :n and e.TPSERVICO = :t");
            std::array<Currency, 4> v{};
            // Position 0 is the month alone and position 1 the year up to it, so v holds committed
            // month, committed to date, paid month, paid to date.
            const QString ops[] = {QStringLiteral("="), QStringLiteral("<=")};
            for (int j = 0; j < 2; ++j) {
                const QString w = QStringLiteral("MMAA ") + ops[j] + QStringLiteral(" :m");
                // Here the commitment is held to the same window as the movement. An August
                // payment of a May commitment is therefore missing from PG_NM and present in
                // PG_AM, unlike the summaries by nature and by service type, whose monthly
                // payments accept older commitments. The text w starts with the bare column name
                // so that the alias e. can be put before it here and left off for the movement
                // tables.
                const QString dos =
                    QStringLiteral(" (select e.NEMP from TBEMPENHO e where e.") + w + e + grupoK + QStringLiteral(")");
                v[j] = somaNoAno(QStringLiteral("select sum(e.VALOR) from TBEMPENHO e where e.") + w + e + grupoK, p) -
                       somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where ") + w +
                                     QStringLiteral(" and EMPENHO in") + dos,
                                 p);
                const QString pg = QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and ") + w +
                                   k + QStringLiteral(" and NEMP in") + dos;
                v[2 + j] = somaNoAno(pg + QStringLiteral(" and TPLANCAMENTO = 1"), p) -
                           somaNoAno(pg + QStringLiteral(" and TPLANCAMENTO = 2"), p);
            }
            ASSERT_EQ(r.currency(QStringLiteral("EMP_NM")), v[0]) << chave.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("EMP_AM")), v[1]) << chave.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("PG_NM")), v[2]) << chave.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("PG_AM")), v[3]) << chave.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("RESTOS")), v[1] - v[3]) << chave.toStdString();
        }
    }
}

// Each supplier line holds twelve months of three amounts. The test checks which suppliers are
// expected by their number, the falling order of the yearly payments, and then the months one by
// one.
TEST_F(SomasAnoGerado, MonthlyExpenseBySupplierEqualsItsSixSumQueriesPerMonth)
{
    SelecaoDespesaMensalFornecedor sel;
    sel.competencia = QStringLiteral("062021");
    const auto linhas = consultaDespesaMensalFornecedor(banco(), sel);
    ASSERT_GT(linhas->rowCount(), 1);
    // The suppliers: those the threshold condition keeps, with a commitment up to the competência.
    const auto esperados = report::queryRows(
        banco(),
        QStringLiteral("select distinct e.FORNECEDOR from TBEMPENHO e, TBFORNEC f where e.FORNECEDOR = f.CPFCNPJ and "
                       "e.MMAA <= :c and (select sum(VL_EMP) - coalesce((select sum(VL_EMP) from TBCAIXA where "
                       "FORNECEDOR = e.FORNECEDOR and RD = 2 and OE = 1 and TPLANCAMENTO = 2), 0) from TBCAIXA where "
                       "FORNECEDOR = e.FORNECEDOR and RD = 2 and OE = 1 and TPLANCAMENTO = 1) > 0"),
        {{QStringLiteral("c"), sel.competencia}});
    // The loop below starts from the report's own rows, so a supplier missing from the report
    // would go unnoticed without this count.
    ASSERT_EQ(linhas->rowCount(), esperados->rowCount());
    for (int i = 0; i < linhas->rowCount(); ++i) {
        const report::Row r(linhas.get(), i);
        // Largest net payments first.
        if (i > 0)
            ASSERT_LE(r.currency(QStringLiteral("PAGO_ANO")),
                      report::Row(linhas.get(), i - 1).currency(QStringLiteral("PAGO_ANO")));
        for (int m = 1; m <= 12; ++m) {
            const QString pi = CompletarZeros(m, 2) + QStringLiteral("2021");
            db::Params p{{QStringLiteral("f"), r["FORNECEDOR"]}, {QStringLiteral("p"), pi}};
            const QString dos = QStringLiteral(" (select NEMP from TBEMPENHO where FORNECEDOR = :f and MMAA <= :p)");
            Currency e, l, pg;
            // The report is asked for up to June, so July to December keep the default Currency,
            // zero, and the columns of those months must be zero too.
            if (m <= 6) {
                e = somaNoAno(QStringLiteral("select sum(VALOR) from TBEMPENHO where FORNECEDOR = :f and MMAA = :p"),
                              p) -
                    somaNoAno(
                        QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA = :p and EMPENHO in") + dos, p);
                l = somaNoAno(
                        QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA = :p and EMPENHO in") + dos, p) -
                    somaNoAno(
                        QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where MMAA = :p and EMPENHO in") + dos, p);
                // Payments are found by the supplier recorded on the ledger row itself, while
                // annulments and liquidations go through the supplier's commitments.
                pg = somaNoAno(
                         QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1 "
                                        "and MMAA = :p and FORNECEDOR = :f"),
                         p) -
                     somaNoAno(
                         QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2 "
                                        "and MMAA = :p and FORNECEDOR = :f"),
                         p);
            }
            const QString mm = CompletarZeros(m, 2);
            ASSERT_EQ(r.currency(QStringLiteral("E") + mm), e) << i << " " << m;
            ASSERT_EQ(r.currency(QStringLiteral("L") + mm), l) << i << " " << m;
            ASSERT_EQ(r.currency(QStringLiteral("P") + mm), pg) << i << " " << m;
        }
        // The divisor is 6 because the report runs up to June; a different competência in the
        // selection needs a different divisor here.
        EXPECT_EQ(r.currency(QStringLiteral("MP")), r.currency(QStringLiteral("TP")) / 6);
    }
}

// The guides' payment blocks: a receipt has no commitment, so its four sums
// are 0 without being looked up; a payment's and a restos payment's are the
// plain sums of TBCAIXA up to the row's own instalment.
TEST_F(SomasAnoGerado, GuidePaymentSumsAreZeroOnReceiptsAndTheLedgerSumsOnPayments)
{
    const FiltroGuias ano{QDate(2021, 1, 1), QDate(2021, 12, 31)};
    // The first marker takes the kind of payment, the second the comparison that separates
    // payments (=) from reversals (<>), the third the key of the commitment or restos. The sums
    // are cumulative: on instalment 3 they cover instalments 1 to 3.
    const QString pagos =
        QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = %1 and PARCELA <= :parcela "
                       "and TPLANCAMENTO %2 1 and %3");
    const QString doEmpenho = QStringLiteral("NEMP = :nemp");
    const QString dosRestos = QStringLiteral("NEMP_RP = :nemp and ANO_RP = :ano");
    struct Caso {
        SelecaoCaixa selecao;
        const char* nome;
    };
    for (const Caso& caso :
         {Caso{SelecaoCaixa::ReceitaOrcamentaria, "receita"}, Caso{SelecaoCaixa::ReceitaExtra, "receita extra"},
          Caso{SelecaoCaixa::DespesaOrcamentaria, "pagamento"}, Caso{SelecaoCaixa::DespesaRestos, "restos"}}) {
        const auto linhas = consultaCaixaPeriodo(banco(), caso.selecao, ano);
        ASSERT_GT(linhas->rowCount(), 0) << caso.nome;
        // A spread of rows across the year is enough; every row would repeat the same sums.
        const int passo = std::max(1, linhas->rowCount() / 40);
        for (int i = 0; i < linhas->rowCount(); i += passo) {
            const report::Row r(linhas.get(), i);
            db::Params p{{QStringLiteral("parcela"), r["PARCELA"]}};
            Currency pago, estornado, pagoRp, estornadoRp;
            // The amounts start at zero and one pair at most is filled. A payment row must
            // therefore show zero in the restos columns, a restos row zero in the others, and a
            // receipt, having neither number, zero in all four.
            if (!r.isNull(QStringLiteral("NEMP"))) {
                p.push_back({QStringLiteral("nemp"), r["NEMP"]});
                // The first call fills %1, leaving %2 and %3 for the call with two texts, which
                // replaces them in order.
                pago = somaNoAno(pagos.arg(1).arg(QStringLiteral("="), doEmpenho), p);
                estornado = somaNoAno(pagos.arg(1).arg(QStringLiteral("<>"), doEmpenho), p);
            } else if (!r.isNull(QStringLiteral("NEMP_RP"))) {
                // The restos number is bound under the same name, :nemp, as a commitment's. The
                // two cases never meet in one query, and the year has to go with the restos
                // number.
                p.push_back({QStringLiteral("nemp"), r["NEMP_RP"]});
                p.push_back({QStringLiteral("ano"), r["ANO_RP"]});
                pagoRp = somaNoAno(pagos.arg(2).arg(QStringLiteral("="), dosRestos), p);
                estornadoRp = somaNoAno(pagos.arg(2).arg(QStringLiteral("<>"), dosRestos), p);
            }
            const QString onde = QStringLiteral("%1 linha %2").arg(QString::fromUtf8(caso.nome)).arg(i);
            ASSERT_EQ(r.currency(QStringLiteral("PAGO")), pago) << onde.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("ESTORNADO")), estornado) << onde.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("PAGO_RP")), pagoRp) << onde.toStdString();
            ASSERT_EQ(r.currency(QStringLiteral("ESTORNADO_RP")), estornadoRp) << onde.toStdString();
        }
        if (caso.selecao == SelecaoCaixa::DespesaOrcamentaria || caso.selecao == SelecaoCaixa::DespesaRestos) {
            // Not all zero: the sums are really read on the rows that carry a commitment.
            const QString coluna =
                caso.selecao == SelecaoCaixa::DespesaRestos ? QStringLiteral("PAGO_RP") : QStringLiteral("PAGO");
            EXPECT_FALSE(report::Row(linhas.get(), linhas->rowCount() - 1).currency(coluna).isZero()) << caso.nome;
        }
    }
}

// The opening balance's exercise section: for each managing unit, and for
// all of them together, "Total  R$" is what the commitments of its órgãos
// leave to pay (committed less annulled, less paid net of reversals, every
// movement of the year). Only element 13 outside the modalities 90 and 91
// belongs to none of the twelve accounts. The supplier line (2.1.3.1.1.01.99,
// the elements no other account takes) is liquidated less paid.
TEST_F(SomasAnoGerado, OpeningBalanceExerciseTotalIsWhatTheUnitsCommitmentsLeaveToPay)
{
    // Each movement becomes one signed amount carrying its commitment's nature and órgão: 1000.00
    // committed, 100.00 annulled, 600.00 paid and 50.00 reversed leave 350.00. It must be union
    // all, since a plain union would merge rows that happen to be equal and lose their amounts.
    const QString movimentos = QStringLiteral(R"(
select sum(V) from (
  select e.VALOR V, e.NEMP, e.NDESP, e.ORGAO from TBEMPENHO e
  union all select -x.VALOR, e.NEMP, e.NDESP, e.ORGAO from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO
  union all select case when c.TPLANCAMENTO = 1 then -c.VL_EMP else c.VL_EMP end, e.NEMP, e.NDESP, e.ORGAO
    from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
   where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)) m
 where m.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1)) and %2)");
    // This has the same shape, starting from liquidations less their reversals instead of
    // commitments, so an amount committed but not yet liquidated does not enter the supplier line.
    const QString liquidadoMenosPago = QStringLiteral(R"(
select sum(V) from (
  select l.VALOR V, e.NDESP, e.ORGAO from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
  union all select -x.VALOR, e.NDESP, e.ORGAO from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
  union all select case when c.TPLANCAMENTO = 1 then -c.VL_EMP else c.VL_EMP end, e.NDESP, e.ORGAO
    from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
   where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)) m
 where m.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1)) and %2)");
    // Positions 3 and 4 of the nature are the modality, 5 and 6 the element. A nature beginning
    // 319013 stays in the sum, as its modality is 90; one beginning 335013 is left out.
    const QString emAlgumaConta = QStringLiteral(
        "not (substring(m.NDESP from 5 for 2) = '13' and substring(m.NDESP from 3 for 2) not in ('90', '91'))");
    const QString fornecedores = QStringLiteral("substring(m.NDESP from 5 for 2) not in "
                                                "('01','03','04','05','06','11','13','16','34','91','94','95')");
    QStringList unidades;
    db::Query q(banco());
    q.setSql(QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null"));
    q.open();
    // The codes are trimmed so that padding from a fixed-width column does not become part of the
    // values handed to exercicioParaAbertura.
    for (; !q.eof(); q.next())
        unidades << q.field(0).asString().trimmed();
    ASSERT_FALSE(unidades.isEmpty());
    std::vector<QStringList> casos;
    for (const QString& u : unidades)
        casos.push_back({u});
    // The last case takes the units together, which checks that a combined opening adds up as the
    // separate ones do.
    casos.push_back(unidades);
    bool algumTotal = false;
    for (const QStringList& ugs : casos) {
        db::Params p;
        QStringList marcadores;
        for (int i = 0; i < ugs.size(); ++i) {
            // One placeholder is written per unit, so two units give ":u0, :u1" in the text and
            // two bound values. The same list and the same p then serve both queries.
            marcadores << QStringLiteral(":u%1").arg(i);
            p.push_back({QStringLiteral("u%1").arg(i), ugs[i]});
        }
        const QString lista = marcadores.join(QStringLiteral(", "));
        const std::vector<ExercicioContaRP> contas = exercicioParaAbertura(banco(), ugs);
        const Currency total = somaNoAno(movimentos.arg(lista, emAlgumaConta), p);
        EXPECT_EQ(totalExercicioRP(contas), total) << ugs.join(u',').toStdString();
        // Equal zeros would prove little, so at least one case must leave something to pay. The
        // flag is gathered over the cases because a single unit may well have nothing left.
        algumTotal = algumTotal || !total.isZero();
        for (const LinhaExercicioRP& l : linhasExercicioRP(contas))
            if (l.conta == QLatin1String("2.1.3.1.1.01.99"))
                EXPECT_EQ(l.valor, somaNoAno(liquidadoMenosPago.arg(lista, fornecedores), p))
                    << ugs.join(u',').toStdString();
    }
    EXPECT_TRUE(algumTotal) << "no managing unit of the generated year has commitments left to pay";
}

} // namespace tavrin::test
