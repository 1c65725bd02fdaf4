// The commitment form driven through its controls, offscreen: a commitment
// typed from the reduced code to the save, then found in the list.
#include "MovimentosTeste.h"

#include "execution/ConsultasEmpenho.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/GradeDataset.h"
#include "registries/forms/RegistryForm.h"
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
#include <QTest>
#include <QTimer>
#include <tuple>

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
    // The window shown, "&Incluir", and the appropriation of reduced code 1.
    static void incluirNaDotacao1(TFrmEmpenho& janela)
    {
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
        janela.localizarCodigo();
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
    // Enter on the liquidation question answers No: a hurried Enter must not
    // liquidate the whole commitment.
    ASSERT_GE(ui.shown().size(), 2u);
    EXPECT_FALSE(ui.shown().front().defaultNo);
    EXPECT_TRUE(ui.shown().back().defaultNo);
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
    incluirNaDotacao1(janela);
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

// The creditor grid: the row the operator highlights is the chosen
// creditor, and choosing one keeps a history already typed.
TEST_F(JanelaEmpenho, TheHighlightedCreditorIsChosenAndATypedHistoryStays)
{
    for (const auto& [codigo, nome, doc] :
         {std::tuple{2, "ALFA LTDA", "22333444000190"}, std::tuple{3, "BETA SERVICOS LTDA", "33444555000101"}})
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values (:c, :n, '2', '012021', '2021-01-02', :d, '52998224725')"),
                        {{"c", codigo}, {"n", QString::fromLatin1(nome)}, {"d", QString::fromLatin1(doc)}});
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    const QString digitado = QStringLiteral("MANUTENCAO DAS VIATURAS DA SECRETARIA");
    achar<QPlainTextEdit>(&janela, "memHistorico")->setPlainText(digitado);
    auto* grade = achar<QTableView>(&janela, "DBGridFornecedor");
    auto* nome = achar<QLabel>(&janela, "lblNomeFornecedor");
    ASSERT_EQ(grade->model()->rowCount(), 3); // by name: ALFA, BETA, O'BRIEN
    EXPECT_TRUE(nome->text().isEmpty());

    // A click highlights BETA: BETA is the creditor, the history stays.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, 0)).center());
    EXPECT_EQ(nome->text(), QStringLiteral("BETA SERVICOS LTDA"));
    EXPECT_EQ(janela.empenhoAtual().FORNECEDOR, QStringLiteral("33444555000101"));
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "memHistorico")->toPlainText(), digitado);
    // The arrow key moves the highlight and the choice with it; the button
    // takes the highlighted row and goes on to the date.
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(nome->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(nome->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    EXPECT_EQ(janela.empenhoAtual().FORNECEDOR, QStringLiteral("11222333000181"));
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "memHistorico")->toPlainText(), digitado);

    // A new search highlights nothing; the button then takes the row the
    // list stands on and highlights it.
    QTest::keyClicks(achar<QLineEdit>(&janela, "edtPorNome"), QStringLiteral("AL"));
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(nome->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(nome->text(), QStringLiteral("ALFA LTDA"));
    EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(" | ").toStdString();
    janela.cancelar();
}

// The "..." of "Tipo de Serviço*" opens the service registry as a pick: the
// service double-clicked, or Enter on the list, comes back to the field, and
// Enter no longer starts "&Incluir".
TEST_F(JanelaEmpenho, TheServiceRegistryPicksTheRowDoubleClickedOrEntered)
{
    banco().execute(QStringLiteral("delete from TBTPSERVICODESP"));
    for (const auto& [codigo, descricao] : {std::pair{7, "CONSULTORIA"}, {8, "MANUTENCAO"}})
        banco().execute(
            QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values (:c, :d, "
                           "'2021-01-04', '52998224725')"),
            {{"c", codigo}, {"d", QString::fromLatin1(descricao)}});
    for (const bool duploClique : {false, true}) {
        SCOPED_TRACE(duploClique ? "double-click" : "Enter");
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        bool viu = false;
        QTimer::singleShot(0, [&] {
            auto* registro = qobject_cast<RegistryForm*>(QApplication::activeModalWidget());
            ASSERT_NE(registro, nullptr);
            EXPECT_EQ(registro->objectName(), QStringLiteral("TFrmServicoDesp"));
            viu = true;
            QTableView* grade = registro->grade();
            const QModelIndex segunda = grade->model()->index(1, 0);
            if (duploClique) {
                const QPoint ponto = grade->visualRect(segunda).center();
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
            } else {
                grade->setCurrentIndex(segunda);
                QTest::keyClick(grade, Qt::Key_Return);
            }
            if (registro->isVisible()) { // not picked: leave, so the test goes on
                EXPECT_EQ(registro->registro().modo(), Registry::Modo::Lista);
                registro->reject();
            }
        });
        achar<QPushButton>(&janela, "btnRegistroServico")->click();
        EXPECT_TRUE(viu);
        EXPECT_EQ(achar<QLineEdit>(&janela, "edtTipoServico")->text(), QStringLiteral("8"));
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBTPSERVICODESP")).asInt(), 2);
        janela.cancelar();
    }
}

} // namespace

} // namespace tavrin::test
