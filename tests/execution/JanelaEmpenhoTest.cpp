// The commitment form driven through its controls, offscreen: a commitment
// typed from the reduced code to the save, then found in the list.
#include "MovimentosTeste.h"

#include "execution/ConsultasEmpenho.h"
#include "execution/ListasEmpenho.h"
#include "kit/CampoRecusado.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Janela.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "registries/CadastroFornecedor.h"
#include "registries/forms/RegistryForm.h"
#include "reports/forms/TFrmPrepararImpressao.h"
#include "shell/Faixa.h"
#include "treasury/FormularioCaixa.h"

#include "CalculadoraFalsa.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

#include "PdfTools.h"

namespace tavrin::test {

namespace {

class JanelaEmpenho : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().PermissaoOperador = 0;
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
        // No procurement won: choosing the creditor tells of none (a test that wants one registers it).
        for (const char* t : {"TBADITIVOLICI", "TBCONTRATO", "TBLICIFORNEC"})
            banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
    }
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    // The appropriation of reduced code 1 on another nature (registered when new).
    static void naturezaDaDotacao1(const QString& ndesp)
    {
        banco().execute(
            QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values (:n, 'NATUREZA') matching (CODIGO)"),
            {{"n", ndesp}});
        banco().execute(QStringLiteral("update TBLOADESPESAS set NDESP = :n where SEQUENCIA = 1"), {{"n", ndesp}});
    }
    // Sub-elements of the year's table (element, code, description), as a
    // new year ships them; the test that registers them takes them away.
    static void subelementosDoAno(std::initializer_list<std::tuple<const char*, const char*, const char*>> subs)
    {
        for (const auto& [el, sub, descricao] : subs)
            banco().execute(
                QStringLiteral("update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, "
                               "DESCRICAO) values (:e, :s, :d) matching (COD_ELEMENTO, COD_SUBELEMENTO)"),
                {{"e", QString::fromLatin1(el)}, {"s", QString::fromLatin1(sub)}, {"d", QString::fromUtf8(descricao)}});
    }
    // No work, asset, agreement, debt or participatory-budget item registered.
    static void semRegistrosDoEmpenho()
    {
        for (const char* t : {"TBEMPENHO", "TBOBRA", "TBBENS", "TBCONVENIO", "TBDIVIDACONSOLIDADA", "TBORC_DEMOC"})
            banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
    }
    // What a commitment asks besides its appropriation, creditor and
    // sub-element: the date, the national sub-element, the value, the
    // service type and a history of more than 100 characters.
    static void completarEmpenho(TFrmEmpenho& janela)
    {
        achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
        achar<QLineEdit>(&janela, "edtSeStn")->setText(QStringLiteral("01"));
        achar<QLineEdit>(&janela, "edtValor")->setText(QStringLiteral("250,00"));
        achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
        achar<QPlainTextEdit>(&janela, "memHistorico")
            ->setPlainText(QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ")
                               .leftJustified(110, QLatin1Char('.')));
    }
    // The window shown, "&Incluir", and the appropriation of reduced code 1.
    static void incluirNaDotacao1(TFrmEmpenho& janela)
    {
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
        janela.localizarCodigo();
    }
};

TEST_F(JanelaEmpenho, ACommitmentTypedAndSaved)
{
    int impressoes = 0;
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [&](QWidget*) { ++impressoes; };
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    auto* paginas = achar<QTabWidget>(&janela, "PageControl1");
    ASSERT_EQ(paginas->count(), 1);
    achar<QPushButton>(&janela, "btnIncluir")->click();
    ASSERT_EQ(paginas->count(), 2);

    achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
    janela.localizarCodigo();
    EXPECT_EQ(achar<QLabel>(&janela, "lblSaldoFicha")->text(), QStringLiteral("1.000,00"));
    // The creditor list opens with the first 20 by name; the fixture has one.
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(achar<QLabel>(&janela, "lblNomeFornecedor")->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    // Without permission the standard history is proposed.
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "memHistorico")->toPlainText(),
              QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM "));
    achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    achar<QLineEdit>(&janela, "edtSeStn")->setText(QStringLiteral("01"));
    achar<QLineEdit>(&janela, "edtValor")->setText(QStringLiteral("250,00"));
    achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(
            QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ").leftJustified(110, QLatin1Char('.')));

    ui.yes().no(); // confirm; not liquidated
    ASSERT_EQ(janela.gravar(), 1000001);
    EXPECT_EQ(ui.questions(), (QStringList{kMsgConfirmarGravacaoEmpenho, kMsgEmpenhoLiquidado}));
    // Enter on the liquidation question answers No: a hurried Enter must not
    // liquidate the whole commitment.
    ASSERT_GE(ui.shown().size(), 2u);
    EXPECT_FALSE(ui.shown().front().defaultNo);
    EXPECT_TRUE(ui.shown().back().defaultNo);
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(paginas->count(), 1);
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    EXPECT_EQ(grade->model()->rowCount(), 1);
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
}

// After the save the print dialog opens with the new commitment's note;
// scripted to PDF it writes "Empenho_" + the number.
TEST_F(JanelaEmpenho, ACommitmentSavedPrintsItsNoteToPdf)
{
    registrarJanelasDocumentos();
    QTemporaryDir pasta;
    ctx().CaminhoGeracao = pasta.path();
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    achar<QLineEdit>(&janela, "edtSeStn")->setText(QStringLiteral("01"));
    achar<QLineEdit>(&janela, "edtValor")->setText(QStringLiteral("250,00"));
    achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(
            QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ").leftJustified(110, QLatin1Char('.')));
    bool aberta = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TFrmPrepararImpressao*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        espera.stop();
        aberta = true;
        EXPECT_TRUE(w->documento(DocumentoImpressao::Empenho)->isChecked());
        w->findChild<QPushButton*>(QStringLiteral("BtnPDF"))->click();
        w->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click();
    });
    espera.start(10);
    ui.yes().no(); // confirm; not liquidated
    ASSERT_EQ(janela.gravar(), 1000001);
    espera.stop();
    ASSERT_TRUE(aberta);
    const QString pdf = pasta.filePath(QStringLiteral("Empenho_1000001.pdf"));
    const QString texto = pdfText(pdf).simplified();
    for (const char* s : {"NOTA DE EMPENHO", "1000001", "Valor R$:", "250,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    for (const char* nome : {"TFrmPrepararImpressao", "TQrEmi_Empenho", "TQrEmi_Liquidacao"})
        janelasExecucao().remove(QString::fromLatin1(nome));
    impressaoCaixa() = {};
}

// A button whose window is not built yet says so instead of doing nothing.
TEST_F(JanelaEmpenho, PrintWithoutItsWindowSaysItIsNotAvailable)
{
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    QPushButton* imprimir = nullptr;
    for (auto* b : janela.findChildren<QPushButton*>())
        if (b->text() == u"Imprimir")
            imprimir = b;
    ASSERT_TRUE(imprimir);
    imprimir->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgRotinaIndisponivel});
    EXPECT_TRUE(janela.isVisible());
}

// The commitments of a multiple-commitment run stopped half-way are found
// again from any one of them.
TEST_F(JanelaEmpenho, TheListShowsOneMultipleCommitmentRun)
{
    for (int n : {1000001, 1000002, 1000003, 1000004})
        empenho(n, "10.00", "022021");
    banco().execute(QStringLiteral("update TBEMPENHO set LOTE_MULTIPLO = 1000001 where NEMP in (1000001, 1000003)"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    auto* lote = achar<QCheckBox>(&janela, "chkLoteMultiplo");
    ASSERT_EQ(grade->model()->rowCount(), 4);

    // A row outside any run: the message, the whole list.
    grade->setCurrentIndex(grade->model()->index(1, 0));
    lote->setChecked(true);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemLoteMultiplo});
    EXPECT_FALSE(lote->isChecked());
    EXPECT_EQ(grade->model()->rowCount(), 4);

    grade->setCurrentIndex(grade->model()->index(2, 0));
    lote->setChecked(true);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(1, 0).data().toString(), QStringLiteral("1000003"));
    lote->setChecked(false);
    EXPECT_EQ(grade->model()->rowCount(), 4);
}

// The creditor grid: the row the operator highlights is the chosen
// creditor, and choosing one keeps a history already typed.
TEST_F(JanelaEmpenho, TheHighlightedCreditorIsChosenAndATypedHistoryStays)
{
    for (const auto& [codigo, nome, doc] :
         {std::tuple{2, "ALFA LTDA", "22333444000190"}, std::tuple{3, "BETA SERVICOS LTDA", "33444555000101"}})
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values (:c, :n, '2', '012021', '2021-01-02', :d, '52998224725')"),
                        {{"c", codigo}, {"n", QString::fromLatin1(nome)}, {"d", QString::fromLatin1(doc)}});
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    const QString digitado = QStringLiteral("MANUTENCAO DAS VIATURAS DA SECRETARIA");
    achar<QPlainTextEdit>(&janela, "memHistorico")->setPlainText(digitado);
    auto* grade = achar<QTableView>(&janela, "DBGridFornecedor");
    auto* nome = achar<QLabel>(&janela, "lblNomeFornecedor");
    ASSERT_EQ(grade->model()->rowCount(), 3); // by name: ALFA, BETA, O'BRIEN
    EXPECT_TRUE(nome->text().isEmpty());

    // A click highlights BETA: BETA is the creditor, the history stays.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, 0)).center());
    EXPECT_EQ(nome->text(), QStringLiteral("BETA SERVICOS LTDA"));
    EXPECT_EQ(janela.empenhoAtual().FORNECEDOR, QStringLiteral("33444555000101"));
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "memHistorico")->toPlainText(), digitado);
    // The arrow key moves the highlight and the choice with it; the button
    // takes the highlighted row and goes on to the date.
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(nome->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(nome->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    EXPECT_EQ(janela.empenhoAtual().FORNECEDOR, QStringLiteral("11222333000181"));
    EXPECT_EQ(achar<QPlainTextEdit>(&janela, "memHistorico")->toPlainText(), digitado);

    // A new search highlights nothing; the button then takes the row the
    // list stands on and highlights it.
    QTest::keyClicks(achar<QLineEdit>(&janela, "edtPorNome"), QStringLiteral("AL"));
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(nome->text(), QStringLiteral("O'BRIEN COMERCIO LTDA"));
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(nome->text(), QStringLiteral("ALFA LTDA"));
    EXPECT_EQ(grade->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(" | ").toStdString();
    janela.cancelar();
}

// The "..." of "Tipo de Serviço*" opens the service registry as a pick: the
// service double-clicked, or Enter on the list, comes back to the field, and
// Enter no longer starts "&Incluir".
TEST_F(JanelaEmpenho, TheServiceRegistryPicksTheRowDoubleClickedOrEntered)
{
    banco().execute(QStringLiteral("delete from TBTPSERVICODESP"));
    for (const auto& [codigo, descricao] : {std::pair{7, "CONSULTORIA"}, {8, "MANUTENCAO"}})
        banco().execute(
            QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values (:c, :d, "
                           "'2021-01-04', '52998224725')"),
            {{"c", codigo}, {"d", QString::fromLatin1(descricao)}});
    for (const bool duploClique : {false, true}) {
        SCOPED_TRACE(duploClique ? "double-click" : "Enter");
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        bool viu = false;
        QTimer::singleShot(0, [&] {
            auto* registro = qobject_cast<RegistryForm*>(QApplication::activeModalWidget());
            ASSERT_NE(registro, nullptr);
            EXPECT_EQ(registro->objectName(), QStringLiteral("TFrmServicoDesp"));
            viu = true;
            QTableView* grade = registro->grade();
            const QModelIndex segunda = grade->model()->index(1, 0);
            if (duploClique) {
                const QPoint ponto = grade->visualRect(segunda).center();
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
            } else {
                grade->setCurrentIndex(segunda);
                QTest::keyClick(grade, Qt::Key_Return);
            }
            if (registro->isVisible()) { // not picked: leave, so the test goes on
                EXPECT_EQ(registro->registro().modo(), Registry::Modo::Lista);
                registro->reject();
            }
        });
        achar<QPushButton>(&janela, "btnRegistroServico")->click();
        EXPECT_TRUE(viu);
        EXPECT_EQ(achar<QLineEdit>(&janela, "edtTipoServico")->text(), QStringLiteral("8"));
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBTPSERVICODESP")).asInt(), 2);
        janela.cancelar();
    }
}

} // namespace

// The tab "Informações do Empenho" names what the nature asks for: a work
// (element 51, 39 with sub-element 044), an asset (52, 61), a consolidated
// debt (71), an agreement and a participatory-budget item, each picked from
// its list; the sub-element and the national sub-element come from lists of
// the chosen element and nature. The rows are a fixture for what the lists
// leave out (a work of a later competência, a closed agreement); the road
// of tests/app (Estrada.EveryRecordACommitmentNamesIsEnteredThroughItsWindow)
// enters one of each through the register windows.
TEST_F(JanelaEmpenho, TheCommitmentNamesItsWorkAssetDebtAgreementAndBudgetItemFromTheLists)
{
    semRegistrosDoEmpenho();
    for (const char* sql : {
             "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
             "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR) values ('00012021', '2021-01-10', 'ESCOLA', "
             "'RUA A', '01', '1', '1', '1', '120', '012021', '2021-01-10', 'S', '52998224725')",
             // Registered after the active competência: not offered.
             "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
             "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR) values ('00022021', '2021-03-10', 'PRACA', "
             "'RUA B', '01', '1', '1', '1', '120', '032021', '2021-03-10', 'S', '52998224725')",
             "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, INCORPORA, "
             "OPERADOR) values (7, 'VEICULO', 'SAUDE', '2021-02-01', '1', '022021', 80000, '2021-02-01', 'S', "
             "'52998224725')",
             "insert into TBCONVENIO (NUMERO, DT_CELEBRACAO, DT_PUBLICACAO, DT_VIRGENCIA, VALOR_CONV, VALOR_CONTRA, "
             "CONCEDENTE, CONVENENTE, OBJETIVO, JUSTIFICATIVA, SITUACAO) values ('CV012021', '2021-01-01', "
             "'2021-01-02', '2021-12-31', 1000, 0, 'UNIAO', 'MUNICIPIO', 'SAUDE', 'JUST', 1)",
             // Closed (situation 3): not offered.
             "insert into TBCONVENIO (NUMERO, DT_CELEBRACAO, DT_PUBLICACAO, DT_VIRGENCIA, VALOR_CONV, VALOR_CONTRA, "
             "CONCEDENTE, CONVENENTE, OBJETIVO, JUSTIFICATIVA, SITUACAO) values ('CV022021', '2021-01-01', "
             "'2021-01-02', '2021-12-31', 1000, 0, 'UNIAO', 'MUNICIPIO', 'ENCERRADO', 'JUST', 3)",
             "insert into TBORC_DEMOC (CODIGO, REGIAO, DESCRICAO) values (3, 1, 'PRACA DO BAIRRO')",
             "update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) values ('51', '091', "
             "'OBRAS EM ANDAMENTO')",
             "update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) values ('39', '044', "
             "'OBRAS E INSTALACOES')",
             "update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) values ('39', '099', "
             "'OUTROS')",
             "update or insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) values ('91', "
             "'449051', "
             "'OBRAS EM ANDAMENTO', 'S', '2021')",
             "update or insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) values ('80', "
             "'449051', "
             "'ESTUDOS E PROJETOS', 'S', '2021')",
         })
        banco().execute(QString::fromLatin1(sql));
    banco().execute(QStringLiteral("update or insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values "
                                   "('11222333000181', 'PREFEITURA', :ug) matching (CNPJ)"),
                    {{"ug", ctx().UnidadeGestora}});
    banco().execute(
        QStringLiteral(
            "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
            "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
            "FORNECEDOR, TIPO) select 5, :ug, 'PARC-1', '2020-05-01', '2020', 'INSS', (select first 1 CODIGO from "
            "TBCONTABIL_PCASP), 5000, 0, 0, 0, 0, "
            "0, CPFCNPJ, 1 from TBFORNEC rows 1"),
        {{"ug", ctx().UnidadeGestora}});

    struct Caso {
        const char* ndesp;
        const char* subelemento; // picked from the list
        const char* caixa;       // the box marked on the third tab
        const char* lista;
        const char* coluna; // the column of tbEmpenho the list fills
        const char* esperado;
    };
    const Caso casos[] = {
        {"4490510000", "091", "chkObra", "cbObras", "NUMEROOBRA", "00012021"},
        {"3390390000", "044", "chkObra", "cbObras", "NUMEROOBRA", "00012021"},
        {"4490520000", "", "chkBens", "cbBens", "NUMEROBENS", "7"},
        {"4490610000", "", "chkBens", "cbBens", "NUMEROBENS", "7"},
        {"4690710000", "", nullptr, "cbDividaConsolidada", "DIVIDACONSOLIDADA", "5"},
        {"3390300000", "", "chkConvenio", "cbConvenio", "CONVENIO", "CV012021"},
        {"3390300000", "", nullptr, "cbOrcDemoc", "ORC_DEMOC", "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ndesp) + " " + c.lista);
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        naturezaDaDotacao1(QString::fromLatin1(c.ndesp));
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
        achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("1"));
        janela.localizarCodigo();
        achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
        auto* subs = achar<QComboBox>(&janela, "cbSubElemento");
        const QString sub = QString::fromLatin1(c.subelemento);
        if (sub.isEmpty()) {
            achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
        } else {
            const int i = subs->findData(sub);
            ASSERT_GE(i, 0);
            subs->setCurrentIndex(i);
            emit subs->activated(i);
            EXPECT_EQ(achar<QLineEdit>(&janela, "edtSubElemento")->text(), sub);
        }
        auto* stn = achar<QComboBox>(&janela, "cbSeStn");
        if (QString::fromLatin1(c.ndesp).startsWith(u"449051")) {
            // The nature's national sub-elements, and only those.
            ASSERT_EQ(stn->count(), 2);
            EXPECT_EQ(achar<QComboBox>(&janela, "cbObras")->count(), 1); // the later work is not offered
        }
        if (stn->count() > 0) {
            const int i = std::max(0, stn->findData(QStringLiteral("91")));
            stn->setCurrentIndex(i);
            emit stn->activated(i);
            EXPECT_EQ(achar<QLineEdit>(&janela, "edtSeStn")->text(), stn->itemData(i).toString());
        }
        achar<QLineEdit>(&janela, "edtValor")->setText(QStringLiteral("250,00"));
        achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
        achar<QPlainTextEdit>(&janela, "memHistorico")
            ->setPlainText(QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ")
                               .leftJustified(110, QLatin1Char('.')));
        if (c.caixa) {
            auto* caixa = achar<QCheckBox>(&janela, c.caixa);
            if (!caixa->isChecked())
                caixa->click();
        }
        auto* lista = achar<QComboBox>(&janela, c.lista);
        EXPECT_TRUE(lista->isEnabled());
        ASSERT_EQ(lista->count(), 1);
        lista->setCurrentIndex(0);
        emit lista->activated(0);
        ui.yes().no(); // confirm; not liquidated
        ASSERT_TRUE(janela.gravar()) << ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select %1 from TBEMPENHO").arg(QString::fromLatin1(c.coluna)))
                      .asString()
                      .trimmed(),
                  QString::fromLatin1(c.esperado));
    }
}

// The appropriation is found by its reduced code or by the action, nature
// and source typed (or picked from their lists), on leaving the source: each
// way fills the "Dotação:" line and the free balance, and the classification
// is then closed; a combination no appropriation has says so and leaves the
// three open and empty. One found by its classification is saved with it.
// The source list offers the active sources of the version in use only.
TEST_F(JanelaEmpenho, TheAppropriationIsFoundByItsCodeOrByActionNatureAndSource)
{
    semRegistrosDoEmpenho();
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [](QWidget*) {};
    dotacaoComCodigo(2, QStringLiteral("02001"), QStringLiteral("2002"), "500.00", QStringLiteral("002"));
    // 998 is registered but inactive; 997 is active in another version only.
    const char* foraDaLista[] = {"998", "997"};
    banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('998', "
                                   "'INATIVA', 'N', 2) matching (CODIGO, VERSAO)"));
    banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('997', "
                                   "'OUTRA VERSAO', 'S', 1) matching (CODIGO, VERSAO)"));
    struct Caso {
        const char* nome;
        const char* codigo;               // typed in "Cód. Reduzido " (or none)
        const char *acao, *ndesp, *fonte; // typed in their edits (or none)
        bool pelasListas;                 // the three picked from their lists instead
        const char* dotacao;              // the "Dotação:" line ("" none found)
        const char* saldo;
    };
    const Caso casos[] = {
        {"by code", "2", nullptr, nullptr, nullptr, false, "02001-04-122-0002-2002-3390300000-002", "500,00"},
        {"typed", nullptr, "2002", "3390300000", "002", false, "02001-04-122-0002-2002-3390300000-002", "500,00"},
        {"typed, first appropriation", nullptr, "2001", "3390300000", "001", false,
         "02001-04-122-0002-2001-3390300000-001", "1.000,00"},
        {"from the lists", nullptr, "2002", "3390300000", "002", true, "02001-04-122-0002-2002-3390300000-002",
         "500,00"},
        {"no such appropriation", nullptr, "2001", "3390300000", "002", false, "", "0,00"},
        {"action of no appropriation", nullptr, "1002", "3390300000", "002", true, "", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        achar<QPushButton>(&janela, "btnIncluir")->click();
        auto* acao = achar<QLineEdit>(&janela, "edtAcao");
        auto* ndesp = achar<EditMascara>(&janela, "edtNatureza");
        auto* fonte = achar<QLineEdit>(&janela, "edtFonte");
        const QList<QWidget*> classificacao{acao,
                                            ndesp,
                                            fonte,
                                            achar<QComboBox>(&janela, "cbAcao"),
                                            achar<QComboBox>(&janela, "cbNatureza"),
                                            achar<QComboBox>(&janela, "cbFonte")};
        for (QWidget* w : classificacao)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        if (c.codigo) {
            auto* codigo = achar<QLineEdit>(&janela, "edtCodReduzido");
            codigo->setFocus();
            QTest::keyClicks(codigo, QString::fromLatin1(c.codigo));
            QTest::keyClick(codigo, Qt::Key_Tab);
        } else if (c.pelasListas) {
            for (const char* fonte : foraDaLista)
                EXPECT_EQ(achar<QComboBox>(&janela, "cbFonte")->findData(QString::fromLatin1(fonte)), -1) << fonte;
            for (auto [lista, chave] :
                 {std::pair{"cbAcao", c.acao}, std::pair{"cbNatureza", c.ndesp}, std::pair{"cbFonte", c.fonte}}) {
                auto* cb = achar<QComboBox>(&janela, lista);
                const int i = cb->findData(QString::fromLatin1(chave));
                ASSERT_GE(i, 0) << lista << " " << chave;
                // Each item shows its code before its description.
                EXPECT_TRUE(cb->itemText(i).startsWith(QString::fromLatin1(chave) + QStringLiteral(" - ")));
                cb->setCurrentIndex(i);
                emit cb->activated(i);
            }
        } else {
            for (auto [campo, texto] :
                 {std::pair{static_cast<QLineEdit*>(acao), c.acao}, std::pair{static_cast<QLineEdit*>(ndesp), c.ndesp},
                  std::pair{fonte, c.fonte}}) {
                campo->setFocus();
                QTest::keyClicks(campo, QString::fromLatin1(texto));
                QTest::keyClick(campo, Qt::Key_Tab);
            }
        }
        EXPECT_EQ(achar<QLabel>(&janela, "lblSaldoFicha")->text(), QString::fromLatin1(c.saldo));
        const bool achada = *c.dotacao != '\0';
        QString dotacao;
        for (QLabel* l : janela.findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("Dotação:")))
                dotacao = l->text();
        EXPECT_EQ(dotacao, QStringLiteral("Dotação: ") + QString::fromLatin1(c.dotacao));
        // A classification no appropriation has is refused naming its three codes.
        EXPECT_EQ(ui.messages(), achada
                                     ? QStringList()
                                     : QStringList{kMsgFichaEmpenhoNaoLocalizada +
                                                   QStringLiteral("\rAção: %1; Nat. Desp.: %2; "
                                                                  "Fonte: %3")
                                                       .arg(QString::fromLatin1(c.acao), QString::fromLatin1(c.ndesp),
                                                            QString::fromLatin1(c.fonte))});
        for (QWidget* w : classificacao)
            EXPECT_EQ(w->isEnabled(), !achada) << w->objectName().toStdString();
        if (!achada) {
            EXPECT_TRUE(acao->text().isEmpty());
            EXPECT_TRUE(fonte->text().isEmpty());
            continue;
        }
        const QStringList partes = QString::fromLatin1(c.dotacao).split(u'-');
        EXPECT_EQ(acao->text(), partes[4]);
        EXPECT_EQ(ndesp->valor(), partes[5]);
        EXPECT_EQ(fonte->text(), partes[6]);
        if (std::string(c.nome) != "typed")
            continue;
        // Saved as any commitment: with the appropriation found by its classification.
        achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
        achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
        completarEmpenho(janela);
        ui.yes().no(); // confirm; not liquidated
        const auto numero = janela.gravar();
        ASSERT_TRUE(numero) << ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select ORGAO || '-' || FUNCAO || '-' || SUBFUNCAO || '-' || PROGRAMA || "
                                            "'-' || ACAO || '-' || NDESP || '-' || FONTE from TBEMPENHO where NEMP = "
                                            ":n"),
                             {{"n", *numero}})
                      .asString(),
                  QString::fromLatin1(c.dotacao));
    }
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('998', '997')"));
}

// "Tipo de Meta" becomes "5 - Combustível" only for the fuel sub-element
// (element 30's 001), proposed by the form, picked from the list or typed: a
// payroll commitment's "001 - VENCIMENTOS E SALARIOS" keeps "6 - Pessoal",
// and another material picked after the proposed fuel goes back to
// "7 - Outras". What the list shows is what the commitment saves.
TEST_F(JanelaEmpenho, OnlyTheFuelSubelementMakesTheGoalFuel)
{
    semRegistrosDoEmpenho();
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [](QWidget*) {};
    // The entity, registered as a creditor and as the unit's body, is the
    // payroll commitment's creditor; the sub-elements a new year ships for
    // these elements. The suite's other tests see neither.
    struct Desfazer {
        QString entidade = ctx().CnpjEntidade;
        bool empresa =
            banco().value(QStringLiteral("select count(*) from TBEMPRESA where CNPJ = '11222333000181'")).asInteger() >
            0;
        ~Desfazer()
        {
            ctx().CnpjEntidade = entidade;
            if (!empresa)
                banco().execute(QStringLiteral("delete from TBEMPRESA where CNPJ = '11222333000181'"));
            banco().execute(QStringLiteral("delete from TBSUBELEMENTO where COD_ELEMENTO in ('30', '11') and "
                                           "COD_SUBELEMENTO in ('001', '007')"));
            janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
        }
    } desfazer;
    ctx().CnpjEntidade = QStringLiteral("11222333000181");
    banco().execute(QStringLiteral("update or insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values "
                                   "('11222333000181', 'PREFEITURA', :ug) matching (CNPJ)"),
                    {{"ug", ctx().UnidadeGestora}});
    subelementosDoAno({{"30", "001", "COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS"},
                       {"30", "007", "GÊNEROS DE ALIMENTAÇÃO"},
                       {"11", "001", "VENCIMENTOS E SALARIOS"}});
    enum Como { Escolhido, Digitado, Proposto };
    const struct {
        const char *ndesp, *sub;
        Como como; // picked from the list, typed in the edit, or left as the form proposes it
        int meta;
    } casos[] = {
        {"3390300000", "001", Escolhido, 5}, {"3390300000", "001", Digitado, 5},  {"3390300000", "001", Proposto, 5},
        {"3390300000", "007", Escolhido, 7}, {"3190110000", "001", Escolhido, 6}, {"3190110000", "001", Digitado, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ndesp) + "/" + c.sub + " " + std::to_string(c.como));
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        naturezaDaDotacao1(QString::fromLatin1(c.ndesp));
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        incluirNaDotacao1(janela);
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        const QString sub = QString::fromLatin1(c.sub);
        if (c.como == Proposto) {
            // The element's sub-elements by description: the fuel comes first.
            ASSERT_EQ(achar<QLineEdit>(&janela, "edtSubElemento")->text(), sub);
        } else if (c.como == Digitado) {
            auto* edit = achar<QLineEdit>(&janela, "edtSubElemento");
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, sub);
            QTest::keyClick(edit, Qt::Key_Tab);
        } else {
            auto* subs = achar<QComboBox>(&janela, "cbSubElemento");
            const int i = subs->findData(sub);
            ASSERT_GE(i, 0);
            subs->setCurrentIndex(i);
            emit subs->activated(i);
        }
        EXPECT_EQ(achar<QComboBox>(&janela, "cbTipoMeta")->currentIndex(), c.meta);
        if (c.como == Digitado)
            continue;
        // The payroll commitment's creditor is the entity, its reference competência typed.
        if (achar<QLineEdit>(&janela, "edtCompetenciaReferencia")->isEnabled())
            achar<QLineEdit>(&janela, "edtCompetenciaReferencia")->setText(QStringLiteral("022021"));
        else
            achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
        completarEmpenho(janela);
        ui.yes().no(); // confirm; not liquidated
        const auto numero = janela.gravar();
        ASSERT_TRUE(numero) << ui.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(
            banco().value(QStringLiteral("select TPMETA from TBEMPENHO where NEMP = :n"), {{"n", *numero}}).asString(),
            QString::number(c.meta));
    }
}

// "Valor Empenhado" typed so that it cannot be read is refused naming the
// field when the cursor leaves it, as the other money fields are, and again
// by the save: the text stays for the operator to mend, the balance shown
// is the appropriation's, and nothing is written. Mended, it is saved.
TEST_F(JanelaEmpenho, AnUnreadableValueIsRefusedNamingItsFieldAndNothingIsWritten)
{
    semRegistrosDoEmpenho();
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [](QWidget*) {};
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    completarEmpenho(janela);
    auto* valor = achar<QLineEdit>(&janela, "edtValor");
    const auto digitarValor = [&](const QString& texto) {
        valor->setFocus();
        valor->selectAll();
        QTest::keyClicks(valor, texto);
        QTest::keyClick(valor, Qt::Key_Tab);
    };
    const QString ilegivel = QStringLiteral("5000,000,00");
    const QString recusa = kMsgValorIlegivel.arg(ilegivel) + QStringLiteral("\nCampo: Valor Empenhado");
    ui.clear();
    digitarValor(ilegivel);
    EXPECT_EQ(ui.messages(), QStringList{recusa});
    EXPECT_EQ(valor->text(), ilegivel);
    EXPECT_EQ(QApplication::focusWidget(), valor);
    EXPECT_EQ(achar<QLabel>(&janela, "lblSaldoFicha")->text(), QStringLiteral("1.000,00"));
    ui.clear();
    QTest::mouseClick(achar<QPushButton>(&janela, "btnGravar"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), QStringList{recusa});
    EXPECT_EQ(valor->text(), ilegivel);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBEMPENHO")).asInt(), 0);

    ui.clear();
    digitarValor(QStringLiteral("500,00"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    ui.yes().no(); // confirm; not liquidated
    QTest::mouseClick(achar<QPushButton>(&janela, "btnGravar"), Qt::LeftButton);
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR from TBEMPENHO")).asCurrency(), dinheiro("500.00"))
        << ui.messages().join(u'|').toStdString();
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
}

// Unmarking the works box of a works nature is refused and the box stays
// marked; on any other nature it empties the work.
TEST_F(JanelaEmpenho, TheWorksBoxOfAWorksNatureCannotBeUnmarked)
{
    const struct {
        const char *ndesp, *sub;
        bool fica;
    } casos[] = {{"4490510000", "001", true},
                 {"3390390000", "044", true},
                 {"3390360000", "030", true},
                 {"3390390000", "099", false},
                 {"3390360000", "044", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ndesp) + "/" + c.sub);
        ScriptedInteraction ui;
        Empenho e;
        e.NDESP = QString::fromLatin1(c.ndesp);
        e.SUBELEMENTO = QString::fromLatin1(c.sub);
        e.OBRA = QStringLiteral("S");
        e.NUMEROOBRA = QStringLiteral("00012021");
        EXPECT_EQ(desmarcarObra(e), !c.fica);
        EXPECT_EQ(e.OBRA, c.fica ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_TRUE(e.NUMEROOBRA.isEmpty());
        EXPECT_EQ(e.TPMETA, c.fica ? QStringLiteral("4") : QStringLiteral("7"));
        EXPECT_EQ(ui.messages(), c.fica ? QStringList{kMsgObraDesmarcada} : QStringList{});
    }
    // Through the window: the box is marked by the nature and stays so.
    naturezaDaDotacao1(QStringLiteral("4490510000"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    auto* obra = achar<QCheckBox>(&janela, "chkObra");
    ASSERT_TRUE(obra->isChecked());
    EXPECT_TRUE(achar<QComboBox>(&janela, "cbObras")->isEnabled());
    obra->click();
    EXPECT_TRUE(obra->isChecked());
    EXPECT_EQ(ui.messages(), QStringList{kMsgObraDesmarcada});
}

// Each "..." opens its registry and the list is read again on return.
TEST_F(JanelaEmpenho, TheRegistryButtonsOpenTheirRegistersAndRefillTheLists)
{
    semRegistrosDoEmpenho();
    naturezaDaDotacao1(QStringLiteral("4490510000"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    auto* bens = achar<QCheckBox>(&janela, "chkBens");
    bens->click();
    auto* convenio = achar<QCheckBox>(&janela, "chkConvenio");
    convenio->click();
    const struct {
        const char *botao, *janela, *lista, *sql;
    } casos[] = {
        {"btnObras", "TFrmObras", "cbObras",
         "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
         "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR) values ('00012021', '2021-01-10', 'ESCOLA', 'RUA A', "
         "'01', '1', '1', '1', '120', '012021', '2021-01-10', 'S', '52998224725')"},
        {"btnBens", "TFrmBens", "cbBens",
         "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, INCORPORA, "
         "OPERADOR) values (7, 'VEICULO', 'SAUDE', '2021-02-01', '1', '022021', 80000, '2021-02-01', 'S', "
         "'52998224725')"},
        {"btnConvenio", "TFrmConvenio", "cbConvenio",
         "insert into TBCONVENIO (NUMERO, DT_CELEBRACAO, DT_PUBLICACAO, DT_VIRGENCIA, VALOR_CONV, VALOR_CONTRA, "
         "CONCEDENTE, CONVENENTE, OBJETIVO, JUSTIFICATIVA, SITUACAO) values ('CV012021', '2021-01-01', "
         "'2021-01-02', '2021-12-31', 1000, 0, 'UNIAO', 'MUNICIPIO', 'SAUDE', 'JUST', 1)"},
        {"btnOrcDemoc", "TFrmOrcamentoDemocratico", "cbOrcDemoc",
         "insert into TBORC_DEMOC (CODIGO, REGIAO, DESCRICAO) values (3, 1, 'PRACA DO BAIRRO')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        auto* lista = achar<QComboBox>(&janela, c.lista);
        EXPECT_EQ(lista->count(), 0);
        auto* botao = achar<QPushButton>(&janela, c.botao);
        EXPECT_TRUE(botao->isEnabled());
        // What the register saves while it is open (its own tests and the
        // road of every record cover its save).
        const QString aberta =
            abrirPorClique(botao, &janela, [&c](QWidget*) { banco().execute(QString::fromLatin1(c.sql)); });
        EXPECT_EQ(aberta.toStdString(), c.janela);
        EXPECT_EQ(lista->count(), 1);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(QLatin1Char('|')).toStdString();
}

// The list tab's "Consulta": by creditor name (the group's block), by CPF or
// CNPJ (every group), every commitment of the competência, ordered by
// number, and "Por Número" standing on a row.
TEST_F(JanelaEmpenho, TheListIsSearchedByNameDocumentAllGroupsAndNumber)
{
    semRegistrosDoEmpenho();
    banco().execute(QStringLiteral("delete from TBFORNEC where CPFCNPJ <> '11222333000181'"));
    banco().execute(
        QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (2, "
                       "'ANA SOUZA', '1', '012021', '2021-01-02', '00052998224725', '52998224725')"));
    const struct {
        int nemp;
        const char* fornecedor;
        int dia;
        const char* mmaa;
    } linhas[] = {{1000003, "11222333000181", 10, "022021"},
                  {1000002, "00052998224725", 12, "022021"},
                  {2000001, "00052998224725", 11, "022021"},
                  {1000004, "00052998224725", 10, "032021"}};
    for (const auto& l : linhas) {
        empenho(l.nemp, QStringLiteral("10.00"), QString::fromLatin1(l.mmaa));
        banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = :f, DATA = :d where NEMP = :n"),
                        {{"f", QString::fromLatin1(l.fornecedor)},
                         {"d", QDate(2021, QString::fromLatin1(l.mmaa).left(2).toInt(), l.dia)},
                         {"n", l.nemp}});
    }
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    auto numeros = [grade] {
        QList<int> r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, 0).data().toString().toInt();
        return r;
    };
    EXPECT_EQ(numeros(), (QList<int>{1000003, 1000002}));
    auto* ordenar = achar<QCheckBox>(&janela, "chkOrdenarNumero");
    ordenar->click();
    EXPECT_EQ(numeros(), (QList<int>{1000002, 1000003}));
    ordenar->click();
    EXPECT_EQ(numeros(), (QList<int>{1000003, 1000002}));

    QTest::keyClicks(achar<QLineEdit>(&janela, "edtConsultaNome"), QStringLiteral("ana"));
    EXPECT_EQ(numeros(), (QList<int>{1000002}));
    auto* documento = achar<QLineEdit>(&janela, "edtConsultaDocumento");
    QTest::keyClicks(documento, QStringLiteral("529982"));
    EXPECT_EQ(numeros(), (QList<int>{1000002, 2000001}));
    documento->clear();
    achar<QRadioButton>(&janela, "rbConsultaCnpj")->click();
    QTest::keyClicks(documento, QStringLiteral("11222"));
    EXPECT_EQ(numeros(), (QList<int>{1000003}));
    auto* todos = achar<QCheckBox>(&janela, "chkSelecionarTodos");
    todos->click();
    EXPECT_TRUE(documento->text().isEmpty());
    EXPECT_EQ(numeros(), (QList<int>{1000003, 2000001, 1000002}));

    auto* numero = achar<QLineEdit>(&janela, "edtConsultaNumero");
    numero->setText(QStringLiteral("2000001"));
    achar<QPushButton>(&janela, "btnConsultaNumero")->click();
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_TRUE(ui.messages().isEmpty());
    numero->setText(QStringLiteral("1000004")); // another competência
    achar<QPushButton>(&janela, "btnConsultaNumero")->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgEmpenhoForaDaLista});
}

// The creditor box searches by CPF or CNPJ and registers a creditor; the
// procurement box (and F3) opens the procurement register.
TEST_F(JanelaEmpenho, TheCreditorAndProcurementBoxesSearchAndOpenTheirRegisters)
{
    semRegistrosDoEmpenho();
    banco().execute(QStringLiteral("delete from TBFORNEC where CPFCNPJ <> '11222333000181'"));
    banco().execute(
        QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (2, "
                       "'ANA SOUZA', '1', '012021', '2021-01-02', '00052998224725', '52998224725')"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    auto* fornecedores = achar<QTableView>(&janela, "DBGridFornecedor");
    EXPECT_EQ(fornecedores->model()->rowCount(), 2);
    QTest::keyClicks(achar<QLineEdit>(&janela, "edtPorCpf"), QStringLiteral("5299"));
    EXPECT_EQ(fornecedores->model()->rowCount(), 1);
    EXPECT_EQ(fornecedores->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("ANA SOUZA"));
    QTest::keyClicks(achar<QLineEdit>(&janela, "edtPorCnpj"), QStringLiteral("5299"));
    EXPECT_EQ(fornecedores->model()->rowCount(), 0); // no CNPJ begins so
    achar<QPushButton>(&janela, "btnExibirTodos")->click();
    EXPECT_EQ(fornecedores->model()->rowCount(), 2);

    const struct {
        std::function<void()> acao;
        const char* janela;
    } casos[] = {
        {[&] { achar<QPushButton>(&janela, "btnCadastrarFornecedor")->click(); }, "TFrmFornecedor"},
        {[&] { achar<QPushButton>(&janela, "btnCadastrarLicitacao")->click(); }, "TFrmLicitacao"},
        {[&] { QTest::keyClick(achar<QLineEdit>(&janela, "edtProcesso"), Qt::Key_F3); }, "TFrmLicitacao"},
    };
    for (const auto& c : casos) {
        QString aberta;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != &janela) {
                aberta = w->objectName();
                w->close();
            }
        });
        c.acao();
        EXPECT_EQ(aberta.toStdString(), c.janela);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(QLatin1Char('|')).toStdString();
}

// "Cadastrar Fornecedor": the creditor saved in its register comes back as
// the only one listed, ready to be chosen.
TEST_F(JanelaEmpenho, TheCreditorRegisteredFromTheFormComesBackListedAlone)
{
    semRegistrosDoEmpenho();
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    bool gravado = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != u"TFrmFornecedor" || !w->isVisible())
            return;
        espera.stop();
        achar<QPushButton>(w, "btnIncluir")->click();
        achar<GrupoRadio>(w, "rgTipoCredor")->botao(1)->click();
        QTest::keyClicks(achar<QLineEdit>(w, "edNOME"), QStringLiteral("NOVA LOJA LTDA"));
        achar<EditMascara>(w, "edCNPJ")->definirValor(QStringLiteral("11444777000161"));
        ui.yes();
        achar<QPushButton>(w, "btnGravar")->click();
        gravado = true;
        w->close();
    });
    espera.start(10);
    achar<QPushButton>(&janela, "btnCadastrarFornecedor")->click();
    espera.stop();
    ASSERT_TRUE(gravado);
    auto* fornecedores = achar<QTableView>(&janela, "DBGridFornecedor");
    ASSERT_EQ(fornecedores->model()->rowCount(), 1) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(fornecedores->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("NOVA LOJA LTDA"));
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(achar<QLabel>(&janela, "lblNomeFornecedor")->text(), QStringLiteral("NOVA LOJA LTDA"));
}

// The competência of reference of an element that asks for it (13, the
// employer's contributions) is refused when left with other than MMAAAA, the
// cursor kept in it.
TEST_F(JanelaEmpenho, TheCompetenciaOfReferenceIsMonthAndYear)
{
    naturezaDaDotacao1(QStringLiteral("3190130000"));
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* mmaa = achar<QLineEdit>(&janela, "edtCompetenciaReferencia");
    ASSERT_TRUE(mmaa->isEnabled());
    for (const auto& [texto, aceito] : {std::pair{"1220", false}, std::pair{"122020", true}}) {
        SCOPED_TRACE(texto);
        ui.clear();
        achar<QLineEdit>(&janela, "edtProcesso")->setFocus();
        mmaa->setFocus();
        mmaa->clear();
        QTest::keyClicks(mmaa, QString::fromLatin1(texto));
        emit mmaa->editingFinished();
        EXPECT_EQ(ui.messages(), aceito ? QStringList() : QStringList{kMsgCompetenciaReferenciaInvalida});
        if (!aceito)
            EXPECT_TRUE(mmaa->hasFocus());
    }
}

// The creditor chosen tells the procurements it won; the modality chosen
// lists those of the unit with their description; a number it did not win
// turns the commitment into one without procurement, one picked from the
// list shows the procurement's balance and is saved with the commitment;
// altered, the commitment shows its procurement and keeps its creditor.
TEST_F(JanelaEmpenho, TheProcurementIsPickedFromTheCreditorsListAndCheckedOnLeavingIt)
{
    // The fixture's creditor alone: the one "Selecionar Fornecedor" takes.
    semRegistrosDoEmpenho();
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [](QWidget*) {};
    banco().execute(QStringLiteral("delete from TBFORNEC where CPFCNPJ <> '11222333000181'"));
    banco().execute(QStringLiteral("delete from TBADITIVOLICI"));
    banco().execute(QStringLiteral("delete from TBLICIFORNEC"));
    banco().execute(QStringLiteral("delete from TBLICITACAO"));
    for (const char* n : {"000012021", "000022021"})
        banco().execute(QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, "
                                       "QTPROPOSTAS, OBJETOLICI, VALOR, MMAA, DATACAD, OPERADOR) values (:n, '01', "
                                       ":ug, 'MATERIAL ' || :n, '2021-01-05', 1, 2, 10000, '012021', '2021-01-05', "
                                       "'52998224725')"),
                        {{"n", QString::fromLatin1(n)}, {"ug", ctx().UnidadeGestora}});
    banco().execute(QStringLiteral("insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, VALOR, DATA, FORNECEDOR, "
                                   "VALOR_ANO_ANTERIOR) values ('000012021', '01', :ug, 10000, null, "
                                   "'11222333000181', 9500)"),
                    {{"ug", ctx().UnidadeGestora}});
    ctx().DataProcessamento.clear();
    // The managing unit of the session, as every installation has it.
    banco().execute(QStringLiteral("update or insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values "
                                   "('08999111000100', 'PREFEITURA', :ug) matching (UND_GESTORA)"),
                    {{"ug", ctx().UnidadeGestora}});
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    EXPECT_EQ(ui.messages(),
              QStringList{kMsgHaLicitacoesFornecedor + QStringLiteral("Licitação: 000012021 Modalidade: 01\r")});
    auto* modalidade = achar<QComboBox>(&janela, "cbModalidade");
    EXPECT_EQ(modalidade->currentIndex(), -1); // to be chosen
    achar<QLineEdit>(&janela, "edtData")->setText(QStringLiteral("15/02/2021"));
    auto* numero = achar<QLineEdit>(&janela, "edtNumeroLicitacao");
    auto* lista = achar<QComboBox>(&janela, "cbNumeroLicitacao");
    auto* unidade = achar<QComboBox>(&janela, "cbUnidadeGestoraLicitacao");
    auto* descricao = achar<QLineEdit>(&janela, "edtDescricaoLicitacao");
    auto* saldo = achar<QLabel>(&janela, "lblSaldoLicitacao");
    auto escolherModalidade = [&](int i) {
        modalidade->setCurrentIndex(i);
        emit modalidade->activated(i);
    };
    auto escolherDaLista = [&] {
        ASSERT_TRUE(lista->isEnabled());
        ASSERT_EQ(lista->count(), 1);
        lista->setCurrentIndex(0);
        emit lista->activated(0);
    };

    // A modality the creditor won nothing in: back to "09 - Sem Licitação".
    ui.clear();
    escolherModalidade(2);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemLicitacaoParaFornecedor});
    EXPECT_EQ(modalidade->currentIndex(), 9);
    EXPECT_FALSE(numero->isEnabled() || lista->isEnabled() || unidade->isEnabled());

    // Its modality: the unit proposed, the list of what it won there.
    ui.clear();
    escolherModalidade(1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(unidade->currentData().toString(), ctx().UnidadeGestora);
    EXPECT_TRUE(numero->isEnabled());
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->itemData(0).toString(), QStringLiteral("000012021"));

    // A number typed that it did not win; then the one picked from the list.
    numero->setFocus();
    numero->clear();
    QTest::keyClicks(numero, QStringLiteral("000022021"));
    emit numero->editingFinished();
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemVencedor});
    EXPECT_EQ(modalidade->currentIndex(), 9);
    EXPECT_EQ(saldo->text(), QStringLiteral("0,00"));
    ui.clear();
    escolherModalidade(1);
    escolherDaLista();
    EXPECT_EQ(numero->text(), QStringLiteral("000012021"));
    EXPECT_EQ(descricao->text(), QStringLiteral("MATERIAL 000012021"));
    EXPECT_EQ(saldo->text(), QStringLiteral("500,00")); // 10,000.00 less 9,500.00 of earlier years
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();

    // Another creditor, who won nothing: the number is checked again for it and
    // the commitment falls back to no procurement; the first one back tells its procurement again.
    banco().execute(
        QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values (2, "
                       "'ANA SOUZA', '1', '012021', '2021-01-02', '00052998224725', '52998224725')"));
    achar<QPushButton>(&janela, "btnExibirTodos")->click();
    auto* fornecedores = achar<QTableView>(&janela, "DBGridFornecedor");
    ASSERT_EQ(fornecedores->model()->rowCount(), 2);
    fornecedores->selectRow(0); // ANA SOUZA
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemVencedor});
    EXPECT_EQ(modalidade->currentIndex(), 9);
    EXPECT_EQ(saldo->text(), QStringLiteral("0,00"));
    ui.clear();
    fornecedores->selectRow(1);
    EXPECT_EQ(ui.messages(),
              QStringList{kMsgHaLicitacoesFornecedor + QStringLiteral("Licitação: 000012021 Modalidade: 01\r")});
    ui.clear();
    escolherModalidade(1);
    escolherDaLista();
    EXPECT_EQ(saldo->text(), QStringLiteral("500,00"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();

    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    achar<QLineEdit>(&janela, "edtSeStn")->setText(QStringLiteral("01"));
    // A value typed beyond what is left of the contract is refused on leaving it and set back to zero.
    auto* valor = achar<QLineEdit>(&janela, "edtValor");
    auto digitarValor = [&](const QString& texto) {
        valor->setFocus();
        valor->selectAll();
        QTest::keyClicks(valor, texto);
        emit valor->editingFinished();
    };
    digitarValor(QStringLiteral("500,01"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().endsWith(QStringLiteral("Valor Contrato/Aditivo: R$ 500,00")))
        << ui.messages().front().toStdString();
    EXPECT_EQ(valor->text(), QStringLiteral("0,00"));
    ui.clear();
    digitarValor(QStringLiteral("250,00"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    achar<QLineEdit>(&janela, "edtTipoServico")->setText(QStringLiteral("1"));
    achar<QPlainTextEdit>(&janela, "memHistorico")
        ->setPlainText(
            QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ").leftJustified(110, QLatin1Char('.')));
    ui.yes().no(); // confirm; not liquidated
    ASSERT_EQ(janela.gravar(), 1000001) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBEMPENHO where NEMP = 1000001 and NUMEROLICI = "
                                        "'000012021' and TPLICI = '01' and UND_GESTORA_LICI = :ug"),
                         {{"ug", ctx().UnidadeGestora}})
                  .asInt(),
              1);

    // Altered: the procurement shown with what is left of it; the creditor locked.
    ui.clear();
    ASSERT_TRUE(janela.alterar());
    EXPECT_FALSE(achar<QTableView>(&janela, "DBGridFornecedor")->isEnabled());
    EXPECT_EQ(modalidade->currentIndex(), 1);
    EXPECT_EQ(numero->text(), QStringLiteral("000012021"));
    EXPECT_EQ(lista->currentIndex(), 0);
    EXPECT_EQ(descricao->text(), QStringLiteral("MATERIAL 000012021"));
    EXPECT_EQ(saldo->text(), QStringLiteral("250,00"));
    bool orgao = false;
    for (auto* rotulo : janela.findChildren<QLabel*>())
        orgao = orgao || rotulo->text() == u"Órgão: 02001 - SECRETARIA DE ADMINISTRACAO";
    EXPECT_TRUE(orgao);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    janela.cancelar();
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
}

// The appropriation pick closed without a choice, by "(F5)" on the empty
// field and by F5 in the field: the field and the appropriation already
// found stay as they were, and nothing is said.
TEST_F(JanelaEmpenho, APickAnsweringNothingLeavesTheCodeAndTheAppropriation)
{
    const QString orgao = QStringLiteral("Órgão: 02001 - SECRETARIA DE ADMINISTRACAO");
    const QString dotacao = QStringLiteral("Dotação: 02001-04-122-0002-2001-3390300000-001");
    const struct {
        const char* caminho;
        bool botao;
        const char* codigo; // in the field when the pick opens
    } casos[] = {{"(F5) on the empty field", true, ""}, {"F5 in the field", false, "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        incluirNaDotacao1(janela);
        auto* codigo = achar<QLineEdit>(&janela, "edtCodReduzido");
        auto* saldo = achar<QLabel>(&janela, "lblSaldoFicha");
        const auto rotulo = [&](const QString& texto) {
            for (auto* l : janela.findChildren<QLabel*>())
                if (l->text() == texto)
                    return true;
            return false;
        };
        ASSERT_EQ(saldo->text(), QStringLiteral("1.000,00"));
        ASSERT_TRUE(rotulo(orgao));
        ASSERT_TRUE(rotulo(dotacao));
        codigo->setText(QString::fromLatin1(c.codigo));
        bool abriu = false;
        quandoAbrir(QStringLiteral("TFrmSelecionarCodReduzido"), [&](QWidget* w) {
            abriu = true;
            w->close();
        });
        if (c.botao)
            achar<QPushButton>(&janela, "btnF5")->click();
        else
            QTest::keyClick(codigo, Qt::Key_F5);
        EXPECT_TRUE(abriu);
        EXPECT_EQ(codigo->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(saldo->text(), QStringLiteral("1.000,00"));
        EXPECT_TRUE(rotulo(orgao));
        EXPECT_TRUE(rotulo(dotacao));
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    }
}

// F2 starts the desktop's calculator from the list as from an entry, and
// with none installed says which to install; the key types nothing.
TEST_F(JanelaEmpenho, F2StartsTheCalculator)
{
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    janela.show();
    {
        CalculadoraFalsa calculadora({"mate-calc"});
        QTest::keyClick(achar<QTableView>(&janela, "DBGrid1"), Qt::Key_F2);
        EXPECT_EQ(calculadora.iniciada("mate-calc"), QStringLiteral("0"));
        QFile::remove(calculadora.caminho("mate-calc") + QStringLiteral(".iniciado"));
        achar<QPushButton>(&janela, "btnIncluir")->click();
        QTest::keyClick(achar<QLineEdit>(&janela, "edtCodReduzido"), Qt::Key_F2);
        EXPECT_EQ(calculadora.iniciada("mate-calc"), QStringLiteral("0"));
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    }
    CalculadoraFalsa nenhuma;
    auto* historico = achar<QPlainTextEdit>(&janela, "memHistorico");
    const QString antes = historico->toPlainText();
    QTest::keyClick(historico, Qt::Key_F2);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().startsWith(QStringLiteral("Nenhuma calculadora está instalada")));
    for (const char* programa : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"})
        EXPECT_TRUE(ui.messages().front().contains(QString::fromLatin1(programa))) << programa;
    EXPECT_EQ(historico->toPlainText(), antes);
}

// "Incluir" after an inclusion dropped with "&Cancelar" starts "Valor
// Empenhado" as a first inclusion does, whatever was left typed there: a
// text that could not be read as an amount, or an amount.
TEST_F(JanelaEmpenho, IncluirAfterACancelledInclusionStartsTheValueAnew)
{
    semRegistrosDoEmpenho();
    ScriptedInteraction ui;
    TFrmEmpenho janela;
    incluirNaDotacao1(janela);
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* valor = achar<QLineEdit>(&janela, "edtValor");
    const QString primeira = valor->text();
    for (const char* deixado : {"5000,000,00", "250,00"}) {
        SCOPED_TRACE(deixado);
        valor->setFocus();
        valor->selectAll();
        QTest::keyClicks(valor, QString::fromLatin1(deixado));
        QTest::mouseClick(achar<QPushButton>(&janela, "btnCancelar"), Qt::LeftButton);
        incluirNaDotacao1(janela);
        EXPECT_EQ(valor->text().toStdString(), primeira.toStdString());
    }
    // The new inclusion is saved with the value typed in it.
    achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
    achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
    completarEmpenho(janela);
    ui.clear();
    ui.yes().no(); // confirm; not liquidated
    QTest::mouseClick(achar<QPushButton>(&janela, "btnGravar"), Qt::LeftButton);
    EXPECT_EQ(banco().value(QStringLiteral("select list(VALOR) from TBEMPENHO")).asString(), QStringLiteral("250.00"))
        << ui.messages().join(u'|').toStdString();
}

// The goal an operator chose is turned by the sub-element only on element
// 30: its fuel sub-element (001) makes it "5 - Combustível", another takes
// the fuel goal back to "7 - Outras" and leaves any other goal; on another
// element neither its 001 nor another sub-element touches the goal, the
// fuel goal included. "9 - Despesa COVID-19" stays on any.
TEST_F(JanelaEmpenho, TheSubelementTurnsTheGoalOnlyOnElement30)
{
    semRegistrosDoEmpenho();
    struct Desfazer {
        ~Desfazer()
        {
            banco().execute(QStringLiteral("delete from TBSUBELEMENTO where COD_ELEMENTO in ('30', '39') and "
                                           "COD_SUBELEMENTO in ('001', '007', '017')"));
        }
    } desfazer;
    subelementosDoAno({{"30", "001", "COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS"},
                       {"30", "007", "GÊNEROS DE ALIMENTAÇÃO"},
                       {"39", "001", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA"},
                       {"39", "017", "MANUTENÇÃO E CONSERVAÇÃO DE MÁQUINAS E EQUIPAMENTOS"}});
    const struct {
        const char* ndesp;
        int meta; // chosen in "Tipo de Meta*"
        const char* sub;
        int depois;
    } casos[] = {
        {"3390300000", 7, "001", 5}, {"3390300000", 5, "007", 7}, {"3390300000", 4, "007", 4},
        {"3390300000", 9, "001", 9}, {"3390390000", 5, "017", 5}, {"3390390000", 5, "001", 5},
        {"3390390000", 7, "001", 7}, {"3390390000", 9, "017", 9},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ndesp) + " meta " + std::to_string(c.meta) + " sub " + c.sub);
        naturezaDaDotacao1(QString::fromLatin1(c.ndesp));
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        incluirNaDotacao1(janela);
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        auto* meta = achar<QComboBox>(&janela, "cbTipoMeta");
        meta->setCurrentIndex(c.meta);
        emit meta->activated(c.meta);
        auto* subs = achar<QComboBox>(&janela, "cbSubElemento");
        const int i = subs->findData(QString::fromLatin1(c.sub));
        ASSERT_GE(i, 0);
        subs->setCurrentIndex(i);
        emit subs->activated(i);
        EXPECT_EQ(meta->currentIndex(), c.depois);
    }
}

// Escape over a commitment being typed asks before dropping it, as the
// windows of a record ask: what was typed on the first tab still counts once
// the operator has gone on to the second. No keeps the window and what was
// typed; Yes closes it. The list, a commitment not typed into and one
// cancelled close at once, the second Escape never reaching the screen below.
TEST_F(JanelaEmpenho, EscapeOverACommitmentBeingTypedAsksBeforeDroppingIt)
{
    semRegistrosDoEmpenho();
    const auto digitarProcesso = [](TFrmEmpenho& j) {
        incluirNaDotacao1(j);
        QTest::keyClicks(achar<QLineEdit>(&j, "edtProcesso"), QStringLiteral("2021/15"));
    };
    struct Caso {
        const char* nome;
        std::function<void(TFrmEmpenho&)> preparar;
        bool pergunta;
    };
    const std::vector<Caso> casos = {
        {"na lista", [](TFrmEmpenho&) {}, false},
        {"incluído sem nada digitado", [](TFrmEmpenho& j) { incluirNaDotacao1(j); }, false},
        {"processo digitado", digitarProcesso, true},
        {"processo digitado, na segunda aba",
         [&](TFrmEmpenho& j) {
             digitarProcesso(j);
             achar<QPushButton>(&j, "btnProximo")->click();
         },
         true},
        {"histórico digitado na segunda aba",
         [](TFrmEmpenho& j) {
             incluirNaDotacao1(j);
             achar<QPushButton>(&j, "btnProximo")->click();
             QTest::keyClicks(achar<QPlainTextEdit>(&j, "memHistorico"), QStringLiteral("CONSERTO"));
         },
         true},
        {"cancelado depois de digitado",
         [&](TFrmEmpenho& j) {
             digitarProcesso(j);
             achar<QPushButton>(&j, "btnCancelar")->click();
         },
         false},
    };
    const auto esc = [](TFrmEmpenho& j) {
        QTest::keyClick(j.focusWidget() ? j.focusWidget() : static_cast<QWidget*>(&j), Qt::Key_Escape);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        janela.show();
        c.preparar(janela);
        if (c.pergunta) {
            ui.no();
            esc(janela);
            EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
            EXPECT_TRUE(janela.isVisible());
            EXPECT_EQ(achar<QTabWidget>(&janela, "PageControl1")->count(), 2);
            ui.clear();
            ui.yes();
            esc(janela);
            EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
        } else {
            esc(janela);
            EXPECT_EQ(ui.questions(), QStringList{});
        }
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBEMPENHO")).asInteger(), 0);
    }
}

// "Detalhe Fonte" offers the year's own items: in 2018 and 2019 the three
// of the RPPS, the list closed unless a pension source (410, 420) of an organ
// of PODER "8" or above leaves the choice to the operator; from 2020 the
// eight, open. The detail the appropriation sets shows as its item.
TEST_F(JanelaEmpenho, TheSourceDetailListIsTheYearsOwn)
{
    semRegistrosDoEmpenho();
    const QString poderOriginal =
        banco().value(QStringLiteral("select PODER from TBORGAO where CODIGO = '02001'")).asString();
    const QString ate2019 = QStringLiteral("0000 - Sem Detalhamento ");
    const QString desde2020 = QStringLiteral("0000 - Sem Detalhamento");
    struct Caso {
        const char *competencia, *fonte, *poder;
        int itens;
        QString primeiro;
        bool aberta;
        QString escolhido;
    };
    const Caso casos[] = {
        {"022018", "001", "2", 3, ate2019, false, ate2019},
        {"022019", "001", "2", 3, ate2019, false, ate2019},
        {"022019", "410", "2", 3, ate2019, false,
         QStringLiteral("0131 - Recursos vinculados ao RPPS -  Poder Executivo Municipal ")},
        {"022019", "420", "1", 3, ate2019, false,
         QStringLiteral("0231 - Recursos vinculados ao RPPS -  Poder Legislativo Municipal ")},
        {"022019", "410", "8", 3, ate2019, true, QString()},
        {"022019", "001", "8", 3, ate2019, false, ate2019},
        {"022020", "410", "2", 8, desde2020, true,
         QStringLiteral("1111 - Benefícios previdenciários - Poder Executivo – Plano Previdenciário")},
        {"022021", "001", "2", 8, desde2020, true, desde2020},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.competencia) + " fonte " + c.fonte + " poder " + c.poder);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        banco().execute(QStringLiteral("delete from TBLOADESPESAS where SEQUENCIA = 9"));
        dotacaoComCodigo(9, QStringLiteral("02001"), QStringLiteral("2002"), "1000.00", QString::fromLatin1(c.fonte),
                         ctx().CompetenciaAtual.mid(2));
        banco().execute(QStringLiteral("update TBORGAO set PODER = :p where CODIGO = '02001'"),
                        {{"p", QString::fromLatin1(c.poder)}});
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        janela.show();
        achar<QPushButton>(&janela, "btnIncluir")->click();
        auto* detalhe = achar<QComboBox>(&janela, "cbDetalheFonte");
        EXPECT_EQ(detalhe->count(), c.itens);
        EXPECT_EQ(detalhe->itemText(0), c.primeiro);
        achar<QLineEdit>(&janela, "edtCodReduzido")->setText(QStringLiteral("9"));
        janela.localizarCodigo();
        EXPECT_EQ(detalhe->isEnabled(), c.aberta);
        EXPECT_EQ(detalhe->currentText(), c.escolhido);
        janela.cancelar();
    }
    banco().execute(QStringLiteral("update TBORGAO set PODER = :p where CODIGO = '02001'"), {{"p", poderOriginal}});
}

// A new commitment starts with no history, whatever the one saved before
// it held; the creditor's choice then proposes the newest history of that
// creditor's commitments to an operator allowed to copy histories, and the
// standard text to any other.
TEST_F(JanelaEmpenho, ANewCommitmentStartsWithoutThePreviousOnesHistory)
{
    semRegistrosDoEmpenho();
    janelasExecucao()[QStringLiteral("TFrmPrepararImpressao")] = [](QWidget*) {};
    const QString anterior = QStringLiteral("MANUTENCAO DAS VIATURAS ").leftJustified(110, QLatin1Char('.'));
    for (const int permissao : {0, 1}) {
        SCOPED_TRACE(permissao);
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        ctx().PermissaoOperador = permissao;
        ScriptedInteraction ui;
        TFrmEmpenho janela;
        incluirNaDotacao1(janela);
        achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
        achar<QLineEdit>(&janela, "edtSubElemento")->setText(QStringLiteral("099"));
        completarEmpenho(janela);
        auto* historico = achar<QPlainTextEdit>(&janela, "memHistorico");
        historico->setPlainText(anterior);
        ui.yes().no(); // confirm; not liquidated
        QTest::mouseClick(achar<QPushButton>(&janela, "btnGravar"), Qt::LeftButton);
        ASSERT_EQ(banco().value(QStringLiteral("select count(*) from TBEMPENHO")).asInteger(), 1)
            << ui.messages().join(u'|').toStdString();

        incluirNaDotacao1(janela);
        EXPECT_EQ(historico->toPlainText(), QString());
        achar<QPushButton>(&janela, "btnSelecionarFornecedor")->click();
        EXPECT_EQ(historico->toPlainText(), permissao > 0 ? anterior : kHistoricosTipo.front());
        janela.cancelar();
    }
    janelasExecucao().remove(QStringLiteral("TFrmPrepararImpressao"));
}

} // namespace tavrin::test
