#pragma once
// The checking report "Despesas por Função/Subfunção/Fonte": the year's
// budget expense with the columns of RREO Anexo II (dotação inicial and
// atualizada, empenhada and liquidada in the bimester and up to it, paga,
// restos a pagar não processados in the last bimester) by função,
// subfunção and fonte, written as the operator's rows of report 202 (it
// replaces the Anexo II rows, and the reverse).
//
//   GerarDespesaFuncaoSubfuncaoFonte(banco, contextoAnexoAtual(banco));
//
// Rows in SIT order (five digits, so a large year keeps its order): line I
// (TIPO "0001", the expense outside the intra-budget modality 91), a função
// row, its subfunção rows and under each its fonte rows, for every
// classification of the year's appropriations; line II (TIPO "0002", the
// intra-budget expense) with its own breakdown; line III (TIPO "0003"),
// lines I and II added. Expense on a classification without an
// appropriation counts in the three lines only.
//
// The amounts are read in a few grouped statements (DespesaRREO by fonte);
// montarDespesaFuncaoSubfuncaoFontePorLinha sums every row on its own from
// one statement per amount, each grouped by section and classification,
// and gives the same rows (kept for checks and the benchmark).
#include "fiscal/anexos/MolduraAnexo.h"

namespace tavrin {

inline const QString kTituloDespesaFuncaoSubfuncaoFonte = QStringLiteral("Despesas por Função/Subfunção/Fonte");

struct ResultadoPorFonte {
    LinhasAnexo linhas;
    int consultas = 0; // statements run on the year database
};

ResultadoPorFonte montarDespesaFuncaoSubfuncaoFonte(db::Database& banco, const ContextoAnexo& c);
ResultadoPorFonte montarDespesaFuncaoSubfuncaoFontePorLinha(db::Database& banco, const ContextoAnexo& c);

// Builds the rows and replaces the operator's rows of the code with them,
// in one transaction.
ResultadoPorFonte GerarDespesaFuncaoSubfuncaoFonte(db::Database& banco, const ContextoAnexo& c,
                                                   int relatorio = kRelatorioAnexoII);

} // namespace tavrin
