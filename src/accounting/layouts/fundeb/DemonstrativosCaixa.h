#pragma once
// The cash statements of the monthly package printed as a balance by
// TQr_Emi_ConfereAnexoIeAnexo2: the FUNDEB statement (rel "130": the
// movements of the FUNDEB resources, the FUNDEB bank accounts' balances) and
// the health statement (rel "131": the movements of the health bank
// accounts, transfers among them included). Each writes TBREL01 rows of its
// code for the operator, replacing that operator's rows only:
//
//   TIPO "0001" revenue: SIT "004" opening balance, "001" budget receipts by
//   revenue code, "002" transfers received by origin account (health),
//   "003" extra-budget receipts; TIPO "0002" expense: "006" budget payments
//   by bank account and resource, "007" transfers ceded by destination
//   (health), "008" extra-budget expenses, "009" closing balance.
//
// VALOR01 is the competência's month (by the movement date), VALOR02 the
// exercise up to it. A row is identified by SIT and REFERENCIA2.
#include "accounting/layouts/fundeb/PedidoDemonstrativo.h"

namespace tavrin {

namespace db {
class Database;
}

inline const QString kRelDemonstrativoFundeb = QStringLiteral("130");
inline const QString kRelDemonstrativoSaude = QStringLiteral("131");

// Both answer the number of rows written.
int GerarDemonstrativoFUNDEB(db::Database& banco, const PedidoDemonstrativo& pedido,
                             const QString& relatorio = kRelDemonstrativoFundeb);
int GerarDemonstrativoSaude(db::Database& banco, const PedidoDemonstrativo& pedido,
                            const QString& relatorio = kRelDemonstrativoSaude);

} // namespace tavrin
