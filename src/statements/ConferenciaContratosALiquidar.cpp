#include "statements/ConferenciaContratosALiquidar.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "shell/ListaCodigos.h"

#include <QHash>
#include <QSet>

namespace tavrin {

namespace {

// The commitments up to the competência; their annulments (up to it),
// liquidations and reversals are summed by commitment in grouped queries
// and joined here, so the engine never sums per commitment. The rows are
// kept by their organ and given their creditor's name here too: a subquery
// per row for the organ and a registry lookup per commitment cost the
// engine more than the whole read.
const QString kSqlEmpenhos = QStringLiteral(R"(
select NEMP, ANOLOA, ORGAO, ACAO, NDESP, FONTE, DATA, VALOR, FORNECEDOR
  from TBEMPENHO
 where substring(NDESP from 5 for 2) in ('36', '39') and MMAA <= :competencia
 order by NEMP)");
const QString kSqlAnulado = QStringLiteral(
    "select EMPENHO, ORGAO, sum(VALOR) from TBESTORNOEMP where MMAA <= :competencia group by EMPENHO, ORGAO");
const QString kSqlLiquidado =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBLIQUIDACAO where MMAA <= :competencia group by EMPENHO");
const QString kSqlEstornado =
    QStringLiteral("select EMPENHO, sum(VALOR) from TBESTORNOLIQ where MMAA <= :competencia group by EMPENHO");

// The restos a pagar have no competência bound: every cancellation of a
// liquidated part and every liquidation in the year's database counts.
const QString kSqlRestos = QStringLiteral(R"(
select NEMP, ANO, ORGAO, ACAO, NDESP, FONTE, DATA, FORNECEDOR,
       coalesce(VALOR_RP_P, 0) + coalesce(VALOR_RP_NP, 0) VALOR_RP, coalesce(VALOR_RP_P, 0) VALOR_RP_P
  from TBRESTOSAPG
 where substring(NDESP from 5 for 2) in ('36', '39')
 order by NEMP, ANO)");
const QString kSqlCancelado = QStringLiteral(
    "select NEMP, ANO, ORGAO, sum(VALOR) from TBCANCEL_RESTOS where LIQUIDADO = 'S' group by NEMP, ANO, ORGAO");
const QString kSqlLiquidadoRP =
    QStringLiteral("select EMPENHO, ANO, sum(VALOR) from TBLIQUIDACAO_RP group by EMPENHO, ANO");
const QString kSqlOrgaos = QStringLiteral("select CODIGO from TBORGAO where UND_GESTORA in (%1)");
const QString kSqlCredores = QStringLiteral("select CPFCNPJ, NOME from TBFORNEC");

// A code as the database compares it: trailing blanks do not count.
QString codigo(const db::Value& v)
{
    QString s = v.asString();
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// Sums (the last column) keyed by the text of the first column (and the
// second, when `chaves` is 2); with `orgaos`, only the rows whose organ (the
// column before the sum) is one of them.
QHash<QString, Currency> somas(db::Database& banco, const QString& sql, const db::Params& p, int chaves = 1,
                               const QSet<QString>* orgaos = nullptr)
{
    QHash<QString, Currency> m;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.forEachRow([&](std::vector<db::Value>& r) {
        const size_t valor = r.size() - 1;
        if (orgaos && !orgaos->contains(codigo(r[valor - 1])))
            return;
        QString chave = r[0].asString().trimmed();
        if (chaves == 2)
            chave += u'|' + r[1].asString().trimmed();
        m[chave] += r[valor].asCurrency();
    });
    return m;
}

// The first column of every row, as a code.
QSet<QString> codigos(db::Database& banco, const QString& sql, const db::Params& p)
{
    QSet<QString> c;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        c.insert(codigo(q.field(0)));
    return c;
}

// Every creditor's name by its CPF/CNPJ.
QHash<QString, QString> nomesDosCredores(db::Database& banco)
{
    QHash<QString, QString> n;
    db::Query q(banco);
    q.setSql(kSqlCredores);
    q.open();
    for (; !q.eof(); q.next())
        n.insert(codigo(q.field(0)), q.field(1).asString());
    return n;
}

} // namespace

void GerarConferenciaContratosALiquidar(db::Database& banco, const QString& competencia, const QString& operador,
                                        const QStringList& unidadesGestoras)
{
    LinhasRel01 linhas;
    int sit = 0;
    QHash<QString, QString> nomes;
    auto linha = [&](const char* tipo, db::Query& q, const QString& referencia2, Currency aLiquidar) {
        auto& l = linhas.inserir(QString::number(sit));
        l[QStringLiteral("TIPO")] = QString::fromLatin1(tipo);
        l[QStringLiteral("SIT")] = CompletarZeros(++sit % 1000, 3);
        l[QStringLiteral("REFERENCIA1")] = q.field(QStringLiteral("NEMP")).asString();
        l[QStringLiteral("REFERENCIA2")] = referencia2;
        for (const char* c : {"ORGAO", "ACAO", "NDESP", "FONTE"})
            l[QString::fromLatin1(c)] = q.field(QString::fromLatin1(c)).asString().trimmed();
        // A creditor missing from the registry leaves the name empty.
        const db::Value credor = q.field(QStringLiteral("FORNECEDOR"));
        l[QStringLiteral("DESC0")] = credor.isNull() ? QString() : nomes.value(codigo(credor)).left(50);
        l[QStringLiteral("DESC1")] = q.field(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        l[QStringLiteral("VALOR01")] = aLiquidar;
    };
    if (!unidadesGestoras.isEmpty()) {
        db::Params pu;
        const QSet<QString> orgaos =
            codigos(banco, kSqlOrgaos.arg(MarcadoresDaLista(QStringLiteral("ug"), unidadesGestoras, pu)), pu);
        nomes = nomesDosCredores(banco);
        const auto doOrgao = [&orgaos](db::Query& q) {
            return orgaos.contains(codigo(q.field(QStringLiteral("ORGAO"))));
        };
        {
            const db::Params p{{QStringLiteral("competencia"), competencia}};
            const QHash<QString, Currency> anulado = somas(banco, kSqlAnulado, p, 1, &orgaos);
            const QHash<QString, Currency> liquidado = somas(banco, kSqlLiquidado, p);
            const QHash<QString, Currency> estornado = somas(banco, kSqlEstornado, p);
            db::Query q(banco);
            q.setSql(kSqlEmpenhos);
            q.bind(p);
            q.open();
            for (; !q.eof(); q.next()) {
                if (!doOrgao(q))
                    continue;
                const QString nemp = q.field(QStringLiteral("NEMP")).asString().trimmed();
                const Currency saldo = q.field(QStringLiteral("VALOR")).asCurrency() - anulado.value(nemp) -
                                       (liquidado.value(nemp) - estornado.value(nemp));
                if (saldo > Currency())
                    linha("0001", q, q.field(QStringLiteral("ANOLOA")).asString().trimmed(), saldo);
            }
        }
        const QHash<QString, Currency> cancelado = somas(banco, kSqlCancelado, {}, 2, &orgaos);
        const QHash<QString, Currency> liquidadoRP = somas(banco, kSqlLiquidadoRP, {}, 2);
        db::Query q(banco);
        q.setSql(kSqlRestos);
        q.open();
        for (; !q.eof(); q.next()) {
            if (!doOrgao(q))
                continue;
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
