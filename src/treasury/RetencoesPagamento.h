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
// What the grid's refusal adds: the amount still to spread over the lines,
// or how far the lines pass it.
inline const QString kMsgRetencoesFaltam = QStringLiteral("Faltam %1 a distribuir entre as retenções.");
inline const QString kMsgRetencoesSobram = QStringLiteral("As retenções passam %1 do valor a distribuir.");
// Leaving the grid while the sum is wrong: the payment is not saved.
inline const QString kPerguntaAbandonarRetencoes =
    QStringLiteral("%1\n\nAbandonar as retenções e voltar ao pagamento sem gravar?");
// A payment below its gross with no withholding account to take the
// difference: the grid would have no line to fill.
inline const QString kMsgSemContasRetencao =
    QStringLiteral("O valor líquido é menor que o bruto, mas a Unidade Gestora %1 não tem conta de retenção "
                   "vinculada. Nada foi gravado.\nVincule as contas de retenção à unidade em Tabelas > Plano de "
                   "Contas, botão \"Relac. Retenção UG\", ou informe o valor líquido igual ao bruto.");

// One line of the retention grid.
struct LinhaRetencao {
    QString codigo; // account CODIGO, 5 digits
    QString tipo;   // "R.O.-" + revenue code or "R.E.-" + extra-budget account
    QString descricao;
    Currency valor;
};

// The withholding accounts of the managing unit, as the grid lists them.
std::vector<LinhaRetencao> linhasRetencao(db::Database& banco, const QString& unidadeGestora);

// The grid's lines for a payment whose net is below its gross; nullopt after
// kMsgSemContasRetencao when the managing unit has no withholding account,
// so the payment goes back to its window with nothing saved.
std::optional<std::vector<LinhaRetencao>> linhasRetencaoDoPagamento(db::Database& banco, const QString& unidadeGestora);

// The withheld amount the grid shows and closes on: the lines it counts
// (amount above zero on an account), so "Saldo" reaches 0,00 exactly when
// the grid can close.
Currency somaRetida(const std::vector<LinhaRetencao>& linhas);

// The search of the grid: the first line whose code (`porCodigo`) or
// description contains `texto` (case-sensitive); nullopt when none does or
// the text is empty.
std::optional<int> linhaPesquisada(const std::vector<LinhaRetencao>& linhas, bool porCodigo, const QString& texto);

// Why the grid cannot close: "Soma dos valores inválido." with the amount
// still to spread (or spread too far); empty when net + withheld = gross.
QString recusaRetencoes(Currency bruto, Currency liquido, const std::vector<LinhaRetencao>& linhas);

// Closing the grid: the filled lines (amount and account) when net + withheld
// equals gross; nullopt after `recusaRetencoes` otherwise. An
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
