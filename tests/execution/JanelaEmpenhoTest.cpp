// The commitment form driven through its controls, offscreen: a commitment
// typed from the reduced code to the save, then found in the list.
#include "MovimentosTeste.h"

#include "execution/ConsultasEmpenho.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TTelaExecucao.h"
#include "reports/forms/TFrmPrepararImpressao.h"
#include "shell/Faixa.h"
#include "treasury/FormularioCaixa.h"

#include "ScriptedInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "PdfTools.h"

namespace tavrin::test {

namespace {

class JanelaEmpenho : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().PermissaoOperador = 0;
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
    }
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
};

TEST_F(JanelaEmpenho, ACommitmentTypedAndSaved)
{
    int impressoes = 0;
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [&](QWidget*) { ++impressoes; };
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    auto* paginas = achar<QTabWidget>(&janela, "PageControl1");
    ASSERT_EQ(paginas->count(), 1);
    achar<QPushButton>(&janela, "btnIncluir")->click();
    ASSERT_EQ(paginas->count(), 2);

    achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
    janela.localizarCodigo();
    EXPECT_EQ(achar<QLabel>(&janela, "lblSaldoFicha")->text(), QStringLiteral("1.000,00"));
    // The creditor list opens with the first 20 by name; the fixture has one.
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(achar<QLabel>(&janela, "lblNomeFornecedor")->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    // Without permission the standard history is proposed.
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "memHistorico")->toPlainText(),
              QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM "));
    achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    achar<QLineEdit>(&janela, "edtSeStn")->setText(QStringLiteral("01"));
    achar<QLineEdit>(&janela, "edtValor")->setText(QStringLiteral("250,00"));
    achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(
            QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ").leftJustified(110, QLatin1Char('.')));

    ui.yes().no(); // confirm; not liquidated
    ASSERT_EQ(janela.gravar(), 1000001);
    EXPECT_EQ(ui.questions(), (QStringList{kMsgConfirmarGravacaoEmpenho, kMsgEmpenhoLiquidado}));
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(paginas->count(), 1);
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    EXPECT_EQ(grade->model()->rowCount(), 1);
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
}

// After the save the print dialog opens with the new commitment's note;
// scripted to PDF it writes "Empenho_" + the number.
TEST_F(JanelaEmpenho, ACommitmentSavedPrintsItsNoteToPdf)
{
    registrarJanelasDocumentos();
    QTemporaryDir pasta;
    ctx().CaminhoGeracao = pasta.path();
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    achar<QPushButton>(&janela, "btnIncluir")->click();
    achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
    janela.localizarCodigo();
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    achar<QLineEdit>(&janela, "edtSeStn")->setText(QStringLiteral("01"));
    achar<QLineEdit>(&janela, "edtValor")->setText(QStringLiteral("250,00"));
    achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(
            QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ").leftJustified(110, QLatin1Char('.')));
    bool aberta = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TFrmPrepararImpressao*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        espera.stop();
        aberta = true;
        EXPECT_TRUE(w->documento(DocumentoImpressao::Empenho)->isChecked());
        w->findChild<QPushButton*>(QStringLiteral("BtnPDF"))->click();
        w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click();
    });
    espera.start(10);
    ui.yes().no(); // confirm; not liquidated
    ASSERT_EQ(janela.gravar(), 1000001);
    espera.stop();
    ASSERT_TRUE(aberta);
    const QString pdf = pasta.filePath(QStringLiteral("Empenho_1000001.pdf"));
    const QString texto = pdfText(pdf).simplified();
    for (const char* s : {"NOTA DE EMPENHO", "1000001", "Valor R$:", "250,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    for (const char* nome : {"TFrmPrepararImpressao", "TQrEmi_Empenho", "TQrEmi_Liquidacao"})
        janelasExecucao().remove(QString::fromLatin1(nome));
    impressaoCaixa() = {};
}

// A button whose window is not built yet says so instead of doing nothing.
TEST_F(JanelaEmpenho, PrintWithoutItsWindowSaysItIsNotAvailable)
{
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    QPushButton* imprimir = nullptr;
    for (auto* b : janela.findChildren<QPushButton*>())
        if (b->text() == u"Imprimir")
            imprimir = b;
    ASSERT_TRUE(imprimir);
    imprimir->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgRotinaIndisponivel});
    EXPECT_TRUE(janela.isVisible());
}

// The commitments of a multiple-commitment run stopped half-way are found
// again from any one of them.
TEST_F(JanelaEmpenho, TheListShowsOneMultipleCommitmentRun)
{
    for (int n : {1000001, 1000002, 1000003, 1000004})
        empenho(n, "10.00", "022021");
    banco().execute(QStringLiteral("update TBEMPENHO set LOTE_MULTIPLO = 1000001 where NEMP in (1000001, 1000003)"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    auto* lote = achar<QCheckBox>(&janela, "chkLoteMultiplo");
    ASSERT_EQ(grade->model()->rowCount(), 4);

    // A row outside any run: the message, the whole list.
    grade->setCurrentIndex(grade->model()->index(1, 0));
    lote->setChecked(true);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemLoteMultiplo});
    EXPECT_FALSE(lote->isChecked());
    EXPECT_EQ(grade->model()->rowCount(), 4);

    grade->setCurrentIndex(grade->model()->index(2, 0));
    lote->setChecked(true);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(1, 0).data().toString(), QStringLiteral("1000003"));
    lote->setChecked(false);
    EXPECT_EQ(grade->model()->rowCount(), 4);
}

} // namespace

} // namespace tavrin::test
