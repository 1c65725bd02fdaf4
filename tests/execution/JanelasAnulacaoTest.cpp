// The liquidation, reversal, annulment and inquiry windows and the
// commitment list's own buttons, driven through their controls offscreen.
#include "MovimentosTeste.h"

#include "ControlesTeste.h"

#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/ExclusaoEmpenho.h"
#include "execution/Liquidacao.h"
#include "execution/MultiplosEmpenhos.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/JanelasEmpenho.h"
#include "execution/forms/TFrmConsultarEmpenho.h"
#include "execution/forms/TFrmConsultarFineceiro.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TFrmEstornoEmpenho.h"
#include "execution/forms/TFrmEstornoLiquidacao.h"
#include "execution/forms/TFrmLiquidacao.h"
#include "execution/forms/TFrmSelecionar.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/ComboLookup.h"
#include "report/Render.h"
#include "report/Report.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>

namespace tavrin::test {

namespace {

// Runs the execution windows offscreen against the test database: each test seeds rows, sets the
// session context, opens a window, works its controls by object name and then compares labels,
// messages and stored rows. SetUp restores the session values the windows read, so a test that
// needs another state, access level or chosen commitment sets it before building its window.
// ScriptedInteraction takes the place of the operator's dialogs: answers are queued before the
// click that asks for them, and clear() drops earlier messages so that the next check sees just
// the new ones. Printing goes through callbacks the tests replace, either with nothing or with a
// PDF whose text can be read.
class JanelasMovimento : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // A reversal row names the liquidation it undoes, so the reversals go first. Both tables
        // are emptied before the base SetUp does its own preparation.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        // Set after the base SetUp, so these values are the ones the test starts with. The dates
        // in the tests assume the competência 02/2021: 20/02/2021 lies inside it and 01/03/2021
        // just outside.
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        ctx().DataProcessamento.clear();
        // A number other than zero makes the liquidation window open directly on that commitment.
        // Zero keeps a choice made by one test from reaching the next.
        ctx().NumeroEmpenhoSelecionado = 0;
        // The state decides which document types the liquidation window offers; the Paraíba test
        // overrides it.
        ctx().TituloEstado = QStringLiteral("ESTADO DE PERNAMBUCO");
    }
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        // A missing control is reported by its name and the null pointer is still returned: a
        // fatal ASSERT can't be used in a function that returns a value. Renaming a control in a
        // window therefore means changing the name here too.
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    static void sair(QLineEdit* e, const QString& texto)
    {
        // Stands in for typing a text and leaving the field, without needing focus. setText()
        // emits no editingFinished and resets the modified flag, so both are supplied by hand; the
        // flag has to be raised before the signal, for handlers that look at it.
        e->setText(texto);
        e->setModified(true);
        emit e->editingFinished();
    }
    // Reads a single value, so it suits queries such as a count, which give one row and one
    // column.
    static int contar(const QString& sql) { return banco().value(sql).asInt(); }
    // The document type "OUTROS" (38) of the list every state but Paraíba
    // is offered.
    static void tipoOutros()
    {
        // The matching clause makes the call repeatable: a row already stored under code 38 and
        // this UF is updated instead of inserted twice. It has to run before the liquidation
        // window is built for the type to be in its list.
        banco().execute(QStringLiteral("update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (38, 'OUTROS', "
                                       "'RN') matching (CODIGO, UF)"));
    }
};

// Follows one annulment from entry to storage: the balance to pay is the ceiling, a larger value
// is refused and replaced by that ceiling, and a smaller one is saved.
TEST_F(JanelasMovimento, AnAnnulmentTypedCappedAndSaved)
{
    empenho(1000001, "1000.00", "022021");
    ScriptedInteraction ui;
    TFrmEstornoEmpenho janela;
    // Saving can lead to the printing of the annulment; the empty callback keeps the test from
    // producing a document.
    janela.imprimirAnulacao = [](int) {};
    janela.show();
    achar<QPushButton>(&janela, "BitBtn3")->click();
    sair(achar<QLineEdit>(&janela, "DBEdit1"), QStringLiteral("1000001"));
    EXPECT_EQ(achar<QLabel>(&janela, "lbSaldoPagar")->text(), u"1.000,00");
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "DBMemo1")->toPlainText(), kMotivoAnulacaoInicial);
    sair(achar<QLineEdit>(&janela, "DBEdit2"), QStringLiteral("20/02/2021"));
    auto* valor = achar<QLineEdit>(&janela, "DBEdit3");
    // 1.200,00 is more than the 1.000,00 still to pay, so leaving the field gives the message and
    // puts the value back to 1.000,00.
    sair(valor, QStringLiteral("1.200,00"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgAnulacaoSaldoPagar});
    EXPECT_EQ(valor->text(), u"1.000,00");
    sair(valor, QStringLiteral("250,00"));
    // The refusal above is dropped here, so the empty message list checked after the save speaks
    // for the save alone. The single yes answers its confirmation.
    ui.clear();
    ui.yes();
    achar<QPushButton>(&janela, "BitBtn5")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    const auto a = lerAnulacao(banco(), 1000001);
    // Fatal, because the optional is dereferenced on the next line.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->VALOR, dinheiro("250.00"));
    // The grid is checked as well as the table: the window must show the new annulment without
    // being reopened.
    EXPECT_EQ(achar<QTableView>(&janela, "DBGrid1")->model()->rowCount(), 1);
}

TEST_F(JanelasMovimento, AReversalTypedSavedAndItsVoucherPrinted)
{
    empenho(1000001, "1000.00", "022021");
    // The parcel is written straight to the table, which fixes the two facts the test relies on:
    // its date, 12/02/2021, is the earliest a reversal may have, and its value, 500, is what the
    // window proposes to reverse.
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                                   "DATACAD, OPERADOR) values (1, 1000001, 1, '2021', '2021-02-12', 500, '02001', "
                                   "'022021', current_date, '52998224725')"));
    ScriptedInteraction ui;
    TFrmEstornoLiquidacao janela;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("estorno.pdf"));
    // The voucher is rendered to a file in a temporary directory that is removed with the test.
    // The lambda holds references to locals, so it can be used just while this test runs.
    janela.emitirGuia = [&](report::Report& r) { report::writePdf(r.prepare(), pdf); };
    janela.show();
    achar<QPushButton>(&janela, "BitBtn3")->click();
    // The commitment number is filled in without leaving it; leaving the parcel number afterwards
    // is what makes the window look up the liquidation, when both parts of its key are present.
    achar<QLineEdit>(&janela, "DBEdit1")->setText(QStringLiteral("1000001"));
    sair(achar<QLineEdit>(&janela, "DBEdit2"), QStringLiteral("1"));
    EXPECT_EQ(achar<QLabel>(&janela, "lbLiquidacao")->text(), u"0000001");
    auto* valor = achar<QLineEdit>(&janela, "DBEdit5");
    EXPECT_EQ(valor->text(), u"500,00");
    // One day before the liquidation of 12/02/2021, so the date is refused with a message that
    // quotes the liquidation's date. The 20/02/2021 typed next is accepted.
    sair(achar<QLineEdit>(&janela, "DBEdit4"), QStringLiteral("11/02/2021"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("A data do estorno deve ser maior ou igual que a data da "
                                                        "liquidação.\nData da Liquidação: 12/02/2021")});
    sair(achar<QLineEdit>(&janela, "DBEdit4"), QStringLiteral("20/02/2021"));
    sair(valor, QStringLiteral("120,00"));
    achar<QPlainTextEdit>(&janela, "DBMemo1")->setPlainText(QString(50, QLatin1Char('M')));
    ui.clear();
    ui.yes().yes(); // confirm; print
    achar<QPushButton>(&janela, "BitBtn5")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(achar<QTableView>(&janela, "DBGrid1")->model()->rowCount(), 1);
    // simplified() folds line breaks and runs of blanks into single spaces, so the label and its
    // amount match however the PDF lays them out.
    EXPECT_TRUE(pdfText(pdf).simplified().contains(QStringLiteral("Valor Estornado R$ 120,00")));
}

// The refusal is tested through the registered opener, the way a window is reached by name, and
// not by building the form directly.
TEST_F(JanelasMovimento, LevelFourCannotOpenTheAnnulmentForm)
{
    // Fills the table of windows that the lookups below read; the level is set before the opener
    // is called because that is when it is checked.
    registrarJanelasEmpenho();
    ctx().NivelAcesso = 4;
    ScriptedInteraction ui;
    janelasExecucao().value(QStringLiteral("TFrmEstornoEmpenho"))(nullptr); // refused before it shows
    EXPECT_EQ(ui.messages(), QStringList{kMsgNivelSemAnulacao});
    for (const char* nome : {"TFrmConsultarEmpenho", "TFrmConsultarFineceiro"})
        EXPECT_TRUE(janelasExecucao().contains(QString::fromLatin1(nome))) << nome;
}

TEST_F(JanelasMovimento, ThePayrollGroupPickSearchesRegistersAndClosesOnlyBySelecting)
{
    // Both groups belong to the competência 02/2021, while the liquidation and the reversal seeded
    // below belong to 01/2021. That difference is what the checks on the offered groups turn on.
    for (const char* g : {"G1", "G2"})
        banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values (:g, "
                                       "'FOLHA', '201001', '022021')"),
                        {{"g", QString::fromLatin1(g)}});
    empenho(1000001, "100.00", "022021", QStringLiteral("3190110000"));
    // G1 was liquidated and reversed in another competência.
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                                   "DATACAD, OPERADOR, GRUPOFOLHA) values (1, 1000001, 1, '2021', '2021-01-10', 10, "
                                   "'02001', '012021', current_date, '52998224725', 'G1')"));
    banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                   "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (1, 1000001, '02001', 1, 1, "
                                   "'2021-01-11', 10, '012021', 'MOTIVO', current_date, '52998224725')"));
    // The registry stands in as a dialog that adds G3.
    const auto registro = janelasExecucao().value(QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"));
    janelasExecucao()[QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento")] = [](QWidget*) {
        banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values ('G3', "
                                       "'NOVA', '201001', '022021')"));
    };
    const ContextoLiquidacao c = ContextoLiquidacao::atual();
    // The caller passes the groups to offer and the one already chosen, G2, which is what
    // escolhido() gives until another row is selected.
    TFrmSelecionar pick(nullptr, banco(), *lerEmpenho(banco(), 1000001), c, {"G1", "G2"}, QStringLiteral("G2"), false);
    pick.show();
    EXPECT_EQ(pick.escolhido(), u"G2");
    // Real key presses are sent, so the filter runs as it does for an operator. The digit 1 occurs
    // in G1 and not in G2, which leaves one row.
    QTest::keyClicks(achar<QLineEdit>(&pick, "EditPesquisarCodigo"), QStringLiteral("1"));
    EXPECT_EQ(pick.mostrados(), QStringList{"G1"});
    achar<QLineEdit>(&pick, "EditPesquisarCodigo")->clear();
    // The box replaces the caller's list with the groups whose liquidation was reversed. G1 has
    // such a pair of rows; G2 has no liquidation at all.
    achar<QCheckBox>(&pick, "CheckBox1")->setChecked(true);
    EXPECT_EQ(pick.mostrados(), QStringList{"G1"}); // the reversed one
    achar<QCheckBox>(&pick, "CheckBox1")->setChecked(false);
    EXPECT_EQ(pick.mostrados(), (QStringList{"G1", "G2"})); // the caller's list again
    // After the registry only the groups the competência uses are left out:
    // G1, used in January, is offered again beside the new one.
    achar<QPushButton>(&pick, "btnCadastrar")->click();
    EXPECT_EQ(pick.mostrados(), (QStringList{"G1", "G2", "G3"}));
    // Escape would normally reject a dialog; here the window must stay open until a group is
    // selected.
    QTest::keyClick(&pick, Qt::Key_Escape);
    EXPECT_TRUE(pick.isVisible());
    // Rows count from zero, so 2 is G3, the group the registry has just added.
    achar<QTableWidget>(&pick, "DBGrid1")->selectRow(2);
    achar<QPushButton>(&pick, "btnSelecionar")->click();
    EXPECT_FALSE(pick.isVisible());
    EXPECT_EQ(pick.escolhido(), u"G3");
    janelasExecucao()[QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento")] = registro;
}

TEST_F(JanelasMovimento, LiquidationOpenedOnACommitmentSavesAndCloses)
{
    banco().execute(QStringLiteral(
        "update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (38, 'OUTROS', 'RN') matching (CODIGO, UF)"));
    empenho(1000001, "1000.00", "022021");
    anulacao(1000001, 1000001, "200.00", "022021");
    // Has to be set before the window is built: the balance is read from it right after
    // construction, without the window being shown.
    ctx().NumeroEmpenhoSelecionado = 1000001;
    ScriptedInteraction ui;
    TFrmLiquidacao janela;
    janela.imprimirGuia = [](int) {};
    // 1000.00 committed less 200.00 annulled leaves 800.00 to liquidate, and the same figure is
    // proposed as the value of the parcel.
    EXPECT_EQ(achar<QLabel>(&janela, "lbSaldo")->text(), u"800,00");
    auto* valor = achar<QLineEdit>(&janela, "DBEdit3");
    EXPECT_EQ(valor->text(), u"800,00");
    // The commitment is of this month: its date is proposed.
    EXPECT_EQ(achar<QLineEdit>(&janela, "DBEdit4")->text(), u"10/02/2021");
    // One cent above the balance, the smallest excess there can be. It is refused and the field
    // goes back to 800,00, the value saved below.
    sair(valor, QStringLiteral("800,01"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgLiquidacaoSuperior + QStringLiteral("800,00")});
    EXPECT_EQ(valor->text(), u"800,00");
    achar<ComboLookup>(&janela, "DBLookupComboBox1")->definirChave(db::Value(38));
    ui.clear();
    ui.yes().no(); // confirm; no guide
    achar<QPushButton>(&janela, "BitBtn5")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(janela.result(), int(QDialog::Accepted));
    // The first parcel of a commitment is numbered 1. As it takes the whole 800.00, the balance to
    // liquidate is then zero.
    EXPECT_EQ(janela.parcela().CODIGO, 1);
    EXPECT_EQ(SaldoALiquidar(banco(), 1000001), Currency());
}

// The document type picked by the keyboard, as the operator does from the
// invoice date: Tab to the box, the arrow keys to the line.
void escolherTipo(TFrmLiquidacao& janela, const QString& descricao)
{
    // The click puts the focus on the invoice date, so that a single Tab has to land on the type
    // box. This also checks the tab order of the window.
    clicarNo(janela, "DBEdit7");
    tabular();
    auto* tipo = janela.findChild<ComboLookup*>(QStringLiteral("DBLookupComboBox1"));
    // A failed ASSERT in a helper leaves just the helper; the test that called it carries on, with
    // the failure recorded.
    ASSERT_EQ(QApplication::focusWidget(), tipo);
    const int linha = tipo->findText(descricao);
    ASSERT_GE(linha, 0) << descricao.toStdString();
    // Home gives a known starting line, whatever was chosen before. From there the third line,
    // index 2, takes two presses of Down. The bound on count() ends the loop if the selection
    // stops moving.
    QTest::keyClick(tipo, Qt::Key_Home);
    for (int i = 0; i < tipo->count() && tipo->currentIndex() != linha; ++i)
        QTest::keyClick(tipo, Qt::Key_Down);
    ASSERT_EQ(tipo->currentIndex(), linha);
}

// The liquidation window opened on commitment `nemp` as the commitment's
// save opens it, on the screen and active, the cursor where it puts it.
std::unique_ptr<TFrmLiquidacao> liquidacaoNoEmpenho(int nemp)
{
    // The number is set before the window is built, since the window picks its commitment from the
    // context while opening.
    ctx().NumeroEmpenhoSelecionado = nemp;
    auto janela = std::make_unique<TFrmLiquidacao>();
    janela->imprimirGuia = [](int) {};
    // The later clicks, tabs and shortcuts depend on keyboard focus, so the window has to be
    // active before the caller gets it.
    mostrarAtiva(*janela);
    return janela;
}

const QString kMsgNotaDepoisDaLiquidacao =
    QStringLiteral("A Data da Nota Fiscal não pode ser maior que a data da Liquidação.");
// In SQL a null joined to a text makes the whole result null, so coalesce turns a missing invoice
// date into an empty part: a parcel without one reads 2021-02-20||1000.00. The query expects the
// commitment to have one parcel.
const QString kSqlParcelas1000001 = QStringLiteral(
    "select DATA || '|' || coalesce(DATANF, '') || '|' || VALOR from TBLIQUIDACAO where EMPENHO = 1000001");

// Commitment 1000001 (10/02/2021) liquidated on 20/02/2021: an invoice date
// typed and saved at once (Alt+G, its field never left) is held to the rules
// of leaving it: not after the liquidation, nor of a year before 2016. Each
// bound from both sides; a refused one stores nothing, an accepted one is
// stored as typed, without the earlier-month warning of leaving the field
// (neither the save nor the window closing after it shows it).
TEST_F(JanelasMovimento, InvoiceDatesSavedWithoutLeavingTheirFieldAreHeldToTheirRules)
{
    tipoOutros();
    empenho(1000001, "1000.00", "022021");
    // A null in the last column marks a refused date. The pairs sit one day apart on each side of
    // a limit: 20 and 21/02/2021 around the liquidation date, 31/12/2015 and 01/01/2016 around the
    // first accepted year.
    const struct {
        const char* dataNF;
        QString mensagem;
        const char* gravada; // DATA|DATANF|VALOR
    } casos[] = {
        {"21022021", kMsgNotaDepoisDaLiquidacao, nullptr},
        {"20022021", {}, "2021-02-20|2021-02-20|1000.00"},
        {"31122015", QStringLiteral("O ano da data da Nota Fiscal não pode ser menor que 2016"), nullptr},
        {"01012016", {}, "2021-02-20|2016-01-01|1000.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dataNF);
        // An accepted case uses up the whole 1000.00, so its parcel is removed before the next
        // case opens a window on the same commitment.
        banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
        // Declared before the window and so destroyed after it: whatever the window shows while
        // closing still meets the script.
        ScriptedInteraction ui;
        auto tela = liquidacaoNoEmpenho(1000001);
        TFrmLiquidacao& janela = *tela;
        clicarNo(janela, "DBEdit4");
        teclar(QStringLiteral("20022021"));
        escolherTipo(janela, QStringLiteral("38 - OUTROS"));
        clicarNo(janela, "DBEdit7");
        teclar(QString::fromLatin1(c.dataNF));
        // Cleared after the last key and before the save, so the messages compared below come from
        // the save and not from filling in the form.
        ui.clear();
        // A refused date must stop the save before its confirmation, so no answer is queued for it
        // and the list of questions is expected to be empty.
        if (c.gravada)
            ui.yes().no(); // confirm; no guide
        gravarPeloAtalho(ui);
        if (c.gravada) {
            EXPECT_EQ(ui.messages(), QStringList{}) << ui.messages().join('|').toStdString();
            EXPECT_EQ(janela.result(), int(QDialog::Accepted));
            EXPECT_EQ(banco().value(kSqlParcelas1000001).asString(), QString::fromLatin1(c.gravada));
        } else {
            EXPECT_EQ(ui.messages(), QStringList{c.mensagem}) << ui.messages().join('|').toStdString();
            EXPECT_EQ(ui.questions(), QStringList{});
            // After a refusal the window stays open with the entry in it, so the operator can
            // correct the date.
            EXPECT_TRUE(janela.isVisible());
            EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
        }
    }
}

// In Paraíba a material commitment (element 30) takes fiscal document 01 or
// 02: the list shows each kind by its code, so the kinds the refusal names
// are found in it; the refusal is the whole answer, and once 02 is picked
// the save says what it still lacks, the NF-e key, then stores the parcel.
TEST_F(JanelasMovimento, TheFiscalDocumentListShowsTheCodesItsRefusalNames)
{
    // Set before the window opens, because its list of document types is built for the session's
    // state. The types below are stored under PB for the same reason.
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    for (const auto& [codigo, descricao] : {std::pair{2, "NOTA FISCAL ELETRÔNICA (NF-e)"}, std::pair{3, "CUPOM FISCAL"},
                                            std::pair{11, "NOTA FISCAL DE SERVIÇOS ELETRÔNICA (NFS-e)"}})
        banco().execute(QStringLiteral("update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (:c, :d, 'PB') "
                                       "matching (CODIGO, UF)"),
                        {{"c", codigo}, {"d", QString::fromUtf8(descricao)}});
    empenho(1000001, "1000.00", "022021");
    ScriptedInteraction ui;
    auto tela = liquidacaoNoEmpenho(1000001);
    TFrmLiquidacao& janela = *tela;
    auto* tipo = janela.findChild<ComboLookup*>(QStringLiteral("DBLookupComboBox1"));
    ASSERT_TRUE(tipo);
    QStringList itens;
    for (int i = 0; i < tipo->count(); ++i)
        itens << tipo->itemText(i);
    // The codes are padded to two digits, so 3 reads 03, and the lines follow the description and
    // not the code: 03, 11, 02.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("03 - CUPOM FISCAL"),
                                  QStringLiteral("11 - NOTA FISCAL DE SERVIÇOS ELETRÔNICA (NFS-e)"),
                                  QStringLiteral("02 - NOTA FISCAL ELETRÔNICA (NF-e)")}));
    clicarNo(janela, "DBEdit4");
    teclar(QStringLiteral("20022021"));
    escolherTipo(janela, QStringLiteral("03 - CUPOM FISCAL"));
    ui.clear();
    // No answer is queued: the wrong kind of document must be refused before the save asks for
    // confirmation.
    gravarPeloAtalho(ui);
    EXPECT_EQ(ui.messages(), QStringList{kMsgElementos30e52});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);

    // Changing the type in the same window gets the save past the first refusal and on to the
    // check of the key, which is empty. The count stays at zero after both attempts.
    escolherTipo(janela, QStringLiteral("02 - NOTA FISCAL ELETRÔNICA (NF-e)"));
    ui.clear();
    gravarPeloAtalho(ui);
    EXPECT_EQ(ui.messages(), QStringList{kMsgTipoExigeChave});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
}

// Altering a stored parcel of 20/02/2021, its invoice date typed and saved
// at once is held to the same rule: 21/02/2021 is refused and the row keeps
// no invoice date; 20/02/2021 is stored.
TEST_F(JanelasMovimento, AnInvoiceDateAlteredOnAStoredParcelIsHeldToItsRuleAtTheSave)
{
    tipoOutros();
    empenho(1000001, "1000.00", "022021");
    {
        // The inner block closes the first window and its script before the second pair is
        // created. It leaves one parcel of 20/02/2021 with an empty invoice date, the starting
        // point of the alteration.
        ScriptedInteraction ui;
        auto tela = liquidacaoNoEmpenho(1000001);
        clicarNo(*tela, "DBEdit4");
        teclar(QStringLiteral("20022021"));
        escolherTipo(*tela, QStringLiteral("38 - OUTROS"));
        ui.yes().no();
        gravarPeloAtalho(ui);
        // Fatal, since altering has no meaning if the parcel was not stored; the messages are
        // added to show what stopped it.
        ASSERT_EQ(banco().value(kSqlParcelas1000001).asString(), QStringLiteral("2021-02-20||1000.00"))
            << ui.messages().join('|').toStdString();
    }
    // The window above was opened on the commitment; this one has to open without a chosen one, so
    // that the stored parcel is altered and no new one is begun.
    ctx().NumeroEmpenhoSelecionado = 0;
    ScriptedInteraction ui;
    TFrmLiquidacao janela;
    janela.imprimirGuia = [](int) {};
    mostrarAtiva(janela);
    clicarNo(janela, "BitBtn6"); // "&Alterar" on the only row
    const struct {
        const char* dataNF;
        QStringList mensagens;
        QString gravada;
    } casos[] = {
        {"21022021", {kMsgNotaDepoisDaLiquidacao}, QStringLiteral("2021-02-20||1000.00")},
        {"20022021", {}, QStringLiteral("2021-02-20|2021-02-20|1000.00")},
    };
    // Both cases share one window and one alteration. The refused date leaves the row as it was
    // and the alteration open, so the second date is typed over the first and saved.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dataNF);
        clicarNo(janela, "DBEdit7");
        teclar(QString::fromLatin1(c.dataNF));
        ui.clear();
        if (c.mensagens.isEmpty())
            ui.yes().no();
        gravarPeloAtalho(ui);
        EXPECT_EQ(ui.messages(), c.mensagens);
        EXPECT_EQ(banco().value(kSqlParcelas1000001).asString(), c.gravada);
    }
}

// A liquidation date outside the competência 02/2021 is refused every time
// the operator leaves it, changed or not, and the cursor goes back; going to
// "&Cancelar" from it drops the parcel without the message.
TEST_F(JanelasMovimento, ALiquidationDateIsRefusedAtEveryLeavingButNotOnTheWayToCancel)
{
    tipoOutros();
    empenho(1000001, "1000.00", "022021");
    ScriptedInteraction ui;
    auto tela = liquidacaoNoEmpenho(1000001);
    TFrmLiquidacao& janela = *tela;
    clicarNo(janela, "DBEdit4");
    // 01/03/2021 is the first day after the active competência.
    teclar(QStringLiteral("01032021"));
    // The first pass leaves a date just typed, the second leaves the same text untouched. Clearing
    // the script each time means that each pass must show the message once by itself.
    for (int vez = 1; vez <= 2; ++vez) {
        ui.clear();
        tabular();
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("A data deve estar na competência ativa.\nCompetência "
                                                            "Ativa: 022021")})
            << vez;
        EXPECT_EQ(nomeDoFoco(), QStringLiteral("DBEdit4")) << vez;
    }
    ui.clear();
    // The click takes the focus away from the refused date, the same event that gave the message
    // twice above. Here it must stay silent, or the operator could not give up the entry without
    // first answering for it.
    clicarNo(janela, "BitBtn12");
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    EXPECT_EQ(janela.result(), int(QDialog::Rejected));
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
}

// Commitment 1000001 chosen, the operator types 1000002 over its number and
// presses Alt+G without leaving it: nothing is written on 1000001 (the
// commitment the window had chosen) nor on 1000002 unseen; the window
// chooses 1000002, as leaving the number does, keeping what was typed, and
// the next save liquidates 1000002's balance.
TEST_F(JanelasMovimento, ACommitmentNumberChangedAfterChoosingIsChosenBeforeAnythingIsSaved)
{
    tipoOutros();
    empenho(1000001, "1000.00", "022021");
    empenho(1000002, "300.00", "022021");
    ctx().NumeroEmpenhoSelecionado = 0;
    ScriptedInteraction ui;
    TFrmLiquidacao janela;
    janela.imprimirGuia = [](int) {};
    mostrarAtiva(janela);
    clicarNo(janela, "BitBtn3"); // "&Incluir"
    clicarNo(janela, "Edit1");
    teclar(QStringLiteral("1000001"));
    // Leaving the number is what chooses the commitment and loads its balance of 1.000,00.
    tabular();
    auto* saldo = achar<QLabel>(&janela, "lbSaldo");
    EXPECT_EQ(saldo->text(), QStringLiteral("1.000,00"));
    clicarNo(janela, "DBEdit4");
    teclar(QStringLiteral("20022021"));
    escolherTipo(janela, QStringLiteral("38 - OUTROS"));
    clicarNo(janela, "DBEdit5");
    teclar(QStringLiteral("NF123"));
    clicarNo(janela, "Edit1");
    // Typed over the old number with the focus still in the field, so the window has not yet
    // looked at 1000002 when the shortcut is pressed.
    teclar(QStringLiteral("1000002"));
    ui.clear();
    // This save is expected to show nothing, so there is no dialog to wait for. The wait ends when
    // the balance becomes that of 1000002, or as soon as something is shown, which the next check
    // then reports.
    gravarPeloAtalho([&] { return saldo->text() == u"300,00" || !ui.shown().empty(); });
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
    EXPECT_EQ(saldo->text(), QStringLiteral("300,00"));
    // The proposed value follows the new commitment, from 1.000,00 to 300,00, while the invoice
    // number typed earlier is kept.
    EXPECT_EQ(achar<QLineEdit>(&janela, "DBEdit3")->text(), QStringLiteral("300,00"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "DBEdit5")->text(), QStringLiteral("NF123"));
    ui.yes().no();
    // The second press finds the number already chosen and goes through to the confirmation.
    gravarPeloAtalho(ui);
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select EMPENHO || '|' || PARCELA || '|' || DATA || '|' || VALOR || '|' || "
                                        "NUMERONF || '|' || TIPO_NF from TBLIQUIDACAO"))
                  .asString(),
              QStringLiteral("1000002|1|2021-02-20|300.00|NF123|38"));
}

TEST_F(JanelasMovimento, TheCommitmentListDeletesAndListsFreeNumbers)
{
    // 1000003 is left out on purpose, as the gap the list of free numbers has to find.
    for (int n : {1000001, 1000002, 1000004})
        empenho(n, "10.00", "022021");
    banco().execute(QStringLiteral("update TBEMPENHO set DATACAD = current_date"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 3);
    // The first row is commitment 1000001, so after its deletion the list has to stand on 1000002.
    grade->selectRow(0);
    ui.yes();
    achar<QPushButton>(&janela, "btnExcluir")->click();
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmaDelecaoEmpenho});
    EXPECT_EQ(grade->model()->rowCount(), 2);
    // The list stands on the commitment that followed the deleted one.
    EXPECT_EQ(TdmFinanceiro::criar()->cdsExibirEmp.value(QStringLiteral("NEMP")).asInt(), 1000002);
    achar<QPushButton>(&janela, "btnNumeracaoEmBranco")->click();
    // Deleting is blocked while the list of free numbers is open and comes back when it is closed.
    EXPECT_FALSE(achar<QPushButton>(&janela, "btnExcluir")->isEnabled());
    // Only the gap between 1000002 and 1000004 is listed. The number 1000001, just deleted, lies
    // below the lowest one left and does not appear. The date shown is the one its neighbours
    // have.
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "MemoNumeracao")->toPlainText(), u"Empenho: 1000003    Data: 10/02/2021");
    achar<QPushButton>(&janela, "btnFecharNumeracao")->click();
    EXPECT_TRUE(achar<QPushButton>(&janela, "btnExcluir")->isEnabled());
}

TEST_F(JanelasMovimento, MultipleCommitmentsStartFromThePickOfCreditors)
{
    // Other creditors are removed so that the two added below are the ones that decide the
    // outcome.
    banco().execute(QStringLiteral("delete from TBFORNEC where CPFCNPJ <> '11222333000181'"));
    // Bruno has the lower code and also comes first in the pick, while Ana comes first by name. An
    // order by code or by pick would thus give a different creditor from the one expected.
    for (const auto& [codigo, nome, cpf] :
         {std::tuple{2, "BRUNO", "00011144477735"}, std::tuple{3, "ANA", "00052998224725"}})
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values (:c, :n, '1', '012021', '2021-01-02', :d, '52998224725')"),
                        {{"c", codigo}, {"n", QString::fromLatin1(nome)}, {"d", QString::fromLatin1(cpf)}});
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    // The pick is a piece of SQL list, with each document in quotes and separated by commas, and
    // is counted as two creditors. The documents have fourteen digits, a personal one being filled
    // with zeros on the left.
    janela.selecionarCredores = [] { return QStringLiteral(" '00011144477735' , '00052998224725' "); };
    janela.show();
    auto* multiplos = achar<QCheckBox>(&janela, "chkMultiplos");
    auto* pagar = achar<QCheckBox>(&janela, "chkPagar");
    // Ticked first, so that the next line can show that choosing several commitments both clears
    // and disables it.
    pagar->setChecked(true);
    multiplos->setChecked(true);
    EXPECT_FALSE(pagar->isChecked());
    EXPECT_FALSE(pagar->isEnabled());
    achar<QPushButton>(&janela, "btnIncluir")->click();
    EXPECT_EQ(ui.messages(), QStringList{msgAvisoMultiplos(2)});
    EXPECT_EQ(achar<QLabel>(&janela, "lblNomeFornecedor")->text(), u"Múltiplos Empenhos  -  Quantidade: 2");
    // By name: ANA takes the commitment the form saves.
    EXPECT_EQ(janela.empenhoAtual().FORNECEDOR, u"00052998224725");
    // Cancelling has to undo the multiple mode too, or the next single commitment would start with
    // paying still disabled.
    janela.cancelar();
    EXPECT_FALSE(multiplos->isChecked());
    EXPECT_TRUE(pagar->isEnabled());
}

TEST_F(JanelasMovimento, TheCashInquiryHandsTheRowsDocumentToThePrint)
{
    // The movement is a transfer between two accounts, 30 and 10, and not the payment of a
    // commitment.
    Caixa transferencia;
    transferencia.codigo = 3;
    transferencia.rd = 3;
    transferencia.oe = 0;
    transferencia.codConta = 30; // group 3; its counter-part 10 is group 1's
    transferencia.chave = 10;
    caixa(transferencia);
    banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181'"));
    TFrmConsultarFineceiro janela;
    // The optional tells a print that was never asked for from one that was asked for with wrong
    // contents.
    std::optional<DocumentoMovimento> impresso;
    janela.imprimirDocumento = [&](const DocumentoMovimento& d) { impresso = d; };
    auto* codigo = achar<QLineEdit>(&janela, "EditCodigo");
    codigo->setText(QStringLiteral("3"));
    // Searches by the code typed above; the single row found is the one whose document the print
    // button hands over.
    achar<QPushButton>(&janela, "BitBtn3")->click();
    EXPECT_EQ(achar<QTableView>(&janela, "DBGrid1")->model()->rowCount(), 1);
    achar<QPushButton>(&janela, "SpeedButton2")->click();
    ASSERT_TRUE(impresso);
    EXPECT_EQ(impresso->tipo, 7);
    EXPECT_EQ(impresso->codigoMovimento, 3);
}

TEST_F(JanelasMovimento, TheInquiryShowsTheBalanceAndPrintsTheStatement)
{
    empenho(1000001, "500.00", "022021");
    anulacao(1000001, 1000001, "20.00", "022021");
    // An entry of type 1 pays 100.00 and one of type 2 takes 30.00 back, so the net amount paid is
    // 70.00.
    for (const auto& [codigo, valor, tipo] : {std::tuple{1, "100.00", 1}, std::tuple{2, "30.00", 2}}) {
        Caixa cx;
        cx.codigo = codigo;
        cx.rd = 2;
        cx.nemp = 1000001;
        cx.vlEmp = QString::fromLatin1(valor);
        cx.tpLancamento = tipo;
        caixa(cx);
    }
    banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181'"));
    ScriptedInteraction ui;
    TFrmConsultarEmpenho janela;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("extrato.pdf"));
    janela.emitirExtrato = [&](report::Report& r) { report::writePdf(r.prepare(), pdf); };
    // 500.00 committed, less 20.00 annulled, less the net 70.00 paid, gives 410.00. The label is
    // right as soon as the window is built, before any search.
    EXPECT_EQ(achar<QLabel>(&janela, "lbSaldoPagar")->text(), u"410,00");
    achar<QPushButton>(&janela, "BitBtn3")->click();
    const QString texto = pdfText(pdf).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Pago R$ 70,00"))) << texto.toStdString();
    // The apostrophe would end a text literal if the name were pasted into the SQL as it is.
    // Finding one row shows that the search copes with such a name.
    janela.buscar(BuscaEmpenho::NomeFornecedor, QStringLiteral("O'BRIEN"));
    EXPECT_EQ(achar<QTableView>(&janela, "DBGrid1")->model()->rowCount(), 1);
}

} // namespace

} // namespace tavrin::test
