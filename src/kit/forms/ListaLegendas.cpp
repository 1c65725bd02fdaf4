#include "kit/forms/ListaLegendas.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tavrin {

namespace {

// A click on the caption's text works its box.
class CliqueNaLegenda : public QObject {
public:
    CliqueNaLegenda(QLabel* texto, QAbstractButton* caixa) : QObject(texto), caixa_(caixa)
    {
        texto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton && caixa_->isEnabled()) {
            caixa_->click();
            return true;
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    QAbstractButton* caixa_;
};

} // namespace

LegendaDividida dividirLegenda(const QString& legenda)
{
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
        grade->addWidget(caixa, linha, coluna + 1, 1, 2);
        return nullptr;
    }
    caixa->setText(d.codigo);
    grade->addWidget(caixa, linha, coluna + 1);
    auto* texto = new QLabel(d.texto, caixa->parentWidget());
    if (!caixa->objectName().isEmpty())
        texto->setObjectName(caixa->objectName() + QStringLiteral("Texto"));
    texto->setBuddy(caixa);
    new CliqueNaLegenda(texto, caixa);
    grade->addWidget(texto, linha, coluna + 2);
    return texto;
}

} // namespace tavrin
