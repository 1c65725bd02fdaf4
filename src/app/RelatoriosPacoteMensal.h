#pragma once
// Hands the monthly package run the reports of the areas above it: the
// execution reports' commitment list and the annual statements' contracts
// to liquidate.
namespace tavrin {

void registrarRelatoriosPacoteMensal();

} // namespace tavrin
