// The cash-entry windows driven through their controls, offscreen, on the
// 2021 fixture (bank accounts 10 and 11 of work group 1, 30 of group 3;
// revenue account 20).
#include "BancoTeste.h"

#include "ControlesTeste.h"
#include "ScriptedInteraction.h"
#include "execution/TelaExecucao.h"
#include "registries/RegrasReceitas.h"
#include "treasury/forms/JanelasTesouraria.h"
#include "treasury/forms/TEXECaixaReceitaOrcamentaria.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tavrin::test {

namespace {

// Drives the budget-revenue receipt window through its named controls and checks the messages, the
// list and the rows left in TBCAIXA. The suite prepares accounts and creditors once, and every
// test then starts as a first-level operator on 01/01/2021 in receipt mode. The window takes its
// mode from valoresExecucao(), so a test sets that value before it builds the window. Prints and
// statements leave through the hooks impressaoCaixa() and extratoCaixa(), which tests point at
// local lists and TearDown empties. Answers to questions are queued in ScriptedInteraction before
// the click that asks.
const QString kObrien = QStringLiteral("11222333000181");
// The same digits as the creditor inserted in SetUpTestSuite. The two have to stay equal, since
// receipts point to their creditor by this number.
const QString kJose = QStringLiteral("00012345678909");

class JanelasCaixa : public BancoAnoTeste {
protected:
    // Runs once for the suite, after the base class has set up its own data. Account 20 is tied
    // here to revenue code 1112500000, and that tie is why a receipt typed with this code is saved
    // with CHAVE 20.
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        banco().execute(QStringLiteral("update TBPCONTAS set NREC = '1112500000' where CODIGO = 20"));
        // Bank account 10 accepts fonte 001: what its fonte lookup offers.
        banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 10"));
        // The earlier rows of account 10 were deleted first, so 001 is the one fonte left for it.
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S')"));
        banco().execute(QStringLiteral(
            "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (2, 'JOSE DA "
            "SILVA', '1', '012021', '2021-01-02', '00012345678909', '52998224725')"));
        banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
    }
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().NivelAcesso = 1;
        ctx().DataSessao = QStringLiteral("01/01/2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        // Longer than what the receipt keeps: NOME_EMITENTE comes back as the first 15 characters,
        // "OPERADOR DE TES".
        ctx().NomeOperador = QStringLiteral("OPERADOR DE TESTE COMPRIDO");
        // Set again for every test because several of them switch to "2", the reversal mode, and
        // the value outlives the test that changed it.
        valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    }
    // The hooks outlive a test, and the functions put in them refer to the test's local lists.
    // Emptying them here keeps a later test from calling into a list that no longer exists.
    void TearDown() override
    {
        impressaoCaixa() = {};
        extratoCaixa() = {};
    }
    // A listed receipt: the fixture's rows have no creditor, and a row without
    // one is never listed.
    static void receita(int codigo, int conta, const QString& fornecedor, const char* valor = "100.00",
                        int tpLancamento = 1, const QString& retencao = QStringLiteral("N"))
    {
        Caixa c;
        c.codigo = codigo;
        c.codConta = conta;
        c.valor = QString::fromLatin1(valor);
        c.tpLancamento = tpLancamento;
        c.retencao = retencao;
        caixa(c);
        // Needs the row that caixa(c) has just written, as it is found by its code.
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = :f where CODIGO = :c"),
                        {{"f", fornecedor}, {"c", codigo}});
    }
    // Returns the codes in the list's own order, so the comparisons check order as well as
    // content. The walk leaves the list past its last row; a test that needs a current row has to
    // position it again.
    static QList<int> codigos(JanelaCaixa& j)
    {
        QList<int> r;
        for (j.lista().first(); !j.lista().eof(); j.lista().next())
            r << j.lista().value(QStringLiteral("CODIGO")).asInt();
        return r;
    }
};

TEST_F(JanelasCaixa, ListHoldsTheWorkGroupsRowsAndFiltersOnTypedText)
{
    receita(1, 10, kObrien);
    receita(2, 30, kObrien); // another work group's bank account
    receita(3, 11, kJose);
    receita(4, 10, kJose, "5.00", 2); // a reversal: the reversal mode's list
    ScriptedInteraction s;
    TEXECaixaReceitaOrcamentaria j;
    // Code 2 falls out for its account's work group and code 4 for its type, which leaves 1 and 3.
    EXPECT_EQ(codigos(j), (QList<int>{1, 3}));

    // Typed in lower case, shown and searched in upper case. The apostrophe is part of the name
    // and must reach the query as plain text.
    digitar(j, "MaskEdit4", QStringLiteral("o'brien"));
    EXPECT_EQ(achar<QLineEdit>(j, "MaskEdit4")->text(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(codigos(j), QList<int>{1});
    digitar(j, "MaskEdit4", QString());
    // A part of the number is enough: 123 occurs in kJose and not in kObrien.
    digitar(j, "MaskEdit5", QStringLiteral("123"));
    EXPECT_EQ(codigos(j), QList<int>{3});
    digitar(j, "MaskEdit5", QString());
    EXPECT_EQ(codigos(j), (QList<int>{1, 3}));

    digitar(j, "MaskEdit3", QStringLiteral("11"));
    clicar(j, "BitBtn1");
    EXPECT_EQ(codigos(j), QList<int>{3});
    digitar(j, "MaskEdit3", QStringLiteral("11 or 1=1"));
    clicar(j, "BitBtn1");
    EXPECT_EQ(s.messages(), QStringList{kMsgCodigoNumerico});
    // The refused code leaves the list as the last good filter made it, with account 11's receipt,
    // instead of emptying or widening it.
    EXPECT_EQ(codigos(j), QList<int>{3});

    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    // A second window is built because the first was opened in receipt mode. This one lists the
    // reversal, code 4, and its combo box is locked.
    TEXECaixaReceitaOrcamentaria estorno;
    EXPECT_EQ(codigos(estorno), QList<int>{4});
    EXPECT_EQ(achar<QLabel>(estorno, "lbEstorno")->text(), QStringLiteral("Estorno de Receitas"));
    EXPECT_FALSE(achar<QComboBox>(estorno, "ComboBox1")->isEnabled());
}

TEST_F(JanelasCaixa, StatementAsksForDigitsAndHandsTheMonthOn)
{
    receita(1, 10, kObrien);
    std::vector<PedidoExtrato> pedidos;
    extratoCaixa() = [&](const PedidoExtrato& p) { pedidos.push_back(p); };
    ScriptedInteraction s;
    // The first answer ends in the letter O, not a zero, so it is refused. Each click takes one
    // answer from the queue.
    s.type(QStringLiteral("1O")).type(QStringLiteral("10"));
    TEXECaixaReceitaOrcamentaria j;
    clicar(j, "SpeedButton3");
    EXPECT_TRUE(pedidos.empty());
    clicar(j, "SpeedButton3");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].conta, 10);
    // One listed row belongs to account 10, and that count travels with the request.
    EXPECT_EQ(pedidos[0].linhas, 1);
    EXPECT_EQ(s.prompts(), (QStringList{QStringLiteral("Informe o Código Reduzido da conta: "),
                                        QStringLiteral("Informe o Código Reduzido da conta: ")}));
    EXPECT_EQ(s.messages(), QStringList{kMsgCodigoNumerico});
}

TEST_F(JanelasCaixa, EntryTabSavesAltersAndPrintsThroughTheFrame)
{
    // An existing receipt with code 7 makes the new one 8, the code the checks below look for.
    receita(7, 10, kObrien);
    std::vector<PedidoImpressao> impressos;
    impressaoCaixa() = [&](const PedidoImpressao& p) { impressos.push_back(p); };
    ScriptedInteraction s;
    TEXECaixaReceitaOrcamentaria j;
    auto* paginas = achar<QTabWidget>(j, "PageControl1");
    clicar(j, "BitBtn3");
    EXPECT_TRUE(paginas->isTabVisible(1));
    EXPECT_FALSE(paginas->isTabVisible(0));
    EXPECT_EQ(achar<QLabel>(j, "lbTpLancamento")->text(), QStringLiteral("Receita Orçamentária"));

    digitar(j, "DBEdit3", QStringLiteral("10"));
    digitar(j, "DBEdit19", QStringLiteral("1112500000"));
    // Typing the revenue code fills other fields too: the document gets "Rec.:" with the code, and
    // the history gets a text that the test later replaces.
    EXPECT_EQ(achar<QLineEdit>(j, "DBEdit11")->text(), QStringLiteral("Rec.:1112500000"));
    EXPECT_EQ(achar<QPlainTextEdit>(j, "DBMemo1")->toPlainText(), QStringLiteral("TESTE"));
    digitar(j, "DBEdit5", QStringLiteral("001"));
    // Each wrong entry is followed by a good one in the same field, so the two messages are
    // collected while the form ends up ready to save.
    digitar(j, "DBEdit8", QStringLiteral("15022021")); // next month: the competência's message
    digitar(j, "DBEdit8", QStringLiteral("15012021"));
    digitar(j, "DBEdit9", QStringLiteral("0"));
    digitar(j, "DBEdit9", QStringLiteral("150,25"));
    digitar(j, "DBEdit10", kObrien);
    achar<QPlainTextEdit>(j, "DBMemo1")->setPlainText(QStringLiteral("IPTU DE JANEIRO"));
    EXPECT_EQ(s.messages(), (QStringList{QStringLiteral("A data deve estar na competência ativa.\rCompetência "
                                                        "Ativa: 012021"),
                                         QStringLiteral("O Valor deve ser maior que R$ 0,00")}));
    // Drops the messages of the field checks, so what follows belongs to the saving alone.
    s.clear();
    s.no();
    clicar(j, "BitBtn5"); // "Confirmar a Gravação?" No: the entry tab stays
    EXPECT_TRUE(paginas->isTabVisible(1));
    s.yes();
    clicar(j, "BitBtn5");
    EXPECT_TRUE(paginas->isTabVisible(0));
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR from TBCAIXA where CODIGO = 8")).asCurrency(),
              dinheiro("150.25"));
    // The account came from the revenue code and was not typed: 1112500000 is the NREC given to
    // account 20.
    EXPECT_EQ(banco().value(QStringLiteral("select CHAVE from TBCAIXA where CODIGO = 8")).asInteger(), 20);
    EXPECT_EQ(banco().value(QStringLiteral("select NOME_EMITENTE from TBCAIXA where CODIGO = 8")).asString(),
              QStringLiteral("OPERADOR DE TES"));
    // One request in all: the save answered with No printed nothing, and the one answered with Yes
    // asked for document type 1 with the new code.
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].tipoDocumento, 1);
    EXPECT_EQ(impressos[0].lista, QStringLiteral("8"));
    // After saving, the list stands on the new receipt. The alteration that follows depends on
    // this, because it works on the current row.
    EXPECT_EQ(j.lista().value(QStringLiteral("CODIGO")).asInt(), 8);

    // Altering changes the history only; the key fields are disabled.
    clicar(j, "BitBtn4");
    EXPECT_FALSE(achar<QLineEdit>(j, "DBEdit9")->isEnabled());
    achar<QPlainTextEdit>(j, "DBMemo1")->setPlainText(QStringLiteral("IPTU DE JANEIRO, PARCELA 1"));
    s.yes();
    clicar(j, "BitBtn5");
    EXPECT_EQ(banco().value(QStringLiteral("select HISTORICO from TBCAIXA where CODIGO = 8")).asString(),
              QStringLiteral("IPTU DE JANEIRO, PARCELA 1"));
    // Still the first receipt and the new one, so altering updated the row and did not add
    // another.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 2);
}

TEST_F(JanelasCaixa, RetentionsAndEarlierDaysRowsAreKept)
{
    receita(1, 10, kObrien, "100.00", 1, QStringLiteral("S"));
    receita(2, 10, kJose); // registered on 01/01/2021
    // Later than the day the rows were registered, which is what blocks the deletion of receipt 2.
    ctx().DataSessao = QStringLiteral("16/01/2021");
    ScriptedInteraction s;
    TEXECaixaReceitaOrcamentaria j;
    ASSERT_TRUE(j.posicionar(1, 20));
    clicar(j, "BitBtn4");
    clicar(j, "BitBtn6");
    ASSERT_TRUE(j.posicionar(2, 20));
    clicar(j, "BitBtn6");
    // The retention rule answers for receipt 1 on both altering and deleting. Receipt 2 is no
    // retention and meets the rule on the day, whose message names the session's date.
    EXPECT_EQ(s.messages(),
              (QStringList{kMsgRetencaoAlterar, kMsgRetencaoExcluir,
                           QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão dos "
                                          "registros feitos em 16/01/2021.")}));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 2);

    // The window stays open and the current row is still receipt 2. The date is read again at the
    // click, so the same deletion now gets as far as its question.
    ctx().DataSessao = QStringLiteral("01/01/2021");
    s.clear();
    s.yes();
    clicar(j, "BitBtn6");
    EXPECT_EQ(s.questions(), QStringList{QStringLiteral("Confirmar a Deleção ?")});
    EXPECT_EQ(codigos(j), QList<int>{1});
}

TEST_F(JanelasCaixa, ReversalValueStopsAtTheCeiling)
{
    receita(1, 10, kObrien, "1000.00");
    receita(2, 10, kObrien, "300.00", 2);
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    ScriptedInteraction s;
    TEXECaixaReceitaOrcamentaria j;
    clicar(j, "BitBtn3");
    EXPECT_EQ(achar<QLabel>(j, "lbTpLancamento")->text(), QStringLiteral("Estorno de Receita Orçamentária"));
    digitar(j, "DBEdit3", QStringLiteral("10"));
    digitar(j, "DBEdit19", QStringLiteral("1112500000"));
    digitar(j, "DBEdit9", QStringLiteral("800,00"));
    EXPECT_EQ(s.messages(),
              QStringList{QStringLiteral("Só será permitido estorna esta Receita até o valor de R$ 700,00")});
    // The ceiling is what was received less what was already reversed: 1000 - 300 = 700. The
    // 800,00 typed is lowered to it in the entry itself, besides the message.
    EXPECT_EQ(j.entrada().valor, dinheiro("700.00"));
}

// A receipt on a synthetic level of the revenue table, whose account a
// build before this one saved, is refused naming the code and that it takes
// no posting, and nothing is written; a receipt of it made before can still
// be reversed.
TEST_F(JanelasCaixa, AReceiptOnASyntheticLevelIsRefusedNamingItsCode)
{
    const QString nivel = QStringLiteral("1630000000");
    // The level is marked 'N' in both revenue tables and account 20 is moved to it. "update or
    // insert ... matching" lets the rows be written whether or not they exist.
    for (const char* sql : {
             "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('16300000', "
             "'Serviços e Atividades Referentes à Saúde', 'N', '2021') matching (CODIGO)",
             "update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values ('1630000000', "
             "'Serviços e Atividades Referentes à Saúde', '16300000', 'N', 2) matching (CODIGO, VERSAO)",
             "update TBPCONTAS set NREC = '1630000000' where CODIGO = 20",
         })
        banco().execute(QString::fromUtf8(sql));
    ScriptedInteraction s;
    {
        TEXECaixaReceitaOrcamentaria j;
        clicar(j, "BitBtn3");
        digitar(j, "DBEdit3", QStringLiteral("10"));
        digitar(j, "DBEdit19", nivel);
        digitar(j, "DBEdit5", QStringLiteral("001"));
        digitar(j, "DBEdit8", QStringLiteral("15012021"));
        digitar(j, "DBEdit9", QStringLiteral("150,25"));
        digitar(j, "DBEdit10", kObrien);
        achar<QPlainTextEdit>(j, "DBMemo1")->setPlainText(QStringLiteral("SERVICOS DE SAUDE DE JANEIRO"));
        // Messages from filling the fields are dropped here, so the first one left is the refusal
        // made on saving.
        s.clear();
        s.yes();
        clicar(j, "BitBtn5");
        EXPECT_EQ(s.messages().value(0), msgReceitaSintetica(nivel, kVersaoReceitaPadrao))
            << s.messages().join(u'|').toStdString();
        // The refusal comes before the confirmation, so the Yes queued above is not used, and the
        // entry tab stays open.
        EXPECT_TRUE(s.questions().isEmpty());
        EXPECT_TRUE(achar<QTabWidget>(j, "PageControl1")->isTabVisible(1));
    }
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 0);

    // Made before: its reversal goes through.
    receita(7, 10, kObrien, "100.00");
    // The code is written straight into the row, since the window has just been shown to refuse
    // such a receipt. It gives the reversal 100,00 to work against, exactly the amount typed
    // below.
    banco().execute(QStringLiteral("update TBCAIXA set CODRECEITA = :n where CODIGO = 7"), {{"n", nivel}});
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    {
        TEXECaixaReceitaOrcamentaria j;
        clicar(j, "BitBtn3");
        digitar(j, "DBEdit3", QStringLiteral("10"));
        digitar(j, "DBEdit19", nivel);
        digitar(j, "DBEdit5", QStringLiteral("001"));
        digitar(j, "DBEdit8", QStringLiteral("15012021"));
        digitar(j, "DBEdit9", QStringLiteral("100,00"));
        digitar(j, "DBEdit10", kObrien);
        achar<QPlainTextEdit>(j, "DBMemo1")->setPlainText(QStringLiteral("ESTORNO DO RECEBIMENTO NO NIVEL"));
        s.clear();
        s.yes();
        clicar(j, "BitBtn5");
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u'|').toStdString();
    }
    // Counts by type and code, so the receipt itself, which has the same code, is left out.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where TPLANCAMENTO = 2 and CODRECEITA = :n"),
                         {{"n", nivel}})
                  .asInteger(),
              1);
    // The database is shared by the suite's tests, and the others expect account 20 under
    // 1112500000.
    banco().execute(QStringLiteral("update TBPCONTAS set NREC = '1112500000' where CODIGO = 20"));
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '1630000000'"));
}

TEST_F(JanelasCaixa, LevelThreeIsRefusedWhereTheFormsOpen)
{
    QMap<QString, std::function<void(QWidget*)>> janelas;
    registrarJanelasTesouraria(janelas);
    ASSERT_TRUE(janelas.contains(QStringLiteral("TEXECaixaReceitaOrcamentaria")));
    ctx().NivelAcesso = 3;
    ScriptedInteraction s;
    for (auto abrir : janelas)
        abrir(nullptr); // refused before any window is shown
    // One message per registered window shows that every one of them refuses level 3. A window
    // added to the register is covered without a change here.
    EXPECT_EQ(s.messages().size(), janelas.size());
    EXPECT_EQ(s.messages().value(0), kMsgNivelSemAcesso);
}

TEST_F(JanelasCaixa, EntryTabPicture)
{
    const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURAS");
    // The pictures are written on request: unless the variable names a folder, the test is skipped
    // and not failed.
    if (pasta.isEmpty())
        GTEST_SKIP() << "TAVRIN_CAPTURAS names the folder for the pictures";
    receita(1, 10, kObrien);
    ScriptedInteraction s;
    TEXECaixaReceitaOrcamentaria j;
    j.show();
    j.grab().save(pasta + QStringLiteral("/receita-lista.png"));
    clicar(j, "BitBtn3");
    digitar(j, "DBEdit3", QStringLiteral("10"));
    digitar(j, "DBEdit19", QStringLiteral("1112500000"));
    digitar(j, "DBEdit8", QStringLiteral("15012021"));
    j.grab().save(pasta + QStringLiteral("/receita-entrada.png"));
}

} // namespace

// A receipt's value of 0 saved by the shortcut with the cursor still in it
// is named as leaving it names it, and the cursor stays; nothing is asked.
TEST_F(JanelasCaixa, AReceiptOfZeroSavedFromItsValueIsNamed)
{
    ScriptedInteraction s;
    TEXECaixaReceitaOrcamentaria j;
    // Keyboard focus needs an active window; without one QApplication::focusWidget() gives null
    // and the key below would have no target.
    mostrarAtiva(j);
    clicarNo(j, "BitBtn3");
    clicarNo(j, "DBEdit9");
    teclar(QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    // The answer to the shortcut may come from the event loop after keyClick returns, so the test
    // waits up to two seconds for a message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.messages().isEmpty(); }, 2000));
    EXPECT_EQ(s.messages(), QStringList{QStringLiteral("O Valor deve ser maior que R$ 0,00")});
    EXPECT_TRUE(s.questions().isEmpty());
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("DBEdit9"));
}

} // namespace tavrin::test
