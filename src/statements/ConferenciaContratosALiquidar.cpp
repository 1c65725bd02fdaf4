#include "statements/ConferenciaContratosALiquidar.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "shell/ListaCodigos.h"

#include <QHash>

namespace tavrin {

namespace {

// The commitments of the units' organs up to the competência; their
// annulments (of the same organs, up to it), liquidations and reversals are
// summed by commitment in grouped queries and joined here, so the engine
// never sums per commitment. %1 the managing units.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.ANOLOA, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.DATA, e.VALOR, f.NOME
  from TBEMPENHO e
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where substring(e.NDESP from 5 for 2) in ('36', '39') and e.MMAA <= :competencia
   and e.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
 order by e.NEMP)");
const QString kSqlAnulado = QStringLiteral(R"(
select EMPENHO, sum(VALOR) from TBESTORNOEMP
 where MMAA <= :competencia and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
 group by EMPENHO)");
const QString kSqlLiquidado =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBLIQUIDACAO where MMAA <= :competencia group by EMPENHO");
const QString kSqlEstornado =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBESTORNOLIQ where MMAA <= :competencia group by EMPENHO");

// The restos a pagar have no competência bound: every cancellation of a
// liquidated part and every liquidation in the year's database counts.
const QString kSqlRestos = QStringLiteral(R"(
select r.NEMP, r.ANO, r.ORGAO, r.ACAO, r.NDESP, r.FONTE, r.DATA, f.NOME,
       coalesce(r.VALOR_RP_P, 0) + coalesce(r.VALOR_RP_NP, 0) VALOR_RP, coalesce(r.VALOR_RP_P, 0) VALOR_RP_P
  from TBRESTOSAPG r
  left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 where substring(r.NDESP from 5 for 2) in ('36', '39')
   and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
 order by r.NEMP, r.ANO)");
const QString kSqlCancelado = QStringLiteral(R"(
select NEMP, ANO, sum(VALOR) from TBCANCEL_RESTOS
 where LIQUIDADO = 'S' and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (%1))
 group by NEMP, ANO)");
const QString kSqlLiquidadoRP =
    QStringLiteral("select EMPENHO, ANO, sum(VALOR) from TBLIQUIDACAO_RP group by EMPENHO, ANO");

// Sums keyed by the text of their first column (and the second, when `chaves` is 2).
QHash<QString, Currency> somas(db::Database& banco, const QString& sql, const db::Params& p, int chaves = 1)
{
    QHash<QString, Currency> m;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next()) {
        QString chave = q.field(0).asString().trimmed();
        if (chaves == 2)
            chave += u'|' + q.field(1).asString().trimmed();
        m[chave] += q.field(chaves).asCurrency();
    }
    return m;
}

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
            const QHash<QString, Currency> anulado = somas(banco, kSqlAnulado.arg(ugs), p);
            const db::Params mes{{QStringLiteral("competencia"), competencia}};
            const QHash<QString, Currency> liquidado = somas(banco, kSqlLiquidado, mes);
            const QHash<QString, Currency> estornado = somas(banco, kSqlEstornado, mes);
            db::Query q(banco);
            q.setSql(kSqlEmpenhos.arg(ugs));
            q.bind(p);
            q.open();
            for (; !q.eof(); q.next()) {
                const QString nemp = q.field(QStringLiteral("NEMP")).asString().trimmed();
                const Currency saldo = q.field(QStringLiteral("VALOR")).asCurrency() - anulado.value(nemp) -
                                       (liquidado.value(nemp) - estornado.value(nemp));
                if (saldo > Currency())
                    linha("0001", q, q.field(QStringLiteral("ANOLOA")).asString().trimmed(), saldo);
            }
        }
        db::Params p;
        const QString ugs = MarcadoresDaLista(QStringLiteral("ug"), unidadesGestoras, p);
        const QHash<QString, Currency> cancelado = somas(banco, kSqlCancelado.arg(ugs), p, 2);
        const QHash<QString, Currency> liquidadoRP = somas(banco, kSqlLiquidadoRP, {}, 2);
        db::Query q(banco);
        q.setSql(kSqlRestos.arg(ugs));
        q.bind(p);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString chave = q.field(QStringLiteral("NEMP")).asString().trimmed() + u'|' +
                                  q.field(QStringLiteral("ANO")).asString().trimmed();
            const Currency liquidado = q.field(QStringLiteral("VALOR_RP_P")).asCurrency() + liquidadoRP.value(chave);
            const Currency saldo =
                q.field(QStringLiteral("VALOR_RP")).asCurrency() - cancelado.value(chave) - liquidado;
            if (saldo > Currency())
                linha("0002", q, q.field(QStringLiteral("ANO")).asString().trimmed(), saldo);
        }
    }
    linhas.gravar(banco, QStringLiteral("267"), operador);
}

} // namespace tavrin
