#include "kit/forms/Janela.h"

#include "kit/forms/EnterAvanca.h"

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

void JanelaModal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    raise();
    activateWindow();
}

} // namespace tavrin
