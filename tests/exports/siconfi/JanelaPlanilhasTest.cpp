// "Planilhas XLS" driven offscreen, its dialogs answered by a script: the
// ribbon opens it by class name; a competência outside 2018-2020, an .xls
// workbook, a file that is no workbook and a "no" leave the chosen file as
// it was; a workbook without the variações sheet is filled with the failure
// listed before the closing message.
#include "PlanilhaDCATeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "exports/forms/RegistroJanelasExportacao.h"
#include "exports/forms/TFrmPlanilhas.h"
#include "exports/siconfi/PreenchimentoDCA.h"
#include "office/FormulasPlanilha.h"
#include "office/XlsxReader.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// A file that cannot be opened reads as empty bytes, the same as a file of length zero. Comparing
// contents alone would therefore miss the loss of an empty file, and the callers also compare the
// folder listing.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failed open ends only this helper and marks the
// test as failed, while the caller goes on. The destructor of f flushes and closes the file on
// return.
void gravar(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// The refusals and the ribbon touch no database.
class JanelaPlanilhasSemBanco : public ::testing::Test {
protected:
    void SetUp() override { ctx().CompetenciaAtual = QStringLiteral("122020"); }
    QString caminho(const char* nome) const { return dir_.filePath(QString::fromLatin1(nome)); }
    // Sorted by name, so two listings compare directly. Hidden files are included so that a
    // temporary or lock file left beside the workbook would show up as a difference.
    QStringList arquivos() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // click() runs the window's handler before it returns, so the dialog answers must be scripted
    // before this call.
    static void gerar(TFrmPlanilhas& janela)
    {
        auto* b = janela.findChild<QPushButton*>(QStringLiteral("btnGerar"));
        ASSERT_TRUE(b);
        b->click();
    }

    // googletest builds a new fixture object for each test, so each one starts with an empty
    // folder that goes away with the fixture.
    QTemporaryDir dir_;
};

class JanelaPlanilhas : public JanelaPlanilhasSemBanco {
protected:
    // Runs once for the whole suite: its tests share one database and one set of entries, so a
    // test that changed the ledger would alter the sums the others expect.
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        CriarBancoAno(BancoAno(), pasta_->path() + QStringLiteral("ano-janela.fdb"), 2020);
        // A variação and its asset, as a month's entry leaves them, and a
        // variação of the one 2020 prefix the sheet has no row for.
        struct Linha {
            const char* conta;
            int dc;
            int valor;
        };
        // The braced list is evaluated left to right, so PAR sees the number already incremented:
        // rows 1 and 2 give (1+1)/2 = 1 and (2+1)/2 = 1, rows 3 and 4 give 2. Each pair holds a
        // debit and a credit of equal value.
        int numero = 0;
        for (const Linha& l : {Linha{"311110100", 1, 1500}, Linha{"111110100", 2, 1500}, Linha{"412210100", 2, 250},
                               Linha{"111110100", 1, 250}})
            BancoAno().execute(
                QStringLiteral(
                    "insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, "
                    "VALOR, EXTRA, MMAA, MSC_FP, PAR) values (:n, :conta, '2020-03-10', 1, 2, 'Lançamento de "
                    "março', :dc, :valor, '2', '032020', '1', :par)"),
                {{"n", ++numero},
                 {"conta", QString::fromLatin1(l.conta)},
                 {"dc", l.dc},
                 {"valor", l.valor},
                 {"par", (numero + 1) / 2}});
    }
    static void TearDownTestSuite()
    {
        // The database file lies inside the folder, so the connection closes before the folder is
        // removed.
        BancoAno().disconnect();
        pasta_.reset();
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> JanelaPlanilhas::pasta_;

} // namespace

TEST_F(JanelaPlanilhasSemBanco, RefusalsLeaveTheChosenFileAsItWas)
{
    const QString dca = caminho("dca.xlsx"), xls = caminho("dca.xls"), texto = caminho("texto.xlsx");
    ASSERT_TRUE(escreverPlanilhaDCA(dca, *anoDCA(2020)));
    gravar(xls, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    // Plain text under an .xlsx name gets past the check on the extension and fails only once the
    // filling has begun.
    gravar(texto, "Exercício;Valor\r\n2020;1500,00\r\n");
    const QStringList nomes = arquivos();
    // The cases run one after another on the same files, so each is compared with this one
    // snapshot; a change made by an early case would also fail the later ones.
    std::map<QString, QByteArray> antes;
    for (const QString& n : nomes)
        antes[n] = conteudo(dir_.filePath(n));

    struct Caso {
        const char* nome;
        const char* competencia;
        std::function<void(ScriptedInteraction&)> respostas;
        QStringList mensagens;
        int perguntas;
    };
    // The message lists show how far each case gets. An exercise without a sheet stops before the
    // question, "no" stops without a message, a cancelled choice stops after the request to
    // select, .xls is refused before the start message, and the text file fails after it.
    const Caso casos[] = {
        {"exercício sem planilha", "032021", [](ScriptedInteraction&) {}, {kMsgDCAExercicio.arg("2021")}, 0},
        {"não", "122020", [](ScriptedInteraction& s) { s.no(); }, {}, 1},
        {"escolha cancelada", "122020", [](ScriptedInteraction& s) { s.yes().cancel(); }, {kMsgDCASelecione}, 1},
        {".xls",
         "122020",
         [&](ScriptedInteraction& s) { s.yes().type(xls); },
         {kMsgDCASelecione, kMsgDCAFormatoXls.arg("dca.xls")},
         1},
        {"não é planilha",
         "122020",
         [&](ScriptedInteraction& s) { s.yes().type(texto); },
         {kMsgDCASelecione, kMsgDCAInicio, kMsgDCAFalhou},
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        ScriptedInteraction ui;
        c.respostas(ui);
        TFrmPlanilhas janela;
        gerar(janela);
        EXPECT_EQ(ui.messages(), c.mensagens);
        EXPECT_EQ(ui.questions().size(), c.perguntas);
        // front() needs a non-empty list, and the case of 2021 asks nothing.
        if (c.perguntas)
            EXPECT_EQ(ui.questions().front(), kMsgDCAGerarPrimeiro);
        // An answer left in the script would mean that the window stopped earlier than the case
        // intends.
        EXPECT_EQ(ui.pending(), 0u);
        EXPECT_EQ(arquivos(), nomes);
        for (const auto& [n, dados] : antes)
            EXPECT_EQ(conteudo(dir_.filePath(n)), dados) << n.toStdString();
    }
}

TEST_F(JanelaPlanilhas, WorkbookWithoutVariacoesIsFilledWithTheFailureListed)
{
    const AnoDCA& ano = *anoDCA(2020);
    const QString dca = caminho("sem-hi.xlsx");
    // The third argument names the sheet to leave out of the workbook.
    ASSERT_TRUE(escreverPlanilhaDCA(dca, ano, kFolhaDCA_HI));
    ScriptedInteraction ui;
    ui.yes().type(dca);
    TFrmPlanilhas janela;
    EXPECT_EQ(janela.findChild<QRadioButton*>(QStringLiteral("rbDCA"))->text(), QStringLiteral("SICONFI - DCA"));
    EXPECT_TRUE(janela.findChild<QRadioButton*>(QStringLiteral("rbDCA"))->isChecked());
    EXPECT_EQ(janela.findChild<QPushButton*>(QStringLiteral("btnGerar"))->text(),
              QStringLiteral("&Gerar Planilha XLS"));
    janela.show();
    // The result of save() is not checked, so a machine where the picture cannot be written still
    // passes.
    janela.grab().save(QStringLiteral("/tmp/dca1-planilhas.png"));
    gerar(janela);
    // One sheet's failure does not end the filling, as the closing message still follows. The list
    // is exact: the 250 on 41221 gets no message of its own when its whole sheet is absent.
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgDCASelecione, kMsgDCAInicio,
                           QStringLiteral("Erro ao preencher a planilha DCA-Anexo I-HI"), kMsgDCAPreenchida}));
    ASSERT_GE(ui.shown().size(), 2u);
    const office::Workbook wb = office::Workbook::open(dca);
    const office::Sheet& ab = wb.sheet(0);
    // The ledger does hold variações of 1500 and 250, yet the result row reads 0 when there is no
    // variações sheet to give a result.
    EXPECT_EQ(ab.text(ano.linhaResultadoAB, 2), "0");
    // Debit 250 less credit 1500 gives -1250.
    EXPECT_EQ(ab.text(25, 2), "-1250"); // 11111: a credit and a debit
    EXPECT_EQ(ab.text(950, 2), "-1250");
    EXPECT_EQ(arquivos(), QStringList{"sem-hi.xlsx"});
}

TEST_F(JanelaPlanilhas, AnAmountWithoutARowIsNamedAndNotWritten)
{
    const QString dca = caminho("dca.xlsx");
    ASSERT_TRUE(escreverPlanilhaDCA(dca, *anoDCA(2020)));
    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), QStringLiteral("122020"), dca);
    EXPECT_EQ(r.erros, QStringList{kMsgDCAContaSemLinha.arg("41221", "250,00", kFolhaDCA_HI).arg(2020)});
    const office::Sheet& hi = office::Workbook::open(dca).sheet(6);
    EXPECT_EQ(hi.text(25, 2), "1500");
    // A filled cell shows its sum, as row 25 does with 1500; 7777 in both neighbours shows that
    // the 250 was not put on a nearby row instead.
    EXPECT_EQ(hi.text(700, 2), "7777"); // 41211, the row before
    EXPECT_EQ(hi.text(706, 2), "7777"); // 41311, the row after
}

TEST_F(JanelaPlanilhasSemBanco, TheRibbonOpensItByClassName)
{
    ScriptedInteraction ui;
    ctx().NivelAcesso = 1;
    TFrmPrincipal principal;
    registrarJanelasExportacao(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmPlanilhas")));
    QString aberta;
    // The action is expected to block in the modal window's own event loop, where this timer still
    // fires and closes it. Should the window never appear, aberta stays empty and the title check
    // fails.
    QTimer fechar;
    fechar.setInterval(10);
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TFrmPlanilhas*>(QApplication::activeModalWidget())) {
            aberta = w->windowTitle();
            w->reject();
        }
    });
    fechar.start();
    principal.executarAcao(QStringLiteral("Financeiro")); // "Planilhas XLS"
    fechar.stop();
    EXPECT_EQ(aberta, QStringLiteral("Planilhas .XLS")); // the window over the ribbon item "Planilhas XLS"
}

} // namespace tavrin::test
