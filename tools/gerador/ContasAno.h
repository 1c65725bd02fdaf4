#pragma once
// The entity's accounts of a generated year (tbPContas): bank accounts by
// work group and fonte, one revenue account per revenue code, the
// commitments-payable, restos-a-pagar, deposit and retention accounts, and
// the control accounts that the monthly update looks up by revenue code,
// função and nature; each with a PCASP account of the year's chart that
// accepts entries, its PCASP group, and the rows of the older chart
// (TBCONTABIL) at every level of its CODCONTA. Also the fontes a bank
// account moves (tbTPPago) and the retention accounts of each managing unit.
#include "GeradorAno.h"
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

// Throws when an account the generator names is missing from the year's
// chart or does not accept entries (a chart of another edition).
void gravarContas(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r);

// NREC codes of the control accounts the monthly update posts to: the
// forecast by revenue category and its counterpart, the decree kinds, the
// budget law, the committed credit and the commitments by expense category.
QStringList nrecsDeControle(const ModeloAno& m);

} // namespace tavrin::gerador
