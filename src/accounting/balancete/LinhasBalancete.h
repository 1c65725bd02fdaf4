#pragma once
// The rows of the journal balances and trial balances before they are
// written, shared by the builders and the detail rows beneath the cash and
// extra-budget accounts. Internal to the trial balance.
#include "accounting/balancete/BalanceteContabil.h"
#include "db/Database.h"

#include <optional>
#include <vector>

namespace tavrin::balancete {

struct LinhaBalancete {
    QString tipo, sit, referencia1, referencia2, desc1, undGestora; // empty: null
    std::optional<int> nivel;
    ValoresBalancete valores{};
};

// The six conditional sums of journal lines (opening debits and credits,
// month debits and credits, year debits and credits), for a select whose
// journal alias is `l` and whose parameter :fim is the closing competência
// (MMAAAA). Month "00" holds the opening lines; the months are compared as
// text, which orders them inside one year's database.
QString somasDiario();
// The condition that leaves out the year-closing lines ("Encer...").
QString semEncerramento();
// The grouped query of the journal balances: one row per account and
// managing unit (CONTABIL, UND_GESTORA, S1..S6) up to :fim.
QString sqlSaldosDiario();
// The six sums read from the columns S1..S6 of the current row.
ValoresBalancete lerSomas(const std::vector<db::Value>& linha, int primeira);

// Deletes the relatorio and writes the rows in one transaction, SEQUENCIA
// numbering them from 1 in their order.
void gravarRelatorio(db::Database& banco, int relatorio, const QString& operador,
                     const std::vector<LinhaBalancete>& linhas);

// The detail rows of 899 (bank groups and bank accounts beneath a cash
// account or prefix; extra-budget accounts beneath 213110199), over the
// managing units given.
std::vector<LinhaBalancete> detalheBancos(db::Database& banco, const QString& conta, const QString& natureza,
                                          const Competencia& competencia, const QStringList& unidades);
std::vector<LinhaBalancete> detalheExtra(db::Database& banco, const QString& conta, const QString& natureza,
                                         const QString& descricao, const Competencia& competencia,
                                         const QStringList& unidades);

} // namespace tavrin::balancete
