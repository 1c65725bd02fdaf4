#include "report/Render.h"

#include "core/ArquivosDados.h"
#include "core/Funcoes.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tavrin::report {

namespace {

QPageLayout layoutOf(const Page& p)
{
    // Page sizes are kept as the sheet is held; QPageSize wants portrait.
    QSizeF s = p.size;
    if (p.orientation == QPageLayout::Landscape)
        s.transpose();
    return QPageLayout(QPageSize(s, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch), p.orientation,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& painter, const Page& page)
{
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    const auto px = [&](const QRectF& r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.text.isEmpty())
                break;
            painter.setPen(op.font.color);
            painter.setFont(op.font.qfont());
            painter.drawText(px(op.rect), op.align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, op.text);
            break;
        }
        case DrawOp::Kind::Line:
        case DrawOp::Kind::Frame: {
            QPen pen(Qt::black);
            pen.setWidthF(op.penWidth * sx);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF r = px(op.rect);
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

bool paintDocument(const Document& doc, QPagedPaintDevice& device)
{
    if (doc.pages.empty())
        return false;
    device.setPageLayout(layoutOf(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const Page& page = doc.pages[i];
        if (i > 0) {
            device.setPageLayout(layoutOf(page));
            if (!device.newPage())
                return false;
        }
        painter.save();
        if (device.pageLayout().orientation() != page.orientation) {
            // A printer that cannot turn the sheet during a job: the page is
            // drawn turned a quarter, so nothing of it is cut off.
            painter.translate(device.width(), 0);
            painter.rotate(90);
        }
        paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    if (doc.pages.empty()) {
        if (error)
            *error = QStringLiteral("Relatório sem páginas.");
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString tmp = path + QStringLiteral(".part");
    // The writer writes the file by name and keeps the mode it finds.
    if (!prepararArquivoDados(tmp)) {
        if (error)
            *error = QStringLiteral("Não foi possível gerar o arquivo ") + path;
        return false;
    }
    {
        QPdfWriter writer(tmp);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("TAVRIN"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        if (!paintDocument(doc, writer)) {
            QFile::remove(tmp);
            if (error)
                *error = QStringLiteral("Não foi possível gerar o arquivo ") + path;
            return false;
        }
    }
    // The file appears only once it is complete.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo ") + path;
        return false;
    }
    return true;
}

QImage renderPage(const Page& page, double dpi)
{
    const double s = dpi / 25.4;
    QImage img(qRound(page.size.width() * s), qRound(page.size.height() * s), QImage::Format_ARGB32_Premultiplied);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page);
    return img;
}

QString pdfFileName(const QString& folder, const QString& title, const QString& competencia, const QString& account)
{
    QString name = LimparNomeArquivo(title) + '_' + competencia;
    if (!account.isEmpty())
        name += '_' + account;
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

} // namespace tavrin::report
