#pragma once
// The rows of "CONFERÊNCIA DE CONTRATOS DE FORNECEDORES NACIONAIS À
// LIQUIDAR" in TBREL01 under code '267' for the operator: the commitments
// up to the competência and the restos a pagar of expense elements 36 and
// 39 (characters 5-6 of NDESP) of the chosen managing units that are not
// wholly liquidated, with the creditor and what is left to liquidate.
// TIPO "0001" commitments, "0002" restos a pagar; SIT one running number
// for both, commitments first. A run replaces the operator's rows of the
// code in one transaction; another operator's rows stay.
//
//   GerarConferenciaContratosALiquidar(banco, "032021", cpf, {"201001"});
//   // then consultaContratosALiquidar(banco, cpf) (accounting/layouts/execucao)
#include "db/Database.h"

#include <QString>
#include <QStringList>

namespace tavrin {

// unidadesGestoras: the codes chosen in the pick dialog; none writes no row
// (the operator's earlier rows are still removed).
void GerarConferenciaContratosALiquidar(db::Database& banco, const QString& competencia, const QString& operador,
                                        const QStringList& unidadesGestoras);

} // namespace tavrin
