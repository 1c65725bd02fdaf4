#include "report/PageFrame.h"
#include "report/Render.h"
#include "report/forms/ReportOutput.h"

#include "core/Contexto.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ContextoRelatorio.h"

#include "PdfTools.h"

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
    const QString path = pdfFileName(dir.filePath("saida"), "Relação de Receitas 01/05/2021 à 31/05/2021", "052021", "00012");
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
    QTimer::singleShot(200, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    showPreview(prep, "Prévia");
    EXPECT_GE(preparos, 1);
    // accumulators start from zero on every layout
    EXPECT_EQ(total, "Total: 1.234.517,46");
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
        for (int x = 0; x < img.width(); ++x) escuros += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 100);
}

} // namespace
