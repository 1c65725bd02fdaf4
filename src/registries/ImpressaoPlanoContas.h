#pragma once
// The printouts of the chart-of-accounts list: "Imprimir P. Contas " (the
// PCASP chart, the pension-fund chart or the two side by side, as the user
// answers) and "Rel. Conta Bancária". Each function answers the report
// ready to prepare, or nullptr when nothing is to be printed.
//
//   if (auto rel = escolherImpressaoPlanoContas(banco)) preview(*rel);
#include "report/Report.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kCaptionEmissaoPlano = QStringLiteral("Emissão do Plano de Contas");
inline const QString kPromptEmissaoPlano = QStringLiteral(" 1 - PCASP \r 2 - RPPS \r 3 - Junção STN e RPPS:");

// Rows of the listings (see the layouts for their columns).
std::shared_ptr<report::MemoryRowSource> consultaPlanoPCASP(db::Database& banco);
std::shared_ptr<report::MemoryRowSource> consultaPlanoRPPS(db::Database& banco);
std::shared_ptr<report::MemoryRowSource> consultaRelacionamentoSTN_MPS(db::Database& banco);
std::shared_ptr<report::MemoryRowSource> consultaContasBancarias(db::Database& banco);

std::unique_ptr<report::Report> imprimirPC_PCASP(db::Database& banco);
std::unique_ptr<report::Report> imprimirPC_RPPS(db::Database& banco);
std::unique_ptr<report::Report> imprimirPC_Juncao(db::Database& banco);
// Asks which chart (1, 2 or 3, "1" offered); any other answer prints nothing.
std::unique_ptr<report::Report> escolherImpressaoPlanoContas(db::Database& banco);
std::unique_ptr<report::Report> imprimirContasBancarias(db::Database& banco);

} // namespace tavrin
