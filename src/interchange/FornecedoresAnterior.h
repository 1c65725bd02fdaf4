#pragma once
// The previous exercise's creditors and their receipt texts, and its
// December bank-reconciliation items, carried into the current year. Each
// part is one transaction: it is applied whole or not at all.
#include "interchange/RotinaAnoAnterior.h"

namespace tavrin {

namespace db {
class Database;
}

// Inserts the creditors the current year lacks (by CPFCNPJ) under the next
// codes and gives those present the previous year's six employment fields.
void importarFornecedores(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p);
// tbRecibo rebuilt: each creditor's text of its latest November or December
// commitment of the previous year.
void importarHistoricosFornecedores(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p);
// The December items of the previous year replace their earlier copy, under
// new codes.
void importarConciliacaoDezembro(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p);

// "Fornecedores - AAAA" and "Conciliação Bancária - 12/AAAA" with their
// questions, backup (creditors only) and messages.
void importarFornecedoresComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p);
void importarConciliacaoComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p);

} // namespace tavrin
