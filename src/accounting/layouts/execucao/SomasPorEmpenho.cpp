#include "accounting/layouts/execucao/SomasPorEmpenho.h"

#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlSomas = QStringLiteral(R"(
select NEMP, sum(ANULADO) ANULADO, sum(LIQUIDADO) LIQUIDADO, sum(PAGO) PAGO, sum(ESTORNADO) ESTORNADO,
       sum(PAGO_MES) PAGO_MES, sum(ESTORNADO_MES) ESTORNADO_MES
  from (select EMPENHO NEMP, cast(VALOR as numeric(18, 2)) ANULADO, cast(0 as numeric(18, 2)) LIQUIDADO,
               cast(0 as numeric(18, 2)) PAGO, cast(0 as numeric(18, 2)) ESTORNADO,
               cast(0 as numeric(18, 2)) PAGO_MES, cast(0 as numeric(18, 2)) ESTORNADO_MES
          from TBESTORNOEMP where MMAA <= :competencia
        union all
        select EMPENHO, 0, VALOR, 0, 0, 0, 0 from TBLIQUIDACAO where MMAA <= :competencia
        union all
        select EMPENHO, 0, -VALOR, 0, 0, 0, 0 from TBESTORNOLIQ where MMAA <= :competencia
        union all
        select NEMP, 0, 0,
               case when TPLANCAMENTO = 1 then VL_EMP else 0 end,
               case when TPLANCAMENTO = 2 then VL_EMP else 0 end,
               case when TPLANCAMENTO = 1 and MMAA = :competencia then VL_EMP else 0 end,
               case when TPLANCAMENTO = 2 and MMAA = :competencia then VL_EMP else 0 end
          from TBCAIXA
         where RD = 2 and OE = 1 and NEMP is not null and MMAA <= :competencia)
 group by NEMP)");

} // namespace

QHash<qint64, SomasEmpenho> somasPorEmpenho(db::Database& banco, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(kSqlSomas);
    q.bind(QStringLiteral("competencia"), competencia);
    q.open();
    QHash<qint64, SomasEmpenho> somas;
    for (; !q.eof(); q.next()) {
        auto v = [&](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
        somas.insert(q.field(QStringLiteral("NEMP")).asInteger(),
                     {v("ANULADO"), v("LIQUIDADO"), v("PAGO"), v("ESTORNADO"), v("PAGO_MES"), v("ESTORNADO_MES")});
    }
    return somas;
}

} // namespace tavrin
