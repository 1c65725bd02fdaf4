#pragma once
// The restos a pagar of the new exercise from the previous one's database:
// its open restos a pagar with that year's cancellations, liquidations and
// payments added, and its commitments with an unpaid balance, each split into
// its processed and unprocessed part. One transaction on the current year.
//
//   importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
#include "core/Currency.h"
#include "interchange/RotinaAnoAnterior.h"

#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

struct PartesRestoAPagar {
    Currency processado;    // VALOR_RP_P: liquidated, not paid
    Currency naoProcessado; // VALOR_RP_NP: not liquidated
};

// E committed, C cancelled, L liquidated, P paid; together they are E - C - P.
// Of C, `cp` cancelled liquidated amounts: it leaves the processed part
// (L - P - cp), the rest of C the unprocessed part. A processed part above
// the open balance (liquidated beyond the net commitment) is the balance.
PartesRestoAPagar dividirRestoAPagar(Currency e, Currency c, Currency l, Currency p, Currency cp = Currency());

// Rebuilds tbRestosAPG from `anterior`. `limpezaCompleta` first deletes the
// exercise's restos a pagar payments, cancellations and liquidations;
// otherwise each row is deleted on its own and one the database refuses
// stops the import. Throws on any failure, with nothing changed.
void importarRestosAPagar(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p,
                          bool limpezaCompleta);

// The liabilities and years of the register's open restos that have no
// restos account in the chart to open and move under ("PCASP - Restos a
// Pagar de AAAA"), in order.
QStringList restosSemConta(db::Database& banco);

// "Restos a Pagar - AAAA": the question, the "IMPORT_RP" backup, the
// previous year, the January clearing questions, the import, the restos
// without an account (restosSemConta) and its message.
void importarRestosAPagarComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p);

} // namespace tavrin
