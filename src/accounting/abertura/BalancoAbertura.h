#pragma once
// The opening balance sheet of the exercise ("Anexo XIV (ABERTURA)"): the
// balances of the asset (class 1) and liability and net-equity (class 2)
// accounts in the month-00 journal lines, written as three reports of the
// work table TBREL_CONTABIL, kept by code for every operator:
//   198  month-00 debits and credits per account and managing unit (all units);
//   199  the balance of each account over the units chosen, signed by its
//        nature (contra accounts inverted), the synthetic accounts summing
//        them, and the breakdown rows of the cash and payable accounts;
//   0    the rows of the printed sheet, section by section (11, 12, 21, 22,
//        23) with their totals, the managing-unit lines under each account
//        and the group and registered-account lines under some of them.
// The three are rebuilt in one transaction: a failure anywhere keeps the
// reports as they were and nothing is printed.
//
// The button runs under the journal lock (executarComPlanoContasTravado):
// unit picker first (cancelled: no lock), the lock, the wait form, the S/N
// question, the mode-"3" journal rebuild on "S", the computation; the lock
// and the wait form go back on every path. Report 0 is read back and deleted
// in the computing transaction, so a print never reads another user's rows.
//
//   const ResultadoBalancoAbertura r = executarBalancoAbertura(banco, *competencia, cpf, passos);
//   if (r.situacao == SituacaoBalancoAbertura::Calculado) imprimirBalancoAbertura(banco, r.linhas, emitir);
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Competencia.h"
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

inline constexpr int kRelatorioBalancoAbertura = 0;
inline constexpr int kRelatorioSaldosAbertura = 198;
inline constexpr int kRelatorioSaldosAberturaConsolidados = 199;

inline const QString kTituloBalancoAbertura =
    QStringLiteral("BALANÇO PATRIMONIAL - Anexo 14 Lei 4.320/64 (ABERTURA DO EXERCÍCIO)");
inline const QString kMsgFalhaBalancoAbertura =
    QStringLiteral("Não foi possível gerar o Balanço Patrimonial de abertura: os relatórios anteriores foram "
                   "mantidos e nada foi impresso.\r");
inline const QString kMsgContasForaDoPlano =
    QStringLiteral("As contas a seguir têm lançamentos de abertura mas não estão no Plano de Contas "
                   "(TBCONTABIL_PCASP); saem sem natureza e descrição: ");
inline const QString kMsgSemLayoutBalancoAbertura =
    QStringLiteral("A impressão do Balanço Patrimonial não está disponível nesta instalação.");

// Whether the account is a contra account of the opening sheet (its balance
// inverted in report 199 and on its managing-unit lines of report 0).
bool contaRedutoraAbertura(const QString& conta);

// What the computation works on.
struct ParametrosBalancoAbertura {
    int ano = 0;
    QString competencia; // "MMAAAA": the registered-account lines look at the months up to it
    // The managing units as the picker answers them (" '201001' , '201003' "):
    // the codes are bound; the text itself only goes into "UG 201001, 201003".
    QString lista;
    QString operador; // OPERADOR of every row
    // Tests: runs before each step ("198", "199", "11", "12", "21", "22", "23").
    std::function<void(const QString& passo)> antesDoPasso;
};

struct CalculoBalancoAbertura {
    // Journal accounts of month 00 missing from TBCONTABIL_PCASP.
    QStringList contasForaDoPlano;
};

// Rebuilds 198, 199 and 0 inside `t` (the caller commits).
CalculoBalancoAbertura GerarBalancoAbertura(db::Database& banco, db::Transaction& t,
                                            const ParametrosBalancoAbertura& p);

// ---- the button

enum class SituacaoBalancoAbertura {
    Cancelado, // the unit picker was left without a choice: nothing locked or computed
    Ocupado,   // another user holds the lock: its message only
    Falhou,    // the computation failed: its message, the reports as they were
    Calculado, // report 0's rows are in `linhas`
};

struct PassosBalancoAbertura {
    // The unit picker's answer; nullopt when it was cancelled.
    std::function<std::optional<QString>()> escolherUnidades;
    // Shows (true) or removes (false) the wait form.
    std::function<void(bool)> espera;
    // The mode-"3" rebuild on "S" (unset: the engine's, up to the competência).
    std::function<ResultadoGeracao()> gerarLancamentos;
    // Tests: passed on to the computation.
    std::function<void(const QString& passo)> antesDoPasso;
};

struct ResultadoBalancoAbertura {
    SituacaoBalancoAbertura situacao = SituacaoBalancoAbertura::Cancelado;
    QString lista;
    // Report 0 in print order (TIPO, SEQUENCIA), read in the computing
    // transaction.
    std::shared_ptr<report::MemoryRowSource> linhas;
};

ResultadoBalancoAbertura executarBalancoAbertura(db::Database& banco, const Competencia& competencia,
                                                 const QString& operador, const PassosBalancoAbertura& passos);

// ---- the print

// The balance-sheet layout (TQr_Balanco_Patrimonial) of the annual statements,
// which prints report 0's rows; the program sets it at start. Unset, the
// button says the print is not available instead of printing.
using FabricaBalancoPatrimonialAbertura = std::function<std::unique_ptr<report::FramedReport>(
    db::Database&, std::shared_ptr<const report::RowSource> linhas)>;
FabricaBalancoPatrimonialAbertura& layoutBalancoPatrimonialAbertura();

// Lays out the rows with the layout, titled kTituloBalancoAbertura and
// subtitled with the first row's REFERENCIA3, and hands it to `emitir`.
// False (after kMsgSemLayoutBalancoAbertura) when the layout is not set.
bool imprimirBalancoAbertura(db::Database& banco, std::shared_ptr<const report::RowSource> linhas,
                             const std::function<void(const report::Preparer&)>& emitir);

} // namespace tavrin
