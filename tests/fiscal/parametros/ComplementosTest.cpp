// The complementary education and health forms: captions built from the
// years of the row, the refused unit, and the health save that writes the
// parameter row and the restos-a-pagar rows together or not at all.
#include "ParametrosTeste.h"
#include "core/Currency.h"

#include "ControlesTeste.h"
#include "ScriptedInteraction.h"
#include "fiscal/TdmRREOeRGF.h"
#include "fiscal/parametros/ComplementosReoRgf.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrEduc.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrEduc_ED11.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrPrevPropria.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrSaude.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/EditDinheiro.h"

#include <QApplication>
#include <QLabel>

namespace tavrin::test {

namespace {

using Complementos = ParametrosTeste;

bool temRotulo(QWidget& w, const QString& texto)
{
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == texto)
            return true;
    return false;
}

TEST_F(Complementos, TheEducationFormCaptionsTheYearsAndRefusesAnUnknownUnit)
{
    banco().execute(QStringLiteral("update TBINFOR_REORGF set ANO_ATUA = '2020', ANO_ANTERIOR = '2019'"));
    ScriptedInteraction ui;
    TFrmCadComplemenrEduc janela;
    EXPECT_TRUE(temRotulo(janela, QStringLiteral("20 - Recursos Recebidos do FUNDEB em 2019 que não Foram Utilizado")));
    EXPECT_TRUE(
        temRotulo(janela, QStringLiteral("21 - Despesas Custeadas com Saldo do Item 20 até o 1º Trimestre de 2020")));
    EXPECT_FALSE(achar<EditDinheiro>(janela, "VL_FUNDEB")->isEnabled());

    digitar(janela, "edtUnidade", QStringLiteral("99999"));
    digitar(janela, "VL_RP_FUNDEB", QStringLiteral("15,00"));
    ui.yes();
    clicar(janela, "btnAlterar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesIncorretas});
    EXPECT_TRUE(coluna(QStringLiteral("UO_EDUCACAO")).isEmpty());

    digitar(janela, "edtUnidade", QStringLiteral("02001"));
    ui.clear();
    ui.yes();
    clicar(janela, "btnAlterar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgParametrosAlterados});
    EXPECT_EQ(coluna(QStringLiteral("UO_EDUCACAO")), QStringLiteral("02001"));
    EXPECT_EQ(banco().value(QStringLiteral("select VL_RP_FUNDEB from TBINFOR_REORGF")).asCurrency(),
              dinheiro(QStringLiteral("15.00")));
}

// Each amount box stands under the heading of its year or fund, in the group
// of its regime: an amount typed under "20º Exercício" is the third year's.
TEST_F(Complementos, EveryAmountBoxStandsUnderItsHeading)
{
    ScriptedInteraction ui;
    TFrmCadComplemenrPrevPropria previdencia;
    TFrmCadComplemenrEduc educacao;
    TFrmCadComplemenrEduc_ED11 educacao2021;
    const struct {
        QWidget* janela;
        const char* titulo;
        const char* campo;
    } casos[] = {
        {&previdencia, "Exercício", "VL_REC_INSS1"},
        {&previdencia, "10º Execício", "VL_DESP_INSS2"},
        {&previdencia, "20º Exercício", "VL_REC_RPPS3"},
        {&previdencia, "35º Exercício", "VL_DESP_RPPS4"},
        {&previdencia, "Exercício", "VL_DESP_RPPS1"},
        {&educacao, "FUNDEB", "VL_EXTRA_FIN_FUNDEB"},
        {&educacao, "Salário Educação", "VL_REC_RETENCAO_FIN_SAL_EDUC"},
        {&educacao2021, "FUNDEB", "VL_SD_FIN_FUNDEB"},
        {&educacao2021, "Salário Educação", "VL_ARECUPERAR_FIN_SAL_EDUC"},
    };
    const QList<QWidget*> janelas{&previdencia, &educacao, &educacao2021};
    // The regimes' groups keep their captions apart: no fault of the layout checks.
    for (QWidget* w : janelas) {
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(conferirLeiaute(w).join(u'|'), QString());
        w->resize(1200, 2000); // every line in view, the scrolled ones too
    }
    QApplication::processEvents();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " / " + c.titulo);
        const auto* caixa = achar<EditDinheiro>(*c.janela, c.campo);
        // The heading of the box's own group (the general and the own regime have one each).
        const QLabel* titulo = nullptr;
        for (const QLabel* l : caixa->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == QString::fromUtf8(c.titulo))
                titulo = l;
        ASSERT_TRUE(titulo);
        const QRect r = titulo->geometry();
        const QRect b = caixa->geometry();
        EXPECT_GE(r.center().x(), b.left());
        EXPECT_LE(r.center().x(), b.right());
        EXPECT_LE(r.bottom(), b.top());
    }
}

TEST_F(Complementos, TheHealthSaveWritesBothTablesInOneTransaction)
{
    banco().execute(QStringLiteral("delete from TBEXECUCAO_RP_ASPS"));
    ScriptedInteraction ui;
    EdicaoInfoReoRgf edicao;
    edicao.abrir();
    db::Dataset& rp = edicao.modulo().cdsTBExeucaoRP;
    rp.close();
    rp.open();

    edicao.dados().setValue(QStringLiteral("VL_RPNP_SEM_DISP"), dinheiro(QStringLiteral("7.00")));
    EXPECT_FALSE(gravarComplementoSaude(edicao, rp));
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformeUnidadeSaude});
    EXPECT_TRUE(ui.questions().isEmpty());

    // A row the table refuses (no amounts) takes the parameter row down with it.
    edicao.dados().setValue(QStringLiteral("UO_SAUDE"), QStringLiteral("02001"));
    rp.append();
    rp.setValue(QStringLiteral("EXERCICIO"), QStringLiteral("2020"));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(gravarComplementoSaude(edicao, rp));
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(coluna(QStringLiteral("UO_SAUDE")).isEmpty());
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBEXECUCAO_RP_ASPS")).asInteger(), 0);

    rp.edit();
    for (const char* c : {"VL_MIN_APLIC", "VL_APLIC", "VL_RP_INSCRITO", "VL_RP_INSC_SEM_DISP", "VL_RP_PAGO",
                          "VL_RP_A_PAGAR", "VL_RP_CANC"})
        rp.setValue(QString::fromLatin1(c), dinheiro(QStringLiteral("1.00")));
    ui.clear();
    ui.yes();
    EXPECT_TRUE(gravarComplementoSaude(edicao, rp)) << ui.messages().join('|').toStdString();
    EXPECT_EQ(coluna(QStringLiteral("UO_SAUDE")), QStringLiteral("02001"));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBEXECUCAO_RP_ASPS")).asInteger(), 1);
}

TEST_F(Complementos, TheHealthWindowCaptionsTheCompetenciaYear)
{
    ScriptedInteraction ui;
    TFrmCadComplemenrSaude janela;
    EXPECT_TRUE(temRotulo(janela, QStringLiteral("Saldo Inicial de Restos a pagar cancelados ou prescritos em 2020 a "
                                                 "serem compensados (XXV)")));
    clicar(janela, "btnGravar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformeUnidadeSaude});
}

} // namespace

} // namespace tavrin::test
