#include "kit/forms/CampoRecusado.h"

#include "core/Interaction.h"

#include "kit/forms/ListaLegendas.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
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

// The label written just before `campo` on its line: to its left in the
// same row of a grid, or the item before it in a horizontal box ("Valor"
// then the edit).
QString rotuloAoLado(const QLayout* layout, const QWidget* campo)
{
    if (!layout)
        return {};
    if (const auto* g = qobject_cast<const QGridLayout*>(layout)) {
        int i = g->indexOf(campo);
        for (int k = 0; i < 0 && k < g->count(); ++k)
            if (const QWidget* w = g->itemAt(k)->widget(); w && w->isAncestorOf(campo))
                i = k;
        if (i >= 0) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            g->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            for (int c = coluna - 1; c >= 0; --c)
                if (const QLayoutItem* item = g->itemAtPosition(linha, c))
                    if (const QString t = textoDoRotulo(item->widget()); !t.isEmpty())
                        return t;
            return {};
        }
    } else if (const auto* b = qobject_cast<const QBoxLayout*>(layout);
               b && (b->direction() == QBoxLayout::LeftToRight || b->direction() == QBoxLayout::RightToLeft)) {
        const int i = b->indexOf(campo);
        if (i > 0)
            return textoDoRotulo(b->itemAt(i - 1)->widget());
        if (i == 0)
            return {};
    }
    for (int i = 0; i < layout->count(); ++i)
        if (const QLayout* filho = layout->itemAt(i)->layout()) {
            const QString r = rotuloAoLado(filho, campo);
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
    if (const QVariant propria = campo->property(kPropriedadeLegenda); propria.isValid())
        return propria.toString();
    for (const QWidget* w = campo->parentWidget(); w; w = w->parentWidget()) {
        const QString r = rotuloNaGrade(w->layout(), campo);
        if (!r.isEmpty())
            return r;
        // A label naming the field, or the row of fields holding it.
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() && (l->buddy() == campo || l->buddy()->isAncestorOf(campo)))
                return l->text();
        if (const QString r = rotuloAoLado(w->layout(), campo); !r.isEmpty())
            return r;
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

RecusaDeCampo::RecusaDeCampo(QWidget* campo, const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), campo_(campo), mensagem_(mensagem)
{}

void recusarCampo(QWidget* campo, const QString& legenda, const QString& texto)
{
    ui().warning(msgCampoRecusado(legenda.isEmpty() ? legendaDoCampo(campo) : legenda, texto), kCaptionSistema);
    focarCampoRecusado(campo);
}

} // namespace tavrin
