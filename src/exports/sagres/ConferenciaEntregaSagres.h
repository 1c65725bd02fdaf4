#pragma once
// What the two prints of the SAGRES tab read before a delivery: the CVD
// conference sheet (24 totals of the competência for the chosen managing
// units, one per kind of SAGRES data, which the accountant compares with
// the totals the court's capture program shows for the delivered files)
// and the check list of the bank accounts whose statements go with it.
//
//   const auto linhas = conferenciaCvdSagres(banco, Competencia(3, 2021), {"201001", "301001"});
//   TQrRel_Sagres_Conferencia rel(linhas, titulo, subtitulo);
#include "core/Competencia.h"
#include "core/Currency.h"
#include "report/RowSource.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloConferenciaCvd = QStringLiteral("CONFERÊNCIA CVD SAGRES - COMPETÊNCIA: ");

struct LinhaConferenciaCvd {
    QString legenda;
    Currency valor;
};

// The 24 rows in print order. Every row but the budget updates (all the
// decrees of the competência) is limited to the units: their organs, their
// commitments and restos a pagar, their bank accounts (TIPOCONTA '1' of
// their work groups). "Saldo Mensal" is the units' bank balance at the end
// of the month with the pending reconciliation items of types 1, 4 and 5
// added and those of types 2 and 3 taken away.
std::vector<LinhaConferenciaCvd> conferenciaCvdSagres(db::Database& banco, const Competencia& c,
                                                      const QStringList& unidades);

// The sheet as the pick dialog of managing units answers (quoted codes
// separated by commas): nullopt when it is empty or "1" (cancelled).
struct PedidoConferenciaCvd {
    QString tituloRelatorio;    // "CONFERÊNCIA CVD SAGRES - COMPETÊNCIA: 03/2021"
    QString subtituloRelatorio; // "UG 201001, 301001"
    QStringList unidades;
};
std::optional<PedidoConferenciaCvd> pedidoConferenciaCvd(const QString& resposta, const Competencia& c);

// The bank accounts of every unit with an account number other than
// "000000000000", by number, bank, agency, kind and code: CODIGO, CONTA,
// DESCRICAO, CA, BANCO, AGENCIA, TIPO_CC.
std::shared_ptr<report::MemoryRowSource> contasCheckListSagres(db::Database& banco);

} // namespace tavrin
