// The extra-budget windows driven through their controls, offscreen, on the
// 2021 fixture: bank account 10 of work group 1, extra-budget account 50 (a
// consignment, 2188...).
#include "ExtraTeste.h"

#include "ControlesTeste.h"
#include "ScriptedInteraction.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "execution/TelaExecucao.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Selecao.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "shell/Senha.h"
#include "treasury/forms/TEXECaixaDespesaExtraOrcamentaria.h"
#include "treasury/forms/TEXECaixaReceitaExtraOrcamentaria.h"
#include "treasury/forms/TFrmSelecionarRetencao.h"
#include "treasury/forms/TFrm_Caixa_EstornoRecDespExtra.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace tavrin::test {

namespace {

// Tests use the helpers below to put rows straight into the database, drive a window by its
// control names, and then read the screen, the messages kept by ScriptedInteraction and the stored
// rows. Codes and ids are chosen by hand in each test, and several expectations depend on them.
class JanelasExtra : public BancoExtraTeste {
protected:
    void SetUp() override
    {
        // The qualified call runs the setup of BancoAnoTeste itself, so an override in a class
        // between the two would not run from here.
        BancoAnoTeste::SetUp();
        // Numbers drawn from this sequence start far above the ids the tests give to mov, the
        // highest of which is 44, so a generated id does not meet one of those.
        banco().execute(QStringLiteral("alter sequence GEN_SEQ_CAIXA restart with 1000"));
        // These are the commitments that the rows of mov refer to in the tests; a test needing
        // another number has to add it here.
        for (int nemp : {7, 8, 9, 11})
            empenho(nemp, QStringLiteral("1000.00"), QStringLiteral("012021"));
        ctx().NivelAcesso = 1;
        // Same day as the DATACAD that mov writes. The deletion in the first test is made on the
        // day of registration only because these two dates agree.
        ctx().DataSessao = QStringLiteral("10/01/2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().NomeOperador = QStringLiteral("OPERADOR");
        ctx().BloquearSaldo = QStringLiteral("N");
        valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    }
    // An extra-budget row (rd 1 receipt, 2 expense) of account 10 / 50.
    static void mov(int codigo, int id, int rd, const char* valor, int nemp = 0, int parcela = 0,
                    const QString& retencao = QStringLiteral("N"), const QString& fonte = QStringLiteral("001"))
    {
        // The sign in DC follows rd, so a receipt gets "+" and an expense "-". A nemp or parcela
        // of 0 is stored as null, which is how a test makes a row without a commitment. Values are
        // written with a decimal point here, unlike the comma typed in the windows.
        banco().execute(
            QStringLiteral(
                "insert into TBCAIXA (CODIGO, ID, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, FORNECEDOR, "
                "RD, OE, DC, HISTORICO, RETENCAO, TPPAGO, NEMP, PARCELA, MMAA, DATACAD, OPERADOR) values "
                "(:codigo, :id, 50, 10, 1, '2021-01-10', :valor, :forn, :rd, 2, :dc, 'TESTE', :ret, "
                ":fonte, :nemp, :parcela, '012021', '2021-01-10', '52998224725')"),
            {{"codigo", codigo},
             {"id", id},
             {"valor", dinheiro(QString::fromLatin1(valor))},
             {"forn", kObrien},
             {"rd", rd},
             {"dc", rd == 1 ? QStringLiteral("+") : QStringLiteral("-")},
             {"ret", retencao},
             {"fonte", fonte},
             {"nemp", nemp ? db::Value(nemp) : db::Value()},
             {"parcela", parcela ? db::Value(parcela) : db::Value()}});
    }
    // Gives the bank account money to pay from. Everything but the code and the value keeps the
    // defaults of Caixa.
    static void receitaOrcamentaria(int codigo, const char* valor)
    {
        Caixa c;
        c.codigo = codigo;
        c.valor = QString::fromLatin1(valor);
        caixa(c);
    }
    // The fields of an expense or receipt besides the accounts.
    static void preencher(QWidget& j)
    {
        // Dates are typed as bare digits, day first: this one is 15/01/2021. The history below is
        // set directly and not typed.
        digitar(j, "DBEdit8", QStringLiteral("15012021"));
        digitar(j, "DBEdit10", kObrien);
        achar<QPlainTextEdit>(j, "DBMemo1")->setPlainText(QStringLiteral("RECOLHIMENTO DO ISS"));
    }
    // "Incluir" on an expense, "Sim" to choosing the guides to pay, then
    // account 10 / 50, fonte 001, the guides' year and month, the document
    // and the other fields: all but the value.
    static void despesaDeGuias(QWidget& j, ScriptedInteraction& s)
    {
        // The answer is queued before the click because the question comes up while the click is
        // still being handled. A test must also set mostrarSeletor before calling this helper,
        // since the window calls it during these entries.
        s.yes(); // "Deseja especificar (selecionar) as Guias de Retenção a serem pagas?"
        clicar(j, "BitBtn3");
        digitar(j, "DBEdit3", QStringLiteral("10"));
        digitar(j, "DBEdit5", QStringLiteral("001"));
        digitar(j, "DBEdit2", QStringLiteral("50"));
        digitar(j, "DBEdit12", QStringLiteral("2021"));
        digitar(j, "DBEdit13", QStringLiteral("012021"));
        digitar(j, "DBEdit7", QStringLiteral("123"));
        preencher(j);
    }
};

// Covers three rules on one stored row: a receipt tied to a commitment cannot be altered, a new
// receipt said to come from commitments cannot be saved without one, and the stored row can be
// deleted on its own day.
TEST_F(JanelasExtra, ReceiptAsksAboutCommitmentsAndKeepsCommitmentRows)
{
    // RETENCAO stays 'N' here, so the refusal to alter below does not need the withholding flag:
    // the row has commitment 7, parcel 1.
    mov(1, 1, 1, "10.00", 7, 1); // a receipt from a commitment, registered on 10/01
    ScriptedInteraction s;
    TEXECaixaReceitaExtraOrcamentaria j;
    ASSERT_TRUE(j.posicionar(1, 50));
    clicar(j, "BitBtn4");
    EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Alteração não permitida para Receita Extra de Retenção.")});

    s.clear();
    s.yes();
    clicar(j, "BitBtn3");
    digitar(j, "DBEdit3", QStringLiteral("10"));
    digitar(j, "DBEdit5", QStringLiteral("50"));
    EXPECT_EQ(s.questions(),
              QStringList{QStringLiteral("Esta receita extra foi originada de empenhos do exercício de 2021 ?")});
    // Answering yes opens this field. It is left empty on purpose, which is what makes the save
    // below fail.
    EXPECT_TRUE(achar<QLineEdit>(j, "DBEdit11")->isEnabled());
    digitar(j, "DBEdit6", QStringLiteral("001"));
    digitar(j, "DBEdit9", QStringLiteral("11,00"));
    preencher(j);
    clicar(j, "BitBtn5");
    // The specific reason comes first and the general required-field message second; the order is
    // part of the check.
    ASSERT_EQ(s.messages().size(), 2);
    EXPECT_TRUE(s.messages()[0].endsWith(
        QStringLiteral(" Porem não foi informado o Número do Empenho e/ou Parcela de um pagamento válido!")));
    EXPECT_EQ(s.messages()[1], kMsgCampoObrigatorio);
    // The one row is the receipt inserted at the start, so the refused save added nothing.
    EXPECT_EQ(contar(QStringLiteral("1 = 1")), 1);

    // Deleted on the day it was registered.
    clicar(j, "BitBtn8");
    // The refused entry is left first, then the window goes back to the stored receipt, so the
    // deletion acts on that row.
    ASSERT_TRUE(j.posicionar(1, 50));
    s.clear();
    s.yes();
    clicar(j, "BitBtn6");
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("1 = 1")), 0);
}

// Follows the lines from the left list to the right one and back, checking the total at each move,
// then saves once with a bad reason and once with a good one.
TEST_F(JanelasExtra, ReversalDialogTotalsTheChosenLinesAndWritesThemOnce)
{
    // The cents are chosen to carry: 1234.56 + 10.00 + 0.44 = 1245.00, and without the 10.00 the
    // total is 1235.00.
    mov(1, 42, 1, "1234.56");
    mov(2, 43, 1, "10.00");
    mov(3, 44, 1, "0.44");
    ScriptedInteraction s;
    TFrm_Caixa_EstornoRecDespExtra d(1);
    digitar(d, "Edit2", QStringLiteral("50"));
    clicar(d, "BitBtn1");
    auto* esquerda = achar<QListWidget>(d, "ListBox1");
    auto* direita = achar<QListWidget>(d, "ListBox2");
    ASSERT_EQ(esquerda->count(), 3);
    clicar(d, "Button2");
    EXPECT_EQ(achar<QLabel>(d, "lbValorTotal")->text(), QStringLiteral("1.245,00"));
    // Picking by position relies on the right list keeping the order in which the rows were
    // inserted.
    direita->item(1)->setSelected(true); // ID 43, 10,00
    clicar(d, "Button4");
    EXPECT_EQ(achar<QLabel>(d, "lbValorTotal")->text(), QStringLiteral("1.235,00"));

    digitar(d, "MaskEdit1", QStringLiteral("20012021"));
    // Four characters are too short for a reason, so the save stops before asking anything.
    achar<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("ERRO"));
    clicar(d, "BitBtn2");
    EXPECT_EQ(s.messages(), QStringList{kMsgEstornoInvalido});
    achar<QPlainTextEdit>(d, "Memo1")->setPlainText(QStringLiteral("LANCADO EM DOBRO"));
    // Yes confirms the reversals, no declines printing the guides.
    s.yes().no();
    clicar(d, "BitBtn2");
    // The record was not cleared since the test began, so this exact list also proves that the
    // refused save asked no question.
    EXPECT_EQ(s.questions(), (QStringList{QStringLiteral("Confirmar a gravação destes estornos?"),
                                          QStringLiteral("Estorno realizado com Sucesso.\r\rDeseja imprimir as guias "
                                                         "de estorno?")}));
    // ESTORNO_ID holds the ID of the reversed row (42 and 44), not its CODIGO (1 and 3). Using
    // different numbers for the two lets the test tell them apart.
    EXPECT_EQ(contar(QStringLiteral("TPLANCAMENTO = 2 and ESTORNO_ID in (42, 44)")), 2);
    EXPECT_EQ(esquerda->count(), 1); // what is left to reverse: 43
    EXPECT_EQ(direita->count(), 0);
}

// The search beside "Código Extra" lists the extra-budget accounts and puts
// the ticked one in the edit; "Localizar" then lists its movements.
TEST_F(JanelasExtra, ReversalSearchPutsTheTickedExtraAccountInTheEdit)
{
    mov(1, 42, 1, "1234.56");
    ScriptedInteraction s;
    TFrm_Caixa_EstornoRecDespExtra d(1);
    EXPECT_EQ(achar<QPushButton>(d, "SpeedButton1")->toolTip(), QStringLiteral("Localizar conta extra"));
    QStringList listadas;
    // Scheduled before the click because the search is modal: the click does not return until it
    // closes, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* pesquisa = qobject_cast<TFrmPesquisaGeral*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pesquisa);
        db::Dataset& lista = pesquisa->lista();
        for (lista.first(); !lista.eof(); lista.next())
            listadas << lista.value(QStringLiteral("CODIGO")).asString();
        ASSERT_TRUE(lista.locate(QStringLiteral("CODIGO"), {50}));
        // The tick is an edit of the list's record and must be posted before closing, since the
        // window reads the choice from the list.
        lista.edit();
        lista.setValue(kCampoSelecionado, true);
        lista.post();
        pesquisa->close();
    });
    clicar(d, "SpeedButton1");
    EXPECT_TRUE(listadas.contains(QStringLiteral("50"))) << listadas.join(u'|').toStdString();
    // Comparing the size with the chart of accounts catches both a missing extra-budget account
    // and an ordinary one listed by mistake.
    EXPECT_EQ(listadas.size(),
              banco().value(QStringLiteral("select count(*) from TBPCONTAS where EXTRAORC > 0")).asInt());
    EXPECT_EQ(achar<QLineEdit>(d, "Edit2")->text(), QStringLiteral("50"));
    clicar(d, "BitBtn1");
    EXPECT_EQ(achar<QListWidget>(d, "ListBox1")->count(), 1);
}

// Checks the reason as the focus leaves it, without pressing save.
TEST_F(JanelasExtra, ReversalReasonIsAskedForOnLeavingIt)
{
    ScriptedInteraction s;
    TFrm_Caixa_EstornoRecDespExtra d(1);
    d.show();
    d.activateWindow();
    // Qt sends focus events only within an active window; without this wait the setFocus calls
    // below would not trigger the check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* motivo = achar<QPlainTextEdit>(d, "Memo1");
    auto* data = achar<QLineEdit>(d, "MaskEdit1");
    // Empty, then four characters: the message, and the focus stays on the reason.
    for (const char* texto : {"", "ERRO"}) {
        SCOPED_TRACE(texto);
        s.clear();
        motivo->setPlainText(QString::fromLatin1(texto));
        motivo->setFocus(Qt::TabFocusReason);
        data->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Informe o motivo do estorno!")});
        // Exactly one box: putting the focus back on the reason must not raise the message again.
        ASSERT_EQ(s.shown().size(), 1);
        EXPECT_EQ(s.shown().at(0).caption, kCaptionSistema);
        EXPECT_EQ(QApplication::focusWidget(), motivo);
    }
    // The window losing the focus (to the message box itself) asks nothing.
    s.clear();
    // The reason still holds "ERRO" from the loop, so the silence comes from the kind of focus
    // change and not from a valid text. Sending the event directly runs the handler without moving
    // the focus.
    QFocusEvent fora(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(motivo, &fora);
    EXPECT_TRUE(s.messages().isEmpty());
    // With a reason the focus moves on; coming back puts the caret after the text.
    motivo->setPlainText(QStringLiteral("LANCADO EM DOBRO"));
    data->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), data);
    motivo->setFocus(Qt::TabFocusReason);
    // setPlainText leaves the caret at the start, so finding it at the end shows that the window
    // moved it when the focus came back.
    EXPECT_EQ(motivo->textCursor().position(), motivo->toPlainText().size());
}

// Pays three guides whole in one save, then a fourth on its own, to show when the amount is fixed
// by the ticks and when it can be typed.
TEST_F(JanelasExtra, ExpenseWindowPaysTheTickedGuides)
{
    // The 'S' makes these receipts guides to be paid. Their sum, 100.00 + 50.00 + 25.00, is the
    // 175,00 expected in the value field.
    mov(1, 1, 1, "100.00", 7, 1, QStringLiteral("S"));
    mov(2, 2, 1, "50.00", 8, 1, QStringLiteral("S"));
    mov(3, 3, 1, "25.00", 9, 2, QStringLiteral("S"));
    // Takes code 4, so the three payments are expected under the next codes, 5, 6 and 7.
    receitaOrcamentaria(4, "5000.00");
    ScriptedInteraction s;
    TEXECaixaDespesaExtraOrcamentaria j;
    auto* abas = j.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(abas);
    EXPECT_EQ(abas->tabText(1), QStringLiteral("Lançamento Despesa Extra Orçamentária"));
    int marcar = 3;
    // Stands in for the selection window. It captures marcar by reference, so changing the
    // variable later changes how many guides the second entry ticks.
    j.mostrarSeletor = [&](TEXECaixaDespesaExtraOrcamentaria& janela) {
        for (int i = 0; i < marcar; ++i)
            janela.selecao().alternar(i);
    };
    despesaDeGuias(j, s);
    auto* valor = achar<QLineEdit>(j, "DBEdit9");
    EXPECT_EQ(valor->text(), QStringLiteral("175,00"));
    // With several guides ticked the amount is their sum and cannot be edited; with a single
    // guide, further down, it stays open for a part payment.
    EXPECT_FALSE(valor->isEnabled());
    s.yes();
    clicar(j, "BitBtn5");
    // One expense row for each guide, tied to its commitment, and not a single row of 175,00.
    EXPECT_EQ(contar(QStringLiteral("RD = 2 and NEMP in (7, 8, 9) and CODIGO in (5, 6, 7)")), 3);
    EXPECT_EQ(s.messages(), QStringList{});

    // One more guide of 40,00, paid in part: 120,00 is brought down to it.
    mov(8, 8, 1, "40.00", 11, 1, QStringLiteral("S"));
    marcar = 1;
    despesaDeGuias(j, s);
    // Receipts of 215,00 (175,00 + 40,00) less the 175,00 just paid leave 40,00. That is also the
    // ceiling which cuts the 120,00 typed below.
    EXPECT_EQ(achar<QLabel>(j, "lbSaldoExtra")->text(), QStringLiteral("40,00")); // withheld, not yet paid over
    ASSERT_TRUE(valor->isEnabled());
    digitar(j, "DBEdit9", QStringLiteral("120,00"));
    EXPECT_TRUE(s.messages().contains(kMsgValorMaiorQueRetido));
    EXPECT_EQ(valor->text(), QStringLiteral("40,00"));
}

// "Sim" to the guide selection where the account has no guide to pay (only
// a receipt without a commitment), or where none is ticked: the amount is
// typed, and the payment is one row of it.
TEST_F(JanelasExtra, ExpenseWithNoGuideTickedKeepsTheValueFree)
{
    mov(1, 1, 1, "300.00");
    receitaOrcamentaria(4, "5000.00");
    ScriptedInteraction s;
    TEXECaixaDespesaExtraOrcamentaria j;
    // A starting value that the test data cannot produce, so the 0 read afterwards proves that the
    // selector was really called.
    std::size_t oferecidas = 99;
    j.mostrarSeletor = [&](TEXECaixaDespesaExtraOrcamentaria& janela) { oferecidas = janela.selecao().guias().size(); };
    despesaDeGuias(j, s);
    EXPECT_EQ(oferecidas, 0u);
    auto* valor = achar<QLineEdit>(j, "DBEdit9");
    ASSERT_TRUE(valor->isEnabled());
    digitar(j, "DBEdit9", QStringLiteral("30,00"));
    s.yes();
    clicar(j, "BitBtn5");
    EXPECT_EQ(contar(QStringLiteral("RD = 2 and VALOR = 30")), 1) << s.messages().join("|").toStdString();
    // Together with the line above: one row of 30,00 and no other expense beside it.
    EXPECT_EQ(contar(QStringLiteral("RD = 2")), 1);
}

// A value typed so it cannot be read ("5000,000,00") stops the save at the
// field, named, with the cursor on it: no row is written; read, it is.
TEST_F(JanelasExtra, AnExpenseValueThatCannotBeReadIsRefusedNamingTheField)
{
    mov(1, 1, 1, "300.00");
    receitaOrcamentaria(4, "5000.00");
    ScriptedInteraction s;
    TEXECaixaDespesaExtraOrcamentaria j;
    // The selector returns without ticking anything, which keeps the value field open for typing.
    j.mostrarSeletor = [](TEXECaixaDespesaExtraOrcamentaria&) {};
    // The window must be shown and active because the test checks where the focus ends up.
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    despesaDeGuias(j, s);
    auto* valor = achar<QLineEdit>(j, "DBEdit9");
    digitar(j, "DBEdit9", QStringLiteral("5000,000,00"));
    // Drops whatever the typing brought up, so the message compared below is the one given by the
    // save.
    s.clear();
    s.yes();
    QTest::mouseClick(achar<QPushButton>(j, "BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Valor inválido: \"5000,000,00\". Digite o valor como "
                                                       "1.234,56.\nCampo: Valor")});
    EXPECT_EQ(QApplication::focusWidget(), valor);
    EXPECT_EQ(contar(QStringLiteral("RD = 2")), 0);
    digitar(j, "DBEdit9", QStringLiteral("30,00"));
    s.clear();
    s.yes();
    QTest::mouseClick(achar<QPushButton>(j, "BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("RD = 2 and VALOR = 30")), 1) << s.messages().join("|").toStdString();
}

// The history keeps 255 characters: 256 typed are refused naming the field
// and both counts, nothing written, the text left whole; 255 are stored as
// typed.
TEST_F(JanelasExtra, AnExpenseHistoryPastItsColumnIsNamedNeverAFailedSave)
{
    mov(1, 1, 1, "300.00");
    receitaOrcamentaria(4, "5000.00");
    ScriptedInteraction s;
    TEXECaixaDespesaExtraOrcamentaria j;
    j.mostrarSeletor = [](TEXECaixaDespesaExtraOrcamentaria&) {};
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    despesaDeGuias(j, s);
    digitar(j, "DBEdit9", QStringLiteral("30,00"));
    auto* historico = achar<QPlainTextEdit>(j, "DBMemo1");
    // The refused length goes first: the entry stays open after it, so 255 characters can be typed
    // and saved in the same entry.
    for (const int n : {256, 255}) {
        SCOPED_TRACE(n);
        // A plain text edit receives the mouse in its viewport. Ctrl+A then selects the old text
        // so the typing replaces it; otherwise the 255 characters would be added to the 256
        // already there.
        QTest::mouseClick(historico->viewport(), Qt::LeftButton);
        QTest::keyClick(historico, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(historico, QString(n, u'H'));
        s.clear();
        s.yes();
        QTest::mouseClick(achar<QPushButton>(j, "BitBtn5"), Qt::LeftButton);
        if (n > 255) {
            EXPECT_EQ(s.messages(),
                      QStringList{kMsgTextoAlemDoCampo.arg(256).arg(255) + QStringLiteral("\nCampo: Histórico")});
            // The text must not be cut to fit: the operator gets back all 256 characters to
            // shorten.
            EXPECT_EQ(historico->toPlainText(), QString(256, u'H'));
            EXPECT_EQ(contar(QStringLiteral("RD = 2")), 0);
        }
    }
    EXPECT_EQ(contar(QStringLiteral("RD = 2 and HISTORICO = '%1'").arg(QString(255, u'H'))), 1)
        << s.messages().join("|").toStdString();
}

// The refusal comes on leaving the value, before any save: 150,00 out of a balance of 100,00 would
// leave the account 50,00 short.
TEST_F(JanelasExtra, BlockedBankBalanceCancelsTheEntryAtTheValue)
{
    receitaOrcamentaria(1, "100.00");
    // Turns on the block that the fixture's setup leaves off.
    bloquearSaldo(true);
    ScriptedInteraction s;
    TEXECaixaDespesaExtraOrcamentaria j;
    s.no(); // no guides
    clicar(j, "BitBtn3");
    digitar(j, "DBEdit3", QStringLiteral("10"));
    digitar(j, "DBEdit5", QStringLiteral("001"));
    digitar(j, "DBEdit2", QStringLiteral("50"));
    digitar(j, "DBEdit9", QStringLiteral("150,00"));
    EXPECT_TRUE(s.messages().contains(QStringLiteral("O Saldo da Conta Bancária não pode ficar negativo. Por favor "
                                                     "registre as RECEITAS do período.\r(Saldo R$ 100,00)")));
    // The first tab showing again is the sign that the entry was dropped and the window went back
    // to its list.
    EXPECT_TRUE(achar<QTabWidget>(j, "PageControl1")->isTabVisible(0));
}

// Starts from the guides of one fonte, then tries to widen the list with a wrong password and with
// the right one.
TEST_F(JanelasExtra, PickerWidensToEveryFonteOnlyForAnAuthorisedOperator)
{
    mov(1, 1, 1, "40.00", 7, 1, QStringLiteral("S"));
    // Same account and month but fonte 002, so the first query leaves it out and only the widened
    // one finds it.
    mov(2, 2, 1, "25.00", 11, 1, QStringLiteral("S"), QStringLiteral("002"));
    TempProgramFolder pasta;
    ModuloAcesso::criarBanco(BancoAcesso(), pasta.path() + QStringLiteral("DBACESSO.FDB"));
    BancoAcesso().execute(QStringLiteral("insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, "
                                         "SENHA_HASH) values ('ANAS', 1, '52998224725', 'ANA', 1, '', :hash)"),
                          {{"hash", GerarHashSenha(QStringLiteral("s3nha"))}});

    // The picker works on this same object, which is why the test can read the ticks from selecao
    // after acting on the window.
    SelecaoRetencoes selecao(guiasRetencao(banco(), 50, QStringLiteral("001"), QStringLiteral("012021"), 1));
    TFrmSelecionarRetencao d(
        selecao, QStringLiteral("50-CONSIGNACOES"),
        [] { return guiasRetencao(banco(), 50, {}, QStringLiteral("012021"), 1, true); }, false);
    auto* grade = d.grade();
    ASSERT_EQ(grade->rowCount(), 1);
    d.alternar(0);
    EXPECT_EQ(achar<QLabel>(d, "lbValor")->text(), QStringLiteral("40,00"));

    ScriptedInteraction s;
    s.type(QStringLiteral("ANAS")).type(QStringLiteral("errada"));
    clicar(d, "SpeedButton1");
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].startsWith(QStringLiteral("Você não possui acesso a esta funcionalidade.")));
    // A refused operator changes nothing: the list still has its one row and the ticked 40,00
    // stays.
    EXPECT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(selecao.total(), dinheiro("40.00"));

    s.type(QStringLiteral("ANAS")).type(QStringLiteral("s3nha"));
    clicar(d, "SpeedButton1");
    EXPECT_EQ(grade->rowCount(), 2);
    // Widening replaces the guides and drops the earlier ticks, so the total goes back to 0,00 and
    // the operator has to choose again.
    EXPECT_EQ(selecao.quantidade(), 0);
    EXPECT_EQ(achar<QLabel>(d, "lbValor")->text(), QStringLiteral("0,00"));
    // The access database lives in pasta, a local that ends with the test, so the connection is
    // closed while the folder still exists.
    BancoAcesso().disconnect();

    // Opened with the last argument true and without a widening query, the picker keeps the button
    // disabled.
    TFrmSelecionarRetencao estorno(selecao, {}, {}, true);
    EXPECT_FALSE(achar<QPushButton>(estorno, "SpeedButton1")->isEnabled());
}

} // namespace

} // namespace tavrin::test

namespace tavrin::test {

namespace {

// Saves pictures of the windows and compares nothing. It runs only when the environment variable
// names a folder, and is otherwise reported as skipped.
TEST_F(JanelasExtra, Pictures)
{
    const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURAS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "TAVRIN_CAPTURAS names the folder for the pictures";
    // Only this receipt is a guide; the one below has no commitment and serves the reversal list.
    mov(1, 42, 1, "1234.56", 7, 1, QStringLiteral("S"));
    mov(2, 43, 1, "10.00");
    receitaOrcamentaria(3, "5000.00");
    ScriptedInteraction s;
    TEXECaixaDespesaExtraOrcamentaria j;
    j.mostrarSeletor = [&](TEXECaixaDespesaExtraOrcamentaria& janela) {
        TFrmSelecionarRetencao d(janela.selecao(), QStringLiteral("50-CONSIGNACOES"), {}, false);
        d.alternar(0);
        // Shown without a modal loop, so the callback can take the picture and return; the dialog
        // is destroyed as it ends.
        d.show();
        d.grab().save(pasta + QStringLiteral("/retencoes.png"));
    };
    j.show();
    s.yes();
    clicar(j, "BitBtn3");
    digitar(j, "DBEdit3", QStringLiteral("10"));
    digitar(j, "DBEdit5", QStringLiteral("001"));
    digitar(j, "DBEdit2", QStringLiteral("50"));
    j.grab().save(pasta + QStringLiteral("/despesa-extra-entrada.png"));
    TFrm_Caixa_EstornoRecDespExtra d(1);
    d.show();
    digitar(d, "Edit2", QStringLiteral("50"));
    clicar(d, "BitBtn1");
    d.grab().save(pasta + QStringLiteral("/estorno-extra.png"));
}

} // namespace

} // namespace tavrin::test
