// The accounts a restos a pagar liquidation posts for its event-25 rules, and
// the liability of a restos a pagar row: case tables over the element,
// sub-element, creditor type, debt, group and year.
#include "DiarioTeste.h"

#include "accounting/lancamentos/CorrecoesLiquidacaoRP.h"
#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/LancamentosRestos.h"
#include "accounting/lancamentos/RegrasEventos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

constexpr int kTJ = 7, kTRT = 8, kOutra = 3, kInexistente = 99;

// With the chart of the 2019 edition (the accounts that year books) or not.
FontesLancamentos fontes(bool planoAte2019 = true)
{
    FontesLancamentos f;
    if (planoAte2019)
        for (const char* c : {"342319902", "399919900"})
            f.atributosContas.insert(QString::fromLatin1(c), QStringLiteral("P"));
    f.dividas.insert(kTJ, {QStringLiteral("211110700"), 7});
    f.dividas.insert(kTRT, {QStringLiteral("211110700"), 8});
    f.dividas.insert(kOutra, {QStringLiteral("221410100"), 3});
    return f;
}

RestoAPagarFonte resto(const char* ndesp, const char* sub = "001", const char* tpCred = "2",
                       std::optional<int> divida = {}, const char* stn = "01")
{
    RestoAPagarFonte r;
    r.NEMP = 12;
    r.ANO = QStringLiteral("2019");
    r.NDESP = QString::fromLatin1(ndesp);
    r.SUBELEMENTO = QString::fromLatin1(sub);
    r.TPCRED = QString::fromLatin1(tpCred);
    r.DIVIDACONSOLIDADA = divida;
    r.SUBELEMENTO_STN = QString::fromLatin1(stn);
    return r;
}

} // namespace

TEST(CorrecoesLiquidacaoRP, TheRuleAccountsAreCorrectedByElementCreditorDebtAndYear)
{
    const FontesLancamentos f = fontes();
    const struct {
        const char* nome;
        const char* referencia;
        const char* debitoRegra;
        RestoAPagarFonte resto;
        int ano;
        const char* debito;
        const char* credito;
        const char* fp; // FP and DC of the debit line
        const char* dc;
    } casos[] = {
        {"13 intra", "13", "331110100", resto("3191130000"), 2021, "312120100", "211420100", "1", "1"},
        // The rule's suppliers' liability becomes the element's own, the one the payment settles.
        {"13 direta", "13", "331110100", resto("3190130000"), 2021, "331110100", "211430101", "1", "1"},
        {"22 2019 P. Jurídica", "22", "332319900", resto("3390220000"), 2019, "342319902", "213110199", "1", "1"},
        {"22 2020 P. Jurídica", "22", "332319900", resto("3390220000"), 2020, "342319900", "213110199", "1", "1"},
        {"22 2019 P. Física", "22", "332319900", resto("3390220000", "001", "1"), 2019, "332319900", "213110199", "1",
         "1"},
        {"22 2019 débito não despesa", "22", "123219999", resto("3390220000"), 2019, "123219999", "213110199", "1",
         "1"},
        {"22 2021 com dívida", "22", "332319900", resto("3390220000", "001", "2", kOutra), 2021, "221410100",
         "213110199", "2", "0"},
        {"21 2021 com dívida", "21", "332319900", resto("3390210000", "001", "1", kOutra), 2021, "221410100",
         "213110199", "2", "0"},
        {"22 2021 sem dívida", "22", "332319900", resto("3390220000"), 2021, "332319900", "213110199", "1", "1"},
        {"30/005 fica", "30", "331119900", resto("3390300000", "005"), 2021, "331119900", "213110199", "1", "1"},
        {"30/016", "30", "331119900", resto("3390300000", "016"), 2019, "331111600", "213110199", "1", "1"},
        {"30/017", "30", "331119900", resto("3390300000", "017"), 2021, "331111700", "213110199", "1", "1"},
        {"35 P. Jurídica", "35", "332210100", resto("3390350000"), 2021, "332310100", "213110199", "1", "1"},
        {"35 P. Física", "35", "332210100", resto("3390350000", "001", "1"), 2021, "332210100", "213110199", "1", "1"},
        {"36/030", "36", "332219900", resto("3390360000", "030"), 2021, "123219999", "213110199", "1", "1"},
        {"36/022 fica", "36", "332219900", resto("3390360000", "022"), 2021, "332219900", "213110199", "1", "1"},
        {"36/020 fica", "36", "332219900", resto("3390360000", "020"), 2021, "332219900", "213110199", "1", "1"},
        {"39/044", "39", "332319900", resto("3390390000", "044"), 2021, "123219999", "213110199", "1", "1"},
        {"39/092 fica", "39", "332311100", resto("3390390000", "092"), 2021, "332311100", "213110199", "1", "1"},
        {"39/090", "39", "332319900", resto("3390390000", "090"), 2021, "332310500", "213110199", "1", "1"},
        {"47 P. Física", "47", "332319900", resto("3390470000", "001", "1"), 2021, "372110400", "213110199", "1", "1"},
        {"47 folha", "47", "332319900", resto("3390470000", "001", "3"), 2021, "372110500", "213110199", "1", "1"},
        {"71 com dívida", "71", "212110201", resto("4690710000", "001", "2", kOutra), 2021, "221410100", "213110199",
         "2", "0"},
        {"77 sem dívida fica", "77", "212110201", resto("4690770000"), 2021, "212110201", "213110199", "1", "1"},
        {"91 pessoal sem dívida", "91", "213110900", resto("3190910000"), 2021, "311210300", "211110600", "1", "1"},
        {"91 pessoal T.R.T.", "91", "213110900", resto("3190910000", "001", "2", kTRT), 2021, "211110700", "211110700",
         "2", "0"},
        {"91 pessoal outra dívida", "91", "213110900", resto("3190910000", "001", "2", kOutra), 2021, "221410100",
         "211110600", "2", "0"},
        {"91 pessoal dívida inexistente", "91", "213110900", resto("3190910000", "001", "2", kInexistente), 2021,
         "311210300", "211110600", "1", "1"},
        {"91 outras com dívida", "91", "213110900", resto("3390910000", "001", "2", kTJ), 2021, "211110700",
         "213110900", "2", "0"},
        {"91 outras 2019", "91", "213110900", resto("3390910000"), 2019, "399919900", "213110900", "1", "1"},
        {"91 outras 2020", "91", "213110900", resto("3390910000"), 2020, "399910000", "213110900", "1", "1"},
        {"40 sem correção", "40", "332311100", resto("3390400000"), 2021, "332311100", "213110199", "1", "1"},
    };
    for (const auto& c : casos) {
        const RegraEvento regra{1, 25, QString::fromLatin1(c.debitoRegra), QStringLiteral("213110199"),
                                QString::fromLatin1(c.referencia)};
        const ContasLiquidacaoRP r = corrigirRegraLiquidacaoRP(regra, c.resto, c.ano, f);
        EXPECT_EQ(r.debito + u'/' + r.credito, QString::fromLatin1(c.debito) + u'/' + QString::fromLatin1(c.credito))
            << c.nome;
        EXPECT_EQ(r.fpDebito + u'/' + r.dcDebito, QString::fromLatin1(c.fp) + u'/' + QString::fromLatin1(c.dc))
            << c.nome;
    }
}

// 2019 on the chart shipped for every year (a later edition, without the
// accounts of 2019) books the current accounts.
TEST(CorrecoesLiquidacaoRP, An2019LiquidationOnALaterChartBooksTheCurrentAccounts)
{
    const FontesLancamentos f = fontes(false);
    const struct {
        const char* referencia;
        RestoAPagarFonte resto;
        const char* debito;
    } casos[] = {
        {"22", resto("3390220000"), "342319900"},
        {"91", resto("3390910000"), "399910000"},
    };
    for (const auto& c : casos) {
        const RegraEvento regra{1, 25, QStringLiteral("300000000"), QStringLiteral("213110199"),
                                QString::fromLatin1(c.referencia)};
        EXPECT_EQ(corrigirRegraLiquidacaoRP(regra, c.resto, 2019, f).debito, QString::fromLatin1(c.debito))
            << c.referencia;
    }
}

TEST(CorrecoesLiquidacaoRP, ASubElementOrCreditorTypeThatIsNoNumberStopsTheLiquidationOnlyWhereItIsRead)
{
    const FontesLancamentos f = fontes();
    const RegraEvento elemento39{1, 25, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("39")};
    EXPECT_THROW(corrigirRegraLiquidacaoRP(elemento39, resto("3390390000", ""), 2021, f), FalhaLancamento);
    // A debit that is no expense reads no sub-element.
    const RegraEvento estoque{1, 25, QStringLiteral("123219999"), QStringLiteral("213110199"), QStringLiteral("39")};
    EXPECT_EQ(corrigirRegraLiquidacaoRP(estoque, resto("3390390000", "x"), 2021, f).debito, u"123219999");
    const RegraEvento elemento47{1, 25, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("47")};
    try {
        corrigirRegraLiquidacaoRP(elemento47, resto("3390470000", "001", "J"), 2021, f);
        ADD_FAILURE() << "TPCRED J aceito";
    } catch (const FalhaLancamento& e) {
        EXPECT_EQ(e.motivo(), u"TPCRED \"J\" do resto a pagar 0000012/2019 não é um número");
    }
    const RegraEvento elemento22{1, 25, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("22")};
    EXPECT_EQ(corrigirRegraLiquidacaoRP(elemento22, resto("3390220000", "001", "J"), 2021, f).debito, u"332319900");
}

TEST(CorrecoesLiquidacaoRP, TheLiabilityOfARestoFollowsItsElement)
{
    const FontesLancamentos f = fontes();
    const struct {
        const char* ndesp;
        const char* stn;
        std::optional<int> divida;
        const char* conta;
    } casos[] = {
        {"3190010000", "01", {}, "211210100"},     {"3190050000", "01", {}, "211210100"},
        {"3190030000", "01", {}, "211310100"},     {"3390060000", "01", {}, "211310100"},
        {"3190040000", "13", {}, "211110102"},     {"3190040000", "14", {}, "211110103"},
        {"3190040000", "01", {}, "211110101"},     {"3190110000", "43", {}, "211110102"},
        {"3190110000", "42", {}, "211110103"},     {"3190110000", "44", {}, "211110103"},
        {"3190110000", "45", {}, "211110103"},     {"3190110000", "47", {}, "211110104"},
        {"3190110000", "01", {}, "211110101"},     {"3191130000", "01", {}, "211420100"},
        {"3190130000", "01", {}, "211430101"},     {"3171130000", "01", {}, "211430101"},
        {"3190160000", "01", {}, "211110101"},     {"3190340000", "01", {}, "211110101"},
        {"3190940000", "01", {}, "211110101"},     {"3190950000", "01", {}, "211110101"},
        {"3190910000", "01", kTJ, "211110700"},    {"3190910000", "01", kTRT, "211110700"},
        {"3190910000", "01", kOutra, "211110600"}, {"3190910000", "01", kInexistente, "211110600"},
        {"3190910000", "01", {}, "211110600"},     {"3390910000", "01", kTJ, "213110900"},
        {"3390390000", "01", {}, "213110199"},     {"4490520000", "01", {}, "213110199"},
        {"3390910000", "01", {}, "213110900"},     {"3190960000", "01", {}, "211110101"},
    };
    for (const auto& c : casos) {
        const RestoAPagarFonte r = resto(c.ndesp, "001", "2", c.divida, c.stn);
        EXPECT_EQ(contaPassivoRestos(r, f), QString::fromLatin1(c.conta)) << c.ndesp << " " << c.stn;
    }
}

} // namespace tavrin::test
