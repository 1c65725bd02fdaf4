#pragma once
// The expense annexes of the monthly package: Anexo IV (education, rel "136",
// resources above "100" and below "200") and Anexo XI (health, rel "137",
// above "200" and below "300"; text comparison, both bounds left out). TBREL01
// rows of the code for the operator, TIPO "0000", REFERENCIA2 the document:
//
//   SIT "001" a commitment of the month: VALOR01 its amount less its annulments;
//   SIT "002" a payment of the month, one row per (kind, date, resource) of
//     the commitment's payment rows: VALOR01 the amount (negative for a
//     reversal), VALOR02 what the commitment has paid up to the competência
//     less reversals;
//   SIT "003" a restos-a-pagar payment of the competência, one per cash row:
//     REFERENCIA2 year "-" number, VALOR01 the commitment amount paid
//     (negative for a reversal).
//
// ORGAO to FONTE are the commitment's (the restos row's for "003").
#include "accounting/layouts/fundeb/PedidoDemonstrativo.h"

#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kRelDespesaEducacao = QStringLiteral("136");
inline const QString kRelDespesaSaude = QStringLiteral("137");

enum class GrupoRecurso { Educacao = 1, Saude = 2 };

// The group of a resource code, if any.
std::optional<GrupoRecurso> grupoDaFonte(const QString& fonte);

// Answers the number of rows written.
int GerarDespesaEducacaoSaude(db::Database& banco, const PedidoDemonstrativo& pedido, const QString& relatorio,
                              GrupoRecurso grupo);

} // namespace tavrin
