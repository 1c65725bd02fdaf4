#pragma once
// The budget and execution annexes of the annual balance as steps of its
// run: the budget-annex forms of steps 1 and 4 to 8 over the rows their
// builders left (signatures printed), the Anexo II of revenue (2), Anexo
// XI (10), Anexo XIX (19) and the expense by function and source (24) with
// its builder.
#include "statements/balanco/BalancoAnual.h"

namespace tavrin {

// Step 24: the expense by function and source, in the scope of the last monthly update.
void construirDespesaFuncaoFonteBalanco(db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e);

// Steps 1, 4 to 8 and 24: the budget-annex form of the step over its TBREL01 rows.
std::unique_ptr<report::FramedReport> layoutAnexoOrcamentoBalanco(db::Database& banco, const PassoBalanco& p,
                                                                  const ExecucaoPasso& e);
// Step 2: Anexo II, especificação da receita.
std::unique_ptr<report::FramedReport> layoutEspecificacaoReceitaBalanco(db::Database& banco, const PassoBalanco& p,
                                                                        const ExecucaoPasso& e);
// Step 10: Anexo XI over the appropriations of the year in the print scope.
std::unique_ptr<report::FramedReport> layoutAnexoXIBalanco(db::Database& banco, const PassoBalanco& p,
                                                           const ExecucaoPasso& e);
// Step 19: Anexo XIX over the element rows of TBDESPFOR.
std::unique_ptr<report::FramedReport> layoutAnexoXIXBalanco(db::Database& banco, const PassoBalanco& p,
                                                            const ExecucaoPasso& e);

} // namespace tavrin
