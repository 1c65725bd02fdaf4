#include "report/PageFrame.h"
#include "report/Render.h"
#include "report/Report.h"

#include "core/Contexto.h"
#include "core/Currency.h"

#include <QRegularExpression>
#include <algorithm>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <gtest/gtest.h>

#include "ContextoRelatorio.h"
#include "PdfTools.h"

using namespace tavrin;
using namespace tavrin::report;

namespace {

// Movements of three accounts: account k has 30 + 10k rows of k,01 + i cents.
std::shared_ptr<MemoryRowSource> movimentos(int contas = 3)
{
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"CONTA", "DATA", "HISTORICO", "VALOR"});
    for (int k = 1; k <= contas; ++k)
        for (int i = 0; i < 30 + 10 * k; ++i)
            rows->addRow({QStringLiteral("%1").arg(k, 5, 10, QChar('0')), QDate(2021, 5, 1 + i % 28),
                          QStringLiteral("Movimento %1.%2").arg(k).arg(i), Currency::fromCents(k * 100 + i + 123456)});
    return rows;
}

Currency somaConta(const MemoryRowSource& r, const QString& conta)
{
    Currency t;
    for (int i = 0; i < r.rowCount(); ++i)
        if (r.value(i, 0).asString() == conta)
            t += r.value(i, 3).asCurrency();
    return t;
}

// A ledger as report code writes it: frame, column header, a group by
// account with its total, the detail and the grand total.
class RelMovimentoConta : public FramedReport {
public:
    RelMovimentoConta() : FramedReport(HeaderVariant::Subtitle)
    {
        frame.dados.tituloRelatorio = "Movimento por Conta";
        frame.pagina->text = "Página: %1 de %2";
        columnHeader.height = 6;
        columnHeader.text(0, 1, 25, 4, "Data", sans(8, true));
        columnHeader.text(25, 1, 120, 4, "Histórico", sans(8, true));
        columnHeader.text(150, 1, 40, 4, "Valor", sans(8, true), Qt::AlignRight);

        Group& g = addGroup("CONTA");
        g.header.height = 6;
        g.header.expression(
            0, 1, 100, 4, [this] { return "Conta: " + row().text("CONTA"); }, sans(9, true));
        g.footer.height = 6;
        totalConta = &g.footer.text(150, 1, 40, 4, {}, sans(8, true), Qt::AlignRight).named("totalConta");
        g.footer.beforePrint = [this](Band&) { totalConta->text = somaGrupo.format(); };
        g.footer.afterPrint = [this](Band&) { somaGrupo = {}; };

        detail.height = 4.5;
        detail.field(0, 0, 25, 4, "DATA");
        detail.field(25, 0, 120, 4, "HISTORICO").named("hist");
        detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", {}, Qt::AlignRight).named("valor");
        detail.beforePrint = [this](Band&) {
            ++detalhes;
            somaGrupo += row().currency("VALOR");
            somaGeral += row().currency("VALOR");
        };

        summary.height = 8;
        totalGeral = &summary.text(150, 2, 40, 4, {}, sans(8, true), Qt::AlignRight).named("totalGeral");
        summary.beforePrint = [this](Band&) { totalGeral->text = somaGeral.format(); };
    }
    Element* totalConta;
    Element* totalGeral;
    Currency somaGrupo, somaGeral;
    int detalhes = 0;

protected:
    void reportStart() override
    {
        somaGrupo = somaGeral = {};
        detalhes = 0;
    }
};

std::vector<const DrawOp*> named(const Document& d, const QString& name, std::vector<int>* pages = nullptr)
{
    std::vector<const DrawOp*> out;
    for (size_t p = 0; p < d.pages.size(); ++p)
        for (const auto& op : d.pages[p].ops)
            if (op.name == name) {
                out.push_back(&op);
                if (pages)
                    pages->push_back(int(p) + 1);
            }
    return out;
}

class ReportEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        contextoDeRelatorio();
        ctx().NotaRodape = "Nota de rodapé";
    }
};

TEST_F(ReportEngine, MultiPageGroupedReportWithTotals)
{
    auto rows = movimentos();
    RelMovimentoConta rel;
    rel.setRows(rows);
    const Document doc = rel.prepare();
    ASSERT_GE(doc.pages.size(), 4u);
    const int n = int(doc.pages.size());

    // every detail row once and in order
    EXPECT_EQ(rel.detalhes, rows->rowCount());
    auto hist = named(doc, "hist");
    ASSERT_EQ(int(hist.size()), rows->rowCount());
    for (int i = 0; i < rows->rowCount(); ++i)
        EXPECT_EQ(hist[size_t(i)]->text, rows->value(i, 2).asString());

    for (int p = 0; p < n; ++p) {
        const Page& pg = doc.pages[size_t(p)];
        SCOPED_TRACE(p + 1);
        // header, repeated column header, page-of-N and footer on every page
        EXPECT_TRUE(pg.findText("PREFEITURA MUNICIPAL DE TESTE"));
        EXPECT_TRUE(pg.findText("Histórico"));
        ASSERT_TRUE(pg.findText("Página: "));
        EXPECT_EQ(pg.findText("Página: ")->text, QStringLiteral("Página: %1 de %2").arg(p + 1).arg(n));
        ASSERT_TRUE(pg.findText("Nota de rodapé"));
        EXPECT_NEAR(pg.findText("Nota de rodapé")->rect.top(), 297 - 10 - 6 + 1.5, 0.01);
        // nothing of the body runs into the footer
        for (const auto& op : pg.ops) {
            if (op.name == "hist" || op.name == "valor" || op.name == "totalConta") {
                EXPECT_LE(op.rect.bottom(), 297 - 10 - 6 + 1e-6) << op.text.toStdString();
            }
        }
        // the column header comes before the first detail of the page
        const DrawOp* ch = pg.findText("Histórico");
        for (const auto& op : pg.ops)
            if (op.name == "hist") {
                EXPECT_GT(op.rect.top(), ch->rect.top());
                break;
            }
    }

    auto totais = named(doc, "totalConta");
    ASSERT_EQ(totais.size(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(totais[size_t(k - 1)]->text, somaConta(*rows, QStringLiteral("0000%1").arg(k)).format());
    Currency geral;
    for (int i = 0; i < rows->rowCount(); ++i)
        geral += rows->value(i, 3).asCurrency();
    auto tg = named(doc, "totalGeral");
    ASSERT_EQ(tg.size(), 1u);
    EXPECT_EQ(tg[0]->text, geral.format());
    EXPECT_TRUE(doc.pages.back().findText(geral.format(u"#,##0.00")));
    // Brazilian separators in the amounts
    EXPECT_TRUE(doc.allText().contains("1.235,57"));

    // laid out again from scratch: the same pages
    EXPECT_EQ(rel.prepare().dump(), doc.dump());
}

TEST_F(ReportEngine, BandHiddenByZeroHeightStillRunsItsHandler)
{
    auto rows = movimentos(1);
    RelMovimentoConta rel;
    rel.setRows(rows);
    int chamadas = 0;
    auto antes = rel.detail.beforePrint;
    rel.detail.beforePrint = [&](Band& b) {
        antes(b);
        ++chamadas;
        b.height = rel.row().index() % 2 ? 0 : 4.5; // odd rows hidden
    };
    int impressas = 0;
    rel.detail.afterPrint = [&](Band& b) { impressas += b.printed() ? 1 : 0; };
    rel.groups()[0].footer.enabled = false; // disabled: no handler, no output
    const Document doc = rel.prepare();
    EXPECT_EQ(chamadas, rows->rowCount());
    EXPECT_EQ(impressas, (rows->rowCount() + 1) / 2);
    auto hist = named(doc, "hist");
    ASSERT_EQ(int(hist.size()), (rows->rowCount() + 1) / 2);
    EXPECT_EQ(hist[1]->text, "Movimento 1.2");
    EXPECT_TRUE(named(doc, "totalConta").empty());
    // the hidden rows still count in the total kept by the report
    EXPECT_EQ(named(doc, "totalGeral")[0]->text, somaConta(*rows, "00001").format());
}

TEST_F(ReportEngine, GroupOnNewPageRestartsPageCounter)
{
    auto rows = movimentos();
    RelMovimentoConta rel;
    Group& g = rel.groups()[0];
    g.startNewPage = true;
    g.restartPageNumber = true;
    g.repeatHeader = true;
    rel.setRows(rows);
    const Document doc = rel.prepare();

    std::vector<int> headerPages;
    std::vector<QString> contaNaPagina(doc.pages.size());
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const auto& op : doc.pages[p].ops)
            if (op.text.startsWith("Conta: "))
                contaNaPagina[p] = op.text;
    // each page names its account (headers repeated), and each account starts a page numbered 1
    QString anterior;
    int esperado = 0;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        ASSERT_FALSE(contaNaPagina[p].isEmpty());
        esperado = contaNaPagina[p] == anterior ? esperado + 1 : 1;
        anterior = contaNaPagina[p];
        EXPECT_EQ(doc.pages[p].number, esperado);
        // page-of-N counts the pages of the account
        int doGrupo = 0;
        for (const auto& c : contaNaPagina)
            doGrupo += c == contaNaPagina[p] ? 1 : 0;
        EXPECT_EQ(doc.pages[p].findText("Página: ")->text,
                  QStringLiteral("Página: %1 de %2").arg(esperado).arg(doGrupo));
    }
    EXPECT_EQ(doc.pages[0].findText("Conta: ")->text, "Conta: 00001");
    // the three totals each end their own account's pages
    std::vector<int> pages;
    auto totais = named(doc, "totalConta", &pages);
    ASSERT_EQ(totais.size(), 3u);
    EXPECT_LT(pages[0], pages[1]);
    EXPECT_LT(pages[1], pages[2]);
}

// Written to PDF as it is laid out, a report reads as its whole document
// does: sections that restart their numbers with "Página: n de N" over each
// section's pages, and a footer with the sheet of all sheets. Without the
// page header on the first page, the first sheet goes out at once and only
// the later ones wait for the count.
TEST_F(ReportEngine, WrittenAsItIsLaidOutItReadsAsTheWholeDocument)
{
    QTemporaryDir pasta;
    for (const bool cabecalhoNaPrimeira : {true, false}) {
        SCOPED_TRACE(cabecalhoNaPrimeira);
        RelMovimentoConta rel;
        rel.frame.relogio = [] { return QDateTime(QDate(2021, 5, 31), QTime(10, 0)); };
        rel.headerOnFirstPage = cabecalhoNaPrimeira;
        Group& g = rel.groups()[0];
        g.startNewPage = true;
        g.restartPageNumber = true;
        rel.pageFooter.pageNumber(100, 0, 90, 4, "Folha %3 de %4");
        rel.setRows(movimentos(4));
        const QString inteiro = pasta.filePath("inteiro.pdf"), corrido = pasta.filePath("corrido.pdf");
        ASSERT_TRUE(writePdf(rel.prepare(), inteiro));
        int paginas = 0;
        ASSERT_TRUE(writePdf(rel, corrido, nullptr, &paginas));
        EXPECT_EQ(paginas, pdfPages(inteiro));
        ASSERT_GT(paginas, 4);
        const QString texto = pdfText(corrido);
        EXPECT_EQ(texto.toStdString(), pdfText(inteiro).toStdString());
        EXPECT_TRUE(texto.contains(QStringLiteral("Folha %1 de %1").arg(paginas)));
        EXPECT_EQ(texto.split('\f').front().contains("Página: "), cabecalhoNaPrimeira);
    }
}

TEST_F(ReportEngine, NestedGroupsBreakInOrder)
{
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"ORGAO", "FONTE", "VALOR"});
    for (auto [o, f, v] :
         {std::tuple{"01", "100", 1}, {"01", "100", 2}, {"01", "200", 3}, {"02", "200", 4}, {"02", "200", 5}})
        rows->addRow({o, f, Currency::fromUnits(v)});
    Report rel;
    rel.setRows(rows);
    QStringList log;
    Group& og = rel.addGroup("ORGAO");
    Group& fg = rel.addGroup([](const Row& r) { return r.text("FONTE"); });
    for (auto* b : {&og.header, &og.footer, &fg.header, &fg.footer, &rel.detail, &rel.summary}) {
        b->height = 5;
        b->beforePrint = [&log, &rel, b](Band&) {
            log << b->name + ":" + rel.row().text("ORGAO") + "/" + rel.row().text("FONTE");
        };
    }
    rel.prepare();
    EXPECT_EQ(log, (QStringList{"groupHeader1:01/100", "groupHeader2:01/100", "detail:01/100", "detail:01/100",
                                "groupFooter2:01/100", "groupHeader2:01/200", "detail:01/200",
                                // the outer break closes and reopens the inner group although FONTE stays 200
                                "groupFooter2:01/200", "groupFooter1:01/200", "groupHeader1:02/200",
                                "groupHeader2:02/200", "detail:02/200", "detail:02/200", "groupFooter2:02/200",
                                "groupFooter1:02/200", "summary:02/200"}));
}

TEST_F(ReportEngine, DetailForcesNewPageAndMemoStretchesAcrossPages)
{
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"TEXTO"});
    QString longo;
    for (int i = 0; i < 1500; ++i)
        longo += QStringLiteral("palavra%1 ").arg(i);
    rows->addRow({"primeira"});
    rows->addRow({longo});
    rows->addRow({"última"});
    Report rel;
    rel.setRows(rows);
    rel.page = PageSetup::a4Landscape(15);
    rel.pageFooter.height = 5;
    rel.pageFooter.pageNumber(0, 0, 100, 4, "Folha %3 de %4", sans(8), Qt::AlignLeft);
    rel.detail.height = 5;
    rel.detail.field(0, 0, rel.page.contentWidth(), 4, "TEXTO").wrapped().named("memo");
    rel.detail.beforePrint = [&](Band&) {
        if (rel.row().text("TEXTO") == "última")
            rel.newPage();
    };
    const Document doc = rel.prepare();
    ASSERT_GE(doc.pages.size(), 3u) << doc.dump().left(3000).toStdString();
    // the memo starts on page 1 right under the first row, goes on over the next pages in order
    QStringList palavras;
    for (const auto& p : doc.pages)
        for (const auto& op : p.ops)
            if (op.name == "memo") {
                EXPECT_LE(op.rect.bottom(), 210 - 15 - 5 + 1e-6);
                EXPECT_NEAR(op.rect.left(), 15, 1e-9);
                palavras += op.text.split(' ', Qt::SkipEmptyParts);
            }
    EXPECT_EQ(palavras.size(), 1502);
    EXPECT_EQ(palavras.join(' '), ("primeira " + longo.trimmed() + " última"));
    // the forced page holds only the last row
    const QString n = QString::number(doc.pages.size());
    EXPECT_EQ(doc.pages.back().texts(), (QStringList{"última", "Folha " + n + " de " + n}));
    EXPECT_EQ(doc.pages.back().orientation, QPageLayout::Landscape);
}

// Five groups of a varying number of rows: 12, 30, 45, 25 and 80 (taller than a page).
std::shared_ptr<MemoryRowSource> gruposDesiguais()
{
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"GRUPO", "VALOR"});
    int g = 0;
    for (int n : {12, 30, 45, 25, 80}) {
        ++g;
        for (int i = 0; i < n; ++i)
            rows->addRow({QStringLiteral("G%1").arg(g), Currency::fromUnits(i + 1)});
    }
    return rows;
}

struct RelGrupos : Report {
    explicit RelGrupos(bool juntos)
    {
        pageHeader.height = 10;
        pageHeader.text(0, 2, 100, 5, "Cabeçalho");
        pageFooter.height = 6;
        pageFooter.pageNumber(0, 1, 50, 4, "Página %1");
        Group& g = addGroup("GRUPO");
        g.keepTogether = juntos;
        g.header.height = 6;
        g.header.expression(0, 1, 100, 4, [this] { return "Grupo " + row().text("GRUPO"); }).named("cab");
        g.footer.height = 6;
        total = &g.footer.text(150, 1, 40, 4, {}).named("total");
        g.footer.beforePrint = [this](Band&) { total->text = row().text("GRUPO") + " " + soma.format(); };
        g.footer.afterPrint = [this](Band&) { soma = {}; };
        detail.height = 4.5;
        detail.field(0, 0, 40, 4, "GRUPO").named("linha");
        detail.beforePrint = [this](Band&) { soma += row().currency("VALOR"); };
    }
    Element* total;
    Currency soma;
};

// Pages on which each group's header, rows and footer were printed.
std::map<QString, std::set<int>> paginasPorGrupo(const Document& d)
{
    std::map<QString, std::set<int>> out;
    for (size_t p = 0; p < d.pages.size(); ++p)
        for (const auto& op : d.pages[p].ops) {
            if (op.name == "cab")
                out[op.text.mid(6)].insert(int(p));
            if (op.name == "linha")
                out[op.text].insert(int(p));
            if (op.name == "total")
                out[op.text.section(' ', 0, 0)].insert(int(p));
        }
    return out;
}

TEST_F(ReportEngine, KeepTogetherMovesAGroupThatDoesNotFitToTheNextPage)
{
    auto rows = gruposDesiguais();
    RelGrupos solto(false);
    solto.setRows(rows);
    const Document d1 = solto.prepare();
    // the fixture splits a group that fits on a page when nothing keeps it together
    const auto p1 = paginasPorGrupo(d1);
    ASSERT_GT(p1.at("G3").size(), 1u);

    RelGrupos juntos(true);
    juntos.setRows(rows);
    const Document d = juntos.prepare();
    const auto p = paginasPorGrupo(d);
    for (const char* g : {"G1", "G2", "G3", "G4"}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(p.at(g).size(), 1u);
    }
    EXPECT_EQ(*p.at("G3").begin(), 1);
    // G4 no longer fits under G3 either; G5, taller than a page, begins right after G4
    EXPECT_EQ(*p.at("G4").begin(), 2);
    EXPECT_EQ(*p.at("G5").begin(), 2);
    EXPECT_GT(p.at("G5").size(), 1u);
    // totals as the handlers kept them, rows in order, page tops and footers on every page
    QStringList totais, linhas;
    for (const auto& pg : d.pages) {
        ASSERT_TRUE(pg.findText("Cabeçalho"));
        for (const auto& op : pg.ops) {
            if (op.name == "total")
                totais << op.text;
            if (op.name == "linha")
                linhas << op.text;
            if (op.name == "linha" || op.name == "total") {
                EXPECT_LE(op.rect.bottom(), 297 - 10 - 6 + 1e-6);
            }
        }
    }
    EXPECT_EQ(totais, (QStringList{"G1 78,00", "G2 465,00", "G3 1.035,00", "G4 325,00", "G5 3.240,00"}));
    EXPECT_EQ(linhas.size(), rows->rowCount());
    for (int i = 0; i < rows->rowCount(); ++i)
        EXPECT_EQ(linhas[i], rows->value(i, 0).asString());
    for (size_t i = 0; i < d.pages.size(); ++i)
        EXPECT_EQ(d.pages[i].findText("Página ")->text, QStringLiteral("Página %1").arg(i + 1));
}

// However many rows fill the last page, the summary (the signatures) goes
// on a page with a row: when it does not fit under the last row, that row
// goes on with it; without the option some counts leave the summary alone
// under the column header of a page of its own.
TEST_F(ReportEngine, TheSummaryKeepsTheLastRowWithItOnItsPage)
{
    const auto paginas = [](bool comUltimaLinha, int linhas) {
        auto rows = std::make_shared<MemoryRowSource>(QStringList{"N"});
        for (int i = 0; i < linhas; ++i)
            rows->addRow({QString::number(i + 1)});
        Report rel;
        rel.summaryWithLastRow = comUltimaLinha;
        rel.pageHeader.height = 10;
        rel.pageHeader.text(0, 2, 100, 5, "Cabeçalho");
        rel.columnHeader.height = 6;
        rel.columnHeader.text(0, 1, 100, 4, "Coluna");
        rel.detail.height = 5;
        rel.detail.field(0, 0.5, 40, 4, "N").named("linha");
        rel.summary.height = 30;
        rel.summary.text(0, 20, 100, 4, "ASSINATURA").named("assinatura");
        rel.setRows(rows);
        return rel.prepare();
    };
    const auto temLinha = [](const Page& pg) {
        return std::any_of(pg.ops.begin(), pg.ops.end(), [](const DrawOp& op) { return op.name == "linha"; });
    };
    bool sozinha = false;
    for (int linhas = 40; linhas <= 60; ++linhas) {
        SCOPED_TRACE(linhas);
        for (const auto& pg : paginas(false, linhas).pages)
            sozinha = sozinha || (pg.findText("ASSINATURA") && !temLinha(pg));
        const Document d = paginas(true, linhas);
        QStringList impressas;
        for (const auto& pg : d.pages) {
            for (const auto& op : pg.ops)
                if (op.name == "linha")
                    impressas << op.text;
            if (pg.findText("ASSINATURA"))
                EXPECT_TRUE(temLinha(pg)) << "página " << pg.number;
        }
        ASSERT_EQ(impressas.size(), linhas);
        for (int i = 0; i < linhas; ++i)
            EXPECT_EQ(impressas[i], QString::number(i + 1));
        EXPECT_TRUE(d.pages.back().findText("ASSINATURA"));
    }
    EXPECT_TRUE(sozinha);
}

TEST_F(ReportEngine, ChildBandPrintsRightAfterItsParent)
{
    auto rows = movimentos(1);
    Report rel;
    rel.setRows(rows);
    rel.detail.height = 5;
    rel.detail.field(0, 0, 100, 4, "HISTORICO").named("pai");
    Band& filho = rel.detail.child();
    filho.height = 4;
    filho.expression(10, 0, 100, 4, [&] { return "Complemento de " + rel.row().text("HISTORICO"); }).named("filho");
    // the child decides for itself: every third row has no complement
    filho.beforePrint = [&](Band& b) { b.height = rel.row().index() % 3 == 2 ? 0 : 4; };
    Group& g = rel.addGroup("CONTA");
    g.footer.height = 5;
    g.footer.text(0, 0, 100, 4, "Total da conta").named("rodape");
    g.footer.child().height = 4;
    g.footer.child().text(0, 0, 100, 4, "Linha após o total").named("aposTotal");
    // a page footer's child sits under it, above the margin, and the body stays above both
    rel.pageFooter.height = 5;
    rel.pageFooter.pageNumber(0, 0, 50, 4, "Página %1").named("pagina");
    rel.pageFooter.child().height = 4;
    rel.pageFooter.child().text(0, 0, 100, 4, "Sob o rodapé").named("sobRodape");
    const Document doc = rel.prepare();
    ASSERT_GT(doc.pages.size(), 1u);
    for (const auto& pg : doc.pages)
        for (const auto& op : pg.ops) {
            if (op.name == "pai" || op.name == "filho") {
                EXPECT_LE(op.rect.bottom(), 297 - 10 - 9 + 1e-6);
            }
            if (op.name == "pagina") {
                EXPECT_NEAR(op.rect.top(), 297 - 10 - 9, 1e-9);
            }
            if (op.name == "sobRodape") {
                EXPECT_NEAR(op.rect.top(), 297 - 10 - 4, 1e-9);
            }
        }

    int filhos = 0;
    for (const auto& pg : doc.pages) {
        const DrawOp* anterior = nullptr;
        for (const auto& op : pg.ops) {
            if (op.name == "filho") {
                ++filhos;
                ASSERT_TRUE(anterior);
                EXPECT_EQ(anterior->name, "pai");
                EXPECT_EQ(op.text, "Complemento de " + anterior->text);
                EXPECT_NEAR(op.rect.top(), anterior->rect.top() + 5, 1e-9);
            }
            if (op.name == "aposTotal") {
                ASSERT_TRUE(anterior);
                EXPECT_EQ(anterior->name, "rodape");
                EXPECT_NEAR(op.rect.top(), anterior->rect.top() + 5, 1e-9);
            }
            if (op.kind == DrawOp::Kind::Text)
                anterior = &op;
        }
    }
    EXPECT_EQ(filhos, rows->rowCount() - rows->rowCount() / 3);
    EXPECT_TRUE(doc.pages.back().findText("Linha após o total"));

    // a disabled parent takes its child with it
    rel.detail.enabled = false;
    EXPECT_FALSE(rel.prepare().allText().contains("Complemento"));
}

TEST_F(ReportEngine, FontColourAndBandBackground)
{
    auto rows = movimentos(1);
    Report rel;
    rel.setRows(rows);
    const QColor fundo(0xE6, 0xF2, 0xFF), vermelho(Qt::red);
    rel.detail.height = 5;
    rel.detail.field(0, 0, 100, 4, "HISTORICO").named("hist");
    rel.detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", sans(12, true), Qt::AlignRight)
        .named("valor")
        .colored(vermelho);
    // alternate rows shaded, as the system's grids and listings do
    rel.detail.beforePrint = [&](Band& b) { b.background = rel.row().index() % 2 ? QColor() : fundo; };
    const Document doc = rel.prepare();
    const Page& pg = doc.pages[0];

    std::vector<const DrawOp*> fills;
    for (const auto& op : pg.ops) {
        if (op.kind == DrawOp::Kind::Fill)
            fills.push_back(&op);
        if (op.name == "valor") {
            EXPECT_EQ(op.font.color, vermelho);
        }
        if (op.name == "hist") {
            EXPECT_EQ(op.font.color, QColor(Qt::black));
        }
    }
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0]->fill, fundo);
    EXPECT_EQ(fills[0]->rect, QRectF(10, 10, 190, 5));
    EXPECT_EQ(fills[1]->rect, QRectF(10, 20, 190, 5));
    // the background is drawn before (under) the band's texts
    EXPECT_EQ(&pg.ops.front(), fills[0]);
    EXPECT_TRUE(doc.dump().contains("fill 10.0,10.0 190.0x5.0 #e6f2ff"));
    EXPECT_TRUE(doc.dump().contains("#ff0000] R \"1.235,57\""));

    // painted: the shaded band in its colour, the amount in red, the plain row white
    const QImage img = renderPage(pg, 100);
    const auto px = [&](double xMm, double yMm) {
        return img.pixelColor(qRound(xMm * 100 / 25.4), qRound(yMm * 100 / 25.4));
    };
    EXPECT_EQ(px(150, 14.5), fundo);
    EXPECT_EQ(px(150, 19.5), QColor(Qt::white));
    int vermelhos = 0;
    for (int y = qRound(10 * 100 / 25.4); y < qRound(15 * 100 / 25.4); ++y)
        for (int x = qRound(170 * 100 / 25.4); x < qRound(200 * 100 / 25.4); ++x) {
            const QColor c = img.pixelColor(x, y);
            vermelhos += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(vermelhos, 20);
}

// A one-line description stops before the next column of its line: cut with
// an ellipsis where it would run over, kept whole where it fits or where
// nothing follows it; a wrapped one wraps to its own width.
TEST_F(ReportEngine, ALongDescriptionStopsBeforeTheNextColumn)
{
    const QString longa = QString(QStringLiteral("DESCRIÇÃO MUITO LONGA ")).repeated(10).left(200);
    ASSERT_EQ(longa.size(), 200);
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"DESCR"});
    rows->addRow({longa});
    rows->addRow({QStringLiteral("Curta")});
    Report rel;
    rel.setRows(rows);
    rel.detail.height = 12;
    rel.detail.field(0, 0, 60, 4, "DESCR").named("descr");
    rel.detail.text(100, 0, 30, 4, "1.234,56", sans(8), Qt::AlignRight).named("valor");
    rel.detail.field(0, 4, 60, 4, "DESCR").named("sozinha");
    rel.detail.field(0, 8, 60, 4, "DESCR").wrapped().named("quebrada");
    const Document doc = rel.prepare();
    QStringList descricoes, sozinhas;
    for (const auto& p : doc.pages)
        for (const auto& op : p.ops) {
            if (op.name == "descr") {
                descricoes << op.text;
                EXPECT_LE(op.rect.left() + textWidth(op.text, op.font), op.rect.left() + 100 + 1e-6);
            } else if (op.name == "sozinha") {
                sozinhas << op.text;
            } else if (op.name == "quebrada") {
                EXPECT_LE(textWidth(op.text, op.font), 60 + 1e-6) << op.text.toStdString();
            }
        }
    ASSERT_EQ(descricoes.size(), 2);
    EXPECT_TRUE(descricoes[0].endsWith(QChar(0x2026))) << descricoes[0].toStdString();
    EXPECT_TRUE(longa.startsWith(descricoes[0].chopped(1)));
    EXPECT_EQ(descricoes[1], "Curta");
    EXPECT_EQ(sozinhas, (QStringList{longa, "Curta"}));
    EXPECT_EQ(elideText(longa, sans(8), 1000), longa);
}

// A label a handler rewrites (or widens) between rows is measured again:
// whether it is cut follows its text and box of the moment, not the first.
TEST_F(ReportEngine, ALabelRewrittenByAHandlerIsMeasuredAgain)
{
    const QString longa = QString(QStringLiteral("RÓTULO MUITO LONGO ")).repeated(10);
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"DESCR", "LARGURA"});
    for (const auto& [texto, largura] : {std::pair{longa, 1000},
                                         {longa, 60},
                                         {QStringLiteral("Curto"), 1000},
                                         {QStringLiteral("Curto"), 60},
                                         {longa, 60}})
        rows->addRow({texto, largura});
    Report rel;
    rel.setRows(rows);
    rel.detail.height = 5;
    Element& rotulo = rel.detail.text(0, 0, 60, 4, {}).named("rotulo");
    rel.detail.text(100, 0, 30, 4, "1.234,56", sans(8), Qt::AlignRight);
    rel.detail.beforePrint = [&](Band&) {
        rotulo.text = rel.row().text(QStringLiteral("DESCR"));
        rotulo.rect.setWidth(double(rel.row().integer(QStringLiteral("LARGURA"))));
    };
    QStringList lidos;
    for (const auto& p : rel.prepare().pages)
        for (const auto& op : p.ops)
            if (op.name == "rotulo")
                lidos << op.text;
    ASSERT_EQ(lidos.size(), 5);
    const QString cortado = lidos[1];
    EXPECT_TRUE(cortado.endsWith(QChar(0x2026))) << cortado.toStdString();
    EXPECT_TRUE(longa.startsWith(cortado.chopped(1)));
    EXPECT_EQ(lidos, (QStringList{longa, cortado, "Curto", "Curto", cortado}));
}

// Wrapping keeps every word in order and fills each line as far as it goes:
// a line fits its width and would not with the next line's first word.
TEST_F(ReportEngine, WrappedLinesFitAndTakeEveryWordThatFits)
{
    const QString declaracao = QStringLiteral(
        "        Pela presente Guia de Despesa declara-se que fica autorizado, a Tesouraria desta Entidade, a pagar "
        "ao credor acima citado, a importância de R$ 1.234.567,89 (um milhão, duzentos e trinta e quatro mil, "
        "quinhentos e sessenta e sete reais e oitenta e nove centavos).");
    const struct {
        Font fonte;
        double largura;
    } casos[] = {{sans(8), 60}, {sans(10, true), 120}, {mono(9), 45}, {sans(7), 190}};
    for (const auto& c : casos) {
        const QStringList linhas = wrapText(declaracao, c.fonte, c.largura);
        SCOPED_TRACE(c.largura);
        ASSERT_GT(linhas.size(), 1);
        EXPECT_EQ(linhas.join(u' ').split(u' ', Qt::SkipEmptyParts), declaracao.split(u' ', Qt::SkipEmptyParts));
        for (int i = 0; i < linhas.size(); ++i) {
            EXPECT_LE(textWidth(linhas[i], c.fonte), c.largura + 1e-6) << linhas[i].toStdString();
            if (i + 1 < linhas.size()) {
                const QString seguinte = linhas[i] + u' ' + linhas[i + 1].section(u' ', 0, 0);
                EXPECT_GT(textWidth(seguinte, c.fonte), c.largura) << seguinte.toStdString();
            }
        }
    }
}

} // namespace
