// The budget opening (plan and law) and the credit changes (decrees and
// reallocations) in the journal, line by line, on a hand-made year.
#include "OrcamentoRestosTeste.h"

namespace tavrin::test {

namespace {

class LancamentosOrcamento : public OrcamentoRestos {
protected:
    static void decreto(const QString& numero, const QString& tipo, const QString& mmaa, const QDate& data,
                        const char* valor, const char* sf = "0", const char* ea = "0",
                        const QString& ndesp = QStringLiteral("3390390000"))
    {
        banco().execute(
            QStringLiteral(
                "insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                "values (:numero, '2021', :data, '02001', '04', '122', '0002', '2001', :ndesp, '001', :tipo, "
                ":valor, :sf, :ea, 0, 0, :mmaa, :data, '0001', '52998224725')"),
            {{"numero", numero},
             {"data", data},
             {"ndesp", ndesp},
             {"tipo", tipo},
             {"valor", reais(valor)},
             {"sf", reais(sf)},
             {"ea", reais(ea)},
             {"mmaa", mmaa}});
    }
    static void remanejamento(int codigo, const QString& tipo, const QString& mmaa)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, ANO, VALOR, DATA, MMAA, OPERADOR, DATACAD, OFICIO) values (:c, :tipo, '02001', '04', "
                "'122', '0002', '2001', '3390300000', '001', '2021', 250, :data, :mmaa, '52998224725', "
                ":data, '0007')"),
            {{"c", codigo}, {"tipo", tipo}, {"data", QDate(2021, mmaa.left(2).toInt(), 3)}, {"mmaa", mmaa}});
    }
    static void previsao(const QString& codigo, int tipoLanc, const char* valor,
                         const QString& ano = QStringLiteral("2021"))
    {
        banco().execute(
            QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, UND_GESTORA, "
                           "FONTE, TIPO_LANC, VERSAO_REC) values (:codigo, :valor, :valor, :ano, "
                           "'301001', '001', :tipo, 1)"),
            {{"codigo", codigo}, {"valor", reais(valor)}, {"ano", ano}, {"tipo", tipoLanc}});
    }
    static void dotacao(const QString& ndesp, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "NDESP, FONTE, VL_LEIATUAL, OV, FS, ANOLOA) values ('000001', '02001', '04', "
                                       "'122', '0002', '2001', :ndesp, '001', :valor, 'O', 'F', '2021')"),
                        {{"ndesp", ndesp}, {"valor", reais(valor)}});
    }
    static void planoPlurianual(const QString& controle, const QString& orgao, const QString& programa,
                                const char* ano1, const char* ano2, const char* ano3, const char* ano4)
    {
        banco().execute(QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, DATALAN) values (:controle, "
                                       ":orgao, '04', '122', :programa, '2001', :a1, :a2, :a3, :a4, '2020-08-31')"),
                        {{"controle", controle},
                         {"orgao", orgao},
                         {"programa", programa},
                         {"a1", reais(ano1)},
                         {"a2", reais(ano2)},
                         {"a3", reais(ano3)},
                         {"a4", reais(ano4)}});
    }
};

} // namespace

TEST_F(LancamentosOrcamento, ASupplementaryDecreePostsItsCreditAndEachFundingUnderOneDiary)
{
    decreto(QStringLiteral("0012"), QStringLiteral("S"), QStringLiteral("032021"), QDate(2021, 3, 9), "1000.00",
            "600.00", "400.00");
    // An annulment with funding amounts filled posts only its own pair.
    decreto(QStringLiteral("0012"), QStringLiteral("A"), QStringLiteral("032021"), QDate(2021, 3, 9), "1000.00",
            "600.00", "400.00", QStringLiteral("3390400000"));
    // Registered in April though dated in March: an April decree.
    decreto(QStringLiteral("0013"), QStringLiteral("E"), QStringLiteral("042021"), QDate(2021, 3, 30), "50.00");
    const ResultadoGeracao r = gerar(4);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto marco = linhasDiario(banco(), QStringLiteral("where MMAA = '032021'"));
    // The decree's lines sort by date, number, ..., kind descending: S first.
    const auto s = doDiario(marco, 3000001);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(contas(s), u"522120100/622110000 522130100/522139900 522130200/522139900");
    const char* historicos[] = {"Abertura de Crédito Suplementar - DECRETO: 00122021",
                                "Abertura de Crédito por Superáviti Financeiro - DECRETO: 00122021",
                                "Abertura de Crédito por Excesso de Arrecadação - DECRETO: 00122021"};
    const char* valores[] = {"1000.00", "600.00", "400.00"};
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].HISTORICO, QString::fromUtf8(historicos[i / 2])) << i;
        EXPECT_EQ(s[i].VALOR, reais(valores[i / 2])) << i;
        EXPECT_EQ(s[i].PAR, 1 + int(i / 2)) << i;
        EXPECT_EQ(s[i].REFERENCIA, i < 2 ? QStringLiteral("339039") : QString()) << i;
        EXPECT_EQ(s[i].DATA, QDate(2021, 3, 9));
        EXPECT_EQ(s[i].TIPO, 1);
        EXPECT_EQ(s[i].TPMOVIMENTO, 2);
        EXPECT_EQ(s[i].EXTRA, u"2");
        EXPECT_EQ(s[i].PCONTAS_EXTRA, -1);
        EXPECT_EQ(s[i].CLASSIFIC_DO, u"");
        EXPECT_EQ(s[i].UND_GESTORA, u"201001");
        EXPECT_EQ(s[i].MSC_PO, u"10131");
        EXPECT_EQ(s[i].MSC_FR, u"10010000");
        EXPECT_EQ(s[i].MSC_ND, u"33903900");
        EXPECT_EQ(s[i].MSC_FS, u"04122");
    }
    const auto a = doDiario(marco, 3000002);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(contas(a), u"622110000/522190400");
    EXPECT_EQ(a[0].HISTORICO, u"Anulação de Dotação para Cobertura de Crédito - DECRETO: 00122021");
    EXPECT_EQ(a[0].PAR, 4);
    EXPECT_EQ(marco.size(), 8u);

    const auto abril = linhasDiario(banco(), QStringLiteral("where MMAA = '042021'"));
    ASSERT_EQ(abril.size(), 2u);
    EXPECT_EQ(contas(abril), u"522120201/622110000");
    EXPECT_EQ(abril[0].HISTORICO, u"Abertura de Crédito Especial - DECRETO: 00132021");
    EXPECT_EQ(abril[0].DATA, QDate(2021, 3, 30));
    conferir();
}

TEST_F(LancamentosOrcamento, AReallocationSupplementsWithTwoPairsAndAnnulsWithOne)
{
    remanejamento(7, QStringLiteral("A"), QStringLiteral("052021"));
    remanejamento(7, QStringLiteral("S"), QStringLiteral("052021"));
    ASSERT_FALSE(gerar(5).falhou);
    const auto linhas = linhasDiario(banco());
    ASSERT_EQ(linhas.size(), 6u);
    // By code, then kind: the annulment first.
    EXPECT_EQ(contas(doDiario(linhas, 5000001)), u"622110000/522190400");
    EXPECT_EQ(contas(doDiario(linhas, 5000002)), u"522120100/622110000 522130300/522139900");
    EXPECT_EQ(linhas[0].HISTORICO, u"Anulação de Dotação para Cobertura de Crédito - OFICIO: 00072021");
    EXPECT_EQ(linhas[2].HISTORICO, u"Abertura de Crédito Suplementar - OFICIO: 00072021");
    EXPECT_EQ(linhas[4].HISTORICO, u"Abertura de Crédito por Anulação de Dotação - OFICIO: 00072021");
    EXPECT_EQ(linhas[0].REFERENCIA, u"339030");
    EXPECT_EQ(linhas[2].REFERENCIA, u"339030");
    EXPECT_EQ(linhas[4].REFERENCIA, u"");
    for (const LinhaDiario& l : linhas) {
        EXPECT_EQ(l.VALOR, reais("250.00"));
        EXPECT_EQ(l.DATA, QDate(2021, 5, 3));
        EXPECT_EQ(l.MSC_ND, u"33903000");
    }
    EXPECT_EQ(linhas[4].PAR, 3);
    conferir();
}

TEST_F(LancamentosOrcamento, AnUnknownKindOfCreditChangeKeepsTheJournalAndNamesTheRow)
{
    const struct {
        const char* nome;
        bool decreto;
        const char* falha;
    } casos[] = {
        {"decreto", true,
         "   * Lançamentos de DECRETOS 022021 - TBDECRETO NUMERO 0020 ANO 2021 ORGAO 02001 NDESP 3390390000 FONTE "
         "001: decreto de TIPO \"R\", que não é S, E, X nem A"},
        {"remanejamento", false,
         "   * Lançamentos de CRÉDITOS POR OFICIO 022021 - TBREMANEJAMENTO CODIGO 9 TIPO R: remanejamento de TIPO "
         "\"R\", que não é S nem A"},
    };
    for (const auto& c : casos) {
        SetUp();
        remanejamento(1, QStringLiteral("S"), QStringLiteral("012021"));
        ASSERT_FALSE(gerar(2).falhou);
        const auto antes = diarioCompleto(banco());
        if (c.decreto)
            decreto(QStringLiteral("0020"), QStringLiteral("R"), QStringLiteral("022021"), QDate(2021, 2, 1), "10.00");
        else
            remanejamento(9, QStringLiteral("R"), QStringLiteral("022021"));
        const ResultadoGeracao r = gerar(2);
        EXPECT_TRUE(r.falhou) << c.nome;
        EXPECT_TRUE(r.texto.startsWith(kMsgErrosGeracaoLancamentos + u'\r' + QString::fromUtf8(c.falha) + u'\r'))
            << r.texto.toStdString();
        EXPECT_EQ(diarioCompleto(banco()), antes) << c.nome;
    }
}

TEST_F(LancamentosOrcamento, TheBudgetLawOpensItsForecastsPositiveAndItsAppropriationsWithTheirSign)
{
    previsao(QStringLiteral("1112500100"), 1, "9000.00");
    previsao(QStringLiteral("1321001100"), 4, "-500.00");
    previsao(QStringLiteral("1718999900"), 3, "-500.00");
    previsao(QStringLiteral("1718999900"), 5, "0");                              // nothing forecast
    previsao(QStringLiteral("1112500100"), 1, "700.00", QStringLiteral("2022")); // another budget year
    dotacao(QStringLiteral("3390390000"), "-120.00");
    ASSERT_FALSE(gerar(1).falhou);
    const auto linhas = linhasDiario(banco());
    ASSERT_EQ(linhas.size(), 16u);
    // Forecasts by code, then appropriations.
    EXPECT_EQ(contas(doDiario(linhas, 1000001)), u"512110000/612100000 521110000/621100000");
    EXPECT_EQ(contas(doDiario(linhas, 1000002)), u"612100000/512110000 621100000/521129900");
    EXPECT_EQ(contas(doDiario(linhas, 1000003)), u"612100000/512110000 621100000/521120101");
    EXPECT_EQ(contas(doDiario(linhas, 1000004)), u"512210000/612200000 522110100/622110000");
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LinhaDiario& l = linhas[i];
        EXPECT_EQ(l.HISTORICO, u"LOA - Lançamento de Abertura do Exercício.");
        EXPECT_EQ(l.DATA, QDate(2021, 1, 1));
        EXPECT_EQ(l.TPMOVIMENTO, 1);
        EXPECT_EQ(l.MMAA, u"012021");
        EXPECT_EQ(l.PAR, 1 + int(i / 2));
        EXPECT_EQ(l.MSC_FR, u"10010000");
    }
    EXPECT_EQ(linhas[0].VALOR, reais("9000.00"));
    EXPECT_EQ(linhas[0].REFERENCIA, u"");
    EXPECT_EQ(linhas[2].REFERENCIA, u"11120111");
    EXPECT_EQ(linhas[0].UND_GESTORA, u"301001");
    EXPECT_EQ(linhas[0].MSC_PO, u"10132");
    for (int i = 4; i < 12; ++i)
        EXPECT_EQ(linhas[std::size_t(i)].VALOR, reais("500.00")) << i;
    EXPECT_EQ(linhas[6].REFERENCIA, u"13210101");
    EXPECT_EQ(linhas[12].VALOR, reais("-120.00"));
    EXPECT_EQ(linhas[12].UND_GESTORA, u"201001");
    EXPECT_EQ(linhas[14].REFERENCIA, u"339039");
    EXPECT_EQ(linhas[14].MSC_ND, u"33903900");
    EXPECT_EQ(linhas[14].MSC_FS, u"04122");
    conferir();
}

TEST_F(LancamentosOrcamento, AForecastOfARevenueCodeNotInTheTableKeepsTheJournal)
{
    previsao(QStringLiteral("1999999900"), 1, "10.00");
    esperarFalha(gerar(1), QStringLiteral("   * Lançamentos da LOA 012021 - TBLOARECEITA CODIGO 1999999900 FONTE 001 "
                                          "UND_GESTORA 301001 TIPO_LANC 1: receita 1999999900 não encontrada na "
                                          "tabela de receitas (versão 1)"));
    EXPECT_TRUE(linhasDiario(banco()).empty());
}

TEST_F(LancamentosOrcamento, ThePlanOpensEachNonZeroYearAsOneDiaryOfTwoPairsByProgrammeAndAction)
{
    // Programme 0003 sorts after 0002 whatever the insertion order; its body
    // is that of its first row in órgão order.
    planoPlurianual(QStringLiteral("000003"), QStringLiteral("03001"), QStringLiteral("0003"), "0", "0", "0", "30.00");
    planoPlurianual(QStringLiteral("000001"), QStringLiteral("03001"), QStringLiteral("0002"), "0", "100.00", "0",
                    "-40.00");
    planoPlurianual(QStringLiteral("000002"), QStringLiteral("02001"), QStringLiteral("0002"), "0", "50.00", "0", "0");
    // Mode 3 rewrites the opening lines too.
    for (ModoGeracao modo : {ModoGeracao::AteCompetencia, ModoGeracao::AberturaEncerramento}) {
        ASSERT_FALSE(gerar(1, 2021, modo).falhou);
        const auto linhas = linhasDiario(banco());
        ASSERT_EQ(linhas.size(), 12u);
        const long long base = modo == ModoGeracao::AberturaEncerramento ? 1900000 : 1000000;
        const int par = modo == ModoGeracao::AberturaEncerramento ? 90000 : 1;
        const char* valores[] = {"150.00", "-40.00", "30.00"};
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const LinhaDiario& l = linhas[i];
            EXPECT_EQ(l.DIARIO_FIN, base + 1 + long(i / 4)) << i;
            EXPECT_EQ(l.PAR, par + int(i / 2)) << i;
            EXPECT_EQ(l.VALOR, reais(valores[i / 4])) << i;
            EXPECT_EQ(l.HISTORICO, u"PPA - Lançamento de Abertura do Exercício.");
            EXPECT_EQ(l.DATA, QDate(2021, 1, 1));
            EXPECT_EQ(l.TPMOVIMENTO, 1);
            EXPECT_EQ(l.UND_GESTORA, i < 8 ? QStringLiteral("201001") : QStringLiteral("301001")) << i;
            EXPECT_EQ(l.MSC_DC, u"1");
            EXPECT_EQ(l.MSC_FR, u"");
        }
        EXPECT_EQ(contas(doDiario(linhas, base + 1)), u"511100000/611100000 611100000/611200000");
        conferir();
    }
}

} // namespace tavrin::test
