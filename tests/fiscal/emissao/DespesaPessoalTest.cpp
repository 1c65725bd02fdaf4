// The personnel expense on the 2021 fixture: the monthly routine and its
// window variant over hand-made commitments (scope, fontes, dates, the
// registry, the earlier-payroll condition), the limits, the trajectory
// table and form values, and RGF Anexo I read back from its PDF.
#include "EmissaoTeste.h"

#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"
#include "fiscal/emissao/DespesaPessoal.h"
#include "fiscal/emissao/TQr_Rel_DespesaComPessoal.h"
#include "report/Render.h"

namespace tavrin::test {

namespace {

struct Empenho {
    int nemp;
    const char* ndesp;
    const char* mmaa;
    const char* orgao = "02001";
    const char* fonte = "001";
    const char* subelemento = nullptr;
    const char* mmaaFolha = nullptr;
};

class DespesaPessoal : public EmissaoTeste {
protected:
    static void SetUpTestSuite()
    {
        EmissaoTeste::SetUpTestSuite();
        // A legislative unit beside the fixture's executive (201001), chamber
        // (301001) and pension (401001) units.
        for (const char* l : {"update or insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, "
                              "UND_GESTORA, INCORPORADO) values ('05001', 'CAMARA C', 3, 'N', '1', 'C01', 'N') "
                              "matching (CODIGO)",
                              "update or insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, "
                              "UND_GESTORA, INCORPORADO) values ('06001', 'CAMARA 1', 3, 'N', '1', '101001', 'N') "
                              "matching (CODIGO)"})
            banco().execute(QString::fromLatin1(l));
    }
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        for (const char* t : {"TBLIQUIDACAO", "TBESTORNOLIQ", "TBDESPESAEXERCANT"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    static void empenhar(const Empenho& e)
    {
        empenho(e.nemp, QStringLiteral("1000.00"), QString::fromLatin1(e.mmaa), QString::fromLatin1(e.ndesp));
        banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = :o, FONTE = :f, SUBELEMENTO_STN = :s, "
                                       "MMAAFOLHA = :folha where NEMP = :n"),
                        {{"o", QString::fromLatin1(e.orgao)},
                         {"f", QString::fromLatin1(e.fonte)},
                         {"s", e.subelemento ? db::Value(QString::fromLatin1(e.subelemento)) : db::Value()},
                         {"folha", e.mmaaFolha ? db::Value(QString::fromLatin1(e.mmaaFolha)) : db::Value()},
                         {"n", e.nemp}});
    }
    static void liquidar(int codigo, int nemp, const char* mmaa, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :n, :c, '2021', '2021-06-01', :v, "
                                       "'02001', :m, '2021-06-01', '52998224725')"),
                        {{"c", codigo},
                         {"n", nemp},
                         {"v", dinheiro(QString::fromLatin1(valor))},
                         {"m", QString::fromLatin1(mmaa)}});
    }
    static void estornar(int codigo, int nemp, const char* mmaa, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                       "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :n, '02001', 1, 1, "
                                       "'2021-06-01', :v, :m, 'TESTE', '2021-06-01', '52998224725')"),
                        {{"c", codigo},
                         {"n", nemp},
                         {"v", dinheiro(QString::fromLatin1(valor))},
                         {"m", QString::fromLatin1(mmaa)}});
    }
    static void registro(const char* ndesp, const char* fonte, const char* mmaa, const char* valor,
                         const char* orgao = "02001")
    {
        banco().execute(QStringLiteral("insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "NDESP, FONTE, MMAA, VALOR, VALOR_LIQ) values (:o, '04', '122', '0002', "
                                       "'2001', :d, :f, :m, :v, :v)"),
                        {{"o", QString::fromLatin1(orgao)},
                         {"d", QString::fromLatin1(ndesp)},
                         {"f", QString::fromLatin1(fonte)},
                         {"m", QString::fromLatin1(mmaa)},
                         {"v", dinheiro(QString::fromLatin1(valor))}});
    }
    // The movements every case below reads.
    static void movimentos()
    {
        empenhar({1, "3190110000", "032021"});
        liquidar(1, 1, "032021", "1000.00");
        liquidar(2, 1, "042021", "500.00");
        estornar(1, 1, "042021", "700.00"); // April: reversals above liquidations
        empenhar({2, "3190110000", "052021"});
        liquidar(3, 2, "042021", "300.00"); // a commitment of a later month
        empenhar({3, "3390920000", "032021", "02001", "001", "34"});
        liquidar(4, 3, "032021", "50.00"); // group 3: never personnel
        empenhar({4, "3390040000", "032021"});
        liquidar(5, 4, "032021", "45.00");
        empenhar({5, "3190340000", "032021", "03001"});
        liquidar(6, 5, "032021", "80.00");
        empenhar({6, "3190340000", "032021", "05001"});
        liquidar(7, 6, "032021", "40.00");
        empenhar({7, "3190010000", "032021", "02001", "410"});
        liquidar(8, 7, "032021", "25.00");
        empenhar({8, "3190910000", "032021", "02001", "001", nullptr, "122019"});
        liquidar(9, 8, "032021", "60.00");
        empenhar({9, "3190910000", "032021", "02001", "001", nullptr, "012021"});
        liquidar(10, 9, "032021", "70.00");
        empenhar({10, "3190920000", "032021", "02001", "001", "91"});
        liquidar(11, 10, "032021", "9.00");
        registro("3190010000", "410", "122020", "10.00");
        registro("3190010000", "001", "122020", "20.00");
        registro("3190920000", "001", "122020", "15.00"); // element 92: only through R
        registro("3190920000", "001", "032021", "5.00");
    }
};

const QString kAtivo =
    QStringLiteral(" '04' , '07' , '10' , '11' , '12' , '13' , '14' , '15' , '16', '17', '94', '96'  ");

} // namespace

TEST_F(DespesaPessoal, TheMonthlyRoutineAndItsWindowAgreeCaseByCase)
{
    movimentos();
    banco().execute(QStringLiteral("update TBINFOR_REORGF set AN_INICIO = '052020'"));
    const struct {
        const char* caso;
        const char* unidade;
        bool sem;
        const char* mes;
        QString elementos;
        bool fontes;
        QString condicao, condicaoRegistro;
        const char* esperado;
    } casos[] = {
        {"a month without rows", "201001", true, "062021", kAtivo, false, kCondicaoPessoalD1, kCondicaoPessoalR,
         "0.00"},
        {"liquidation of the month", "201001", true, "032021", QStringLiteral(" '11' "), false, {}, {}, "1000.00"},
        {"reversals above liquidations; a later commitment adds nothing",
         "201001",
         true,
         "042021",
         QStringLiteral(" '11' "),
         false,
         {},
         {},
         "-200.00"},
        // 339092 and 339004 are named by D7 and D1 but fail the group test.
        {"339092 never counts",
         "201001",
         true,
         "032021",
         QStringLiteral(" '34' "),
         false,
         kCondicaoPessoalD7,
         {},
         "80.00"},
        {"339004 never counts; 319092 sub-element 91 does", "201001", true, "032021", kAtivo, false, kCondicaoPessoalD1,
         kCondicaoPessoalR, "1009.00"},
        {"C01 scopes exactly its organs", "C01", true, "032021", QStringLiteral(" '34' "), false, {}, {}, "40.00"},
        {"201 every organ of neither 1 nor C", "201", true, "032021", QStringLiteral(" '34' "), false, {}, {}, "80.00"},
        {"an empty unit as 201", "", true, "032021", QStringLiteral(" '34' "), false, {}, {}, "80.00"},
        {"101 scopes its own organs only", "101001", true, "032021", QStringLiteral(" '34' "), false, {}, {}, "0.00"},
        {"linked fontes, registry included",
         "201001",
         false,
         "122020",
         QStringLiteral(" '01' , '03' "),
         true,
         kCondicaoPessoalD12,
         {},
         "10.00"},
        {"registry of every fonte", "201001", false, "122020", QStringLiteral(" '01' , '03' "), false, {}, {}, "30.00"},
        {"linked fontes, commitments",
         "201001",
         true,
         "032021",
         QStringLiteral(" '01' , '03' "),
         true,
         kCondicaoPessoalD12,
         {},
         "25.00"},
        {"registry row matched only through R", "201001", false, "122020", kAtivo, false, kCondicaoPessoalD1,
         kCondicaoPessoalR, "15.00"},
        {"without the registry it is ignored", "201001", true, "122020", kAtivo, false, kCondicaoPessoalD1,
         kCondicaoPessoalR, "0.00"},
        {"registry beside liquidations", "201001", false, "032021", kAtivo, false, kCondicaoPessoalD1,
         kCondicaoPessoalR, "1014.00"},
        {"judicial decision of a payroll before the window",
         "201001",
         true,
         "032021",
         QStringLiteral(" '91' "),
         false,
         kCondicaoPessoalP,
         {},
         "60.00"},
    };
    std::array<QString, 12> meses;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ctx().UnidadeGestora = QString::fromLatin1(c.unidade);
        const QString mes = QString::fromLatin1(c.mes);
        const Currency esperado = dinheiro(QString::fromLatin1(c.esperado));
        EXPECT_EQ(CalcularDespesaPessoalMes(banco(), c.sem, mes, c.elementos, c.fontes, c.condicao, c.condicaoRegistro),
                  esperado);
        meses.fill({});
        meses[5] = mes;
        const auto janela = CalcularDespesaPessoalJanela(banco(), EscopoDespesaPessoal::atual(banco()), c.sem, meses,
                                                         c.elementos, c.fontes, c.condicao, c.condicaoRegistro);
        EXPECT_EQ(janela[5], esperado);
        EXPECT_TRUE(janela[0].isZero());
    }
    // AN_INICIO is read year first: a payroll of January 2021 is not before May 2020.
    ctx().UnidadeGestora = kUnidadeEmissao;
    // Without a competência the stored window start stands: none, so P selects nothing.
    banco().execute(QStringLiteral("update TBINFOR_REORGF set AN_INICIO = null"));
    const QString competencia = ctx().CompetenciaAtual;
    ctx().CompetenciaAtual.clear();
    EXPECT_TRUE(CalcularDespesaPessoalMes(banco(), true, QStringLiteral("032021"), QStringLiteral(" '91' "), false,
                                          kCondicaoPessoalP, {})
                    .isZero());
    // Only the fixed conditions reach the statement.
    EXPECT_THROW(CalcularDespesaPessoalMes(banco(), true, QStringLiteral("032021"), QStringLiteral(" '11' "), false,
                                           QStringLiteral(" or 1 = 1 "), {}),
                 std::invalid_argument);
    ctx().CompetenciaAtual = competencia;
}

TEST(LimitesDespesaPessoal, TheLimitsOfTheAdjustedRevenueRoundOnlyWhenPrinted)
{
    const LimitesDespesaPessoal l =
        limitesDespesaPessoal(dinheiro(QStringLiteral("600000.00")), dinheiro(QStringLiteral("1000000.75")),
                              dinheiro(QStringLiteral("54.00")));
    EXPECT_EQ(l.maximo.format(), "540.000,40");
    EXPECT_EQ(l.prudencial.format(), "513.000,38");
    EXPECT_EQ(l.alerta.format(), "486.000,36");
    EXPECT_EQ(l.percentualMaximo.format(), "54,00");
    EXPECT_EQ(l.percentualPrudencial.format(), "51,30");
    EXPECT_EQ(l.percentualAlerta.format(), "48,60");
    EXPECT_EQ(l.percentualDespesa.format(), "60,00");
    // No revenue: the share prints 0,00.
    EXPECT_EQ(limitesDespesaPessoal(dinheiro(QStringLiteral("10.00")), {}, dinheiro(QStringLiteral("54.00")))
                  .percentualDespesa.format(),
              "0,00");
}

TEST(TrajetoriaDespesaPessoal, EnteredPathAutomaticExcessOrBlank)
{
    const Currency L = dinheiro(QStringLiteral("54.00"));
    const Currency R = dinheiro(QStringLiteral("1000000.00"));
    const auto limites = [&](const char* dtp, Currency r) {
        return limitesDespesaPessoal(dinheiro(QString::fromLatin1(dtp)), r, L);
    };
    ValoresRGF v;
    // Exactly the limit, nothing entered: blanked; a zero revenue too.
    EXPECT_FALSE(trajetoriaDespesaPessoal(v, QStringLiteral("122021"), limites("540000.00", R), R).visivel);
    EXPECT_FALSE(trajetoriaDespesaPessoal(v, QStringLiteral("122021"), limites("540000.00", {}), {}).visivel);
    // Above it: the current period's excess in the first block.
    TrajetoriaDespesaPessoal t = trajetoriaDespesaPessoal(v, QStringLiteral("122021"), limites("600000.00", R), R);
    EXPECT_TRUE(t.visivel);
    EXPECT_EQ(t.exercicio, (std::array<QString, 3>{"2021", "", ""}));
    EXPECT_EQ(t.quadrimestre, (std::array<QString, 3>{"3º Quadrimestre", "", ""}));
    EXPECT_EQ(t.celulas, (std::array<QString, 9>{"54,00", "60,00", "6,00", "", "", "", "", "", ""}));
    // Only P1 entered: the entered path, even within the limit.
    v.TrajetoriaPercentualP1 = dinheiro(QStringLiteral("50.00"));
    v.TrajetoriaExercicioP1 = QStringLiteral("2021");
    t = trajetoriaDespesaPessoal(v, QStringLiteral("122021"), limites("1.00", R), R);
    EXPECT_TRUE(t.visivel);
    EXPECT_EQ(t.exercicio[1], "2021");
    EXPECT_EQ(t.celulas, (std::array<QString, 9>{"", "", "", "-18,00", "18,00", "50,00", "", "", ""}));
    v.TrajetoriaPercentualInicio = dinheiro(QStringLiteral("60.00"));
    v.TrajetoriaPercentualP2 = dinheiro(QStringLiteral("55.00"));
    t = trajetoriaDespesaPessoal(v, QStringLiteral("122021"), limites("1.00", R), R);
    EXPECT_EQ(t.celulas,
              (std::array<QString, 9>{"54,00", "60,00", "6,00", "2,00", "58,00", "50,00", "-4,00", "54,00", "55,00"}));
}

TEST(TrajetoriaDespesaPessoal, ThePeriodsCountBackAndEachBlockNamesItsOwn)
{
    EXPECT_EQ(
        periodosTrajetoria(QStringLiteral("012021")),
        (std::array<QString, 3>{"1º Quadrimestre de 2021", "3º Quadrimestre de 2020", "2º Quadrimestre de 2020"}));
    EXPECT_EQ(
        periodosTrajetoria(QStringLiteral("092021")),
        (std::array<QString, 3>{"3º Quadrimestre de 2021", "2º Quadrimestre de 2021", "1º Quadrimestre de 2021"}));
    EXPECT_EQ(periodosTrajetoria(QStringLiteral("062021"))[2], "3º Quadrimestre de 2020");

    ValoresRGF v;
    v.TrajetoriaPercentualP2 = dinheiro(QStringLiteral("9.00")); // a longer path of an earlier close
    gravarTrajetoria(v, QStringLiteral("012021"), 1, {QStringLiteral("55,00"), QStringLiteral("60,50"), {}});
    EXPECT_EQ(v.TrajetoriaPercentualInicio, dinheiro(QStringLiteral("60.50")));
    EXPECT_EQ(v.TrajetoriaPercentualP1, dinheiro(QStringLiteral("55.00")));
    EXPECT_TRUE(v.TrajetoriaPercentualP2.isZero());
    EXPECT_EQ(v.TrajetoriaExercicio, "2020");
    EXPECT_EQ(v.TrajetoriaQuadrimestre, "3º Quadrimestre");
    EXPECT_EQ(v.TrajetoriaExercicioP1, "2021");
    EXPECT_EQ(v.TrajetoriaQuadrimestreP1, "1º Quadrimestre");
    EXPECT_TRUE(v.TrajetoriaExercicioP2.isEmpty() && v.TrajetoriaQuadrimestreP2.isEmpty());
    // A text that is no number reads 0; the others are still read.
    gravarTrajetoria(v, QStringLiteral("052021"), 2,
                     {QStringLiteral("abc"), QStringLiteral("1.051,5"), QStringLiteral("58,25")});
    EXPECT_TRUE(v.TrajetoriaPercentualP2.isZero());
    EXPECT_EQ(v.TrajetoriaPercentualP1, dinheiro(QStringLiteral("1051.50")));
    EXPECT_EQ(v.TrajetoriaPercentualInicio, dinheiro(QStringLiteral("58.25")));
    EXPECT_EQ(v.TrajetoriaExercicio + v.TrajetoriaQuadrimestre, "20203º Quadrimestre");
    EXPECT_EQ(v.TrajetoriaExercicioP1 + v.TrajetoriaQuadrimestreP1, "20211º Quadrimestre");
    EXPECT_EQ(v.TrajetoriaExercicioP2 + v.TrajetoriaQuadrimestreP2, "20212º Quadrimestre");
    gravarTrajetoria(v, QStringLiteral("052021"), 0, {QStringLiteral("57,00"), {}, {}});
    EXPECT_EQ(v.TrajetoriaExercicio + v.TrajetoriaQuadrimestre, "20212º Quadrimestre");
    EXPECT_TRUE(v.TrajetoriaPercentualP1.isZero() && v.TrajetoriaExercicioP1.isEmpty());
}

TEST_F(DespesaPessoal, TheStatementPrintsItsLinesLimitsAndTrajectory)
{
    movimentos();
    ctx().CompetenciaAtual = QStringLiteral("122021");
    banco().execute(QStringLiteral("update TBINFOR_REORGF set LIMITE_PESSOAL_MAX = 54, AN_INICIO = '052020'"));
    ValoresAnexoIII& rcl = sessaoRREO().valores().anexoIII;
    rcl.MesesJanelaRCL = mesesJanelaRCL(QStringLiteral("052020"));
    rcl.ReceitaCorrenteLiquida = dinheiro(QStringLiteral("1200000.75"));
    rcl.EmendasIndividuais = dinheiro(QStringLiteral("150000.00"));
    rcl.EmendasBancada = dinheiro(QStringLiteral("50000.00"));
    rcl.RCLAjustadaPessoal = dinheiro(QStringLiteral("1000000.75"));
    nota(QStringLiteral("RGF"), QStringLiteral("AI"), QStringLiteral("Nota do anexo de pessoal."));

    for (bool doze : {false, true}) {
        SCOPED_TRACE(doze);
        TQr_Rel_DespesaComPessoal_11ED rel(banco());
        rel.frame.dados.subtituloRelatorio = doze ? kSubtituloDozeMeses : kSubtituloNoExercicio;
        const QString pdf = arquivo(QStringLiteral("pessoal%1.pdf").arg(doze));
        ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
        const QString t = texto(pdf);
        // Ativo in March: 1.000,00 + 9,00 (319092 sub-element 91), + 5,00 of the registry in twelve months;
        // the same registry's December 2020 row only there.
        const DemonstrativoDespesaPessoal& d = rel.demonstrativo();
        EXPECT_EQ(d.computos[0].meses[10], dinheiro(doze ? QStringLiteral("1014.00") : QStringLiteral("1009.00")));
        EXPECT_EQ(d.computos[0].meses[7], dinheiro(doze ? QStringLiteral("15.00") : QStringLiteral("0.00")));
        for (const LinhaDespesaPessoal* l : {&d.bruta, &d.naoComputada, &d.liquida}) {
            Currency soma;
            for (const Currency& c : l->meses)
                soma += c;
            EXPECT_EQ(l->total, soma);
        }
        EXPECT_EQ(d.liquida.total, d.bruta.total - d.naoComputada.total);
        EXPECT_EQ(valoresRGF().DespesaTotalPessoalRGF, d.liquida.total);
        // II of March: the judicial decision before the window (60,00), the linked-fonte retirees (25,00);
        // I: Ativo, the retirees again and the outsourced (80,00, another executive unit's organ).
        // The twelve-month statement also adds the registry's 5,00 of element 92 (no payroll month there).
        EXPECT_EQ(d.naoComputada.meses[10], dinheiro(doze ? QStringLiteral("90.00") : QStringLiteral("85.00")));
        EXPECT_EQ(d.bruta.meses[10], d.computos[0].meses[10] + dinheiro(QStringLiteral("105.00")));
        for (const char* esperado : {"DEMONSTRATIVO DA DESPESA COM PESSOAL",
                                     "Relatório de Gestão Fiscal",
                                     "RGF - Anexo I - (LRF, Art. 55, Inciso I, alíneas \"a\")",
                                     "05/2020",
                                     "12/2020",
                                     "04/2021",
                                     "DESPESAS BRUTA COM PESSOAL (I)",
                                     "Despesa com Pessoal não Executada Orçamentariamente",
                                     "(§ 1º, art. 18-LRF)",
                                     "DESPESA LÍQUIDA COM PESSOAL (III) = (I - II)",
                                     "1.200.000,75",
                                     "150.000,00",
                                     "1.000.000,75",
                                     "540.000,40",
                                     "513.000,38",
                                     "486.000,36",
                                     "54,00",
                                     "51,30",
                                     "48,60",
                                     "1. Nos demonstrativos elaborados",
                                     "Nota do anexo de pessoal.",
                                     "Sistema: TAVRIN(v7.02.043)",
                                     "GESTOR",
                                     "CONTADOR"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("(§ 1º, art. 18-LRF)")), 1);
        EXPECT_FALSE(t.contains(QStringLiteral("Beneficios Previdenciários")));
        // The DTP is far below the limit and nothing was entered: no trajectory.
        EXPECT_FALSE(t.contains(QStringLiteral("TRAJETÓRIA DE RETORNO")));
        // The statement's corner: the page number and the fixed "/2".
        EXPECT_TRUE(t.contains(QStringLiteral("Página : 1/2"))) << t.toStdString();
    }

    // The earlier edition up to 2020, the entered trajectory printed.
    ctx().CompetenciaAtual = QStringLiteral("122020");
    valoresRGF().TrajetoriaPercentualP1 = dinheiro(QStringLiteral("50.00"));
    valoresRGF().TrajetoriaExercicioP1 = QStringLiteral("2021");
    valoresRGF().TrajetoriaQuadrimestreP1 = QStringLiteral("1º Quadrimestre");
    TQr_Rel_DespesaComPessoal rel(banco());
    const QString pdf = arquivo(QStringLiteral("pessoal2020.pdf"));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString t = texto(pdf);
    ASSERT_EQ(rel.demonstrativo().computos.size(), 13u);
    for (const char* esperado : {"Beneficios Previdenciários", "Outros Beneficios Previdenciários",
                                 "TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL", "1º Quadrimestre",
                                 "-18,00", "18,00", "50,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("não Executada")));
}

} // namespace tavrin::test
