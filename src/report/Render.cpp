/*
 * Draws laid-out pages: on a QPainter for paged devices and images, and into PDF files through
 * PdfWriter. paintPage serves the device and image paths, while both writePdf overloads pass their
 * pages to PdfFile, which must be opened before the first page is added and closed after the last.
 * The overload that takes a Report receives pages during layout and sends them straight on, until
 * one needs the page count; from there they go through PageSpool and are numbered when read back.
 * A run that fails at any step leaves no partial PDF, since PdfFile removes its temporary file
 * unless the closing rename succeeded.
 */
#include "report/Render.h"

#include "core/ArquivosDados.h"
#include "core/Funcoes.h"
#include "report/PdfWriter.h"
#include "report/Report.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryFile>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace tavrin::report {

// Ops are painted in list order, so later ones cover earlier ones; a band's background comes first
// in its ops for that reason. The painter's state is saved and restored around the page.
void paintPage(QPainter& painter, const Page& page)
{
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    // Page measures are millimetres: at 96 dpi a 10 mm offset becomes 10 * 96 / 25.4, about 37.8
    // device units.
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    const auto px = [&](const QRectF& r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Texts in a row mostly share a font: it is set again only when it changes.
    const Font* font = nullptr;
    // Measured on the painter's own device, so widths and ascent are in the same units as the
    // scaled boxes. It must be replaced together with the painter's font.
    std::optional<QFontMetricsF> fm;
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.text.isEmpty())
                break;
            painter.setPen(op.font.color);
            if (!font || !(*font == op.font)) {
                painter.setFont(op.font.qfont());
                font = &op.font;
                fm.emplace(painter.font(), painter.device());
            }
            const QRectF r = px(op.rect);
            const int h = op.align & Qt::AlignHorizontal_Mask;
            // Justified or other unusual alignments, and tabs, need Qt's own text placement. An op
            // with no horizontal flag passes this test and is drawn from the left.
            if ((h & ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) || op.text.contains(u'\t')) {
                painter.drawText(r, op.align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, op.text);
                break;
            }
            // One line from the top of its box, as a text layout places it
            // (baseline one ascent below the top; a right or centred text
            // placed by its whole width), drawn without laying out a
            // paragraph for every field of the report.
            double x = r.x();
            if (h & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double w = fm->horizontalAdvance(op.text);
                // In a box at x 100 and 80 wide, a text 30 wide starts at 150 when right-aligned
                // and at 125 when centred. A text wider than its box starts to the left of it.
                x = (h & Qt::AlignRight) ? r.x() + r.width() - w : r.x() + (r.width() - w) / 2;
            }
            painter.drawText(QPointF(x, r.y() + fm->ascent()), op.text);
            break;
        }
        case DrawOp::Kind::Line:
        case DrawOp::Kind::Frame: {
            QPen pen(Qt::black);
            pen.setWidthF(op.penWidth * sx);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF r = px(op.rect);
            // The box of a line may have negative width or height, because Band::line stores the
            // differences of its end points; its two corners are still the start and the end.
            if (op.kind == DrawOp::Kind::Line)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else
                painter.drawRect(r);
            break;
        }
        case DrawOp::Kind::Fill:
            painter.fillRect(px(op.rect), op.fill);
            break;
        case DrawOp::Kind::Image: {
            // Kept in proportion, centred in its box.
            const QRectF box = px(op.rect);
            // A 200 x 100 picture in a 50 x 50 box becomes 50 x 25, with 12.5 left free above and
            // below.
            QSizeF s = QSizeF(op.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            QRectF target(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2, s.width(),
                          s.height());
            painter.drawImage(target, op.image);
            break;
        }
        }
    }
    painter.restore();
}

namespace {

// One sheet of a paged device whose painter is under way: the sheet's size
// and orientation (a new sheet after the first), then the page.
bool drawSheet(QPagedPaintDevice& device, QPainter& painter, const Page& page, bool first)
{
    // The layout has to be set before newPage() so that it applies to the sheet being started. The
    // first sheet got its layout in paintDocument, before the painter began.
    if (!first) {
        device.setPageLayout(sheetLayout(page));
        if (!device.newPage())
            return false;
    }
    painter.save();
    if (device.pageLayout().orientation() != page.orientation) {
        // A printer that cannot turn the sheet during a job: the page is
        // drawn turned a quarter, so nothing of it is cut off.
        painter.translate(device.width(), 0);
        // After the shift and the turn, a page point (x, y) lands at (width - y, x): the page's
        // top left corner sits at the sheet's top right.
        painter.rotate(90);
    }
    paintPage(painter, page);
    painter.restore();
    return true;
}

// A PDF file written page by page under a temporary name; it takes its own
// name only once complete.
class PdfFile {
public:
    explicit PdfFile(const QString& path) : path_(path), file_(path + QStringLiteral(".part")) {}
    ~PdfFile()
    {
        // The writer works on file_, so it goes before the file is closed and removed.
        writer_.reset();
        if (!done_) {
            file_.close();
            file_.remove();
        }
    }
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    bool open(QString* error)
    {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        if (!abrirArquivoDados(file_))
            return failed(error, QStringLiteral("Não foi possível gerar o arquivo ") + path_);
        // The document title is the file name without its last suffix: "a.b.pdf" gives "a.b".
        writer_ = std::make_unique<PdfWriter>(file_, QFileInfo(path_).completeBaseName());
        return true;
    }

    bool add(const Page& page, QString* error)
    {
        if (!writer_->addPage(page))
            return failed(error, QStringLiteral("Não foi possível gerar o arquivo ") + path_);
        return true;
    }

    // Must follow the last add(). On any failure done_ stays false and the destructor deletes the
    // temporary file.
    bool close(QString* error)
    {
        if (writer_->pages() == 0)
            return failed(error, QStringLiteral("Relatório sem páginas."));
        // Flushing brings out errors of data still in the file's buffer before the file may take
        // its final name.
        const bool written = writer_->finish() && file_.flush();
        file_.close();
        // Checked after closing, since closing can fail too.
        if (!written || file_.error() != QFileDevice::NoError)
            return failed(error, QStringLiteral("Não foi possível gerar o arquivo ") + path_);
        // QFile::rename does not overwrite an existing file. An earlier PDF of this name stays
        // untouched until the new one is completely written.
        QFile::remove(path_);
        if (!file_.rename(path_))
            return failed(error, QStringLiteral("Não foi possível gravar o arquivo ") + path_);
        done_ = true;
        return true;
    }

    int pages() const { return writer_ ? writer_->pages() : 0; }

private:
    static bool failed(QString* error, const QString& message)
    {
        if (error)
            *error = message;
        return false;
    }
    QString path_;
    QFile file_;
    std::unique_ptr<PdfWriter> writer_;
    bool done_ = false;
};

// Laid-out pages kept on disk until the page count is known. A picture is
// written once and named by its place in a table kept in memory (the logo
// of every page header is one picture).
class PageSpool {
public:
    bool open()
    {
        if (!file_.open())
            return false;
        stream_.setDevice(&file_);
        stream_.setVersion(QDataStream::Qt_6_0);
        return true;
    }

    // The order and integer widths written here must match next() exactly; a field added to one
    // must be added to the other. An op's name and amountRaw are not stored, so they come back at
    // their defaults.
    void put(const Page& page)
    {
        stream_ << page.size << qint32(page.orientation) << qint32(page.number) << qint32(page.section)
                << quint32(page.ops.size());
        for (const DrawOp& op : page.ops) {
            qint32 image = -1;
            if (op.kind == DrawOp::Kind::Image) {
                // Copies of one QImage share a cache key, so a logo on three pages is stored once
                // and each op writes the same index. -1 means the op has no picture.
                auto it = images_.constFind(op.image.cacheKey());
                if (it == images_.constEnd()) {
                    it = images_.insert(op.image.cacheKey(), qint32(pictures_.size()));
                    pictures_.push_back(op.image);
                }
                image = *it;
            }
            stream_ << qint8(op.kind) << op.rect << op.text << op.pagePattern << op.fill << op.font.family
                    << op.font.points << op.font.bold << op.font.italic << op.font.color << qint32(op.align)
                    << op.penWidth << image;
        }
        ++count_;
    }

    int count() const { return count_; }

    // Call it after the last put() and before the first next(), as the stream reads and writes at
    // the file's one position.
    bool rewind() { return file_.seek(0); }

    // Gives the pages in the order they were put; call it at most count() times.
    Page next()
    {
        Page page;
        qint32 orientation = 0, number = 0, section = 0;
        quint32 ops = 0;
        stream_ >> page.size >> orientation >> number >> section >> ops;
        page.orientation = QPageLayout::Orientation(orientation);
        page.number = number;
        page.section = section;
        page.ops.resize(ops);
        for (DrawOp& op : page.ops) {
            qint8 kind = 0;
            qint32 align = 0, image = -1;
            stream_ >> kind >> op.rect >> op.text >> op.pagePattern >> op.fill >> op.font.family >> op.font.points >>
                op.font.bold >> op.font.italic >> op.font.color >> align >> op.penWidth >> image;
            op.kind = DrawOp::Kind(kind);
            op.align = align;
            if (image >= 0 && size_t(image) < pictures_.size())
                op.image = pictures_[size_t(image)];
        }
        return page;
    }

private:
    QTemporaryFile file_;
    QDataStream stream_;
    QHash<qint64, qint32> images_;
    std::vector<QImage> pictures_;
    int count_ = 0;
};

bool needsCount(const Page& page)
{
    return std::any_of(page.ops.begin(), page.ops.end(),
                       [](const DrawOp& op) { return !op.pagePattern.isEmpty() && patternNeedsCount(op.pagePattern); });
}

} // namespace

bool paintDocument(const Document& doc, QPagedPaintDevice& device)
{
    if (doc.pages.empty())
        return false;
    device.setPageLayout(sheetLayout(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < doc.pages.size(); ++i)
        if (!drawSheet(device, painter, doc.pages[i], i == 0))
            return false;
    return painter.end();
}

// Pages are written as they stand, so their number texts must be filled in beforehand, as
// Report::prepare does through numberPages().
bool writePdf(const Document& doc, const QString& path, QString* error)
{
    if (doc.pages.empty()) {
        if (error)
            *error = QStringLiteral("Relatório sem páginas.");
        return false;
    }
    PdfFile pdf(path);
    if (!pdf.open(error))
        return false;
    for (const Page& page : doc.pages)
        if (!pdf.add(page, error))
            return false;
    return pdf.close(error);
}

bool writePdf(Report& report, const QString& path, QString* error, int* pages)
{
    PdfFile pdf(path);
    if (!pdf.open(error))
        return false;
    // Pages are drawn as they come until one needs the page count; from
    // that one on they wait in the spool (the pages drawn before it needed
    // no count, so nothing drawn is ever wrong).
    std::map<int, int> perSection;
    int sheets = 0;
    std::unique_ptr<PageSpool> spool;
    bool ok = true;
    QString failure;
    report.layOut([&](Page&& page) {
        // Counted even after a failure: the sink returns nothing that could stop the layout, so
        // the remaining pages just arrive and are dropped.
        ++sheets;
        ++perSection[page.section];
        if (!ok)
            return;
        // Once the spool exists, pages that need no count go there as well; written directly, they
        // would land ahead of the waiting ones.
        if (!spool && needsCount(page)) {
            spool = std::make_unique<PageSpool>();
            if (!spool->open()) {
                ok = false;
                failure = QStringLiteral("Não foi possível gerar o arquivo ") + path;
                return;
            }
        }
        if (spool) {
            spool->put(page);
            return;
        }
        // Both totals are only the counts so far, which is enough because no pattern on this page
        // uses the page count.
        fillPageNumbers(page, sheets, perSection[page.section], sheets);
        ok = pdf.add(page, &failure);
    });
    if (ok && spool) {
        ok = spool->rewind();
        // With 5 sheets of which the last 3 were spooled, this starts at 2 and the first page read
        // back becomes sheet 3. By now perSection holds the final totals.
        int sheet = sheets - spool->count();
        for (int i = 0; ok && i < spool->count(); ++i) {
            Page page = spool->next();
            fillPageNumbers(page, ++sheet, perSection[page.section], sheets);
            ok = pdf.add(page, &failure);
        }
    }
    if (!ok) {
        // A spool that cannot be rewound leaves no message of its own, hence the general one.
        if (error)
            *error = failure.isEmpty() ? QStringLiteral("Não foi possível gerar o arquivo ") + path : failure;
        return false;
    }
    // Set before closing, so the caller gets the count even if close() fails. A report that yields
    // no pages gives 0 here and is then refused by close().
    if (pages)
        *pages = pdf.pages();
    return pdf.close(error);
}

QImage renderPage(const Page& page, double dpi)
{
    const double s = dpi / 25.4;
    QImage img(qRound(page.size.width() * s), qRound(page.size.height() * s), QImage::Format_ARGB32_Premultiplied);
    // paintPage takes its scale from the image's resolution, so this must be set before painting.
    // At 96 dpi it is 3780 dots per metre, and an A4 portrait page measures 794 x 1123 pixels.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page);
    return img;
}

// Only the title goes through LimparNomeArquivo; the other parts are joined as given. A cleaned
// title T with competencia C and account 12 gives T_C_12.pdf, and without an account T_C.pdf.
QString pdfFileName(const QString& folder, const QString& title, const QString& competencia, const QString& account)
{
    QString name = LimparNomeArquivo(title) + '_' + competencia;
    if (!account.isEmpty())
        name += '_' + account;
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

} // namespace tavrin::report
