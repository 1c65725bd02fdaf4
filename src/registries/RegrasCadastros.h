#pragma once
// The messages of the registries' save rules that no window had before.
#include "db/Database.h"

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
