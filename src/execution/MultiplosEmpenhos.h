#pragma once
// Multiple commitments: one commitment saved by the form is repeated for
// each further creditor picked, each copy balance-checked and numbered in
// the block exactly as the save does, and the lot can be liquidated at
// once (parcel 1, full value). Print and liquidation work on the numbers
// created (EmpenhosGerados), never on a range that could hold another
// operator's commitment. Every commitment of one run carries the run's
// marker (LOTE_MULTIPLO, the number of its first commitment), by which the
// commitment list finds a run that stopped half-way.
//
//   QStringList credores = fornecedoresMultiplos(banco, selecionados, ctx.competencia);
//   ... the form saves the first commitment for credores[0] ...
//   QList<int> gerados = GravarMultiplosEmpenhos(banco, salvo, credores, ctx);
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"

#include <QList>
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgEmpenhosLiquidados = QStringLiteral("Estes empenhos estão LIQUIDADOS ? ");

// "Você optou por realizar N empenhos ..." (shown when the pick is made).
QString msgAvisoMultiplos(int n);
// "Apenas i de N foram cadastrados. ..." (the balance ran out).
QString msgApenasCadastrados(int criados, int n);

// The CPFCNPJ values picked, of creditors registered up to the competência,
// in name order (the first takes the commitment the form saves).
QStringList fornecedoresMultiplos(db::Database& banco, const QStringList& cpfcnpjs, const QString& competencia);

// GravarMultiplosEmpenhos: `salvo` is the commitment just stored for
// fornecedores[0]; one copy per further creditor, in order, until the
// balance runs out. Then asks whether they are liquidated and, on Yes,
// liquidates them. Answers EmpenhosGerados: N slots, slot 0 `salvo`, 0 in
// the slots of commitments not created.
QList<int> GravarMultiplosEmpenhos(db::Database& banco, const Empenho& salvo, const QStringList& fornecedores,
                                   const ContextoEmpenho& ctx);

// One liquidation per created commitment: parcel 1, the commitment's value
// and date; TIPO_NF 38 in Rio Grande do Norte, 0 elsewhere. A failure is
// reported per commitment and the others go on. Answers how many were made.
int LiquidarMultiplosEmpenhos(db::Database& banco, const QList<int>& gerados, const ContextoLiquidacao& c);

} // namespace tavrin
