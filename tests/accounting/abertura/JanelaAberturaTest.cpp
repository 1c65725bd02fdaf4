// The window "Lançamentos de Abertura" driven offscreen: opened by class name
// from the execution screen's item, an entry typed and saved through its
// controls, the group fix, the check list and the balance sheet button.
#include "AberturaTeste.h"

#include "CalculadoraFalsa.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "accounting/abertura/forms/RegistroAbertura.h"
#include "accounting/abertura/forms/TEXECaixa_Abertura.h"
#include "core/Contexto.h"
#include "core/Mensagens.h"
#include "execution/ArquivosExternos.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeDataset.h"
#include "report/Render.h"
#include "shell/forms/TFrmPrincipal.h"
#include "treasury/LancamentoContabil.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace tavrin::test {

namespace {

// Drives the real TEXECaixa_Abertura through its named controls and replaceable callbacks.
// ScriptedInteraction queues an answer before the action that asks for it and afterwards shows
// which messages, questions and prompts appeared. The database comes from AberturaTeste, so
// results are checked both on screen and in TBCAIXA.
class JanelaAbertura : public AberturaTeste {
protected:
    // The layout factory is global state that the balance sheet test assigns. It goes back to null
    // after each test, because that same test starts by expecting the button to work without a
    // layout, and a factory left behind would change that result.
    void TearDown() override { layoutBalancoPatrimonialAbertura() = nullptr; }
    // Looks a control up by type and object name, nested children included. A missing control is
    // reported by name, but the expectation does not stop the test and the null pointer is still
    // returned.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    // setText alone does not emit editingFinished, which Qt sends on Return or when the field
    // loses focus. It is emitted by hand so that whatever the window does on leaving a field also
    // runs here.
    static void digitar(QWidget* w, const char* nome, const QString& texto)
    {
        auto* e = achar<QLineEdit>(w, nome);
        e->setText(texto);
        emit e->editingFinished();
    }
};

} // namespace

TEST_F(JanelaAbertura, TheExecutionScreensItemOpensTheWindowByClassName)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelaAbertura(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TEXECaixa_Abertura")));
    QString aberta;
    // Queued before the window is opened because a modal dialog blocks its caller. The zero timer
    // fires inside the dialog's own event loop, reads the title and rejects the dialog, which lets
    // abrirJanelaExecucao return. If no modal window is up, aberta stays empty and the title check
    // below fails.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        aberta = w->windowTitle();
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(abrirJanelaExecucao(QStringLiteral("TEXECaixa_Abertura"), nullptr));
    EXPECT_EQ(aberta, QStringLiteral("Lançamentos de Abertura"));
}

// F2 in the opening entries starts the desktop's calculator, from the list
// as from an entry.
TEST_F(JanelaAbertura, F2StartsTheCalculator)
{
    ScriptedInteraction ui;
    TEXECaixa_Abertura janela;
    CalculadoraFalsa calculadora({"kcalc"});
    QTest::keyClick(&janela, Qt::Key_F2);
    EXPECT_EQ(calculadora.iniciada("kcalc"), QStringLiteral("0"));
    // The first start leaves this marker file. Removing it means the second check can pass only if
    // F2 inside the entry starts the calculator again.
    QFile::remove(calculadora.caminho("kcalc") + QStringLiteral(".iniciado"));
    janela.incluir();
    QTest::keyClick(achar<QLineEdit>(&janela, "DBEdit9"), Qt::Key_F2);
    EXPECT_EQ(calculadora.iniciada("kcalc"), QStringLiteral("0"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
}

TEST_F(JanelaAbertura, AnEntryTypedAndSavedThenFixedChecked)
{
    ScriptedInteraction ui;
    TEXECaixa_Abertura janela;
    EXPECT_EQ(janela.lista().recordCount(), 0);
    bool emitido = false;
    // Replaces the report output with a flag, so the test can tell whether a report was produced
    // without showing one.
    janela.emitir = [&](const report::Preparer&) { emitido = true; };
    janela.relatorioConferencia();
    EXPECT_FALSE(emitido); // no entry: nothing shown

    janela.incluir();
    // A new entry arrives with its date and history filled in. The date field is also disabled, so
    // the first day of the exercise cannot be typed over.
    EXPECT_EQ(achar<QLineEdit>(&janela, "DBEdit8")->text(), QStringLiteral("01/01/2021"));
    EXPECT_FALSE(achar<QLineEdit>(&janela, "DBEdit8")->isEnabled());
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "DBMemo1")->toPlainText(),
              QStringLiteral("Saldo de abertura de balanço 2021"));
    // One account on both sides: that message alone (question icon), nothing saved.
    digitar(&janela, "DBEdit3", QString::number(kBancoFundo));
    digitar(&janela, "DBEdit5", QString::number(kBancoFundo));
    janela.gravar();
    // An assertion rather than an expectation, since the next lines index the first message.
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, kMsgMesmaContaDebitoCredito);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Question);
    // A refused save keeps the entry open for correction, which is why preencher() can run next
    // without another incluir().
    EXPECT_EQ(janela.estado(), JanelaCaixa::Estado::Inclusao);

    // Fills a complete valid entry over whatever the fields hold. It is needed twice: answering No
    // drops the first entry, and the second incluir() starts from an empty one.
    const auto preencher = [&] {
        digitar(&janela, "DBEdit3", QString::number(kBancoFundo));
        digitar(&janela, "DBEdit5", QString::number(kAnteriores));
        digitar(&janela, "DBEdit10", kFornecedor);
        achar<EditDinheiro>(&janela, "DBEdit9")->definirValor(moeda("2500.00"));
        achar<QComboBox>(&janela, "DBLookupComboBox5")->setCurrentIndex(0); // group 1, saved as typed
        // The bank's fonte and its detail, which the opening journal books.
        digitar(&janela, "DBEdit6", QStringLiteral("001"));
        achar<QComboBox>(&janela, "DBComboBox4")->setCurrentIndex(0);
    };
    preencher();
    // No: nothing posted, the list again.
    ui.no();
    // The No was queued just before, as the question is asked while gravar() runs. Declining does
    // not return to the entry: the window goes back to its list and TBCAIXA stays empty.
    janela.gravar();
    EXPECT_EQ(janela.estado(), JanelaCaixa::Estado::Lista);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);
    janela.incluir();
    preencher();
    ui.yes();
    janela.gravar();
    EXPECT_EQ(ui.questions().last(), kMsgConfirmarGravacao);
    // The rest of the test reads the single saved row, so it stops here if the save did not go
    // through, printing the messages shown.
    ASSERT_EQ(janela.estado(), JanelaCaixa::Estado::Lista) << ui.messages().join(u'|').toStdString();
    ASSERT_EQ(janela.lista().recordCount(), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and OE = 0 and MMAA = '012021' and "
                                    "TPLANCAMENTO = 1 and VALOR = 2500")),
              1);

    // The list: each side's account beside its PCASP code, and the work
    // group by number and by name.
    auto* grade = achar<GradeDataset>(&janela, "DBGrid1");
    // Reads row 0 from the grid's model at the time of the call, as displayed text. It can
    // therefore be called again after a refresh to see the new contents.
    const auto linha = [&] {
        QStringList r;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            r << grade->model()->index(0, c).data().toString();
        return r;
    };
    QStringList titulos;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
    // Compared exactly, with the double spaces in the value title and the trailing space in the
    // date title.
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Controle"), QStringLiteral("Conta Débito"), QStringLiteral("PCASP Débito"),
                           QStringLiteral("Contra Crédito"), QStringLiteral("PCASP Crédito"),
                           QStringLiteral("Valor  -  R$"), QStringLiteral("Data "), QStringLiteral("Cód. Grupo"),
                           QStringLiteral("Grupo de Trabalho"), QStringLiteral("Fornecedor")}));
    // Values are checked as formatted for display: account 11 appears as 00011, the entry's code
    // as seven digits and 2500.00 as 2.500,00.
    const QStringList esperada{QStringLiteral("0000001"),
                               QStringLiteral("00011"),
                               QStringLiteral("1.1.1.1.1.19.00"),
                               QStringLiteral("00022"),
                               QStringLiteral("2.3.7.1.1.02.00"),
                               QStringLiteral("2.500,00"),
                               QStringLiteral("01/01/2021"),
                               QStringLiteral("1"),
                               QStringLiteral("PREFEITURA MUNICIPAL")};
    // Takes the first nine of the ten columns; the creditor's column is left out of the
    // comparison.
    EXPECT_EQ(linha().mid(0, 9), esperada);

    // "Cód. Conta Débito" lists by the debit account; "Cód. Conta Crédito",
    // when typed, by the credit account instead.
    struct Filtro {
        const char* debito;
        const char* credito;
        int linhas;
    };
    // The entry debits 11 and credits 22. Debit 22 alone finds nothing, yet debit 22 with credit
    // 22 finds the entry, so a typed credit account replaces the debit filter instead of narrowing
    // it. Two empty fields list everything.
    for (const auto& f : {Filtro{"11", "", 1}, Filtro{"22", "", 0}, Filtro{"", "22", 1}, Filtro{"", "11", 0},
                          Filtro{"22", "22", 1}, Filtro{"", "", 1}}) {
        achar<QLineEdit>(&janela, "MaskEdit3")->setText(QString::fromLatin1(f.debito));
        achar<QLineEdit>(&janela, "MaskEdit2")->setText(QString::fromLatin1(f.credito));
        achar<QPushButton>(&janela, "BitBtn1")->click();
        EXPECT_EQ(janela.lista().recordCount(), f.linhas) << f.debito << "/" << f.credito;
    }
    {
        // The filter's caption is the debit account's.
        auto* rotulo = qobject_cast<QFormLayout*>(achar<QLineEdit>(&janela, "MaskEdit3")->parentWidget()->layout())
                           ->labelForField(achar<QLineEdit>(&janela, "MaskEdit3"));
        ASSERT_TRUE(rotulo);
        EXPECT_EQ(qobject_cast<QLabel*>(rotulo)->text(), QStringLiteral("Cód. Conta Débito"));
    }

    // "Corrigir Grupo das Contas ": the debit bank account belongs to group 2.
    ui.yes();
    // The entry was saved under group 1 as typed. The fix asks first, using the queued Yes, then
    // stores group 2 and refreshes the list itself, so linha() sees the new name without a call to
    // listar().
    achar<QPushButton>(&janela, "BitBtn2")->click();
    EXPECT_EQ(ui.questions().last(), kPerguntaCorrigirGrupo);
    EXPECT_EQ(ui.messages().last(), kMsgCorrecaoConcluida);
    // contar() returns the first value of the query, so here it reads the group number itself and
    // not a count.
    EXPECT_EQ(contar(QStringLiteral("select TPLANCAMENTO from TBCAIXA where RD = 0")), 2);
    EXPECT_EQ(linha()[8], QStringLiteral("FUNDO MUNICIPAL DE SAUDE"));
    // Group 9 does not exist, so the name column shows a text in its place and the row stays
    // listed. The change bypasses the window, hence the explicit listar().
    banco().execute(QStringLiteral("update TBCAIXA set TPLANCAMENTO = 9 where RD = 0"));
    janela.listar();
    EXPECT_EQ(linha()[8], QStringLiteral("Grupo de Trabalho não localizado!"));

    // The "Conta Contábil" filter lists by either side's PCASP code.
    achar<QLineEdit>(&janela, "EdContaContabil")->setText(QStringLiteral("2371"));
    EXPECT_EQ(janela.lista().recordCount(), 1);
    achar<QLineEdit>(&janela, "EdContaContabil")->setText(QStringLiteral("2111"));
    EXPECT_EQ(janela.lista().recordCount(), 0);
    // Emptied so that the steps below work on the entry again.
    achar<QLineEdit>(&janela, "EdContaContabil")->clear();

    // The check list of the opening entries.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("conferencia.pdf"));
    // Calling the preparer builds the report, which is written to a PDF so that its text can be
    // searched.
    janela.emitir = [&](const report::Preparer& p) { ASSERT_TRUE(report::writePdf(p(), pdf)); };
    achar<QPushButton>(&janela, "BitBtn9")->click();
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Lançamentos de Abertura"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("2.500,00"))) << texto.toStdString();

    // Deleted whatever its registration date.
    banco().execute(QStringLiteral("update TBCAIXA set DATACAD = '2020-12-31'"));
    janela.listar();
    ui.yes();
    janela.excluir();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);
}

TEST_F(JanelaAbertura, TheBalanceSheetButtonPrintsTheSheetOfTheUnitsChosen)
{
    // The amount given here is the one looked for in the printed sheet as 321,00.
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "321.00");
    ScriptedInteraction ui;
    TEXECaixa_Abertura janela;
    // Answers the choice of units directly, with the code already in SQL quotes.
    janela.escolherUnidades = [] { return std::optional<QString>(QStringLiteral(" '201001' ")); };
    janela.espera = nullptr;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("balanco.pdf"));
    janela.emitir = [&](const report::Preparer& p) { ASSERT_TRUE(report::writePdf(p(), pdf)); };
    // Without the layout the button says so and prints nothing.
    ui.type(QStringLiteral("N"));
    achar<QPushButton>(&janela, "BitBtn10")->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemLayoutBalancoAbertura});
    EXPECT_FALSE(QFile::exists(pdf));

    // Installs a small test layout. The rows are shared and handed on by move, while the returned
    // layout belongs to the caller. The second click then follows the same path as the first but
    // has something to print.
    layoutBalancoPatrimonialAbertura() = [](db::Database&, std::shared_ptr<const report::RowSource> linhas) {
        return std::make_unique<BalancoTeste>(std::move(linhas));
    };
    ui.type(QStringLiteral("N"));
    achar<QPushButton>(&janela, "BitBtn10")->click();
    EXPECT_EQ(ui.prompts().last(), kPerguntaAtualizarLancamentos);
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(kTituloBalancoAbertura)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("321,00")));
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
}

} // namespace tavrin::test
