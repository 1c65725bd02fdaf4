#pragma once
// The registry of the previous exercise's revenue (TBRECEITAEXERCANT,
// `TFrmCadRecAnt`): amounts by revenue code, month, resource (fonte),
// managing unit, kind of entry and detail of the resource.
//
//   RegistryForm janela(registroReceitasExercicioAnterior(ctx().CompetenciaAtual.mid(2, 4)), dono);
//
// The detail of the resource is part of the key and never null. Up to
// 2019 the detail list holds the three RPPS items and cannot be changed: a
// new row takes "0000" (Sem Detalhamento). From 2020 the list holds the
// eight items of the manual; the operator must choose one, and the items
// of the pension plans go only with the fontes 410 and 420 (and the others
// never with them): checked on leaving the list and again at the save.
//
// Two rows differing only in the detail are one revenue for the registry:
// the duplicate test leaves the detail out. It runs before the save and
// again inside the save's transaction, behind the control row lock, so two
// workstations saving the same revenue at once keep one row.
#include "registries/RegistryDef.h"

namespace tavrin {

// The detail items of the exercise (texts shown; the column takes their
// first four characters).
QStringList itensDetalheFonte(const QString& ano);
// The refusal of a detail for the fonte from 2020 ("" when it suits it;
// kMsgInformeDetalheFonte when none was chosen).
QString recusaDetalheFonte(const QString& ano, const QString& fonte, const QString& detalhe);

RegistryDef registroReceitasExercicioAnterior(const QString& ano);

} // namespace tavrin
