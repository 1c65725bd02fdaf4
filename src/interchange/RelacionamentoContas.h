#pragma once
// The relation of the previous exercise's accounts of one kind to the open
// exercise's, which the balance imports follow: the automatic matches and
// the check of the typed codes.
#include <QString>
#include <QStringList>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// TipoRelacionamento: the kind of accounts related, also the TIPO of the
// TBMOVEXERCANT rows the import writes.
enum class TipoRelacionamento { Bancarias = 1, Extraorcamentarias = 2, Transferencias = 3 };

// One relation: the previous year's code as the grid shows it (five digits)
// and the current code as typed or pre-filled.
struct ParContas {
    QString codigoAnterior;
    QString codigoAtual;
    bool operator==(const ParContas&) const = default;
};

struct ContaRelacionavel {
    int codigo = 0;
    QString descricao;
};

// The restos a pagar accounts of a chart (EXTRAORC 4, the previous
// exercise's, and 5, the other exercises'): not extra-budget balances to
// carry, since the new year's journal opens the restos from the restos
// register.
inline const QString kFiltroContasRestos = QStringLiteral("EXTRAORC in (4, 5)");

// The accounts of a kind in a year's chart, by code: the extra-budget ones
// without the restos a pagar accounts. `recarga`: the list the relation form
// reloads after the chart window (extra-budget: EXTRAORC 1).
std::vector<ContaRelacionavel> contasRelacionaveis(db::Database& banco, TipoRelacionamento tipo, bool recarga = false);

// The current code pre-filled for a previous-year account: the same code
// with exactly the same description, five digits; empty otherwise.
QString codigoRelacionadoAutomatico(const ContaRelacionavel& anterior, const std::vector<ContaRelacionavel>& atuais);

// The typed codes (non-empty) that are not codes of `atuais`, compared as
// numbers.
QStringList codigosNaoEncontrados(const QStringList& digitados, const std::vector<ContaRelacionavel>& atuais);

} // namespace tavrin
