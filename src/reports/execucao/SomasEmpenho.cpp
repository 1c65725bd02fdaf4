#include "reports/execucao/SomasEmpenho.h"

namespace tavrin {

namespace {

const QString kSqlAnulado =
    QStringLiteral(" left join (select EMPENHO, sum(VALOR) SOMA from TBESTORNOEMP where %2 group by EMPENHO) xan"
                   " on xan.EMPENHO = %1.NEMP");
const QString kSqlPago = QStringLiteral(
    " left join (select NEMP, sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) SOMA from TBCAIXA"
    " where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and %2 group by NEMP) xpg"
    " on xpg.NEMP = %1.NEMP");
const QString kSqlLiquidado = QStringLiteral(
    " left join (select EMPENHO, sum(VALOR) SOMA from (select EMPENHO, VALOR from TBLIQUIDACAO where %2"
    " union all select EMPENHO, -VALOR from TBESTORNOLIQ where %2) group by EMPENHO) xlq on xlq.EMPENHO = %1.NEMP");

} // namespace

QString colunasExecucao(bool liquidado)
{
    QString c = QStringLiteral("coalesce(xan.SOMA, 0) VL_ANULADO, coalesce(xpg.SOMA, 0) VL_PAGO");
    if (liquidado)
        c += QStringLiteral(", coalesce(xlq.SOMA, 0) VL_LIQUIDADO");
    return c;
}

QString juncoesExecucao(const QString& e, const CorteExecucao& corte, bool liquidado, db::Params& params)
{
    QString ate;
    QString ateCaixa;
    if (corte.data) {
        ate = QStringLiteral("DATA <= :corteData");
        ateCaixa = QStringLiteral("DATAMOV <= :corteData");
        params.push_back({QStringLiteral("corteData"), *corte.data});
    } else {
        ate = ateCaixa = QStringLiteral("MMAA <= :corteCompetencia");
        params.push_back({QStringLiteral("corteCompetencia"), corte.competencia});
    }
    QString sql = kSqlAnulado.arg(e, ate) + kSqlPago.arg(e, ateCaixa);
    if (liquidado)
        sql += kSqlLiquidado.arg(e, ate);
    return sql;
}

QString funcionalEmpenho(const report::Row& r)
{
    return r.text(QStringLiteral("ACAO")).trimmed() + QLatin1Char('.') + r.text(QStringLiteral("NDESP")).trimmed() +
           QLatin1Char('.') + r.text(QStringLiteral("FONTE")).trimmed();
}

} // namespace tavrin
