#include "kit/forms/CampoRecusado.h"

#include "core/Interaction.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

namespace tavrin {

namespace {

bool contem(const QLayout* layout, const QWidget* campo)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == campo || (item->layout() && contem(item->layout(), campo)))
            return true;
    }
    return false;
}

QString textoDoRotulo(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    return l ? l->text() : QString();
}

// The label of the row of a form layout under `layout` holding `campo`.
QString rotuloNaGrade(const QLayout* layout, const QWidget* campo)
{
    if (!layout)
        return {};
    if (const auto* f = qobject_cast<const QFormLayout*>(layout)) {
        for (int r = 0; r < f->rowCount(); ++r) {
            QLayoutItem* c = f->itemAt(r, QFormLayout::FieldRole);
            if (!c)
                continue;
            const bool aqui = c->widget() == campo || (c->widget() && c->widget()->isAncestorOf(campo)) ||
                              (c->layout() && contem(c->layout(), campo));
            if (!aqui)
                continue;
            const QLayoutItem* rotulo = f->itemAt(r, QFormLayout::LabelRole);
            return rotulo ? textoDoRotulo(rotulo->widget()) : QString();
        }
    }
    for (int i = 0; i < layout->count(); ++i)
        if (const QLayout* filho = layout->itemAt(i)->layout()) {
            const QString r = rotuloNaGrade(filho, campo);
            if (!r.isEmpty())
                return r;
        }
    return {};
}

} // namespace

QString legendaDoCampo(const QWidget* campo)
{
    if (!campo)
        return {};
    for (const QWidget* w = campo->parentWidget(); w; w = w->parentWidget()) {
        const QString r = rotuloNaGrade(w->layout(), campo);
        if (!r.isEmpty())
            return r;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == campo)
                return l->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w); g && !g->title().trimmed().isEmpty())
            return g->title();
        if (w->isWindow())
            break;
    }
    return {};
}

void focarCampoRecusado(QWidget* campo)
{
    if (!campo)
        return;
    // A field on a tab not shown: its tab comes forward first.
    for (QWidget* w = campo; w && !w->isWindow(); w = w->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (const int i = abas->indexOf(w); i >= 0 && abas->isTabVisible(i))
                abas->setCurrentIndex(i);
    campo->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
}

void recusarCampo(QWidget* campo, const QString& legenda, const QString& texto)
{
    ui().warning(msgCampoRecusado(legenda.isEmpty() ? legendaDoCampo(campo) : legenda, texto), kCaptionSistema);
    focarCampoRecusado(campo);
}

} // namespace tavrin
