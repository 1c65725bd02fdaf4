// The report layer's PDF writer against Qt's: the same laid-out page written
// by both reads back with the same words at the same places (poppler's
// pdftotext -bbox) and rasterizes to the same picture (pdftoppm), and the
// layout's elision of a long text is Qt's own.
#include "report/PdfWriter.h"
#include "report/Render.h"
#include "report/Report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace tavrin::report;

namespace {

// The page as Qt's own PDF writer draws it: the painter of the preview and
// the printer on a 1200 dpi PDF device.
bool escreverPdfPeloQt(const Document& doc, const QString& caminho)
{
    QPdfWriter w(caminho);
    w.setResolution(1200);
    return paintDocument(doc, w);
}

struct PalavraPdf {
    QString texto;
    double xMin, yMin, xMax;
};

std::vector<PalavraPdf> palavrasPdfEscritor(const QString& caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<PalavraPdf> out;
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        out.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return out;
}

QImage rasterPdfEscritor(const QString& caminho, const QString& prefixo)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), caminho, prefixo});
    p.waitForFinished(30000);
    return QImage(prefixo + QStringLiteral(".png"));
}

DrawOp textoEscritor(double x, double y, double w, const QString& t, const Font& f, int align = Qt::AlignLeft)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.rect = QRectF(x, y, w, 4);
    op.text = t;
    op.font = f;
    op.align = align;
    return op;
}

// The texts a report sets, each kind of them once: plain Latin in every
// alignment, accents, the ellipsis of a cut text, the fixed-width font,
// bold and italic, the texts the glyph table does not set (a combining
// accent, a tab, a character the font lacks, other scripts) and every
// printable ASCII character.
Page paginaDeTextos()
{
    Page p;
    Font italica = sans(8);
    italica.italic = true;
    Font azul = sans(9, true);
    azul.color = Qt::blue;
    const struct {
        QString texto;
        Font font;
        int align;
    } casos[] = {
        {QStringLiteral("Relação de Receitas Orçamentárias"), sans(8), Qt::AlignLeft},
        {QStringLiteral("1.234.567,89"), sans(8), Qt::AlignRight},
        {QStringLiteral("-50,50"), sans(7), Qt::AlignRight},
        {QStringLiteral("COMPETÊNCIA: 05/2021"), sans(10, true), Qt::AlignHCenter},
        {QStringLiteral("Código 0001112 ÇÃÕÚ"), mono(8), Qt::AlignLeft},
        {QStringLiteral("Fornecedor de nome compri…"), sans(7), Qt::AlignLeft},
        {QStringLiteral("Histórico em itálico – “aspas”"), italica, Qt::AlignLeft},
        {QStringLiteral("Total azul"), azul, Qt::AlignRight},
        {QStringLiteral("Cafe\u0301 combinado"), sans(8), Qt::AlignLeft},
        {QStringLiteral("Boneco \u2603 de neve"), sans(8), Qt::AlignLeft},
        {QStringLiteral("Ελληνικά и кириллица"), sans(8), Qt::AlignRight},
        {QStringLiteral("Justificado à esquerda"), sans(8), Qt::AlignJustify},
        // Every printable ASCII character: among their glyph numbers are
        // the bytes a string of the page escapes ( "(", ")", "\\", CR).
        {QStringLiteral("!\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"), sans(8), Qt::AlignLeft},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), sans(8), Qt::AlignLeft},
    };
    double y = 10;
    for (const auto& c : casos) {
        p.ops.push_back(textoEscritor(20, y, 150, c.texto, c.font, c.align));
        y += 8;
    }
    return p;
}

} // namespace

TEST(PdfWriterReport, TextsReadBackAsQtWritesThem)
{
    QTemporaryDir dir;
    Document doc;
    doc.pages.push_back(paginaDeTextos());
    Page paisagem = paginaDeTextos();
    paisagem.size = QSizeF(297, 210);
    paisagem.orientation = QPageLayout::Landscape;
    doc.pages.push_back(paisagem);
    const QString nosso = dir.filePath(QStringLiteral("nosso.pdf")), qt = dir.filePath(QStringLiteral("qt.pdf"));
    QString erro;
    ASSERT_TRUE(writePdf(doc, nosso, &erro)) << erro.toStdString();
    ASSERT_TRUE(escreverPdfPeloQt(doc, qt));

    const auto esperadas = palavrasPdfEscritor(qt);
    const auto lidas = palavrasPdfEscritor(nosso);
    ASSERT_GT(esperadas.size(), 40u);
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (size_t i = 0; i < lidas.size(); ++i) {
        EXPECT_EQ(lidas[i].texto, esperadas[i].texto) << i;
        EXPECT_NEAR(lidas[i].xMin, esperadas[i].xMin, 0.1) << lidas[i].texto.toStdString();
        EXPECT_NEAR(lidas[i].xMax, esperadas[i].xMax, 0.1) << lidas[i].texto.toStdString();
        EXPECT_NEAR(lidas[i].yMin, esperadas[i].yMin, 0.1) << lidas[i].texto.toStdString();
    }

    // Readers find every object where the file's index says it is (poppler
    // would rebuild a wrong index without a word).
    QFile arquivo(nosso);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    const qsizetype inicioIndice = bytes.mid(bytes.lastIndexOf("startxref\n") + 10).split('\n').front().toLongLong();
    ASSERT_TRUE(bytes.mid(inicioIndice).startsWith("xref\n0 "));
    const QList<QByteArray> indice = bytes.mid(inicioIndice).split('\n');
    const int objetos = indice[1].split(' ')[1].toInt();
    ASSERT_GT(objetos, 10);
    for (int n = 1; n < objetos; ++n) {
        const QByteArray entrada = indice[2 + n];
        ASSERT_TRUE(entrada.endsWith(" 00000 n ")) << entrada.toStdString();
        EXPECT_TRUE(bytes.mid(entrada.left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj")) << n;
    }

    // Sheets of their own size and turn; the fonts travel in the file with their texts.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), nosso});
    info.waitForFinished(30000);
    const QString i = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(i.contains(QRegularExpression(QStringLiteral(R"(Page\s+1 size:\s+595 x 842)")))) << qPrintable(i);
    EXPECT_TRUE(i.contains(QRegularExpression(QStringLiteral(R"(Page\s+2 size:\s+842 x 595)")))) << qPrintable(i);
    QProcess fontes;
    fontes.start(QStringLiteral("pdffonts"), {nosso});
    fontes.waitForFinished(30000);
    const QStringList linhas = QString::fromUtf8(fontes.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const char* nome :
         {"LiberationSans ", "LiberationSans-Bold ", "LiberationSans-Italic ", "LiberationMono ", "DejaVuSans "}) {
        const auto l = std::find_if(linhas.begin(), linhas.end(),
                                    [&](const QString& l) { return l.startsWith(QLatin1String(nome)); });
        ASSERT_NE(l, linhas.end()) << nome << "\n" << qPrintable(linhas.join('\n'));
        EXPECT_TRUE(l->contains(QRegularExpression(QStringLiteral(R"(CID TrueType\s+Identity-H\s+yes\s+\S+\s+yes)"))))
            << qPrintable(*l);
    }
}

TEST(PdfWriterReport, LinesFillsAndPicturesLookAsQtDrawsThem)
{
    QTemporaryDir dir;
    Page p;
    const auto op = [&](DrawOp::Kind k, QRectF r) {
        DrawOp o;
        o.kind = k;
        o.rect = r;
        return o;
    };
    DrawOp faixa = op(DrawOp::Kind::Fill, QRectF(10, 20, 190, 12));
    faixa.fill = QColor(200, 200, 200);
    p.ops.push_back(faixa);
    p.ops.push_back(op(DrawOp::Kind::Line, QRectF(10, 40, 190, 0)));
    DrawOp grossa = op(DrawOp::Kind::Line, QRectF(100, 50, 0, 80));
    grossa.penWidth = 1.5;
    p.ops.push_back(grossa);
    p.ops.push_back(op(DrawOp::Kind::Frame, QRectF(20, 140, 80, 60)));
    // A logo with a transparent part, in a box of another shape, on two pages.
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter pintor(&logo);
        pintor.fillRect(QRect(0, 0, 60, 60), Qt::black);
        pintor.fillRect(QRect(80, 10, 30, 40), QColor(90, 90, 90));
    }
    DrawOp figura = op(DrawOp::Kind::Image, QRectF(120, 140, 70, 70));
    figura.image = logo;
    p.ops.push_back(figura);
    p.ops.push_back(textoEscritor(20, 210, 100, QStringLiteral("Texto sobre a faixa"), sans(12, true)));
    Document doc;
    doc.pages = {p, p};

    const QString nosso = dir.filePath(QStringLiteral("nosso.pdf")), qt = dir.filePath(QStringLiteral("qt.pdf"));
    ASSERT_TRUE(writePdf(doc, nosso));
    ASSERT_TRUE(escreverPdfPeloQt(doc, qt));
    const QImage a =
        rasterPdfEscritor(nosso, dir.filePath(QStringLiteral("nosso"))).convertToFormat(QImage::Format_Grayscale8);
    const QImage b =
        rasterPdfEscritor(qt, dir.filePath(QStringLiteral("qt"))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    int diferentes = 0, escuros = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int pa = a.constScanLine(y)[x], pb = b.constScanLine(y)[x];
            diferentes += std::abs(pa - pb) > 60;
            escuros += pb < 128;
        }
    EXPECT_GT(escuros, 2000);
    EXPECT_LT(diferentes, a.width() * a.height() / 500) << diferentes;

    // The picture and its transparency are written once for both pages.
    QProcess imagens;
    imagens.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), nosso});
    imagens.waitForFinished(30000);
    const QStringList l = QString::fromUtf8(imagens.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 2 + 4) << qPrintable(l.join('\n')); // two header lines, image and mask on each page
    EXPECT_EQ(l[2].simplified().section(' ', 2, 2), QStringLiteral("image"));
    EXPECT_EQ(l[3].simplified().section(' ', 2, 2), QStringLiteral("smask"));
    EXPECT_EQ(l[2].simplified().section(' ', 10, 10), l[4].simplified().section(' ', 10, 10)); // same object
}

// The layout cuts a long text as Qt does, now from the glyph advances the
// PDF draws with instead of shaping every text that may not fit.
TEST(PdfWriterReport, ElisionIsQtsOwn)
{
    const double mmPorPixel = 25.4 / kMeasureDpi;
    for (const Font& f : {sans(7), sans(8, true), mono(8)})
        for (const QString& t : {QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ DO RIO DO PEIXE"),
                                 QStringLiteral("Pagamento ref. à NF 12.345 - fiscalização de obras"),
                                 QStringLiteral("Abcd"), QStringLiteral("Wii")}) {
            const QFontMetricsF fm(f.qfont(), &measureDevice());
            const double inteiro = fm.horizontalAdvance(t) * mmPorPixel;
            for (double w = 0; w <= inteiro + 1; w += 0.05)
                EXPECT_EQ(elideText(t, f, w), fm.elidedText(t, Qt::ElideRight, w / mmPorPixel))
                    << t.toStdString() << " em " << w << " mm";
        }
}

namespace {

// A device that takes `limite` bytes and refuses the rest, as a full disk.
class DispositivoLimitado : public QIODevice {
public:
    explicit DispositivoLimitado(qint64 limite) : limite_(limite) {}
    QByteArray dados;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* d, qint64 n) override
    {
        if (dados.size() + n > limite_)
            return -1;
        dados.append(d, n);
        return n;
    }

private:
    qint64 limite_;
};

} // namespace

// Many pages go through the writer, its objects written while the next
// pages are laid out: every object sits where the file's index says, and a
// device that stops taking bytes is a file not written.
TEST(PdfWriterReport, ManyPagesKeepTheirIndexAndAFullDeviceIsNotWritten)
{
    constexpr int kPaginas = 300;
    DispositivoLimitado inteiro(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(inteiro.open(QIODevice::WriteOnly));
    {
        PdfWriter w(inteiro, QStringLiteral("muitas"));
        for (int i = 0; i < kPaginas; ++i)
            ASSERT_TRUE(w.addPage(paginaDeTextos()));
        ASSERT_TRUE(w.finish());
        EXPECT_EQ(w.pages(), kPaginas);
    }
    const QByteArray& pdf = inteiro.dados;
    // The index: "xref\n0 N\n" then one line of 20 bytes per object.
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(xref, 0);
    const qsizetype fimCabecalho = pdf.indexOf('\n', xref + 5);
    const int objetos = pdf.mid(xref + 7, fimCabecalho - xref - 7).toInt();
    // Each page is its contents and its page object, beside the fixed ones and the fonts.
    ASSERT_GT(objetos, 2 * kPaginas);
    for (int id = 1; id < objetos; ++id) {
        const qsizetype linha = fimCabecalho + 1 + qsizetype(id) * 20;
        const qint64 posicao = pdf.mid(linha, 10).toLongLong();
        EXPECT_TRUE(pdf.mid(posicao).startsWith(QByteArray::number(id) + " 0 obj\n")) << "objeto " << id;
    }
    EXPECT_TRUE(pdf.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n"));

    // The same pages on a device that fills up halfway.
    DispositivoLimitado cheio(pdf.size() / 2);
    ASSERT_TRUE(cheio.open(QIODevice::WriteOnly));
    PdfWriter w(cheio, QStringLiteral("muitas"));
    bool aceitas = true;
    for (int i = 0; i < kPaginas && aceitas; ++i)
        aceitas = w.addPage(paginaDeTextos());
    EXPECT_FALSE(aceitas && w.finish());
}
