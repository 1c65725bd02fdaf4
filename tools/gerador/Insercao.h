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

// Plain inserts of one tbCaixa row shape through the same kept statement,
// rolled back: the rows per second the data layer writes on this machine
// (the floor the generator and the imports are measured against).
double pisoInsercao(db::Database& banco, int linhas);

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

// The sequences of a year database, each with the table and column it
// numbers. A writer that numbers its own rows (the generator's IDs follow
// one another in memory) leaves the sequence behind them; the program's next
// row would then take an ID already used.
struct SequenciaTabela {
    const char* sequencia;
    const char* tabela;
    const char* coluna;
};
inline constexpr SequenciaTabela kSequencias[] = {{"GEN_SEQ_CAIXA", "TBCAIXA", "ID"}};

// Moves each sequence of kSequencias up to the highest value of its column,
// inside `t`.
void alinharSequencias(db::Database& banco, db::Transaction& t);

} // namespace tavrin::gerador
