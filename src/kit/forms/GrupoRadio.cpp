/*
 * Builds a column of radio buttons inside a group box and gives each button its position in
 * `itens` as its id, so reading, setting and the change signal all use the same index.
 */
#include "kit/forms/GrupoRadio.h"

#include "kit/forms/GradeCampos.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

GrupoRadio::GrupoRadio(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(rotuloMarcaObrigatorio(titulo) ? rotuloObrigatorio(titulo) : titulo, parent)
{
    grupo_ = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], this);
        b->setObjectName(QStringLiteral("opcao%1").arg(i));
        grupo_->addButton(b, i);
        layout->addWidget(b);
    }
    // idClicked answers to a click, not to setChecked, so definirIndice changes the choice without
    // emitting indiceAlterado.
    connect(grupo_, &QButtonGroup::idClicked, this, &GrupoRadio::indiceAlterado);
}

int GrupoRadio::indice() const
{
    return grupo_->checkedId();
}

int GrupoRadio::quantidade() const
{
    return int(grupo_->buttons().size());
}

QRadioButton* GrupoRadio::botao(int i) const
{
    return qobject_cast<QRadioButton*>(grupo_->button(i));
}

void GrupoRadio::definirIndice(int i)
{
    // button() is null for an id that no button has, so -1 or an index past the end falls through
    // to clearing the choice.
    if (QAbstractButton* b = grupo_->button(i)) {
        b->setChecked(true);
        return;
    }
    // No option: an exclusive group will not uncheck its last button by itself.
    grupo_->setExclusive(false);
    for (QAbstractButton* b : grupo_->buttons())
        b->setChecked(false);
    grupo_->setExclusive(true);
}

} // namespace tavrin
