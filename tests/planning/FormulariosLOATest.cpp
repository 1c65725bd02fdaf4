// The LOA print layouts over their work rows, read back from the PDF: the
// index percentages (and "0,00" over a zero base), the MDE lines of the 2022
// coding, the nature codes of the consolidated annex, the function annex by
// sphere, the QDD collapsed to the modality, and a whole run of the first
// twenty reports on a small budget.
#include "PlanejamentoRelatoriosTeste.h"

#include "planning/ConsultasEmissaoLOA.h"
#include "planning/EmissaoLOA.h"
#include "planning/TrabalhoLOA.h"
#include "planning/relatorios/TQr_Rel_LOA_Consolidado.h"
#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Receita_Despesa.h"
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A.h"
#include "planning/relatorios/TQr_Rel_LOA_Indice.h"
#include "planning/relatorios/TQr_Rel_LOA_QDD.h"
#include "planning/relatorios/TQr_Rel_Resumo_Geral_da_Receita_AnexoII.h"
#include "report/Render.h"

#include "PdfTools.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Takes the string by value, since the removal works in place. Expected texts must go through the
// same function before they are compared, or contain no blanks to begin with.
QString semBrancos(QString s)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return s.remove(brancos);
}

// The layout laid out to a PDF and read back, blanks removed.
QString textoPdf(report::FramedReport& r)
{
    // The folder lasts until the function returns, by which time the text has been read out of the
    // file.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    gravarPDFLOA(r, arquivo);
    return semBrancos(pdfText(arquivo));
}

// Work rows: TIPO, REFERENCIA1, FONTE, DESC0, DESC1, DESC3, VALOR01, VALOR02.
std::shared_ptr<report::MemoryRowSource> linhas(std::initializer_list<std::vector<const char*>> rows)
{
    // The order of the names is the contract with the callers: values are matched by position, so
    // a new column means changing the row lists of the tests too.
    auto m = std::make_shared<report::MemoryRowSource>(QStringList{
        QStringLiteral("TIPO"), QStringLiteral("REFERENCIA1"), QStringLiteral("FONTE"), QStringLiteral("DESC0"),
        QStringLiteral("DESC1"), QStringLiteral("DESC3"), QStringLiteral("VALOR01"), QStringLiteral("VALOR02")});
    for (const auto& r : rows) {
        std::vector<db::Value> v;
        // Positions 0 to 5 are stored as text and 6 and 7 as money, parsed from texts such as
        // "1000.00". Inserting a column before VALOR01 would need this limit moved.
        for (size_t i = 0; i < r.size(); ++i)
            v.emplace_back(i >= 6 ? db::Value(dinheiro(QString::fromLatin1(r[i])))
                                  : db::Value(QString::fromUtf8(r[i])));
        m->addRow(std::move(v));
    }
    return m;
}

// TIPO 0001 marks revenue and 0002 expense. The base is the 1.000,00 of revenue; source 101 takes
// 150 of it, which is 15,00, and source 102 takes 100, which is 10,00. Together they give 250,00
// and an index of 25,00.
TEST(FormulariosIndiceLOA, EducationIndexPerSourceAndInTheSummary)
{
    TQr_Rel_LOA_Educacao r;
    r.setRows(linhas({{"0001", "1112500100", "00", "IPTU", "", "", "1000.00", "0"},
                      {"0002", "3390300000", "101", "MATERIAL", "EDUCACAO 25", "", "150.00", "0"},
                      {"0002", "3190000000", "102", "PESSOAL", "FUNDEB", "", "100.00", "0"}}));
    const QString t = textoPdf(r);
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("DESPESAS NA FONTE: 101 - EDUCACAO 25")))) << t.toStdString();
    // With the blanks gone, formula and result run together: "*10015,00" is "*100" followed by
    // 15,00.
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("((FT101) / a)*10015,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("((FT102) / a)*10010,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("Total da Despesa (b) R$250,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("Índice % 25,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("3.1.90"))) << t.toStdString(); // a modality prints short
    // Revenue codes are grouped differently from expense codes and keep their trailing zeros.
    EXPECT_TRUE(t.contains(QStringLiteral("1.1.1.2.50.01.00"))) << t.toStdString();
}

// The limit is 7% of 2.000.000,00, that is 140.000,00, and the expense is measured against that
// limit, not against the revenue: 98.000 / 140.000 x 100 = 70,00.
TEST(FormulariosIndiceLOA, ExecutivePowerMeasuresSevenPercentAndAZeroBasePrintsZero)
{
    TQr_Rel_LOA_Poder_Executivo r;
    r.setRows(linhas({{"0001", "1112500100", "", "IPTU", "", "", "2000000.00", "0"},
                      {"0002", "3190110000", "", "VENCIMENTOS", "CAMARA", "", "98000.00", "0"}}));
    const QString t = textoPdf(r);
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("(a) 7% do Total da Receita R$140.000,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("((b) / (a))*10070,00")))) << t.toStdString();

    TQr_Rel_LOA_Pesssoal zero;
    // There is an expense but no revenue row, so the base is zero. The division must be avoided
    // and 0,00 printed; "*1000,00" below is "*100" followed by "0,00".
    zero.setRows(linhas({{"0002", "3190110000", "", "VENCIMENTOS", "", "", "500.00", "0"}}));
    EXPECT_TRUE(textoPdf(zero).contains(semBrancos(QStringLiteral("((b) / (a))*1000,00"))));
}

TEST(FormulariosIndiceLOA, MdeOf2022UsesTheFundebCodesOfThatYear)
{
    // The year passed here selects the set of codes by which the rows are sorted into the sums, so
    // the rows below are meaningful for 2022.
    TQr_Rel_LOA_Educacao_MDE r(QStringLiteral("2022"));
    // The total (a) is the sum of the three expense rows, 4.000 + 500 + 1.500 = 6.000,00. The FPM
    // row has its amount in VALOR02, the second money column, and that 2.000,00 is what is taken
    // from the FUNDEB revenue in (c).
    r.setRows(linhas({{"0001", "1112500100", "00", "IPTU", "", "", "10000.00", "0"},
                      {"0001", "1751500100", "00", "FUNDEB", "", "", "3000.00", "0"},
                      {"0001", "1321001100", "00", "RENDIMENTOS", "", "", "200.00", "0"},
                      {"0001", "1711511100", "00", "FPM", "", "", "0", "2000.00"},
                      {"0002", "", "540", "FUNDEB IMPOSTOS", "", "", "4000.00", "0"},
                      {"0002", "", "541", "FUNDEB VAAF", "", "", "500.00", "0"},
                      {"0002", "", "500", "RECURSOS LIVRES", "", "", "1500.00", "0"}}));
    const QString t = textoPdf(r);
    // (b) 10.000,00 (FUNDEB and 1321 out); (c) 3.000,00 - 2.000,00; (d) source 541 only;
    // (e) 6.000,00 - 1.000,00 - 500,00 = 4.500,00; (f) 45,00.
    EXPECT_EQ(r.somas().base, dinheiro(QStringLiteral("10000.00")));
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("cálculo (b) R$10.000,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("FUNDEB (c) R$1.000,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("FUNDEB (d) R$500,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("(e = a - c - d) R$4.500,00")))) << t.toStdString();
    // The index is 4.500,00 / 10.000,00 x 100. The percent sign is printed before the figure,
    // which is why the expected text has it there.
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("(f) = (e) / (b) * 100 %45,00")))) << t.toStdString();
}

TEST(FormulariosConsolidadoLOA, NatureCodesPrintTheirSignificantParts)
{
    // The code splits as 3, 3, 90, 30, 01, 02. Trailing zero pairs after the modality are dropped,
    // but a zero pair with something behind it stays: 3390300002 prints 3.3.90.30.00.02, for
    // without the 00 the last part would be read as a level higher.
    const struct {
        const char* ndesp;
        const char* impresso;
    } casos[] = {
        {"3390000000", "3.3.90"},          {"3390300000", "3.3.90.30"},       {"3390300100", "3.3.90.30.01"},
        {"3390300102", "3.3.90.30.01.02"}, {"3390300002", "3.3.90.30.00.02"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(naturezaConsolidado(QString::fromLatin1(c.ndesp)), QString::fromLatin1(c.impresso)) << c.ndesp;
}

// The two halves of a line are independent, revenue on the left and function on the right, and
// follow different rules. Revenue adds first-level codes, 500 - 50 = 450,00, while the functions
// are added on each line, 40 + 5 + 0 + 7 = 52,00.
TEST(FormulariosConsolidadoLOA, RevenueBesideExpenseTotalsFirstLevelRevenueAndEveryFunction)
{
    auto m = std::make_shared<report::MemoryRowSource>(
        QStringList{QStringLiteral("REFERENCIA1"), QStringLiteral("DESCR_RECEITA"), QStringLiteral("VALOR01"),
                    QStringLiteral("FUNCAO"), QStringLiteral("DESCR_FUNCAO"), QStringLiteral("VALOR02")});
    const auto linha = [&](const char* ref, const char* dr, const char* v1, const char* fn, const char* df,
                           const char* v2) {
        // A null pointer becomes a NULL value, which is distinct from the empty text used for the
        // revenue code of the last row.
        const auto texto = [](const char* t) { return t ? db::Value(QString::fromUtf8(t)) : db::Value(); };
        m->addRow({texto(ref), texto(dr), dinheiro(QString::fromLatin1(v1)), texto(fn), texto(df),
                   dinheiro(QString::fromLatin1(v2))});
    };
    linha("1000000000", "RECEITAS CORRENTES", "500.00", "01", "LEGISLATIVA", "40.00");
    linha("1100000000", "IMPOSTOS", "300.00", "70", nullptr, "5.00"); // a lower level: printed, not added
    linha("9000000000", nullptr, "-50.00", "90", nullptr, "0");       // a deduction, no description
    linha("", nullptr, "0", "04", nullptr, "7.00");                   // a function only
    TQr_Rel_LOA_Consolidado_Receita_Despesa r;
    r.setRows(m);
    // Reads the drawn texts straight from the prepared page, without a PDF. The list search
    // compares whole items, so the two blanks after "1000-" count here.
    const QStringList t = r.prepare().pages.front().texts();
    // Functions 70 and 90 have no description in the rows and get fixed names; 04 and the
    // deduction 9000 have none either and print "Sem Descrição".
    for (const char* esperado : {"1000-  RECEITAS CORRENTES", "1100-  IMPOSTOS", "300,00", "9000-Sem Descrição",
                                 "01-LEGISLATIVA", "70-Intra-Orçamentário", "90-Dedução", "04-Sem Descrição"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << t.join(u'|').toStdString();
    // Joined with a bar so that a label and the amount drawn right after it can be checked as a
    // pair.
    const QString junto = t.join(u'|');
    EXPECT_TRUE(junto.contains(QStringLiteral("Total das Receitas R$|450,00"))) << junto.toStdString();
    EXPECT_TRUE(junto.contains(QStringLiteral("Total das Despesas R$|52,00"))) << junto.toStdString();
    EXPECT_FALSE(junto.contains(QStringLiteral("|0,00|"))) << junto.toStdString(); // zero values stay blank
}

// Shares one request between the tests: the same object goes into generating the work rows and
// into querying them, so both sides see the same year, period and operator.
class FormulariosBancoLOA : public PlanejamentoTeste {
protected:
    void SetUp() override
    {
        PlanejamentoTeste::SetUp();
        pedido_.anoLOA = QStringLiteral("2022");
        pedido_.competencia = QStringLiteral("012022");
        pedido_.operador = kOperadorA;
        pedido_.pasta = dir_.path();
        // Action 1001 is registered as type 'P' so that the tests have a project beside the
        // activity that default appropriations use.
        garantir("TBACAO", "CODIGO, TIPO, DESCR", QStringLiteral("1001"), "'P', 'PROJETO'");
    }
    QTemporaryDir dir_;
    PedidoEmissaoLOA pedido_;
};

// The lines repeat the same money at three depths: 04 holds 125, its subfunctions 120 + 5, and its
// programmes 100 + 20 + 5. Adding each line would give 375,00, so the total of 125,00 shows that
// function lines alone are counted.
TEST_F(FormulariosBancoLOA, FunctionAnnexBoldsFunctionAndSubfunctionLinesAndTotalsFunctionsOnly)
{
    dotacao({.proposta = "100.00"});
    dotacao({.programa = QStringLiteral("0003"), .proposta = "20.00"});
    dotacao({.subfuncao = QStringLiteral("123"), .acao = QStringLiteral("1001"), .proposta = "5.00"});
    // Fills the work rows that the query below reads, so it has to run first and with the same
    // request.
    gerarRelatorioLOA(banco(), QStringLiteral("109"), pedido_);
    TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A r;
    r.setRows(consultaRel01EmissaoLOA(banco(), *relatorioLOA(11), pedido_));
    const report::Document doc = r.prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& p = doc.pages.front();
    const struct {
        const char* codigo;
        bool negrito;
    } linhasEsperadas[] = {{"04", true},           {"04.122", true}, {"04.122.0002", false},
                           {"04.122.0003", false}, {"04.123", true}, {"04.123.0002", false}};
    for (const auto& l : linhasEsperadas) {
        const report::DrawOp* op = nullptr;
        // Compares the whole text of a drawn item, otherwise "04" would also match the longer
        // codes beginning with it.
        for (const report::DrawOp& o : p.ops)
            if (o.kind == report::DrawOp::Kind::Text && o.text == QLatin1String(l.codigo))
                op = &o;
        // Stops the test when the code was not drawn, as the next check reads through the pointer.
        ASSERT_NE(op, nullptr) << l.codigo;
        EXPECT_EQ(op->font.bold, l.negrito) << l.codigo;
    }
    const QString t = textoPdf(r);
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("Total R$125,00")))) << t.toStdString();
}

TEST_F(FormulariosBancoLOA, ActionAnnexClosesEachKindWithItsTotalAndSumsThem)
{
    dotacao({.proposta = "100.00"});
    dotacao({.acao = QStringLiteral("1001"), .proposta = "40.00"});
    gerarRelatorioLOA(banco(), QStringLiteral("115"), pedido_);
    TQr_Rel_LOA_Consolidado_Acao r;
    r.setRows(consultaRel01EmissaoLOA(banco(), *relatorioLOA(17), pedido_));
    const QString t = semBrancos(r.prepare().pages.front().texts().join(u'|'));
    // The four amounts of a line are projects, activities, special operations and their sum. One
    // long string fixes the order as well: a kind's lines, its total, the next kind, then the
    // general total. A kind without appropriations has no heading.
    EXPECT_TRUE(t.contains(QStringLiteral("|Projetos|1001|PROJETO|40,00|0,00|0,00|40,00|TotaldosProjetosR$|40,00|0,00|"
                                          "0,00|40,00|Atividades|2001|MANUTENCAO|0,00|100,00|0,00|100,00|"
                                          "TotaldasAtividadesR$|0,00|100,00|0,00|100,00|TotalR$|40,00|100,00|0,00|"
                                          "140,00")))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("OperaçõesEspeciais")));
}

TEST_F(FormulariosBancoLOA, RevenueSummaryTotalsTheProposalNetOfDeductionsOnce)
{
    // The amounts are chosen so that double counting shows: 10 + 1.000 + 200 - 50 = 1.160,00. If
    // the category row also gathered the revenues below it and were added again, the total would
    // be higher.
    previsao(QStringLiteral("1000000000"), 1, "10.00"); // a category typed as a revenue of its own
    previsao(QStringLiteral("1112500100"), 1, "1000.00");
    previsao(QStringLiteral("1112500100"), 1, "200.00", QStringLiteral("2022"), "0", QStringLiteral("002"));
    previsao(QStringLiteral("9112500100"), 3, "50.00");
    TQr_Rel_Resumo_Geral_da_Receita_AnexoII r;
    r.setRows(resumoReceitaLOA(banco(), pedido_));
    // The total closes the report, so it is looked for on the last page.
    const QString t = semBrancos(r.prepare().pages.back().texts().join(u'|'));
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("Total da Lei Orçamentária (receitas - deduções) R$|1.160,00"))))
        << t.toStdString();
}

TEST_F(FormulariosBancoLOA, QddCollapsesTheElementsOfAModalityAndNamesTheLegislative)
{
    // Three elements under modality 3190 with 10.00 apiece have to collapse into one row of 30,00.
    for (const char* n : {"3190110000", "3190130000", "3190160000"})
        dotacao({.ndesp = QString::fromLatin1(n), .proposta = "10.00"}); // organ 02001, PODER '1'
    // The collapsed row carries the modality code padded with zeros, so the description is looked
    // up under 3190000000 and has to be registered.
    garantir("TBNDESP", "CODIGO, DESCR", QStringLiteral("3190000000"), "'APLICACOES DIRETAS'");
    pedido_.despesaAteModalidade = true;
    const auto linhas = consultaQDDLOA(banco(), pedido_);
    ASSERT_EQ(linhas->rowCount(), 1);
    TQr_Rel_LOA_QDD r(true);
    r.setRows(linhas);
    r.frame.dados.tituloRelatorio = QStringLiteral("QDD");
    const report::Document doc = r.prepare();
    const QString t = semBrancos(doc.pages.front().texts().join(u'|'));
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("02.0000 - LEGISLATIVO")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("3.1.90|APLICACOES DIRETAS|30,00")))) << t.toStdString();
    EXPECT_TRUE(t.contains(semBrancos(QStringLiteral("Total por Orgão R$|30,00")))) << t.toStdString();
}

// The unit's own figures balance, 1.000,00 + 234,56 = 1.234,56 on both sides. The other unit adds
// 7,00 to revenue and expense, giving 1.241,56 when consolidated, so the printed total alone tells
// whether the scope was applied.
TEST_F(FormulariosBancoLOA, MarcarThenPdfOnASmallBudgetWritesTwentyFilesThatAddUpInEitherScope)
{
    previsao(QStringLiteral("1112500100"), 1, "1234.56");
    dotacao({.proposta = "1000.00"});
    dotacao({.ndesp = QStringLiteral("3190110000"), .proposta = "234.56"});
    // Another managing unit's revenue and appropriation, left out under the unit scope.
    previsao(QStringLiteral("1321000000"), 1, "7.00");
    // The unit is changed after the insert. Revenue carries it in its own row, whereas an
    // appropriation gets it through its organ, which is why TBORGAO is updated further down.
    banco().execute(QStringLiteral("update TBLOARECEITA set UND_GESTORA = '301001' where CODIGO = '1321000000'"));
    dotacao({.orgao = QStringLiteral("03001"), .proposta = "7.00"});
    banco().execute(QStringLiteral("update TBORGAO set UND_GESTORA = '301001' where CODIGO = '03001'"));

    const struct {
        EscopoLOA escopo;
        const char* total;
    } casos[] = {{EscopoLOA::consolidado(), "1.241,56"}, {EscopoLOA::daUnidade(QStringLiteral("201001")), "1.234,56"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        pedido_.escopo = c.escopo;
        // Set again in each pass, so that the second scope starts from the full selection whatever
        // the first run did to it.
        pedido_.marcados = relatoriosMarcarLOA();
        const QStringList arquivos = emitirRelatoriosLOAEmPDF(banco(), pedido_);
        // Must hold before the list is indexed below.
        ASSERT_EQ(arquivos.size(), 20);
        for (const QString& a : arquivos)
            EXPECT_TRUE(QFileInfo::exists(a)) << a.toStdString();
        // These are the reports checked for the budget total; for the rest of the twenty it is
        // enough that the file exists. Taking n - 1 relies on the files coming back in the order
        // of the report numbers.
        for (int n : {6, 8, 11, 13, 14, 15, 16, 17, 18, 19, 20}) {
            const QString t = semBrancos(pdfText(arquivos[n - 1]));
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.total))) << n << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("SEMMOVIMENTAÇÃO"))) << n;
        }
    }
}

} // namespace

} // namespace tavrin::test
