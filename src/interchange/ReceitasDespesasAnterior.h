#pragma once
// The previous exercise's monthly revenue (tbReceitaExercAnt) and expense
// (TBDESPESAEXERCANT) for the comparative fiscal reports, rebuilt whole from
// the previous year's database by grouped sums, in one transaction.
#include "interchange/RotinaAnoAnterior.h"

#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

struct ResultadoReceitasDespesas {
    // Revenue codes found in neither year's tbReceita: their amounts are left out.
    QStringList receitasSemCadastro;
};

// Replaces both tables from `anterior`; revenue codes the current year lacks
// are copied from the previous one's tbReceita first. Throws on any failure,
// with nothing changed.
ResultadoReceitasDespesas importarReceitasDespesas(db::Database& atual, db::Database& anterior,
                                                   const ParametrosAnoAnterior& p);

// "Receitas/Despesas Exercício - AAAA": the question, the "IMPORT_RD"
// backup, the previous year, the import and its message.
void importarReceitasDespesasComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p);

} // namespace tavrin
