#pragma once
// The withholding rows written for a payment: the managing unit's
// withholding accounts as the retention grid lists them, the check that
// closes the grid, and the revenue links a budget-revenue withholding row
// needs. The budget payment and the restos-a-pagar payment write them alike.
#include "core/Currency.h"
#include "db/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kMsgSomaRetencoesInvalida = QStringLiteral("Soma dos valores inválido.");

// One line of the retention grid.
struct LinhaRetencao {
    QString codigo; // account CODIGO, 5 digits
    QString tipo;   // "R.O.-" + revenue code or "R.E.-" + extra-budget account
    QString descricao;
    Currency valor;
};

// The withholding accounts of the managing unit, as the grid lists them.
std::vector<LinhaRetencao> linhasRetencao(db::Database& banco, const QString& unidadeGestora);

// The withheld amount the grid shows and closes on: the lines it counts
// (amount above zero on an account), so "Saldo" reaches 0,00 exactly when
// the grid can close.
Currency somaRetida(const std::vector<LinhaRetencao>& linhas);

// The search of the grid: the first line whose code (`porCodigo`) or
// description contains `texto` (case-sensitive); nullopt when none does or
// the text is empty.
std::optional<int> linhaPesquisada(const std::vector<LinhaRetencao>& linhas, bool porCodigo, const QString& texto);

// Closing the grid: the filled lines (amount and account) when net + withheld
// equals gross; nullopt after "Soma dos valores inválido." otherwise. An
// amount on a line without an account, or below zero, is not counted, so it
// keeps the grid open instead of being lost.
std::optional<std::vector<LinhaRetencao>> fecharRetencoes(Currency bruto, Currency liquido,
                                                          const std::vector<LinhaRetencao>& linhas);

// The links a budget-revenue withholding needs, written inside `t`: taxes on
// income ("11...") come in under resource 001 and the lighting contribution
// ("124...") under 620 (the bank account gains the resource when it lacks
// it), and the account is linked to the revenue code for the year and
// managing unit. Answers the resource the row is written with; a failing
// revenue link throws.
QString vincularRetencaoReceita(db::Database& banco, db::Transaction& t, int conta, const QString& codReceita,
                                const QString& fonte);

} // namespace tavrin
