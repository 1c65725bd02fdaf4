#pragma once
// The links between rows that the interchange files do not carry: the
// reconciliation item a carried item was copied from (TBCONCILIACAO.
// CODIGO_ORIGEM) and the cash movement a reversal reverses (TBCAIXA.
// ESTORNO_ID). The readers give every row a code and an ID of the receiving
// database, so a link written by the sender would name another row here;
// after the readers each link is found again by matching, one source for one
// copy, one reversed movement for one reversal. A set from any installation
// (or an older version's) is served alike.
#include "db/Database.h"

#include <QString>

namespace tavrin::intercambio {

// Every item of the competência (MMAAAA) with no source, and every item
// whose source the import removed, is given the first equal item (account,
// cheque, document, type, value and document date) of the month before
// that no other copy names: of several, the one of the copy's description,
// else the first in code order; an item without such an equal stays without
// a source (it was typed, not carried). Returns the items linked.
int religarCopiasConciliacao(db::Database& banco, db::Transaction& transacao, const QString& competencia);

// Every reversal of the competência with no reversed movement, and every
// reversal whose reversed movement the import removed, is given the
// movement it reverses: the entry of the same side (RD) and kind (OE), on
// the same accounts (a transfer's reversal has them crossed), of the same
// commitment, parcel and restos a pagar, of the competência or before, that
// no other reversal names; of those, first what the reversal repeats of its
// own movement (a transfer's history under its prefix, the document, the
// cheque, the automatic-debit document), then the one of the same amount,
// of the same creditor, and the latest up to the reversal's date. A budget revenue's reversal names its
// receipt in COMPLEMENTO, never in ESTORNO_ID, and is left as it is.
// Returns the reversals linked.
int religarEstornosCaixa(db::Database& banco, db::Transaction& transacao, const QString& competencia);

} // namespace tavrin::intercambio
