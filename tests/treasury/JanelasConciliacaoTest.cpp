// The reconciliation and query windows driven through their controls,
// offscreen, on the reconciliation fixture.
#include "TextosTeste.h"
#include "ConciliacaoTeste.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "kit/forms/GradeDataset.h"
#include "report/Render.h"
#include "shell/Selecao.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "treasury/forms/TFrmConcilicao.h"
#include "treasury/forms/TFrmConsultarEmpenhoPorTipoServico.h"
#include "treasury/forms/TFrmConsutarSaldoFicha.h"
#include "treasury/forms/TFrmImportacaoConciliacao.h"
#include "treasury/forms/TFrmImportarExtratoConta.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace tavrin::test {

namespace {

// Works the reconciliation register, the statement import, the carry-over and two query windows as
// an operator would, then compares the lists, the messages and TBCONCILIACAO. Two contexts run
// side by side: ctx_ is passed to gravarItemConciliacao to prepare items, while the windows work
// from the session in ctx(), which SetUp fills. Answers are queued before the click that needs
// them. Prints go through a window's emitir member, which a test sets first so that the report
// lands in a PDF it can read.
class JanelasConciliacao : public Conciliacoes {
protected:
    // The base class goes first, as ctx_.operador is copied from what it has prepared. With the
    // same operator in both contexts, items saved directly and items saved by a window belong to
    // one user.
    void SetUp() override
    {
        Conciliacoes::SetUp();
        ctx().GrupoTrabalho = 1;
        ctx().CpfOperador = ctx_.operador;
        ctx().UnidadeGestora = QStringLiteral("201001");
    }
    // Finds a control by its object name, so renaming a control in a window breaks the tests here.
    // The check is an EXPECT because GoogleTest's ASSERT macros work only in functions that return
    // void.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    static void clicar(QWidget* w, const char* nome) { QTest::mouseClick(achar<QPushButton>(w, nome), Qt::LeftButton); }
    static int linhasGrade(QWidget* w, const char* nome) { return achar<QTableView>(w, nome)->model()->rowCount(); }
};

// "Incluir registros Tipo: '1 - Saldo Conf. Extratro'" chosen and confirmed
// in a session of work group 1 marks the active bank accounts of every work
// group that have no item in the month (account 11 has one), and the
// deletion option takes them all again, leaving the item.
TEST_F(JanelasConciliacao, MarkersAreMadeForTheAccountsOfEveryWorkGroup)
{
    // Gives account 11 an item in the month, which takes it out of the accounts that get a marker.
    gravarItemConciliacao(banco(), item("000777", "10.00", 11), ctx_);
    // The bank accounts a statement balance is checked for, of every group.
    const QString esperadas =
        banco()
            .value(QStringLiteral("select list(CODIGO || ':' || GRUPO_CONTA, ' ') from (select CODIGO, GRUPO_CONTA "
                                  "from TBPCONTAS where TIPOCONTA = '1' and CA = '1' and BANCO <> '000' and CONTA "
                                  "is not null and CODIGO <> 11 order by CODIGO)"))
            .asString();
    // Pins the fixture as well: were the query to find no account, the comparison with the markers
    // would prove nothing.
    ASSERT_EQ(esperadas, QStringLiteral("10:1 30:3"));
    // Lists markers in the same "account:group" form as the expected accounts, so the two strings
    // compare directly. A row counts only with value 0, the last day of the month and the fixed
    // description.
    const QString sqlMarcadas = QStringLiteral(
        "select list(PCONTAS || ':' || GRUPO_CONTA, ' ') from (select c.PCONTAS, p.GRUPO_CONTA from TBCONCILIACAO c "
        "join TBPCONTAS p on p.CODIGO = c.PCONTAS where c.TIPO = '1' and c.MMAA = '032021' and c.VALOR = 0 and "
        "c.DTCONCILIACAO = '2021-03-31' and c.DESCRICAO = 'SALDO CONFORME EXTRATO' order by c.PCONTAS)");

    ScriptedInteraction ui;
    TFrmConcilicao janela;
    janela.show();
    QTest::mouseClick(achar<QRadioButton>(&janela, "RbOpcao0"), Qt::LeftButton);
    clicar(&janela, "BtnConfirmar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgMarcadoresIncluidos});
    EXPECT_EQ(banco().value(sqlMarcadas).asString(), esperadas);

    // The list reloads with the work group's items; either "Ordenar por..."
    // reloads it with every group's, the markers made for group 3 among them.
    const auto contasListadas = [&janela] {
        db::Dataset& l = achar<GradeDataset>(&janela, "DBGrid1")->dataset();
        QStringList r;
        for (l.first(); !l.eof(); l.next())
            r << l.value(QStringLiteral("PCONTAS")).asString() + u':' + l.value(QStringLiteral("TIPO")).asString();
        // Sorted because the two "Ordenar por..." choices arrange the rows differently, and here
        // it matters which rows are listed, not where.
        r.sort();
        return r;
    };
    EXPECT_EQ(contasListadas(), (QStringList{"10:1", "11:5"}));
    for (const char* ordem : {"RgOrdem0", "RgOrdem1"}) {
        // Adds the radio button's name to a failure, since both rounds run the same checks.
        SCOPED_TRACE(ordem);
        QTest::mouseClick(achar<QRadioButton>(&janela, ordem), Qt::LeftButton);
        EXPECT_EQ(contasListadas(), (QStringList{"10:1", "11:5", "30:1"}));
        // A search reloads it with the work group's again.
        achar<QLineEdit>(&janela, "EdtPesquisa")->setText(QStringLiteral("0"));
        EXPECT_EQ(contasListadas(), (QStringList{"10:1", "11:5"}));
        // Empties the search so that the next round starts without a filter.
        achar<QLineEdit>(&janela, "EdtPesquisa")->clear();
    }

    ui.clear();
    QTest::mouseClick(achar<QRadioButton>(&janela, "RbOpcao1"), Qt::LeftButton);
    clicar(&janela, "BtnConfirmar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgMarcadoresExcluidos});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where TIPO = '1'")), 0);
    // The one row left is account 11's item; the markers of groups 1 and 3 went together.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO")), 1);
}

TEST_F(JanelasConciliacao, RegisterSavesItemsOfOneAccountInARowAndRefusesDuplicates)
{
    ItemConciliacao outroGrupo = item("000900", "9.00", 30);
    ContextoConciliacao grupo3 = ctx_; // a session of the work group of account 30
    // Changed in a copy, so ctx_ stays with work group 1.
    grupo3.grupoTrabalho = 3;
    gravarItemConciliacao(banco(), outroGrupo, grupo3);
    ScriptedInteraction ui;
    TFrmConcilicao janela;
    janela.show();
    EXPECT_EQ(linhasGrade(&janela, "DBGrid1"), 0); // the other work group's item is not listed

    clicar(&janela, "BtnIncluir");
    auto* conta = achar<QComboBox>(&janela, "CbConta");
    ASSERT_EQ(conta->count(), 2); // the work group's active bank accounts: 10 and 11
    // Chosen by the account code stored with the entry, not by its position, so the order of the
    // box does not matter.
    conta->setCurrentIndex(conta->findData(10));
    achar<QLineEdit>(&janela, "EdtCheque")->setText(QStringLiteral("000123"));
    achar<QLineEdit>(&janela, "EdtDataConciliacao")->setText(QStringLiteral("31032021"));
    achar<QLineEdit>(&janela, "EdtDataDocumento")->setText(QStringLiteral("10032021"));
    achar<QLineEdit>(&janela, "EdtValor")->setText(QStringLiteral("50,00"));
    achar<QPlainTextEdit>(&janela, "MemoDescricao")->setPlainText(QStringLiteral("CHEQUE EMITIDO"));
    ui.yes();
    clicar(&janela, "BtnGravar");
    // The type was not chosen in the test, so '5' is what the window gives a new item. The text
    // 50,00 is stored as the number 50.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where PCONTAS = 10 and TIPO = '5' and "
                                    "VALOR = 50")),
              1);
    // The same again: the account stays, the duplicate is refused.
    EXPECT_FALSE(achar<QComboBox>(&janela, "CbConta")->isEnabled());
    // Same account and cheque as the item just saved, with another description: the cheque is
    // enough to make it a duplicate.
    achar<QLineEdit>(&janela, "EdtCheque")->setText(QStringLiteral("000123"));
    achar<QLineEdit>(&janela, "EdtValor")->setText(QStringLiteral("50,00"));
    achar<QPlainTextEdit>(&janela, "MemoDescricao")->setPlainText(QStringLiteral("DE NOVO"));
    clicar(&janela, "BtnGravar");
    // The item's rules refuse it before the question: the refusal names the
    // first field at fault and the cursor goes there.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgChequeDuplicado,
                                          QStringLiteral("Informações Inválidas para Gravação!\nCampo: Cheque")}));
    // This is the window's own focusWidget(), which names the control that holds the focus within
    // it even when the window is not the active one.
    EXPECT_EQ(janela.focusWidget(), achar<QLineEdit>(&janela, "EdtCheque"));
    // Without a description: the field is named.
    achar<QLineEdit>(&janela, "EdtCheque")->setText(QStringLiteral("000124"));
    achar<QPlainTextEdit>(&janela, "MemoDescricao")->clear();
    clicar(&janela, "BtnGravar");
    // With a cheque number not yet used, the check gets past that field and stops at the empty
    // description.
    EXPECT_EQ(ui.messages().last(), QStringLiteral("Informações Inválidas para Gravação!\nCampo: Descrição"));
    EXPECT_EQ(janela.focusWidget(), achar<QPlainTextEdit>(&janela, "MemoDescricao"));
    clicar(&janela, "BtnSairManutencao");
    // One row: the two refused attempts saved nothing, and the item of account 30 stays out of the
    // list.
    EXPECT_EQ(linhasGrade(&janela, "DBGrid1"), 1);
    // The list's columns under the reconciliation table's titles.
    {
        auto* grade = achar<QTableView>(&janela, "DBGrid1");
        QStringList titulos, linha;
        // Titles and the first row's texts are gathered by the same column number, so a title's
        // position in one list finds its value in the other.
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
            linha << grade->model()->index(0, c).data().toString();
        }
        for (const char* t : {"Cód. Reduzido CC", "Data Conciliação", "Competência", "Data Documento", "Data Cadastro"})
            EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << " " << titulos.join(u'|').toStdString();
        EXPECT_EQ(linha.at(titulos.indexOf(QStringLiteral("Cód. Reduzido CC"))), QStringLiteral("10"));
        EXPECT_TRUE(linha.contains(QStringLiteral("50,00"))) << linha.join(u'|').toStdString();
    }

    // "Nº Cheque" order lists every work group's items, the other group's
    // too, until the next reload: the search keeps to the work group.
    QTest::mouseClick(achar<QRadioButton>(&janela, "RgOrdem1"), Qt::LeftButton);
    // The item just saved and cheque 000900 of account 30.
    EXPECT_EQ(linhasGrade(&janela, "DBGrid1"), 2);
    // The 9 occurs in cheque 000900, but the search goes back to the work group, where no row
    // matches. The 12 typed next finds 000123.
    achar<QLineEdit>(&janela, "EdtPesquisa")->setText(QStringLiteral("9"));
    EXPECT_EQ(linhasGrade(&janela, "DBGrid1"), 0);
    achar<QLineEdit>(&janela, "EdtPesquisa")->setText(QStringLiteral("12"));
    EXPECT_EQ(linhasGrade(&janela, "DBGrid1"), 1);

    // Marker items through the options, then the Anexo XV as a PDF.
    janela.executarOpcao(TFrmConcilicao::IncluirMarcadores);
    EXPECT_EQ(ui.messages().last(), kMsgMarcadoresIncluidos);
    // 11 gets its marker; 10 has an item already.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where TIPO = '1' and PCONTAS = 11")), 1);
    // One marker over every group: account 30 has its item 000900 and is passed over like account
    // 10.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where TIPO = '1'")), 1);
    QString pdf;
    // The path is set inside the callback, so an empty pdf afterwards means that the option did
    // not print.
    janela.emitir = [&](const report::Preparer& p) {
        pdf = pasta_.filePath(QStringLiteral("anexo.pdf"));
        ASSERT_TRUE(report::writePdf(p(), pdf));
    };
    // An empty answer asks the Anexo XV for every account of the work group.
    ui.type(QString());
    janela.executarOpcao(TFrmConcilicao::AnexoXV);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("CHEQUE EMITIDO")));
}

TEST_F(JanelasConciliacao, StatementImportSearchPutsTheTickedAccountInTheEdit)
{
    ScriptedInteraction ui;
    TFrmImportarExtratoConta janela;
    janela.show();
    QStringList listadas;
    // The click on BtnPesquisa does not return while the search window is open. The timer is set
    // beforehand and fires inside that window's own event loop, where it can tick a row and close
    // it.
    QTimer::singleShot(0, [&] {
        auto* pesquisa = qobject_cast<TFrmPesquisaGeral*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pesquisa);
        db::Dataset& lista = pesquisa->lista();
        for (lista.first(); !lista.eof(); lista.next())
            listadas << lista.value(QStringLiteral("CODIGO")).asString();
        ASSERT_TRUE(lista.locate(QStringLiteral("CODIGO"), {11}));
        // Ticking a row is an edit of the list: without edit() and post() around it the mark would
        // not be stored before the window closes.
        lista.edit();
        lista.setValue(kCampoSelecionado, true);
        lista.post();
        pesquisa->close();
    });
    clicar(&janela, "BtnPesquisa");
    // Read while the search was open: the accounts of work group 1, without account 30 of group 3.
    EXPECT_EQ(listadas, QStringList({"10", "11"}));
    EXPECT_EQ(achar<QLineEdit>(&janela, "EdtConta")->text(), QStringLiteral("11"));
}

TEST_F(JanelasConciliacao, CarryOverWindowCopiesTheChosenLines)
{
    // The items are saved as February's, while the window works on the session's month, March.
    // Those two months are the source and the target of the copy.
    ctx_.competencia = QStringLiteral("022021");
    ItemConciliacao fev = item("000050", "50.00");
    fev.DTCONCILIACAO = QDate(2021, 2, 28);
    fev.DTDOCUMENTO = QDate(2021, 2, 10);
    gravarItemConciliacao(banco(), fev, ctx_);
    // The same item once more with another cheque number, which gives the window two lines to
    // choose from.
    fev.CHEQUE = QStringLiteral("000051");
    gravarItemConciliacao(banco(), fev, ctx_);

    ScriptedInteraction ui;
    TFrmImportacaoConciliacao janela;
    ASSERT_EQ(janela.esquerda()->topLevelItemCount(), 2);
    // Each field under its title; the value is in view in both lists.
    EXPECT_EQ(janela.esquerda()->topLevelItem(0)->text(3), QStringLiteral("50,00"));
    // Nothing has been moved to the right-hand list yet, so the import stops with a message.
    // Selecting a line is not enough either: BtnUm has to move it across.
    clicar(&janela, "BtnImportar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgSelecioneTransporte});
    janela.esquerda()->topLevelItem(0)->setSelected(true);
    clicar(&janela, "BtnUm");
    EXPECT_EQ(janela.direita()->topLevelItemCount(), 1);
    ui.yes();
    clicar(&janela, "BtnImportar");
    EXPECT_EQ(ui.messages().last(), msgTransporteConcluido(1, QStringLiteral("032021")));
    // March gets one row because one line was moved; the other cheque stays in February.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCONCILIACAO where MMAA = '032021'")), 1);
    EXPECT_EQ(janela.esquerda()->topLevelItemCount(), 1); // the copied one is offered no more
}

TEST_F(JanelasConciliacao, QueryWindowsShowTheFiguresAndPrint)
{
    dotacao(QStringLiteral("1000.00"));
    empenho(1, QStringLiteral("300.00"), QStringLiteral("012021"));
    TFrmConsutarSaldoFicha fichas;
    ASSERT_EQ(fichas.linhas()->rowCount(), 1);
    // Authorised 1.000,00 less the 300,00 committed leaves 700,00.
    EXPECT_EQ(achar<QLabel>(&fichas, "LbSaldo")->text(), QStringLiteral("700,00"));
    EXPECT_EQ(achar<QLabel>(&fichas, "LbAutorizada")->text(), QStringLiteral("1.000,00"));
    achar<QLineEdit>(&fichas, "EdtFiltro")->setText(QStringLiteral("9999"));
    clicar(&fichas, "BtnFiltrar");
    EXPECT_EQ(fichas.linhas()->rowCount(), 0);
    // With no row to show, the balance is blank and not 0,00 or the figure of the previous list.
    EXPECT_TRUE(achar<QLabel>(&fichas, "LbSaldo")->text().isEmpty());
    clicar(&fichas, "BtnTodos");
    EXPECT_EQ(fichas.linhas()->rowCount(), 1);

    // Leaves code 1 as the one service type, so 7 is sure to be unknown and there is a single row
    // to select.
    banco().execute(QStringLiteral("delete from TBTPSERVICODESP"));
    banco().execute(QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values (1, "
                                   "'LIMPEZA', '2021-01-01', '1')"));
    ScriptedInteraction ui;
    TFrmConsultarEmpenhoPorTipoServico servico;
    EXPECT_FALSE(achar<QPushButton>(&servico, "BtnExtrato")->isEnabled());
    achar<QLineEdit>(&servico, "EdtCodigo")->setText(QStringLiteral("7"));
    clicar(&servico, "BtnBuscarCodigo");
    EXPECT_EQ(ui.messages(), QStringList{kMsgCodigoNaoLocalizadoTipo});
    clicar(&servico, "BtnSelecionar");
    // Nothing has been paid on the commitment of 300,00, so the amount to pay equals the amount
    // committed.
    EXPECT_EQ(achar<QLabel>(&servico, "LbTotalEmpenhado")->text(), QStringLiteral("300,00"));
    EXPECT_EQ(achar<QLabel>(&servico, "LbValorAPagar")->text(), QStringLiteral("300,00"));
    const QString pdf = pasta_.filePath(QStringLiteral("servico.pdf"));
    // Has to be set before the click, because the button hands its report to this member.
    servico.emitir = [&](const report::Preparer& p) { ASSERT_TRUE(report::writePdf(p(), pdf)); };
    clicar(&servico, "BtnExtrato");
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("DESPESA POR TIPO DE SERVIÇO: LIMPEZA")));
}

} // namespace

} // namespace tavrin::test
