#include "kit/forms/LarguraColunas.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

namespace tavrin {

void ajustarColunas(QTableView* grade)
{
    if (!grade->model())
        return;
    grade->resizeColumnsToContents();
    QHeaderView* h = grade->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        if (h->sectionSize(c) > kLarguraMaximaColuna)
            h->resizeSection(c, kLarguraMaximaColuna);
}

void ajustarColunasAoConteudo(QTableView* grade)
{
    QAbstractItemModel* m = grade->model();
    if (!m)
        return;
    auto* vez = new QTimer(grade);
    vez->setSingleShot(true);
    vez->setInterval(0);
    QObject::connect(vez, &QTimer::timeout, grade, [grade] { ajustarColunas(grade); });
    const auto agendar = [vez] { vez->start(); };
    QObject::connect(m, &QAbstractItemModel::modelReset, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::columnsInserted, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::dataChanged, vez, agendar);
    QObject::connect(m, &QAbstractItemModel::headerDataChanged, vez, agendar);
    ajustarColunas(grade);
}

} // namespace tavrin
