/*
 * Lays a report out, shows its pages in a scrollable, zoomable dialog and prints them. The dialog
 * owns the Document, while the page widget keeps a reference to it and one rectangle per page. A
 * new document or zoom therefore needs relayout() before the next paint. Zooming only recomputes
 * rectangles, but printing runs the preparer again, so the window then shows the same layout that
 * went to the printer.
 */
#include "report/forms/ReportPreview.h"

#include "report/Render.h"
#include "report/forms/ReportOutput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin::report {

// The pages, stacked with a gap, drawn straight from the draw operations.
class PreviewPages : public QWidget {
public:
    static constexpr int kGap = 12;
    explicit PreviewPages(const Document& doc, QWidget* parent) : QWidget(parent), doc_(doc)
    {
        setObjectName(QStringLiteral("paginas"));
        relayout();
    }

    double zoom = 1.0;

    QRectF pageRect(int i) const { return i >= 0 && i < int(rects_.size()) ? rects_[size_t(i)] : QRectF(); }

    void relayout()
    {
        rects_.clear();
        // Pixels per millimetre: at 96 dpi and zoom 1, a page 210 mm wide takes about 794 pixels.
        // The gap is not scaled.
        const double s = zoom * logicalDpiX() / 25.4;
        double y = kGap, width = 0;
        for (const Page& p : doc_.pages) {
            const QSizeF sz(p.size.width() * s, p.size.height() * s);
            rects_.emplace_back(QPointF(kGap, y), sz);
            y += sz.height() + kGap;
            width = std::max(width, sz.width());
        }
        // Narrower pages are centred under the widest.
        for (QRectF& r : rects_)
            r.moveLeft(kGap + (width - r.width()) / 2);
        // y already includes the gap below the last page, while width still lacks both side
        // margins. A document without pages gives 24 by 12 pixels.
        setFixedSize(int(width + 2 * kGap), int(y));
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        // Rectangles and pages share an index, which holds as long as relayout() has run since the
        // document last changed.
        for (size_t i = 0; i < rects_.size(); ++i) {
            const QRectF& r = rects_[i];
            if (!r.intersects(e->rect()))
                continue;
            painter.fillRect(r, Qt::white);
            painter.save();
            painter.translate(r.topLeft());
            // The rectangle already includes the dpi factor, but the painter gets the zoom alone.
            painter.scale(zoom, zoom);
            paintPage(painter, doc_.pages[i]);
            painter.restore();
            painter.setPen(Qt::black);
            painter.drawRect(r);
        }
    }

private:
    const Document& doc_;
    std::vector<QRectF> rects_;
};

ReportPreview::ReportPreview(Preparer prepare, const QString& caption, QWidget* parent)
    : QDialog(parent), prepare_(std::move(prepare))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Visualização") : caption);
    // Must come before PreviewPages is created, since its constructor measures the pages at once.
    doc_ = prepare_();

    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    auto* mais = new QPushButton(QStringLiteral("+"), this);
    mais->setObjectName(QStringLiteral("aumentar"));
    auto* menos = new QPushButton(QStringLiteral("-"), this);
    menos->setObjectName(QStringLiteral("diminuir"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("fechar"));
    status_ = new QLabel(this);

    auto* barra = new QHBoxLayout;
    barra->addWidget(imprimir);
    barra->addWidget(menos);
    barra->addWidget(mais);
    barra->addWidget(status_, 1);
    barra->addWidget(fechar);

    pages_ = new PreviewPages(doc_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(pages_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(scroll_, 1);

    connect(imprimir, &QPushButton::clicked, this, &ReportPreview::print);
    // Steps multiply, so + and - cancel out except at the limits: 3.81 goes up to 4.0, then down
    // to 3.2.
    connect(mais, &QPushButton::clicked, this, [this] { setZoom(zoom() * 1.25); });
    connect(menos, &QPushButton::clicked, this, [this] { setZoom(zoom() / 1.25); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    status_->setText(QStringLiteral("%1 página(s)").arg(doc_.pages.size()));
    resize(900, 700);
}

ReportPreview::~ReportPreview() = default;

QRectF ReportPreview::pageRect(int i) const
{
    return pages_->pageRect(i);
}

double ReportPreview::zoom() const
{
    return pages_->zoom;
}

void ReportPreview::setZoom(double zoom)
{
    pages_->zoom = std::clamp(zoom, 0.25, 4.0);
    pages_->relayout();
}

bool ReportPreview::printTo(QPrinter& printer)
{
    // Assigning in place keeps the page widget's reference valid; its rectangles still describe
    // the old pages until relayout() runs.
    doc_ = prepare_();
    pages_->relayout();
    return printDocument(doc_, printer);
}

void ReportPreview::print()
{
    // The dialog writes the user's choices into this same printer object, which printTo then uses;
    // cancelling leaves the preview's document untouched.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted)
        printTo(printer);
}

} // namespace tavrin::report
