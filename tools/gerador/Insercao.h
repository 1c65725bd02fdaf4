#pragma once
// One table's insert statement, prepared once and run for every row inside
// the generator's transaction, so a year of hundreds of thousands of rows
// is written without parsing the statement again.
//
//   Insercao caixa(banco, t, "TBCAIXA", {"CODIGO", "CHAVE", ...});
//   caixa.gravar({codigo, chave, ...});     // one value per column, in order
#include "db/Query.h"

#include <QStringList>
#include <vector>

namespace tavrin::gerador {

class Insercao {
public:
    Insercao(db::Database& banco, db::Transaction& t, const QString& tabela, const QStringList& colunas);

    void gravar(const std::vector<db::Value>& valores);
    std::int64_t linhas() const { return linhas_; }
    const QString& tabela() const { return tabela_; }

private:
    db::Query q_;
    QString tabela_;
    int colunas_;
    std::int64_t linhas_ = 0;
};

} // namespace tavrin::gerador
