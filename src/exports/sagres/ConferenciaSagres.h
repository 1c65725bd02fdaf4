#pragma once
// The check totals the accountant compares with the capture before sending
// it: the monthly one (report 598, "Conferência Mensal": one row with the
// month's totals up to the end date) and the daily one (report 599, after
// every daily capture: one row per day of the interval with the day's
// amounts and the running differences). Each belongs to the operator and
// the managing unit and replaces their earlier rows of the same report in
// one transaction: a failure leaves the earlier rows as they were.
//
// The amounts are those of the execution, not of the files: the windows
// are on the movement dates (the files select by competência), and the
// payment reversals count whatever account they left, while the payments
// count only those from the unit's bank accounts.
//
//   PedidoConferencia p{"201001", ctx().CpfOperador, inicio, fim};
//   if (!conferenciaDiariaSagres(banco, p)) ui().error(kMsgErroConferenciaDiaria);
#include "exports/sagres/ISagres.h"
#include "report/RowSource.h"

#include <QDate>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace tavrin {

inline constexpr int kRelatorioConferenciaMensal = 598;
inline constexpr int kRelatorioConferenciaDiaria = 599;

inline const QString kMsgErroConferenciaDiaria =
    QStringLiteral("Erro ao gerar relatório Resumo dos Valores de Geração SAGRES Diário");

struct PedidoConferencia {
    QString unidadeGestora;
    QString operador; // the operator's CPF
    QDate inicio;     // its month's first day opens the month's window
    QDate fim;
};

// Report 598: commitments, annulments, liquidations, their reversals,
// payments, their reversals, retentions and their reversals from the first
// of the start date's month to the end date (SIT the end date, ddmmyyyy).
ResultadoSagres conferenciaMensalSagres(db::Database& banco, const PedidoConferencia& p);

// Report 599: for each day from the start day to the end day of the start
// date's month (none when the end day comes first), SEQUENCIA 0, 1, ...,
// SIT the day; VALOR01-08 the day's amounts; TOTAL01-03 commitments,
// liquidations and payments net of their reversals from the first of the
// month, TOTAL04-06 the same over every date up to the day.
ResultadoSagres conferenciaDiariaSagres(db::Database& banco, const PedidoConferencia& p);

// The grouped reads both reports sum, every date up to the end date, with
// their bound values (the execution tables, then the treasury in one pass):
// what a benchmark reads bare beside the capture.
std::vector<std::pair<QString, db::Params>> leiturasConferenciaSagres(const PedidoConferencia& p);

// The stored rows of report 598 or 599 of the operator and the unit, in
// sequence order (SIT, UND_GESTORA, VALOR01-08, TOTAL01-06): what the
// check-total prints show. No rows: nothing stored, nothing to show.
std::shared_ptr<report::MemoryRowSource>
linhasConferenciaSagres(db::Database& banco, int relatorio, const QString& operador, const QString& unidadeGestora);

} // namespace tavrin
