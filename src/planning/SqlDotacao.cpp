/*
 * Builds SQL text and runs nothing: chaveIgual ties an inner table to the caller's row, and each
 * sum wraps that match and an optional condition in a sub-select. The inner aliases (se, sa, sl,
 * sc, sd, sr) are fixed, so conditions must use them and the caller's alias must differ from them,
 * or the key would be compared with itself.
 */
#include "planning/SqlDotacao.h"

#include <QStringList>

namespace tavrin::sqldot {

namespace {
const QStringList kChave{QStringLiteral("ORGAO"),    QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"),
                         QStringLiteral("PROGRAMA"), QStringLiteral("ACAO"),   QStringLiteral("NDESP"),
                         QStringLiteral("FONTE")};

// The condition comes without a leading "and"; one containing "or" needs its own parentheses,
// because "and" binds tighter.
QString e(const QString& cond)
{
    return cond.isEmpty() ? QString() : QStringLiteral(" and ") + cond;
}
} // namespace

QString chave(const QString& a)
{
    QStringList r;
    for (const QString& c : kChave)
        r << a + QLatin1Char('.') + c;
    return r.join(QStringLiteral(", "));
}

// Equality never matches a null, so a row left empty by an outer join gets null sums, not zeros.
QString chaveIgual(const QString& a, const QString& b)
{
    QStringList r;
    for (const QString& c : kChave)
        r << QStringLiteral("%1.%3 = %2.%3").arg(a, b, c);
    return r.join(QStringLiteral(" and "));
}

QString somaEmpenhado(const QString& d, const QString& cond)
{
    return QStringLiteral("(select sum(se.VALOR) from TBEMPENHO se where %1%2)")
        .arg(chaveIgual(QStringLiteral("se"), d), e(cond));
}

// The annulment is matched to the appropriation through its commitment, so the condition may name
// sa or se.
QString somaAnulado(const QString& d, const QString& cond)
{
    return QStringLiteral(
               "(select sum(sa.VALOR) from TBESTORNOEMP sa join TBEMPENHO se on se.NEMP = sa.EMPENHO where %1%2)")
        .arg(chaveIgual(QStringLiteral("se"), d), e(cond));
}

QString somaLiquidado(const QString& d, const QString& cond)
{
    return QStringLiteral(
               "(select sum(sl.VALOR) from TBLIQUIDACAO sl join TBEMPENHO se on se.NEMP = sl.EMPENHO where %1%2)")
        .arg(chaveIgual(QStringLiteral("se"), d), e(cond));
}

// Shares the alias sl with somaLiquidado, so one condition text serves both.
QString somaEstornoLiq(const QString& d, const QString& cond)
{
    return QStringLiteral(
               "(select sum(sl.VALOR) from TBESTORNOLIQ sl join TBEMPENHO se on se.NEMP = sl.EMPENHO where %1%2)")
        .arg(chaveIgual(QStringLiteral("se"), d), e(cond));
}

QString somaPago(const QString& d, int tpLancamento, const QString& cond)
{
    // %3 is filled by a second pass over text that already holds the condition, so the condition
    // must not contain a marker such as %1.
    return QStringLiteral("(select sum(sc.VL_EMP) from TBCAIXA sc join TBEMPENHO se on se.NEMP = sc.NEMP "
                          "where sc.RD = 2 and sc.OE = 1 and sc.TPLANCAMENTO = %3 and %1%2)")
        .arg(chaveIgual(QStringLiteral("se"), d), e(cond))
        .arg(tpLancamento);
}

QString somaDecreto(const QString& d, const QString& tipo, const QString& cond)
{
    // The type is written into the text between quotes, not bound: pass a fixed letter.
    return QStringLiteral("(select sum(sd.VALOR) from TBDECRETO sd where sd.TIPO = '%3' and %1%2)")
        .arg(chaveIgual(QStringLiteral("sd"), d), e(cond), tipo);
}

QString somaRemanejamento(const QString& d, const QString& tipo, const QString& cond)
{
    return QStringLiteral("(select sum(sr.VALOR) from TBREMANEJAMENTO sr where sr.TIPO = '%3' and %1%2)")
        .arg(chaveIgual(QStringLiteral("sr"), d), e(cond), tipo);
}

} // namespace tavrin::sqldot
