#pragma once
// Checks a year database against the rules the entry forms enforce, and
// sums its tables: used by the generator at the end of every run and by the
// tests on any generated year.
//
//   ResultadoConferencia c = conferirAno(BancoAno(), 2021);
//   if (!c.ok()) for (const QString& f : c.falhas) ...
//
// The free balance of every appropriation comes from SaldoDotacao, which
// reads through the program's year-database connection: `banco` must be
// BancoAno().
#include "LimitesAno.h"
#include "core/Currency.h"

#include <QStringList>
#include <vector>

namespace tavrin::db {
class Database;
}

namespace tavrin::gerador {

struct TotalTabela {
    QString tabela;
    std::int64_t linhas = 0;
    Currency soma;               // of the table's main amount column (zero when it has none)
    std::vector<Currency> somas; // of every amount column, in the table's column order
    bool operator==(const TotalTabela&) const = default;
};

// Row counts and amount sums (every NUMERIC column with decimals) of the
// tables a generated year fills.
std::vector<TotalTabela> totaisPorTabela(db::Database& banco);

struct ResultadoConferencia {
    QStringList falhas; // one line per broken rule (at most a few per rule)
    int empenhos = 0, dotacoes = 0, pagamentos = 0, restos = 0;
    std::vector<LimiteAno> limites; // the year's figure of each limit, met or not
    bool ok() const { return falhas.isEmpty(); }
};

// Every commitment's annulments, liquidations and payments within it (and
// payments covered by liquidations up to each payment date); SaldoDotacao
// of every appropriation >= 0; every payment's retentions adding up to its
// gross; the credit columns of each appropriation equal to its decrees and
// reallocations; commitment and annulment numbers inside their work group's block
// and growing with the months; restos a pagar liquidated, paid and
// cancelled within their balances; competências matching the dates;
// actions of kind P, A or E (E for the codes 0xxx); each appropriation's
// speciality that of its fonte; every tbPContas row, work, asset, debt and
// interest row on a PCASP account that accepts entries, every account in
// the older chart, and the control accounts the monthly update looks up;
// budget receipts booked on the revenue account of their code; cash rows
// as the treasury forms write them (opening rows debiting one account and
// crediting another with resources of the previous exercise, DC "+" on
// receipts and their reversals and "-" on the other kinds, FT_EXERCICIO 1
// or 2); every collected code with its STN code in the program's edition
// (kVersaoReceitaFiscal), and the codes collected or forecast of the
// category of their STN code in each edition; the forecast and plan revenue
// rows under that edition; every
// commitment's work, asset, procurement (with the creditor among its
// participants) and agreement registered, and within the participant's
// contract and amendments; every debt with its interest; every sequence at
// or above the highest value of the column it numbers; the fonte of every
// cash row, appropriation, commitment and resto among the year's fontes; one
// budget law (TIPO 0) with its value and an LDO (TIPO 2); valid CPFs of
// every unit's manager and DIRF responsible and of every ordering officer,
// with at least one; the restos' earlier-exercise columns making their
// balances; receipts of dívida ativa, of fines and of interest of the
// city's taxes under natures of that collection, and a resto a pagar of a
// debt element liquidated and paid; each month's FUNDEB deduction of every
// base the Anexo VIII reads (FPM, ICMS, LC 87/96, LC 61/89, ITR, IPVA) 20 %
// of its receipts, net of reversals, in the year and in tbReceitaExercAnt;
// restos a pagar paid from the previous exercise's resources of their own
// fonte; what the windows' saves ask beyond the save rules' table (a
// commitment's history of 100 characters, its competência of reference for
// the personnel natures and element 13, the pension fund's fontes 410 and
// 420 with their detail on every row, no commitment dated after its
// contract's validity or before its agreement's celebration, none of
// 100.000,00 or more of the natures a Paraíba entity buys by procurement
// without one, the receipt's registered taxpayer, the extra-budget
// expense's creditor, year of retention and competência, a payment's,
// payment reversal's and restos payment's cheque or automatic debit, no
// parcel paid twice, no appropriation on the subfunções 601 to 604);
// the accounts of the monthly shares marked as the SAGRES passage accounts;
// every kind of service a commitment names registered; retirements and
// pensions paid by a pension body (PODER 8 or 9); each RPPS contribution
// under the STN code the RPPS annex reads in its own line; the budget law's
// appropriations equal to its revenue forecast net of deductions; no month's
// ISS deductions above its ISS; no resto inscribed negative; every code
// collected forecast; every commitment of a work or asset element naming a
// registered one, whatever its OBRA and BENS; the fontes of the exercise's
// own edition (2 up to 2021, 3 from 2022); no bank, exercise (FT_EXERCICIO)
// and fonte ending a day below zero, summed from the cash rows as the
// journal books them on the bank; every budget receipt on a bank holding its
// fonte as its own; the extra-budget accounts of TBMOVEXERCANT opened with
// their previous exercise's balance per managing unit; every supplementary
// or special decree line whose sources (surplus, excess, annulment, credit
// operation) make its credit;
// every movement of the year (cash rows but the bank openings, commitments,
// liquidations, their reversals, restos liquidations and cancellations,
// decrees, reallocations) on a working day, no weekend, fixed national holiday
// or Good Friday; the health (15 %), education (25 %) and FUNDEB (60 % up
// to 2020, 70 % from 2021) minimums and the executive's (54 %) and
// legislative's (6 %) personnel within their share (LimitesAno.h), the
// legislative's not under 0,25 % of the current net revenue where the year
// budgets a legislature (a chamber that kept no staff); every commitment on an
// appropriation of the budget, every appropriation with its proposal, its law
// and some credit, every commitment's and resto's sub-element one of its
// element's; the net-equity converter an interferential account ("7", no
// transfer) of PCASP 237110200 with a fonte; every unit with the addresses
// (street, number, district, CEP) of the unit and of its responsible party,
// the responsible party's CNPJ, a SAT/RAT rate above 0 and below 10 and an
// FPAS of TFPAS, as the SEFIP file takes them; every movement dated in the
// exercise and booked in one of its months; every bank account's cash
// balance (SaldoConta, every row whatever its day) the balance the journal
// books on it from the cash rows of the exercise's months; every row of every
// table the save rules name passing them (tabelaRegrasGravacao(), the rules
// the windows and the month's import run), the failure naming the rule.
ResultadoConferencia conferirAno(db::Database& banco, int ano);

// The share of what a bound resource receives in the year that the year
// pays from it, in percent, at least: the constitutional minimums' fontes
// (111, 211, the FUNDEB's 112 and 113 and the Union's complements 115, 118
// and 119) and the SUS transfers (214), planned at 96 to 98,5 % of their
// receipts and spent through the year as a city spends its other resources.
// A small fonte bought quarterly leaves its last purchase unpaid at the
// year's end, a quarter of it or more.
inline constexpr std::int64_t kPagoMinimoVinculada = 50;

// A chamber keeps a staff: the legislative's personnel among `limites`
// (as the RGF Anexo I prints it, over the current net revenue) under 0,25 %
// is a payroll gone missing (a town's chamber spends half a percent and
// more, a city's 1,5 to 4 %). The failure's text; empty when it is not under.
inline constexpr std::int64_t kPisoPessoalLegislativo = 25; // hundredths of a percent
QString pessoalLegislativoAbaixoDoPiso(const std::vector<LimiteAno>& limites);

// The short report printed after a run: counts, totals and the result.
QString relatorioConferencia(const std::vector<TotalTabela>& totais, const ResultadoConferencia& c);

} // namespace tavrin::gerador
