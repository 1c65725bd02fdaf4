#pragma once
// Rows of a select read whole, each with its values by column name, for the
// writers that build a record or a line from a row: the text of a column
// without the blanks of CHAR filling, and the row as the values of a record
// layout (integers, money, dates as such; texts trimmed).
#include "core/RecordLayout.h"
#include "db/Database.h"
#include "db/Value.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class LinhaBanco {
public:
    LinhaBanco(std::shared_ptr<const QHash<QString, int>> colunas, std::vector<db::Value> valores)
        : colunas_(std::move(colunas)), valores_(std::move(valores))
    {}
    // Null for a column the select does not have.
    const db::Value& valor(const char* coluna) const { return valor(QString::fromLatin1(coluna)); }
    const db::Value& valor(const QString& coluna) const;
    // The text, blanks at either end taken off.
    QString texto(const char* coluna) const { return valor(coluna).asString().trimmed(); }
    // Every column as a record value, `extra` put over them.
    MapaValores valores(const MapaValores& extra = {}) const;

private:
    std::shared_ptr<const QHash<QString, int>> colunas_;
    std::vector<db::Value> valores_;
};

ValorFixo valorFixo(const db::Value& v);

std::vector<LinhaBanco> lerLinhas(db::Database& banco, const QString& sql, const db::Params& params = {});

// Hands each row to `fn` as it is fetched and keeps none: a select written out
// once, start to end, costs the memory of one row whatever the year's size.
void paraCadaLinha(db::Database& banco, const QString& sql, const db::Params& params,
                   const std::function<void(const LinhaBanco&)>& fn);

} // namespace tavrin
