#pragma once
// What the registries' rule files share: the shape of a rule on one column
// and the small tests the windows make of a typed value. Only the rule files
// of this area include it.
#include "registries/RegrasGravacao.h"

#include <functional>
#include <vector>

namespace tavrin::regras::cadastros {

using Recusa = std::function<bool(const ContextoRegra&, const LinhaRegra&)>;
using Mensagem = std::function<QString(const ContextoRegra&, const LinhaRegra&)>;

// A rule on one column of the row, judged only when the row carries the
// column: a road that does not carry it (a file without it) leaves it as the
// stored row has it. The failure names the column and its value as shown.
RegraGravacao regraColuna(const QString& tabela, const QString& nome, const QString& coluna, Recusa recusa,
                          Mensagem mensagem);
RegraGravacao regraColuna(const QString& tabela, const QString& nome, const QString& coluna,
                          std::function<bool(const LinhaRegra&)> recusa, const QString& mensagem);

// The column's text (trimmed) has at most `n` characters: empty counts.
std::function<bool(const LinhaRegra&)> ateCaracteres(const QString& coluna, int n);
// The column is null or blank.
std::function<bool(const LinhaRegra&)> vazia(const QString& coluna);
// The column's text is not exactly `n` digits.
std::function<bool(const LinhaRegra&)> naoDigitos(const QString& coluna, int n);

bool soDigitos(const QString& texto);

// The competência of the road as year * 100 + month (202103); 0 when the
// road knows none (a walk over rows that carry no month).
int anoMesContexto(const ContextoRegra& contexto);

// Each part of the registries' table, in the order the windows check.
std::vector<RegraGravacao> regrasPlanoContas();
std::vector<RegraGravacao> regrasLicitacoes();
std::vector<RegraGravacao> regrasCredoresPatrimonio();
std::vector<RegraGravacao> regrasTabelasCadastro();

} // namespace tavrin::regras::cadastros
