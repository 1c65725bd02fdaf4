#include "kit/forms/Janela.h"

#include "core/Interaction.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/Vinculador.h"

#include <QKeyEvent>
#include <algorithm>
#include <QScreen>

namespace tavrin {

QPoint posicaoNaTela(const QPoint& posicao, const QSize& tamanho, const QRect& area)
{
    const int x = std::max(area.left(), std::min(posicao.x(), area.left() + area.width() - tamanho.width()));
    const int y = std::max(area.top(), std::min(posicao.y(), area.top() + area.height() - tamanho.height()));
    return {x, y};
}

JanelaModal::JanelaModal(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

int JanelaModal::exibir()
{
    EnterAvanca::aplicar(this);
    const int resposta = exec();
    // A loop ended from outside (a signal ending the program) returns with the
    // window still shown. Hidden now, its controls lose focus and hear of it
    // while what the derived window owns still exists; QDialog's destructor
    // would hide it only after those members are gone.
    if (isVisible())
        hide();
    return resposta;
}

bool JanelaModal::alteracoesPendentes() const
{
    for (const Vinculador* v : findChildren<Vinculador*>())
        if (v->alterado())
            return true;
    return false;
}

bool JanelaModal::descartarAlteracoes()
{
    return !alteracoesPendentes() || ui().question(kCaptionSistema, kMsgDescartarAlteracoes);
}

void JanelaModal::sair()
{
    if (descartarAlteracoes())
        reject();
}

void JanelaModal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    manterNaTela();
    raise();
    activateWindow();
}

void JanelaModal::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    manterNaTela();
}

void JanelaModal::manterNaTela()
{
    if (!isWindow() || !isVisible() || !screen() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect quadro = frameGeometry();
    const QPoint destino = posicaoNaTela(quadro.topLeft(), quadro.size(), screen()->availableGeometry());
    if (destino != quadro.topLeft())
        move(destino);
}

void JanelaModal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !descartarAlteracoes()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace tavrin
