// The LOA report list, its print scope and file names, and the PDF run that
// sends the ticked reports out in list order on the fixture year.
#include "PlanejamentoRelatoriosTeste.h"

#include "core/Contexto.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/EmissaoLOA.h"
#include "report/PageFrame.h"

#include "PdfTools.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Text taken from a PDF can have breaks and spacing that differ from the printed string, so all
// white space is removed from copies of both sides before the search. The price is that "12 34"
// also matches "1234".
bool contem(const QString& texto, const QString& esperado)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return QString(texto).remove(brancos).contains(QString(esperado).remove(brancos));
}

TEST(ListaLOA, TwentyNineReportsInListOrderAndMarcarTakesTheFirstTwenty)
{
    const auto lista = relatoriosLOA();
    // Must stop the test on a wrong size, because the loop below indexes up to 28.
    ASSERT_EQ(lista.size(), 29u);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(lista[size_t(i)].numero, i + 1);
    EXPECT_EQ(graficosLOA().size(), 2u);

    // Ticked in any order, they go out 01 to 29.
    QList<int> ordem;
    // 99 is not a number of the list and is dropped without an error; the other four come back
    // sorted by the list and not by the order given.
    for (const RelatorioLOA* r : ordemEmissaoLOA({29, 3, 21, 1, 99}))
        ordem << r->numero;
    EXPECT_EQ(ordem, (QList<int>{1, 3, 21, 29}));

    ordem.clear();
    for (const RelatorioLOA* r : ordemEmissaoLOA(relatoriosMarcarLOA()))
        ordem << r->numero;
    // front and back need a list that is not empty, hence the assertion before them.
    ASSERT_EQ(ordem.size(), 20);
    EXPECT_EQ(ordem.front(), 1);
    EXPECT_EQ(ordem.back(), 20);
}

TEST(ListaLOA, TitlesSubtitlesAndFileNamesByScope)
{
    // The scopes are named variables because the cases keep pointers to them; they have to outlive
    // the table.
    const EscopoLOA ug = EscopoLOA::daUnidade(QStringLiteral("201001"));
    const EscopoLOA todos = EscopoLOA::consolidado();
    struct Caso {
        int numero;
        const EscopoLOA* escopo;
        const char* titulo;
        const char* subtitulo;
    };
    // The subtitle is compared to the letter: reports 1, 3 and 6 have a space after the colon, 7
    // and 24 have none. The unit suffix appears for report 3 but not for 1, though both use the
    // unit scope.
    const Caso casos[] = {
        {1, &ug, "EVOLUÇÃO DA RECEITA", "EXERCÍCIO: 2022"}, // the history takes no scope suffix
        {3, &ug, "ANEXO I - DEMONSTRATIVO DA RECEITA E DESPESA (UG: 201001)", "EXERCÍCIO: 2022"},
        {6, &todos, "ANEXO II - RESUMO GERAL DA RECEITA", "EXERCÍCIO: 2022"},
        {7, &todos, "ANEXO II A - DESPESA POR ÓRGÃO", "EXERCÍCIO:2022"},
        {24, &todos, "CONSOLIDADO DO PODER EXECUTIVO", "EXERCÍCIO:2022"}, // printed as the list gives it
    };
    for (const Caso& c : casos) {
        const RelatorioLOA& r = *relatorioLOA(c.numero);
        EXPECT_EQ(tituloRelatorioLOA(r, *c.escopo), QString::fromUtf8(c.titulo)) << c.numero;
        EXPECT_EQ(subtituloRelatorioLOA(r, QStringLiteral("2022")), QString::fromUtf8(c.subtitulo)) << c.numero;
    }

    // The colon in the title turns into an underscore, "(UG: 201001)" to "(UG_ 201001)", while the
    // slashes of the folder stay.
    const QString arquivo =
        arquivoPDFLOA(QStringLiteral("/tmp/loa"), tituloRelatorioLOA(*relatorioLOA(3), ug), QStringLiteral("012022"));
    EXPECT_EQ(arquivo, QStringLiteral("/tmp/loa/ANEXO I - DEMONSTRATIVO DA RECEITA E DESPESA (UG_ 201001)_012022.pdf"));
    // A slash in the title has to be replaced before the path is joined; left in, it would make a
    // subfolder and fileName would give only "B_012022.pdf".
    EXPECT_EQ(QFileInfo(arquivoPDFLOA(QStringLiteral("/tmp/loa"), QStringLiteral("A/B"), QStringLiteral("012022")))
                  .fileName(),
              QStringLiteral("A_B_012022.pdf"));
}

TEST(ListaLOA, AnOperatorWithWorkGroupsPrintsOnlyTheSelectedUnit)
{
    EXPECT_TRUE(EscopoLOA::escopoFixado(QStringLiteral("1,3")));
    EXPECT_FALSE(EscopoLOA::escopoFixado(QString()));
    // Groups "1,3" tie the operator to the unit. The call further down has the same flag and unit
    // but no groups, and gives the consolidated scope.
    const EscopoLOA e = EscopoLOA::paraOperador(QStringLiteral("1,3"), false, QStringLiteral("201001"));
    EXPECT_FALSE(e.ehConsolidado());
    EXPECT_EQ(e.unidade(), QStringLiteral("201001"));
    EXPECT_TRUE(EscopoLOA::paraOperador({}, false, QStringLiteral("201001")).ehConsolidado());
    // The unit filter holds a named parameter, so a query that includes it has to bind ug_escopo.
    // The consolidated filter is empty and brings no parameter.
    EXPECT_TRUE(e.filtroDespesa().contains(QStringLiteral(":ug_escopo")));
    EXPECT_TRUE(EscopoLOA::consolidado().filtroDespesa().isEmpty());
}

// Fixture for the PDF runs. It prepares a request without ticked reports, and each test sets
// marcados itself; escopo keeps its default unless the test changes it.
class EmissaoLOA : public PlanejamentoTeste {
protected:
    void SetUp() override
    {
        PlanejamentoTeste::SetUp();
        ctx().AnoLOA = QStringLiteral("2022");
        ctx().NomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
        pedido_.anoLOA = QStringLiteral("2022");
        pedido_.competencia = QStringLiteral("012022");
        pedido_.operador = kOperadorA;
        pedido_.pasta = dir_.path();
    }
    // Google Test creates a new fixture object for each test, so each run writes to its own empty
    // folder, which is deleted with its files when the object goes.
    QTemporaryDir dir_;
    PedidoEmissaoLOA pedido_;
};

TEST_F(EmissaoLOA, MarcarThenPdfWritesTheFirstTwentyInListOrderEmptyPagesIncluded)
{
    pedido_.marcados = relatoriosMarcarLOA();
    // Stands in for the step that prepares a report and returns null for each one. The run must
    // still write a file per ticked report, with a page that says there is no movement.
    const auto semLinhas = [](db::Database&, const RelatorioLOA&, const PedidoEmissaoLOA&) {
        return std::unique_ptr<report::FramedReport>();
    };
    const QStringList arquivos = emitirRelatoriosLOAEmPDF(banco(), pedido_, semLinhas);
    ASSERT_EQ(arquivos.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const QString titulo = tituloRelatorioLOA(*relatorioLOA(i + 1), pedido_.escopo);
        EXPECT_EQ(arquivos[i], arquivoPDFLOA(dir_.path(), titulo, QStringLiteral("012022")));
        ASSERT_TRUE(QFileInfo::exists(arquivos[i])) << arquivos[i].toStdString();
    }
    // Index 7 is report 8, since the files come in list order starting from report 1.
    const QString t = pdfText(arquivos[7]);
    EXPECT_TRUE(contem(t, QStringLiteral("SEM MOVIMENTO"))) << t.toStdString();
    EXPECT_TRUE(contem(t, QStringLiteral("ANEXO II - RESUMO GERAL DAS DESPESAS"))) << t.toStdString();
    // The run takes the ticks off the caller's own request as reports go out, so nothing is left
    // after a complete run.
    EXPECT_TRUE(pedido_.marcados.isEmpty());
}

TEST_F(EmissaoLOA, ListingUnderTheUnitScopePrintsTheWholeEntityAndDeletesOnlyTheOperatorsRows)
{
    dotacao({.proposta = "1234.56"});
    dotacao({.orgao = QStringLiteral("03001"), .proposta = "100.00"});
    banco().execute(QStringLiteral("update TBORGAO set UND_GESTORA = '301001' where CODIGO = '03001'"));
    // Operator B's listings are built beforehand, so that there are rows the run for operator A
    // could wrongly delete.
    GerarDemonstrativoCategoriaEconomica(banco(), QStringLiteral("103"), QStringLiteral("2022"), kModoProposta,
                                         kOperadorB);
    GerarDemonstrativoOrgaoFuncao(banco(), QStringLiteral("110"), QStringLiteral("2022"), kModoProposta, kOperadorB);

    // The listings take no scope: the other unit's 100,00 is in them, under the unit's title.
    const struct {
        int numero;
        const char* rel;
        const char* arquivo;
        // Report 3 shows both organs in one figure, 1234.56 + 100.00 = 1.334,56; report 12 lists
        // them by organ, so each amount is looked for.
        std::vector<const char*> valores;
    } casos[] = {
        {3, "103", "ANEXO I - DEMONSTRATIVO DA RECEITA E DESPESA (UG_ 201001)_", {"1.334,56"}},
        {12, "110", "ANEXO IX - POR ÓRGÃO E FUNÇÃO (UG_ 201001)_", {"1.234,56", "100,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // Has to be set again for each case, because the previous run emptied it.
        pedido_.marcados = {c.numero};
        pedido_.escopo = EscopoLOA::daUnidade(QStringLiteral("201001"));
        const QStringList arquivos = emitirRelatoriosLOAEmPDF(banco(), pedido_);
        ASSERT_EQ(arquivos.size(), 1);
        EXPECT_TRUE(QFileInfo(arquivos[0]).fileName().startsWith(QString::fromUtf8(c.arquivo)))
            << arquivos[0].toStdString();
        const QString t = pdfText(arquivos[0]);
        EXPECT_TRUE(contem(t, QStringLiteral("(UG: 201001)"))) << t.toStdString();
        for (const char* v : c.valores)
            EXPECT_TRUE(contem(t, QString::fromLatin1(v))) << v << t.toStdString();
        const auto linhas = [&](const QString& op) {
            return banco()
                .value(QStringLiteral("select count(*) from TBREL01 where REL = :rel and OPERADOR = :op"),
                       {{"rel", QString::fromLatin1(c.rel)}, {"op", op}})
                .asInt();
        };
        // The listing rows are only working data for the PDF: the run removes operator A's once
        // the file is written and keeps those of B.
        EXPECT_EQ(linhas(kOperadorA), 0);
        EXPECT_GT(linhas(kOperadorB), 0);
    }
}

TEST_F(EmissaoLOA, AFailedOutputStopsTheRunAndLeavesThatReportAndTheLaterOnesTicked)
{
    pedido_.marcados = {1, 6, 9};
    // Fails for report 6 alone, recognised by its title in the file name, and writes the others as
    // real PDFs.
    const auto saida = [](report::Report& r, const QString& arquivo) {
        if (arquivo.contains(QStringLiteral("RESUMO GERAL DA RECEITA")))
            throw std::runtime_error("impressora desligada");
        gravarPDFLOA(r, arquivo);
    };
    EXPECT_THROW(emitirRelatoriosLOA(banco(), pedido_, saida), std::runtime_error);
    // Report 1 was written and lost its tick, 6 failed and 9 was not reached. Since a tick goes
    // only after a successful output, the same request can be run again for the rest.
    EXPECT_EQ(pedido_.marcados, (QSet<int>{6, 9}));
    EXPECT_TRUE(QDir(dir_.path()).exists(QStringLiteral("EVOLUÇÃO DA RECEITA_012022.pdf")));
}

} // namespace

} // namespace tavrin::test
