#pragma once
// The branches of the launcher's tab "EXECUÇÃO ORÇAMENTÁRIA" that print the
// payments of commitments and the expense summaries (by nature, bank
// account, supplier, órgão and source, function and service type): their
// titles, their questions, and the selection each hands to its query
// function. Registered in the launcher's table by radio button.
#include "reports/LancadorRelatorios.h"

namespace tavrin {

// Prompts of these branches.
inline const QString kMsgEspecificarFontePagamento = QStringLiteral("Deseja especificar uma fonte de pagamento?");
inline const QString kPromptCodigoFonte = QStringLiteral("Informe o código da fonte: ");
inline const QString kPromptTipoCredor =
    QStringLiteral("Especifique o tipo credor:\r\r0 - Todos\r1 - Física\r2 - Jurídica\r3 - Folha de Pagamento\r");

// "Período :dd/mm/aaaa à dd/mm/aaaa", the subtitle of the payment reports.
QString subtituloPeriodoPagamentos(const FiltroExecucao& f);

// Registers these branches in ramosRelatorios().
void registrarRelatoriosDespesa();

} // namespace tavrin
