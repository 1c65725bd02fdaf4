#pragma once
// The balance sheets of Lei 4.320 built from the stored totals of the year
// (TBRECFOR, tbLOADespesas, TBCONTABIL and tbPContas as the last monthly
// update left them): the budget balance sheet (Anexo 12) of the general
// balance and of the pension fund, the pension fund's financial balance
// sheet (Anexo 13), the patrimonial balance sheet (Anexo 14) of both, and
// the pension fund's statement of patrimonial variations (Anexo 15).
//
// Each builder places its lines in memory and replaces the operator's
// TBREL01 rows of the code, and only those, in one transaction; a zero
// amount is stored null so that it prints blank. Each source table is read
// once; no period condition is added to the stored totals.
//
//   GerarAnexo12_BalancoOrcamentarioRPPS(banco, "417", "2021", ctx().CpfOperador);
//   // then "select * from TBREL01 where REL = '417' and OPERADOR = :cpf order by TIPO, SIT"
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

// Anexo 12 of the pension fund: 29 lines, revenue forecast and collected by
// category and origin, expense authorised and committed by kind of credit,
// category and group (31 to 46), and the two reserves (77 and 99).
void GerarAnexo12_BalancoOrcamentarioRPPS(db::Database& banco, const QString& rel, const QString& ano,
                                          const QString& operador);
// Anexo 12 of the general balance: the same 20 revenue lines and one
// expense line per kind of credit.
void GerarAnexo12_BalancoOrcamentario(db::Database& banco, const QString& rel, const QString& ano,
                                      const QString& operador);
// Anexo 13 of the pension fund: TIPO "0001" budget (20 fixed rows),
// "0002" extra-budget, "0003" transfers, "0004" cash balances.
void GerarAnexo13_BalancoFinanceiroRPPS(db::Database& banco, const QString& rel, const QString& operador);
// Anexo 14 of the general balance: TIPO "0001" financial, "0002"
// permanent, "0003" compensated; assets left, liabilities right.
void GerarAnexo14_BalancoPatrimonial(db::Database& banco, const QString& rel, const QString& operador);
// Anexo 14 of the pension fund: 36 lines "1.00.00.00" to "1.09.00.00".
void GerarAnexo14_BalancoPatrimonialRPPS(db::Database& banco, const QString& rel, const QString& operador);
// Anexo 15 of the pension fund: 22 lines "1.00.00.00" to "2.05.00.00".
void GerarAnexo15_VariacoesPatrimoniaisRPPS(db::Database& banco, const QString& rel, const QString& ano,
                                            const QString& operador);

// Captions the prints and the tests share.
inline const QString kDescSuperavitApurado = QStringLiteral("   SUPERÁVIT APURADO");
inline const QString kDescDeficitApurado = QStringLiteral("   DÉFICIT APURADO");

} // namespace tavrin
