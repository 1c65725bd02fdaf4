#include "report/CompositeReport.h"
#include "report/PageFrame.h"
#include "report/forms/ReportPreview.h"
#include "report/Render.h"
#include "report/forms/ReportOutput.h"

#include "core/Contexto.h"
#include "core/Currency.h"

#include <QApplication>
#include <QPrinter>
#include <QFile>
#include <QWidget>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ContextoRelatorio.h"

#include "PdfTools.h"
#include "QuandoAbrir.h"

using namespace tavrin;
using namespace tavrin::report;

namespace {

class Lista : public FramedReport {
public:
    Lista() : FramedReport(HeaderVariant::Competencia)
    {
        frame.dados.tituloRelatorio = "Relação de Receitas Orçamentárias";
        detail.height = 5;
        detail.field(0, 0, 100, 4, "DESCRICAO");
        detail.field(100, 0, 40, 4, "CODIGO", "0000000", mono(8));
        detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", {}, Qt::AlignRight);
        summary.height = 6;
        total = &summary.text(150, 1, 40, 4, {}, sans(8, true), Qt::AlignRight);
        detail.afterPrint = [this](Band&) { soma += row().currency("VALOR"); };
        summary.beforePrint = [this](Band&) { total->text = "Total: " + soma.format(u"#,##0.00"); };
    }
    Element* total;
    Currency soma;

protected:
    void reportStart() override { soma = {}; }
};

class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        contextoDeRelatorio();
        ctx().ImprimirDataHora = true;
        rows = std::make_shared<MemoryRowSource>(QStringList{"DESCRICAO", "CODIGO", "VALOR"});
        rows->addRow({"IPTU", 1112, Currency::fromCents(123456789)});
        rows->addRow({"ISS", 1113, Currency::fromCents(-5050)});
        rows->addRow({"Taxa de coleta", 1121, Currency::fromCents(7)});
    }
    std::shared_ptr<MemoryRowSource> rows;
};

TEST_F(ReportOutput, PdfAtExactPathHoldsHeaderAmountsAndFooter)
{
    QTemporaryDir dir;
    Lista rel;
    rel.setRows(rows);
    const QString path =
        pdfFileName(dir.filePath("saida"), "Relação de Receitas 01/05/2021 à 31/05/2021", "052021", "00012");
    EXPECT_EQ(path, dir.filePath("saida/Relação de Receitas 01-05-2021 à 31-05-2021_052021_00012.pdf"));
    QString erro;
    ASSERT_TRUE(writePdf(rel.prepare(), path, &erro)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(path + ".part"));
    const QString t = pdfText(path);
    for (const char* s : {"ESTADO DA PARAIBA", "PREFEITURA MUNICIPAL DE TESTE", "Relação de Receitas Orçamentárias",
                          "COMPETÊNCIA: 05/2021", "Página: 1", "1.234.567,89", "-50,50", "0,07", "0001112",
                          "Total: 1.234.517,46", "Rodapé da entidade Data de emissão: "})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // the PDF places the text where the layout measured it: the amount ends on
    // the right edge of its column (10 + 150 + 40 mm) and is as wide as measured
    QProcess bbox;
    bbox.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
    bbox.waitForFinished(30000);
    const auto m = QRegularExpression(R"re(xMin="([\d.]+)"[^>]*xMax="([\d.]+)"[^>]*>1\.234\.567,89<)re")
                       .match(QString::fromUtf8(bbox.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    const double pt = 72 / 25.4;
    EXPECT_NEAR(m.captured(2).toDouble(), 200 * pt, 0.2);
    EXPECT_NEAR(m.captured(2).toDouble() - m.captured(1).toDouble(), textWidth("1.234.567,89", sans(8)) * pt, 0.2);
    EXPECT_EQ(QFontInfo(sans(8).qfont()).family(), kSansFamily);
    EXPECT_EQ(QFontInfo(mono(8).qfont()).family(), kMonoFamily);

    // the fonts travel inside the file
    QProcess fonts;
    fonts.start("pdffonts", {path});
    fonts.waitForFinished(30000);
    const QString f = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(f.contains("LiberationSans")) << f.toStdString();
    EXPECT_TRUE(f.contains("LiberationMono")) << f.toStdString();
    for (const QString& l : f.split('\n'))
        if (l.startsWith("Liberation")) {
            EXPECT_TRUE(l.contains(QRegularExpression("Identity-H\\s+yes"))) << l.toStdString();
        }
}

TEST_F(ReportOutput, CompositeOfReportsAndMixedOrientation)
{
    QTemporaryDir dir;
    Lista rel;
    rel.setRows(rows);
    TQr_Emi_SemMovimentacao vazio("Despesas Extraorçamentárias");
    Report cheque;
    cheque.page = PageSetup::noMargins({180, 80}, QPageLayout::Landscape);
    cheque.title.height = 80;
    cheque.title.text(140, 8.5, 35, 5, "***1.234,56***", mono(10, true), Qt::AlignRight);
    Document d = rel.prepare();
    d.append(vazio.prepare());
    const Document c = cheque.prepare();
    // a sheet without margins: fields sit at their millimetres from the corner
    ASSERT_EQ(c.pages.size(), 1u);
    EXPECT_EQ(c.pages[0].ops[0].rect, QRectF(140, 8.5, 35, 5));
    d.append(c);
    const QString path = dir.filePath("composto.pdf");
    ASSERT_TRUE(writePdf(d, path));
    EXPECT_EQ(pdfPages(path), 3);
    const QString t = pdfText(path);
    EXPECT_TRUE(t.contains("SEM MOVIMENTAÇÃO!"));
    EXPECT_TRUE(t.contains("Despesas Extraorçamentárias"));
    EXPECT_TRUE(t.contains("***1.234,56***"));
    EXPECT_TRUE(t.indexOf("Total:") < t.indexOf("SEM MOVIMENTAÇÃO!"));

    // output by destination: "2" writes the PDF, anything unknown outputs nothing
    const QString viaEmitir = dir.filePath("emitir.pdf");
    EXPECT_TRUE(emitir(rel, "2", viaEmitir));
    EXPECT_EQ(pdfPages(viaEmitir), 1);
    EXPECT_FALSE(emitir(rel, "3", dir.filePath("nao.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("nao.pdf")));

    // an empty report without print-if-empty gives no pages and no file
    Lista nada;
    nada.printIfEmpty = false;
    nada.setRows(std::make_shared<MemoryRowSource>(QStringList{"DESCRICAO"}));
    QString erro;
    EXPECT_FALSE(writePdf(nada.prepare(), dir.filePath("nada.pdf"), &erro));
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.pdf")));
}

TEST_F(ReportOutput, PreviewLaysTheReportOutAgain)
{
    Lista rel;
    rel.setRows(rows);
    int preparos = 0;
    QString total;
    Preparer prep = [&] {
        ++preparos;
        Document d = rel.prepare();
        total = rel.total->text;
        return d;
    };
    test::quandoAbrir(QStringLiteral("ReportPreview"), [](QWidget* w) { w->close(); });
    showPreview(prep, "Prévia");
    EXPECT_GE(preparos, 1);
    // accumulators start from zero on every layout
    EXPECT_EQ(total, "Total: 1.234.517,46");
}

// Width over height of every page of a PDF, from pdfinfo.
std::vector<double> pdfPageShapes(const QString& path)
{
    QProcess p;
    p.start("pdfinfo", {"-f", "1", "-l", "99", path});
    p.waitForFinished(30000);
    std::vector<double> out;
    const QRegularExpression re(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))");
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (auto m = re.match(l); m.hasMatch())
            out.push_back(m.captured(1).toDouble() / m.captured(2).toDouble());
    return out;
}

TEST_F(ReportOutput, CompositeNumbersAcrossPartsAndKeepsLandscapeInPreviewAndPrint)
{
    Lista lista;
    lista.setRows(rows);
    lista.frame.pagina->text = "Página: %1 de %2";
    // a landscape part of three pages
    auto linhas = std::make_shared<MemoryRowSource>(QStringList{"TEXTO"});
    for (int i = 0; i < 90; ++i)
        linhas->addRow({QStringLiteral("Linha %1").arg(i + 1)});
    Report paisagem;
    paisagem.page = PageSetup::a4Landscape();
    paisagem.setRows(linhas);
    paisagem.pageFooter.height = 6;
    paisagem.pageFooter.pageNumber(0, 1, 100, 4, "Página: %1 de %2", sans(8), Qt::AlignLeft);
    paisagem.detail.height = 5;
    paisagem.detail.field(0, 0, 100, 4, "TEXTO");
    TQr_Emi_SemMovimentacao vazio("Despesas Extraorçamentárias");
    vazio.frame.pagina->text = "Página: %1 de %2";

    CompositeReport todos;
    todos.add(lista);
    todos.add(paisagem);
    todos.add(vazio);
    const Document d = todos.prepare();
    ASSERT_EQ(d.pages.size(), 5u);
    for (size_t i = 0; i < d.pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(d.pages[i].findText("Página: "));
        EXPECT_EQ(d.pages[i].findText("Página: ")->text, QStringLiteral("Página: %1 de 5").arg(i + 1));
        EXPECT_EQ(d.pages[i].orientation, i >= 1 && i <= 3 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // laid out again: the same pages; each part may keep its own numbering instead
    EXPECT_EQ(todos.prepare().dump(), d.dump());
    todos.continuousNumbering = false;
    const Document proprio = todos.prepare();
    QStringList numeros;
    for (const auto& pg : proprio.pages)
        numeros << pg.findText("Página: ")->text;
    EXPECT_EQ(numeros,
              (QStringList{"Página: 1 de 1", "Página: 1 de 3", "Página: 2 de 3", "Página: 3 de 3", "Página: 1 de 1"}));
    todos.continuousNumbering = true;

    // the preview shows the landscape sheets lying down
    ReportPreview preview(todos.preparer(), "Prévia");
    ASSERT_EQ(preview.document().pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const QRectF r = preview.pageRect(i);
        EXPECT_EQ(r.width() > r.height(), i >= 1 && i <= 3);
        EXPECT_NEAR(r.width() / r.height(), i >= 1 && i <= 3 ? 297.0 / 210 : 210.0 / 297, 0.01);
    }
    const double largura = preview.pageRect(1).width();
    preview.setZoom(preview.zoom() * 2);
    EXPECT_NEAR(preview.pageRect(1).width(), 2 * largura, 1);

    // printing from the preview: a printer writing a file stands in for the real one
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    ASSERT_TRUE(preview.printTo(printer));
    EXPECT_EQ(pdfPages(dir.filePath("impresso.pdf")), 5);
    const auto formas = pdfPageShapes(dir.filePath("impresso.pdf"));
    ASSERT_EQ(formas.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(formas[size_t(i)] > 1, i >= 1 && i <= 3) << i + 1;
    const QString t = pdfText(dir.filePath("impresso.pdf"));
    EXPECT_TRUE(t.contains("Página: 4 de 5"));
    EXPECT_TRUE(t.contains("Linha 90"));
}

TEST_F(ReportOutput, PagePicture)
{
    Lista rel;
    rel.setRows(rows);
    const Document d = rel.prepare();
    const QImage img = renderPage(d.pages[0], 50);
    EXPECT_EQ(img.size(), QSize(413, 585));
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            escuros += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 100);
}

} // namespace
