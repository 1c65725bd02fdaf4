#pragma once
// The print scope of the documents reprinted in a batch: every work group
// with the incorporated bodies, the current work group alone, or every
// group but the incorporated bodies. The conditions are fixed texts; the
// work group travels as bound values (:grupo, :grupoIni, :grupoFim).
#include <QString>

namespace tavrin {

namespace db {
class Query;
}

struct EscopoDocumentos {
    // 0 "Incorporações (Balanço Geral)", 1 "Grupo de Trabalho (Individual)",
    // 2 "UG (Grupos, sem incorporação)"
    int item = 0;
    int grupo = 0; // the work group of item 1
};

// On a tbCaixa row of `alias`: its bank account's work group.
QString condicaoEscopoConta(const EscopoDocumentos& e, const QString& alias);
// On a tbEmpenho row of `alias`: item 1 the numbers of the group's block
// (both bounds excluded), item 2 the organs that are not incorporated.
QString condicaoEscopoEmpenho(const EscopoDocumentos& e, const QString& alias);
// Binds the values the two conditions use.
void vincularEscopo(db::Query& q, const EscopoDocumentos& e);

} // namespace tavrin
