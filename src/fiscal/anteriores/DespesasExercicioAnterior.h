#pragma once
// The registry of the previous exercise's expense (TBDESPESAEXERCANT,
// `TFrmCadDesAnt`): committed, liquidated and paid amounts by the full
// budget classification and month.
//
//   RegistryForm janela(registroDespesasExercicioAnterior(), dono);
//
// The searches by month and by action match the typed text anywhere in
// the column ("2020" finds every month of 2020); the text is a bound
// pattern with its wildcards escaped. A search that finds nothing says so
// and lists everything again.
#include "registries/RegistryDef.h"

namespace tavrin {

RegistryDef registroDespesasExercicioAnterior();

} // namespace tavrin
