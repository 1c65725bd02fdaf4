// The grid consultations on a fixture year: every declaration against its
// dataset, the commitment grid's sums, groups, second level, export and
// print, the appropriation grid of a competência, and the operator's work
// groups. Windows offscreen, dialogs through the scripted answerer.
#include "BancoTeste.h"

#include "db/Dataset.h"
#include "execution/TdmGrupos.h"
#include "kit/forms/GradeAgrupada.h"
#include "kit/forms/LarguraColunas.h"
#include "office/XlsxReader.h"
#include "report/DbRowSources.h"
#include "reports/forms/TFrmCXGrid.h"
#include "reports/grades/ConsultasGrade.h"
#include "reports/grades/ImpressaoGradeEmpenhos.h"
#include "shell/Faixa.h"
#include "shell/forms/TFrmPrincipal.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QHash>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// The helpers insert rows by plain SQL with most columns fixed, so a test varies just the columns
// it checks. The figures expected further down are worked out from the rows that movimento()
// inserts.
class Grades : public BancoAnoTeste {
protected:
    // Hides the base's static function of the same name, which GoogleTest would then not run, so
    // the base version has to be called here, and before the inserts that use banco(). These two
    // rows stay for the whole suite: empenhoEm() refers to subfunction 123 and to this creditor.
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        banco().execute(QStringLiteral("insert into TBSUBFUNCAO (CODIGO, DESCR) values ('123', 'ADMINISTRACAO "
                                       "FINANCEIRA')"));
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values (2, 'ALFA LTDA', '2', '012021', '2021-01-02', "
                                       "'22333444000155', '52998224725')"));
    }
    void SetUp() override
    {
        // The reversals go first because each one carries the code of a liquidation. The helpers
        // below reuse code 1, so rows left by an earlier test would collide with new ones or
        // inflate the sums.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        // The work-group test sets this to "3" and does not put it back. An empty list shows the
        // commitments of all groups, which the totals in the other tests count on.
        ctx().GruposTrabalhoOperador.clear();
        ctx().TerminalService = false;
    }
    // Inserts one commitment dated 10 February 2021, month 022021. The creditor is given by its
    // document number, not by its CODIGO: the creditor with code 2 is passed as "22333444000155".
    static void empenhoEm(int nemp, const char* orgao, const char* subfuncao, const char* fornecedor,
                          const QString& valor)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
                "DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-02-10', :forn, :orgao, '04', :sub, '0002', '2001', "
                "'3390300000', '001', '00', 2, 1, '1', 'N', :valor, 0, 'N', 'N', '022021', '2021-02-10', '2021', "
                "'52998224725')"),
            {{"nemp", nemp},
             {"forn", QString::fromLatin1(fornecedor)},
             {"orgao", QString::fromLatin1(orgao)},
             {"sub", QString::fromLatin1(subfuncao)},
             {"valor", dinheiro(valor)}});
    }
    // The code also serves as the installment number, so two liquidations of one commitment need
    // different codes. The unit is fixed at 02001, which suits commitments of that unit.
    static void liquidacao(int codigo, int nemp, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :n, :c, '2021', '2021-02-15', :v, "
                                       "'02001', '022021', '2021-02-15', '52998224725')"),
                        {{"c", codigo}, {"n", nemp}, {"v", dinheiro(valor)}});
    }
    // Fills both LIQUIDACAO and PARCELA with the liquidation's code. That matches liquidacao(),
    // where code and installment are the same number.
    static void estornoLiquidacao(int codigo, int liquidacao, int nemp, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                       "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :n, '02001', :l, :l, "
                                       "'2021-02-16', :v, '022021', 'X', '2021-02-16', '52998224725')"),
                        {{"c", codigo}, {"n", nemp}, {"l", liquidacao}, {"v", dinheiro(valor)}});
    }
    // Writes a cash row for a commitment: tp 1 pays and tp 2 reverses a payment. The gross amount
    // goes to vlEmp, which the paid and reversed totals add up, and the net amount to valor.
    static void pagamento(int codigo, int nemp, int tp, const QString& bruto, const QString& liquido)
    {
        Caixa c;
        c.codigo = codigo;
        // The totals test picks its payments with RD = 2, so a row with another value here would
        // drop out of the comparison.
        c.rd = 2;
        c.dc = QStringLiteral("-");
        c.tpLancamento = tp;
        c.nemp = nemp;
        c.vlEmp = bruto;
        c.valor = liquido;
        c.mmaa = QStringLiteral("022021");
        c.data = QDate(2021, 2, 20);
        caixa(c);
    }
    // 1000001: 02001/122, 1.000,00, annulled 50, liquidated 600 less 100, paid 400 (net 380) less a reversal of 100.
    // 1000002: 03001/123, 250,00, creditor ALFA. 1000003: 02001/123, 75,00.
    static void movimento()
    {
        // The three commitments add up to 1.325,00. Two belong to unit 02001 and two to
        // subfunction 123, so grouping by unit and filtering by subfunction give different sets.
        empenhoEm(1000001, "02001", "122", "11222333000181", "1000.00");
        empenhoEm(1000002, "03001", "123", "22333444000155", "250.00");
        empenhoEm(1000003, "02001", "123", "11222333000181", "75.00");
        anulacao(1, 1000001, "50.00", "022021");
        liquidacao(1, 1000001, "600.00");
        // Points at liquidation 1 of the line before, so the two calls keep this order.
        estornoLiquidacao(1, 1, 1000001, "100.00");
        pagamento(1, 1000001, 1, "400.00", "380.00");
        pagamento(2, 1000001, 2, "100.00", "100.00");
    }
    // Asks the tables directly, so a grid total is checked against the stored rows and not against
    // a second hand-written constant.
    static Currency soma(const char* sql) { return banco().value(QString::fromLatin1(sql)).asCurrency(); }
    // Runs the query behind the printed list without opening a window and counts its rows.
    // December is passed as the competência, so the February movement lies before it. The group
    // list is empty unless a test gives one.
    static int linhasRelacao(const std::vector<CondicaoGrade>& c, const QString& grupos = {})
    {
        return consultaRelacaoDosEmpenhos(banco(), selecaoImpressaoGrade(c, QStringLiteral("122021"), grupos))
            ->rowCount();
    }
};

// Dereferences the result of the lookup, so the name must be one of the declared grids.
const ConsultaGrade& empenhos()
{
    return *consultaGrade(QStringLiteral("TFrmCXGridEmpenhos"));
}

TEST_F(Grades, EveryDeclarationOpensWithEachOfItsColumns)
{
    movimento();
    ctx().CompetenciaAtual = QStringLiteral("052021");
    // One module serves the whole loop and each declaration picks its dataset from it. Whatever
    // one turn changes in a dataset is therefore still there on the next turn unless it is undone.
    TdmGrupos dm(banco());
    // Adding or removing a grid changes this number and also the count of ribbon commands in the
    // last but one test of this file.
    ASSERT_EQ(consultasGrade().size(), 11u);
    for (const ConsultaGrade& c : consultasGrade()) {
        // The checks are the same for all declarations, so the form's name in the trace is what
        // tells which one failed.
        SCOPED_TRACE(c.formulario.toStdString());
        db::Dataset& ds = c.dataset(dm);
        // Not all declarations have this step. It takes the competência and must run before
        // open(), since it settles what the dataset is going to read.
        if (c.preparar)
            c.preparar(ds, ctx().CompetenciaAtual);
        ASSERT_NO_THROW(ds.open());
        report::DatasetRowSource linhas(ds);
        // Every column is titled for the operator, never by its name in the table.
        for (const ColunaVisao& col : c.colunas) {
            // A column that the query does not return gives a negative index, which catches a
            // declaration that has drifted from its SQL.
            EXPECT_GE(linhas.columnIndex(col.campo), 0) << col.campo.toStdString();
            EXPECT_NE(col.cabecalho(), col.campo);
        }
        if (c.formulario == QLatin1String("TFrmCXGridLancamentosContabeis")) {
            // The journal's kinds are titled with what their codes mean.
            QHash<QString, QString> titulos;
            for (const ColunaVisao& col : c.colunas)
                titulos.insert(col.campo, col.cabecalho());
            // The titles are looked up by field name, so reordering the columns of the declaration
            // does not disturb these checks.
            EXPECT_EQ(titulos.value("TIPO"), QStringLiteral("Tipo (1-Ord./2-Est.)"));
            EXPECT_EQ(titulos.value("TPMOVIMENTO"), QStringLiteral("Tipo Mov. (1-Abert./2-Mens./3-Encer.)"));
            EXPECT_EQ(titulos.value("DC"), QStringLiteral("1-Deb./2-Créd."));
        }
        // A second level is optional. Its dataset is opened just to compare the columns, so it
        // does not matter whether it returns rows.
        if (c.detalhe) {
            db::Dataset& d = c.detalhe->dataset(dm);
            d.open();
            report::DatasetRowSource det(d);
            for (const ColunaVisao& col : c.detalhe->colunas) {
                EXPECT_GE(det.columnIndex(col.campo), 0) << col.campo.toStdString();
                EXPECT_NE(col.cabecalho(), col.campo);
            }
            // The key that ties detail to master is looked up in the master's columns, because its
            // value is taken from the current master row.
            EXPECT_GE(linhas.columnIndex(c.detalhe->chaveMestre), 0);
        }
        // The dataset outlives this turn of the loop, so the text that the preparation may have
        // changed is put back before the next declaration.
        ds.restoreDefaultCommandText();
    }
}

TEST_F(Grades, CommitmentGridSumsGroupsAndListsThePaymentsOfACommitment)
{
    movimento();
    TFrmCXGrid janela(empenhos());
    EXPECT_EQ(janela.objectName(), QStringLiteral("TFrmCXGridEmpenhos"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Despesas Orçamentária"));
    // A reference to the live view, not a copy: the grouping and the filter applied later in this
    // test show through it.
    const VisaoGrade& v = janela.grade()->visao();
    EXPECT_EQ(v.total("VL_EMP"), soma("select sum(VALOR) from TBEMPENHO"));
    EXPECT_EQ(v.total("VL_ANUEMP"), soma("select sum(VALOR) from TBESTORNOEMP"));
    EXPECT_EQ(v.total("VL_LIQ"), soma("select sum(VALOR) from TBLIQUIDACAO"));
    EXPECT_EQ(v.total("VL_ESTLIQ"), soma("select sum(VALOR) from TBESTORNOLIQ"));
    EXPECT_EQ(v.total("VL_PAG"), soma("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1"));
    EXPECT_EQ(v.total("VL_ESTPAG"),
              soma("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2"));
    // The net amount is that of the payment alone. The reversal of 100,00 has its own column and
    // does not bring 380,00 down to 280,00.
    EXPECT_EQ(v.total("VL_LIQUIDO"), dinheiro("380.00"));
    // The footer shows the total as text in Brazilian format: 1000 + 250 + 75 = 1.325,00.
    EXPECT_EQ(janela.grade()->rodape()->item(0, v.indiceColuna("VL_EMP"))->text(), QStringLiteral("1.325,00"));
    const QAbstractItemModel* m = janela.grade()->tabela()->model();
    EXPECT_EQ(m->headerData(v.indiceColuna("NEMP"), Qt::Horizontal).toString(), QStringLiteral("Empenho"));
    EXPECT_EQ(m->headerData(v.indiceColuna("TPEMPENHO"), Qt::Horizontal).toString(), QStringLiteral("Tipo do Empenho"));
    EXPECT_EQ(m->headerData(v.indiceColuna("VL_EMP"), Qt::Horizontal).toString(), QStringLiteral("Valor Empenho"));

    janela.grade()->agrupar({"ORGAO"});
    const auto& ls = v.linhas();
    // Two group headers and three commitments: 02001 with two of them and 03001 with one. The
    // indexes used below rely on this layout.
    ASSERT_EQ(ls.size(), 5u);
    // The group's committed sum is 1000 + 75 = 1.075,00. The other figures come from commitment
    // 1000001 alone, as 1000003 has no movement of its own.
    EXPECT_EQ(v.textoGrupo(ls[0]),
              QStringLiteral("Orgão: 02001  Emp R$  1.075,00|Anu R$  50,00|Liq R$  600,00|Est Liq "
                             "R$  100,00|Pag R$  400,00|Est PG R$  100,00|Valor Líquido R$  380,00"));
    // A group header is one cell stretched over all columns, so its span has to follow the number
    // of columns in the view.
    EXPECT_EQ(janela.grade()->tabela()->columnSpan(0, 0), int(v.colunas().size()));

    // The second level: the payment rows of the current commitment.
    janela.grade()->irParaLinha(1);
    const VisaoGrade* det = janela.grade()->visaoDetalhe();
    // The detail view is fetched once and read again after the current line moves, so the same
    // object has to follow the master.
    ASSERT_TRUE(det);
    ASSERT_EQ(det->linhas().size(), 2u);
    QStringList tipos;
    for (const LinhaGrade& l : det->linhas())
        tipos << det->texto(l.origem, det->indiceColuna("TIPO_LAN"));
    // Sorted because the order of the detail rows is not what is being checked.
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{"Despesa", "Estorno"}));
    janela.grade()->irParaLinha(2);
    EXPECT_TRUE(det->linhas().empty());

    // A filter leaving nothing says so.
    ScriptedInteraction ui;
    // No commitment has the number 9, so this valid condition leaves no rows.
    janela.grade()->adicionarCondicao({"NEMP", OperadorGrade::Igual, "9"});
    EXPECT_FALSE(janela.grade()->avisoSemDados()->isHidden());
    EXPECT_EQ(janela.grade()->avisoSemDados()->text(), QStringLiteral("<Não há dados para visualização>"));
    // A value its column cannot read is refused with a message and leaves the filter alone.
    EXPECT_FALSE(janela.grade()->adicionarCondicao({"VL_EMP", OperadorGrade::Igual, "mil"}));
    EXPECT_EQ(ui.messages(), QStringList{kMsgValorFiltroInvalido.arg("Valor Empenho", "mil")});
    // The one condition left is the earlier one on NEMP. The refused one was not added and did not
    // replace it.
    EXPECT_EQ(v.condicoes().size(), 1u);
}

TEST_F(Grades, ExportWritesTheChosenFileAndOpensIt)
{
    movimento();
    QTemporaryDir pasta;
    TFrmCXGrid janela(empenhos());
    janela.grade()->agrupar({"ORGAO"});
    QStringList abertos;
    // Stands in for opening the file with an outside program: the path is recorded, so the test
    // can see what would have been opened, and how often.
    janela.abrirArquivo = [&](const QString& a) { abertos << a; };
    ScriptedInteraction ui;
    // The answer is queued before the click, because the dialog asks for it while click() is still
    // running.
    ui.type(pasta.filePath("X.XLSX"));
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, Shown::SaveFile);
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("Exportar Dados"));
    // Fatal on failure, since the next step opens the first path of this list.
    ASSERT_EQ(abertos, QStringList{pasta.filePath("X.XLSX")});
    const auto wb = office::Workbook::open(abertos[0]);
    // The group header is exported too and takes row 2, which moves the first commitment to row 3.
    EXPECT_TRUE(wb.sheet(0).text(2, 1).startsWith(QStringLiteral("Orgão: 02001  Emp R$  1.075,00|")));
    // The amount is stored as a number and reads "1000", not the "1.000,00" of the screen. The
    // fixed column 15 follows the order of the declared columns and changes with it.
    EXPECT_EQ(wb.sheet(0).text(3, 15), QStringLiteral("1000"));

    // Without an extension the workbook is the default; a cancelled dialog does nothing.
    ui.type(pasta.filePath("sem_extensao"));
    ui.cancel();
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    // The two queued answers are used up in order: the first click gets the name and the second
    // the cancellation. The count therefore goes from 1 to 2, not to 3.
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(abertos.last(), pasta.filePath("sem_extensao.xlsx"));
    EXPECT_EQ(abertos.size(), 2);
}

TEST_F(Grades, PrintTurnsTheFilterIntoBoundConditions)
{
    movimento();
    // The fixture has one commitment in subfunction 122 and two in 123, so the pair of checks
    // shows that the value really filters.
    EXPECT_EQ(linhasRelacao({{"SUBFUNCAO", OperadorGrade::Igual, "122"}}), 1);
    EXPECT_EQ(linhasRelacao({{"SUBFUNCAO", OperadorGrade::Igual, "123"}}), 2);
    // "1000" has to match the stored 1000.00, so the comparison is between amounts and not between
    // texts.
    EXPECT_EQ(linhasRelacao({{"VL_EMP", OperadorGrade::Igual, "1000"}}), 1);
    // The apostrophe would end a quoted SQL text early. As a bound value it passes unchanged and
    // finds both commitments of this creditor.
    EXPECT_EQ(linhasRelacao({{"NOME", OperadorGrade::Igual, "O'BRIEN COMERCIO LTDA"}}), 2);
    // "Contains" ignores case, and conditions are joined by "and": the creditor's two commitments
    // shrink to 1000003, the one in subfunction 123.
    EXPECT_EQ(linhasRelacao({{"NOME", OperadorGrade::Contem, "o'brien"}, {"SUBFUNCAO", OperadorGrade::Igual, "123"}}),
              1);
    EXPECT_EQ(linhasRelacao({{"UND_GESTORA", OperadorGrade::Igual, "301001"}}), 1);
    // "começa com" on a number compares its digits.
    EXPECT_EQ(linhasRelacao({{"NEMP", OperadorGrade::ComecaCom, "100000"}}), 3);
    // The condition holds for all three commitments, so the drop to one row comes from the group
    // list alone. This is the same group "3" that the work-group test gives the operator.
    EXPECT_EQ(linhasRelacao({{"NEMP", OperadorGrade::Maior, "0"}}, QStringLiteral("3")), 1);
    // Whether a filter can be printed depends on the column and not on the value: the same 400 is
    // refused on the paid amount and accepted on the committed one.
    EXPECT_FALSE(filtroImprimivel({{"VL_PAG", OperadorGrade::Igual, "400"}}));
    EXPECT_TRUE(filtroImprimivel({{"VL_EMP", OperadorGrade::Igual, "400"}}));
}

TEST_F(Grades, PrintRefusesOtherAmountsAndPreviewsTheListWithItsSubtitle)
{
    movimento();
    // The movement is all in February, so with this competência the list already counts the
    // annulment, the payment and its reversal.
    ctx().CompetenciaAtual = QStringLiteral("022021");
    TFrmCXGrid janela(empenhos());
    int enviados = 0;
    QTemporaryDir pasta;
    // Takes the place of the preview window. The destination asked for is checked, and the report
    // is written to a PDF whatever it was, so that its text can be read back.
    janela.enviar = [&](report::Report& r, Destino d, const QString&) {
        ++enviados;
        EXPECT_EQ(d, Destino::Previa);
        gravarArquivoRelatorio(r, Destino::Pdf, pasta.filePath("lista.pdf"));
    };
    auto* imprimir = janela.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    ASSERT_TRUE(imprimir->isEnabled());
    ScriptedInteraction ui;
    imprimir->click(); // no filter: nothing
    EXPECT_TRUE(ui.shown().empty());

    // This filter works on the screen but has no counterpart in the printed list, so the click
    // must end in a warning and send nothing.
    janela.grade()->adicionarCondicao({"VL_PAG", OperadorGrade::Igual, "400"});
    imprimir->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgFiltroSoValorEmpenho});
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("TAVRIN"));
    EXPECT_EQ(enviados, 0);

    // Empties the record of dialogs, so the prompts checked below belong to the second attempt.
    ui.clear();
    // Conditions accumulate. If the one on the paid amount stayed, the next print would be refused
    // as well.
    janela.grade()->limparFiltro();
    janela.grade()->adicionarCondicao({"SUBFUNCAO", OperadorGrade::Igual, "122"});
    // Typed in lower case and expected on the page as "GESTÃO 2021", which also shows that the
    // accented letter is raised.
    ui.type(QStringLiteral("gestão 2021"));
    imprimir->click();
    EXPECT_EQ(ui.prompts(), QStringList{kPromptSubtituloRelatorio});
    // The PDF exists only if the callback ran, so nothing after this makes sense without it.
    ASSERT_EQ(enviados, 1);
    const QString texto = pdfText(pasta.filePath("lista.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DOS EMPENHOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("GESTÃO 2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1000001")));
    // Commitment 1000003 is of subfunction 123, so its absence shows that the screen's filter
    // reached the printed query.
    EXPECT_FALSE(texto.contains(QStringLiteral("1000003")));
    // Annulled 50 and paid 400 - 100 up to the competência: 650,00 to pay.
    EXPECT_TRUE(texto.contains(QStringLiteral("650,00")));

    // The other grids print nothing.
    TFrmCXGrid outra(*consultaGrade(QStringLiteral("TFrmCXGridDecreto")));
    // The button is there under the same name but disabled, so the form is shared and the
    // declaration decides whether it can print.
    EXPECT_FALSE(outra.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
}

TEST_F(Grades, AppropriationGridListsTheCompetenciasYearWithYearWideExecution)
{
    movimento();
    dotacao("5000.00");
    // Unit and subfunction are those of commitment 1000002, but the budget year is 2020. If the
    // grid ignored the year, this row would show up as a second line.
    banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                   "NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values ('000002', '03001', "
                                   "'04', '123', '0002', '2001', '3390300000', '001', 10, 10, 'N', 'F', '2020')"));
    // May, while the movement is in February: the amounts below appear only if the grid adds up
    // the year and not the month.
    ctx().CompetenciaAtual = QStringLiteral("052021");
    TFrmCXGrid janela(*consultaGrade(QStringLiteral("TFrmCXGridDotacaoOrcamentaria")));
    const VisaoGrade& v = janela.grade()->visao();
    ASSERT_EQ(v.linhas().size(), 1u); // the 2020 appropriation stays out
    // A view line points back to its row in the source data, and valor() and texto() expect that
    // row, not the position on the screen.
    const int r = v.linhas()[0].origem;
    // Execution is matched to the appropriation by its classification. Commitment 1000003 has the
    // same unit but subfunction 123, so its 75,00 stays out and 1000,00 remains.
    EXPECT_EQ(v.valor(r, v.indiceColuna("VL_EMP")).asCurrency(),
              soma("select sum(VALOR) from TBEMPENHO where ORGAO = '02001' and SUBFUNCAO = '122'"));
    EXPECT_EQ(v.valor(r, v.indiceColuna("VL_LEIATUAL")).asCurrency(), dinheiro("5000.00"));
    EXPECT_EQ(v.valor(r, v.indiceColuna("VL_ANUEMP")).asCurrency(), dinheiro("50.00"));
    EXPECT_EQ(v.valor(r, v.indiceColuna("VL_ESTPAG")).asCurrency(), dinheiro("100.00"));
    EXPECT_EQ(v.texto(r, v.indiceColuna("UND_GESTORA")), QStringLiteral("201001"));
}

TEST_F(Grades, AnOperatorOfSomeWorkGroupsSeesOnlyTheirRows)
{
    movimento();
    // Set before the window is built, because the constructor already loads the rows.
    ctx().GruposTrabalhoOperador = QStringLiteral("3");
    TFrmCXGrid janela(empenhos());
    const VisaoGrade& v = janela.grade()->visao();
    EXPECT_EQ(v.quantidadeLinhas(), 1);
    // The remaining row is commitment 1000002, the one of 250,00, so the totals are also limited
    // to what the operator may see.
    EXPECT_EQ(v.total("VL_EMP"), dinheiro("250.00"));
}

TEST_F(Grades, TheRibbonOpensTheElevenGridsByTheirNames)
{
    TFrmPrincipal principal;
    // The windows are registered first; the loop below then asks for each one by the name its
    // ribbon command carries.
    registrarJanelasGrades(principal);
    int consultas = 0;
    for (const ComandoFaixa& c : comandosFaixa())
        if (c.grupo == QStringLiteral("Consultas") && c.formulario.startsWith(QStringLiteral("TFrmCXGrid"))) {
            ++consultas;
            EXPECT_TRUE(principal.janelaRegistrada(c.formulario)) << c.formulario.toStdString();
            EXPECT_TRUE(c.niveis.permite(6));
        }
    // Guards against the loop passing with nothing to check, and keeps the ribbon in step with the
    // eleven declarations.
    EXPECT_EQ(consultas, 11);
}

// A grid of a large year (more journal lines than a small one has) opens
// with every column as wide as its title and what its first rows hold (a
// long history up to the columns' cap), never at Qt's default width.
TEST_F(Grades, AGridOfManyRowsOpensWithItsColumnsSizedToTheirContents)
{
    // The rows are made inside the server by one statement instead of 2500 inserts. Here :i is the
    // block's own variable, not a parameter to bind. The numbers run from 900000 to 902499, a
    // range that the delete at the end relies on.
    banco().executeRaw(
        "execute block as declare i integer = 0; begin while (i < 2500) do begin "
        "insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, EXTRA, MMAA, "
        "UND_GESTORA) values (:i + 900000, '111110100', '2021-03-10', 1, 2, "
        "'PAGAMENTO DO EMPENHO 1000001 A ALFA LTDA REFERENTE A MATERIAL DE CONSUMO', 1, 1234567.89, '2', '032021', "
        "'201001'); i = i + 1; end end");
    ctx().CompetenciaAtual = QStringLiteral("032021");
    TFrmCXGrid janela(*consultaGrade(QStringLiteral("TFrmCXGridLancamentosContabeis")));
    janela.show();
    // Queued layout and resize work runs only in the event loop, so a few turns are needed before
    // the widths are final.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QApplication::processEvents();
    QTableView* tabela = janela.findChild<GradeAgrupada*>(QStringLiteral("cxGrid1"))->tabela();
    // At least, not exactly, since the journal may hold other lines of the same month.
    ASSERT_GE(tabela->model()->rowCount(), 2500);
    // The table's own font is measured, so the expected widths hold whatever font the platform
    // supplies.
    const QFontMetrics fm = tabela->fontMetrics();
    int historico = -1;
    for (int c = 0; c < tabela->model()->columnCount(); ++c) {
        const QString titulo = tabela->model()->headerData(c, Qt::Horizontal).toString();
        const QString texto = tabela->model()->index(0, c).data().toString();
        // The history column is recognised by its content, so the check does not depend on its
        // position or title.
        if (texto.startsWith(QLatin1String("PAGAMENTO DO EMPENHO")))
            historico = c;
        // The text and the title fit (up to the cap), with the cell's margins.
        const int precisa =
            std::min(std::max(fm.horizontalAdvance(texto), fm.horizontalAdvance(titulo)) + 6, kLarguraMaximaColuna);
        // The wider of title and first cell decides, plus 6 pixels, up to the cap. With a text of
        // 90 pixels and a title of 120, the column needs at least 126.
        EXPECT_GE(tabela->columnWidth(c), precisa) << titulo.toStdString() << ": \"" << texto.toStdString() << '"';
    }
    EXPECT_GE(historico, 0);
    // The conditional keeps columnWidth() from being asked about column -1 when no history was
    // found. The 0 then fails this check too.
    EXPECT_GT(historico >= 0 ? tabela->columnWidth(historico) : 0, 100);
    janela.close();
    // The offset of 900000 tells these lines apart from the journal's other lines, so just the
    // rows made here are removed.
    banco().execute(QStringLiteral("delete from TBLANCONTABIL where NUMERO >= 900000"));
}

} // namespace

} // namespace tavrin::test
