// RGF Anexo V on hand-made movements at 12/2021: the three editions' rows,
// scopes, columns and splits, the consortium amount, the replacement of the
// operator's rows in one transaction, and the two prints read back from PDF
// with the totals they leave for the simplified RGF.
#include "DisponibilidadeCaixaTeste.h"

#include "fiscal/emissao/TQr_Rel_DemonstratrivoRestosApagar.h"
#include "report/DbRowSources.h"
#include "db/DbError.h"
#include "report/Render.h"

#include <QProcess>
#include <algorithm>

namespace tavrin::test {

namespace {

Currency r(const char* v)
{
    return dinheiro(QString::fromLatin1(v));
}

// The PDF's text as laid out: one printed line per text line.
QString textoLinhas(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class AnexoVRGF : public DisponibilidadeCaixaTeste {
protected:
    // Executive organ 03001, legislative 02001, pension organ 04001.
    static void movimentar()
    {
        const QString exe = QStringLiteral("03001"), leg = QStringLiteral("02001"), rpps = QStringLiteral("04001");
        // 001: E 1000, L 600, P 200.
        empenhoDe(1, exe, QStringLiteral("001"), QStringLiteral("1000.00"));
        liquidacao(1, 1, exe, QStringLiteral("600.00"));
        pagamento(101, 1, QStringLiteral("001"), QStringLiteral("200.00"));
        // 150: E 500, L 500, P 100.
        empenhoDe(2, exe, QStringLiteral("150"), QStringLiteral("500.00"));
        liquidacao(2, 2, exe, QStringLiteral("500.00"));
        pagamento(102, 2, QStringLiteral("150"), QStringLiteral("100.00"));
        // 112: fully paid (E 250 after 50 annulled for insufficient funds, P 300).
        empenhoDe(3, exe, QStringLiteral("112"), QStringLiteral("300.00"));
        liquidacao(3, 3, exe, QStringLiteral("300.00"));
        pagamento(103, 3, QStringLiteral("112"), QStringLiteral("300.00"));
        anulacaoDe(1, 3, exe, QStringLiteral("50.00"), QStringLiteral("N"), 1);
        // 211: liquidated above committed (E 300, L 400 - 50 = 350, P 130 - 30 = 100).
        empenhoDe(4, exe, QStringLiteral("211"), QStringLiteral("400.00"));
        anulacaoDe(2, 4, exe, QStringLiteral("100.00"), QStringLiteral("S"), 2);
        liquidacao(4, 4, exe, QStringLiteral("400.00"));
        estornoLiquidacao(1, 4, 4, exe, QStringLiteral("50.00"));
        pagamento(104, 4, QStringLiteral("211"), QStringLiteral("130.00"));
        pagamento(105, 4, QStringLiteral("211"), QStringLiteral("30.00"), 2);
        // 250: committed only.
        empenhoDe(5, exe, QStringLiteral("250"), QStringLiteral("80.00"));
        // Other organs' commitments.
        empenhoDe(6, leg, QStringLiteral("001"), QStringLiteral("999.00"));
        empenhoDe(7, leg, QStringLiteral("111"), QStringLiteral("50.00"));
        empenhoDe(8, rpps, QStringLiteral("410"), QStringLiteral("777.00"));
        // Cash: the executive's unit (account 30) and the pension unit (account 40).
        receitaEm(201, 30, QStringLiteral("090"), QStringLiteral("500.00"), QDate(2021, 12, 31));
        receitaEm(202, 30, QStringLiteral("090"), QStringLiteral("70.00"), QDate(2022, 1, 1));
        receitaEm(203, 40, QStringLiteral("150"), QStringLiteral("700.00"), QDate(2021, 3, 1));
        receitaEm(204, 40, QStringLiteral("410"), QStringLiteral("300.00"), QDate(2021, 3, 1));
        // Restos a pagar of 001: não processados 300 - 50 - 100, processados 200 - 20 - 80.
        restos(10, QStringLiteral("2020"), exe, QStringLiteral("001"), QStringLiteral("0.00"),
               QStringLiteral("300.00"));
        pagamentoRestos(301, 10, QStringLiteral("2020"), QStringLiteral("001"), QStringLiteral("100.00"), false);
        cancelamentoRestos(1, 10, QStringLiteral("2020"), exe, QStringLiteral("50.00"), QStringLiteral("N"));
        restos(11, QStringLiteral("2019"), exe, QStringLiteral("001"), QStringLiteral("200.00"),
               QStringLiteral("0.00"));
        pagamentoRestos(302, 11, QStringLiteral("2019"), QStringLiteral("001"), QStringLiteral("80.00"), true);
        cancelamentoRestos(2, 11, QStringLiteral("2019"), exe, QStringLiteral("20.00"), QStringLiteral("S"));
        restos(12, QStringLiteral("2020"), rpps, QStringLiteral("001"), QStringLiteral("0.00"),
               QStringLiteral("1000.00"));
    }
    static void consorcio(const char* valor)
    {
        banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_INSUFIC_CONSORCIO = :v"), {{"v", r(valor)}});
    }
    // (g) and, with (i) kept, (i) as the statement defines them, on every row.
    static void conferirFechamento(const std::vector<Linha802>& linhas, const ColunasAnexoV& c)
    {
        for (const Linha802& l : linhas) {
            const Currency g = l.n(c.a) - (l.n(c.b) + l.n(c.c) + l.n(c.d) + l.n(c.e)) - l.n(c.f);
            EXPECT_EQ(l.n(c.g), g) << l.sequencia;
            if (c.i >= 0)
                EXPECT_EQ(l.n(c.i), g - l.n(c.h)) << l.sequencia;
        }
    }
};

} // namespace

TEST(AnexoVDivisao, TheUnpaidPartOfTheYearsCommitmentsSplitsByEdition)
{
    const struct {
        const char *e, *l, *p;
        bool e2018;
        const char *c, *h;
    } casos[] = {
        {"1000.00", "600.00", "200.00", false, "400.00", "400.00"}, // liquidated part unpaid, the rest unliquidated
        {"1000.00", "600.00", "200.00", true, "400.00", "400.00"},
        {"300.00", "350.00", "100.00", false, "200.00", "0.00"},  // liquidated above committed
        {"300.00", "350.00", "100.00", true, "250.00", "-50.00"}, // 2018: h negative
        {"250.00", "300.00", "300.00", false, "0.00", "0.00"},    // paid in full
        {"250.00", "300.00", "250.00", true, "0.00", "0.00"},
    };
    for (const auto& k : casos) {
        const DivisaoAnexoV d = dividirEmpenhosAnexoV(r(k.e), r(k.l), r(k.p), k.e2018);
        EXPECT_EQ(d.c, r(k.c)) << k.e << ' ' << k.l << ' ' << k.p << ' ' << k.e2018;
        EXPECT_EQ(d.h, r(k.h)) << k.e << ' ' << k.l << ' ' << k.p << ' ' << k.e2018;
    }
}

TEST_F(AnexoVRGF, TheExecutiveStatementTakesItsOrgansFontesAndColumns)
{
    movimentar();
    consorcio("0.00");
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()));
    auto l = linhas802();
    ASSERT_EQ(l.size(), 13u);
    for (std::size_t k = 0; k < l.size(); ++k) {
        EXPECT_EQ(l[k].sequencia, int(k) + 1);
        EXPECT_EQ(l[k].sit, QStringLiteral("%1").arg(k + 2, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(l[k].tipo, k < 2 ? "0001" : "0002");
    }
    EXPECT_EQ(l[0].desc1, "Recursos Ordinários");
    EXPECT_EQ(l[12].desc1, "Outras Recursos Vinculadas");
    const ColunasAnexoV& c = edicaoAnexoVExecutivo().colunas;

    // 001: (b) 200 - 20 - 80, (c) L - P, (d) 300 - 50 - 100, (h) E - L; the
    // legislative and the pension organs' commitments and restos left out.
    EXPECT_EQ(l[0].n(c.b), r("100.00"));
    EXPECT_EQ(l[0].n(c.c), r("400.00"));
    EXPECT_EQ(l[0].n(c.d), r("150.00"));
    EXPECT_EQ(l[0].n(c.h), r("400.00"));
    EXPECT_EQ(l[0].v[std::size_t(c.cancelado)], Currency());
    // 090: the cash of movements dated before 01/01/2022 only.
    EXPECT_EQ(l[1].n(c.a), r("500.00"));
    // 150 lands in row 3 in every column: the pension unit's bank counts in (a).
    EXPECT_EQ(l[2].n(c.a), r("700.00"));
    EXPECT_EQ(l[2].n(c.c), r("400.00"));
    EXPECT_EQ(l[2].n(c.h), Currency());
    // 112 paid in full: nothing unpaid, the annulment for insufficient funds cancelled.
    EXPECT_EQ(l[3].v[std::size_t(c.c)], Currency());
    EXPECT_EQ(l[3].v[std::size_t(c.h)], Currency());
    EXPECT_EQ(l[3].n(c.cancelado), r("50.00"));
    // 211 liquidated above committed: E - P into (c); 250 adds its E - L to (h).
    EXPECT_EQ(l[5].n(c.c), r("200.00"));
    EXPECT_EQ(l[5].n(c.h), r("80.00"));
    // RPPS plan: its unit's cash, none of its organ's commitments.
    EXPECT_EQ(l[8].n(c.a), r("300.00"));
    EXPECT_FALSE(l[8].v[std::size_t(c.c)] || l[8].v[std::size_t(c.h)] || l[8].v[std::size_t(c.d)]);
    // A row without movements keeps its obligations empty and (i) = (g) = (a) - (e).
    for (int col : {c.b, c.c, c.d, c.h, c.cancelado, c.f})
        EXPECT_FALSE(l[4].v[std::size_t(col)]) << col;
    EXPECT_EQ(l[4].n(c.i), l[4].n(c.g));
    EXPECT_FALSE(l[1].v[std::size_t(c.f)]);
    conferirFechamento(l, c);

    // The consortium insufficiency lowers (g) and (i) of the ordinary resources.
    consorcio("1000.00");
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()));
    const auto comConsorcio = linhas802();
    EXPECT_EQ(comConsorcio[0].n(c.f), r("1000.00"));
    EXPECT_EQ(comConsorcio[0].n(c.g), l[0].n(c.g) - r("1000.00"));
    EXPECT_EQ(comConsorcio[0].n(c.i), l[0].n(c.i) - r("1000.00"));
    for (std::size_t k = 1; k < comConsorcio.size(); ++k)
        EXPECT_EQ(comConsorcio[k].v, l[k].v) << k;
    conferirFechamento(comConsorcio, c);
}

TEST_F(AnexoVRGF, The2018StatementTakesTheWorkingUnitAndItsOwnColumns)
{
    movimentar();
    consorcio("1000.00");
    ctx().UnidadeGestora = QStringLiteral("301001");
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_2018(banco(), contexto802()));
    const auto l = linhas802();
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(l[12].sit, "15");
    EXPECT_EQ(l[12].tipo, "0002");
    EXPECT_EQ(l[12].desc1, "Recursos Ordinários");
    const ColunasAnexoV& c = edicaoAnexoV2018().colunas;
    // 001 on row 13: (c) VALOR02, (b) VALOR03, (d) VALOR04, (h) VALOR05, (f) VALOR09.
    EXPECT_EQ(*l[12].v[1], r("400.00"));
    EXPECT_EQ(*l[12].v[2], r("100.00"));
    EXPECT_EQ(*l[12].v[3], r("150.00"));
    EXPECT_EQ(*l[12].v[4], r("400.00"));
    EXPECT_EQ(*l[12].v[8], r("1000.00"));
    // 211 liquidated above committed: c = L - P, h = E - L negative.
    EXPECT_EQ(l[4].n(c.c), r("250.00"));
    EXPECT_EQ(l[4].n(c.h), r("-50.00"));
    // 250 and 150 stand in no row: (h) adds up to 001's and 211's alone.
    Currency h;
    for (const Linha802& x : l)
        h += x.n(c.h);
    EXPECT_EQ(h, r("350.00"));
    // The working unit's bank alone (account 30), in VALOR06; no (i).
    EXPECT_EQ(*l[13].v[5], r("500.00"));
    EXPECT_EQ(l[7].n(c.a), Currency());
    for (const Linha802& x : l)
        EXPECT_FALSE(x.v[9]) << x.sequencia;
    conferirFechamento(l, c);
}

TEST_F(AnexoVRGF, TheLegislativeStatementTakesItsOwnOrgansAndTheConsortiumOnRowOne)
{
    movimentar();
    consorcio("1000.00");
    ctx().UnidadeGestora = QStringLiteral("201001");
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_Legislativo(banco(), contexto802()));
    const auto l = linhas802();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[2].desc1, "Recursos Vinculados ao RPPS");
    const ColunasAnexoV& c = edicaoAnexoVLegislativo().colunas;
    EXPECT_EQ(l[0].n(c.c), Currency());
    EXPECT_EQ(l[0].n(c.h), r("999.00"));
    EXPECT_EQ(l[0].n(c.f), r("1000.00"));
    // No executive restos, and 111 in no row.
    Currency h;
    for (const Linha802& x : l) {
        h += x.n(c.h);
        EXPECT_FALSE(x.v[std::size_t(c.b)] || x.v[std::size_t(c.d)]) << x.sequencia;
    }
    EXPECT_EQ(h, r("999.00"));
    conferirFechamento(l, c);
}

TEST_F(AnexoVRGF, RebuildingReplacesOnlyTheOperatorsRowsAndAFailureKeepsThePreviousOnes)
{
    movimentar();
    linha(802, QStringLiteral("0001"), QStringLiteral("11111111111"));
    linha(203);
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()));
    const auto primeira = linhas802();
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()));
    const auto segunda = linhas802();
    ASSERT_EQ(segunda.size(), primeira.size());
    for (std::size_t k = 0; k < primeira.size(); ++k)
        EXPECT_EQ(segunda[k].v, primeira[k].v) << k;
    EXPECT_EQ(linhas802(QStringLiteral("11111111111")).size(), 1u);
    db::Query q(banco());
    q.setSql(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 203"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);

    // A refused fourth row: the rows of the last build stay, whole.
    empenhoDe(20, QStringLiteral("03001"), QStringLiteral("001"), QStringLiteral("5000.00"));
    banco().executeRaw(QStringLiteral("create exception E_ANEXO_V_TESTE 'linha recusada'"));
    banco().executeRaw(QStringLiteral("create trigger TR_ANEXO_V_TESTE for TBREL_CONTABIL before insert as "
                                      "begin if (new.RELATORIO = 802 and new.SEQUENCIA = 4) then "
                                      "exception E_ANEXO_V_TESTE; end"));
    EXPECT_THROW(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()), db::DbError);
    banco().executeRaw(QStringLiteral("drop trigger TR_ANEXO_V_TESTE"));
    banco().executeRaw(QStringLiteral("drop exception E_ANEXO_V_TESTE"));
    const auto depois = linhas802();
    ASSERT_EQ(depois.size(), primeira.size());
    for (std::size_t k = 0; k < primeira.size(); ++k)
        EXPECT_EQ(depois[k].v, primeira[k].v) << k;
}

TEST_F(AnexoVRGF, WithNoOrganOutsideTheLegislativeTheExecutiveCashIsZero)
{
    movimentar();
    banco().execute(QStringLiteral("update TBORGAO set PODER = '1'"));
    std::vector<Linha802> l;
    EXPECT_NO_THROW(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()));
    l = linhas802();
    banco().execute(QStringLiteral("update TBORGAO set PODER = '2' where CODIGO = '03001'"));
    banco().execute(QStringLiteral("update TBORGAO set PODER = '3' where CODIGO = '04001'"));
    ASSERT_EQ(l.size(), 13u);
    for (const Linha802& x : l)
        EXPECT_EQ(x.n(edicaoAnexoVExecutivo().colunas.a), Currency()) << x.sequencia;
}

TEST_F(AnexoVRGF, ThePrintsTotalTheClassesAndLeaveTheCashForTheSimplifiedStatement)
{
    movimentar();
    consorcio("1000.00");
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco(), contexto802()));
    const auto l = linhas802();
    const ColunasAnexoV& c = edicaoAnexoVExecutivo().colunas;
    Currency g[2], h[2], a[2];
    for (const Linha802& x : l) {
        const int k = x.tipo == "0001" ? 0 : 1;
        g[k] += x.n(c.g);
        h[k] += x.n(c.h);
        a[k] += x.n(c.a);
    }
    const auto rows = report::queryRows(banco(),
                                        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 802 and "
                                                       "OPERADOR = :operador order by TIPO, SEQUENCIA"),
                                        {{"operador", kCpfEmissao}});
    nota(QStringLiteral("RGF"), QStringLiteral("AV"), QStringLiteral("Saldos conciliados em dezembro."));
    TQr_Rel_DemonstratrivoRestosApagar_9ED rel(banco());
    rel.setRows(rows);
    const QString pdf = arquivo(QStringLiteral("anexo-v.pdf"));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString t = texto(pdf);
    const QStringList impressas = textoLinhas(pdf).split(u'\n');
    const auto linhaTotal = [&](const QString& legenda, Currency va, Currency vg, Currency vh, Currency vi) {
        QString linha;
        for (const QString& l : impressas)
            if (l.contains(legenda))
                linha = l.simplified();
        ASSERT_FALSE(linha.isEmpty()) << legenda.toStdString();
        // (a) first, then (g), (h) and (i) in the printed order.
        int de = 0;
        for (Currency v : {va, vg, vh, vi}) {
            const int p = linha.indexOf(QLatin1Char(' ') + v.format(u"#,##0.00"), de);
            EXPECT_GE(p, 0) << legenda.toStdString() << ' ' << v.format(u"#,##0.00").toStdString() << ' '
                            << linha.toStdString();
            de = std::max(de, p + 1);
        }
    };
    linhaTotal(QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (I)"), a[0], g[0], h[0], g[0] - h[0]);
    linhaTotal(QStringLiteral("TOTAL DOS RECURSOS VINCULADOS (II)"), a[1], g[1], h[1], g[1] - h[1]);
    linhaTotal(QStringLiteral("TOTAL (III) = (I + II)"), a[0] + a[1], g[0] + g[1], h[0] + h[1],
               g[0] + g[1] - h[0] - h[1]);
    // The fixed footnote, then the month's note.
    const int f11 = t.indexOf(QStringLiteral("¹ Essa coluna poderá apresentar valor negativo"));
    EXPECT_GE(f11, 0);
    EXPECT_GT(t.indexOf(QStringLiteral("Saldos conciliados em dezembro.")), f11);
    EXPECT_TRUE(t.contains(QStringLiteral("(i) = (g-h)")));
    EXPECT_EQ(valoresRGF().DisponibilidadeCaixaRGF, g[0] + g[1] - h[0] - h[1]);
    EXPECT_EQ(valoresRGF().RestosPagarNaoProcessadosRGF, h[0] + h[1]);
    // A second preparation gives the same totals.
    rel.prepare();
    EXPECT_EQ(rel.totais()[0][LayoutRestosAPagar::G], g[0]);
    EXPECT_EQ(rel.totalF(), r("1000.00"));

    // 2018: the net cash before the year's restos a pagar; (f) totalled over class II.
    ctx().UnidadeGestora = QStringLiteral("301001");
    ASSERT_TRUE(GerarRGF_AnexoV_DisponibilidadeCaixa_2018(banco(), contexto802()));
    const ColunasAnexoV& c18 = edicaoAnexoV2018().colunas;
    Currency g18, h18;
    for (const Linha802& x : linhas802()) {
        g18 += x.n(c18.g);
        h18 += x.n(c18.h);
    }
    TQr_Rel_DemonstratrivoRestosApagar rel18(banco());
    rel18.setRows(report::queryRows(banco(),
                                    QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 802 and "
                                                   "OPERADOR = :operador order by TIPO, SEQUENCIA"),
                                    {{"operador", kCpfEmissao}}));
    const QString pdf18 = arquivo(QStringLiteral("anexo-v-2018.pdf"));
    ASSERT_TRUE(report::writePdf(rel18.prepare(), pdf18));
    const QString t18 = texto(pdf18);
    EXPECT_TRUE(t18.contains(QStringLiteral("TOTAL DOS RECURSOS VINCULADOS (I)")));
    EXPECT_TRUE(t18.contains(QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (II)")));
    EXPECT_FALSE(t18.contains(QStringLiteral("(i) = (g-h)")));
    EXPECT_EQ(valoresRGF().DisponibilidadeCaixaRGF, g18);
    EXPECT_EQ(valoresRGF().RestosPagarNaoProcessadosRGF, h18);
    EXPECT_EQ(rel18.totalF(), r("1000.00"));
}

} // namespace tavrin::test
