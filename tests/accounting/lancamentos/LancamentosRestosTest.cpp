// Restos a pagar in the journal on a hand-made year: inscription with the
// opening pair of month 00, liquidation with its corrections, modality 71 and
// extra account, cancellation with its liability and exercise corrections.
#include "OrcamentoRestosTeste.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "db/Script.h"
#include "shell/ScriptsReferencia.h"

namespace tavrin::test {

namespace {

class LancamentosRestos : public OrcamentoRestos {};

QStringList historicos(const std::vector<LinhaDiario>& linhas)
{
    QStringList r;
    for (const LinhaDiario& l : linhas)
        if (!r.contains(l.HISTORICO))
            r << l.HISTORICO;
    return r;
}

} // namespace

TEST_F(LancamentosRestos, From2021EachProcessedRowOpensItsLiabilityInMonthZeroBesideItsEventLines)
{
    regra(7, QStringLiteral("532200000"), QStringLiteral("632100000"));
    regra(7, QStringLiteral("621310100"), QStringLiteral("622110000"), QStringLiteral("39"));
    regra(8, QStringLiteral("531200000"), QStringLiteral("631100000"));
    // Of the year just closed, element 39, both parts.
    resto({1, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("022021"), QStringLiteral("100.00"), QStringLiteral("40.00")});
    // Of an older year: personnel, STN sub-element 45.
    resto({2, QStringLiteral("2019"), QStringLiteral("3190110000"), QStringLiteral("001"), QStringLiteral("45"),
           QStringLiteral("1"), QStringLiteral("022021"), QStringLiteral("200.00")});
    // A court order of the T.R.T. in personnel.
    resto({3, QStringLiteral("2020"), QStringLiteral("3190910000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("1"), QStringLiteral("022021"), QStringLiteral("300.00"), QStringLiteral("0"),
           kPrecatorioTRT});
    // Of another month: nothing in February.
    resto({4, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("032021"), QStringLiteral("1.00")});
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco(), QStringLiteral("where NUMERO between 2000000 and 2999999"));

    // Restos of one month in year and number order, each its own diary: the
    // processed part's lines, then the not processed part's.
    EXPECT_EQ(contas(doDiario(linhas, 2000001)), u"237110200/211110103 532200000/632100000");
    const auto um = doDiario(linhas, 2000002);
    ASSERT_EQ(um.size(), 6u);
    EXPECT_EQ(contas(um), u"237110200/213110199 532100000/632100000 621310100/622110000");
    EXPECT_EQ(contas(doDiario(linhas, 2000003)), u"237110200/211110700 532100000/632100000");
    const auto naoProcessado = doDiario(linhas, 2000004);
    EXPECT_EQ(contas(naoProcessado), u"531100000/631100000");
    EXPECT_EQ(linhas.size(), 16u);

    for (std::size_t i = 0; i < um.size(); ++i) {
        const LinhaDiario& l = um[i];
        const bool abertura = i < 2;
        EXPECT_EQ(l.MMAA, abertura ? QStringLiteral("002021") : QStringLiteral("022021")) << i;
        EXPECT_EQ(l.DATA, abertura ? QDate(2021, 1, 1) : QDate(2021, 2, 1)) << i;
        EXPECT_EQ(l.TPMOVIMENTO, abertura ? 1 : 2) << i;
        EXPECT_EQ(l.PAR, 3 + int(i / 2)) << i;
        EXPECT_EQ(l.HISTORICO, u"Inscrição de Restos a Pagar (Processado). NE: 0000001 ANO: 2020");
        EXPECT_EQ(l.VALOR, reais("100.00"));
        EXPECT_EQ(l.TIPO, 1);
        EXPECT_EQ(l.REFERENCIA, u"2020339039");
        EXPECT_EQ(l.EXTRA, u"2");
        EXPECT_EQ(l.PCONTAS_EXTRA, -1);
        EXPECT_EQ(l.CLASSIFIC_DO, u"0000001202002001041220002200133903900002001");
        EXPECT_EQ(l.UND_GESTORA, u"201001");
        EXPECT_EQ(l.MSC_FR, u"20010000");
        EXPECT_EQ(l.MSC_CF, u"0131");
        EXPECT_EQ(l.MSC_ND, u"33903901");
        EXPECT_EQ(l.MSC_FS, u"04122");
        EXPECT_EQ(l.MSC_AI, u"2020");
    }
    EXPECT_EQ(um[1].MSC_FP, u"1"); // a liability of either attribute keeps the FP given
    for (const LinhaDiario& l : naoProcessado) {
        EXPECT_EQ(l.HISTORICO, u"Inscrição de Restos a Pagar (Não Processado). NE: 0000001 ANO: 2020");
        EXPECT_EQ(l.VALOR, reais("40.00"));
        EXPECT_EQ(l.MMAA, u"022021");
    }
    EXPECT_EQ(naoProcessado[1].MSC_FP, u"");
    conferir();

    // The opening and closing run writes the opening pairs alone.
    ASSERT_FALSE(gerar(2, 2021, ModoGeracao::AberturaEncerramento).falhou);
    const auto abertura = linhasDiario(banco(), QStringLiteral("where TPMOVIMENTO = 1"));
    EXPECT_EQ(contas(abertura), u"237110200/211110103 237110200/213110199 237110200/211110700");
    EXPECT_EQ(abertura.front().NUMERO, 2900001);
    EXPECT_EQ(linhasDiario(banco()).size(), 16u);
    conferir();
}

// The opening pair of month 00 names the restos account its liability is
// kept under, as the row's payments and cancellations do, so that the trial
// balance details the liability under that account: the account of the
// row's year on the liability, else its "Outros Exercícios" account of that
// year or a later one; never an account of another liability nor one of a
// single later year: without one, none. The event lines name none.
TEST_F(LancamentosRestos, TheOpeningPairNamesTheRestosAccountItsLiabilityIsKeptUnder)
{
    regra(7, QStringLiteral("532200000"), QStringLiteral("632100000"));
    contaRestos(905, QStringLiteral("2020"), QStringLiteral("211110101"));
    contaRestos(901, QStringLiteral("2020"), QStringLiteral("213110199"));
    contaRestos(900, QStringLiteral("2020"), QStringLiteral("211110103"));
    contaRestos(903, QStringLiteral("2019"), QStringLiteral("211110101"));
    contaRestos(906, QStringLiteral("2020"), QStringLiteral("213110199"), 5);
    struct Caso {
        Resto resto;
        int conta;
        const char* oque;
    };
    const Caso casos[] = {
        {{1, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
          QStringLiteral("2"), QStringLiteral("022021"), QStringLiteral("100.00")},
         901,
         "its year's account on its liability, not the year's first"},
        {{2, QStringLiteral("2020"), QStringLiteral("3190160000"), QStringLiteral("001"), QStringLiteral("00"),
          QStringLiteral("1"), QStringLiteral("022021"), QStringLiteral("10.00")},
         905,
         "its year's account on the personnel liability"},
        {{3, QStringLiteral("2019"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
          QStringLiteral("2"), QStringLiteral("022021"), QStringLiteral("20.00")},
         906,
         "its liability's other exercises, not its year's account on another liability"},
        {{4, QStringLiteral("2018"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
          QStringLiteral("2"), QStringLiteral("022021"), QStringLiteral("30.00")},
         906,
         "no account of its year: its liability's other exercises"},
        {{5, QStringLiteral("2018"), QStringLiteral("3190910000"), QStringLiteral("001"), QStringLiteral("01"),
          QStringLiteral("1"), QStringLiteral("022021"), QStringLiteral("40.00"), QStringLiteral("0"), kPrecatorioTRT},
         -1,
         "no account of its year nor on its liability"},
        {{6, QStringLiteral("2019"), QStringLiteral("3190110000"), QStringLiteral("001"), QStringLiteral("42"),
          QStringLiteral("1"), QStringLiteral("022021"), QStringLiteral("50.00")},
         -1,
         "on its liability only the account of a later year"},
    };
    for (const Caso& c : casos)
        resto(c.resto);
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou);
    // The rows left without an account are named by liability and year (the
    // debt of the T.R.T. keeps element 91's personnel row on 211110700; element
    // 11 with sub-element 42 is kept on 211110103), and the journal is written.
    EXPECT_EQ(r.restosSemConta, (QStringList{QStringLiteral("211110103 - Restos a Pagar de 2019"),
                                             QStringLiteral("211110700 - Restos a Pagar de 2018")}));
    EXPECT_FALSE(respostaDeFalha(respostaGeracao(r)));
    EXPECT_TRUE(respostaGeracao(r).startsWith(kMsgRestosSemConta + u'\r'));
    const auto linhas = linhasDiario(banco());
    for (const Caso& c : casos) {
        int doResto = 0;
        for (const LinhaDiario& l : linhas) {
            if (!l.HISTORICO.endsWith(QStringLiteral("NE: 000000%1 ANO: ").arg(c.resto.nemp) + c.resto.ano))
                continue;
            ++doResto;
            EXPECT_EQ(l.PCONTAS_EXTRA, l.MMAA == u"002021" ? c.conta : -1) << c.oque << " " << l.CONTABIL.toStdString();
        }
        EXPECT_EQ(doResto, 4) << c.oque;
    }
    conferir();
}

TEST_F(LancamentosRestos, In2020TheInscriptionHasNoOpeningPair)
{
    regra(7, QStringLiteral("532200000"), QStringLiteral("632100000"));
    resto({1, QStringLiteral("2019"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("032020"), QStringLiteral("100.00")});
    resto({2, QStringLiteral("2018"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("032020"), QStringLiteral("50.00")});
    ASSERT_FALSE(gerar(3, 2020).falhou);
    const auto linhas = linhasDiario(banco());
    // Year order: the older row first.
    EXPECT_EQ(contas(linhas), u"532200000/632100000 532100000/632100000");
    EXPECT_EQ(linhas.front().MMAA, u"032020");
    EXPECT_EQ(linhas.front().DATA, QDate(2020, 3, 1));
    ASSERT_FALSE(gerar(3, 2020, ModoGeracao::AberturaEncerramento).falhou);
    EXPECT_EQ(linhasDiario(banco()).size(), 4u);
    conferir();
}

TEST_F(LancamentosRestos, ALiquidationPostsItsEventRulesCorrectedByElement)
{
    const struct {
        const char* nome;
        int ano;
        const char* ndesp;
        const char* sub;
        const char* tpCred;
        std::optional<int> divida;
        const char* referencia; // of the rule, debiting 332319900 (the debt cases replace it)
        const char* contas;     // of the liquidation's lines
    } casos[] = {
        {"consórcio com regra", 2020, "3371700000", "001", "2", {}, "70", "122110107/213110199 355110000/122110107"},
        {"consórcio em 2019", 2019, "3371700000", "001", "2", {}, "70", "122110107/213110199 355110000/122110107"},
        {"consórcio sem regra", 2020, "3371700000", "001", "2", {}, nullptr, ""},
        {"22 em 2019, P. Jurídica", 2019, "3390220000", "001", "2", {}, "22", "342319900/213110199"},
        {"22 em 2020, P. Física", 2020, "3390220000", "001", "1", {}, "22", "332319900/213110199"},
        {"22 em 2021 com dívida", 2021, "3390220000", "001", "2", kParcelamento, "22", "221410100/213110199"},
        {"91 de pessoal sem dívida", 2021, "3190910000", "001", "2", {}, "91", "311210300/211110600"},
        {"91 de pessoal, precatório T.J.", 2021, "3190910000", "001", "2", kPrecatorioTJ, "91", "211110700/211110700"},
        {"91 de outras despesas em 2019", 2019, "3390910000", "001", "2", {}, "91", "399910000/213110900"},
        {"39/044 obra em andamento", 2021, "3390390000", "044", "2", {}, "39", "123219999/213110199"},
        {"30/017", 2021, "3390300000", "017", "2", {}, "30", "331111700/213110199"},
        {"36/030 obra em andamento", 2021, "3390360000", "030", "1", {}, "36", "123219999/213110199"},
        // A consortium's employer contributions: the participation against
        // the liability its year's liquidation credited (element 13 outside
        // modality 91), not the suppliers'.
        {"consórcio de obrigações patronais",
         2021,
         "3371130000",
         "001",
         "2",
         {},
         "70",
         "122110107/211430101 355110000/122110107"},
        // No rule of event 25 names element 39 (only 30's exists): the pairs
        // its year's liquidation posts, the service's VPD and the contract control.
        {"39 sem regra do elemento",
         2021,
         "3390390000",
         "001",
         "2",
         {},
         "30",
         "332319900/213110199 812310201/812310202"},
    };
    for (const auto& c : casos) {
        SetUp();
        const QString ano = QString::number(c.ano - 1);
        const QString ndesp = QString::fromLatin1(c.ndesp);
        const QString mmaa = QStringLiteral("04") + QString::number(c.ano);
        if (c.referencia)
            regra(25, QStringLiteral("332319900"), QStringLiteral("213110199"), QString::fromLatin1(c.referencia));
        resto({1, ano, ndesp, QString::fromLatin1(c.sub), QStringLiteral("01"), QString::fromLatin1(c.tpCred),
               QStringLiteral("01") + QString::number(c.ano), QStringLiteral("0"), QStringLiteral("500.00"), c.divida});
        liquidacaoRP(1, 1, ano, mmaa, QStringLiteral("120.00"));
        const ResultadoGeracao r = gerar(4, c.ano);
        ASSERT_FALSE(r.falhou) << c.nome << r.texto.toStdString();
        const auto linhas = linhasDiario(banco(), QStringLiteral("where HISTORICO starting with 'Liquidação'"));
        EXPECT_EQ(contas(linhas), QString::fromLatin1(c.contas)) << c.nome;
        for (const LinhaDiario& l : linhas) {
            EXPECT_EQ(l.HISTORICO, QStringLiteral("Liquidação de Restos a Pagar - EMP: 0000001 ANO: ") + ano) << c.nome;
            EXPECT_EQ(l.VALOR, reais("120.00")) << c.nome;
            EXPECT_EQ(l.DATA, QDate(c.ano, 4, 15)) << c.nome;
            EXPECT_EQ(l.MMAA, mmaa) << c.nome;
            EXPECT_EQ(l.REFERENCIA, ano + ndesp.left(6)) << c.nome;
            EXPECT_EQ(l.PCONTAS_EXTRA, 0) << c.nome;
            EXPECT_EQ(l.TPMOVIMENTO, 2) << c.nome;
            EXPECT_EQ(l.MSC_AI, ano) << c.nome;
            // The consortium's fixed pairs carry no classification.
            EXPECT_EQ(l.CLASSIFIC_DO.isEmpty(), ndesp.mid(2, 2) == u"71") << c.nome;
        }
        // The debit line of a debt's own account carries no MSC DC.
        if (!linhas.empty()) {
            EXPECT_EQ(linhas[0].MSC_DC, c.divida ? QString() : QStringLiteral("1")) << c.nome;
        }
        const ConferenciaDiario conferencia = conferirDiario(banco());
        EXPECT_TRUE(conferencia.aprovado()) << c.nome << conferencia.erros.join(u'\n').toStdString();
        // The chart shipped for 2019 is of a later edition: 2019 books the
        // current accounts, never one the chart lacks.
        for (const QString& aviso : conferencia.avisos)
            EXPECT_FALSE(aviso.contains(QStringLiteral("não está no plano de contas do exercício")))
                << c.nome << aviso.toStdString();
    }
}

TEST_F(LancamentosRestos, ALiquidationTakesItsExtraAccountFromThePaymentOrTheYearsAccountAndSkipsWithoutItsRow)
{
    regra(25, QStringLiteral("631100000"), QStringLiteral("631200000"));
    regra(25, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("39"));
    regra(25, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("39"));
    regra(25, QStringLiteral("331110100"), QStringLiteral("213110199"), QStringLiteral("33903"));
    for (int nemp : {1, 2, 3})
        resto({nemp, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("044"), QStringLiteral("01"),
               QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("0"), QStringLiteral("500.00")});
    resto({4, QStringLiteral("2019"), QStringLiteral("3390390000"), QStringLiteral("044"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("0"), QStringLiteral("500.00")});
    contaRestos(901, QStringLiteral("2020"), QStringLiteral("213110199"));
    contaRestos(902, QStringLiteral("2020"), QStringLiteral("211110101"));
    // Payments of commitment 2: the first by date names the extra account,
    // even when it is of a later month.
    pagamentoRPNP(12, 2, QStringLiteral("2020"), 907, QDate(2021, 9, 1));
    pagamentoRPNP(11, 2, QStringLiteral("2020"), 906, QDate(2021, 8, 1));
    // Without its restos a pagar row, the first liquidation gives nothing.
    liquidacaoRP(1, 99, QStringLiteral("2020"), QStringLiteral("052021"), QStringLiteral("10.00"));
    liquidacaoRP(2, 1, QStringLiteral("2020"), QStringLiteral("052021"), QStringLiteral("10.00"));
    liquidacaoRP(3, 2, QStringLiteral("2020"), QStringLiteral("052021"), QStringLiteral("10.00"));
    liquidacaoRP(4, 4, QStringLiteral("2019"), QStringLiteral("052021"), QStringLiteral("10.00"));
    const ResultadoGeracao r = gerar(5);
    ASSERT_FALSE(r.falhou);
    EXPECT_EQ(r.restosSemConta, QStringList{QStringLiteral("213110199 - Restos a Pagar de 2019")});
    const auto linhas = linhasDiario(banco(), QStringLiteral("where MMAA = '052021'"));
    ASSERT_EQ(linhas.size(), 12u);
    const auto primeira = doDiario(linhas, 5000001);
    // The universal rule, then the five-character reference of the nature,
    // which comes before and hides the element's.
    EXPECT_EQ(contas(primeira), u"631100000/631200000 331110100/213110199");
    EXPECT_EQ(primeira.front().PAR, 1);
    EXPECT_EQ(primeira.front().NUMERO, 5000001);
    EXPECT_EQ(primeira.front().PCONTAS_EXTRA, 901);
    EXPECT_EQ(doDiario(linhas, 5000002).front().PCONTAS_EXTRA, 906);
    EXPECT_EQ(doDiario(linhas, 5000003).front().PCONTAS_EXTRA, 0);
    EXPECT_EQ(doDiario(linhas, 5000003).front().HISTORICO, u"Liquidação de Restos a Pagar - EMP: 0000004 ANO: 2019");
    conferir();

    // Without the five-character rule both element rules fire, each
    // corrected by the sub-element.
    banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where REFERENCIA = '33903'"));
    ASSERT_FALSE(gerar(5).falhou);
    EXPECT_EQ(contas(doDiario(linhasDiario(banco()), 5000001)),
              u"631100000/631200000 123219999/213110199 123219999/213110199");
    conferir();
}

TEST_F(LancamentosRestos, ALiquidationWhoseSubElementIsNoNumberKeepsTheJournal)
{
    regra(25, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("39"));
    resto({1, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("0X4"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("0"), QStringLiteral("500.00")});
    liquidacaoRP(7, 1, QStringLiteral("2020"), QStringLiteral("022021"), QStringLiteral("10.00"));
    esperarFalha(gerar(2), QStringLiteral("   * Lançamentos dos PAGAMENTOS DE RP NP 022021 - TBLIQUIDACAO_RP CODIGO "
                                          "7: SUBELEMENTO \"0X4\" do resto a pagar 0000001/2020 não é um número"));
    EXPECT_TRUE(linhasDiario(banco()).empty());
}

// With the rules the system ships, a liquidation of a debt element or a
// court judgment with no consolidated debt registered debits the liability
// the payment extinguishes (a registered debt, its own account), never the
// class account of the decreases of net worth.
TEST_F(LancamentosRestos, ADebtElementWithoutItsDebtDebitsTheLiabilityThePaymentExtinguishes)
{
    db::runScriptFile(banco(), PastaScriptsReferencia() + QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql"));
    const struct {
        const char* ndesp;
        std::optional<int> divida;
        const char* par; // the element's pair, after the event's universal ones
    } casos[] = {
        {"4690710000", {}, "212110201/213110199"},
        {"4690720000", {}, "212110101/213110199"},
        {"4690730000", {}, "212110201/213110199"},
        {"4690740000", {}, "212110101/213110199"},
        {"4690760000", {}, "212110101/213110199"},
        {"4690770000", {}, "212110201/213110199"},
        {"4690710000", kParcelamento, "221410100/213110199"},
        {"3390910000", {}, "399910000/213110900"},
    };
    int nemp = 0;
    for (const auto& c : casos) {
        ++nemp;
        resto({nemp, QStringLiteral("2020"), QString::fromLatin1(c.ndesp), QStringLiteral("001"), QStringLiteral("01"),
               QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("0"), QStringLiteral("500.00"), c.divida});
        liquidacaoRP(nemp, nemp, QStringLiteral("2020"), QStringLiteral("032021"), QStringLiteral("80.00"));
    }
    const ResultadoGeracao r = gerar(3);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco(), QStringLiteral("where MMAA = '032021'"));
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(contas(doDiario(linhas, 3000001 + i)),
                  QStringLiteral("631100000/631300000 821120100/821130100 ") + QString::fromLatin1(casos[i].par))
            << casos[i].ndesp;
    const ConferenciaDiario conferencia = conferirDiario(banco());
    EXPECT_TRUE(conferencia.aprovado()) << conferencia.erros.join(u'\n').toStdString();
    EXPECT_EQ(conferencia.avisos, QStringList());
}

// A rule naming a summary account stops the rebuild before anything is
// written, naming the rule; so does a line the walk would post on one (here
// a debt registered on a summary account), naming its row. The journal stays
// as it was.
TEST_F(LancamentosRestos, ARuleOrALineOnASummaryAccountKeepsTheJournal)
{
    regra(25, QStringLiteral("631100000"), QStringLiteral("631300000"));
    regra(25, QStringLiteral("212110201"), QStringLiteral("213110199"), QStringLiteral("71"));
    resto({1, QStringLiteral("2020"), QStringLiteral("4690710000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("0"), QStringLiteral("500.00")});
    liquidacaoRP(7, 1, QStringLiteral("2020"), QStringLiteral("022021"), QStringLiteral("10.00"));
    ASSERT_FALSE(gerar(2).falhou);
    const auto antes = diarioCompleto(banco());
    ASSERT_EQ(antes.size(), 4u);

    const struct {
        const char* debito;
        const char* credito;
        const char* lado;
        const char* conta;
    } regras[] = {{"300000000", "213110199", "débito", "300000000"},
                  {"212110201", "821140000", "crédito", "821140000"}};
    for (const auto& c : regras) {
        regra(25, QString::fromLatin1(c.debito), QString::fromLatin1(c.credito), QStringLiteral("71"));
        const int codigo = banco().value(QStringLiteral("select max(CODIGO) from TBEVENTO_CONTABIL")).asInt();
        esperarFalha(gerar(2), QStringLiteral("   * Regra %1 do evento 25 (referência 71): a conta de %2 %3 não aceita "
                                              "lançamentos no plano do exercício")
                                   .arg(codigo)
                                   .arg(QString::fromUtf8(c.lado), QString::fromLatin1(c.conta)));
        EXPECT_EQ(diarioCompleto(banco()), antes) << c.conta;
        banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where CODIGO = :c"), {{"c", codigo}});
    }

    divida(90, QStringLiteral("SINT-1"), QStringLiteral("212110000"), 3);
    banco().execute(QStringLiteral("update TBRESTOSAPG set DIVIDACONSOLIDADA = 90 where NEMP = 1"));
    const ResultadoGeracao r = gerar(2);
    banco().execute(QStringLiteral("delete from TBRESTOSAPG where NEMP = 1"));
    banco().execute(QStringLiteral("delete from TBDIVIDACONSOLIDADA where ID_DIVIDA = 90"));
    esperarFalha(r, QStringLiteral("   * Lançamentos dos PAGAMENTOS DE RP NP 022021 - TBLIQUIDACAO_RP CODIGO 7: conta "
                                   "contábil 212110000 não aceita lançamentos no plano do exercício"));
    EXPECT_EQ(diarioCompleto(banco()), antes);
}

// A liquidation or a cancellation of a resto whose year has no restos
// account names the liability and the year in whichever rebuild writes it:
// the month-only one of its month as the one up to the competência. A month
// without the resto's movements names nothing (its not processed part
// opens no liability), nor does one once the account is registered.
TEST_F(LancamentosRestos, AMovementOfARestoWithoutItsYearsAccountIsNamedByEveryRebuildThatWritesIt)
{
    regra(10, QStringLiteral("631100000"), QStringLiteral("631990000"));
    resto({1, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("0"), QStringLiteral("500.00")});
    liquidacaoRP(1, 1, QStringLiteral("2020"), QStringLiteral("052021"), QStringLiteral("120.00"));
    cancelamento(1, 1, QStringLiteral("2020"), QStringLiteral("062021"), QStringLiteral("50.00"), QStringLiteral("N"));
    const QStringList semConta{QStringLiteral("213110199 - Restos a Pagar de 2020")};
    const struct {
        const char* caso;
        ModoGeracao modo;
        int mes;
        bool comConta; // the account of 2020's restos on the liability registered
        QStringList nomeados;
    } casos[] = {
        {"the cancellation's month alone", ModoGeracao::Mes, 6, false, semConta},
        {"the liquidation's month alone", ModoGeracao::Mes, 5, false, semConta},
        {"a month alone without movements", ModoGeracao::Mes, 4, false, {}},
        {"up to the cancellation's month", ModoGeracao::AteCompetencia, 6, false, semConta},
        {"the cancellation's month alone with the account", ModoGeracao::Mes, 6, true, {}},
        {"up to the cancellation's month with the account", ModoGeracao::AteCompetencia, 6, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO = 901"));
        if (c.comConta)
            contaRestos(901, QStringLiteral("2020"), QStringLiteral("213110199"));
        const ResultadoGeracao r = gerar(c.mes, 2021, c.modo);
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        EXPECT_EQ(r.restosSemConta, c.nomeados);
        EXPECT_EQ(avisoRestosSemConta(r).isEmpty(), c.nomeados.isEmpty());
    }
}

TEST_F(LancamentosRestos, ACancellationAnnulsByItsEventWithTheRowsLiabilityAndTheExerciseAccounts)
{
    regra(9, QStringLiteral("632100000"), QStringLiteral("632990000"));
    regra(9, QStringLiteral("213110199"), QStringLiteral("463110000"));
    regra(9, QStringLiteral("332319900"), QStringLiteral("213110199"), QStringLiteral("39"));
    regra(10, QStringLiteral("631100000"), QStringLiteral("631990000"));
    regra(10, QStringLiteral("632100000"), QStringLiteral("632990000"));
    // An event-10 rule of the element is never matched.
    regra(10, QStringLiteral("331110100"), QStringLiteral("213110199"), QStringLiteral("39"));
    resto({1, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("2"), QStringLiteral("012021"), QStringLiteral("300.00"), QStringLiteral("300.00")});
    resto({2, QStringLiteral("2020"), QStringLiteral("3190110000"), QStringLiteral("001"), QStringLiteral("47"),
           QStringLiteral("1"), QStringLiteral("012021"), QStringLiteral("300.00")});
    resto({3, QStringLiteral("2020"), QStringLiteral("3190910000"), QStringLiteral("001"), QStringLiteral("01"),
           QStringLiteral("1"), QStringLiteral("012021"), QStringLiteral("300.00"), QStringLiteral("0"),
           kPrecatorioTJ});
    contaRestos(902, QStringLiteral("2020"), QStringLiteral("211110101"));
    contaRestos(903, QStringLiteral("2020"), QStringLiteral("213110199"));
    const QString mmaa = QStringLiteral("062021");
    cancelamento(1, 1, QStringLiteral("2020"), mmaa, QStringLiteral("10.00"), QStringLiteral("S"), QStringLiteral("S"));
    cancelamento(2, 1, QStringLiteral("2020"), mmaa, QStringLiteral("20.00"), QStringLiteral("N"), QStringLiteral("S"));
    cancelamento(3, 2, QStringLiteral("2020"), mmaa, QStringLiteral("30.00"), QStringLiteral("S"));
    cancelamento(4, 3, QStringLiteral("2020"), mmaa, QStringLiteral("40.00"), QStringLiteral("S"));
    cancelamento(5, 77, QStringLiteral("2020"), mmaa, QStringLiteral("50.00"), QStringLiteral("S"));
    ASSERT_FALSE(gerar(6).falhou);
    const auto linhas = linhasDiario(banco(), QStringLiteral("where MMAA = '062021'"));
    // By year, date and number: all of one date, so 1 (twice), 2, 3; 77 has no row.
    EXPECT_EQ(contas(doDiario(linhas, 6000001)), u"631300000/631990000 213110199/463110000 332319900/213110199");
    EXPECT_EQ(contas(doDiario(linhas, 6000002)), u"631100000/631990000 631300000/631990000");
    EXPECT_EQ(contas(doDiario(linhas, 6000003)), u"632100000/632990000 211110104/463110000");
    EXPECT_EQ(contas(doDiario(linhas, 6000004)), u"632100000/632990000 211110700/463110000");
    EXPECT_EQ(linhas.size(), 18u);
    EXPECT_EQ(historicos(linhas),
              QStringList({QStringLiteral("Cancelamento de Restos a Pagar (Processado) - EMP: 0000001 ANO: 2020"),
                           QStringLiteral("Cancelamento de Restos a Pagar (Não Processado) - EMP: 0000001 ANO: 2020"),
                           QStringLiteral("Cancelamento de Restos a Pagar (Processado) - EMP: 0000002 ANO: 2020"),
                           QStringLiteral("Cancelamento de Restos a Pagar (Processado) - EMP: 0000003 ANO: 2020")}));
    for (const LinhaDiario& l : linhas) {
        EXPECT_EQ(l.TIPO, 2);
        EXPECT_EQ(l.TPMOVIMENTO, 2);
        EXPECT_EQ(l.PCONTAS_EXTRA, 903);
        EXPECT_EQ(l.DATA, QDate(2021, 6, 18));
    }
    EXPECT_EQ(doDiario(linhas, 6000002).front().VALOR, reais("20.00"));
    conferir();

    // Without an account of the year's restos on 213110199: 0.
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO = 903"));
    ASSERT_FALSE(gerar(6).falhou);
    EXPECT_EQ(linhasDiario(banco(), QStringLiteral("where MMAA = '062021'")).front().PCONTAS_EXTRA, 0);
}

} // namespace tavrin::test
