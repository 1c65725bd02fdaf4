// The managing-unit and authorisation windows, offscreen, driven through
// their controls.
#include "core/Contexto.h"
#include "db/Database.h"
#include "kit/forms/Aplicacao.h"
#include "kit/forms/EditMascara.h"
#include "shell/forms/TFrmCad_AutorEmpenho.h"
#include "shell/forms/TFrmCad_Empresa.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Opens the installed 2021 database on a connection of its own and hands it to the windows under
// test. The tests use that same connection to prepare rows and to read back what a window saved.
class JanelasEmpresa : public InstalacaoDeTeste {
protected:
    static void SetUpTestSuite()
    {
        // Qt's application object keeps a reference to argc and the argv pointers for its whole
        // life, so these are static and not locals that end with this function.
        static int argc = 1;
        static char nome[] = "shell_janelas_empresa";
        static char* argv[] = {nome, nullptr};
        // Qt allows one application object per process, so an existing one is reused. It is not
        // deleted here, because later suites may still need it.
        if (!QApplication::instance())
            new Aplicacao(argc, argv);
    }
    void SetUp() override
    {
        // The base goes first: the database file opened on the next line belongs to the
        // installation it prepares.
        InstalacaoDeTeste::SetUp();
        ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        ctx().NivelAcesso = 1;
        ctx().CompetenciaAtual = "032021";
        // The same code is written to TBEMPRESA below, so the session's unit and the table's row
        // agree; the test of the new officials relies on that.
        ctx().UnidadeGestora = "201001";
        ctx().NomeEntidade = "Prefeitura Municipal de Sousa";
        // The managing unit the installation wrote, completed by the operator.
        ano.execute("update TBEMPRESA set CNPJ = '08923971000115', RAZSOC = 'PM SOUSA', UND_GESTORA = '201001'");
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the connection lets go of the file before the base cleans up the
        // installation.
        ano.disconnect();
        InstalacaoDeTeste::TearDown();
    }
    // Replaces the field's text by key presses. Unlike setText, these pass through the widget's
    // own key handling and emit textEdited, as an operator's typing does.
    static void digitar(QLineEdit* e, const QString& t)
    {
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    db::Database ano;
};

} // namespace

// Takes one new unit through three CNPJs: 13 digits, refused on saving; 14 digits with a wrong
// check digit (82 at the end), emptied on leaving the field; and the correct one ending in 81,
// which is saved. The data tab is visible only during the inclusion, so its state tells whether
// the record is still being edited.
TEST_F(JanelasEmpresa, ThirteenDigitCnpjIsRefused)
{
    test::ScriptedInteraction s;
    TFrmCad_Empresa f(ano);
    EXPECT_FALSE(f.abas()->isTabVisible(1));
    f.botaoIncluir()->click();
    EXPECT_TRUE(f.abas()->isTabVisible(1));
    EXPECT_EQ(f.edit("IMG_GESTOR")->text(), "gestorPr");
    digitar(f.edit("CNPJ"), "1122233300018");
    digitar(f.edit("UND_GESTORA"), "101001");
    digitar(f.edit("RAZSOC"), "CAMARA");
    digitar(f.edit("PREFEITO"), "JOSE");
    digitar(f.edit("GESTOR"), "MARIA");
    digitar(f.edit("CPF_GESTOR"), "52998224725");
    f.poderOrgao()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it. The record's MSC_PO is then checked without any save.
    emit f.poderOrgao()->activated(2);
    EXPECT_EQ(f.cadastro().empresas().value("MSC_PO").asString(), "20231");
    f.botaoGravar()->click();
    EXPECT_EQ(s.messages(), QStringList({kMsgDadosInvalidosGravacao + "\nCampo: C.N.P.J."}));
    EXPECT_TRUE(f.abas()->isTabVisible(1));

    // A wrong CNPJ is emptied when the operator leaves it.
    s.clear();
    digitar(f.edit("CNPJ"), "11222333000182");
    // Nothing in the test moves the focus, so leaving the field is imitated by emitting its
    // signal.
    emit f.edit("CNPJ")->editingFinished();
    EXPECT_EQ(s.messages(), QStringList({kMsgCnpjInvalido}));
    // The cast is unchecked: it holds only while the CNPJ field is created as an EditMascara.
    EXPECT_TRUE(static_cast<EditMascara*>(f.edit("CNPJ"))->vazio());

    s.clear();
    digitar(f.edit("CNPJ"), "11222333000181");
    // The answer is scripted before the click, because click() returns only after the connected
    // save code has run.
    s.yes();
    f.botaoGravar()->click();
    EXPECT_EQ(s.messages(), QStringList());
    EXPECT_FALSE(f.abas()->isTabVisible(1));
    // Read from the table and not from the window's record, so it proves the row was really
    // written.
    EXPECT_EQ(ano.value("select RAZSOC from TBEMPRESA where UND_GESTORA = '101001'").asString(), "CAMARA");
}

// A name longer than the column once ended the program at its 41st character.
TEST_F(JanelasEmpresa, LongNameStopsAtTheColumnSize)
{
    test::ScriptedInteraction s;
    TFrmCad_Empresa f(ano);
    f.botaoIncluir()->click();
    digitar(f.edit("RAZSOC"), QString(48, u'A'));
    EXPECT_EQ(f.edit("RAZSOC")->text(), QString(40, u'A'));
    // Nothing has been saved yet: the record follows the typing, so it must be cut at 40 as well.
    // Of the 48 letters typed, the last 8 are dropped in both places.
    EXPECT_EQ(f.cadastro().empresas().value("RAZSOC").asString(), QString(40, u'A'));
    EXPECT_TRUE(s.messages().isEmpty());
}

// The test sets no forecast of its own: an authorisation of 10 is expected in red and a total of 0
// in blue, so a zero total does not count as above it.
TEST_F(JanelasEmpresa, AuthorisationTotalsTurnRedAboveTheForecast)
{
    test::ScriptedInteraction s;
    ano.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) values ('02001', 'GABINETE', "
                "1, 'N', '201001')");
    ano.execute(
        "insert into TBAUTOR_EMPENHO (UND_GESTORA, ORGAO, NDESP, TIPO_RECURSO, VALOR01, VALOR02, VALOR03, VALOR04, "
        "VALOR05, VALOR06, VALOR07, VALOR08, VALOR09, VALOR10, VALOR11, VALOR12) "
        "values ('201001', '02001', '31', 1, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    TFrmCad_AutorEmpenho f(ano, "201001", 2021);
    EXPECT_EQ(f.rotuloTotal()->text(), "10,00");
    EXPECT_TRUE(f.rotuloTotal()->styleSheet().contains("red"));
    ano.execute("update TBAUTOR_EMPENHO set VALOR01 = 0");
    // A second window is built so that the total is computed from the changed row; the first one
    // is not asked to reload.
    TFrmCad_AutorEmpenho g(ano, "201001", 2021);
    EXPECT_EQ(g.rotuloTotal()->text(), "0,00");
    EXPECT_TRUE(g.rotuloTotal()->styleSheet().contains("blue"));
}

// The authorisations are listed under the table's titles, a month's name
// over each amount, and keep them when a filter reloads the list.
TEST_F(JanelasEmpresa, AuthorisationsAreListedUnderTheMonthsNames)
{
    test::ScriptedInteraction s;
    ano.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) values ('02001', 'GABINETE', "
                "1, 'N', '201001')");
    ano.execute(
        "insert into TBAUTOR_EMPENHO (UND_GESTORA, ORGAO, NDESP, TIPO_RECURSO, VALOR01, VALOR02, VALOR03, VALOR04, "
        "VALOR05, VALOR06, VALOR07, VALOR08, VALOR09, VALOR10, VALOR11, VALOR12) "
        "values ('201001', '02001', '31', 1, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12.5)");
    TFrmCad_AutorEmpenho f(ano, "201001", 2021);
    auto* grade = f.findChild<QTableView*>();
    ASSERT_TRUE(grade);
    // Reads the titles and the first row through the model, as the view does. It is a lambda
    // because the titles are read again after the filter.
    auto linhas = [grade] {
        QStringList titulos, valores;
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
            valores << grade->model()->index(0, c).data().toString();
        }
        return std::pair{titulos, valores};
    };
    const QStringList esperados = {"Unid. Gestora", "Órgão",   "Nat. Despesa", "Tipo Recurso", "Janeiro", "Fevereiro",
                                   "Março",         "Abril",   "Maio",         "Junho",        "Julho",   "Agosto",
                                   "Setembro",      "Outubro", "Novembro",     "Dezembro"};
    auto [titulos, valores] = linhas();
    EXPECT_EQ(titulos, esperados);
    // Stops the test here if columns are absent, since at(15) below needs all 16: four identifying
    // columns and then the twelve months, with January at 4 and December at 15.
    ASSERT_EQ(valores.size(), esperados.size());
    EXPECT_EQ(valores.at(4), "1.500,00");
    EXPECT_EQ(valores.at(15), "12,50");
    // The "Nat. Despesa:" filter is the list that offers "Todas".
    QComboBox* grupo = nullptr;
    // The list is recognised by its content, not by an object name. There is no break, so if
    // several lists offered "Todas" the last would be taken.
    for (QComboBox* c : f.findChildren<QComboBox*>())
        if (c->findText("Todas") >= 0)
            grupo = c;
    ASSERT_TRUE(grupo);
    // The inserted row has NDESP '31', so this filter must keep it and the reloaded list still has
    // one row.
    const int i = grupo->findText("31 - Pessoal e Encargos Sociais");
    ASSERT_GE(i, 0);
    grupo->setCurrentIndex(i);
    emit grupo->activated(i);
    EXPECT_EQ(linhas().first, esperados);
    EXPECT_EQ(grade->model()->rowCount(), 1);
}

// The list of managing units shows the identifying columns and the two
// protected dates under the table's titles.
TEST_F(JanelasEmpresa, TheUnitsListShowsTheTablesTitles)
{
    test::ScriptedInteraction s;
    TFrmCad_Empresa f(ano);
    auto* grade = f.findChild<QTableView*>("DBGrid1");
    ASSERT_TRUE(grade);
    ASSERT_GE(grade->model()->rowCount(), 1);
    // Keyed by title, so the checks do not depend on the column order; the last three titles are
    // only checked for presence.
    QMap<QString, QString> linha;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        linha.insert(grade->model()->headerData(c, Qt::Horizontal).toString(),
                     grade->model()->index(0, c).data().toString());
    EXPECT_EQ(linha.value("Nome do Ente"), "PM SOUSA");
    EXPECT_EQ(linha.value("Código da Unidade Gestora"), "201001");
    for (const char* t : {"C.N.P.J.", "Data Processamento", "Data de envio TCE"})
        EXPECT_TRUE(linha.contains(QString::fromUtf8(t))) << t;
}

TEST_F(JanelasEmpresa, SavingTheUnitGivesTheSessionItsNewOfficials)
{
    test::ScriptedInteraction s;
    // Earlier names are put in the session so that the checks at the end can only pass if saving
    // replaced them.
    ctx().NomeGestor = "GESTOR ANTERIOR";
    ctx().NomeContador = "CONTADOR ANTERIOR";
    TFrmCad_Empresa f(ano);
    ASSERT_EQ(f.cadastro().empresas().value("UND_GESTORA").asString(), "201001");
    f.botaoAlterar()->click();
    digitar(f.edit("PREFEITO"), "JOSE PREFEITO");
    digitar(f.edit("GESTOR"), "MARIA GESTORA");
    digitar(f.edit("CPF_GESTOR"), "52998224725");
    digitar(f.edit("CONTADOR"), "JOAO CONTADOR");
    digitar(f.edit("CRC"), "PB 012345");
    digitar(f.edit("IMG_GESTOR"), "gestor01");
    digitar(f.edit("IMG_CONTADOR"), "contador01");
    f.poderOrgao()->setCurrentIndex(0);
    emit f.poderOrgao()->activated(0);
    s.yes();
    f.botaoGravar()->click();
    ASSERT_EQ(s.messages(), QStringList());
    // What the next report of the session signs with.
    EXPECT_EQ(ctx().NomeGestor, "MARIA GESTORA");
    EXPECT_EQ(ctx().NomeContador, "JOAO CONTADOR");
    // Typed as "PB 012345": the session receives it without the space.
    EXPECT_EQ(ctx().CrcContador, "PB012345");
    // Not typed in this test: it is the value SetUp wrote, which the save must carry into the
    // session unchanged.
    EXPECT_EQ(ctx().CnpjEntidade, "08923971000115");
    EXPECT_EQ(ctx().UnidadeGestora, "201001");
}

// Each page of the unit's data is one grid: the captions of a column start at
// one x, measured on the widgets as laid out, and the state is a list.
TEST_F(JanelasEmpresa, TheCaptionsOfEachColumnStartTogether)
{
    test::ScriptedInteraction s;
    TFrmCad_Empresa f(ano);
    f.show();
    // Positions mean nothing until the window has been laid out, so the test waits for it to be
    // shown before measuring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.botaoAlterar()->click();
    auto* folhas = f.findChild<QTabWidget*>("tabDados");
    ASSERT_TRUE(folhas);
    ASSERT_EQ(folhas->count(), 4);
    for (int p = 0; p < folhas->count(); ++p) {
        folhas->setCurrentIndex(p);
        // Lets the pending layout of the page just selected take place before its labels are
        // measured.
        QApplication::processEvents();
        QWidget* folha = folhas->widget(p);
        // The captions by the x where they start; two columns of pairs at most.
        QMap<int, QStringList> colunas;
        // A caption is a label with a buddy; other labels are ignored. The key is the exact x, so
        // a caption one pixel out of line opens a column of its own and can push the count above
        // two.
        for (QLabel* l : folha->findChildren<QLabel*>())
            if (l->buddy())
                colunas[l->x()] << l->text();
        SCOPED_TRACE(folhas->tabText(p).toStdString());
        EXPECT_GE(colunas.size(), 1);
        EXPECT_LE(colunas.size(), 2);
        int rotulos = 0;
        for (const QStringList& c : colunas)
            rotulos += int(c.size());
        EXPECT_GE(rotulos, 10);
        // Right-aligned: each caption ends where its field begins.
        for (QLabel* l : folha->findChildren<QLabel*>())
            if (l->buddy())
                EXPECT_LT(l->x() + l->width(), l->buddy()->x() + 1) << l->text().toStdString();
    }
    auto* uf = f.findChild<QComboBox*>("UF");
    ASSERT_TRUE(uf);
    EXPECT_GE(uf->findText("PB"), 0);
}
