#pragma once
// "Percentuais para Aplicação": the budget percentages or indices kept per
// reference (TBPERCENTUAIS), twelve periods each, in the registry window of
// Planejamento → CMD/MBA "Percentuais".
//
//   RegistryForm janela(registroPercentuais(), dono);
//   janela.exibir();
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kCaptionPercentuais = QStringLiteral("Percentuais para Aplicação");

// The caption of period n (1 to 12): "1º Período".
QString rotuloPeriodoPercentual(int periodo);

RegistryDef registroPercentuais();

} // namespace tavrin
