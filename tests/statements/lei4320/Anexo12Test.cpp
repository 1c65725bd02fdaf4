// The budget balance sheets (Anexo 12) of the pension fund and of the
// general balance on the 2021 fixture: the revenue lines from TBRECFOR, the
// expense lines by kind of credit, category and group, the reserves, the
// zero amounts stored null, and the closing lines of the prints.
#include "Lei4320Teste.h"

#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12.h"

namespace tavrin::test {

namespace {

class Anexo12 : public Lei4320Teste {
protected:
    void SetUp() override
    {
        Lei4320Teste::SetUp();
        recfor(QStringLiteral("1000000000"), QStringLiteral("1000.00"), QStringLiteral("800.00"));
        recfor(QStringLiteral("1100000000"), QStringLiteral("600.00"), QStringLiteral("500.00"));
        // An origin without a line and a detailed code add nothing.
        recfor(QStringLiteral("1800000000"), QStringLiteral("10.00"), QStringLiteral("10.00"));
        recfor(QStringLiteral("1112500000"), QStringLiteral("300.00"), QStringLiteral("200.00"));
        recfor(QStringLiteral("1300000000"), QStringLiteral("0"), QStringLiteral("0"));
        recfor(QStringLiteral("2000000000"), QStringLiteral("200.00"), QStringLiteral("150.00"));
        recfor(QStringLiteral("7000000000"), QStringLiteral("50.00"), QStringLiteral("40.00"));
        recfor(QStringLiteral("9000000000"), QStringLiteral("-100.00"), QStringLiteral("-90.00"));
        const QString z = QStringLiteral("0");
        // Ordinary group 31: authorised 300 + 20 + 5 - 3 - 2.
        dotacaoCompleta({QStringLiteral("3190110000"), QStringLiteral("300.00"), QStringLiteral("20.00"), z, z,
                         QStringLiteral("2.00"), QStringLiteral("3.00"), QStringLiteral("5.00"),
                         QStringLiteral("10.00"), QStringLiteral("100.00")});
        // Special group 31.
        dotacaoCompleta(
            {QStringLiteral("3190040000"), z, z, QStringLiteral("50.00"), z, z, z, z, z, QStringLiteral("30.00")});
        // Special and extraordinary, group 44.
        dotacaoCompleta({QStringLiteral("4490520000"), z, z, QStringLiteral("40.00"), QStringLiteral("60.00"), z, z, z,
                         QStringLiteral("25.00"), z});
        // The two reserves; the administrative one with a commitment.
        dotacaoCompleta({QStringLiteral("7799990000"), QStringLiteral("70.00"), z, z, z, z, z, z, z, z});
        dotacaoCompleta(
            {QStringLiteral("9999990000"), QStringLiteral("30.00"), z, z, z, z, z, z, QStringLiteral("5.00"), z});
        dotacaoCompleta({QStringLiteral("3390300000"), z, z, z, z, z, z, z, z, z});
    }
};

using Esperado = std::array<const char*, 6>;

void conferir(const QMap<QString, LinhaAnexo4320>& m, const QString& sit, const Esperado& e)
{
    ASSERT_TRUE(m.contains(QStringLiteral("0001|") + sit)) << sit.toStdString();
    const LinhaAnexo4320& l = m[QStringLiteral("0001|") + sit];
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(l.v(k), q(e[size_t(k - 1)])) << sit.toStdString() << " VALOR0" << k;
}

} // namespace

TEST_F(Anexo12, ThePensionFundSheetPlacesRevenueByCategoryAndExpenseByCreditCategoryAndGroup)
{
    GerarAnexo12_BalancoOrcamentarioRPPS(banco(), QStringLiteral("417"), QStringLiteral("2021"), kCpf);
    const auto m = lidas(QStringLiteral("417"));
    ASSERT_EQ(m.size(), 29);
    EXPECT_EQ(m.first().desc1, QStringLiteral("Créditos Orçamentários Suplementares"));
    EXPECT_EQ(m.last().referencia2, QStringLiteral("4800000000"));
    EXPECT_TRUE(m[QStringLiteral("0001|025")].referencia1.isEmpty());
    // SIT: revenue forecast, collected, difference; expense authorised, committed, difference.
    const struct {
        const char* sit;
        Esperado e;
    } casos[] = {
        {"001", {"1000.00", "800.00", "-200.00", "320.00", "110.00", "-210.00"}},
        {"002", {"600.00", "500.00", "-100.00", "320.00", "110.00", "-210.00"}},
        {"003", {"", "", "", "320.00", "110.00", "-210.00"}},
        {"004", {"", "", "", "", "", ""}}, // zeros stored null
        {"005", {"", "", "", "", "", ""}},
        // A group-31 special credit: group, category and total of special credits.
        {"010", {"200.00", "150.00", "-50.00", "50.00", "30.00", "-20.00"}},
        {"011", {"", "", "", "50.00", "30.00", "-20.00"}},
        {"012", {"", "", "", "50.00", "30.00", "-20.00"}},
        {"016", {"50.00", "40.00", "-10.00", "", "", ""}},
        // Special and extraordinary together: extraordinary only.
        {"015", {"", "", "", "", "", ""}},
        {"019", {"-100.00", "-90.00", "10.00", "60.00", "25.00", "-35.00"}},
        {"021", {"", "", "", "", "", ""}},
        {"022", {"", "", "", "", "", ""}},
        {"024", {"", "", "", "60.00", "25.00", "-35.00"}},
        {"025", {"", "", "", "60.00", "25.00", "-35.00"}},
        // Reserves: the authorised amount only.
        {"028", {"", "", "", "70.00", "", ""}},
        {"029", {"", "", "", "30.00", "", ""}},
    };
    for (const auto& c : casos)
        conferir(m, QString::fromLatin1(c.sit), c.e);

    // The print adds the categories and the credit totals with the reserves;
    // the surplus completes the expense side.
    TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS r;
    const QString t = pdf(r, QStringLiteral("417"));
    for (const char* s :
         {"BALANÇO ORÇAMENTÁRIO DO RPPS - ANEXO 12", "PRESTAÇÃO DE CONTAS ANUAL", "R E C E I T A", "D E S P E S A",
          "Movimentação Financeiras", "Rerserva Administrativa", "Superávit", "1.150,00", "900,00", "-250,00", "530,00",
          "165,00", "-265,00", "620,00", "735,00", "-150,00"})
        EXPECT_TRUE(contem(t, QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST_F(Anexo12, TheGeneralSheetCountsEachAppropriationOnceByItsKindOfCredit)
{
    GerarAnexo12_BalancoOrcamentario(banco(), QStringLiteral("416"), QStringLiteral("2021"), kCpf);
    auto m = lidas(QStringLiteral("416"));
    ASSERT_EQ(m.size(), 20);
    // Reserves count as ordinary credits; special and extraordinary together as extraordinary.
    conferir(m, QStringLiteral("001"), {"1000.00", "800.00", "-200.00", "420.00", "115.00", "-305.00"});
    conferir(m, QStringLiteral("002"), {"600.00", "500.00", "-100.00", "50.00", "30.00", "-20.00"});
    conferir(m, QStringLiteral("003"), {"", "", "", "60.00", "25.00", "-35.00"});
    EXPECT_EQ(m[QStringLiteral("0001|017")].desc0, QStringLiteral("  Contribuições Previdenciarias"));
    EXPECT_TRUE(m[QStringLiteral("0001|004")].referencia2.isEmpty());
    // The committed total is every appropriation's, once.
    const Currency empenhado =
        banco().value(QStringLiteral("select sum(VL_VEMES + VL_VEATMES) from TBLOADESPESAS")).asCurrency();
    EXPECT_EQ(*m[QStringLiteral("0001|001")].v(5) + *m[QStringLiteral("0001|002")].v(5) +
                  *m[QStringLiteral("0001|003")].v(5),
              empenhado);

    TQr_Rel_Balanco_Orcamentario_ANEXO12 r;
    QString t = pdf(r, QStringLiteral("416"));
    for (const char* s : {"BALANÇO ORÇAMENTÁRIO - ANEXO 12 - Lei 4320 de 1964", "Créditos Extraordinários", "1.150,00",
                          "530,00", "170,00", "-360,00", "620,00", "730,00"})
        EXPECT_TRUE(contem(t, QString::fromUtf8(s))) << s << "\n" << t.toStdString();

    // Without appropriations the expense columns stay empty and the whole forecast is surplus.
    banco().execute(QStringLiteral("delete from TBLOADESPESAS"));
    GerarAnexo12_BalancoOrcamentario(banco(), QStringLiteral("416"), QStringLiteral("2021"), kCpf);
    m = lidas(QStringLiteral("416"));
    for (const char* sit : {"001", "002", "003"})
        for (int k = 4; k <= 6; ++k)
            EXPECT_FALSE(m[QStringLiteral("0001|") + QLatin1String(sit)].v(k)) << sit;
    TQr_Rel_Balanco_Orcamentario_ANEXO12 vazio;
    t = pdf(vazio, QStringLiteral("416"));
    EXPECT_TRUE(t.contains(QStringLiteral("0,00")));
    EXPECT_GE(t.count(QStringLiteral("1.150,00")), 3) << t.toStdString(); // Soma, Superávit and both Totals
}

TEST_F(Anexo12, ARerunReplacesTheOperatorsRows)
{
    GerarAnexo12_BalancoOrcamentarioRPPS(banco(), QStringLiteral("417"), QStringLiteral("2021"), kCpf);
    GerarAnexo12_BalancoOrcamentarioRPPS(banco(), QStringLiteral("417"), QStringLiteral("2021"), kCpf);
    EXPECT_EQ(linhas(QStringLiteral("417")), 29);
    EXPECT_EQ(lidas(QStringLiteral("417"))[QStringLiteral("0001|020")].desc0,
              QStringLiteral("  Retenções da Dedução da Contribuição do FUMDEB"));
}

} // namespace tavrin::test
