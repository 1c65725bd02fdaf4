#pragma once
// What the reports built in memory with LinhasRel01 share: the names of the
// value columns, the registries' descriptions by code, and the rows handed
// to a layout in the order of a key of their own.
#include "planning/LinhasRel01.h"
#include "report/RowSource.h"

#include <QHash>
#include <functional>
#include <memory>

namespace tavrin {

// "VALOR01" for 0 ... "VALOR12" for 11.
QString colunaValor(int k);

// The second column of a query by the first, both trimmed texts.
QHash<QString, QString> descricoesPorCodigo(db::Database& banco, const QString& sql, const db::Params& params = {});

// The sums of a grouped query by its key (its first `colunasChave` columns,
// trimmed and joined with "|"): the other columns as amounts, and the keys
// in the order met.
struct SomasPorChave {
    QStringList ordem;
    QHash<QString, std::vector<Currency>> valores;
    // The i-th sum of a key; zero for a key or a column the query did not give.
    Currency valor(const QString& chave, size_t i = 0) const;
};
SomasPorChave somasPorChave(db::Database& banco, const QString& sql, const db::Params& params, int colunasChave = 1);

// The rows with the columns given (null where a row has none), sorted by `chave`.
std::shared_ptr<report::MemoryRowSource> linhasOrdenadas(LinhasRel01& linhas, const QStringList& colunas,
                                                         const std::function<QString(LinhasRel01::Linha&)>& chave);

} // namespace tavrin
