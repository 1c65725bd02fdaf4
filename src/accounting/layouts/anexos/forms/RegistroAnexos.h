#pragma once
// Hands the SAGRES tab's financial statement to the execution screen.
namespace tavrin {

void registrarDemonstrativoFinanceiroSagres();

} // namespace tavrin
