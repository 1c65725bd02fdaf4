#pragma once
// Hands the "Financeiro Patrimonial" button of the execution screen's update
// tab its action: the trial balance rebuilt under the journal lock over the
// managing units chosen, then previewed.
namespace tavrin {

void registrarFinanceiroPatrimonial();

} // namespace tavrin
