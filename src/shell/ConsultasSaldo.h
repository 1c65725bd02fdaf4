#pragma once
// Balances from the treasury table tbCaixa: of a bank account, of an
// extra-budget account, of all bank accounts at the end of a competência,
// and the amounts still payable of the year's commitments and of processed
// restos a pagar.
//
// Dates are texts mm/dd/yyyy (month first); a competência is MMAAAA,
// compared as text with MMAA (month "00" is the opening). 'S' arguments
// accept 's' too. Lists: Fontes are TPPAGO codes ("1, 2" or quoted), UGs
// quoted managing-unit codes; each code is bound as a parameter.
//
// The functions work through dmRelFinanceiro (sConsulta, sqlConsultarValor,
// cdsTBCaixa, cdsTBPContas), which the caller has created; they replace the
// texts of those objects. A database error is thrown to the caller, never
// turned into a zero balance.
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <vector>

class QDate;

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// The one balance of an account before `antesDe`, summed in SQL through the
// account's indexes: opening rows of any date (added where the account is
// CODCONTA, subtracted where it is CHAVE), then every movement but manual
// entries; a transfer out of CODCONTA into CHAVE, any other row by its effect
// on the bank. Bank view (extra false): withheld receipts left out. Extra
// view (extra true): every sign of a non-transfer row inverted, retentions
// counted, and with restringirUG only rows of the managing unit's work groups.
// CalcularSaldoConta below and the treasury forms' bank balance are this one.
// It adds the account's daily sums (TBCAIXA_SALDODIA, kept by a trigger of
// TBCAIXA), so a save under the treasury lock does not read a busy account's
// year; limited to the unit, the few rows found by CODCONTA of an account not
// the unit's are read themselves.
Currency SaldoConta(db::Database& banco, int conta, const QDate& antesDe, bool extra, bool restringirUG = false,
                    db::Transaction* t = nullptr);
// Its text (parameters :conta, :data and, limited, :ug).
QString SqlSaldoConta(bool extra, bool restringirUG);
// The same balance summed from the account's cash rows themselves, one pass
// per side (what the daily sums are checked against).
QString SqlSaldoContaLinhas(bool extra, bool restringirUG);

// Bank balance before Data: opening rows dated on or before it, movements
// before it; SoSaldoInicial 'S' gives the opening only.
Currency CalcularSaldoContaBancaria(int conta, const QString& data, const QString& soSaldoInicial);
// Balance of a bank account (Extra 'N') or an extra-budget account (Extra
// 'S', limited to the managing unit's work groups with RestringirUG 'S').
Currency CalcularSaldoConta(int conta, const QString& data, const QString& extra, const QString& restringirUG);
// Bank balance limited to the resources (Conta 0: every bank account of the UGs).
Currency CalcularSaldoContaPorFonte(int conta, const QString& data, const QString& inverter, const QString& fontes,
                                    const QString& ugs);
// Extra-budget balance limited to the resources and the banks of the UGs
// (Conta 0: every extra-budget account).
Currency CalcularSaldoExtraPorFonte(int conta, const QString& data, const QString& fontes, const QString& ugs);
// The two balances above for each fonte of the list at once, from one query
// grouped by TPPAGO (trimmed), in the order of the fontes; a fonte without
// rows is left out. The functions above are the sum of these.
struct SaldoFonte {
    QString fonte;
    Currency saldo;
};
std::vector<SaldoFonte> SaldosContaPorFonte(int conta, const QString& data, const QString& inverter,
                                            const QString& fontes, const QString& ugs);
std::vector<SaldoFonte> SaldosExtraPorFonte(int conta, const QString& data, const QString& fontes, const QString& ugs);
// Total of the bank accounts at the end of the month. Escopo: 0 all, 1 the
// work group, 2 not incorporated, 3 the UGs' groups, 4 bodies outside
// poder 1, 8 and 9.
Currency CalcularSaldoBancos(const QString& competencia, int escopo, const QString& ugs);
// The same on a given database (and transaction), without the data module.
Currency CalcularSaldoBancos(db::Database& banco, const QString& competencia, int escopo, const QString& ugs,
                             db::Transaction* t = nullptr);
// Total of the extra-budget accounts at the end of the month (Escopo 0 to 2).
Currency CalcularSaldoExtraOrcamentario(const QString& competencia, int escopo);
Currency CalcularRestosPagarProcessadosAPagar(const QString& competencia, int escopo);
Currency CalcularEmpenhosAPagar(const QString& competencia, int escopo);
// The same four at the end of each competência of a list (one year), each
// from one query grouped by month instead of one run per competência: the
// functions above are these with a list of one.
std::vector<Currency> SaldosBancosPorMes(const QStringList& meses, int escopo, const QString& ugs);
std::vector<Currency> SaldosExtraOrcamentariosPorMes(const QStringList& meses, int escopo);
std::vector<Currency> RestosPagarProcessadosAPagarPorMes(const QStringList& meses, int escopo);
std::vector<Currency> EmpenhosAPagarPorMes(const QStringList& meses, int escopo);

} // namespace tavrin
