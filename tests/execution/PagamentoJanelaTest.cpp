// The budget payment window driven through its controls, offscreen: the
// pay-now road from the commitment form, an alteration from the list and
// the retention grid.
#include "MovimentosTeste.h"

#include "execution/forms/TEXECaixaDespesaOrcamentaria.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TTelaExecucao.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

#include "ScriptedInteraction.h"
#include "core/Mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QValidator>

namespace tavrin::test {

namespace {

// Exercises the budget payment window, its withholding grid and the commitment form through their
// named controls, comparing what the controls show with what reaches TBCAIXA. A test first writes
// the commitment, its liquidation and sometimes a payment, then builds the window, types into it
// and saves. Answers to questions are queued in a ScriptedInteraction before the step that asks
// them, and the messages shown are read back from it. The session context, the execution values
// and the window hooks live outside the windows, so a test sets them before the step that reads
// them, and hooks holding references to locals are removed before the test ends.
constexpr int kNemp = 1000001;

// Fixture shared by the payment tests: month 022021, payment mode, account 60 for commitments
// payable, and account 10 holding source 001. The static helpers write through the same database
// connection that the window reads, so rows prepared before the window is built are there when it
// loads.
class JanelaPagamento : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Clearing before the base set-up as well as in TearDown leaves these three tables empty
        // even when an earlier run stopped before its own TearDown.
        limpar();
        ExecucaoTeste::SetUp();
        // Month and year as MMAAAA. The dates typed in the tests (10/02, 12/02 and 15/02/2021)
        // fall inside it, and the bank statement test derives its first and last day from it.
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().BloquearSaldo = QStringLiteral("N");
        ctx().DataEnvioTCE.clear();
        ctx().DataProcessamento.clear();
        ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
        // These values outlive a single test: the reversal tests leave "2" here and the pay-now
        // test sets the flag. Both are put back so that a window built without further preparation
        // opens in payment mode on its list.
        valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
        valoresExecucao().PagamentoImediato = false;
        // limpar does not touch TBPCONTAS, so the row of the previous test is removed here before
        // being inserted again. Code 60 matters: the pay-now test expects it in CHAVE of the saved
        // payment.
        banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO = 60"));
        banco().execute(QStringLiteral(
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, RPEXERCICIO) "
            "values (60, '2222', 'EMPENHOS A PAGAR', 'S', 0, 'C', 'A', '2', 0, '2021-01-01', '0', '012021', 0, "
            "'52998224725', 0, 1, 'S')"));
        // Bank account 10 holds fonte 001, as the chart window registers it:
        // what the payment's "FT Recurso" offers.
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S')"));
    }
    void TearDown() override { limpar(); }
    // The table name is joined into the text because SQL takes bound parameters for values, not
    // for identifiers.
    static void limpar()
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBTPPAGO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
    // Writes the liquidation that makes parcel 1 payable. CODIGO is fixed at 1, so a test calls
    // this once, and the date of 5 February comes before the payments of 10 and 12 February.
    static void liquidar(int nemp, const QString& valor)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, ORGAO, DATA, VALOR, MMAA, DATACAD, OPERADOR) "
                "values (1, :n, 1, '2021', '02001', '2021-02-05', :v, '022021', '2021-02-05', '52998224725')"),
            {{"n", nemp}, {"v", dinheiro(valor)}});
    }
    // 400,00 of parcel 1 of kNemp paid from account 10, the saving's questions answered yes.
    static void pagarParcela1()
    {
        // This interaction ends with the helper, so the answers and messages of the preparatory
        // payment do not mix with those of the one the test builds afterwards.
        ScriptedInteraction ui;
        ui.yes();
        Pagamento p;
        p.NEMP = kNemp;
        p.PARCELA = 1;
        p.CODCONTA = 10;
        p.TPPAGO = QStringLiteral("001");
        p.FORNECEDOR = QStringLiteral("11222333000181");
        p.CHEQUE = QStringLiteral("000123");
        p.HISTORICO = QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO 1000001, ORA LIQUIDADO, CONFORME NOTA FISCAL 12");
        p.DATAMOV = QDate(2021, 2, 10);
        // Both amounts receive the same 400,00, which leaves no difference between them to
        // distribute as withholding.
        p.VL_EMP = p.VALOR = dinheiro("400.00");
        // A failed ASSERT returns from this helper alone and not from the test. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, which stops them when the payment was not
        // written.
        ASSERT_TRUE(GravacaoPagamento(banco()).gravar(p));
    }
    // Finds a control by its object name at whatever depth it sits in the window. It uses EXPECT
    // because the ASSERT macros return without a value and would not compile in a function that
    // returns a pointer; the name is streamed so that the failure tells which control is missing.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    static void digitar(QWidget* janela, const char* nome, const QString& texto)
    {
        auto* e = achar<QLineEdit>(janela, nome);
        e->setText(texto);
        // setText alone does not emit editingFinished, so the signal is raised by hand to run what
        // the window does when the user leaves the field. setText also skips the validator and
        // works on a disabled field.
        emit e->editingFinished();
    }
};

// Pay-now road: with the flag and the commitment number set beforehand, the window opens directly
// on the entry page with the parcel, amounts and document already filled in. Saving prints once
// and then closes the window.
TEST_F(JanelaPagamento, PagarAgoraAbreNoEmpenhoGravaImprimeEFecha)
{
    empenho(kNemp, "1000.00", "022021");
    liquidar(kNemp, "1000.00");
    // Both values must be in place before the window is constructed, since no control is used to
    // choose the commitment.
    valoresExecucao().PagamentoImediato = true;
    ctx().NumeroEmpenhoSelecionado = kNemp;
    ScriptedInteraction ui;
    TEXECaixaDespesaOrcamentaria janela;
    std::vector<int> impressos;
    // Replacing the print hook keeps the test from printing and records which codes were sent to
    // it.
    janela.imprimir = [&](int codigo) { impressos.push_back(codigo); };
    janela.show();
    auto* paginas = achar<QTabWidget>(&janela, "PageControl1");
    // One page alone: the list page found in the other tests is absent when paying at once.
    ASSERT_EQ(paginas->count(), 1);
    EXPECT_EQ(paginas->tabText(0), QStringLiteral("Lançamento Despesa Orçamentária"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtParcela")->text(), QStringLiteral("01"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtBruto")->text(), QStringLiteral("1.000,00"));
    // The window says what opens the withholding grid.
    EXPECT_TRUE(achar<QLabel>(&janela, "lblDicaRetencoes")->isVisible());
    EXPECT_EQ(achar<QLabel>(&janela, "lblDicaRetencoes")->text(), kDicaGradeRetencoes);
    EXPECT_EQ(achar<QLabel>(&janela, "lblSaldo")->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(achar<QLabel>(&janela, "lblContribuinte")->text(), QStringLiteral("11222333000181"));
    // The document is made of the commitment number and the parcel in two digits, the same text
    // that the saved row must hold in DOC.
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtDocumento")->text(), QStringLiteral("NE: 1000001-01"));
    // Material of consumption has no SEFIP base.
    EXPECT_FALSE(achar<QWidget>(&janela, "gbSefip")->isEnabled());
    EXPECT_TRUE(achar<QLineEdit>(&janela, "edtINSS")->text().isEmpty());

    digitar(&janela, "edtConta", QStringLiteral("10"));
    digitar(&janela, "edtFonte", QStringLiteral("001"));
    digitar(&janela, "edtCheque", QStringLiteral("000321"));
    digitar(&janela, "edtData", QStringLiteral("10/02/2021"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO 1000001, ORA LIQUIDADO, CONFORME NOTA 77"));
    ui.yes();
    const auto codigo = janela.gravar();
    ASSERT_TRUE(codigo) << ui.messages().join(u'|').toStdString();
    // Comparing with a vector of one element checks two things together: printing happened exactly
    // once, and for the code that gravar returned.
    EXPECT_EQ(impressos, std::vector<int>{*codigo});
    // The conditions sit in the query, so a count of 1 proves that this single row has every
    // expected value; a wrong column would give 0. The 1.000,00 typed nowhere comes from the
    // balance the window proposed.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where CODIGO = :c and RD = 2 and OE = 1 and "
                                        "VALOR = 1000 and CHEQUE = '000321' and CHAVE = 60 and DOC = 'NE: 1000001-01'"),
                         {{"c", *codigo}})
                  .asInteger(),
              1);
    // No exec() is running here, so pending events are processed by hand before asking for the
    // dialog's result.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.result(), int(QDialog::Accepted));
}

// Alteration of a payment chosen in the list: fields that fix the account, date, amounts and
// parcel are locked, while the cheque, debit, document and complement stay open. Saving prints
// again and rewrites the stored row.
TEST_F(JanelaPagamento, AlterarDaListaTravaContaEData)
{
    empenho(kNemp, "1000.00", "022021");
    liquidar(kNemp, "1000.00");
    ASSERT_NO_FATAL_FAILURE(pagarParcela1());
    ScriptedInteraction ui;
    TEXECaixaDespesaOrcamentaria janela;
    int impressoes = 0;
    janela.imprimir = [&](int) { ++impressoes; };
    janela.show();
    auto* grade = achar<QTableWidget>(&janela, "DBGrid1");
    ASSERT_EQ(grade->rowCount(), 1);
    // The supplier's name carries an apostrophe, so the list must show it unchanged.
    EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    grade->selectRow(0);
    achar<QPushButton>(&janela, "btnAlterar")->click();
    // Stops here unless the window really entered alteration, because the field states checked
    // below mean nothing in another mode.
    ASSERT_EQ(janela.modoEntrada(), 2);
    for (const char* travado : {"edtConta", "edtData", "edtBruto", "edtLiquido", "edtParcela", "edtNumero", "edtFonte"})
        EXPECT_FALSE(achar<QLineEdit>(&janela, travado)->isEnabled()) << travado;
    for (const char* livre : {"edtCheque", "edtDebito", "edtDocumento", "edtComplemento"})
        EXPECT_TRUE(achar<QLineEdit>(&janela, livre)->isEnabled()) << livre;
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtConta")->text(), QStringLiteral("10"));
    digitar(&janela, "edtCheque", QStringLiteral("000555"));
    ui.yes();
    ASSERT_TRUE(janela.gravar()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(impressoes, 1);
    // value() reads one row, which suffices because the alteration must update the single payment
    // and not add another.
    EXPECT_EQ(banco().value(QStringLiteral("select CHEQUE from TBCAIXA where RD = 2")).asString(),
              QStringLiteral("000555"));
    EXPECT_EQ(achar<QTabWidget>(&janela, "PageControl1")->tabText(0), QStringLiteral("Financeiro"));
}

// Reversal mode from typing the commitment to deleting the reversal: the user gives the number and
// parcel, and the window copies the rest from the paid instalment.
TEST_F(JanelaPagamento, EstornoCopiaAParcelaPagaEExcluiPelaLista)
{
    empenho(kNemp, "1000.00", "022021");
    liquidar(kNemp, "1000.00");
    ASSERT_NO_FATAL_FAILURE(pagarParcela1());
    // The mode changes after the payment is stored and before the window is built, so there is an
    // instalment to reverse and the window opens in reversal mode.
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    ScriptedInteraction ui;
    TEXECaixaDespesaOrcamentaria janela;
    janela.imprimir = [](int) {};
    janela.show();
    // The list of the reversal mode holds no payment.
    EXPECT_EQ(achar<QTableWidget>(&janela, "DBGrid1")->rowCount(), 0);
    achar<QPushButton>(&janela, "btnIncluir")->click();
    // These fields are filled from the original payment and must not be typed, otherwise the
    // reversal could differ from what it reverses.
    for (const char* copiado : {"edtConta", "edtFonte", "edtCheque", "edtDebito", "edtBruto", "edtLiquido"})
        EXPECT_FALSE(achar<QLineEdit>(&janela, copiado)->isEnabled()) << copiado;
    digitar(&janela, "edtNumero", QStringLiteral("1000001"));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("O número desta parcela deverá ser o mesmo da parcela a ser estornada.")});
    // In this mode the balance is what was paid and can be reversed, 400,00, and not the 600,00 of
    // the commitment still unpaid.
    EXPECT_EQ(achar<QLabel>(&janela, "lblSaldo")->text(), QStringLiteral("400,00"));

    ui.clear();
    // Parcel 2 was never paid, so nothing is found and the copied fields stay empty.
    digitar(&janela, "edtParcela", QStringLiteral("2"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Esta parcela não foi localidazada no sistema.")});
    EXPECT_TRUE(achar<QLineEdit>(&janela, "edtConta")->text().isEmpty());

    // Parcel 1 brings in the account, cheque, amount and date written by pagarParcela1, including
    // its date of 10/02/2021.
    digitar(&janela, "edtParcela", QStringLiteral("1"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtConta")->text(), QStringLiteral("10"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtCheque")->text(), QStringLiteral("000123"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtBruto")->text(), QStringLiteral("400,00"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtData")->text(), QStringLiteral("10/02/2021"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO 1000001, PELO MOTIVO DE  CHEQUE DEVOLVIDO"));
    ui.clear();
    ui.yes();
    const auto codigo = janela.gravar();
    ASSERT_TRUE(codigo) << ui.messages().join(u'|').toStdString();
    // The reversal is a row of its own with a positive 400; TPLANCAMENTO = 2 tells it apart from
    // the payment, not the sign of the amount.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where CODIGO = :c and TPLANCAMENTO = 2 and "
                                        "VL_EMP = 400 and CODCONTA = 10"),
                         {{"c", *codigo}})
                  .asInteger(),
              1);
    // The list had no rows when the window opened, so one row here also shows that saving reloads
    // it.
    auto* grade = achar<QTableWidget>(&janela, "DBGrid1");
    ASSERT_EQ(grade->rowCount(), 1);

    // Deleting the reversal from the list makes the instalment paid again.
    grade->selectRow(0);
    ui.clear();
    ui.yes();
    achar<QPushButton>(&janela, "btnExcluir")->click();
    EXPECT_TRUE(ui.messages().contains(kMsgPagamentoExcluido)) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(grade->rowCount(), 0);
    // One row remains, the original payment: deleting the reversal must not take the payment with
    // it.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 1);
}

// A reversed instalment keeps its payment and its reversal: the commitment
// is paid again under the instalment the window proposes next, past the
// warning of an ordinary commitment, which only informs; the reversed
// instalment typed again is refused.
TEST_F(JanelaPagamento, PagaDeNovoNaParcelaSeguinteDepoisDoEstorno)
{
    empenho(kNemp, "1000.00", "022021");
    liquidar(kNemp, "1000.00");
    ASSERT_NO_FATAL_FAILURE(pagarParcela1());
    // Opens a window for a new entry on the commitment. The caller constructs the window and
    // passes it in, because the mode has to be set before construction and differs between the two
    // uses.
    const auto abrir = [](TEXECaixaDespesaOrcamentaria& janela) {
        janela.imprimir = [](int) {};
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        digitar(&janela, "edtNumero", QStringLiteral("1000001"));
    };
    {
        // The block ends the reversal window and its interaction before the payment window gets
        // its own, so the messages checked later belong to the second window alone.
        valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
        ScriptedInteraction ui;
        TEXECaixaDespesaOrcamentaria estorno;
        abrir(estorno);
        digitar(&estorno, "edtParcela", QStringLiteral("1"));
        achar<QPlainTextEdit>(&estorno, "memHistorico")
            ->setPlainText(
                QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO 1000001, PELO MOTIVO DE  CHEQUE DEVOLVIDO"));
        ui.yes();
        ASSERT_TRUE(estorno.gravar()) << ui.messages().join(u'|').toStdString();
    }
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    ScriptedInteraction ui;
    TEXECaixaDespesaOrcamentaria janela;
    abrir(janela);
    const QString aviso = QStringLiteral(
        "Conforme disposto em lei, o EMPENHO (tipo 1 - Ordinário) não pode ser pago com mais de uma parcela.");
    // Parcel 1 already has a payment and a reversal, so the next free number is proposed although
    // nothing remains paid.
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtParcela")->text(), QStringLiteral("02"));
    EXPECT_TRUE(ui.messages().contains(aviso)) << ui.messages().join(u'|').toStdString();
    // The reversal gives the 400,00 back: 1.000,00 - 400,00 + 400,00 leaves the full 1.000,00 to
    // pay.
    EXPECT_EQ(achar<QLineEdit>(&janela, "edtBruto")->text(), QStringLiteral("1.000,00"));
    digitar(&janela, "edtConta", QStringLiteral("10"));
    digitar(&janela, "edtFonte", QStringLiteral("001"));
    digitar(&janela, "edtCheque", QStringLiteral("000322"));
    digitar(&janela, "edtData", QStringLiteral("12/02/2021"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO 1000001, ORA LIQUIDADO, CONFORME NOTA FISCAL 13"));
    // Joins the commitment's budget entries as parcel-type-amount in the order they were written,
    // so that one comparison covers their number, order and amounts. A payment of 400 on parcel 1
    // reads "1-1-400.00" and its reversal "1-2-400.00".
    const auto pagas = [] {
        return banco()
            .value(QStringLiteral("select list(PARCELA || '-' || TPLANCAMENTO || '-' || VL_EMP, ' ') from (select "
                                  "PARCELA, TPLANCAMENTO, VL_EMP from TBCAIXA where NEMP = 1000001 and RD = 2 and "
                                  "OE = 1 order by CODIGO)"))
            .asString();
    };
    // Overrides the proposed 02 with the reversed parcel. The save must be refused, and the list
    // of entries must be the same as before it.
    digitar(&janela, "edtParcela", QStringLiteral("01"));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(janela.gravar());
    EXPECT_TRUE(ui.messages().contains(kMsgParcelaJaCadastrada)) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(pagas(), QStringLiteral("1-1-400.00 1-2-400.00"));
    // Only the parcel is typed again: the account, source, cheque, date and history survive the
    // refused save.
    digitar(&janela, "edtParcela", QStringLiteral("02"));
    ui.clear();
    ui.yes();
    ASSERT_TRUE(janela.gravar()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(pagas(), QStringLiteral("1-1-400.00 1-2-400.00 2-1-1000.00"));
}

// Enter takes the amount typed and goes to the next line; on the last line
// it closes the grid when the amounts make up the difference, and otherwise
// asks whether to drop them (No, the default, keeps the grid).
TEST_F(JanelaPagamento, GradeDeRetencoesFechaComEnterNaUltimaLinha)
{
    ScriptedInteraction ui;
    std::vector<LinhaRetencao> linhas{
        {QStringLiteral("00061"), QStringLiteral("R.O.-1112500000"), QStringLiteral("INSS"), {}},
        {QStringLiteral("00062"), QStringLiteral("R.E.-2"), QStringLiteral("IRRF"), {}}};
    // Gross 1.000,00 and net 850,00 leave 150,00 to be distributed between the two lines, whose
    // amounts start empty.
    TFormStringGrid g(QStringLiteral("1000001"), QStringLiteral("01"), dinheiro("1000.00"), dinheiro("850.00"), linhas);
    g.show();
    g.activateWindow();
    // focusWidget() below gives the cell editor only while this window is active, so the test
    // waits for activation before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableWidget* grade = g.grade();
    grade->setFocus();
    const auto digitarLinha = [grade](int linha, const QString& valor) {
        grade->setCurrentCell(linha, 3);
        grade->editItem(grade->item(linha, 3));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && grade->isAncestorOf(editor));
        if (auto* campo = qobject_cast<QLineEdit*>(editor))
            campo->selectAll();
        QTest::keyClicks(editor, valor);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    digitarLinha(0, QStringLiteral("100"));
    EXPECT_EQ(grade->currentRow(), 1);
    EXPECT_EQ(achar<QLineEdit>(&g, "edtValorRetido")->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(g.isVisible());
    // 100 + 40 = 140 falls short of 150, so Return on the last line asks its question, and No
    // leaves the grid open.
    ui.no();
    digitarLinha(1, QStringLiteral("40"));
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(ui.shown().back().defaultNo);
    EXPECT_TRUE(g.isVisible());
    // 100 + 50 = 150 makes up the difference, so the same key now accepts the dialog.
    digitarLinha(1, QStringLiteral("50"));
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.result(), int(QDialog::Accepted));
    ASSERT_EQ(g.resultado().size(), 2u);
    EXPECT_EQ(g.resultado()[0].valor, dinheiro("100.00"));
    EXPECT_EQ(g.resultado()[1].valor, dinheiro("50.00"));
}

TEST_F(JanelaPagamento, GradeDeRetencoesSoFechaQuandoSomaBate)
{
    ScriptedInteraction ui;
    std::vector<LinhaRetencao> linhas{
        {QStringLiteral("00061"), QStringLiteral("R.O.-1112500000"), QStringLiteral("INSS"), {}},
        {QStringLiteral("00062"), QStringLiteral("R.E.-2"), QStringLiteral("IRRF"), {}}};
    TFormStringGrid g(QStringLiteral("1000001"), QStringLiteral("01"), dinheiro("1000.00"), dinheiro("850.00"), linhas);
    g.show();
    // The amount cells take digits and the comma only.
    g.grade()->editItem(g.grade()->item(0, 3));
    // The editor has no name to search for; it is the line edit that editItem has just created
    // inside the viewport.
    auto* editor = g.grade()->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->validator());
    // The minus sign and the thousands dot must be Invalid, not Intermediate, so that the
    // keystroke itself is rejected. The dot is refused although the totals are displayed with it.
    for (const auto& [texto, estado] : {std::pair{QStringLiteral("100,50"), QValidator::Acceptable},
                                        std::pair{QStringLiteral("-50"), QValidator::Invalid},
                                        std::pair{QStringLiteral("1.000"), QValidator::Invalid}}) {
        // validate takes its arguments by non-const reference, so it needs a copy of the text held
        // in the constant pair.
        QString t = texto;
        int pos = 0;
        EXPECT_EQ(editor->validator()->validate(t, pos), estado) << texto.toStdString();
    }
    g.grade()->item(0, 3)->setText(QStringLiteral("100"));
    // Setting the item's text goes past the editor and its validator, which is how a text with two
    // commas reaches the grid.
    g.grade()->item(1, 3)->setText(QStringLiteral("1,2,3"));
    // A wrong sum asks whether to drop the withholding; No keeps the grid.
    ui.no();
    // done() is what accept() calls, so the check of the sum made here applies to that route too.
    // The bad text counts as 0,00, the sum is 100,00 and 50,00 is missing, as the question below
    // says.
    g.done(QDialog::Accepted);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Número 1,2,3 tem mais de uma virgula, será trocado por: 0,00")});
    EXPECT_EQ(ui.questions(),
              QStringList{kPerguntaAbandonarRetencoes.arg(
                  kMsgSomaRetencoesInvalida + QStringLiteral("\nFaltam 50,00 a distribuir entre as retenções."))});
    EXPECT_EQ(g.grade()->item(1, 3)->text(), QStringLiteral("0,00"));
    g.grade()->item(1, 3)->setText(QStringLiteral("50"));
    g.done(QDialog::Accepted);
    EXPECT_FALSE(g.isVisible());
    ASSERT_EQ(g.resultado().size(), 2u);
    EXPECT_EQ(g.resultado()[1].valor, dinheiro("50.00"));
}

// Totals and search of the grid. The saldo is gross minus net minus withheld, recalculated
// whenever an amount changes, and the search moves the current line according to the chosen radio
// button.
TEST_F(JanelaPagamento, GradeDeRetencoesMostraTotaisEPesquisa)
{
    ScriptedInteraction ui;
    std::vector<LinhaRetencao> linhas{
        {QStringLiteral("00061"), QStringLiteral("R.O.-1112500000"), QStringLiteral("INSS"), {}},
        {QStringLiteral("00062"), QStringLiteral("R.E.-2"), QStringLiteral("IRRF"), {}},
        {QStringLiteral("00070"), QStringLiteral("R.E.-3"), QStringLiteral("ISS sobre serviços"), {}}};
    TFormStringGrid g(QStringLiteral("1000001"), QStringLiteral("01"), dinheiro("1000.00"), dinheiro("850.00"), linhas);
    g.show();
    auto texto = [&](const char* nome) { return achar<QLineEdit>(&g, nome)->text(); };
    EXPECT_EQ(texto("edtValorEmpenho"), QStringLiteral("1.000,00"));
    EXPECT_EQ(texto("edtValorPago"), QStringLiteral("850,00"));
    EXPECT_EQ(texto("edtValorRetido"), QStringLiteral("0,00"));
    EXPECT_EQ(texto("edtSaldo"), QStringLiteral("150,00"));
    // The totals follow each amount as it is typed, before any close.
    struct Passo {
        int linha;
        const char* valor;
        const char* retido;
        const char* saldo;
    };
    // Steps build on each other, starting from 150,00 to distribute: 100 leaves 50; plus 40,5
    // leaves 9,50; plus 9,5 leaves 0. The last step replaces 40,5 with 60, so 100 + 60 + 9,5 =
    // 169,50 and the saldo goes negative without any message.
    for (const auto& p : {Passo{0, "100", "100,00", "50,00"}, Passo{1, "40,5", "140,50", "9,50"},
                          Passo{2, "9,5", "150,00", "0,00"}, Passo{1, "60", "169,50", "-19,50"}}) {
        g.grade()->item(p.linha, 3)->setText(QString::fromUtf8(p.valor));
        EXPECT_EQ(texto("edtValorRetido"), QString::fromUtf8(p.retido)) << p.valor;
        EXPECT_EQ(texto("edtSaldo"), QString::fromUtf8(p.saldo)) << p.valor;
    }
    EXPECT_EQ(g.grade()->item(1, 3)->text(), QStringLiteral("60,00"));
    EXPECT_TRUE(ui.messages().isEmpty());

    // "Pesquisar por..." starts on the description; the search is
    // case-sensitive and a text no line holds leaves the line where it was.
    EXPECT_TRUE(achar<QRadioButton>(&g, "rbDescricao")->isChecked());
    auto* pesquisa = achar<QLineEdit>(&g, "edtPesquisa");
    struct Busca {
        const char* modo;
        const char* texto;
        int linha;
    };
    g.grade()->setCurrentCell(0, 0);
    for (const auto& b : {Busca{"rbDescricao", "IR", 1}, Busca{"rbDescricao", "serv", 2},
                          Busca{"rbDescricao", "inss", 2}, Busca{"rbDescricao", "00061", 2},
                          Busca{"rbCodigo", "0006", 0}, Busca{"rbCodigo", "70", 2}, Busca{"rbCodigo", "INSS", 2}}) {
        achar<QRadioButton>(&g, b.modo)->setChecked(true);
        pesquisa->setText(QString::fromUtf8(b.texto));
        EXPECT_EQ(g.grade()->currentRow(), b.linha) << b.modo << " " << b.texto;
    }
}

// Commitment form with "chkPagar" ticked: saving stores the commitment and opens the payment
// window with the pay-now flag and the new number. The hooks stand in for the two windows the form
// would open.
TEST_F(JanelaPagamento, PagarOEmpenhoDoFormularioDeEmpenho)
{
    ctx().PermissaoOperador = 0;
    dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
    bool imediato = false;
    int empenhoPago = 0;
    // The flag and number are copied at the moment of opening, because the form clears the flag
    // once the payment window returns, as checked after the save.
    janelasExecucao()[QStringLiteral("TEXECaixaDespesaOrcamentaria")] = [&](QWidget*) {
        imediato = valoresExecucao().PagamentoImediato;
        empenhoPago = ctx().NumeroEmpenhoSelecionado;
    };
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [](QWidget*) {};
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    achar<QPushButton>(&janela, "btnIncluir")->click();
    achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
    // setText did not emit editingFinished, so the lookup of the appropriation is called directly.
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
    achar<QCheckBox>(&janela, "chkPagar")->setChecked(true);
    ui.yes().no(); // confirm; not liquidated
    ASSERT_EQ(janela.gravar(), 1000001);
    EXPECT_TRUE(imediato);
    EXPECT_EQ(empenhoPago, 1000001);
    EXPECT_FALSE(valoresExecucao().PagamentoImediato);
    // The hook map outlives the test, and this entry refers to local variables, so it must not
    // stay registered.
    janelasExecucao().remove(QStringLiteral("TEXECaixaDespesaOrcamentaria"));
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
}

// "Extrato Bancário" asks the account and hands the month's statement to the
// treasury forms' hook; a code that is not digits is refused.
TEST_F(JanelaPagamento, ExtratoBancarioPassaOPedidoDoMesAoGancho)
{
    std::vector<PedidoExtrato> pedidos;
    extratoCaixa() = [&](const PedidoExtrato& p) { pedidos.push_back(p); };
    ScriptedInteraction ui;
    // One answer for each click: "1x" is refused with a message and no request, and "00010" is
    // read as the number 10 despite its leading zeros.
    ui.type(QStringLiteral("1x")).type(QStringLiteral("00010"));
    {
        TEXECaixaDespesaOrcamentaria janela;
        janela.show();
        auto* botao = achar<QPushButton>(&janela, "SpeedButton3");
        botao->click();
        EXPECT_TRUE(pedidos.empty());
        botao->click();
    }
    // The hook refers to the local vector, so it is emptied once the window is gone and before the
    // first ASSERT, which could leave the test early.
    extratoCaixa() = {};
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].conta, 10);
    // The period is the whole month of the context: 022021 gives 1 to 28 February, 2021 not being
    // a leap year.
    EXPECT_EQ(pedidos[0].inicio, QDate(2021, 2, 1));
    EXPECT_EQ(pedidos[0].fim, QDate(2021, 2, 28));
    EXPECT_EQ(ui.messages(), QStringList{kMsgCodigoNumerico});
}

} // namespace

} // namespace tavrin::test
