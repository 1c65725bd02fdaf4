// RGF Anexo I through the windows, offscreen: the trajectory form on its
// own, the emission form's personnel item with the trajectory question and
// form reaching the statement's PDF, and the execution screen's "Índice de
// Pessoal (no Exercício)" previewed through the hook.
#include "EmissaoTeste.h"
#include "QuandoAbrir.h"

#include "execution/IndicesLegais.h"
#include "execution/forms/TTelaExecucao.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/emissao/forms/TFrmInformacaoTrajetoriaRetornoPessoalRGF.h"
#include "fiscal/emissao/forms/TFrmRelatoriosReoRgf.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "report/forms/ReportPreview.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tavrin::test {

namespace {

class JanelaDespesaPessoal : public EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        tabelasEmissaoReoRgf() = tabelas_;
        for (const char* t : {"TBLIQUIDACAO", "TBESTORNOLIQ", "TBDESPESAEXERCANT"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("update TBINFOR_REORGF set LIMITE_PESSOAL_MAX = 54"));
        ValoresAnexoIII& rcl = sessaoRREO().valores().anexoIII;
        rcl.MesesJanelaRCL = mesesJanelaRCL(QStringLiteral("042020"));
        rcl.RCLAjustadaPessoal = rcl.ReceitaCorrenteLiquida = dinheiro(QStringLiteral("1000000.00"));
        // March: 1.000,00 liquidated of salaries; the registry holds 5,00 of the same month.
        empenho(1, QStringLiteral("2000.00"), QStringLiteral("032021"), QStringLiteral("3190110000"));
        banco().execute(QStringLiteral(
            "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, OPERADOR) "
            "values (1, 1, 1, '2021', '2021-03-10', 1000, '02001', '032021', '2021-03-10', '52998224725')"));
        banco().execute(QStringLiteral(
            "insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, MMAA, VALOR, "
            "VALOR_LIQ) values ('02001', '04', '122', '0002', '2001', '3190110000', '001', '032021', 5, 5)"));
    }
    void TearDown() override
    {
        janelaTrajetoriaRGF() = nullptr;
        geradoresIndicesLegais() = {};
        EmissaoTeste::TearDown();
    }
    template <class W>
    static W* achar(QWidget* w, const QString& nome)
    {
        W* c = w->findChild<W*>(nome);
        EXPECT_TRUE(c) << nome.toStdString();
        return c;
    }
};

} // namespace

TEST_F(JanelaDespesaPessoal, TheTrajectoryFormCountsBackAndEveryCloseTakesTheValues)
{
    ctx().CompetenciaAtual = QStringLiteral("012021");
    TFrmInformacaoTrajetoriaRetornoPessoalRGF f;
    f.show();
    EXPECT_EQ(f.windowTitle(), kTituloTrajetoria);
    const QStringList periodos{"1º Quadrimestre de 2021", "3º Quadrimestre de 2020", "2º Quadrimestre de 2020"};
    QLineEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(achar<QRadioButton>(&f, QStringLiteral("RadioGroup1Item%1").arg(i))->text(), periodos[i]);
        EXPECT_EQ(achar<QLabel>(&f, QStringLiteral("Label%1").arg(i + 1))->text(), periodos[i]);
        edits[i] = achar<QLineEdit>(&f, QStringLiteral("Edit%1").arg(i + 1));
        EXPECT_EQ(edits[i]->text(), "0,00");
        EXPECT_EQ(edits[i]->isEnabled(), i == 0) << i;
    }
    EXPECT_EQ(conferirLeiaute(&f).join(u'\n').toStdString(), "");
    // Choice 1, then back to 0: every edit "0,00" again and only Edit1 open.
    achar<QRadioButton>(&f, QStringLiteral("RadioGroup1Item1"))->click();
    EXPECT_TRUE(edits[1]->isEnabled() && !edits[2]->isEnabled());
    edits[0]->setText(QStringLiteral("61,50"));
    edits[1]->setText(QStringLiteral("62,00"));
    achar<QRadioButton>(&f, QStringLiteral("RadioGroup1Item0"))->click();
    EXPECT_EQ(edits[0]->text(), "0,00");
    EXPECT_EQ(edits[1]->text(), "0,00");
    EXPECT_FALSE(edits[1]->isEnabled());
    // Choice 2; a text that is no number reads 0; the close box takes the values.
    achar<QRadioButton>(&f, QStringLiteral("RadioGroup1Item2"))->click();
    edits[0]->setText(QStringLiteral("abc"));
    edits[1]->setText(QStringLiteral("56,00"));
    edits[2]->setText(QStringLiteral("58,00"));
    f.close();
    const ValoresRGF& v = valoresRGF();
    EXPECT_EQ(v.TrajetoriaPercentualInicio, dinheiro(QStringLiteral("58.00")));
    EXPECT_EQ(v.TrajetoriaPercentualP1, dinheiro(QStringLiteral("56.00")));
    EXPECT_TRUE(v.TrajetoriaPercentualP2.isZero());
    EXPECT_EQ(v.TrajetoriaExercicio + u' ' + v.TrajetoriaQuadrimestre, "2020 2º Quadrimestre");
    EXPECT_EQ(v.TrajetoriaExercicioP1 + u' ' + v.TrajetoriaQuadrimestreP1, "2020 3º Quadrimestre");
    EXPECT_EQ(v.TrajetoriaExercicioP2 + u' ' + v.TrajetoriaQuadrimestreP2, "2021 1º Quadrimestre");
}

TEST_F(JanelaDespesaPessoal, ThePersonnelItemAsksForTheTrajectoryAndPrintsIt)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelaRelatoriosReoRgf(principal);
    ASSERT_TRUE(janelaTrajetoriaRGF());
    TFrmRelatoriosReoRgf janela;
    janela.show();
    janela.caixa(QStringLiteral("CheckBox11"))->setChecked(true);
    ui.yes();
    quandoAbrir(QStringLiteral("TFrmInformacaoTrajetoriaRetornoPessoalRGF"), [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("60,00"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(ui.questions(), QStringList{kMsgTrajetoria});
    EXPECT_FALSE(janela.caixa(QStringLiteral("CheckBox11"))->isChecked());
    const QString pdf = arquivo(QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL_032021.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.messages().join(u'\n').toStdString();
    const QString t = texto(pdf);
    // The twelve months from AN_INICIO, the registry month added, the entered trajectory.
    for (const char* esperado : {"04/2020", "03/2021", "1.005,00", "TRAJETÓRIA DE RETORNO AO LIMITE", "2021",
                                 "1º Quadrimestre", "60,00", "6,00", "540.000,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_EQ(valoresRGF().DespesaTotalPessoalRGF, dinheiro(QStringLiteral("1005.00")));
    EXPECT_EQ(valoresRGF().TrajetoriaPercentualInicio, dinheiro(QStringLiteral("60.00")));
    EXPECT_EQ(valoresRGF().ContadorPreparoPessoal, 0);
}

TEST_F(JanelaDespesaPessoal, TheExecutionScreensIndexInTheExercisePreviewsTheStatementWithoutTheRegistry)
{
    ScriptedInteraction ui;
    ligarIndicesLegaisReoRgf();
    ASSERT_TRUE(geradoresIndicesLegais().DemonstrativoDespesaComPessoal);
    ctx().ModoTelaExecucao = 6;
    const QString pdf = arquivo(QStringLiteral("indice.pdf"));
    QString titulo;
    {
        TTelaExecucao tela;
        tela.show();
        QCheckBox* caixa = nullptr;
        for (QCheckBox* c : tela.findChildren<QCheckBox*>())
            if (c->text() == kIndicePessoalExercicio)
                caixa = c;
        ASSERT_TRUE(caixa);
        caixa->setChecked(true);
        quandoAbrir(QStringLiteral("ReportPreview"), [pdf, &titulo](QWidget* w) {
            auto* previa = static_cast<report::ReportPreview*>(w);
            titulo = previa->windowTitle();
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(pdf);
            EXPECT_TRUE(previa->printTo(impressora));
            w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
        });
        tela.findChild<QPushButton*>(QStringLiteral("btnVisualizar"))->click();
        EXPECT_FALSE(caixa->isChecked());
    }
    ctx().ModoTelaExecucao = 0;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.messages().join(u'\n').toStdString();
    const QString t = texto(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1.000,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("1.005,00")));
    EXPECT_EQ(valoresRGF().DespesaTotalPessoalRGF, dinheiro(QStringLiteral("1000.00")));
    EXPECT_EQ(valoresRGF().OrgaoRPPS, "02001");
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
}

} // namespace tavrin::test
