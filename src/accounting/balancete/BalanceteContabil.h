#pragma once
// The journal balances and the PCASP trial balance, written as rows of the
// report work table TBREL_CONTABIL that the financial-patrimonial statement,
// the monthly package, the annual statements and the SAGRES balance read:
//   898 / 798  one row per account and managing unit of the current /
//              previous year's journal, with its opening, month and year
//              debits and credits;
//   899 / 799  the trial balance of the managing units chosen: one row per
//              posting account (contra-accounts negative), one per synthetic
//              account of the chart summing the posting rows beneath it, and,
//              in 899 only, the bank and extra-budget detail rows.
// Each relatorio is rebuilt in one transaction: a failure keeps the rows it
// had. The rows are shared by all operators (the delete ignores OPERADOR).
//
//   GerarBalanceteContabilExercicio(banco, competencia, ctx().CpfOperador);
//   GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, competencia, {"201001"}, ctx().CpfOperador);
#include "core/Competencia.h"
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline constexpr int kRelatorioSaldosDiario = 898;
inline constexpr int kRelatorioSaldosDiarioAnterior = 798;
inline constexpr int kRelatorioBalancete = 899;
inline constexpr int kRelatorioBalanceteAnterior = 799;

// SIT of a posting-account row (and of an extra-budget row without code).
inline const QString kSitContaEscrituracao = QStringLiteral("00000");

// NIVEL of the rows of 899 and 799: a posting account's row carries
// kNivelContaEscrituracao, a synthetic account's row the length of its
// significant prefix (tamanhoPrefixoConta), so the row that totals a class
// is the one of NIVEL kNivelClasse. A posting made on the class account
// itself has a row of its own under the same code, beside the class total.
inline constexpr int kNivelContaEscrituracao = 9;
inline constexpr int kNivelClasse = 1;

// Relatorio 898 from the year's journal up to `competencia`: lines whose
// history begins with "Encer" are left out. An account the chart lacks gets
// an empty nature and description.
void GerarBalanceteContabilExercicio(db::Database& banco, const Competencia& competencia, const QString& operador);

// Relatorio 798 (in `banco`) from the journal of the previous year's
// database `anterior`, up to its December whatever the month of
// `competencia`; the chart is the current year's. A previous year that is not
// there (null or not connected) gives an empty 798 without a message; any
// other failure reaches the caller, with the previous rows kept.
void GerarBalanceteContabilExercicioAnterior(db::Database& banco, db::Database* anterior,
                                             const Competencia& competencia, const QString& operador);
// The same through the previous year's data module, connected beside `banco`.
void GerarBalanceteContabilExercicioAnterior(db::Database& banco, const Competencia& competencia,
                                             const QString& operador);

// Relatorio 899 from 898 or 799 from 798, for the managing units given (an
// empty list gives no row).
void GerarBalanceteContabilConsolidado(db::Database& banco, int relatorio, const Competencia& competencia,
                                       const QStringList& unidades, const QString& operador);

// Whether the account is a contra-account (printed with its values negated).
bool contaRedutora(const QString& conta);

// Length of the significant prefix of a nine-digit chart code: 1, 2, 3, 4,
// 5, 7 or 9.
int tamanhoPrefixoConta(const QString& codigo);

// The six values of a trial-balance row: opening balance, month debits and
// credits, year debits and credits, closing balance.
using ValoresBalancete = std::array<Currency, 6>;
// The six sums of a journal-balance row (opening debits and credits, month
// debits and credits, year debits and credits) turned into the trial
// balance's values by the account's nature ("D" debits minus credits,
// anything else credits minus debits).
ValoresBalancete valoresBalancete(const ValoresBalancete& somas, const QString& natureza);

} // namespace tavrin
