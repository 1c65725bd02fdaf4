#include "statements/ConferenciaContratosALiquidar.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "shell/ListaCodigos.h"

#include <QHash>

namespace tavrin {

namespace {

// Each commitment once, with its annulments up to the competência (of the
// units' organs) and its liquidations net of their reversals, summed in
// grouped sub-selects. %1 the managing units.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.ANOLOA, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.DATA, e.VALOR, f.NOME,
       coalesce(a.ANULADO, 0) ANULADO, coalesce(l.LIQUIDADO, 0) LIQUIDADO
  from TBEMPENHO e
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join (select EMPENHO, sum(VALOR) ANULADO from TBESTORNOEMP
              where MMAA <= :competencia and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
              group by EMPENHO) a on a.EMPENHO = e.NEMP
  left join (select EMPENHO, sum(VALOR) LIQUIDADO from
               (select EMPENHO, VALOR from TBLIQUIDACAO where MMAA <= :competencia
                union all select EMPENHO, -VALOR from TBESTORNOLIQ where MMAA <= :competencia)
              group by EMPENHO) l on l.EMPENHO = e.NEMP
 where substring(e.NDESP from 5 for 2) in ('36', '39') and e.MMAA <= :competencia
   and e.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
 order by e.NEMP)");

// The restos a pagar have no competência bound: every cancellation of a
// liquidated part and every liquidation in the year's database counts.
const QString kSqlRestos = QStringLiteral(R"(
select r.NEMP, r.ANO, r.ORGAO, r.ACAO, r.NDESP, r.FONTE, r.DATA, f.NOME,
       coalesce(r.VALOR_RP_P, 0) + coalesce(r.VALOR_RP_NP, 0) VALOR_RP, coalesce(r.VALOR_RP_P, 0) VALOR_RP_P,
       coalesce(c.CANCELADO, 0) CANCELADO, coalesce(l.LIQUIDADO, 0) LIQUIDADO
  from TBRESTOSAPG r
  left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
  left join (select NEMP, ANO, sum(VALOR) CANCELADO from TBCANCEL_RESTOS
              where LIQUIDADO = 'S' and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
              group by NEMP, ANO) c on c.NEMP = r.NEMP and c.ANO = r.ANO
  left join (select EMPENHO, ANO, sum(VALOR) LIQUIDADO from TBLIQUIDACAO_RP group by EMPENHO, ANO) l
         on l.EMPENHO = r.NEMP and l.ANO = r.ANO
 where substring(r.NDESP from 5 for 2) in ('36', '39')
   and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
 order by r.NEMP, r.ANO)");

} // namespace

void GerarConferenciaContratosALiquidar(db::Database& banco, const QString& competencia, const QString& operador,
                                        const QStringList& unidadesGestoras)
{
    LinhasRel01 linhas;
    int sit = 0;
    auto linha = [&](const char* tipo, db::Query& q, const QString& referencia2, Currency aLiquidar) {
        auto& l = linhas.inserir(QString::number(sit));
        l[QStringLiteral("TIPO")] = QString::fromLatin1(tipo);
        l[QStringLiteral("SIT")] = CompletarZeros(++sit % 1000, 3);
        l[QStringLiteral("REFERENCIA1")] = q.field(QStringLiteral("NEMP")).asString();
        l[QStringLiteral("REFERENCIA2")] = referencia2;
        for (const char* c : {"ORGAO", "ACAO", "NDESP", "FONTE"})
            l[QString::fromLatin1(c)] = q.field(QString::fromLatin1(c)).asString().trimmed();
        // A creditor missing from the registry leaves the name empty.
        l[QStringLiteral("DESC0")] = q.field(QStringLiteral("NOME")).asString().left(50);
        l[QStringLiteral("DESC1")] = q.field(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        l[QStringLiteral("VALOR01")] = aLiquidar;
    };
    if (!unidadesGestoras.isEmpty()) {
        {
            db::Params p{{QStringLiteral("competencia"), competencia}};
            const QString ugs = MarcadoresDaLista(QStringLiteral("ug"), unidadesGestoras, p);
            db::Query q(banco);
            q.setSql(kSqlEmpenhos.arg(ugs));
            q.bind(p);
            q.open();
            for (; !q.eof(); q.next()) {
                const Currency saldo = q.field(QStringLiteral("VALOR")).asCurrency() -
                                       q.field(QStringLiteral("ANULADO")).asCurrency() -
                                       q.field(QStringLiteral("LIQUIDADO")).asCurrency();
                if (saldo > Currency())
                    linha("0001", q, q.field(QStringLiteral("ANOLOA")).asString().trimmed(), saldo);
            }
        }
        db::Params p;
        const QString ugs = MarcadoresDaLista(QStringLiteral("ug"), unidadesGestoras, p);
        db::Query q(banco);
        q.setSql(kSqlRestos.arg(ugs));
        q.bind(p);
        q.open();
        for (; !q.eof(); q.next()) {
            const Currency liquidado =
                q.field(QStringLiteral("VALOR_RP_P")).asCurrency() + q.field(QStringLiteral("LIQUIDADO")).asCurrency();
            const Currency saldo = q.field(QStringLiteral("VALOR_RP")).asCurrency() -
                                   q.field(QStringLiteral("CANCELADO")).asCurrency() - liquidado;
            if (saldo > Currency())
                linha("0002", q, q.field(QStringLiteral("ANO")).asString().trimmed(), saldo);
        }
    }
    linhas.gravar(banco, QStringLiteral("267"), operador);
}

} // namespace tavrin
