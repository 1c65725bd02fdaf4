// The general data of the fiscal reports: the period checks of the save,
// the locked consolidated debt, the first save into an empty table, and the
// road through the window (warnings on leaving a box, refusal, save seen by
// another connection).
#include "ParametrosTeste.h"
#include "core/Currency.h"

#include "ControlesTeste.h"
#include "ScriptedInteraction.h"
#include "fiscal/parametros/DadosGeraisReoRgf.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "fiscal/parametros/forms/TFrmCadReoRgfDadosGerais.h"
#include "kit/forms/EditDinheiro.h"

#include <QApplication>

namespace tavrin::test {

namespace {

using DadosGerais = ParametrosTeste;

TEST(RegrasDadosGerais, PeriodsAreCheckedByLengthMonthAndOrder)
{
    const PeriodosFiscais boa = Competencia(5, 2021).periodosFiscais();
    EXPECT_TRUE(periodosCorretos(boa));
    EXPECT_TRUE(periodosCorretos(Competencia(1, 2021).periodosFiscais())); // BM_INICIO "002021"
    struct Caso {
        QString PeriodosFiscais::*campo;
        const char* valor;
        bool aceito;
    };
    const Caso casos[] = {
        {&PeriodosFiscais::BM_INICIO, "05202", false},  {&PeriodosFiscais::AN_FIM, "132021", false},
        {&PeriodosFiscais::BM_FIM, "002021", false},    {&PeriodosFiscais::SM_INICIO, "0A2020", false},
        {&PeriodosFiscais::ANO_ATUA, "21", false},      {&PeriodosFiscais::AN_INICIO, "052021", true},
        {&PeriodosFiscais::AN_INICIO, "062021", false}, // after AN_FIM "052021"
        {&PeriodosFiscais::AN_INICIO, "122020", true},  // December before May: the year decides
    };
    for (const Caso& c : casos) {
        PeriodosFiscais p = boa;
        p.*c.campo = QString::fromLatin1(c.valor);
        EXPECT_EQ(periodosCorretos(p), c.aceito) << c.valor;
    }
    EXPECT_EQ(avisoSaidaReoRgf(QStringLiteral("BM_INICIO"), QStringLiteral("05202")), kMsgDigitePeriodo);
    EXPECT_EQ(avisoSaidaReoRgf(QStringLiteral("ANO_ATUA"), QStringLiteral("202")), kMsgDigiteAno);
    EXPECT_TRUE(avisoSaidaReoRgf(QStringLiteral("AN_FIM"), QStringLiteral("132021")).isEmpty());
}

TEST_F(DadosGerais, TheWindowWarnsRefusesAndSavesForAnotherConnectionToRead)
{
    ScriptedInteraction ui;
    TFrmCadReoRgfDadosGerais janela;
    // 2021: the consolidated debt shows zero and is locked.
    EXPECT_FALSE(achar<EditDinheiro>(janela, "VL_DIVIDA_CONSOL_ANT")->isEnabled());
    EXPECT_EQ(achar<EditDinheiro>(janela, "VL_DIVIDA_CONSOL_BIM")->valorOuZero(), Currency());

    digitar(janela, "BM_INICIO", QStringLiteral("05202"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgDigitePeriodo});
    ui.clear();
    ui.yes();
    clicar(janela, "btnGravar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesIncorretas});
    EXPECT_EQ(coluna(QStringLiteral("BM_INICIO")), QStringLiteral("042021"));

    for (const auto& [campo, valor] : {std::pair{"AN_FIM", "132021"}, std::pair{"AN_INICIO", "052021"}}) {
        digitar(janela, "BM_INICIO", QStringLiteral("042021"));
        digitar(janela, "AN_FIM", QStringLiteral("042021"));
        digitar(janela, campo, QString::fromLatin1(valor));
        ui.clear();
        ui.yes();
        clicar(janela, "btnGravar");
        EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesIncorretas}) << campo;
        EXPECT_EQ(coluna(QStringLiteral("AN_FIM")), QStringLiteral("052021")) << campo;
    }

    digitar(janela, "AN_INICIO", QStringLiteral("062020"));
    digitar(janela, "AN_FIM", QStringLiteral("052021"));
    digitar(janela, "VL_METAS", QStringLiteral("1.234,56"));
    ui.clear();
    ui.yes();
    clicar(janela, "btnGravar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgParametrosAlterados});
    db::Database outra;
    outra.connect(caminhoBanco());
    EXPECT_EQ(outra.value(QStringLiteral("select VL_METAS from TBINFOR_REORGF")).asCurrency(),
              dinheiro(QStringLiteral("1234.56")));
    for (const QString& c : kCamposDividaConsolidada)
        EXPECT_EQ(outra.value(QStringLiteral("select %1 from TBINFOR_REORGF").arg(c)).asCurrency(), Currency())
            << c.toStdString();

    // Back into edit: a second save after another change, then closing drops what follows.
    digitar(janela, "VL_METAS", QStringLiteral("10,00"));
    ui.clear();
    ui.yes();
    clicar(janela, "btnGravar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgParametrosAlterados});
    digitar(janela, "VL_METAS", QStringLiteral("99,00"));
    ui.no();
    clicar(janela, "btnGravar");
    clicar(janela, "btnSair");
    EXPECT_EQ(outra.value(QStringLiteral("select VL_METAS from TBINFOR_REORGF")).asCurrency(),
              dinheiro(QStringLiteral("10.00")));
    EXPECT_EQ(linhasParametros(), 1);
}

TEST_F(DadosGerais, AnExerciseUpTo2018KeepsTheConsolidatedDebtAndAnEmptyTableGetsItsOnlyRow)
{
    banco().execute(QStringLiteral("update TBINFOR_REORGF set ANO_ATUA = '2018', ANO_ANTERIOR = '2017'"));
    ScriptedInteraction ui;
    {
        EdicaoInfoReoRgf edicao;
        edicao.abrir();
        ui.yes();
        EXPECT_TRUE(gravarDadosGerais(edicao));
    }
    EXPECT_EQ(banco().value(QStringLiteral("select VL_DIVIDA_CONSOL_BIM_ANT from TBINFOR_REORGF")).asCurrency(),
              dinheiro(QStringLiteral("30.00")));

    banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
    EdicaoInfoReoRgf edicao;
    edicao.abrir();
    const PeriodosFiscais p = Competencia(5, 2021).periodosFiscais();
    const std::pair<const char*, QString> valores[] = {{"ANO_ATUA", p.ANO_ATUA},     {"ANO_ANTERIOR", p.ANO_ANTERIOR},
                                                       {"MES_INICIO", p.MES_INICIO}, {"BM_INICIO", p.BM_INICIO},
                                                       {"BM_FIM", p.BM_FIM},         {"SM_INICIO", p.SM_INICIO},
                                                       {"SM_FIM", p.SM_FIM},         {"AN_INICIO", p.AN_INICIO},
                                                       {"AN_FIM", p.AN_FIM}};
    for (const auto& [c, v] : valores)
        edicao.dados().setValue(QString::fromLatin1(c), v);
    ui.clear();
    ui.yes();
    EXPECT_TRUE(gravarDadosGerais(edicao));
    ui.yes();
    EXPECT_TRUE(gravarDadosGerais(edicao)); // the second save updates the row the first one added
    EXPECT_EQ(linhasParametros(), 1);
    EXPECT_EQ(coluna(QStringLiteral("AN_INICIO")), QStringLiteral("062020"));
}

// The RREO Anexo VIII builders store VL_FUNDEB while a form may be open: a
// save writes only what the form changed.
TEST_F(DadosGerais, ASaveKeepsWhatAnotherWriterStoredMeanwhile)
{
    ScriptedInteraction ui;
    EdicaoInfoReoRgf edicao;
    edicao.abrir();
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_FUNDEB = 5"));
    edicao.dados().setValue(QStringLiteral("VL_METAS"), dinheiro(QStringLiteral("8.00")));
    ui.yes();
    EXPECT_TRUE(gravarDadosGerais(edicao));
    EXPECT_EQ(banco().value(QStringLiteral("select VL_FUNDEB from TBINFOR_REORGF")).asCurrency(),
              dinheiro(QStringLiteral("5.00")));
    EXPECT_EQ(banco().value(QStringLiteral("select VL_METAS from TBINFOR_REORGF")).asCurrency(),
              dinheiro(QStringLiteral("8.00")));
}

// The window opens with the cursor in "Ano Atual", which holds the year's
// four digits: Escape closes it without a word. Leaving the box for the next
// with two digits warns, and with four it does not; Escape over two digits
// typed drops them (after the question), closes, warns of nothing and keeps
// the stored year.
TEST_F(DadosGerais, EscapeFromTheYearClosesWithoutAFalseWarning)
{
    ScriptedInteraction ui;
    {
        TFrmCadReoRgfDadosGerais janela;
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        auto* ano = achar<QLineEdit>(janela, "ANO_ATUA");
        EXPECT_EQ(QApplication::focusWidget(), ano);
        EXPECT_EQ(ano->text(), QStringLiteral("2021"));
        QTest::keyClick(ano, Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    }
    TFrmCadReoRgfDadosGerais janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* ano = achar<QLineEdit>(janela, "ANO_ATUA");
    for (const auto& [texto, avisos] :
         {std::pair{"21", QStringList{kMsgDigiteAno}}, std::pair{"2021", QStringList{}}}) {
        ui.clear();
        ano->setFocus();
        ano->selectAll();
        QTest::keyClicks(ano, QString::fromLatin1(texto));
        QTest::keyClick(ano, Qt::Key_Tab);
        EXPECT_EQ(ui.messages(), avisos) << texto;
        EXPECT_NE(QApplication::focusWidget(), ano) << texto;
    }
    ui.clear();
    ano->setFocus();
    ano->selectAll();
    QTest::keyClicks(ano, QStringLiteral("21"));
    ui.yes();
    QTest::keyClick(ano, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(coluna(QStringLiteral("ANO_ATUA")), QStringLiteral("2021"));
}

} // namespace

} // namespace tavrin::test
