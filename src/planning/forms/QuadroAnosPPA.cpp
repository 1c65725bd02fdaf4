#include "planning/forms/QuadroAnosPPA.h"

#include "kit/forms/EditDinheiro.h"

#include <QGridLayout>
#include <QLabel>

namespace tavrin {

QuadroAnosPPA::QuadroAnosPPA(bool comMetas, QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    int col = 0;
    g->addWidget(new QLabel(QStringLiteral("Périodo"), this), 0, col++);
    if (comMetas)
        g->addWidget(new QLabel(QStringLiteral("Metas Físicas "), this), 0, col++);
    g->addWidget(new QLabel(comMetas ? QStringLiteral("Indíce (%)") : QStringLiteral("Indíces (%)"), this), 0, col++);
    g->addWidget(new QLabel(QStringLiteral("Valor - R$"), this), 0, col++);
    for (int i = 0; i < 4; ++i) {
        col = 0;
        g->addWidget(new QLabel(QStringLiteral("0%1-").arg(i + 1), this), i + 1, col++);
        if (comMetas) {
            metas_[i] = new EditDinheiro(this);
            metas_[i]->setObjectName(QStringLiteral("EditMeta%1").arg(i + 1));
            g->addWidget(metas_[i], i + 1, col++);
        }
        indices_[i] = new EditDinheiro(this);
        indices_[i]->setObjectName(QStringLiteral("EditIndice%1").arg(i + 1));
        valores_[i] = new EditDinheiro(this);
        valores_[i]->setObjectName(QStringLiteral("EditValor%1").arg(i + 1));
        g->addWidget(indices_[i], i + 1, col++);
        g->addWidget(valores_[i], i + 1, col++);
        connect(indices_[i], &QLineEdit::editingFinished, this, [this, i] { emit indiceDeixado(i + 1); });
    }
}

void QuadroAnosPPA::mostrar(const ValoresPPA& v)
{
    for (int i = 0; i < 4; ++i) {
        indices_[i]->definirValor(v.indice[i]);
        valores_[i]->definirValor(v.valor[i]);
    }
}

void QuadroAnosPPA::ler(ValoresPPA& v) const
{
    for (int i = 0; i < 4; ++i) {
        v.indice[i] = indices_[i]->valorOuZero();
        v.valor[i] = valores_[i]->valorOuZero();
    }
}

std::array<Currency, 4> QuadroAnosPPA::metas() const
{
    std::array<Currency, 4> m{};
    for (int i = 0; i < 4; ++i)
        if (metas_[i])
            m[i] = metas_[i]->valorOuZero();
    return m;
}

void QuadroAnosPPA::mostrarMetas(const std::array<Currency, 4>& m)
{
    for (int i = 0; i < 4; ++i)
        if (metas_[i])
            metas_[i]->definirValor(m[i]);
}

} // namespace tavrin
