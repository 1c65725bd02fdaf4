#include "kit/forms/TabelaConsulta.h"

#include <QTableWidget>

namespace tavrin {

QTableWidget* tabelaConsulta(const QStringList& colunas, const char* nome, QWidget* pai)
{
    auto* t = new QTableWidget(0, int(colunas.size()), pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setHorizontalHeaderLabels(colunas);
    t->setAlternatingRowColors(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

} // namespace tavrin
