#pragma once
// The messages of the registries' save rules that no window had before.
#include "db/Database.h"
#include "registries/RegrasGravacao.h"

#include <QString>

namespace tavrin {

// %1 the caption of the amount, %2 the amount typed
QString msgValorNegativo(const QString& rotulo, const QString& valor);
// %1 the value of TIPOCONTA
QString msgTipoContaInvalido(const QString& tipo);

// A registry window's save: the rules of `tabela` on the row it is about to
// write. The first failure is shown (warning) and false answered, with the
// column at fault in `colunaRecusada` when given.
bool conferirGravacaoCadastro(db::Database& banco, const QString& tabela, const db::Params& linha,
                              QString* colunaRecusada = nullptr);

} // namespace tavrin

namespace tavrin::regras {

// A revenue account ("2 - Receita") whose code has no STN nature in the
// revenue table the receipts use: the journal could not place its receipts.
// The chart window's save holds it; the month's import does not, since a
// sender's chart may name codes its January import registers with their
// nature (CadastrarReceitaInexistente).
std::optional<FalhaRegra> receitaSemNaturezaStn(const ContextoRegra& contexto, const LinhaRegra& linha);

} // namespace tavrin::regras
