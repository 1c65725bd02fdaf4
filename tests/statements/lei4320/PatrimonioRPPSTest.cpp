// The pension fund's patrimonial balance sheet (Anexo 14) and statement of
// patrimonial variations (Anexo 15) on the 2021 fixture: the accounts each
// line takes, the subtotals, the result and its caption, the totals that
// close on themselves, and their prints.
#include "Lei4320Teste.h"

#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS.h"

namespace tavrin::test {

namespace {

class PatrimonioRPPS : public Lei4320Teste {
protected:
    static QMap<QString, LinhaAnexo4320> porChave(const QString& rel)
    {
        return lidas(rel, kCpf, QStringLiteral("REFERENCIA1"));
    }
};

void valores(const QMap<QString, LinhaAnexo4320>& m, const char* chave, const char* v1, const char* v2)
{
    const LinhaAnexo4320 l = m.value(QString::fromLatin1(chave));
    EXPECT_EQ(l.v(1), q(v1)) << chave;
    EXPECT_EQ(l.v(2), q(v2)) << chave;
}

} // namespace

TEST_F(PatrimonioRPPS, Anexo14TakesAssetsAsAbsoluteBalancesAndClosesOnTheRealAssets)
{
    GerarAnexo14_BalancoPatrimonialRPPS(banco(), QStringLiteral("422"), kCpf);
    auto m = porChave(QStringLiteral("422"));
    ASSERT_EQ(m.size(), 36);
    EXPECT_EQ(m.firstKey(), QStringLiteral("1.00.00.00"));
    EXPECT_EQ(m.lastKey(), QStringLiteral("1.09.00.00"));
    for (const LinhaAnexo4320& l : m)
        EXPECT_FALSE(l.v(1) || l.v(2)) << l.referencia1.toStdString();
    EXPECT_EQ(m[QStringLiteral("1.07.02.00")].desc1, QStringLiteral("   Déficit ou Superávit Acumulado"));

    contabil(QStringLiteral("11110000000"), QStringLiteral("DISPONIVEL"),
             {QStringLiteral("1000.00"), {}, QStringLiteral("500.00"), {}, {}, QStringLiteral("300.00")});
    contabil(QStringLiteral("11112010000"), QStringLiteral("CAIXA"), {QStringLiteral("100.00")});
    contabil(QStringLiteral("11220300000"), QStringLiteral("CREDITOS"), {{}, {}, QStringLiteral("80.00")});
    contabil(QStringLiteral("11223000001"), QStringLiteral("OUTRA"), {QStringLiteral("77.00")});
    contabil(QStringLiteral("11360000000"), QStringLiteral("EM CREDITO"), {{}, QStringLiteral("50.00")});
    contabil(QStringLiteral("12310000000"), QStringLiteral("MOVEIS"), {QStringLiteral("400.00")});
    contabil(QStringLiteral("73110000000"), QStringLiteral("COMPENSADO"), {QStringLiteral("999.00")});
    pconta(1, QStringLiteral("2158001"), QStringLiteral("CONSIGNACOES"), {{}, QStringLiteral("200.00")});
    // Both "2158" and the RPPS code "2225": once, on the provisions.
    pconta(2, QStringLiteral("21580020000"), QStringLiteral("PROVISAO"), {{}, {}, {}, {}, {}, QStringLiteral("300.00")},
           0, 0, {}, {}, QStringLiteral("22250000000"));
    pconta(3, QStringLiteral("5321001"), QStringLiteral("OBRIGACOES"),
           {{}, {}, {}, QStringLiteral("150.00"), QStringLiteral("20.00")});
    pconta(4, QStringLiteral("8321001"), QStringLiteral("COMPENSADO"), {{}, QStringLiteral("999.00")});
    // A liability in debit lowers its line.
    pconta(5, QStringLiteral("2158003"), QStringLiteral("EM DEBITO"), {QStringLiteral("50.00")});

    GerarAnexo14_BalancoPatrimonialRPPS(banco(), QStringLiteral("422"), kCpf);
    m = porChave(QStringLiteral("422"));
    valores(m, "1.01.00.00", "1200.00", "150.00");
    valores(m, "1.01.01.00", "100.00", "150.00");
    valores(m, "1.02.01.00", "130.00", "130.00"); // 1122nn00000 and a credit balance taken whole
    valores(m, "1.02.00.00", "130.00", "130.00");
    valores(m, "1.00.00.00", "1330.00", "280.00");
    valores(m, "1.04.00.00", "", "300.00");
    valores(m, "1.03.04.00", "", "300.00");
    valores(m, "1.06.01.00", "400.00", "");
    valores(m, "1.03.00.00", "400.00", "300.00");
    valores(m, "1.07.00.00", "1730.00", "580.00");
    valores(m, "1.07.01.00", "", "1150.00");
    valores(m, "1.07.02.00", "", "1150.00");
    valores(m, "1.08.06.00", "999.00", "999.00");
    valores(m, "1.09.00.00", "1730.00", "1730.00");
    EXPECT_EQ(m[QStringLiteral("1.07.02.00")].desc1, kDescSuperavitApurado);
    valores(m, "1.03.01.00", "", "");
    valores(m, "1.05.00.00", "", "");

    // More liabilities than assets: a deficit, and the totals still the real assets.
    pconta(6, QStringLiteral("5321002"), QStringLiteral("MAIS OBRIGACOES"),
           {{}, {}, {}, {}, {}, QStringLiteral("2000.00")});
    GerarAnexo14_BalancoPatrimonialRPPS(banco(), QStringLiteral("422"), kCpf);
    m = porChave(QStringLiteral("422"));
    valores(m, "1.07.00.00", "1730.00", "2580.00");
    valores(m, "1.07.02.00", "", "-850.00");
    valores(m, "1.09.00.00", "1730.00", "1730.00");
    EXPECT_EQ(m[QStringLiteral("1.07.02.00")].desc1, kDescDeficitApurado);

    TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS r;
    const QString t = pdf(r, QStringLiteral("422"));
    for (const char* s : {"BALANÇO PATRIMONIAL DO RPPS - ANEXO 14", "A T I V O", "P A S S I V O", "DÉFICIT APURADO",
                          "-850,00", "1.730,00", "Compesações Ativas Diversas"})
        EXPECT_TRUE(contem(t, QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST_F(PatrimonioRPPS, Anexo15SetsRevenueAgainstCommittedExpenseAndClosesWithTheSurplus)
{
    recfor(QStringLiteral("1000000000"), QStringLiteral("900.00"), QStringLiteral("500.00"));
    recfor(QStringLiteral("2000000000"), {}, QStringLiteral("100.00"));
    recfor(QStringLiteral("7000000000"), {}, QStringLiteral("40.00"));
    recfor(QStringLiteral("1100000000"), {}, QStringLiteral("999.00"));
    const QString z = QStringLiteral("0");
    dotacaoCompleta({QStringLiteral("3190110000"), QStringLiteral("900.00"), z, z, z, z, z, z, QStringLiteral("10.00"),
                     QStringLiteral("200.00")});
    dotacaoCompleta({QStringLiteral("4490520000"), z, z, z, z, z, z, z, z, QStringLiteral("50.00")});
    dotacaoCompleta({QStringLiteral("9999990000"), z, z, z, z, z, z, z, QStringLiteral("7.00"), z});
    // The year's movement only: the opening balance never counts; a credit lowers.
    pconta(1, QStringLiteral("1231001"), QStringLiteral("MOVEIS"),
           {QStringLiteral("1000.00"), {}, QStringLiteral("60.00"), {}, {}, QStringLiteral("10.00")});
    pconta(2, QStringLiteral("1241002"), QStringLiteral("IMOVEIS"), {{}, {}, {}, {}, {}, QStringLiteral("20.00")});
    pconta(3, QStringLiteral("2999"), QStringLiteral("PASSIVO"), {{}, {}, {}, {}, QStringLiteral("15.00")}, 0, 0, {},
           {}, QStringLiteral("52331070000"));

    GerarAnexo15_VariacoesPatrimoniaisRPPS(banco(), QStringLiteral("421"), QStringLiteral("2021"), kCpf);
    const auto m = porChave(QStringLiteral("421"));
    ASSERT_EQ(m.size(), 22);
    valores(m, "1.01.01.00", "500.00", "210.00");
    valores(m, "1.01.02.00", "100.00", "50.00");
    valores(m, "1.01.00.00", "600.00", "260.00"); // 7000000000 is not revenue here
    valores(m, "1.01.05.00", "40.00", "");
    valores(m, "1.01.04.00", "40.00", "");
    valores(m, "2.02.01.00", "30.00", "");
    valores(m, "2.02.03.00", "", "15.00");
    valores(m, "2.02.00.00", "30.00", "15.00");
    valores(m, "2.03.00.00", "670.00", "275.00");
    valores(m, "2.04.00.00", "", "395.00");
    valores(m, "2.05.00.00", "670.00", "670.00");
    for (const char* vazia : {"1.00.00.00", "1.01.03.00", "1.01.06.00", "2.00.00.00", "2.01.00.00", "2.02.04.00"})
        valores(m, vazia, "", "");
    const QString legenda = QStringLiteral("R E S U L T A D O   E X T R A - O R Ç A M E N T Á R I O S");
    ASSERT_EQ(legenda.size(), 57);
    EXPECT_EQ(m[QStringLiteral("2.00.00.00")].desc0, legenda.left(50));
    EXPECT_TRUE(m[QStringLiteral("2.00.00.00")].desc1.endsWith(QStringLiteral("Á ")));

    TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS r;
    const QString t = pdf(r, QStringLiteral("421"));
    for (const char* s : {"DEMONSTRAÇÃO DAS VARIAÇÕES PATRIMONIAIS DO RPPS - ANEXO 15",
                          "V A R I A Ç Õ E S   A T I V A S", "SUPERÁVIT PATRIMONIAL", "395,00", "670,00"})
        EXPECT_TRUE(contem(t, QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

} // namespace tavrin::test
