#pragma once
// The branches of the launcher's tab "EMISSÃO DE GUIAS": each row asks its
// questions, selects with the launcher's period, scope and filters, and
// sends the batch down the launcher's output road. Row 08 goes through the
// interval dialog and the print dialog the launcher's window lends
// (DialogosRelatorio); the launcher's own period is never changed by them.
//
//   registrarEmissaoGuias();   // once, at start
#include "reports/LancadorRelatorios.h"
#include "reports/documentos/EmissaoGuias.h"

namespace tavrin {

// The launcher's values as the batch reads them: filter 03, the print scope
// with the work group, filters 01 and 04, and the state heading of row 09.
FiltroEmissaoGuias filtroEmissaoGuias(const FiltroExecucao& f, const QString& tituloEstado);

// Registers rows 01 to 10 in ramosRelatorios() under their radio buttons.
void registrarEmissaoGuias();

} // namespace tavrin
