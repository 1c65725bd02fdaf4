/*
 * Runs a dialog modally, holds it inside the screen and asks before typed changes are lost.
 * Leaving by sair, by Escape, by the window's close or by a page's registered button goes through
 * descartarAlteracoes, which puts the question only when alteracoesPendentes finds a binder or a
 * typing watcher with changes among the window's children.
 */
#include "kit/forms/Janela.h"

#include "core/Interaction.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/RodaSoComFoco.h"
#include "kit/forms/VigiaDigitacao.h"
#include "kit/forms/Vinculador.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>
#include <QScreen>

namespace tavrin {

QPoint posicaoNaTela(const QPoint& posicao, const QSize& tamanho, const QRect& area)
{
    // The outer max wins when the window is larger than the area. With an area from 0, 1000 wide,
    // a window 300 wide at 900 moves to 700; one 1200 wide gives min(900, -200) and ends at 0.
    const int x = std::max(area.left(), std::min(posicao.x(), area.left() + area.width() - tamanho.width()));
    const int y = std::max(area.top(), std::min(posicao.y(), area.top() + area.height() - tamanho.height()));
    return {x, y};
}

JanelaModal::JanelaModal(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    instalarRodaSoComFoco();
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
    for (const VigiaDigitacao* v : findChildren<VigiaDigitacao*>())
        if (v->alterado())
            return true;
    return false;
}

void JanelaModal::paginaDeManutencao(QWidget* pagina, QAbstractButton* sair, std::function<void()> voltar)
{
    // No pointer is kept: the other methods find the watcher again with findChildren, so it must
    // stay in this window's object tree.
    new VigiaDigitacao(pagina);
    if (!sair)
        return;
    connect(sair, &QAbstractButton::clicked, this, [this, voltar = std::move(voltar)] {
        if (!descartarAlteracoes())
            return;
        // Runs before `voltar`, so a check for pending changes made from there finds the watchers
        // already cleared.
        alteracoesGravadas();
        if (voltar)
            voltar();
    });
}

void JanelaModal::registroEmPaginas(std::initializer_list<QWidget*> paginas)
{
    new VigiaDigitacao(paginas);
}

void JanelaModal::alteracoesGravadas()
{
    // Resets the watchers of all the window's pages, but no Vinculador: a binder that still
    // reports changes keeps alteracoesPendentes true.
    for (VigiaDigitacao* v : findChildren<VigiaDigitacao*>())
        v->limpar();
}

void JanelaModal::camposDeConsulta(std::initializer_list<QWidget*> campos)
{
    // Reaches only watchers that already exist, so the pages have to be registered before their
    // lookup fields.
    for (VigiaDigitacao* v : findChildren<VigiaDigitacao*>())
        for (QWidget* c : campos)
            v->ignorar(c);
}

bool JanelaModal::descartarAlteracoes()
{
    // Enter on the question keeps what was typed: dropping it takes a
    // deliberate "Sim".
    return !alteracoesPendentes() || ui().questionDefaultNo(kCaptionSistema, kMsgDescartarAlteracoes);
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
    // A hidden window is left for showEvent to place, and a maximized or full-screen one has its
    // place set by the window system.
    if (!isWindow() || !isVisible() || !screen() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The frame counts the title bar and borders, and move() places a window by its frame too, so
    // both sides use the same corner.
    const QRect quadro = frameGeometry();
    const QPoint destino = posicaoNaTela(quadro.topLeft(), quadro.size(), screen()->availableGeometry());
    if (destino != quadro.topLeft())
        move(destino);
}

void JanelaModal::closeEvent(QCloseEvent* e)
{
    // A close event that arrives with the window already hidden has nothing left to ask.
    if (isVisible() && !descartarAlteracoes()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void JanelaModal::keyPressEvent(QKeyEvent* e)
{
    // Accepting the key here keeps it from QDialog, which would reject the dialog on Escape. With
    // nothing pending, or the changes discarded, the key goes on to it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !descartarAlteracoes()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace tavrin
