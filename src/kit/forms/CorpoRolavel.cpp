#include "kit/forms/CorpoRolavel.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

namespace tavrin {

namespace {

// Lines of the body a window keeps in view however short it is made.
constexpr int kLinhasMinimas = 6;

// Passes a change of the body's size hints on to the area, so the window
// lays out again (a tab page shown, a field hidden).
class AvisoLeiaute : public QObject {
public:
    explicit AvisoLeiaute(QScrollArea* area) : QObject(area), area_(area) {}
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            area_->updateGeometry();
        return QObject::eventFilter(alvo, e);
    }

private:
    QScrollArea* area_;
};

QWidget* corpoDe(QLayout* layout)
{
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

} // namespace

CorpoRolavel::CorpoRolavel(QWidget* corpo, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("CorpoRolavel"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(corpo);
    // The page's own background shows through: the body looks as it did
    // laid in the window directly (setWidget turns the body's filling on).
    viewport()->setAutoFillBackground(false);
    corpo->setAutoFillBackground(false);
    corpo->installEventFilter(new AvisoLeiaute(this));
    // The field the cursor goes to comes into view, however it got there
    // (Tab, Enter moving on, a check putting the cursor back).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora && widget() && widget()->isAncestorOf(agora))
            ensureWidgetVisible(agora);
    });
}

CorpoRolavel::CorpoRolavel(QLayout* corpo, QWidget* parent) : CorpoRolavel(corpoDe(corpo), parent)
{}

QSize CorpoRolavel::sizeHint() const
{
    const QWidget* corpo = widget();
    if (!corpo)
        return QScrollArea::sizeHint();
    const int moldura = 2 * frameWidth();
    const QSize h = corpo->sizeHint().expandedTo(corpo->minimumSizeHint());
    return {h.width() + verticalScrollBar()->sizeHint().width() + moldura, h.height() + moldura};
}

QSize CorpoRolavel::minimumSizeHint() const
{
    const QWidget* corpo = widget();
    if (!corpo)
        return QScrollArea::minimumSizeHint();
    const int moldura = 2 * frameWidth();
    const QSize m = corpo->minimumSizeHint();
    const int altura = std::min(m.height(), kLinhasMinimas * fontMetrics().height());
    return {m.width() + verticalScrollBar()->sizeHint().width() + moldura, altura + moldura};
}

} // namespace tavrin
