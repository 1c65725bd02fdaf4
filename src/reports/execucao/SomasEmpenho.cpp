/*
 * Builds the SQL text of a grouped sub-select that gives each seeded commitment its annulled, paid
 * and, on request, liquidated sums. somasExecucao fills the union template and binds the cut-off,
 * while colunasExecucao names the resulting columns for the outer select; it may ask for the
 * liquidated sum only if somasExecucao was given liquidado too. funcionalEmpenho works apart from
 * them, on a row already fetched.
 */
#include "reports/execucao/SomasEmpenho.h"

namespace tavrin {

namespace {

// %1 the seed's rows, %2 the cut-off on DATA or MMAA, %3 on DATAMOV or MMAA, %4 the liquidation rows.
const QString kSqlSomas =
    QStringLiteral("(select NEMP, sum(ANULADO) VL_ANULADO, sum(PAGO) VL_PAGO%5 from ("
                   " %1"
                   " union all select EMPENHO, VALOR, 0, 0 from TBESTORNOEMP where %2"
                   " union all select NEMP, 0, case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end, 0 from TBCAIXA"
                   " where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and %3"
                   "%4) group by NEMP)");
// Reversals enter the fourth union column as negatives: 500.00 liquidated and 120.00 reversed sum
// to 380.00.
const QString kSqlLiquidado = QStringLiteral(" union all select EMPENHO, 0, 0, VALOR from TBLIQUIDACAO where %1"
                                             " union all select EMPENHO, 0, 0, -VALOR from TBESTORNOLIQ where %1");

} // namespace

QString somasExecucao(const SementeSomas& semente, const CorteExecucao& corte, bool liquidado, db::Params& params)
{
    QString ate;
    QString ateCaixa;
    if (corte.data) {
        ate = QStringLiteral("DATA <= :corteData");
        ateCaixa = QStringLiteral("DATAMOV <= :corteData");
        // Bound once although several branches use the name; a second call on the same params
        // would add it again.
        params.push_back({QStringLiteral("corteData"), *corte.data});
    } else {
        ate = ateCaixa = QStringLiteral("MMAA <= :corteCompetencia");
        params.push_back({QStringLiteral("corteCompetencia"), corte.competencia});
    }
    // As the first branch of the union, it gives the columns the names that the outer sums read. A
    // repeated number is harmless, since its rows add only zeros.
    const QString seed = QStringLiteral("select %1 NEMP, cast(0 as numeric(18, 2)) ANULADO, cast(0 as numeric(18, 2)) "
                                        "PAGO, cast(0 as numeric(18, 2)) LIQUIDADO from %2 where %3")
                             .arg(semente.coluna, semente.tabela, semente.condicao);
    return kSqlSomas.arg(seed, ate, ateCaixa, liquidado ? kSqlLiquidado.arg(ate) : QString(),
                         liquidado ? QStringLiteral(", sum(LIQUIDADO) VL_LIQUIDADO") : QString());
}

QString colunasExecucao(const QString& alias, bool liquidado)
{
    QString c = QStringLiteral("%1.VL_ANULADO, %1.VL_PAGO").arg(alias);
    if (liquidado)
        c += QStringLiteral(", %1.VL_LIQUIDADO").arg(alias);
    return c;
}

QString funcionalEmpenho(const report::Row& r)
{
    return r.text(QStringLiteral("ACAO")).trimmed() + QLatin1Char('.') + r.text(QStringLiteral("NDESP")).trimmed() +
           QLatin1Char('.') + r.text(QStringLiteral("FONTE")).trimmed();
}

} // namespace tavrin
