#pragma once
// Anexo II of the RREO, "Demonstrativo da Execução das Despesas Por
// Função/Subfunção" (report 202): the expense outside the intra-budget
// modality 91 (line I) with a line per função and per subfunção of the
// year's appropriations, the intra-budget expense (II), the total (III),
// and then the intra-budget expense alone by função and subfunção (TIPO
// "0003", which the print leaves out). The eight columns are those of
// DespesaRREO.h. Total lines are marked FUNCAO "--" and SUBFUNCAO "---"
// (line II "XX" and "XXX"); a função line has SUBFUNCAO "---"; their
// captions come from the registries when printed (DESC1 stays empty).
//
//   ResultadoAnexoII r = GerarAnexoII(banco, contexto, EdicaoRREO::E2021);
//   sessaoRREO().valores().anexoII = r.valores;  // line III's VALOR04 and VALOR06
//
// The four editions print the same rows. Expense executed in a função or
// subfunção without an appropriation of the year counts in lines I to III
// only. The year is read in a few grouped statements (consultas), not one
// per amount.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

namespace tavrin {

inline const QString kFuncaoTotal = QStringLiteral("--");
inline const QString kSubfuncaoTotal = QStringLiteral("---");
inline const QString kFuncaoIntra = QStringLiteral("XX");
inline const QString kSubfuncaoIntra = QStringLiteral("XXX");

struct ResultadoAnexoII {
    LinhasAnexo linhas;
    ValoresAnexoII valores;
    int consultas = 0; // statements run on the year database
};

ResultadoAnexoII montarAnexoII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
ResultadoAnexoII GerarAnexoII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

} // namespace tavrin
