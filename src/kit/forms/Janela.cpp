#include "kit/forms/Janela.h"

#include "core/Interaction.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/Vinculador.h"

#include <QKeyEvent>

namespace tavrin {

JanelaModal::JanelaModal(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

int JanelaModal::exibir()
{
    EnterAvanca::aplicar(this);
    return exec();
}

bool JanelaModal::alteracoesPendentes() const
{
    for (const Vinculador* v : findChildren<Vinculador*>())
        if (v->alterado())
            return true;
    return false;
}

void JanelaModal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    raise();
    activateWindow();
}

void JanelaModal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && alteracoesPendentes() &&
        !ui().question(kCaptionSistema, kMsgDescartarAlteracoes)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace tavrin
