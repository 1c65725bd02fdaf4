// The print dialog driven through its controls, offscreen: the documents a
// kind offers, copies and outputs, and the dialog opened by a treasury form
// after a save and scripted to PDF.
#include "DocumentosTeste.h"
#include "QuandoAbrir.h"

#include "execution/forms/TTelaExecucao.h"
#include "reports/documentos/RelatoriosEmissaoGuias.h"
#include "reports/forms/TFrmPrepararImpressao.h"
#include "reports/forms/TFrmRelatorios.h"
#include "treasury/forms/TEXECaixaTransferenciaEntreContas.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace tavrin::test {

namespace {

using D = DocumentoImpressao;

// A missing button ends this helper but not the test that called it, since ASSERT returns from the
// function it stands in. The checks after the call still run and may fail in turn.
void clicar(QWidget* w, const char* botao)
{
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(botao));
    ASSERT_TRUE(b) << botao;
    b->click();
}

class ImpressaoJanela : public DocumentosTeste {
protected:
    void SetUp() override
    {
        DocumentosTeste::SetUp();
        // Each test has its own temporary folder, so the listings below can expect the exact set
        // of files written.
        ctx().CaminhoGeracao = pasta.path();
        // The number the dialog offers when it opens; the first test expects to see it in the
        // field.
        ctx().NumeroCopias = 3;
    }
    // A request for a single movement: its code is both the main code and the whole list of
    // movements.
    static PedidoDocumento pedido(int tipo, int codigo)
    {
        PedidoDocumento p;
        p.tipo = tipo;
        p.codigo = codigo;
        p.movimentos = {codigo};
        return p;
    }
    QTemporaryDir pasta;
};

TEST_F(ImpressaoJanela, TheKindEnablesItsDocumentsAndSelectsTheFirst)
{
    TFrmPrepararImpressao quatro(pedido(4, 1));
    EXPECT_EQ(quatro.windowTitle(), QStringLiteral("Impressão"));
    EXPECT_TRUE(quatro.documento(D::DespesaExtra)->isChecked());
    for (D d : {D::DespesaExtra, D::ExtratoCheque, D::Cheque})
        EXPECT_TRUE(quatro.documento(d)->isEnabled()) << legendaDocumento(d).toStdString();
    // A sample of the documents that kind 4 does not offer, not the full list. The count made for
    // kind 8 below covers all of them.
    for (D d : {D::Empenho, D::ReceitaOrcamentaria, D::Transferencia, D::LancamentoContabil})
        EXPECT_FALSE(quatro.documento(d)->isEnabled()) << legendaDocumento(d).toStdString();
    EXPECT_EQ(quatro.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->text(), QStringLiteral("3"));

    TFrmPrepararImpressao oito(pedido(8, 1));
    int habilitados = 0;
    // Turns each index into a document, so the enumeration has to run without gaps from 0 to
    // kNumeroDocumentos - 1.
    for (int i = 0; i < kNumeroDocumentos; ++i)
        habilitados += oito.documento(D(i))->isEnabled();
    EXPECT_EQ(habilitados, 1);
    EXPECT_TRUE(oito.documento(D::LancamentoContabil)->isChecked());
}

TEST_F(ImpressaoJanela, CopiesAreJobsOnlyOnThePrinterAndTheChequeGoesOnce)
{
    // An extra-budget expense with a cheque number, so that both the expense document and the
    // cheque have something to print.
    mov({.codigo = 5,
         .rd = 2,
         .oe = 2,
         .chave = 50,
         .valor = QStringLiteral("90.00"),
         .cheque = QStringLiteral("000123")});
    ScriptedInteraction ui;
    TFrmPrepararImpressao f(pedido(4, 5));
    int trabalhos = 0, previas = 0;
    // Stands in for the printer. It prepares the document once per copy and counts those that have
    // pages, so an empty document would not pass for a printed one.
    f.imprimir = [&](const report::Preparer& p, int copias) {
        for (int i = 0; i < copias; ++i)
            trabalhos += p().pages.empty() ? 0 : 1;
        return true;
    };
    f.visualizar = [&](const report::Preparer& p, const QString&) { previas += p().pages.empty() ? 0 : 1; };
    auto* copias = f.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"));
    copias->setText(QStringLiteral("3"));
    clicar(&f, "BtnImprimir");
    EXPECT_EQ(trabalhos, 3);
    clicar(&f, "BtnVisualizar");
    // The field still says 3, but a preview is built once.
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(trabalhos, 3);
    clicar(&f, "BtnPDF");
    // The exact listing shows two things: the PDF is written once in spite of the 3 copies, and
    // printing and previewing wrote no file.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DE_Controle_5.pdf")});

    // "0": nothing is printed but the cheque, once, in the layout asked.
    copias->setText(QStringLiteral("0"));
    // Reset, because the counter still holds the three jobs of the first print.
    trabalhos = 0;
    clicar(&f, "BtnImprimir");
    EXPECT_EQ(trabalhos, 0);
    f.documento(D::Cheque)->setChecked(true);
    // The layout has to be queued before the click, as the dialog asks for it while printing.
    ui.type(QStringLiteral("2"));
    clicar(&f, "BtnImprimir");
    EXPECT_EQ(trabalhos, 1);
    // One prompt in all, so the expense document printed earlier did not ask for a layout.
    EXPECT_EQ(ui.prompts(), QStringList{kPromptTipoCheque});

    // An empty field is one copy; the value typed is offered next time.
    f.documento(D::DespesaExtra)->setChecked(true);
    copias->setText(QString());
    trabalhos = 0;
    clicar(&f, "BtnImprimir");
    EXPECT_EQ(trabalhos, 1);
    copias->setText(QStringLiteral("2"));
    // Closing the window is what stores the typed number in the context, where the next dialog
    // picks it up.
    f.close();
    EXPECT_EQ(ctx().NumeroCopias, 2);
    TFrmPrepararImpressao outra(pedido(4, 5));
    EXPECT_EQ(outra.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->text(), QStringLiteral("2"));
}

TEST_F(ImpressaoJanela, PdfAsksTheFolderWhenThereIsNone)
{
    mov({.codigo = 6, .rd = 4, .oe = 4, .conta = 10, .chave = 11});
    // Undoes what SetUp() set, so that the dialog has no folder to write to and must ask.
    ctx().CaminhoGeracao.clear();
    ScriptedInteraction ui;
    TFrmPrepararImpressao f(pedido(8, 6));
    // With the question cancelled, nothing may be written. The second click gets the folder as its
    // answer and goes through.
    ui.cancel();
    clicar(&f, "BtnPDF");
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    ui.type(pasta.path());
    clicar(&f, "BtnPDF");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("LC_6.pdf")});
    // The folder answered is kept, so later PDFs go there without asking again.
    EXPECT_EQ(PastaDocumentoPDF(), pasta.path());
}

TEST_F(ImpressaoJanela, ATransferSavedPrintsItsGuideThroughTheDialog)
{
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '1' where CODIGO in (10, 11)"));
    // The paying bank holds the transfer's fonte, as the chart registers it.
    banco().execute(QStringLiteral("update or insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S') "
                                   "matching (PCONTAS, TPPAGO)"));
    ctx().NivelAcesso = 1;
    ctx().CpfOperador = QStringLiteral("52998224725");
    ctx().NomeOperador = QStringLiteral("OPERADOR");
    ctx().BloquearSaldo = QStringLiteral("N");
    ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
    // Set before the form is created, together with the operator's data above, so that the form
    // opens with them in place.
    valoresExecucao().TipoTransferencia = 2;
    // The registry is shared by the whole program, so the entries made here are taken out again at
    // the end of the test.
    registrarJanelasDocumentos();
    ScriptedInteraction ui;
    TEXECaixaTransferenciaEntreContas janela;
    janela.incluir();
    // The transfer as an operator would type it: 250,00 from account 10 to account 11, with fonte
    // 001. The date goes in as plain digits, 15012021.
    const struct {
        const char* nome;
        const char* texto;
    } campos[] = {{"DBEdit3", "10"},       {"DBEdit5", "001"},     {"DBEdit2", "11"},    {"DBEdit10", "11222333000181"},
                  {"DBEdit8", "15012021"}, {"DBEdit14", "000123"}, {"DBEdit9", "250,00"}};
    for (const auto& c : campos)
        janela.findChild<QLineEdit*>(QString::fromLatin1(c.nome))->setText(QString::fromLatin1(c.texto));
    janela.findChild<QPlainTextEdit*>(QStringLiteral("DBMemo1"))
        ->setPlainText(QStringLiteral("TRANSFERENCIA ENTRE CONTAS"));
    bool aberta = false;
    // Must be set before gravar(), because the print dialog opens while that call is still
    // running.
    quandoAbrir(QStringLiteral("TFrmPrepararImpressao"), [&](QWidget* w) {
        aberta = true;
        // The static cast rests on the class name given above, under which this dialog was
        // awaited.
        auto* f = static_cast<TFrmPrepararImpressao*>(w);
        EXPECT_TRUE(f->documento(D::Transferencia)->isChecked());
        clicar(w, "BtnPDF");
        clicar(w, "BtnFechar");
    });
    // Queued for the question asked during the save; without an answer in the script it would have
    // none.
    ui.yes();
    janela.gravar();
    // If the save was refused, the dialog never opened. The recorded messages then say why.
    ASSERT_TRUE(aberta) << ui.messages().join(u'|').toStdString();
    // The code is given on saving, so it is read back from the database and then used to work out
    // the name of the file.
    const int codigo =
        int(banco().value(QStringLiteral("select max(CODIGO) from TBCAIXA where RD = 3 and VALOR = 250")).asInteger());
    const QString pdf = pasta.filePath(QStringLiteral("Transferencia_Controle_%1.pdf").arg(codigo));
    ASSERT_TRUE(QFile::exists(pdf)) << QDir(pasta.path()).entryList().join(u',').toStdString();
    const QString texto = textoPdf(pdf);
    for (const char* s : {"GUIA DE TRANSFERÊNCIA FINANCEIRA", "250,00", "TRANSFERENCIA ENTRE CONTAS"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // Leaves the shared registry and the cash print hook empty, so a later test that saves
    // something does not open a print dialog nobody answers.
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
    janelasExecucao().remove(QStringLiteral("TQrEmi_Empenho"));
    janelasExecucao().remove(QStringLiteral("TQrEmi_Liquidacao"));
    impressaoCaixa() = {};
}

// The tab "EMISSÃO DE GUIAS" of the launcher: a batch row on the launcher's
// period, filter 01 and scope, scripted to PDF; the commitment notes of a
// month chosen in the interval dialog, which leaves the launcher's period alone.
class EmissaoGuiasJanela : public ImpressaoJanela {
protected:
    // Runs after the base, which provides the folder and the copies, and adds the rows of this tab
    // to the launcher.
    void SetUp() override
    {
        ImpressaoJanela::SetUp();
        registrarEmissaoGuias();
    }
    // Opens the tab at index 4 and marks one of its rows. As in clicar(), a missing button ends
    // just this helper.
    static void escolher(TFrmRelatorios& j, const char* botao)
    {
        j.paginas()->setCurrentIndex(4);
        auto* b = j.findChild<QRadioButton*>(QString::fromLatin1(botao));
        ASSERT_TRUE(b) << botao;
        b->setChecked(true);
    }
};

TEST_F(EmissaoGuiasJanela, ABatchRowGoesToOneFileWithTheLaunchersFilters)
{
    // Extra-budget receipts of account 50: one in the work group's bank
    // account, one in another group's, one of another extra-budget account,
    // one of February.
    mov({.codigo = 1, .oe = 2, .conta = 10, .chave = 50, .valor = QStringLiteral("11.00")});
    mov({.codigo = 2, .oe = 2, .conta = 30, .chave = 50, .valor = QStringLiteral("22.00")});
    mov({.codigo = 3, .oe = 2, .conta = 10, .chave = 20, .valor = QStringLiteral("33.00")});
    mov({.codigo = 4, .oe = 2, .conta = 10, .chave = 50, .valor = QStringLiteral("44.00"), .data = QDate(2021, 2, 1)});
    // The launcher takes its period from the competência when it is created, here January 2021.
    TFrmRelatorios j;
    escolher(j, "RadioButton7");
    // Filter 01 holds the extra-budget account for this row. In the next test the same field holds
    // a bank account, so its meaning depends on the row chosen.
    j.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->setText(QStringLiteral("50"));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("n"));
    clicar(&j, "BitBtn1");
    // Fatal on failure, since the first file of the list is opened next.
    ASSERT_EQ(j.arquivosGerados().size(), 1) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(ui.shown().front().caption, QStringLiteral("Guias de Retenção?"));
    const QString pdf = j.arquivosGerados().front();
    // The name is made of the row's title, the competência and the filter, so two runs with
    // different filters do not share a file.
    EXPECT_EQ(QFileInfo(pdf).fileName(),
              QStringLiteral("Emissão de Guias de Receitas Extraorçamentária - por Período_012021_50.pdf"));
    // One page for one guide: a second movement slipping through the filters would also show here.
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString texto = textoPdf(pdf);
    // The codes are printed with leading zeros: movement 1 as 000001 and account 50 as 00050.
    for (const char* dentro : {"GUIA DE RECEITA EXTRAORÇAMENTÁRIA", "Controle 000001", "R$ 11,00", "00050"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(dentro))) << dentro << "\n" << texto.toStdString();
    // Each amount fails a different filter: 22,00 the work group, 33,00 the account and 44,00 the
    // period. The one that turns up tells which filter broke.
    for (const char* fora : {"22,00", "33,00", "44,00"})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(fora))) << fora;

    // A row without a movement in the period writes nothing and says nothing.
    escolher(j, "RadioButton15");
    // Forgets the question of the first run, so the check that nothing was shown speaks of this
    // row alone.
    ui.clear();
    clicar(&j, "BitBtn1");
    // Still the one file of the first run.
    EXPECT_EQ(j.arquivosGerados().size(), 1);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(EmissaoGuiasJanela, TheRevenueOfOneCodeTakesTheBankAccountOfFilterOne)
{
    // Revenue of the code in two bank accounts of the work group.
    mov({.codigo = 1, .conta = 10, .valor = QStringLiteral("11.00")});
    mov({.codigo = 2, .conta = 11, .valor = QStringLiteral("22.00")});
    TFrmRelatorios j;
    escolher(j, "RadioButton10");
    j.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->setText(QStringLiteral("11"));
    j.findChild<QLineEdit*>(QStringLiteral("MaskEdit2"))->setText(QStringLiteral("1112500000"));
    ScriptedInteraction ui;
    // Two answers in the order they are asked: a typed "n" and then a "no".
    ui.type(QStringLiteral("n")).no();
    clicar(&j, "BitBtn1");
    ASSERT_EQ(j.arquivosGerados().size(), 1) << ui.messages().join(u'|').toStdString();
    const QString texto = textoPdf(j.arquivosGerados().front());
    // Both receipts have the same code, month and work group and differ in bank account, so
    // keeping 22,00 and dropping 11,00 can only come from filter 01.
    EXPECT_TRUE(texto.contains(QStringLiteral("22,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("11,00")));
}

TEST_F(EmissaoGuiasJanela, NotesOfTheMonthChosenInTheIntervalDialogLeaveTheLaunchersPeriod)
{
    // Three commitments, of which one passes: the first is of January and the third of another
    // block of numbers.
    empenho(1000001, QStringLiteral("10.00"), QStringLiteral("012021"));
    empenho(1000002, QStringLiteral("20.00"), QStringLiteral("022021"));
    empenho(2000002, QStringLiteral("30.00"), QStringLiteral("022021")); // another work group's block
    TFrmRelatorios j;
    escolher(j, "RadioButton16");
    bool intervalo = false, impressao = false;
    quandoAbrir(QStringLiteral("TFrmIntervaloEmpenho"), [&](QWidget* w) {
        intervalo = true;
        // The interval is given by dates, the whole of February, while the launcher itself stands
        // at January.
        w->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->setChecked(true);
        w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2021, 2, 1));
        w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(QDate(2021, 2, 28));
        // Set from inside the first callback and before the confirming click, since the print
        // dialog opens as a result of that click.
        quandoAbrir(QStringLiteral("TFrmPrepararImpressao"), [&](QWidget* p) {
            impressao = true;
            EXPECT_TRUE(static_cast<TFrmPrepararImpressao*>(p)->documento(D::Empenho)->isChecked());
            clicar(p, "BtnPDF");
            clicar(p, "BtnFechar");
        });
        clicar(w, "BitBtn1");
    });
    ScriptedInteraction ui;
    clicar(&j, "BitBtn1");
    // Checked in the order the dialogs open, so a failure tells how far the sequence got.
    ASSERT_TRUE(intervalo);
    ASSERT_TRUE(impressao) << ui.messages().join(u'|').toStdString();
    // The file name carries the number of the commitment, so the exact listing shows that neither
    // of the other two was printed.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("Empenho_1000002.pdf")});
    const QString texto = textoPdf(pasta.filePath(QStringLiteral("Empenho_1000002.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("NOTA DE EMPENHO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Número: 1000002"))) << texto.toStdString();
    // The launcher keeps its own period: January of its competência.
    EXPECT_EQ(j.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(), QDate(2021, 1, 1));
    EXPECT_EQ(j.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->date(), QDate(2021, 1, 31));
    // The dates on screen and the filter behind them are checked separately, as a later batch row
    // would use the filter.
    EXPECT_EQ(j.filtro().inicio, QDate(2021, 1, 1));
    EXPECT_EQ(j.filtro().fim, QDate(2021, 1, 31));
}

} // namespace

} // namespace tavrin::test
