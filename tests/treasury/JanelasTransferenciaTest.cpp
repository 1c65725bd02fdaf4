// The transfer and manual-entry windows driven through their controls,
// offscreen, on the 2021 fixture (bank accounts 10 and 11 of work group 1).
#include "TextosTeste.h"
#include "BancoTeste.h"

#include "CalculadoraFalsa.h"
#include "ScriptedInteraction.h"
#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"
#include "execution/TelaExecucao.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/Transferencia.h"
#include "treasury/forms/TEXECaixaTransferenciaEntreContas.h"
#include "treasury/forms/TEXECaixa_LancamentoContabil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QApplication>
#include <functional>

namespace tavrin::test {

namespace {

// Drives two cash windows, one for transfers and one for manual entries, by finding their controls
// by object name, typing into them and calling save, delete or reverse. Results are checked in
// TBCAIXA, where transfers carry RD = 3 and manual entries RD = 4, and in the messages and
// questions that ScriptedInteraction collects. Session values and the transfer type are shared
// globals, so SetUp puts them in place before a window is built. An answer such as ui.yes() has to
// be queued before the call that will ask for it.
class JanelasTransferencia : public BancoAnoTeste {
protected:
    // A static function hides the base's one of the same name, so GoogleTest runs this one alone
    // for the suite. The base set-up therefore has to be called by hand, ahead of the first
    // statement sent to banco().
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        // Concatenation gives each bank its own account number: code 10 becomes CONTA 110 and code
        // 11 becomes 111. The loop after it matches on account and fonte, so an existing pair is
        // updated and not inserted twice.
        banco().execute(
            QStringLiteral("update TBPCONTAS set CA = '1', CONTA = '1' || CODIGO where CODIGO in (10, 11)"));
        // The banks hold fonte 001, as the chart registers them.
        for (const int conta : {10, 11})
            banco().execute(QStringLiteral("update or insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, '001', "
                                           "'S') matching (PCONTAS, TPPAGO)"),
                            {{"c", conta}});
    }
    // Tests here change some of these globals, such as the access level (to 3) and the transfer
    // type (to 1), so they are written again before the next test. The base goes first, which
    // leaves the values below standing whatever it sets.
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().NivelAcesso = 1;
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().NomeOperador = QStringLiteral("OPERADOR");
        ctx().BloquearSaldo = QStringLiteral("N");
        // Text with the day first and leading zeros, taken from the machine's clock. The entries
        // in these tests are dated January 2021, so the session date and the movement date are
        // different days.
        ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
        // Type 2 is the default for the suite. A test that wants the other type must change it
        // before constructing the window, as the reversal test does.
        valoresExecucao().TipoTransferencia = 2;
    }
    // Looks through the whole widget tree for a child with this object name and type T; a control
    // of another class under the same name is not found. EXPECT_TRUE logs the name but does not
    // stop the test, so callers that chain on the result rely on the control existing. The window
    // keeps ownership of the pointer.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
};

TEST_F(JanelasTransferencia, BankTransferSavedFromTheEntryTabAndDeleted)
{
    // Declared before the window, so it is in place while the window is constructed and is
    // destroyed after it.
    ScriptedInteraction ui;
    TEXECaixaTransferenciaEntreContas janela;
    EXPECT_EQ(janela.tipo(), 2);
    // The reversal button is off for type 2; the reversal test, which uses type 1, expects it on.
    EXPECT_FALSE(achar<QPushButton>(&janela, "BtnEstornarTransf")->isEnabled());
    EXPECT_FALSE(achar<QCheckBox>(&janela, "CheckBox1")->isEnabled());
    janela.incluir();
    achar<QLineEdit>(&janela, "DBEdit3")->setText(QStringLiteral("10"));
    achar<QLineEdit>(&janela, "DBEdit5")->setText(QStringLiteral("001"));
    achar<QLineEdit>(&janela, "DBEdit2")->setText(QStringLiteral("11"));
    // No creditor has this number, which makes it the first thing the save refuses. The loop below
    // replaces it with 11222333000181.
    achar<QLineEdit>(&janela, "DBEdit10")->setText(QStringLiteral("99999999000191"));
    // Digits go in without separators; 15012021 stands for 15/01/2021.
    achar<QLineEdit>(&janela, "DBEdit8")->setText(QStringLiteral("15012021"));
    achar<QLineEdit>(&janela, "DBEdit9")->setText(QStringLiteral("250,00"));
    achar<QPlainTextEdit>(&janela, "DBMemo1")->setPlainText(QStringLiteral("TRANSFERENCIA ENTRE CONTAS"));
    auto* comboDetalhe = achar<QComboBox>(&janela, "DBComboBox4");
    // Index -1 leaves the combo with nothing selected, so the missing detail can be the last
    // refusal of the three.
    comboDetalhe->setCurrentIndex(-1);
    // What is missing is named, one at a time, and nothing is asked or saved:
    // the contributor no creditor is, then "Cheque" or "Deb.Auto.", then the detail.
    const std::pair<std::function<void()>, QString> faltas[] = {
        {[&] { achar<QLineEdit>(&janela, "DBEdit10")->setText(QStringLiteral("11222333000181")); },
         msgContribuinteNaoCadastrado(QStringLiteral("99999999000191"))},
        {[&] { achar<QLineEdit>(&janela, "DBEdit14")->setText(QStringLiteral("000123")); },
         kMsgTransferenciaSemDocumento},
        {[&] { comboDetalhe->setCurrentIndex(0); }, kMsgTransferenciaSemDetalhe},
    };
    // Each pass tries to save, checks the refusal and then supplies what was missing, so the next
    // message also proves that the last correction was accepted. The order of the array must
    // follow the window's order of checks. After the third pass the form is complete and the save
    // below can succeed.
    for (const auto& [corrigir, mensagem] : faltas) {
        janela.gravar();
        // value() returns an empty string for index -1, so a save that says nothing fails this
        // comparison instead of reading outside the list.
        EXPECT_EQ(ui.messages().value(ui.messages().size() - 1), mensagem);
        EXPECT_EQ(janela.estado(), JanelaCaixa::Estado::Inclusao);
        corrigir();
    }
    // The three refusals came before the confirmation was asked. The yes queued next is meant for
    // the one save that gets that far.
    EXPECT_TRUE(ui.questions().isEmpty());
    ui.yes();
    janela.gravar();
    // DBEdit3 ends up in CODCONTA and DBEdit2 in CHAVE, and 250,00 with its decimal comma is
    // stored as 250. The collected messages are printed on failure because they tell why a save
    // was refused.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where RD = 3 and CODCONTA = 10 and CHAVE = 11 "
                                        "and VALOR = 250"))
                  .asInteger(),
              1)
        << ui.messages().join(u'|').toStdString();
    // No listar() is called here: the save itself has to refresh the list.
    EXPECT_EQ(janela.lista().recordCount(), 1);

    // An alteration keeps the saved fonte detail and still needs the required fields.
    const QString detalhe = detalheDoItem(2021, 6);
    // An empty detail would let the later comparisons pass without proving anything, so the test
    // stops here. Item 6 differs from the item 0 chosen on entry, which tells a kept detail from a
    // default one.
    ASSERT_FALSE(detalhe.isEmpty());
    banco().execute(QStringLiteral("update TBCAIXA set DETALHE_FT = :d where RD = 3"), {{"d", detalhe}});
    // The row was changed by SQL behind the window, so the list is read again before alterar()
    // opens the entry.
    janela.listar();
    auto historico = [] {
        return banco().value(QStringLiteral("select HISTORICO from TBCAIXA where RD = 3")).asString();
    };
    for (const char* texto : {"CURTO", "TRANSFERENCIA CORRIGIDA"}) {
        janela.alterar();
        ASSERT_EQ(janela.estado(), JanelaCaixa::Estado::Alteracao);
        // The combo must open on the item whose stored text was written above, the same 6 given to
        // detalheDoItem.
        EXPECT_EQ(achar<QComboBox>(&janela, "DBComboBox4")->currentIndex(), 6);
        achar<QPlainTextEdit>(&janela, "DBMemo1")->setPlainText(QString::fromLatin1(texto));
        ui.yes();
        janela.gravar();
        // A refused save leaves the window in Alteracao, and cancelar() brings it back to the list
        // so the next pass can call alterar() again. A save that went through is already in Lista
        // and skips this.
        if (janela.estado() != JanelaCaixa::Estado::Lista)
            janela.cancelar();
    }
    EXPECT_TRUE(ui.messages().contains(kMsgCampoObrigatorio));
    EXPECT_EQ(historico(), QStringLiteral("TRANSFERENCIA CORRIGIDA"));
    EXPECT_EQ(banco().value(QStringLiteral("select DETALHE_FT from TBCAIXA where RD = 3")).asString(), detalhe);

    // Deleted on its registration day.
    ui.yes();
    janela.excluir();
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where RD = 3")).asInteger(), 0);
}

TEST_F(JanelasTransferencia, ReversalFromTheListChecksTheDateFirstAndPrintsItsDocument)
{
    // Set before the window is constructed further down, replacing the 2 from SetUp.
    valoresExecucao().TipoTransferencia = 1;
    ctx().DataProcessamento = QStringLiteral("20/01/2021");
    // Account 50 is a transfer granted (351...): the bank pays into it.
    if (banco().value(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = '351100000'")).asInteger() ==
        0)
        banco().execute(QStringLiteral("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                       "NATUREZA, ANO_CRIACAO, RPPS) values ('351100000', 'TRANSFERENCIAS "
                                       "CONCEDIDAS', '-', 'S', 'D', '2021', 'N')"));
    banco().execute(
        QStringLiteral("update TBPCONTAS set TRANSFERENCIA = 1, CONTABIL_PCASP = '351100000' where CODIGO = 50"));
    // The transfer to be reversed is written directly: code 1, paid from bank 10 to account 50,
    // with MMAA placing it in January 2021. The later checks rely on that code and that month.
    banco().execute(
        QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, DC, "
                       "HISTORICO, RETENCAO, FORNECEDOR, TPPAGO, DETALHE_FT, FT_EXERCICIO, CHEQUE, MMAA, DATACAD, "
                       "OPERADOR) values (1, 50, 10, 1, '2021-01-15', 1000, 3, 3, '-', 'REPASSE AO FUNDO', 'N', "
                       "'11222333000181', '001', '0000', 1, '000123', '012021', '2021-01-15', '52998224725')"));
    std::vector<PedidoImpressao> impressos;
    // Printing is replaced by a recorder, so the test can see which document was asked for. The
    // lambda refers to the local vector, which is why the hook is emptied further down.
    impressaoCaixa() = [&](const PedidoImpressao& p) { impressos.push_back(p); };
    ScriptedInteraction ui;
    TEXECaixaTransferenciaEntreContas janela;
    EXPECT_TRUE(achar<QPushButton>(&janela, "BtnEstornarTransf")->isEnabled());
    ASSERT_EQ(janela.lista().recordCount(), 1);

    // A date of another month is refused before the confirmation; nothing is written.
    ui.yes().type(QStringLiteral("05/02/2021"));
    // The yes accepts the first question and the typed text answers the date prompt. One question
    // in total shows that the date was refused before a second confirmation came up.
    janela.estornar();
    EXPECT_EQ(ui.messages(), QStringList{kMsgDataEstornoInvalida});
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 1);

    // Three answers in the order they are asked for: go ahead, the date, and the final
    // confirmation that the refused attempt did not reach.
    ui.yes().type(QStringLiteral("20/01/2021")).yes();
    janela.estornar();
    // The reversal turns the sides round: account 50, which was CHAVE in the original, is now
    // CODCONTA, and TPLANCAMENTO is 2 instead of 1. The original has code 1, so a new row must
    // have a higher one.
    const int estorno = static_cast<int>(
        banco()
            .value(QStringLiteral("select CODIGO from TBCAIXA where TPLANCAMENTO = 2 and CODCONTA = 50"))
            .asInteger());
    ASSERT_GT(estorno, 1) << ui.messages().join(u'|').toStdString();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].tipoDocumento, 7);
    EXPECT_EQ(impressos[0].codigo, estorno);
    // After reversing, the list stands on the new row, the same one sent to print.
    EXPECT_EQ(janela.lista().value(QStringLiteral("CODIGO")).asInt(), estorno);
    // Emptied while the captured vector still exists, so no later print request can reach it.
    impressaoCaixa() = {};

    // In February the list is empty unless every month is asked for; then
    // nothing may be added, altered or deleted.
    ctx().CompetenciaAtual = QStringLiteral("022021");
    janela.listar();
    EXPECT_EQ(janela.lista().recordCount(), 0);
    auto* todas = achar<QCheckBox>(&janela, "CheckBox1");
    ASSERT_TRUE(todas->isEnabled());
    // Ticking the box reloads the list by itself. The two rows are the original and its reversal,
    // both from January although the current month is February.
    todas->setChecked(true);
    EXPECT_EQ(janela.lista().recordCount(), 2);
    for (const char* botao : {"BitBtn3", "BitBtn4", "BitBtn6"})
        EXPECT_FALSE(achar<QPushButton>(&janela, botao)->isEnabled()) << botao;
    todas->setChecked(false);
    EXPECT_EQ(janela.lista().recordCount(), 0);
    EXPECT_TRUE(achar<QPushButton>(&janela, "BitBtn3")->isEnabled());
}

TEST_F(JanelasTransferencia, ManualEntriesListAndCheckListWithoutRows)
{
    ScriptedInteraction ui;
    TEXECaixa_LancamentoContabil janela;
    EXPECT_EQ(janela.lista().recordCount(), 0);
    bool emitido = false;
    // Stands in for the preview and leaves a trace if it is called, so the empty list can be shown
    // to stop the report before this point.
    janela.emitir = [&](const report::Preparer&) { emitido = true; };
    janela.relatorioConferencia();
    EXPECT_FALSE(emitido); // no entry: no preview

    // An alteration opens on the saved entry and keeps its fonte detail and F/P attributes.
    for (const char* pcasp : {"111000000", "211000000"})
        banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, "
                                       "ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'PCASP', '-', 'S', "
                                       "'D', '2021', 'N') matching (CODIGO)"),
                        {{"c", QString::fromLatin1(pcasp)}});
    // The where clause lets through 20 and 50 alone, so iif gives 111000000 to the debit account
    // 20 and its other branch applies just to 50, the credit account.
    banco().execute(QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = iif(CODIGO = 20, '111000000', "
                                   "'211000000') where CODIGO in (20, 50)"));
    const QString detalhe = detalheDoItem(2021, 6);
    banco().execute(
        QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, DC, "
                       "HISTORICO, RETENCAO, FORNECEDOR, TPPAGO, DETALHE_FT, FT_EXERCICIO, ATRIBUTO_SF_DEB, "
                       "ATRIBUTO_SF_CRED, MMAA, DATACAD, OPERADOR, ID) values (1, 50, 20, 4, '2021-01-31', 10, 4, 4, "
                       "'-', 'AJUSTE DE SALDO', 'N', '11222333000181', '001', :d, 1, 'F', 'P', '012021', "
                       "'2021-01-31', '52998224725', 0)"),
        {{"d", detalhe}});
    // The entry was inserted by SQL after the window had loaded its empty list, so it has to be
    // read again before it can be altered.
    janela.listar();
    ASSERT_EQ(janela.lista().recordCount(), 1);
    janela.alterar();
    ASSERT_EQ(janela.estado(), JanelaCaixa::Estado::Alteracao);
    achar<QPlainTextEdit>(&janela, "DBMemo1")->setPlainText(QStringLiteral("AJUSTE DE SALDO CORRIGIDO"));
    ui.yes();
    janela.gravar();
    EXPECT_EQ(banco().value(QStringLiteral("select HISTORICO from TBCAIXA where RD = 4")).asString(),
              QStringLiteral("AJUSTE DE SALDO CORRIGIDO"))
        << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select DETALHE_FT from TBCAIXA where RD = 4")).asString(), detalhe);
    // Joining the two columns checks both values and their sides at once: F on debit and P on
    // credit give FP, while a swap would give PF and a null would give null.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select ATRIBUTO_SF_DEB || ATRIBUTO_SF_CRED from TBCAIXA where RD = 4"))
                  .asString(),
              QStringLiteral("FP"));

    // Level 3 may neither save nor delete an entry, nor open the window at all.
    ctx().NivelAcesso = 3;
    // The window is already open when the level changes, so the refusal that follows shows that
    // gravar() looks at the level when it is called. The queued yes makes sure that a missing
    // answer is not what stops the save.
    janela.incluir();
    ui.yes();
    janela.gravar();
    EXPECT_EQ(ui.messages().last(), kMsgNivelSemAcesso);
    janela.cancelar();
    janela.listar();
    ASSERT_EQ(janela.lista().recordCount(), 1);
    // Messages and questions pile up over the whole test. These sizes mark the starting point, so
    // that mid(antes) returns just what the deletion said.
    const qsizetype antes = ui.messages().size();
    const qsizetype perguntas = ui.questions().size();
    janela.excluir();
    EXPECT_EQ(ui.messages().mid(antes), QStringList{kMsgNivelSemAcesso});
    EXPECT_EQ(ui.questions().size(), perguntas); // refused before "Confirmar a Deleção ?"
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where RD = 4")).asInteger(), 1);
    abrirJanelaCaixa<TEXECaixa_LancamentoContabil>(nullptr);
    EXPECT_EQ(ui.messages().last(), kMsgNivelSemAcesso);
    // One message from the refused deletion and one from the refused opening.
    EXPECT_EQ(ui.messages().size(), antes + 2);
}

// A manual entry typed and saved is listed with each side's account beside
// its PCASP code and the work group by number and name; the search takes the
// credit account when typed, else the debit account.
TEST_F(JanelasTransferencia, ManualEntryIsListedWithBothSidesPcaspAndItsWorkGroup)
{
    ScriptedInteraction ui;
    for (const char* pcasp : {"111000000", "211000000"})
        banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, "
                                       "ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'PCASP', '-', 'S', "
                                       "'D', '2021', 'N') matching (CODIGO)"),
                        {{"c", QString::fromLatin1(pcasp)}});
    banco().execute(QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = iif(CODIGO = 20, '111000000', "
                                   "'211000000') where CODIGO in (20, 50)"));
    TEXECaixa_LancamentoContabil janela;
    janela.emitir = [](const report::Preparer&) {};
    janela.incluir();
    achar<QLineEdit>(&janela, "DBEdit3")->setText(QStringLiteral("20"));
    achar<QLineEdit>(&janela, "DBEdit2")->setText(QStringLiteral("50"));
    achar<QLineEdit>(&janela, "DBEdit10")->setText(QStringLiteral("11222333000181"));
    achar<QLineEdit>(&janela, "DBEdit8")->setText(QStringLiteral("15012021"));
    achar<QLineEdit>(&janela, "DBEdit9")->setText(QStringLiteral("1.234,56"));
    auto* grupo = achar<QComboBox>(&janela, "CbGrupo");
    // findText returns -1 for a name that is not in the combo, and the assertion below then stops
    // the test before an entry without a group is saved.
    grupo->setCurrentIndex(grupo->findText(QStringLiteral("INSTITUTO DE PREVIDENCIA")));
    ASSERT_GE(grupo->currentIndex(), 0);
    ui.yes();
    janela.gravar();
    // The typed 1.234,56 uses a point for thousands and a comma for decimals, and is stored as
    // 1234.56. TPLANCAMENTO holds the number of the chosen group, 4, which the grid shows again as
    // Cód. Grupo.
    ASSERT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where RD = 4 and OE = 4 and CODCONTA = 20 and "
                                        "CHAVE = 50 and TPLANCAMENTO = 4 and VALOR = 1234.56"))
                  .asInteger(),
              1)
        << ui.messages().join(u'|').toStdString();

    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    QStringList titulos, linha;
    // Reads the headers and the first row through the model's display text, so the comparison
    // covers the formatting the operator sees and not the stored values.
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        linha << grade->model()->index(0, c).data().toString();
    }
    EXPECT_EQ(titulos, (QStringList{"Controle", "Conta Débito", "PCASP Débito", "Contra Crédito", "PCASP Crédito",
                                    "Valor  -  R$", "Data ", "Cód. Grupo", "Grupo de Trabalho", "Fornecedor"}));
    // Codes are padded with zeros, 1 to seven digits and 20 to five, and the PCASP code is split
    // by level: 111000000 becomes 1.1.1.0.0.00.00. The last cell is the name found for creditor
    // 11222333000181.
    EXPECT_EQ(linha, (QStringList{"0000001", "00020", "1.1.1.0.0.00.00", "00050", "2.1.1.0.0.00.00", "1.234,56",
                                  "15/01/2021", "4", "INSTITUTO DE PREVIDENCIA", "O'BRIEN COMERCIO LTDA"}));
    // A group no organ holds is said to be missing.
    banco().execute(QStringLiteral("update TBCAIXA set TPLANCAMENTO = 9 where RD = 4"));
    janela.listar();
    // Columns count from 0, so 8 is the ninth title, Grupo de Trabalho.
    EXPECT_EQ(grade->model()->index(0, 8).data().toString(), QStringLiteral("Grupo de Trabalho não localizado!"));

    // The search edits under their captions: the credit account first, else the debit account.
    auto* debito = achar<QLineEdit>(&janela, "MaskEdit3");
    auto* credito = achar<QLineEdit>(&janela, "MaskEdit2");
    // Finds the caption that the form layout ties to the edit. When the layout is not a form, or
    // no QLabel belongs to the edit, the result is an empty string, so the comparison fails
    // without a null pointer being used.
    const auto rotulo = [](QLineEdit* e) {
        auto* form = qobject_cast<QFormLayout*>(e->parentWidget()->layout());
        auto* l = form ? qobject_cast<QLabel*>(form->labelForField(e)) : nullptr;
        return l ? l->text() : QString();
    };
    EXPECT_EQ(rotulo(debito), QStringLiteral("Conta Débito"));
    EXPECT_EQ(rotulo(credito), QStringLiteral("Conta Crédito"));
    struct Filtro {
        const char* debito;
        const char* credito;
        int linhas;
    };
    // The single entry debits 20 and credits 50. Typing 20 on both sides finds nothing, because
    // the credit side decides and no entry credits 20; with both edits empty there is no filter
    // and the entry is listed.
    for (const auto& f : {Filtro{"20", "", 1}, Filtro{"50", "", 0}, Filtro{"", "50", 1}, Filtro{"", "20", 0},
                          Filtro{"20", "20", 0}, Filtro{"", "", 1}}) {
        debito->setText(QString::fromLatin1(f.debito));
        credito->setText(QString::fromLatin1(f.credito));
        achar<QPushButton>(&janela, "BitBtn1")->click();
        EXPECT_EQ(janela.lista().recordCount(), f.linhas) << f.debito << "/" << f.credito;
        // A credit account typed clears the debit account's edit.
        EXPECT_EQ(debito->text(), *f.credito ? QString() : QString::fromLatin1(f.debito));
    }
}

// F2 anywhere in the manual-entry form starts the desktop's calculator, or
// says that none is installed.
TEST_F(JanelasTransferencia, F2InTheManualEntryFormStartsTheCalculator)
{
    ScriptedInteraction ui;
    TEXECaixa_LancamentoContabil janela;
    janela.incluir();
    EXPECT_EQ(achar<QLabel>(&janela, "lbTeclas")->text(), QStringLiteral("F2 - Calculadora"));
    auto* historico = achar<QPlainTextEdit>(&janela, "DBMemo1");
    {
        // The fake desktop has galculator just inside this block. Closing the block ends it before
        // the one with no calculator is created.
        CalculadoraFalsa calculadora({"galculator"});
        QTest::keyClick(achar<QLineEdit>(&janela, "DBEdit3"), Qt::Key_F2);
        EXPECT_EQ(calculadora.iniciada("galculator"), QStringLiteral("0"));
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    }
    CalculadoraFalsa nenhuma;
    const QString antes = historico->toPlainText();
    // This time the key goes to the multi-line history and not to a line edit, so the two presses
    // also cover two kinds of field.
    QTest::keyClick(historico, Qt::Key_F2);
    // An assertion, because front() on an empty list is undefined. The block above ended with no
    // messages, so this one comes from the second press.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().startsWith(QStringLiteral("Nenhuma calculadora está instalada")));
    EXPECT_EQ(historico->toPlainText(), antes); // the key typed nothing
}

} // namespace

// A value not above zero typed as the operator types it (0 on a receipt,
// -1.000,00 on a transfer) is named wherever the cursor leaves it for: the
// next field (Tab), the save's shortcut with the cursor still in it, the
// save's button pressed with the mouse; once each time, never the save's
// generic refusal, and the text stays with the cursor in it. Nothing is
// stored, and the value typed right is.
// "Data Mov*" with a date no calendar has (31/02/2021, 00/00/0000) is named
// as such, the text kept and the cursor back, never taken for a date out of
// the competência; a transfer from an account to itself says so; the same
// entry with a real date and two accounts is saved.
TEST_F(JanelasTransferencia, AnImpossibleDateAndOneAccountOnBothSidesAreSaidAsSuch)
{
    ScriptedInteraction ui;
    TEXECaixaTransferenciaEntreContas janela;
    janela.show();
    janela.activateWindow();
    // Tab and focusWidget() depend on the window being active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::mouseClick(achar<QPushButton>(&janela, "BitBtn3"), Qt::LeftButton);
    achar<QLineEdit>(&janela, "DBEdit3")->setText(QStringLiteral("10"));
    achar<QLineEdit>(&janela, "DBEdit5")->setText(QStringLiteral("001"));
    // Same account as DBEdit3 on purpose. This stays hidden until the date is right, and is then
    // the one thing left to refuse.
    achar<QLineEdit>(&janela, "DBEdit2")->setText(QStringLiteral("10"));
    achar<QLineEdit>(&janela, "DBEdit10")->setText(QStringLiteral("11222333000181"));
    achar<QLineEdit>(&janela, "DBEdit14")->setText(QStringLiteral("000123"));
    achar<QLineEdit>(&janela, "DBEdit9")->setText(QStringLiteral("250,00"));
    achar<QPlainTextEdit>(&janela, "DBMemo1")->setPlainText(QStringLiteral("TRANSFERENCIA ENTRE CONTAS"));
    achar<QComboBox>(&janela, "DBComboBox4")->setCurrentIndex(0);
    auto* data = achar<QLineEdit>(&janela, "DBEdit8");
    for (const auto& [digitos, texto] : {std::pair{"31022021", "31/02/2021"}, std::pair{"00000000", "00/00/0000"}}) {
        SCOPED_TRACE(texto);
        QTest::mouseClick(data, Qt::LeftButton);
        // Selecting the whole text first makes the typed digits replace the old date; otherwise
        // the second pass would type into 31/02/2021.
        QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(data, QString::fromLatin1(digitos));
        // Cleared just before Tab, so the exact comparison below sees what leaving the field said
        // and nothing earlier.
        ui.clear();
        QTest::keyClick(data, Qt::Key_Tab);
        EXPECT_EQ(ui.messages(), QStringList{kMsgDataDigitadaInvalida.arg(QString::fromLatin1(texto)) +
                                             QStringLiteral("\nCampo: Data Mov")});
        EXPECT_EQ(QApplication::focusWidget(), data);
        EXPECT_EQ(data->text(), QString::fromLatin1(texto));
    }
    QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(data, QStringLiteral("15012021"));
    const auto transferencias = [] {
        return banco().value(QStringLiteral("select count(*) from TBCAIXA where RD = 3")).asInteger();
    };
    // The later checks compare against this count, so they hold whatever number of transfers is
    // already there.
    const auto antes = transferencias();
    ui.clear();
    ui.yes();
    janela.gravar();
    EXPECT_EQ(ui.messages(), QStringList{kMsgTransferenciaMesmaConta.arg(10)});
    EXPECT_EQ(transferencias(), antes);
    // The second account is the one thing changed between the two saves, so the success below
    // shows that the rest of the form was already acceptable.
    achar<QLineEdit>(&janela, "DBEdit2")->setText(QStringLiteral("11"));
    ui.clear();
    ui.yes();
    janela.gravar();
    EXPECT_EQ(transferencias(), antes + 1) << ui.messages().join(u'|').toStdString();
}

TEST_F(JanelasTransferencia, AValueNotAboveZeroIsNamedHoweverTheFieldIsLeft)
{
    ScriptedInteraction ui;
    TEXECaixaTransferenciaEntreContas janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::mouseClick(achar<QPushButton>(&janela, "BitBtn3"), Qt::LeftButton);
    achar<QLineEdit>(&janela, "DBEdit3")->setText(QStringLiteral("10"));
    achar<QLineEdit>(&janela, "DBEdit5")->setText(QStringLiteral("001"));
    achar<QLineEdit>(&janela, "DBEdit2")->setText(QStringLiteral("11"));
    achar<QLineEdit>(&janela, "DBEdit10")->setText(QStringLiteral("11222333000181"));
    achar<QLineEdit>(&janela, "DBEdit8")->setText(QStringLiteral("15012021"));
    achar<QLineEdit>(&janela, "DBEdit14")->setText(QStringLiteral("000123"));
    achar<QPlainTextEdit>(&janela, "DBMemo1")->setPlainText(QStringLiteral("TRANSFERENCIA ENTRE CONTAS"));
    achar<QComboBox>(&janela, "DBComboBox4")->setCurrentIndex(0);
    auto* valor = achar<QLineEdit>(&janela, "DBEdit9");
    auto* gravar = achar<QPushButton>(&janela, "BitBtn5");
    // Three ways to leave the value: Tab, Alt+G for the save's shortcut, and a mouse press on the
    // save button. The last two try to save while the cursor is still in the field. The trace
    // below reports them by index, from 0 to 2.
    const std::function<void()> saidas[] = {
        [&] { QTest::keyClick(valor, Qt::Key_Tab); },
        [&] { QTest::keyClick(valor, Qt::Key_G, Qt::AltModifier); },
        [&] { QTest::mouseClick(gravar, Qt::LeftButton); },
    };
    const auto transferencias = [] {
        return banco().value(QStringLiteral("select count(*) from TBCAIXA where RD = 3")).asInteger();
    };
    const auto antes = transferencias();
    // Two texts by three ways out give six passes on the same open entry. Each pass starts by
    // selecting and replacing the value, because the one before leaves its refused text in the
    // field.
    for (const char* texto : {"-1.000,00", "0"})
        for (std::size_t s = 0; s < std::size(saidas); ++s) {
            SCOPED_TRACE(std::string(texto) + " saída " + std::to_string(s));
            QTest::mouseClick(valor, Qt::LeftButton);
            QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(valor, QString::fromLatin1(texto));
            ui.clear();
            saidas[s]();
            // The message may arrive after the key or click has returned, so events are processed
            // for up to two seconds until it does.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.messages().isEmpty(); }, 2000));
            // Comparing with a list of one element also proves that the message came once and that
            // no second refusal followed it.
            EXPECT_EQ(ui.messages(), QStringList{kMsgValorDeveSerPositivo});
            EXPECT_TRUE(ui.questions().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), valor);
            EXPECT_EQ(janela.estado(), JanelaCaixa::Estado::Inclusao);
            // Amounts are compared, not texts, so the field may reformat what was typed as long as
            // the value stays the same.
            EXPECT_EQ(Currency::parse(valor->text()), Currency::parse(QString::fromLatin1(texto)));
        }
    EXPECT_EQ(transferencias(), antes);
    QTest::mouseClick(valor, Qt::LeftButton);
    QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(valor, QStringLiteral("1.000,00"));
    ui.clear();
    ui.yes();
    QTest::mouseClick(gravar, Qt::LeftButton);
    // Looks for the amount 1000 itself: 1.000,00 saved through the same button that was refused
    // above.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where RD = 3 and VALOR = 1000")).asInteger(),
              1)
        << ui.messages().join(u'|').toStdString();
}

} // namespace tavrin::test
