#pragma once
// Fills the unit list pairs of the administrator windows ("ID-PREFEITURA"
// lines, ACESSO.ID as the code): both sides sorted, a double-click moving a
// line like the ">" and "<" buttons.
#include "kit/forms/ListaDupla.h"

#include <QListWidget>
#include <QPushButton>

namespace tavrin {

inline void prepararListaUnidades(ListaDupla* par)
{
    for (QListWidget* l : {par->disponiveis(), par->escolhidos()})
        l->setSortingEnabled(true);
    QObject::connect(par->disponiveis(), &QListWidget::itemDoubleClicked, par, [par] { par->botaoIncluir()->click(); });
    QObject::connect(par->escolhidos(), &QListWidget::itemDoubleClicked, par, [par] { par->botaoRetirar()->click(); });
}

inline void preencherListaUnidades(ListaDupla* par, const QList<QPair<int, QString>>& disponiveis,
                                   const QList<QPair<int, QString>>& escolhidos)
{
    QList<ListaDupla::Item> itens;
    for (const auto& u : disponiveis)
        itens << ListaDupla::Item{QString::number(u.first), u.second};
    par->definirItens(itens);
    for (const auto& u : escolhidos) {
        auto* item = new QListWidgetItem(u.second, par->escolhidos());
        item->setData(Qt::UserRole, QString::number(u.first));
    }
}

inline QList<int> unidadesEscolhidas(const ListaDupla* par)
{
    QList<int> ids;
    for (const QString& c : par->codigosEscolhidos())
        ids << c.toInt();
    return ids;
}

} // namespace tavrin
