#pragma once
// "&Imprimir" of the commitment grid: the commitment list (RELAÇÃO DOS
// EMPENHOS) of the rows the grid's filter keeps. Each filter condition
// becomes a bound condition through the grid-column map of the print
// (SUBFUNCAO -> e.SUBFUNCAO, NOME -> f.NOME, VL_EMP -> e.VALOR, ...); the
// list cannot filter on the other amounts, and says so. The annulments and
// payments are counted up to the competência, passed down explicitly.
//
//   SaidaRelatorio saida(Destino::Previa, {}, ctx().CompetenciaAtual);
//   imprimirGradeEmpenhos(banco, grade.visao().condicoes(), ctx().CompetenciaAtual, ctx().GruposTrabalhoOperador, saida);
#include "kit/CondicaoGrade.h"
#include "reports/SaidaRelatorio.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhos.h"

namespace tavrin {

inline const QString kMsgFiltroSoValorEmpenho =
    QStringLiteral("O relatório só pode ser filtrado pelo valor do empenho\r\rRetire os filtros dos outros valores!");
inline const QString kPromptSubtituloRelatorio = QStringLiteral("Informe o SubTítulo do Relatório:");
inline const QString kTituloRelacaoDosEmpenhos = QStringLiteral("RELAÇÃO DOS EMPENHOS");

// Grid column -> SQL expression of the list's query (aliases e, f, o).
const QMap<QString, ColunaSql>& mapaImpressaoGradeEmpenhos();
// No condition on an amount other than the committed value.
bool filtroImprimivel(const std::vector<CondicaoGrade>& condicoes);
// Every commitment the conditions keep, in the operator's work groups when
// limited, annulments and payments up to `competencia` (MMAAAA).
SelecaoRelacaoEmpenhos selecaoImpressaoGrade(const std::vector<CondicaoGrade>& condicoes, const QString& competencia,
                                             const QString& gruposOperador);
// The whole press: nothing without a filter; the refusal; the subtitle asked
// (in upper case; empty when cancelled); the list down the output road.
// Answers whether the list went out.
bool imprimirGradeEmpenhos(db::Database& banco, const std::vector<CondicaoGrade>& condicoes, const QString& competencia,
                           const QString& gruposOperador, SaidaRelatorio& saida);

} // namespace tavrin
