#pragma once
// The lists of the planning forms' list tabs and the rows they open for an
// alteration. The searches are bound parameters.
#include "db/Dataset.h"
#include "planning/DotacoesLOA.h"
#include "planning/ReceitasLOA.h"
#include "planning/ReceitasPPA.h"

#include <optional>

namespace tavrin {

// PPA revenues whose code is in the version in use; `descricao` filters by
// a part of the code's description.
void abrirListaReceitasPPA(db::Dataset& ds, const QString& versaoReceita, const QString& descricao = {});
// PPA expenses: control number, the five codes, the values of the four years
// (titled with the plan's years, TBNOTAS.ANO1PPA .. ANO4PPA) and the four
// physical targets ("Meta Fiscal Ano 1" .. 4), in that order.
void abrirListaDespesasPPA(db::Dataset& ds);
std::optional<ReceitaPPA> lerReceitaPPA(db::Database& banco, const QString& codigo, int tipoLanc);
std::optional<DespesaPPA> lerDespesaPPA(db::Database& banco, const QString& controle);

struct FiltroReceitaLOA {
    QString codigo, descricao, fonte;
};
void abrirListaReceitasLOA(db::Dataset& ds, const QString& anoLoa, const QString& versaoReceita,
                           const FiltroReceitaLOA& filtro = {});

// Searches of the appropriation list; an edit counts only when full.
struct FiltroDotacaoLOA {
    QString orgao, acao, ndesp, fonte;
};
void abrirListaDotacoesLOA(db::Dataset& ds, const QString& anoLoa, const FiltroDotacaoLOA& filtro = {});
// The revenue (tipo 1) or expense (tipo 2) history of the evolution
// annexes, its value columns titled by their years (VL_PROPOSTA the LOA
// year, VL_LEI the year before, VL_ANO01 .. VL_ANO05 the years before
// that). A description lists the rows of both kinds whose description
// begins with it.
void abrirListaHistorico(db::Dataset& ds, int tipo, int anoLoa, const QString& descricao = {});
// The search by code of a list with a CODIGO column ("Por Código" of the
// history, "Código" of the PPA revenue): a full ten-digit code moves the list
// to its first row; "Código não cadastrado no Sistema!" when the list lacks
// it; fewer digits do nothing. True when found.
bool localizarCodigo(db::Dataset& ds, const QString& codigo);

// The appropriation of the dataset's current row.
DotacaoLOA dotacaoAtual(const db::Dataset& ds);
PrevisaoLOA previsaoAtual(const db::Dataset& ds);

} // namespace tavrin
