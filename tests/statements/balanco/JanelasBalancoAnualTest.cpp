// The annual-balance launcher and the RGPS grid driven through their
// controls, offscreen: the ribbon's level rule, the tick buttons, a PDF run
// read back, a failing step, the annual-accounts file without a choice,
// and the grid's saves.
#include "BancoTeste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include "shell/forms/TFrmPrincipal.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/balanco/TdmSiai.h"
#include "statements/balanco/forms/RegistroBalancoAnual.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"
#include "statements/balanco/forms/TFrmSIAI_RGPS.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tavrin::test {

namespace {

// A two-page report of the annual-accounts frame.
class AnexoDuasPaginas : public report::FramedReport {
public:
    // Sixty rows of height 5 need more room than one page of the frame gives, so the footer reads
    // "Página : 1/2" in the test that prints this report.
    AnexoDuasPaginas() : FramedReport(report::HeaderVariant::Anual)
    {
        auto rows = std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("N")});
        for (int i = 0; i < 60; ++i)
            rows->addRow({db::Value(i)});
        setRows(rows);
        detail.height = 5;
        detail.field(0, 0, 40, 4, QStringLiteral("N"));
    }
};

class JanelasBalancoAnual : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = QStringLiteral("52998224725");
        // Month then year: the launcher shows this value as 03/2021, file names end in _032021 and
        // the report prints 2021 as the year.
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().UltimaAtualizacao = 99;
        ctx().NotaRodape = QStringLiteral("Nota do sistema.");
        // Generated files go to this test's own folder, which is also where arquivo() looks for
        // them.
        ctx().CaminhoGeracao = dir_.path();
        // Starting from an empty table lets the grid test count the rows its window saved and
        // nothing else.
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        // The monthly "Atualizar" has run: a revenue total is stored.
        banco().execute(QStringLiteral("delete from TBRECFOR"));
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORLEI) values ('1000000000', 0)"));
    }
    // The context must not keep a path to dir_, whose folder is deleted with the fixture right
    // after this.
    void TearDown() override { ctx().CaminhoGeracao.clear(); }
    // A control that is not found is reported by name, but the null pointer is still returned.
    // Callers that use the result at once need a name that exists in the window.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    static QCheckBox* caixa(QWidget* w, const QString& nome) { return w->findChild<QCheckBox*>(nome); }
    // click() runs the connected slots before it returns, so a test can check files, ticks and
    // messages on the next line.
    static void clicar(QWidget* w, const char* nome) { achar<QPushButton>(w, nome)->click(); }
    QString arquivo(const QString& nome) const { return QDir(dir_.path()).filePath(nome); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(JanelasBalancoAnual, TheRibbonOpensTheLauncherForLevelsOneAndTwoAndAPdfIsWritten)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasBalancoAnual(principal);
    QStringList abertas;
    // The timer is queued before the action is triggered, because the modal launcher holds up the
    // caller until it closes; the timer then fires inside the launcher's event loop. emitir is
    // captured by value since the parameter is gone by that time, while the other captures live as
    // long as the test.
    const auto aoAbrir = [&](bool emitir) {
        QTimer::singleShot(0, [&, emitir] {
            auto* tela = qobject_cast<TFrmBalancoAnual*>(QApplication::activeModalWidget());
            // With no launcher on screen nothing is recorded, which is how a refused level leaves
            // the list empty.
            if (!tela)
                return;
            abertas << tela->windowTitle();
            if (emitir) {
                caixa(tela, QStringLiteral("CheckBox9"))->setChecked(true);
                clicar(tela, "BitBtn1");
            }
            // Closing the launcher ends its modal loop and lets executarAcao return; without this
            // the test would hang.
            tela->reject();
        });
    };
    for (int nivel : {3, 4}) {
        ctx().NivelAcesso = nivel;
        aoAbrir(false);
        principal.executarAcao(QStringLiteral("Action3"));
        // No modal loop ran for these levels, so the queued timer is still pending. It has to fire
        // here, or it would go off in the next launcher and add a title that belongs to no level.
        QApplication::processEvents();
    }
    EXPECT_TRUE(abertas.isEmpty());
    for (int nivel : {2, 1}) {
        ctx().NivelAcesso = nivel;
        // Only level 1 prints, so the PDF read below comes from a single run, while both levels
        // add a title.
        aoAbrir(nivel == 1);
        principal.executarAcao(QStringLiteral("Action3"));
    }
    EXPECT_EQ(abertas,
              (QStringList{QStringLiteral("Emissão do Balanço Anual"), QStringLiteral("Emissão do Balanço Anual")}));
    const QString pdf = arquivo(QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM ARRECADADA_032021.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM ARRECADADA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("EXERCICIO: 2021")));
    // No folder was asked: the unit's generation folder was there.
    for (const auto& s : ui.shown())
        EXPECT_NE(s.kind, Shown::Folder);
    EXPECT_FALSE(ctx().ImprimirDataHora);
}

TEST_F(JanelasBalancoAnual, TheTickButtonsActOnTheGeneralTabOnly)
{
    TFrmBalancoAnual janela;
    janela.show();
    auto* abas = achar<QTabWidget>(&janela, "PageControl1");
    ASSERT_EQ(abas->count(), 3);
    EXPECT_EQ(abas->currentIndex(), 0);
    EXPECT_EQ(achar<QLabel>(&janela, "Label1")->text(), QStringLiteral("03/2021"));
    // CheckBox37 is ticked by hand as a witness: it is outside what the two tick buttons change,
    // so it must survive both of them.
    caixa(&janela, QStringLiteral("CheckBox37"))->setChecked(true);
    abas->setCurrentIndex(1);
    // With the second tab in front the button must change nothing, so the set still holds
    // CheckBox37 alone.
    clicar(&janela, "BitBtn6");
    EXPECT_TRUE(janela.marcados() == QSet<QString>{QStringLiteral("CheckBox37")});
    abas->setCurrentIndex(0);
    clicar(&janela, "BitBtn6");
    QSet<QString> esperadas{QStringLiteral("CheckBox37")};
    // Boxes 1 to 10 and 15 to 23 are expected, 19 in all and 20 with CheckBox37. Boxes 11 to 14
    // stay out, and so does 24 although it is enabled.
    for (int n = 1; n <= 23; ++n)
        if (n < 11 || n > 14)
            esperadas.insert(QStringLiteral("CheckBox%1").arg(n));
    EXPECT_EQ(janela.marcados(), esperadas);
    clicar(&janela, "BitBtn3");
    EXPECT_EQ(janela.marcados(), QSet<QString>{QStringLiteral("CheckBox37")});
    EXPECT_FALSE(caixa(&janela, QStringLiteral("CheckBox11"))->isEnabled());
    EXPECT_TRUE(caixa(&janela, QStringLiteral("CheckBox24"))->isEnabled());
}

TEST_F(JanelasBalancoAnual, PdfFilesByTitleAndAFailingStepLeavesTheLauncherEnabled)
{
    ScriptedInteraction ui;
    TFrmBalancoAnual janela;
    janela.show();
    // The factory captures this flag by reference, so setting it later makes step 8 fail without
    // installing another factory.
    bool falhar = false;
    janela.fabrica = [&](db::Database& b, const PassoBalanco& p, const ExecucaoPasso& e) {
        if (p.numero == 8 && falhar)
            throw std::runtime_error("Falha na impressão do anexo.");
        // The explicit conversion to the base pointer gives this return the same type as the
        // default layout's, which a lambda with a deduced return type requires.
        if (p.numero == 1)
            return std::unique_ptr<report::FramedReport>(std::make_unique<AnexoDuasPaginas>());
        return layoutPadraoBalanco(b, p, e);
    };
    const QString titulo1 = QStringLiteral("DEMONSTRATIVO DA RECEITA E DESPESA SEGUNDO A CATEGORIA ECONÔMICA");
    // Both passes write the same file names, so the second one also shows that an existing PDF is
    // replaced: the emission date must appear only then.
    for (bool dataHora : {false, true}) {
        caixa(&janela, kCaixaDataHora)->setChecked(dataHora);
        // The boxes are ticked again on each pass because a finished step unticks its own, as the
        // empty set at the end of the loop confirms.
        caixa(&janela, QStringLiteral("CheckBox1"))->setChecked(true);
        caixa(&janela, QStringLiteral("CheckBox2"))->setChecked(true);
        clicar(&janela, "BitBtn1");
        // The first step's file ends in _PCA where the second step's ends in the month and year.
        const QString t = pdfText(arquivo(titulo1 + QStringLiteral("_PCA.pdf")));
        EXPECT_TRUE(t.contains(report::kLinhaPrestacaoContas)) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Página : 1/2")));
        EXPECT_TRUE(t.contains(QStringLiteral("EXERCÍCIO:2021")));
        EXPECT_EQ(t.contains(QStringLiteral(" Data de emissão: ")), dataHora);
        EXPECT_TRUE(QFileInfo::exists(
            arquivo(QStringLiteral("ANEXO II - ESPECIFICAÇÃO DA RECEITA - LEI 4320 de 1964_032021.pdf"))));
        EXPECT_TRUE(janela.marcados().isEmpty());
    }

    falhar = true;
    for (const char* c : {"CheckBox1", "CheckBox8", "CheckBox9"})
        caixa(&janela, QString::fromLatin1(c))->setChecked(true);
    clicar(&janela, "BitBtn5");
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Falha na impressão do anexo.")});
    // Step 1 finished and lost its tick. Step 8 threw, so it and step 9 after it stay ticked,
    // ready for another run.
    EXPECT_EQ(janela.marcados(), (QSet<QString>{QStringLiteral("CheckBox8"), QStringLiteral("CheckBox9")}));
    EXPECT_TRUE(achar<QPushButton>(&janela, "BitBtn5")->isEnabled());
    EXPECT_TRUE(caixa(&janela, QStringLiteral("CheckBox8"))->isEnabled());
    // Controls come back after the failure, but a box that is not on offer must stay disabled.
    EXPECT_FALSE(caixa(&janela, QStringLiteral("CheckBox13"))->isEnabled());
}

TEST_F(JanelasBalancoAnual, TheXmlWithTheUnitChoiceCancelledWritesNothing)
{
    ScriptedInteraction ui;
    int chamadas = 0;
    // One expression counts the call and builds a result that is true, so a call made by mistake
    // would look like a success and show up in the counter.
    GerarXMLContasAnuais() = [&](const QString&, const QString&) { return ResultadoXMLContasAnuais(++chamadas > 0); };
    TFrmBalancoAnual janela;
    // An empty optional stands for the user cancelling the choice of units.
    janela.escolherUnidades = [] { return std::optional<QString>(); };
    janela.show();
    clicar(&janela, "BitBtn2");
    // The hook outlives this test and refers to a local counter, so it is cleared before the
    // checks.
    GerarXMLContasAnuais() = nullptr;
    EXPECT_EQ(chamadas, 0);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(JanelasBalancoAnual, TheRgpsGridSavesOnCancelAndOnTabChange)
{
    ScriptedInteraction ui;
    // The column name is put into the text because SQL cannot bind an identifier; the other values
    // are bound. SEQUENCIA counts from 1, so grid row 0 is read with seq 1.
    const auto valor = [&](const char* tipo, int seq, const char* coluna) {
        return banco()
            .value(QStringLiteral("select %1 from TBREL_CONTABIL where RELATORIO = 1000 and TIPO = :t and "
                                  "SEQUENCIA = :s")
                       .arg(QLatin1String(coluna)),
                   {{"t", QString::fromLatin1(tipo)}, {"s", seq}})
            .asString();
    };
    {
        TFrmSIAI_RGPS janela;
        janela.show();
        EXPECT_EQ(achar<QTableWidget>(&janela, "DBGrid1")->verticalHeaderItem(12)->text(),
                  QStringLiteral("13° Salário"));
        // Typed in Brazilian format, the amount is stored with a decimal point: 1.234,56 in column
        // 0 becomes 1234.56 in VALOR01.
        achar<QTableWidget>(&janela, "DBGrid1")->item(0, 0)->setText(QStringLiteral("1.234,56"));
        achar<QTableWidget>(&janela, "DBGrid2")->item(1, 6)->setText(QStringLiteral("15/02/2021"));
        // Changing tab is the only save so far, so the two values read next can only come from it.
        achar<QTabWidget>(&janela, "PageControl1")->setCurrentIndex(1);
        EXPECT_EQ(valor("A", 1, "VALOR01"), QStringLiteral("1234.56"));
        EXPECT_EQ(valor("B", 2, "REFERENCIA2"), QStringLiteral("15/02/2021"));
        // This edit comes after the tab change, so only the BitBtn2 click can store it: row 12,
        // column 4 is SEQUENCIA 13, VALOR05.
        achar<QTableWidget>(&janela, "DBGrid2")->item(12, 4)->setText(QStringLiteral("10,00"));
        clicar(&janela, "BitBtn2");
    }
    EXPECT_EQ(valor("B", 13, "VALOR05"), QStringLiteral("10.00"));
    // Two grids of 13 lines give 26 rows; saving twice must update them, not add a second set.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 1000")).asInt(), 26);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The due and transfer dates are typed through the mask, digits only with
// the slashes in place; a day that does not exist, or a date left half
// typed, is refused naming the month and the column, and the line keeps
// what it held (the annual-accounts file would send it as 01/01/1900).
TEST_F(JanelasBalancoAnual, TheRgpsDatesAreTypedWholeAndRealOrRefused)
{
    ScriptedInteraction ui;
    const auto data = [&](const char* tipo, int seq, const char* coluna) {
        return banco()
            .value(QStringLiteral("select %1 from TBREL_CONTABIL where RELATORIO = 1000 and TIPO = :t and "
                                  "SEQUENCIA = :s")
                       .arg(QLatin1String(coluna)),
                   {{"t", QString::fromLatin1(tipo)}, {"s", seq}})
            .asString();
    };
    struct Caso {
        // Both count from 0: row 1 is Fevereiro and is stored as SEQUENCIA 2, and columns 5 and 6
        // are the due and transfer dates.
        int linha, coluna;
        const char* teclas;
        const char* guardado; // in the cell and, after "&Gravar", in REFERENCIA1 / REFERENCIA2
        const char* recusado; // the text quoted in the refusal, none when taken
        const char* mes;
    };
    // Each case uses its own row, so one save at the end can check them all. The refused ones
    // expect 01/01/1900, the value the cell already held.
    const Caso casos[] = {
        {2, 5, "05032021", "05/03/2021", nullptr, nullptr},
        {3, 6, "ab15012022", "15/01/2022", nullptr, nullptr}, // letters do not go in
        {1, 5, "31022021", "01/01/1900", "31/02/2021", "Fevereiro"},
        {12, 6, "0503", "01/01/1900", "05/03/", "13° Salário"},
    };
    TFrmSIAI_RGPS janela;
    janela.show();
    QTableWidget* g = achar<QTableWidget>(&janela, "DBGrid1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        // Messages pile up over the cases, so each case compares against the count before its own
        // typing.
        const int antes = int(ui.messages().size());
        g->setCurrentCell(c.linha, c.coluna);
        g->editItem(g->item(c.linha, c.coluna));
        QLineEdit* editor = nullptr;
        // An editor closed in an earlier case may still be a child of the viewport until Qt
        // deletes it, so the visible one is taken.
        for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->inputMask().startsWith(QStringLiteral("99/99/9999")));
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        // A masked field keeps its slashes when emptied and takes keys at the cursor, so typing
        // has to start from position 0.
        editor->setCursorPosition(0);
        QTest::keyClicks(editor, QString::fromLatin1(c.teclas));
        // Leaving the cell closes the editor and hands over its text, which is when the date is
        // accepted or refused.
        g->setCurrentCell(c.linha, 0);
        EXPECT_EQ(g->item(c.linha, c.coluna)->text(), QString::fromLatin1(c.guardado));
        if (c.recusado) {
            // This must stop the test on failure, since the next check reads the last message.
            ASSERT_EQ(int(ui.messages().size()), antes + 1);
            EXPECT_EQ(ui.messages().back(),
                      kMsgDataRGPSInvalida.arg(QString::fromLatin1(c.recusado), QString::fromUtf8(c.mes),
                                               c.coluna == 5 ? QStringLiteral("Data do Vencimento")
                                                             : QStringLiteral("Data do Repasse")));
        } else {
            EXPECT_EQ(int(ui.messages().size()), antes);
        }
    }
    clicar(&janela, "BitBtn1");
    // The table must agree with the cells, so a refused date must not reach it through the save
    // either.
    for (const Caso& c : casos)
        EXPECT_EQ(data("A", c.linha + 1, c.coluna == 5 ? "REFERENCIA1" : "REFERENCIA2"),
                  QString::fromLatin1(c.guardado))
            << c.teclas;
}

} // namespace tavrin::test
