#pragma once
// The steps of the monthly run (AtualizacaoMensal.h), each posting one kind
// of movement into the totals held in memory. A step throws on a database
// failure; a lookup that fails becomes a line of the log and the step goes on.
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "db/Database.h"

namespace tavrin::atualizacao {

// Which columns of a tbCaixa row the scope limits.
enum class FormaEscopo {
    Conta,          // the bank account (CODCONTA) belongs to the scope
    ContaOuChave,   // either account of a transfer belongs to it
    TipoLancamento, // opening rows and manual entries: TPLANCAMENTO holds the work group
};
// " and ..." or empty (index 0: every body), with the work group bound in `params`.
QString escopoCaixa(const ParametrosAtualizacao& p, FormaEscopo forma, db::Params& params);

// Treasury movements (tbCaixa) into the account totals.
void AtualizarAberturaPatrimonial(EstadoAtualizacao& e);
void AtualizarReceitaExtra(EstadoAtualizacao& e);
void AtualizarDespesaExtra(EstadoAtualizacao& e);
void AtualizarDespesaExtraRP(EstadoAtualizacao& e);
void AtualizarTransferencia(EstadoAtualizacao& e);
void AtualizarLancamentoContabil(EstadoAtualizacao& e);

// Budget revenue: the forecast and its control accounts, the collection.
void AtualizarReceitaPrevista(EstadoAtualizacao& e);
void AtualizarReceitaArrecadada(EstadoAtualizacao& e);
// Budget receipts whose revenue code is not their revenue account's NREC.
void ConferirReceitaCaixa(EstadoAtualizacao& e);

// Credit changes of the appropriations.
void AtualizarRemanejamento(EstadoAtualizacao& e);
void AtualizarDecreto(EstadoAtualizacao& e);

// Budget expense: commitments net of their annulments against the free
// balance, liquidations, the commitments into their control accounts; the
// payments into the paid columns and their bank and expense accounts.
void AtualizarDespesaEmpenhada(EstadoAtualizacao& e);
void AtualizarDespesaPaga(EstadoAtualizacao& e);
// Writes the free balance found before each commitment whose stored one differs.
void gravarSaldosFicha(db::Database& banco, db::Transaction& t, const std::vector<std::pair<int, Currency>>& saldos);

// The roll-ups: the account totals into the accounting accounts of every
// level; the appropriations into the expense summary by nature; the
// financial statement rows (TBrel01 127, 128 and 129).
void AtualizarContasContabeis(EstadoAtualizacao& e);
void AtualizarDespesaPrevista(EstadoAtualizacao& e);
void AtualizarDemonstrativoFinanceiro(EstadoAtualizacao& e);

} // namespace tavrin::atualizacao
