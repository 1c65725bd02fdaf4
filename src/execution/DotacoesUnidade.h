#pragma once
// The appropriations a managing unit may use: those of the exercise year
// whose órgão belongs to the unit. The reduced-code pick lists them with
// digits typed as filters, matched anywhere inside the column; the entry
// forms locate one by its reduced code (SEQUENCIA) or by its action,
// nature and source. Every typed text travels as a bound parameter.
#include "db/Dataset.h"

#include <QString>
#include <optional>

namespace tavrin {

struct FiltroDotacoes {
    QString orgao, programa, acao, ndesp, fonte; // empty: no condition
};

// The list text: bound :ano, :unidade and one :name per filter given.
QString sqlDotacoesUnidade(const FiltroDotacoes& filtro);
// Reopens `lista` (cdsExibirLoaDespesas) on the unit's appropriations.
void listarDotacoes(db::Dataset& lista, const QString& ano, const QString& unidade, const FiltroDotacoes& filtro = {});
// The pick's answer: the current row's SEQUENCIA as text; empty when the list is empty.
QString respostaDotacao(const db::Dataset& lista);

// One appropriation found for an entry form.
struct Dotacao {
    QString orgao, funcao, subfuncao, programa, acao, ndesp, fonte, ano;
    int sequencia = 0;
    QString descricaoOrgao;
};
// By reduced code; a code that is not a number finds nothing.
std::optional<Dotacao> dotacaoPorCodigo(db::Database& banco, const QString& ano, const QString& unidade,
                                        const QString& codigoReduzido);
// By action, nature and source: the first in key order.
std::optional<Dotacao> dotacaoPorClassificacao(db::Database& banco, const QString& ano, const QString& unidade,
                                               const QString& acao, const QString& ndesp, const QString& fonte);

} // namespace tavrin
