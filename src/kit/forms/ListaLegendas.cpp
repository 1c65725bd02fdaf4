/*
 * Lays captioned boxes out on a grid. dividirLegenda cuts a caption into code and text, and
 * adicionarLegenda places the number and decides who shows the text. With a code, the work passes
 * to adicionarCodigoLegenda, which puts the code on the box and the text in a label beside it,
 * tied to the box by an event filter. Without one, the box holds everything and no label is made.
 */
#include "kit/forms/ListaLegendas.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tavrin {

namespace {

// A click on the caption's text works its box; the text is enabled with it.
class CliqueNaLegenda : public QObject {
public:
    CliqueNaLegenda(QLabel* texto, QAbstractButton* caixa) : QObject(texto), texto_(texto), caixa_(caixa)
    {
        // The filter hears changes from now on, so the box's present state has to be copied once
        // here.
        texto->setEnabled(caixa->isEnabled());
        texto->installEventFilter(this);
        caixa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // The one filter sits on both widgets. The box's own events are only observed, and false
        // lets them go on to the box.
        if (alvo == caixa_) {
            if (evento->type() == QEvent::EnabledChange)
                texto_->setEnabled(caixa_->isEnabled());
            return false;
        }
        if (evento->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton && caixa_->isEnabled()) {
            caixa_->click();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    QLabel* texto_;
    QAbstractButton* caixa_;
};

} // namespace

LegendaDividida dividirLegenda(const QString& legenda)
{
    // In "Anexo IA  - Por Função" the separator is found at 9: left(9) trims to "Anexo IA" and
    // mid(12) gives "Por Função". A later " - " stays in the text.
    const qsizetype i = legenda.indexOf(QStringLiteral(" - "));
    if (i < 0)
        return {QString(), legenda.simplified()};
    return {legenda.left(i).simplified(), legenda.mid(i + 3).simplified()};
}

QLabel* adicionarLegenda(QGridLayout* grade, int linha, int coluna, QAbstractButton* caixa, const QString& legenda,
                         const QString& numero)
{
    if (!numero.isEmpty()) {
        auto* n = new QLabel(numero, caixa->parentWidget());
        n->setStyleSheet(QStringLiteral("color: blue"));
        grade->addWidget(n, linha, coluna);
    }
    const LegendaDividida d = dividirLegenda(legenda);
    caixa->setProperty(kPropriedadeLegenda, d.codigo.isEmpty() ? d.texto : d.codigo + QStringLiteral(" - ") + d.texto);
    if (d.codigo.isEmpty()) {
        caixa->setText(d.texto);
        // The box starts where a code would stand and spans the text's column too, so it stays in
        // line with the rows that have both.
        grade->addWidget(caixa, linha, coluna + 1, 1, 2);
        return nullptr;
    }
    return adicionarCodigoLegenda(grade, linha, coluna + 1, caixa, d.codigo, d.texto);
}

QLabel* adicionarCodigoLegenda(QGridLayout* grade, int linha, int coluna, QAbstractButton* caixa, const QString& codigo,
                               const QString& texto)
{
    caixa->setText(codigo);
    caixa->setProperty(kPropriedadeLegenda, codigo + QStringLiteral(" - ") + texto);
    grade->addWidget(caixa, linha, coluna);
    // Plain text: a caption is never markup, and its blanks are its own.
    auto* rotulo = new QLabel(texto, caixa->parentWidget());
    rotulo->setTextFormat(Qt::PlainText);
    if (!caixa->objectName().isEmpty())
        rotulo->setObjectName(caixa->objectName() + QStringLiteral("Texto"));
    rotulo->setBuddy(caixa);
    // Owned by the label through its QObject parent, so nothing has to keep or delete it.
    new CliqueNaLegenda(rotulo, caixa);
    grade->addWidget(rotulo, linha, coluna + 1);
    return rotulo;
}

} // namespace tavrin
