#pragma once
// The launcher's consolidations for the federal returns: the SISTN budget
// balance by economic category (row 10 of "EXECUÇÃO ORÇAMENTÁRIA") and by
// função and subfunção (row 11, budget or restos a pagar), and the restos a
// pagar by economic category (row 04 of "RESTOS A PAGAR"); the expense
// summaries for SIOPS and SIOPE (rows 16 and 17 of "EXECUÇÃO ORÇAMENTÁRIA")
// and the payroll commitments by grouping code (rows 20 and 21); revenue,
// expense and availability by fonte (rows 15 and 21 of "GERENCIAL").
// Registered in the launcher's table by radio button.
#include "reports/LancadorRelatorios.h"

namespace tavrin {

inline const QString kPromptTipoRelatorioSistn =
    QStringLiteral("Informe o Tipo do Relatório: \r\r1 - Despesas Orçamentária\r2 - Restos a Pagar");
inline const QString kMsgEspecificarMeta = QStringLiteral("Deseja especificar ao tipo de Meta?");

// The subtitle's tail for a goal type 0 to 9: " (Meta: 4 - Obras)".
QString sufixoMetaSistn(int meta);

// Registers these branches in ramosRelatorios().
void registrarRelatoriosConsolidacao();

} // namespace tavrin
