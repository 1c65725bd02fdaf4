#pragma once
// SQL pieces shared by the appropriation summaries: the seven-column key of
// an appropriation and the sums of its commitments, payments, decrees and
// reallocations as correlated sub-selects.
#include <QString>

namespace tavrin::sqldot {

// "a.ORGAO, a.FUNCAO, ..., a.FONTE"
QString chave(const QString& a);
// "a.ORGAO = b.ORGAO and ... and a.FONTE = b.FONTE"
QString chaveIgual(const QString& a, const QString& b);

// The exercise year of the open database, for default texts.
inline const QString kAnoBanco = QStringLiteral("(select AA from TBNOTAS)");
// December of the open database's year: every movement of the year.
inline const QString kDezembroBanco = QStringLiteral("(select '12' || AA from TBNOTAS)");

// Sub-selects over the commitments of appropriation `d` (alias of a row with
// the key columns). `cond` is appended to the inner WHERE (may be empty).
QString somaEmpenhado(const QString& d, const QString& cond = {});
QString somaAnulado(const QString& d, const QString& cond = {});
QString somaLiquidado(const QString& d, const QString& cond = {});
QString somaEstornoLiq(const QString& d, const QString& cond = {});
// Budget payments (RD 2, OE 1) on VL_EMP, entries (1) or reversals (2).
QString somaPago(const QString& d, int tpLancamento, const QString& cond = {});
// tbDecreto or tbRemanejamento VALOR of one TIPO.
QString somaDecreto(const QString& d, const QString& tipo, const QString& cond = {});
QString somaRemanejamento(const QString& d, const QString& tipo, const QString& cond = {});

} // namespace tavrin::sqldot
