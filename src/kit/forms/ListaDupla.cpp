/*
 * Splits a set of coded items between an available and a chosen list. definirItens starts them all
 * as available, and the four buttons move rows through mover. Each row carries its code in
 * Qt::UserRole, so the code travels with it and the chosen codes are read straight from the list,
 * in the order shown.
 */
#include "kit/forms/ListaDupla.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QStringList codigos(const QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->data(Qt::UserRole).toString();
    return r;
}

} // namespace

ListaDupla::ListaDupla(QWidget* parent) : QWidget(parent)
{
    disponiveis_ = new QListWidget(this);
    disponiveis_->setObjectName(QStringLiteral("listaDisponiveis"));
    escolhidos_ = new QListWidget(this);
    escolhidos_->setObjectName(QStringLiteral("listaEscolhidos"));
    for (QListWidget* l : {disponiveis_, escolhidos_})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    incluir_ = new QPushButton(QStringLiteral(">"), this);
    incluirTodos_ = new QPushButton(QStringLiteral(">>"), this);
    retirar_ = new QPushButton(QStringLiteral("<"), this);
    retirarTodos_ = new QPushButton(QStringLiteral("<<"), this);
    auto* botoes = new QVBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {incluir_, incluirTodos_, retirar_, retirarTodos_})
        botoes->addWidget(b);
    botoes->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(disponiveis_);
    layout->addLayout(botoes);
    layout->addWidget(escolhidos_);
    connect(incluir_, &QPushButton::clicked, this, [this] { mover(disponiveis_, escolhidos_, false); });
    connect(incluirTodos_, &QPushButton::clicked, this, [this] { mover(disponiveis_, escolhidos_, true); });
    connect(retirar_, &QPushButton::clicked, this, [this] { mover(escolhidos_, disponiveis_, false); });
    connect(retirarTodos_, &QPushButton::clicked, this, [this] { mover(escolhidos_, disponiveis_, true); });
}

// Starts over: earlier choices are dropped, and escolhaAlterada is not emitted.
void ListaDupla::definirItens(const QList<Item>& itens)
{
    disponiveis_->clear();
    escolhidos_->clear();
    for (const Item& i : itens) {
        // Created with the list as its parent, the item is appended to it and owned by it.
        auto* item = new QListWidgetItem(i.second, disponiveis_);
        item->setData(Qt::UserRole, i.first);
    }
}

QStringList ListaDupla::codigosEscolhidos() const
{
    return codigos(escolhidos_);
}
QStringList ListaDupla::codigosDisponiveis() const
{
    return codigos(disponiveis_);
}

void ListaDupla::mover(QListWidget* de, QListWidget* para, bool todos)
{
    // Taking a row brings the next one to the same index, so `i` advances only past rows that
    // stay. With B and C selected in A, B, C, A is passed, then B and C are both taken at index 1.
    // Ownership goes from one list to the other.
    for (int i = 0; i < de->count();) {
        if (todos || de->item(i)->isSelected())
            para->addItem(de->takeItem(i));
        else
            ++i;
    }
    // Drops what was selected there before, so the opposite button does not send those rows back
    // unasked.
    para->clearSelection();
    emit escolhaAlterada();
}

} // namespace tavrin
