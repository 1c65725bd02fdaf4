#include "accounting/layouts/execucao/SomasPorEmpenho.h"

#include "db/Query.h"

namespace tavrin {

namespace {

// The movements up to the competência, one row each; %1 is how a row's MMAA
// is read.
const QString kSqlMovimentos = QStringLiteral(R"(
select NEMP, sum(ANULADO) ANULADO, sum(LIQUIDADO) LIQUIDADO, sum(PAGO) PAGO, sum(ESTORNADO) ESTORNADO,
       sum(PAGO_MES) PAGO_MES, sum(ESTORNADO_MES) ESTORNADO_MES
  from (select EMPENHO NEMP, cast(VALOR as numeric(18, 2)) ANULADO, cast(0 as numeric(18, 2)) LIQUIDADO,
               cast(0 as numeric(18, 2)) PAGO, cast(0 as numeric(18, 2)) ESTORNADO,
               cast(0 as numeric(18, 2)) PAGO_MES, cast(0 as numeric(18, 2)) ESTORNADO_MES
          from TBESTORNOEMP where %1 <= :competencia
        union all
        select EMPENHO, 0, VALOR, 0, 0, 0, 0 from TBLIQUIDACAO where %1 <= :competencia
        union all
        select EMPENHO, 0, -VALOR, 0, 0, 0, 0 from TBESTORNOLIQ where %1 <= :competencia
        union all
        select NEMP, 0, 0,
               case when TPLANCAMENTO = 1 then VL_EMP else 0 end,
               case when TPLANCAMENTO = 2 then VL_EMP else 0 end,
               case when TPLANCAMENTO = 1 and MMAA = :competencia then VL_EMP else 0 end,
               case when TPLANCAMENTO = 2 and MMAA = :competencia then VL_EMP else 0 end
          from TBCAIXA
         where RD = 2 and OE = 1 and NEMP is not null and %1 <= :competencia)
 group by NEMP)");

QHash<qint64, SomasEmpenho> lerSomas(db::Database& banco, const QString& sql, const db::Params& p)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    QHash<qint64, SomasEmpenho> somas;
    for (; !q.eof(); q.next()) {
        if (q.field(QStringLiteral("NEMP")).isNull())
            continue;
        auto v = [&](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
        somas.insert(q.field(QStringLiteral("NEMP")).asInteger(),
                     {v("ANULADO"), v("LIQUIDADO"), v("PAGO"), v("ESTORNADO"), v("PAGO_MES"), v("ESTORNADO_MES")});
    }
    return somas;
}

} // namespace

QHash<qint64, SomasEmpenho> somasPorEmpenho(db::Database& banco, const QString& competencia)
{
    return lerSomas(banco, kSqlMovimentos.arg(QStringLiteral("MMAA")), {{QStringLiteral("competencia"), competencia}});
}

QString sqlSomasPorEmpenhoJuntaveis()
{
    // MMAA is read as an expression: joined on NEMP, each commitment's
    // movements are reached through the commitment indexes, and a month
    // index would make each lookup walk the whole year.
    return kSqlMovimentos.arg(QStringLiteral("MMAA || ''"));
}

} // namespace tavrin
