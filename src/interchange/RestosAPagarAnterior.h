#pragma once
// The restos a pagar of the new exercise from the previous one's database:
// its open restos a pagar with that year's cancellations, liquidations and
// payments added, and its commitments with an unpaid balance, each split into
// its processed and unprocessed part. One transaction on the current year.
//
//   importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
#include "core/Currency.h"
#include "interchange/RotinaAnoAnterior.h"

namespace tavrin {

namespace db {
class Database;
}

struct PartesRestoAPagar {
    Currency processado;    // VALOR_RP_P: liquidated, not paid
    Currency naoProcessado; // VALOR_RP_NP: not liquidated
};

// E committed, C cancelled, L liquidated, P paid; together they are E - C - P.
PartesRestoAPagar dividirRestoAPagar(Currency e, Currency c, Currency l, Currency p);

// Rebuilds tbRestosAPG from `anterior`. `limpezaCompleta` first deletes the
// exercise's restos a pagar payments, cancellations and liquidations;
// otherwise each row is deleted on its own and one the database refuses
// stops the import. Throws on any failure, with nothing changed.
void importarRestosAPagar(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p,
                          bool limpezaCompleta);

// "Restos a Pagar - AAAA": the question, the "IMPORT_RP" backup, the
// previous year, the January clearing questions, the import and its message.
void importarRestosAPagarComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p);

} // namespace tavrin
