#pragma once
// The save rules of the treasury's tables: the cash rows (receipts, payments,
// withholdings, transfers) and what the treasury windows store with them.
#include "registries/RegrasGravacao.h"

namespace tavrin {

// The invoice of a payment: not after the competência's month, nor of a
// year before 2000 (a mistyped year).
inline const QString kMsgNotaAposCompetencia =
    QStringLiteral("A Data da Nota Fiscal está maior que a competência ativa");
inline const QString kMsgAnoNotaInvalido = QStringLiteral("Ano da data da nota fiscal está inválido.");
inline const QString kMsgHistoricoPagamentoCurto = QStringLiteral("O histórico deve conter no mínimo 50 caractéres!");
// %1 the account
extern const QString kMsgContaNaoBancaria;
// %1 the bank account, %2 the work group
extern const QString kMsgBancoOutroGrupo;
// %1 the bank account
extern const QString kMsgDuodecimoBancoCamara;
extern const QString kMsgTipoLancamentoCaixa; // %1 the value
extern const QString kMsgRetencaoCaixa;       // %1 the value

} // namespace tavrin

namespace tavrin::db {
class Transaction;
}

namespace tavrin::regras {

const std::vector<RegraGravacao>& regrasTesouraria();

// One rule of the treasury's, by name: what a window checks on leaving a
// field, or before the rest of its save.
std::optional<FalhaRegra> conferirRegraTesouraria(const QString& nome, const ContextoRegra& contexto,
                                                  const LinhaRegra& linha);

// A cash row about to be written by a window: every rule of TBCAIXA, with
// the row's competência and the session's work group (0: none). The first
// failure or nothing.
std::optional<FalhaRegra> conferirLinhaCaixa(db::Database& banco, db::Transaction* t, const db::Params& linha,
                                             int grupoTrabalho);

} // namespace tavrin::regras
