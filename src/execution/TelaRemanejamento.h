#pragma once
// What the two reallocation forms show: the list of the competência with
// its total, the appropriations of an action offered for annulment, the
// targets offered for supplementation (same element within one element;
// same category, group and modality but another element between
// elements), the target's text and the official-letter field's rule.
#include "core/Currency.h"
#include "execution/FichaDotacao.h"
#include "execution/Decreto.h"

#include <QDate>
#include <optional>

namespace tavrin {

namespace db {
class Dataset;
}

inline const QString kCaptionRemanejamento = QStringLiteral("Transferência de Recursos Orçamentários");
inline const QString kCaptionRemanejamentoElemento =
    QStringLiteral("Transferência de Recursos Orçamentários - Elemento de Despesa");
inline const QString kDestinoVazio = QStringLiteral("00000-00-000-0000-0000-0000000000-000");

// The lines of one kind in the competência (optionally of one action), and
// the total of their 'S' lines.
void listarRemanejamentos(db::Dataset& lista, const QString& competencia, bool entreElementos,
                          const QString& acao = {});
Currency totalRemanejado(const db::Dataset& lista);

// The year's appropriations of an action (annulment list).
void listarFichasAnulacao(db::Dataset& lista, const QString& ano, const QString& acao);
// The targets of the annulment appropriation `origem`.
void listarFichasSuplementacao(db::Dataset& lista, const QString& ano, const ChaveDotacao& origem, bool entreElementos);
// The key of the current row of an appropriation list.
std::optional<ChaveDotacao> chaveAtual(const db::Dataset& lista);
// "órgão-função-...-fonte", or the zero text.
QString textoDestino(const std::optional<ChaveDotacao>& chave);

// Leaving "Nº Ofício": false (after the message) for a letter of another
// size or competência; a letter of this competência gives its date.
bool sairOficio(db::Database& banco, const ContextoDecreto& c, const QString& oficio, std::optional<QDate>& data);

} // namespace tavrin
