#pragma once
// The steps of the monthly run (AtualizacaoMensal.h), each posting one kind
// of movement into the totals held in memory. A step throws on a database
// failure; a lookup that fails becomes a line of the log and the step goes on.
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "db/Database.h"

#include <QHash>
#include <optional>
#include <vector>

namespace tavrin::atualizacao {

// Which columns of a tbCaixa row the scope limits.
enum class FormaEscopo {
    Conta,          // the bank account (CODCONTA) belongs to the scope
    ContaOuChave,   // either account of a transfer belongs to it
    TipoLancamento, // opening rows and manual entries: TPLANCAMENTO holds the work group
};

// The tbCaixa rows of every step that reads the treasury, from one pass over
// the table (no index serves the steps' conditions, so each step reading it
// alone would scan it whole), summed per the plain columns the steps group
// on; each step sums these groups again by its own key, in its own order.
// The rows of every kind but the budget receipts are those up to the
// competência month; the budget receipts (with a revenue code) are all
// there, each group marked whether its MMAA is up to the competência (the
// collection reads those; the revenue check reads them all).
struct GrupoCaixa {
    int rd = 0, oe = 0;
    int codConta = 0, chave = 0, tipo = 0;
    int mes = 0;                 // of DATAMOV
    QString mmaa;                // the budget receipts only
    bool ateCompetencia = false; // MMAA <= the competência
    std::optional<QString> codReceita;
    std::optional<int> tipoLanRec;
    std::optional<int> nemp; // the budget payments only
    bool comRestos = false;  // NEMP_RP not null
    // Whether the group is in the run's scope by each of its forms.
    bool escopoConta = true, escopoContaOuChave = true, escopoTipo = true;
    Currency valor, vlEmp; // sum(VALOR), sum(VL_EMP)
};
const std::vector<GrupoCaixa>& gruposCaixa(EstadoAtualizacao& e);

// The commitments of the year, every one, in date order (NEMP breaks ties):
// what the commitment, liquidation and payment steps look up.
struct EmpenhoAtualizacao {
    int nemp = 0;
    ChaveDotacao chave;
    Currency valor, saldoFicha;
    QString mmaa;
    int mes = 0;           // of DATA; 0 when it has none
    bool noEscopo = false; // within the run's scope of commitments
};
struct EmpenhosAtualizacao {
    std::vector<EmpenhoAtualizacao> lista;
    QHash<int, std::size_t> porNemp;
    const EmpenhoAtualizacao* localizar(int nemp) const
    {
        const auto it = porNemp.constFind(nemp);
        return it == porNemp.cend() ? nullptr : &lista[*it];
    }
};
const EmpenhosAtualizacao& empenhosAtualizacao(EstadoAtualizacao& e);

// What the steps read once per run, on first use.
struct LeiturasAtualizacao {
    std::optional<std::vector<GrupoCaixa>> caixa;
    std::optional<EmpenhosAtualizacao> empenhos;
};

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
