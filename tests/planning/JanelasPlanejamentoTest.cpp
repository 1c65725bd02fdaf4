// The PPA and LOA windows driven through their controls, offscreen.
#include "planning/ListasPlanejamento.h"
#include "planning/ReceitasPPA.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/forms/TDespesaNovo.h"
#include "planning/forms/TLOADespesaNovo.h"
#include "planning/HistoricoLOA.h"
#include "registries/RegistryDef.h"
#include "planning/forms/TReceitaANTLOANovo.h"
#include "planning/forms/TReceitaLOANovo.h"
#include "planning/forms/TReceitaNovo.h"
#include "planning/forms/RegistroJanelasPlanejamento.h"
#include "planning/forms/TTelaLOA.h"
#include "planning/forms/TTelaLOACompetencia.h"
#include "planning/forms/TTelaLaPPA.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/LarguraColunas.h"
#include "registries/forms/RegistryForm.h"
#include "planning/CompetenciaPPA.h"
#include "planning/EmissaoPPA.h"
#include "planning/TransferenciaLOA.h"
#include "shell/AcoesPrincipal.h"
#include "shell/forms/TFrmPrincipal.h"

#include "ImprimirQt.h"
#include "QuandoAbrir.h"
#include "report/forms/ReportPreview.h"
#include "PlanejamentoTeste.h"
#include "ScriptedInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QFileInfo>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace tavrin::test {

namespace {

// Drives the PPA and LOA windows through their named controls and checks the result in the year
// database, the grids and the messages shown. A test seeds rows by SQL, types and clicks, then
// reads the tables back through linhas, which joins the columns of a row with a bar. Answers to
// questions are queued on a ScriptedInteraction before the click that asks them. The windows and
// the main form read the shared ctx(), so tests put the year, mode or access level there before
// the step that depends on it.
class JanelasPlanejamento : public Planejamento {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the update of TBNOTAS below runs on the fixture's
        // database.
        Planejamento::SetUp();
        ctx().CpfOperador = kCpf;
        ctx().VersaoFonte = QStringLiteral("1");
        ctx().AnoPPA1 = QStringLiteral("2021");
        // 2022 would switch to that year's code lists, which the fixture lacks.
        banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2023'"));
    }
    // Finds a control at any depth by type and object name. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value; the missing name is therefore reported first, and
    // the caller then receives null.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    // The old text is selected so that the keys replace it. editingFinished is emitted by hand
    // because neither Enter nor a change of focus follows the keys, and the windows do their
    // lookups and fills on that signal.
    static void digitar(QWidget* w, const char* nome, const QString& texto)
    {
        auto* e = achar<QLineEdit>(w, nome);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }
    // QPushButton::click does nothing on a disabled button, so a button left disabled shows up as
    // a missing effect further on and not as an error here.
    static void clicar(QWidget* w, const char* nome) { achar<QPushButton>(w, nome)->click(); }
};

} // namespace

// A forecast typed in the LOA window takes its amount from the PPA, and leaving the window warns
// about a forecast that has no source.
TEST_F(JanelasPlanejamento, LoaRevenueInsertThroughTheWindowAndTheWarningOnLeaving)
{
    ScriptedInteraction ui;
    // The plan's amount for this revenue sits in the second year's column, the one the LOA window
    // reads for 2023.
    banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_02) "
                                   "values ('1112500101', 1, :v, 75)"),
                    {{"v", kVersaoReceitaPadrao}});
    TReceitaLOANovo janela;
    janela.show();
    clicar(&janela, "btnIncluir");
    digitar(&janela, "EditCodigo", kReceita);
    EXPECT_EQ(achar<QLabel>(&janela, "lbValorPPA")->text(), QStringLiteral("Valor da Receita no PPA - R$ 75,00"));
    digitar(&janela, "EditFonte", QStringLiteral("001"));
    ui.yes();
    clicar(&janela, "btnGravar");
    // No amount was typed: the 75.00 proposed is the PPA's value, and the managing unit and year
    // were filled in by the window too.
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, FONTE, UND_GESTORA, ANOLOA, VL_PROPOSTA from TBLOARECEITA")),
              QStringList{"1112500101|001|201001|2023|75.00"});
    EXPECT_EQ(TdmCadastroPPA_LOA::criar()->cdsConsultaLOAReceita.recordCount(), 1);

    // A second row is written straight into the table with "--" as its source, the mark the check
    // on leaving looks for.
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                   "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                   "values ('1112500101', '--', '201001', '2023', 1, :v, 1, 0)"),
                    {{"v", kVersaoReceitaPadrao}});
    clicar(&janela, "btnSair");
    // The list is compared whole, so it also shows that the confirmed save before it gave no
    // notice of its own.
    EXPECT_EQ(
        ui.messages(),
        QStringList{QStringLiteral(
            "Existe Receita Orçamentária SEM FONTE. Corrija este problema para poder emitir os Anexos do Orçamento.")});
}

// One growth index typed for the second year carries through the plan, and the saved row appears
// in the list under the plan's own years.
TEST_F(JanelasPlanejamento, PpaRevenueProjectionThroughTheWindow)
{
    ScriptedInteraction ui;
    TReceitaNovo janela;
    janela.show();
    clicar(&janela, "btnIncluir");
    digitar(&janela, "EditCodigo", kReceita);
    digitar(&janela, "EditLeiAtual", QStringLiteral("1000,00"));
    digitar(&janela, "EditIndice2", QStringLiteral("10,00"));
    // 1.000,00 raised by 10% gives 1.100,00 for the second year. The later indices are blank and
    // add nothing, so the fourth year shows the same 1.100,00.
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditValor4")->text(), QStringLiteral("1.100,00"));
    ui.yes();
    clicar(&janela, "btnGravar");
    // The first year keeps the law value, as its index was left blank. Launch type 1 was not
    // chosen either; it is what a new record starts with.
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, TIPO_LANC, VL_ANO_01, VL_ANO_02, VL_ANO_04 from RECEITA")),
              QStringList{"1112500101|1|1000.00|1100.00|1100.00"});
    EXPECT_EQ(TdmCadastroPPA_LOA::criar()->cdsConsultaReceita.recordCount(), 1);
    // The list: the description beside the code, the values under the plan's years.
    const QAbstractItemModel* grade = achar<QTableView>(&janela, "DBGrid1")->model();
    QStringList titulos;
    for (int c = 0; c < grade->columnCount(); ++c)
        titulos << grade->headerData(c, Qt::Horizontal).toString();
    // The four years come back as one text joined by bars, and splitting it gives the titles
    // expected over the value columns.
    const QStringList anos = linhas(QStringLiteral("select ANO1PPA, ANO2PPA, ANO3PPA, ANO4PPA from TBNOTAS"))
                                 .value(0)
                                 .split(QLatin1Char('|'));
    ASSERT_EQ(anos.size(), 4);
    EXPECT_EQ(titulos,
              QStringList({QStringLiteral("Código"), QStringLiteral("Tipo Lanc."), QStringLiteral("Descrição")}) +
                  anos);
}

// The list of the PPA revenue: "Consultar" finds a row by its full
// ten-digit code (fewer digits do nothing, an unknown code says so and stays)
// and the navigator walks the rows in their order (code, then launch type).
TEST_F(JanelasPlanejamento, PpaRevenueListSearchByCodeAndNavigator)
{
    // Two of the rows share the code and differ in launch type, so the order within a code shows
    // as well.
    for (const auto& [codigo, tipo] : {std::pair{kReceita, 1}, std::pair{kDeducao, 3}, std::pair{kDeducao, 5}})
        banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL) "
                                       "values (:c, :t, :v, 10)"),
                        {{"c", codigo}, {"t", tipo}, {"v", kVersaoReceitaPadrao}});
    ScriptedInteraction ui;
    TReceitaNovo janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    // The row the grid shows as current, as code|launch type.
    auto atual = [&] {
        const QModelIndex i = grade->currentIndex();
        const QAbstractItemModel* m = grade->model();
        // The grid shows the code with dots; they are taken out so that the text can be compared
        // with the plain ten digits.
        return QString(m->index(i.row(), 0).data().toString().remove(u'.') + u'|' +
                       m->index(i.row(), 1).data().toString());
    };
    // The navigator's buttons are named "nav" followed by the step, which lets the table below
    // name just the step.
    auto navegar = [&](const char* dica) {
        achar<QToolButton>(&janela, (QByteArray("nav") + dica).constData())->click();
    };

    // The steps run in sequence, each from where the one before stopped. The last "Proximo" is
    // pressed on the final row and has to stay there.
    const struct {
        const char* passo;
        const char* linha;
    } passos[] = {{"Ultimo", "9111250111|5"},  {"Anterior", "9111250111|3"}, {"Primeiro", "1112500101|1"},
                  {"Proximo", "9111250111|3"}, {"Proximo", "9111250111|5"},  {"Proximo", "9111250111|5"}};
    for (const auto& p : passos) {
        navegar(p.passo);
        EXPECT_EQ(atual(), QString::fromLatin1(p.linha)) << p.passo;
    }

    auto* codigo = achar<QLineEdit>(&janela, "EditPorCodigo");
    EXPECT_GE(codigo->width(), codigo->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    // The order of the cases matters: the last two expect the list to remain where the second
    // search left it. A code kept under two launch types stops at the first of them, type 3.
    const struct {
        const char* codigo;
        const char* linha; // where the list stands after the search
        bool naoCadastrado;
    } buscas[] = {{"1112500101", "1112500101|1", false},
                  {"9111250111", "9111250111|3", false},
                  {"111250010", "9111250111|3", false},
                  {"1112500102", "9111250111|3", true}};
    for (const auto& b : buscas) {
        // Messages are cleared before each search, so an empty list means that this search said
        // nothing.
        ui.clear();
        digitar(&janela, "EditPorCodigo", QString::fromLatin1(b.codigo));
        clicar(&janela, "btnBuscarCodigo");
        EXPECT_EQ(atual(), QString::fromLatin1(b.linha)) << b.codigo;
        EXPECT_EQ(ui.messages(),
                  b.naoCadastrado ? QStringList{QStringLiteral("Código não cadastrado no Sistema!")} : QStringList{})
            << b.codigo;
    }
}

// The list's "Descrição" shows its whole text while the
// grid has room to spare: the cap of a column fitted to its contents never
// cuts it with the grid's right part empty. A picture of the window is kept
// (TAVRIN_ARQUIVOS_TESTE, when set).
TEST_F(JanelasPlanejamento, PpaRevenueListShowsTheWholeDescriptionWhenThereIsRoom)
{
    // Code and edition are joined in one text so that a single query brings both; the newest
    // edition is preferred.
    const auto achada = banco()
                            .value(QStringLiteral("select first 1 CODIGO || '|' || VERSAO from TBRECEITA "
                                                  "order by VERSAO desc, CODIGO"))
                            .asString();
    // Without any revenue there is nothing to rename or to forecast, so the test is skipped and
    // not failed.
    if (achada.isEmpty())
        GTEST_SKIP() << "nenhuma receita na tabela do ano";
    const QString codigo = achada.section(u'|', 0, 0), versao = achada.section(u'|', 1);
    // The revenue named as the federal table names one of its long natures
    // ("Receita Orçamentária" keeps up to 120 characters); its own name back
    // and the forecast gone at the end, for the tests after this one.
    const QString naTabela = QStringLiteral("update TBRECEITA set DESCR = :d where CODIGO = :c and VERSAO = :v");
    const db::Value nome =
        banco().value(QStringLiteral("select DESCR from TBRECEITA where CODIGO = :c and VERSAO = :v"),
                      {{"c", codigo}, {"v", versao}});
    // Used for its deleter alone: a shared_ptr built from a null pointer and a deleter still calls
    // it at the end of the scope, also when an ASSERT returns early. It is declared before the
    // window, so it runs after the window is destroyed.
    const std::shared_ptr<void> devolver(nullptr, [&](void*) {
        banco().execute(naTabela, {{"d", nome}, {"c", codigo}, {"v", versao}});
        banco().execute(QStringLiteral("delete from RECEITA where CODIGO = :c and TIPO_LANC = 1"), {{"c", codigo}});
    });
    banco().execute(naTabela, {{"d", QStringLiteral("COTA-PARTE DO FUNDO DE PARTICIPACAO DOS MUNICIPIOS - COTA "
                                                    "MENSAL - PRINCIPAL")},
                               {"c", codigo},
                               {"v", versao}});
    banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL) values (:c, 1, :v, "
                                   "10)"),
                    {{"c", codigo}, {"v", versao}});
    ScriptedInteraction ui;
    TReceitaNovo janela;
    // Wide enough to leave spare room beside the other columns, which the measurements below
    // verify before judging the description.
    janela.resize(1300, 600);
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    QHeaderView* h = grade->horizontalHeader();
    int descricao = -1;
    // The column is looked up by its title, so the test does not depend on its position in the
    // grid.
    for (int c = 0; c < h->count(); ++c)
        if (grade->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Descrição"))
            descricao = c;
    ASSERT_GE(descricao, 0);
    // Widths may settle in events that are still queued after show(), so a few rounds are run
    // before anything is measured.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    if (const QByteArray pasta = qgetenv("TAVRIN_ARQUIVOS_TESTE"); !pasta.isEmpty())
        janela.grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(QStringLiteral("receitas-ppa.png")));
    const QString texto = grade->model()->index(0, descricao).data().toString();
    const int precisa = grade->fontMetrics().horizontalAdvance(texto);
    // Both assertions guard the meaning of the test. The text must be wider than the ordinary cap,
    // or the cap would not matter, and it must fit in the visible width beside the other columns,
    // or cutting it would be right.
    ASSERT_GT(precisa, kLarguraMaximaColuna) << "a descrição cabe na largura de qualquer coluna";
    const int outras = h->length() - grade->columnWidth(descricao);
    ASSERT_LE(outras + precisa + 12, grade->viewport()->width()) << "a grade não tem sobra para a descrição";
    // The column has to reach the full text while the columns together still fit the viewport:
    // room is used up, but no sideways scrolling is brought in.
    EXPECT_GE(grade->columnWidth(descricao), precisa);
    EXPECT_LE(h->length(), grade->viewport()->width());
}

// Back from the maintenance tab, by its "&Sair" (the typed change given up)
// or after "&Gravar", the list stands on the row that was being altered,
// the middle one of three, and draws it as the chosen row.
TEST_F(JanelasPlanejamento, PpaRevenueListComesBackOnTheRowEditedAndDrawsItAsCurrent)
{
    // Three rows with the edited one in the middle, so a list that falls back to its first or last
    // row is noticed.
    for (const auto& [codigo, tipo] : {std::pair{kReceita, 1}, std::pair{kDeducao, 3}, std::pair{kDeducao, 5}})
        banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL) "
                                       "values (:c, :t, :v, 10)"),
                        {{"c", codigo}, {"t", tipo}, {"v", kVersaoReceitaPadrao}});
    ScriptedInteraction ui;
    TReceitaNovo janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    // The row the grid stands on, as code|launch type, and the rows drawn as chosen.
    const auto atual = [&] {
        const QAbstractItemModel* m = grade->model();
        const int linha = grade->currentIndex().row();
        return QString(m->index(linha, 0).data().toString().remove(u'.') + u'|' + m->index(linha, 1).data().toString());
    };
    // Selection and current index are separate in a Qt view: a row can be current without being
    // drawn as chosen. Both are read so that they can be compared.
    const auto desenhadas = [&] {
        QList<int> r;
        for (const QModelIndex& i : grade->selectionModel()->selectedRows())
            r << i.row();
        return r;
    };
    // The same edit is left once by giving it up and once by saving it; the list must come back to
    // the same row either way.
    for (const char* saida : {"btnSairManutencao", "btnGravar"}) {
        SCOPED_TRACE(saida);
        // First and then next, so each pass starts on the middle row wherever the pass before
        // ended.
        achar<QToolButton>(&janela, "navPrimeiro")->click();
        achar<QToolButton>(&janela, "navProximo")->click();
        ASSERT_EQ(atual(), QStringLiteral("9111250111|3"));
        clicar(&janela, "btnAlterar");
        digitar(&janela, "EditLeiAtual", QStringLiteral("20,00"));
        ui.clear();
        ui.yes(); // discard the change, or confirm the save
        clicar(&janela, saida);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
        EXPECT_EQ(atual(), QStringLiteral("9111250111|3"));
        // Exactly one row is drawn as chosen, and it is the current one.
        EXPECT_EQ(desenhadas(), QList<int>{grade->currentIndex().row()});
    }
    EXPECT_EQ(linhas(QStringLiteral("select LEIATUAL from RECEITA where TIPO_LANC = 3")), QStringList{"20.00"});
}

// The maintenance tab of the PPA revenue: "Código*" shows all ten digits and
// the launch type is a radio group of the four types; a deduction code
// takes type 3, and choosing type 1 for it is refused back to 3.
TEST_F(JanelasPlanejamento, PpaRevenueCodeShowsTenDigitsAndTheLaunchTypeIsARadioGroup)
{
    ScriptedInteraction ui;
    TReceitaNovo janela;
    janela.show();
    clicar(&janela, "btnIncluir");
    auto* codigo = achar<QLineEdit>(&janela, "EditCodigo");
    EXPECT_GE(codigo->width(), codigo->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    auto* tipo = achar<QGroupBox>(&janela, "RadioTipoLanc");
    EXPECT_EQ(tipo->title(), QStringLiteral("Tipo de Lançamento da Receita"));
    QStringList opcoes;
    for (const QRadioButton* b : tipo->findChildren<QRadioButton*>())
        opcoes << b->text();
    EXPECT_EQ(opcoes, (QStringList{QStringLiteral("1 - Lançamento de Receita"),
                                   QStringLiteral("3 - Dedução da Receita do FUNDEB"),
                                   QStringLiteral("4 - Dedução da Receita de Rendimentos de Investimentos"),
                                   QStringLiteral("5 - Outras Deduções de Receita")}));
    // The names count the options and not the types: opcao0 is type 1 and opcao1 is type 3.
    auto* receita = tipo->findChild<QRadioButton*>(QStringLiteral("opcao0"));
    auto* fundeb = tipo->findChild<QRadioButton*>(QStringLiteral("opcao1"));
    EXPECT_TRUE(receita->isChecked());
    // The type follows the code without a click: finishing a deduction code moves the choice from
    // type 1 to type 3.
    digitar(&janela, "EditCodigo", kDeducao);
    EXPECT_TRUE(fundeb->isChecked());
    // The click is taken back and explained by one message, so the record saved further down still
    // carries type 3.
    receita->click();
    EXPECT_TRUE(fundeb->isChecked());
    EXPECT_EQ(ui.messages(), QStringList{kMsgTipoLancInvalido});
    digitar(&janela, "EditLeiAtual", QStringLiteral("100,00"));
    ui.yes();
    clicar(&janela, "btnGravar");
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, TIPO_LANC from RECEITA")), QStringList{"9111250111|3"});
}

// Tab from each code box of the PPA expense goes to the next code box: the
// list beside it is not entered, so no type-ahead changes the code typed.
TEST_F(JanelasPlanejamento, TabGoesFromCodeToCodeOfThePpaExpense)
{
    ScriptedInteraction ui;
    TDespesaNovo janela;
    janela.show();
    // Keyboard focus is given to a control of the active window only, so the window is activated
    // and waited for before any focus is checked.
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    clicar(&janela, "btnIncluir");
    const std::pair<const char*, const char*> codigos[] = {{"EditOrgao", "02001"},
                                                           {"EditFuncao", "04"},
                                                           {"EditSubFuncao", "122"},
                                                           {"EditPrograma", "0002"},
                                                           {"EditAcao", "2001"}};
    // The first box receives the focus explicitly; from there on it has to move by Tab alone.
    achar<QLineEdit>(&janela, codigos[0].first)->setFocus();
    for (size_t i = 0; i < std::size(codigos); ++i) {
        auto* e = achar<QLineEdit>(&janela, codigos[i].first);
        ASSERT_TRUE(e->hasFocus()) << codigos[i].first;
        // Keys are sent directly and not through digitar, which sets the focus itself and would
        // hide a wrong tab order.
        QTest::keyClicks(e, QString::fromLatin1(codigos[i].second));
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(e->text(), QString::fromLatin1(codigos[i].second));
        // The last code has no following code box, so the focus check stops one earlier.
        if (i + 1 < std::size(codigos))
            EXPECT_EQ(QApplication::focusWidget(), achar<QLineEdit>(&janela, codigos[i + 1].first)) << codigos[i].first;
    }
    EXPECT_EQ(achar<QComboBox>(&janela, "LookupFuncao")->currentText(), QStringLiteral("04 - ADMINISTRACAO"));
}

// A PPA action is saved in one window and then used in the LOA window: its control number brings
// the classification and the plan's value to the new appropriation.
TEST_F(JanelasPlanejamento, AppropriationAndPpaActionWindowsSave)
{
    ScriptedInteraction ui;
    {
        TDespesaNovo janela;
        janela.show();
        clicar(&janela, "btnIncluir");
        // The first record of an empty table is offered control number 1, filled with zeros to six
        // digits.
        EXPECT_EQ(achar<QLineEdit>(&janela, "EditControle")->text(), QStringLiteral("000001"));
        for (auto [nome, texto] : {std::pair{"EditOrgao", "02001"},
                                   {"EditFuncao", "04"},
                                   {"EditSubFuncao", "122"},
                                   {"EditPrograma", "0002"},
                                   {"EditAcao", "2001"}})
            digitar(&janela, nome, QString::fromLatin1(texto));
        // Each code shows its name beside it.
        for (auto [nome, texto] : {std::pair{"LookupOrgao", "02001 - SECRETARIA DE ADMINISTRACAO"},
                                   {"LookupFuncao", "04 - ADMINISTRACAO"},
                                   {"LookupSubFuncao", "122 - ADMINISTRACAO GERAL"},
                                   {"LookupPrograma", "0002 - GESTAO"},
                                   {"LookupAcao", "2001 - MANUTENCAO"}})
            EXPECT_EQ(achar<QComboBox>(&janela, nome)->currentText(), QString::fromLatin1(texto)) << nome;
        // A name chosen in the list writes its code.
        auto* orgaos = achar<QComboBox>(&janela, "LookupOrgao");
        const int camara = orgaos->findText(QStringLiteral("03001 - CAMARA MUNICIPAL"));
        // Checked before use, as findText gives -1 when the text is missing and index -1 would
        // clear the choice.
        ASSERT_GE(camara, 0);
        orgaos->setCurrentIndex(camara);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to make the window copy the code.
        emit orgaos->activated(camara);
        EXPECT_EQ(achar<QLineEdit>(&janela, "EditOrgao")->text(), QStringLiteral("03001"));
        // The organ is typed back to 02001, because the appropriation below expects the action
        // under that organ.
        digitar(&janela, "EditOrgao", QStringLiteral("02001"));
        digitar(&janela, "EditLeiAtual", QStringLiteral("800,00"));
        ui.yes();
        clicar(&janela, "btnGravar");
    }
    TLOADespesaNovo janela;
    janela.show();
    clicar(&janela, "btnIncluir");
    // A bare 1 is enough: it is matched with control 000001, whose organ then appears without
    // being typed.
    digitar(&janela, "EditControle", QStringLiteral("1"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditOrgao")->text(), QStringLiteral("02001"));
    // Only the law value of 800,00 was typed in the PPA, with no index, so the value it carries
    // into the LOA's year is still 800,00.
    EXPECT_EQ(achar<QLabel>(&janela, "lbValorPPA")->text(), QStringLiteral("Valor da Ação no PPA - R$ 800,00"));
    // Six digits are typed and ten are stored: 339030 is filled with zeros on the right to
    // 3390300000.
    digitar(&janela, "EditNDesp", QStringLiteral("339030"));
    digitar(&janela, "EditFonte", QStringLiteral("001"));
    digitar(&janela, "EditValor", QStringLiteral("300,00"));
    ui.yes();
    clicar(&janela, "btnGravar");
    EXPECT_EQ(linhas(QStringLiteral("select CONTROLE, ACAO, NDESP, FONTE, VL_PROPOSTA from TBLOADESPESAS")),
              QStringList{"000001|2001|3390300000|001|300.00"});
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The PPA expense list: its fourteen columns in order, the values of the
// four years under the plan's years, the physical targets under their own
// titles; nothing else of the table (dates, operator, indices) shows.
TEST_F(JanelasPlanejamento, PpaExpenseListShowsItsColumnsWithThePlanYears)
{
    ScriptedInteraction ui;
    // Plan years are fixed here so that the titles can be written out in full.
    banco().execute(
        QStringLiteral("update TBNOTAS set ANO1PPA = '2022', ANO2PPA = '2023', ANO3PPA = '2024', ANO4PPA = '2025'"));
    // The four amounts and the four targets are all different, so two columns in each other's
    // place would show. The law value, the index and the date are filled as well, to prove that
    // they stay out of the grid.
    banco().execute(QStringLiteral(
        "insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, LEIATUAL, IND_ANO_01, "
        "VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, QT_ANO_01, QT_ANO_02, QT_ANO_03, QT_ANO_04, DATALAN) "
        "values ('000001', '02001', '04', '122', '0002', '2001', 100, 5, 105, 110, 120, 130, 1, 2, 3, 4, "
        "'2022-01-10')"));
    TDespesaNovo janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    QStringList titulos, linha;
    // Goes through the columns as they stand on the screen: logicalIndex turns a visible position
    // into the model's column, and hidden columns are passed over.
    for (int v = 0; v < grade->horizontalHeader()->count(); ++v) {
        const int c = grade->horizontalHeader()->logicalIndex(v);
        if (grade->isColumnHidden(c))
            continue;
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        linha << grade->model()->index(0, c).data().toString();
    }
    EXPECT_EQ(titulos, QStringList({"Controle", "Orgão", "Função", "Sub Função", "Programa", "Ação", "2022", "2023",
                                    "2024", "2025", "Meta Fiscal Ano 1", "Meta Fiscal Ano 2", "Meta Fiscal Ano 3",
                                    "Meta Fiscal Ano 4"}));
    EXPECT_EQ(linha, QStringList({"000001", "02001", "04", "122", "0002", "2001", "105,00", "110,00", "120,00",
                                  "130,00", "1,00", "2,00", "3,00", "4,00"}));
}

// The LOA lists carry the tables' titles over their columns, the amounts in
// "#,##0.00"; the registration stamps and the execution columns without a
// title stay out of the appropriation grid.
TEST_F(JanelasPlanejamento, LoaListsShowTheTablesTitles)
{
    ScriptedInteraction ui;
    // Returns titles and first row in the same order and without hidden columns, so a title's
    // position also finds its cell. The grid needs at least one row for the texts to mean
    // anything.
    auto visiveis = [](QTableView* grade) {
        QStringList titulos, linha;
        for (int v = 0; v < grade->horizontalHeader()->count(); ++v) {
            const int c = grade->horizontalHeader()->logicalIndex(v);
            if (grade->isColumnHidden(c))
                continue;
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
            linha << grade->model()->index(0, c).data().toString();
        }
        return std::pair{titulos, linha};
    };
    // 1234.5 needs both a thousands separator and a second decimal, so its text shows whether the
    // format is applied.
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                   "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                   "values ('1112500101', '001', '201001', '2023', 1, :v, 1234.5, 0)"),
                    {{"v", kVersaoReceitaPadrao}});
    {
        TReceitaLOANovo janela;
        janela.show();
        auto* grade = achar<QTableView>(&janela, "DBGrid1");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        const auto [titulos, linha] = visiveis(grade);
        for (const char* t : {"Código", "VL Proposta", "Ano LOA", "Fonte", "Tipo Lançamento", "Unid. Gestora"})
            EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << " " << titulos.join(u'|').toStdString();
        EXPECT_TRUE(linha.contains(QStringLiteral("1.234,50"))) << linha.join(u'|').toStdString();
    }
    // The registration date and the operator are filled on purpose: if their columns were shown,
    // the checks below would find them.
    banco().execute(
        QStringLiteral(
            "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, "
            "VL_PROPOSTA, VL_LEIATUAL, VL_SUP, FS, OV, ESPECIALIDADE, DATACAD, OPERADOR) values ('000001', '02001', "
            "'04', '122', '0002', '2001', '3390300000', '001', '2023', 2500, 0, 0, 'F', 'O', 0, '2023-01-02', :op)"),
        {{"op", kCpf}});
    TLOADespesaNovo janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    const auto [titulos, linha] = visiveis(grade);
    for (const char* t : {"Controle",
                          "Orgão",
                          "Função",
                          "SubFunção",
                          "Programa",
                          "Ação",
                          "Nat.Desp.",
                          "Fonte",
                          "VL Proposta",
                          "Valor Lei Atual",
                          "Créd. Especial R$",
                          "Créd. Suplementar R$",
                          "Créd. Extra R$",
                          "Créd. Anulado R$",
                          "Anulação por Reman. R$",
                          "Créd. Adicional Reman. R$",
                          "Valor Emp. (mês) R$",
                          "Valor Emp.(até mês ant.) R$",
                          "0-Ord. V-Vinc.",
                          "F-Fisc. S-Seg.",
                          "Ano LOA",
                          "Sequência"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << " " << titulos.join(u'|').toStdString();
    // An underscore in a title means that a field's raw name is showing, which is how a column
    // without a title would appear.
    for (const QString& t : titulos)
        EXPECT_FALSE(t.contains(u'_') || t == u"DATACAD" || t == u"OPERADOR") << t.toStdString();
    // The title's position gives the amount's cell, thanks to the shared order of the two lists.
    EXPECT_EQ(linha.at(titulos.indexOf(QStringLiteral("VL Proposta"))), QStringLiteral("2.500,00"));
    EXPECT_FALSE(linha.contains(kCpf)) << titulos.join(u'|').toStdString() << "\n" << linha.join(u'|').toStdString();
}

// A search by organ narrows the LOA expense list; "Exibir Todos " brings back
// every appropriation of the year, and the next search clears it.
TEST_F(JanelasPlanejamento, ExibirTodosBringsBackTheWholeListAfterASearch)
{
    ScriptedInteraction ui;
    // Two appropriations that differ in their organ alone, so a search by organ has to leave
    // exactly one.
    for (const char* orgao : {"02001", "03001"})
        banco().execute(
            QStringLiteral(
                "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, "
                "VL_PROPOSTA, VL_LEIATUAL, VL_SUP, FS, OV, ESPECIALIDADE, DATACAD, OPERADOR) values ('000001', :o, "
                "'04', '122', '0002', '2001', '3390300000', '001', '2023', 100, 0, 0, 'F', 'O', 0, '2023-01-02', "
                ":op)"),
            {{"o", QString::fromLatin1(orgao)}, {"op", kCpf}});
    TLOADespesaNovo janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    auto* todos = achar<QCheckBox>(&janela, "cbExibirTodos");
    ASSERT_TRUE(grade && todos);
    EXPECT_EQ(todos->text(), QStringLiteral("Exibir Todos "));
    EXPECT_FALSE(todos->isChecked());
    EXPECT_EQ(grade->model()->rowCount(), 2);
    digitar(&janela, "EditPorOrgao", QStringLiteral("03001"));
    clicar(&janela, "btnBuscar");
    EXPECT_EQ(grade->model()->rowCount(), 1);
    // The click lands near the left edge, where the box is drawn. The middle of a stretched check
    // box can lie beyond its caption, where a click does not toggle it.
    QTest::mouseClick(todos, Qt::LeftButton, {}, QPoint(8, todos->height() / 2));
    EXPECT_TRUE(todos->isChecked());
    EXPECT_EQ(grade->model()->rowCount(), 2);
    // The organ is still typed, so searching again narrows the list to one row and has to untick
    // the box as well.
    clicar(&janela, "btnBuscar");
    EXPECT_FALSE(todos->isChecked());
    EXPECT_EQ(grade->model()->rowCount(), 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
}

// The PPA expense's classification rows go under their caption, two blanks
// and all, before "Valor Inicial R$".
TEST_F(JanelasPlanejamento, ThePpaExpenseCaptionsItsFunctionalProgrammaticRows)
{
    ScriptedInteraction ui;
    TDespesaNovo janela;
    janela.show();
    clicar(&janela, "btnIncluir");
    auto* legenda = achar<QLabel>(&janela, "lbFuncionalProgramatica");
    ASSERT_TRUE(legenda);
    EXPECT_EQ(legenda->text(), QStringLiteral("Funcional  Programática"));
    EXPECT_TRUE(legenda->isVisible());
    // Positions are mapped to the window because the controls may have different parents, whose
    // own coordinates could not be compared. The caption must lie below the action and above the
    // initial value.
    EXPECT_LT(achar<QLineEdit>(&janela, "EditAcao")->mapTo(&janela, QPoint()).y(),
              legenda->mapTo(&janela, QPoint()).y());
    EXPECT_LT(legenda->mapTo(&janela, QPoint()).y(),
              achar<QLineEdit>(&janela, "EditLeiAtual")->mapTo(&janela, QPoint()).y());
    ui.yes();
    clicar(&janela, "btnSairManutencao");
}

// The PPA expense's maintenance tab asks before dropping what was typed, by
// "Sair" and by Escape alike; No keeps the text, Yes goes back to the list.
TEST_F(JanelasPlanejamento, LeavingTheMaintenanceTabWithTypedChangesAsksFirst)
{
    ScriptedInteraction ui;
    TDespesaNovo janela;
    janela.show();
    auto* paginas = achar<QTabWidget>(&janela, "PageControl1");
    clicar(&janela, "btnIncluir");
    digitar(&janela, "EditOrgao", QStringLiteral("02001"));
    // Two refusals are queued, one for the button and one for Escape.
    ui.no().no();
    clicar(&janela, "btnSairManutencao");
    QTest::keyClick(&janela, Qt::Key_Escape);
    // Two equal questions, one from each way of leaving.
    EXPECT_EQ(ui.questions(), QStringList(2, kMsgDescartarAlteracoes));
    EXPECT_TRUE(janela.isVisible());
    // Page 1 is the maintenance tab and page 0 the list, so a refused exit stays on page 1.
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditOrgao")->text(), QStringLiteral("02001"));
    ui.yes();
    clicar(&janela, "btnSairManutencao");
    EXPECT_EQ(paginas->currentIndex(), 0);
    // Giving the typing up must not leave a half-filled action in the table.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from DESPESA")), QStringList{"0"});
    // Back in the list, the window closes without a question.
    QTest::keyClick(&janela, Qt::Key_Escape);
    // Three in all: two answered No and one answered Yes. Escape from the list added none.
    EXPECT_EQ(ui.questions().size(), 3);
    EXPECT_FALSE(janela.isVisible());
}

// The lookups beside the codes show names, and a save that is refused points to one field at a
// time until the record is complete.
TEST_F(JanelasPlanejamento, AppropriationLookupsShowDescriptionsAndARefusedSaveMarksTheFirstFieldAtFault)
{
    ScriptedInteraction ui;
    // The action carries subfunction 601, which the LOA does not offer, so the record loaded from
    // it starts with a field at fault.
    banco().execute(
        QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, VL_ANO_02, DATALAN) "
                       "values ('000001', '02001', '04', '601', '0002', '2001', 800, '2021-01-01')"));
    TLOADespesaNovo janela;
    janela.show();
    clicar(&janela, "btnIncluir");
    digitar(&janela, "EditControle", QStringLiteral("1"));
    digitar(&janela, "EditNDesp", QStringLiteral("339030"));
    // Each code with what its lookup shows beside it; the intra subfunction is not offered.
    for (auto [lookup, texto] : {std::pair{"LookupOrgao", "SECRETARIA DE ADMINISTRACAO"},
                                 {"LookupFuncao", "ADMINISTRACAO"},
                                 {"LookupSubFuncao", ""},
                                 {"LookupPrograma", "GESTAO"},
                                 {"LookupAcao", "MANUTENCAO"},
                                 {"LookupNDesp", "MATERIAL DE CONSUMO"},
                                 {"LookupFonte", ""}})
        EXPECT_EQ(achar<QComboBox>(&janela, lookup)->currentText(), QString::fromLatin1(texto)) << lookup;
    // The control's lookup describes the action by its classification, the five codes with blanks
    // between them.
    EXPECT_EQ(achar<QComboBox>(&janela, "LookupControle")->currentText(), QStringLiteral("02001 04 601 0002 2001"));
    // A source chosen in its lookup writes its code.
    auto* fonte = achar<QComboBox>(&janela, "LookupFonte");
    const int saude = fonte->findText(QStringLiteral("SAUDE"));
    ASSERT_GE(saude, 0);
    // Choosing by program does not emit activated, so it is sent by hand, as a user's choice
    // would.
    fonte->setCurrentIndex(saude);
    emit fonte->activated(saude);
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditFonte")->text(), QStringLiteral("003"));
    // An inactive source must not be offered: findText gives -1 for it.
    EXPECT_EQ(fonte->findText(QStringLiteral("INATIVA")), -1);

    // The first field at fault takes the focus and a red frame, in screen order.
    auto* subfuncao = achar<QLineEdit>(&janela, "EditSubFuncao");
    auto* valor = achar<QLineEdit>(&janela, "EditValor");
    // No answer is queued: the fields are checked before the confirmation, so no question is
    // expected here.
    clicar(&janela, "btnGravar");
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas + QStringLiteral("\nCampo: Sub Função")});
    EXPECT_EQ(janela.focusWidget(), subfuncao);
    EXPECT_TRUE(subfuncao->styleSheet().contains(QStringLiteral("red")));
    // Typing a valid code takes the red frame away at once, without waiting for the next save.
    digitar(&janela, "EditSubFuncao", QStringLiteral("122"));
    EXPECT_TRUE(subfuncao->styleSheet().isEmpty());
    EXPECT_EQ(achar<QComboBox>(&janela, "LookupSubFuncao")->currentText(), QStringLiteral("ADMINISTRACAO GERAL"));
    // With the subfunction corrected, the empty amount becomes the first field at fault and takes
    // over focus and frame.
    valor->clear();
    clicar(&janela, "btnGravar");
    EXPECT_EQ(janela.focusWidget(), valor);
    EXPECT_TRUE(valor->styleSheet().contains(QStringLiteral("red")));
    // Neither refused save wrote a row.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from TBLOADESPESAS")), QStringList{"0"});

    digitar(&janela, "EditValor", QStringLiteral("300,00"));
    EXPECT_TRUE(valor->styleSheet().isEmpty());
    ui.yes();
    clicar(&janela, "btnGravar");
    EXPECT_EQ(linhas(QStringLiteral("select SUBFUNCAO, NDESP, FONTE, VL_PROPOSTA from TBLOADESPESAS")),
              QStringList{"122|3390300000|003|300.00"});
}

// Altering an appropriation shows its action's PPA value, the action's LOA
// total (the row itself included) and the balance, each after "R$"; the
// list's button previews the current exercise's supplemented appropriations
// with the figures the maintenance tab shows.
TEST_F(JanelasPlanejamento, AlteringShowsTheActionBalanceAndTheSupplementedAppropriationsPreview)
{
    ScriptedInteraction ui;
    // March 2023 makes 2023 the current exercise, the one the preview reports on.
    ctx().CompetenciaAtual = QStringLiteral("032023");
    banco().execute(
        QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, VL_ANO_02, DATALAN) "
                       "values ('000001', '02001', '04', '122', '0002', '2001', 800, '2021-01-01')"));
    banco().execute(QStringLiteral("insert into TBNDESP (CODIGO, DESCR) values ('3390390000', 'SERVICOS PJ')"));
    // Both rows belong to the same action, so its LOA total is 300 + 200 = 500. Law values of 1000
    // and 0 give the preview one row with a percentage and one without a base for it.
    for (auto [ndesp, proposta, lei] : {std::tuple{"3390300000", "300", "1000"}, {"3390390000", "200", "0"}})
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                           "NDESP, FONTE, ANOLOA, VL_PROPOSTA, VL_LEIATUAL, FS, OV, ESPECIALIDADE) values "
                           "('000001', '02001', '04', '122', '0002', '2001', :n, '001', '2023', :p, :l, "
                           "'F', 'O', 0)"),
            {{"n", QString::fromLatin1(ndesp)}, {"p", QString::fromLatin1(proposta)}, {"l", QString::fromLatin1(lei)}});
    // Two supplements and an annulment of the first appropriation, one supplement of the second.
    int numero = 0;
    // Types S and E add to the appropriation and A takes away. A running number keeps each decree
    // distinct.
    for (auto [ndesp, tipo, valor] : {std::tuple{"3390300000", "S", "300.00"},
                                      {"3390300000", "E", "50.00"},
                                      {"3390300000", "A", "100.00"},
                                      {"3390390000", "S", "40.00"}})
        banco().execute(QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                       "ACAO, NDESP, FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, "
                                       "DATACAD, LEI, OPERADOR) values (:num, '2023', '2023-03-01', '02001', '04', "
                                       "'122', '0002', '2001', :n, '001', :t, :v, 0, 0, 0, 0, '032023', "
                                       "'2023-03-01', '1', :op)"),
                        {{"num", QString::number(++numero)},
                         {"n", QString::fromLatin1(ndesp)},
                         {"t", QString::fromLatin1(tipo)},
                         {"v", QString::fromLatin1(valor)},
                         {"op", kCpf}});
    TLOADespesaNovo janela;
    janela.show();
    auto* grade = achar<QTableView>(&janela, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    grade->selectRow(0);
    clicar(&janela, "btnAlterar");
    // Plan 800,00 less LOA 500,00 leaves a balance of 300,00. The total counts the row being
    // altered, so opening it does not change the balance.
    EXPECT_EQ(achar<QLabel>(&janela, "lbValorPPA")->text(), QStringLiteral("Valor da Ação no PPA R$  800,00"));
    EXPECT_EQ(achar<QLabel>(&janela, "lbValorLOA")->text(), QStringLiteral("Valor da Ação na LOA R$  500,00"));
    EXPECT_EQ(achar<QLabel>(&janela, "lbSaldo")->text(), QStringLiteral("Saldo da Ação R$  300,00"));
    clicar(&janela, "btnSairManutencao");

    QStringList textos;
    // Registered before the click, because the preview has to be read and closed while it is open.
    // The texts of all its pages are gathered first, and reject then lets the click return.
    quandoAbrir(QStringLiteral("ReportPreview"), [&textos](QWidget* w) {
        auto* previa = static_cast<report::ReportPreview*>(w);
        for (const report::Page& p : previa->document().pages)
            textos << p.texts();
        previa->reject();
    });
    clicar(&janela, "btnDotacoesSuplementadas");
    // 1.000 + 300 + 50 - 100 = 1.250, 25% over the law value; the second has no law value: 0 and "0,00".
    for (const char* esperado : {"Relação das dotações suplementadas no exercício corrente", "Exercício: 2023",
                                 "02001.04.122.0002.2001.3390300000.001", "1.000,00", "1.250,00", "25,00",
                                 "02001.04.122.0002.2001.3390390000.001", "40,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                  << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.count(QStringLiteral("0,00")), 2) << textos.join(u'|').toStdString();
}

// The expense history is built when its window first opens, takes a typed row beside the built
// one, and reports a code it does not hold.
TEST_F(JanelasPlanejamento, EvolutionOfExpenseWindowBuildsTheHistoryOnFirstShowAndSavesAYear)
{
    ScriptedInteraction ui;
    // Kind 2 selects the expense; the same window also serves the revenue.
    ctx().TipoHistoricoLOA = QStringLiteral("2");
    // The table must be empty, as rows already present would keep the first show from building the
    // history.
    banco().execute(QStringLiteral("delete from TBRECEITAANTLOA"));
    banco().execute(QStringLiteral(
        "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, "
        "VL_PROPOSTA, VL_LEIATUAL, FS, OV, ESPECIALIDADE) values ('000001', '02001', '04', '122', '0002', '2001', "
        "'3390300000', '001', '2023', 80, 0, 'F', 'O', 0)"));
    {
        TReceitaANTLOANovo janela;
        janela.show();
        EXPECT_EQ(janela.tipo(), kHistoricoDespesa);
        // The kind had no rows: the first show built them, and the value columns carry their years.
        auto* grade = achar<QTableView>(&janela, "DBGrid1");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        QStringList titulos;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos,
                  QStringList({"Tipo", "Código", "Descrição", "2023", "2022", "2021", "2020", "2019", "2018", "2017"}));
        // The six labels of the maintenance tab run from the oldest year, 2023 - 5 = 2018, to the
        // LOA's own, while the grid runs from the newest down.
        EXPECT_EQ(achar<QLabel>(&janela, "lbAno1")->text(), QStringLiteral("2018"));
        EXPECT_EQ(achar<QLabel>(&janela, "lbAno6")->text(), QStringLiteral("2023"));

        clicar(&janela, "btnIncluir");
        // The window is open for the expense, so the revenue's code box is closed to typing.
        EXPECT_FALSE(achar<QLineEdit>(&janela, "EditCodigoReceita")->isEnabled());
        digitar(&janela, "EditCodigoDespesa", QStringLiteral("3390300000"));
        EXPECT_EQ(achar<QLabel>(&janela, "lbDescricaoDespesa")->text(), QStringLiteral("MATERIAL DE CONSUMO"));
        digitar(&janela, "EditVL_ANO02", QStringLiteral("1.234,50"));
        ui.yes();
        clicar(&janela, "btnGravar");
        EXPECT_EQ(grade->model()->rowCount(), 2);

        // A code of ten digits, since a shorter one would not be searched and would give no
        // message.
        digitar(&janela, "EditPorCodigo", QStringLiteral("9999999999"));
        clicar(&janela, "btnBuscarCodigo");
        EXPECT_EQ(ui.messages().last(), kMsgCodigoNaoCadastrado);
    }
    // The built row has the amount grouped under 3300000000, and its VL_ANO02 is null and reads
    // blank. The typed row has the amount entered, and its empty proposal is stored as 0.00.
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, VL_ANO02, VL_PROPOSTA from TBRECEITAANTLOA order by CODIGO")),
              QStringList({"3300000000||80.00", "3390300000|1234.50|0.00"}));
}

// The button ticks a fixed set of reports, its neighbour unticks them, and an operator tied to
// work groups cannot change the scope.
TEST_F(JanelasPlanejamento, LoaEmissionMarcarTicksTheFirstTwentyAndWorkGroupsFixTheScope)
{
    // The groups are set before the window is created, as the scope box is already closed when it
    // is looked at.
    ctx().GruposTrabalhoOperador = QStringLiteral("1,2");
    TTelaLOA janela;
    janela.show();
    clicar(&janela, "BitBtn12");
    EXPECT_EQ(janela.marcados(), relatoriosMarcarLOA());
    EXPECT_FALSE(achar<QCheckBox>(&janela, "CheckBox8")->isChecked()); // report 21 is not among them
    EXPECT_FALSE(achar<QGroupBox>(&janela, "RadioGroup1")->isEnabled());
    clicar(&janela, "BitBtn11");
    EXPECT_TRUE(janela.marcados().isEmpty());
    // The context is shared, and SetUp above does not reset this value, so it is emptied here.
    ctx().GruposTrabalhoOperador.clear();
}

// The report list shows number, code and caption each in a column of its
// own (never lined up with blanks), and a click on the caption ticks the box.
TEST_F(JanelasPlanejamento, LoaEmissionListShowsCodeAndCaptionInSeparateColumns)
{
    TTelaLOA janela;
    janela.show();
    // Positions are compared below, and they are settled only once the window has been laid out
    // and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    auto* ia = achar<QCheckBox>(&janela, "CheckBox25"); // 04 "Anexo IA  - Por Função e Subfunção (P,A)"
    auto* texto = achar<QLabel>(&janela, "CheckBox25Texto");
    ASSERT_TRUE(ia && texto);
    // The full caption is divided at its dash: what comes before names the box, and the rest goes
    // to a label of its own.
    EXPECT_EQ(ia->text(), QStringLiteral("Anexo IA"));
    EXPECT_EQ(texto->text(), QStringLiteral("Por Função e Subfunção (P,A)"));
    // The captions of the left column start at one x, right of the codes.
    auto* evolucao = achar<QLabel>(&janela, "CheckBox10Texto"); // 01 "Anexo      - Evolução da Receita"
    auto* iii = achar<QLabel>(&janela, "CheckBox27Texto");      // 12 "Anexo IX   - Por Órgão e Função"
    ASSERT_TRUE(evolucao && iii);
    EXPECT_EQ(evolucao->text(), QStringLiteral("Evolução da Receita"));
    EXPECT_EQ(texto->x(), evolucao->x());
    EXPECT_EQ(texto->x(), iii->x());
    EXPECT_GE(texto->x(), ia->x() + ia->width());
    // The tops differ by less than a box's height, so box and label lie on one line even if they
    // are not aligned to the pixel.
    EXPECT_EQ(qAbs(texto->y() - ia->y()) < ia->height(), true);
    // Two blanks in a row would mean that a caption is still being lined up by padding.
    for (const RelatorioLOA& r : relatoriosLOA())
        EXPECT_FALSE(achar<QCheckBox>(&janela, r.caixa)->text().contains(QStringLiteral("  "))) << r.caixa;
    // A caption without a code is the box's own text.
    EXPECT_EQ(achar<QCheckBox>(&janela, "CheckBox8")->text(), QStringLiteral("Demonstrativo Índice de Pessoal"));
    QTest::mouseClick(texto, Qt::LeftButton);
    EXPECT_TRUE(ia->isChecked());
}

// A report that fails ends the run but gives the window back ready for another try, with what was
// finished unticked and what was not still ticked.
TEST_F(JanelasPlanejamento, LoaPreviewFailureBringsTheScreenBackEnabledAndChartsAndMaintenanceRun)
{
    ScriptedInteraction ui;
    ctx().AnoLOA = QStringLiteral("2023");
    // A leftover row for the maintenance to remove, which shows that it ran although a later
    // report failed.
    banco().execute(QStringLiteral("insert into TBREL01 (REL, OPERADOR, SIT) values ('999', :op, '001')"),
                    {{"op", kCpf}});
    TTelaLOA janela;
    janela.show();
    QStringList enviados;
    // Replaces the real output. It records destination and file name for each report and throws on
    // the second, standing for a preview that cannot be shown.
    janela.saida = [&](report::Report&, const QString& destino, const QString& arquivo) {
        enviados << destino + u'|' + QFileInfo(arquivo).fileName();
        if (enviados.size() == 2)
            throw std::runtime_error("falha na visualização");
    };
    QStringList graficos;
    // Charts are recorded by title and not opened.
    janela.mostrarGrafico = [&](const report::ChartSpec& g) { graficos << g.title; };
    achar<QCheckBox>(&janela, "CheckBox10")->setChecked(true); // 01
    achar<QCheckBox>(&janela, "CheckBox7")->setChecked(true);  // 08
    achar<QCheckBox>(&janela, "CheckBox36")->setChecked(true); // chart "Receitas"
    achar<QCheckBox>(&janela, "CheckBox13")->setChecked(true); // maintenance

    clicar(&janela, "BitBtn3");
    EXPECT_EQ(enviados.size(), 2);
    // Destination 1 is the preview. The file name starts with the report's title, and the ending
    // is left out of the comparison.
    EXPECT_TRUE(enviados.front().startsWith(QStringLiteral("1|EVOLUÇÃO DA RECEITA_")));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(janela.isMinimized());
    EXPECT_TRUE(achar<QPushButton>(&janela, "BitBtn3")->isEnabled());
    EXPECT_TRUE(achar<QGroupBox>(&janela, "RadioGroup1")->isEnabled());
    // Report 1 was sent and is unticked; report 8 threw and stays for the next attempt.
    EXPECT_EQ(janela.marcados(), (QSet<int>{8})); // the failed one stays ticked
    EXPECT_FALSE(achar<QCheckBox>(&janela, "CheckBox13")->isChecked());
    // The order of the messages gives the order of the run: maintenance is finished before the
    // first report goes out.
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("Manutenção das tabelas concluída com sucesso!"),
                                          QStringLiteral("falha na visualização")}));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL01 where REL = '999'")).asInt(), 0);
    EXPECT_TRUE(graficos.isEmpty()); // the run stopped before the charts

    // Clearing also starts the count in the output function again. One report is left, so the
    // count does not reach 2 and nothing is thrown.
    enviados.clear();
    clicar(&janela, "BitBtn2");
    EXPECT_EQ(enviados.size(), 1);
    // Destination 0 is the printer.
    EXPECT_TRUE(enviados.front().startsWith(QStringLiteral("0|ANEXO II - RESUMO GERAL DAS DESPESAS_")));
    // With the reports finished, the run reaches the chart that was still ticked from the first
    // attempt.
    EXPECT_EQ(graficos, QStringList{QStringLiteral("Comparativo das Receitas por Fonte de Recursos ")});
    EXPECT_FALSE(achar<QCheckBox>(&janela, "CheckBox36")->isChecked());
}

// Without a generation folder in the context the PDF asks for one and remembers the answer; a
// folder set in the context goes before the remembered one.
TEST_F(JanelasPlanejamento, LoaPdfAsksTheFolderUntilOneIsChosenAndKeepsIt)
{
    ScriptedInteraction ui;
    QTemporaryDir escolhida, geracao;
    ctx().CaminhoGeracao.clear();
    // The month and year of the context become the end of the file name, 012023.
    ctx().CompetenciaAtual = QStringLiteral("012023");
    TTelaLOA janela;
    janela.show();
    // Counts the folder dialogs since the test began, so a number that stays at 2 means that no
    // further one was opened.
    const auto pastasPedidas = [&] {
        int n = 0;
        for (const auto& s : ui.shown())
            n += s.kind == Shown::Folder;
        return n;
    };
    const QString arquivo = QStringLiteral("EVOLUÇÃO DA RECEITA_012023.pdf");

    // The answers are used in order: the first dialog is cancelled and the second receives the
    // path.
    ui.cancel().type(escolhida.path());
    achar<QCheckBox>(&janela, "CheckBox10")->setChecked(true);
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(pastasPedidas(), 2); // a cancel brings the dialog back
    EXPECT_TRUE(QDir(escolhida.path()).exists(arquivo));
    EXPECT_TRUE(janela.marcados().isEmpty());

    // The file is removed so that finding it again proves that the second run wrote it.
    QFile::remove(QDir(escolhida.path()).filePath(arquivo));
    achar<QCheckBox>(&janela, "CheckBox10")->setChecked(true);
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(pastasPedidas(), 2); // the folder chosen is kept
    EXPECT_TRUE(QDir(escolhida.path()).exists(arquivo));

    // From here the context names a folder, and the file has to appear there without a question.
    ctx().CaminhoGeracao = geracao.path();
    achar<QCheckBox>(&janela, "CheckBox10")->setChecked(true);
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(pastasPedidas(), 2);
    EXPECT_TRUE(QDir(geracao.path()).exists(arquivo));
    ctx().CaminhoGeracao.clear();
}

// The ribbon's action does nothing for access level 2 and opens the reports for level 1.
TEST_F(JanelasPlanejamento, TheRibbonOpensTheLoaReportsForLevelOneOnly)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasPlanejamento(principal);
    QStringList abertas;
    // Queued before the action, because a modal window holds the caller until it closes. The timer
    // fires inside the window's own event loop, notes its name and year, and closes it. If no such
    // window is active the cast gives null and nothing is noted.
    const auto fecharAberta = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* tela = qobject_cast<TTelaLOA*>(QApplication::activeModalWidget())) {
                abertas << tela->objectName() + u'|' + tela->findChild<QLabel*>(QStringLiteral("Label11"))->text();
                tela->reject();
            }
        });
    };
    ctx().NivelAcesso = 2;
    fecharAberta();
    principal.executarAcao(QStringLiteral("ActionLOAEmissao"));
    // No window opened, so the timer is still waiting. It is run here, so that the empty list
    // means something and the timer does not fire during the next step.
    QApplication::processEvents();
    EXPECT_TRUE(abertas.isEmpty());
    ctx().NivelAcesso = 1;
    fecharAberta();
    principal.executarAcao(QStringLiteral("ActionLOAEmissao"));
    // The label shows the year of TBNOTAS that the fixture set, 2023.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TTelaLOA|2023")});
}

// Opening the screen for 2022 changes the revenue and source editions in the shared context, and
// closing it has to put back what was there.
TEST_F(JanelasPlanejamento, TheLoaOf2022IsReadWithTheTablesOfThatYearUntilTheScreenCloses)
{
    ctx().AnoLOA = QStringLiteral("2022");
    // The old edition, neither 2022's nor the default, so that the way back shows.
    ctx().VersaoReceita = QStringLiteral("1");
    {
        TTelaLOA janela;
        // The editions change in the constructor: the window is not shown in this test.
        EXPECT_EQ(ctx().VersaoReceita, QStringLiteral("3"));
        EXPECT_EQ(ctx().VersaoFonte, QStringLiteral("3"));
        EXPECT_EQ(achar<QLabel>(&janela, "Label11")->text(), QStringLiteral("2022"));
    }
    // Read after the window's scope has ended, so the restoring is done by its destruction. Source
    // edition 1 is the one the fixture set.
    EXPECT_EQ(ctx().VersaoReceita, QStringLiteral("1"));
    EXPECT_EQ(ctx().VersaoFonte, QStringLiteral("1"));
}

// The lists open with one search field filled at a time, each with a text that finds the row and
// one that does not.
TEST_F(Planejamento, ListsFilterByBoundSearches)
{
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                   "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                   "values ('1112500101', '001', '201001', '2022', 1, 1, 1, 0)"));
    auto dm = TdmCadastroPPA_LOA::criar();
    db::Dataset& l = dm->cdsConsultaLOAReceita;
    // "proprio" in lower case finds IPTU PROPRIO, so case is ignored. The text with a quote is
    // expected to be searched for as it stands, and no description contains it.
    const struct {
        FiltroReceitaLOA filtro;
        int linhas;
    } casos[] = {{{}, 1},
                 {{QStringLiteral("1112"), {}, {}}, 1},
                 {{QStringLiteral("9"), {}, {}}, 0},
                 {{{}, QStringLiteral("proprio"), {}}, 1},
                 {{{}, QStringLiteral("X' OR 1=1 --"), {}}, 0},
                 {{{}, {}, QStringLiteral("01")}, 1},
                 {{{}, {}, QStringLiteral("2")}, 0}};
    for (const auto& c : casos) {
        abrirListaReceitasLOA(l, QStringLiteral("2022"), QStringLiteral("1"), c.filtro);
        EXPECT_EQ(l.recordCount(), c.linhas) << c.filtro.codigo.toStdString() << c.filtro.descricao.toStdString();
    }
    // No appropriation was seeded, so a filtered list opens and is empty.
    abrirListaDotacoesLOA(dm->cdsTBLOADESPESAS, QStringLiteral("2022"), {QStringLiteral("020"), {}, {}, {}});
    EXPECT_EQ(dm->cdsTBLOADESPESAS.recordCount(), 0);
}

// Three ribbon actions are run at both access levels, and the name of the window each would open
// is compared.
TEST_F(JanelasPlanejamento, PlanningYearActionsOpenTheirScreensForLevelOneOnly)
{
    struct Caso {
        const char* acao;
        const char* janela;
    };
    for (const Caso& c : {Caso{"ActionPPACompetencia", "TTelaLaPPA"}, Caso{"ActionPPAEmissão", "TTelaLaPPA"},
                          Caso{"ActionLOACompetencia", "TTelaLOA"}}) {
        AcoesPrincipal acoes(banco());
        QStringList abertas;
        // The opener is replaced by one that notes action and window, so nothing is shown and no
        // dialog needs closing.
        acoes.abrir = [&](const ComandoFaixa& comando, const QString& janela) {
            abertas << comando.acao + QLatin1Char('>') + janela;
        };
        ctx().NivelAcesso = 2;
        EXPECT_FALSE(acoes.executar(QString::fromUtf8(c.acao))) << c.acao;
        ctx().NivelAcesso = 1;
        EXPECT_TRUE(acoes.executar(QString::fromUtf8(c.acao))) << c.acao;
        // A single entry, though the action was run twice: the refused call at level 2 noted
        // nothing. The action's name is read as UTF-8 because one of them has accents.
        EXPECT_EQ(abertas, QStringList{QString::fromUtf8(c.acao) + QLatin1Char('>') + QString::fromLatin1(c.janela)});
    }
    // Left by the last case: the same window serves reports and year, and the mode tells it which
    // to show.
    EXPECT_EQ(ctx().ModoTelaLOA, QStringLiteral("competencia"));
}

// A new base year moves the whole plan: the years are renumbered and the amounts start again from
// the old plan's last year.
TEST_F(JanelasPlanejamento, PpaYearsTabFollowsTheBaseYearAndRebasesOnSave)
{
    banco().execute(QStringLiteral("update TBNOTAS set ANO1PPA = '2022', ANO2PPA = '2023', ANO3PPA = '2024', "
                                   "ANO4PPA = '2025'"));
    // First and fourth year differ, 10 and 40, so it shows which of them becomes the new starting
    // value.
    banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01, VL_ANO_04) "
                                   "values ('1112500101', 1, 1, 10, 40)"));
    // The backup before the re-basing is taken of the fixture's year database.
    ctx().PastaExercicio = QFileInfo(caminhoBanco()).absolutePath() + QLatin1Char('/');
    ctx().ModoTelaPPA = QStringLiteral("competencia");
    // The plan's revenue row is of the old edition, and the way back to it shows.
    ctx().VersaoReceita = QStringLiteral("1");
    {
        TTelaLaPPA janela;
        janela.show();
        auto* abas = janela.findChild<QTabWidget*>();
        // In this mode the reports tab is hidden and the years tab is the one in use.
        EXPECT_FALSE(abas->isTabVisible(0));
        EXPECT_TRUE(abas->isTabVisible(1));
        EXPECT_EQ(ctx().VersaoReceita, QStringLiteral("3")); // a plan starting in 2022 while the screen is open
        // The fourth year is the base year plus three: 2026 gives 2029 while typing, before
        // anything is saved.
        digitar(&janela, "DBEdit14", QStringLiteral("2026"));
        EXPECT_EQ(achar<QLineEdit>(&janela, "DBEdit17")->text(), QStringLiteral("2029"));
        digitar(&janela, "DBEdit14", QStringLiteral("2023"));
        ScriptedInteraction ui;
        ui.yes();
        clicar(&janela, "BitBtn2");
        EXPECT_EQ(ui.messages(), (QStringList{kMsgAnoBasePPAAlterado, kMsgDadosAlterados}));
        EXPECT_EQ(janela.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ctx().VersaoReceita, QStringLiteral("1"));
    EXPECT_EQ(linhas(QStringLiteral("select ANO1PPA, ANO4PPA from TBNOTAS")), QStringList{"2023|2026"});
    // The old fourth year's 40 has become the law value of the new plan, and the first year's
    // former 10 has gone to zero.
    EXPECT_EQ(linhas(QStringLiteral("select LEIATUAL, VL_ANO_01 from RECEITA")), QStringList{"40.00|0.00"});
}

// The button ticks the mandatory reports, and its neighbour unticks those and leaves the rest
// alone.
TEST_F(JanelasPlanejamento, PpaReportsTabMarcarTicksTheMandatoryReports)
{
    ctx().ModoTelaPPA = QStringLiteral("relatorio");
    TTelaLaPPA janela;
    janela.show();
    EXPECT_TRUE(janela.findChild<QTabWidget*>()->isTabVisible(0));
    clicar(&janela, "BitBtn7");
    EXPECT_EQ(janela.marcados(), relatoriosMarcarPPA());
    achar<QCheckBox>(&janela, "CheckBox10")->setChecked(true);
    clicar(&janela, "BitBtn8");
    EXPECT_EQ(janela.marcados(), QSet<int>{10}); // the complementary reports stay as they are
}

// A failure in the middle of a run keeps the failed report and those after it ticked, so the next
// button can finish them.
TEST_F(JanelasPlanejamento, PpaPreviewFailureBringsTheScreenBackWithTheUnprintedReportsTicked)
{
    ctx().ModoTelaPPA = QStringLiteral("relatorio");
    TTelaLaPPA janela;
    janela.show();
    QStringList enviados;
    bool falhar = true;
    // Throws on the second report while falhar is true; the flag lets the same function serve the
    // repeated run.
    janela.saida = [&](report::Report&, const QString& destino) {
        enviados << destino;
        if (falhar && enviados.size() == 2)
            throw std::runtime_error("falha na visualização");
    };
    for (const char* caixa : {"CheckBox2", "CheckBox4", "CheckBox6"})
        achar<QCheckBox>(&janela, caixa)->setChecked(true);
    ScriptedInteraction ui;
    clicar(&janela, "BitBtn4");
    // Two of the three were tried. The third was not sent once the second had failed.
    EXPECT_EQ(enviados, (QStringList{"1", "1"}));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.isEnabled());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("falha na visualização")});
    EXPECT_EQ(janela.marcados(), (QSet<int>{4, 6})); // the failed report and the one after it

    // "&Imprimir" sends the rest to the printer.
    enviados.clear();
    // Clearing the list is not enough here: two reports remain, so the count reaches 2 again and
    // would throw if the flag were still set.
    falhar = false;
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(enviados, (QStringList{"0", "0"}));
    EXPECT_TRUE(janela.marcados().isEmpty());
}

// The import options open up with the choice they belong to, and the year and period are saved
// without an import when the year is the current one.
TEST_F(JanelasPlanejamento, LoaYearTabEnablesTheImportOptionsAndSavesTheYear)
{
    ctx().CompetenciaAtual = QStringLiteral("012021");
    TTelaLOACompetencia janela;
    janela.show();
    auto* zero = achar<QCheckBox>(&janela, "CheckBox39");
    auto* atualizada = achar<QCheckBox>(&janela, "CheckBox21");
    // The option is closed until the radio button that imports is chosen.
    EXPECT_FALSE(zero->isEnabled());
    achar<QRadioButton>(&janela, "RadioButton14")->setChecked(true);
    EXPECT_TRUE(zero->isEnabled());
    zero->setChecked(true);
    atualizada->setChecked(true);
    // The two options exclude each other: ticking the second unticks the first.
    EXPECT_FALSE(zero->isChecked());
    // The competência's own year: only the year is saved.
    digitar(&janela, "DBEdit21", QStringLiteral("2021"));
    achar<QRadioButton>(&janela, "PeriodoAno3")->setChecked(true);
    ScriptedInteraction ui;
    ui.yes();
    clicar(&janela, "BitBtn29");
    EXPECT_EQ(ui.messages(), QStringList{kMsgCompetenciaLOAAlterada});
    EXPECT_EQ(linhas(QStringLiteral("select ANOLOA, PERIODOLOA from TBNOTAS")), QStringList{"2021|3"});
    EXPECT_EQ(ctx().AnoLOA, QStringLiteral("2021"));
}

// "Código*" of the PPA and LOA revenue forecasts: beside the edit, the list
// of the codes each offers (the LOA's only those its save accepts), each
// following the other; "..." opens the revenue registry and, back from it,
// the list offers what was registered there and still shows the code typed.
TEST_F(JanelasPlanejamento, RevenueCodeListAndRegistryBesideTheCode)
{
    const QString versao = QString::number(kVersaoReceitaPadrao);
    // Builds the expected list from the table itself. The first mark takes the edition, and the
    // second an extra condition that the LOA alone fills.
    const QString oferecidos =
        QStringLiteral("select CODIGO from TBRECEITA where VERSAO = %1 and ACEITA = 'S' %2 order by CODIGO");
    const struct {
        const char* nome;
        std::function<std::unique_ptr<QDialog>()> criar;
        QString soAnaliticos;
    } casos[] = {
        {"PPA", [] { return std::make_unique<TReceitaNovo>(); }, QString()},
        {"LOA", [] { return std::make_unique<TReceitaLOANovo>(); },
         QStringLiteral("and substring(CODIGO from 8 for 1) <> '0'")},
    };
    const QString kNova = QStringLiteral("1112500199");
    // A code whose eighth digit is 0 (offered by the PPA only) and one that
    // takes no entries (offered by neither).
    const QString kOitavoZero = QStringLiteral("1112500001"), kSemLancamento = QStringLiteral("1112500102");
    auto limpar = [&] {
        for (const QString& c : {kNova, kOitavoZero, kSemLancamento})
            banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = :c"), {{"c", c}});
    };
    // Run before the inserts as well as at the end, so rows left by an interrupted run cannot
    // clash with these.
    limpar();
    for (const auto& [codigo, aceita] : {std::pair{kOitavoZero, "S"}, std::pair{kSemLancamento, "N"}})
        banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA) "
                                       "values (:c, 'RECEITA DO TESTE', :v, :a)"),
                        {{"c", codigo}, {"v", kVersaoReceitaPadrao}, {"a", QString::fromLatin1(aceita)}});
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The first pass registers this code while its window is open, so it is removed before the
        // next window reads its list.
        banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = :c"), {{"c", kNova}});
        ScriptedInteraction ui;
        const std::unique_ptr<QDialog> janela = caso.criar();
        janela->show();
        clicar(janela.get(), "btnIncluir");
        auto* lista = achar<QComboBox>(janela.get(), "LookupCodigo");
        ASSERT_TRUE(lista);
        // An entry reads "code - description"; the part before the dash is the code.
        auto codigos = [lista] {
            QStringList r;
            for (int i = 0; i < lista->count(); ++i)
                r << lista->itemText(i).section(QStringLiteral(" - "), 0, 0);
            return r;
        };
        EXPECT_EQ(codigos(), linhas(oferecidos.arg(versao, caso.soAnaliticos)));
        EXPECT_TRUE(codigos().contains(kReceita));
        EXPECT_EQ(codigos().contains(kOitavoZero), caso.soAnaliticos.isEmpty());
        EXPECT_FALSE(codigos().contains(kSemLancamento));

        digitar(janela.get(), "EditCodigo", kReceita);
        EXPECT_EQ(lista->currentText(), kReceita + QStringLiteral(" - IPTU PROPRIO"));
        // A code chosen in the list goes into the edit.
        const int outro = codigos().indexOf(kDeducao);
        ASSERT_GE(outro, 0);
        lista->setCurrentIndex(outro);
        // Sent by hand, because setting the index alone does not tell the window that the user
        // chose something.
        emit lista->activated(outro);
        EXPECT_EQ(achar<QLineEdit>(janela.get(), "EditCodigo")->text(), kDeducao);

        auto* cadastro = achar<QPushButton>(janela.get(), "btnCadastroReceita");
        EXPECT_EQ(cadastro->toolTip(), QStringLiteral("Cadastro de Receitas Orçamentárias"));
        // The registry is closed once it is seen open (it reads its lists
        // before it shows).
        bool aberto = false;
        // The click below holds until the registry closes, so a timer looks for the window
        // meanwhile. It repeats, as a single shot could fire while the registry is still reading
        // its lists and find nothing.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("TTBReceitaNovo") && w->isVisible() && !aberto) {
                    // Set before the insert and the closing, so a later tick that still sees the
                    // window does not insert the code a second time.
                    aberto = true;
                    // What the registry saves for a new code.
                    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA) "
                                                   "values (:c, 'NOVA RECEITA', :v, 'S')"),
                                    {{"c", kNova}, {"v", kVersaoReceitaPadrao}});
                    static_cast<QDialog*>(w)->reject();
                }
        });
        vigia.start(10);
        cadastro->click();
        vigia.stop();
        EXPECT_TRUE(aberto) << ui.messages().join(u'|').toStdString();
        EXPECT_TRUE(codigos().contains(kNova));
        // The list was filled again to include the new code, and the choice made before the
        // registry opened is still shown.
        EXPECT_EQ(lista->currentText(), kDeducao + QStringLiteral(" - DEDUCAO FUNDEB"));
        janela->reject();
    }
    limpar();
}

// Planejamento → CMD/MBA "Percentuais": the percentages of a reference typed
// period by period, listed under the table's captions; a reference kept
// once.
TEST_F(JanelasPlanejamento, PercentagesOfAReferenceAreTypedPeriodByPeriod)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasPlanejamento(principal);
    ctx().NivelAcesso = 1;
    // Empty at the start, so the one-row results below come from this test's typing.
    banco().execute(QStringLiteral("delete from TBPERCENTUAIS"));
    QStringList titulos;
    // Used twice, for the first entry and for the repeated one. It prepares the typing before the
    // action opens the window, since the action returns only after the window is closed.
    const auto incluir = [&] {
        quandoAbrir(QStringLiteral("TFrmPercentuais"), [&titulos, &ui](QWidget* w) {
            // The window is closed whatever the typing found.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> fechar(
                w, [](QWidget* j) { qobject_cast<QDialog*>(j)->reject(); });
            auto* f = qobject_cast<RegistryForm*>(w);
            ASSERT_NE(f, nullptr);
            titulos.clear();
            // The window's title goes in front of the column titles, so one comparison covers them
            // together.
            titulos << f->windowTitle();
            for (int c = 0; c < f->grade()->model()->columnCount(); ++c)
                titulos << f->grade()->model()->headerData(c, Qt::Horizontal).toString();
            f->botao(QStringLiteral("btnIncluir"))->click();
            // The reference is typed in small letters and stored as IPCA. Periods that are not
            // typed stay null.
            const std::pair<const char*, const char*> digitados[] = {
                {"TIPO", "ipca"}, {"INDICE01", "4,52"}, {"INDICE06", "0,10"}, {"INDICE12", "1.234,50"}};
            for (const auto& [campo, texto] : digitados) {
                auto* e = qobject_cast<QLineEdit*>(f->entrada(QString::fromLatin1(campo)));
                ASSERT_NE(e, nullptr) << campo;
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(texto));
                emit e->editingFinished();
            }
            ui.yes();
            f->botao(QStringLiteral("btnGravar"))->click();
        });
        principal.executarAcao(QStringLiteral("ActionPercentuais"));
    };
    incluir();
    QStringList esperados{QStringLiteral("Percentuais para Aplicação"), QStringLiteral("Referência")};
    for (const char* p : {"1º Período", "2º Período", "3º Período", "4º Período", "5º Período", "6º Período",
                          "7º Período", "8º Período", "9º Período", "10º Período", "11º Período", "12º Período"})
        esperados << QString::fromUtf8(p);
    EXPECT_EQ(titulos, esperados);
    // The unfilled second period reads -1 through coalesce, as joining a null would make the whole
    // text null. Today's date is turned into a fixed word, so the expected text holds on any day.
    EXPECT_EQ(linhas(QStringLiteral("select TIPO || '|' || INDICE01 || '|' || coalesce(INDICE02, -1) || '|' || "
                                    "INDICE06 || '|' || INDICE12 || '|' || OPERADOR || '|' || "
                                    "iif(DATACAD = current_date, 'hoje', DATACAD) from TBPERCENTUAIS")),
              QStringList{QStringLiteral("IPCA|4.52|-1.00|0.10|1234.50|%1|hoje").arg(kCpf)});

    // The same reference again: refused, the row kept as it was.
    ui.clear();
    incluir();
    EXPECT_TRUE(ui.messages().contains(kMsgCodigoJaCadastrado)) << ui.messages().join(u'|').toStdString();
    // One row remains: the repeated reference neither added a row nor replaced the first.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from TBPERCENTUAIS")), QStringList{QStringLiteral("1")});
}

} // namespace tavrin::test
