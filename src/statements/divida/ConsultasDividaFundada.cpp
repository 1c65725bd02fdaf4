/*
 * Computes the five columns of each consolidated-debt contract and of each external-debt account,
 * and returns them as rows in memory. For contracts, grouped sums are read first into a hash by
 * contract, then the contract query runs and each row looks up its own sums. Accounts need no such
 * step, as their totals are stored in the row. Both paths end in comColunas, which appends the
 * results to the columns of the query.
 */
#include "statements/divida/ConsultasDividaFundada.h"

#include "db/Query.h"
#include "report/DbRowSources.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

namespace {

// MMAA compared as text: every row of the year database is of the same year.
constexpr auto kSqlJuros = R"(
select ID_DIVIDA, substring(CONTABIL_PCASP from 1 for 1) GRUPO, sum(VALOR) VALOR
  from TBJUROS_DIVIDA
 where MMAA <= :competencia and substring(CONTABIL_PCASP from 1 for 1) in ('3', '4')
 group by ID_DIVIDA, substring(CONTABIL_PCASP from 1 for 1))";

constexpr auto kSqlLiquidacoes = R"(
select e.DIVIDACONSOLIDADA, sum(l.VALOR) VALOR
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where e.DIVIDACONSOLIDADA is not null and l.MMAA <= :competencia
 group by e.DIVIDACONSOLIDADA)";

constexpr auto kSqlEstornos = R"(
select e.DIVIDACONSOLIDADA, sum(l.VALOR) VALOR
  from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where e.DIVIDACONSOLIDADA is not null and l.MMAA <= :competencia
 group by e.DIVIDACONSOLIDADA)";

// Joined by number and year together, so a commitment number used in two years does not mix their
// settlements.
constexpr auto kSqlLiquidacoesRestos = R"(
select rp.DIVIDACONSOLIDADA, sum(l.VALOR) VALOR
  from TBLIQUIDACAO_RP l join TBRESTOSAPG rp on rp.NEMP = l.EMPENHO and rp.ANO = l.ANO
 where rp.DIVIDACONSOLIDADA is not null and l.MMAA <= :competencia
 group by rp.DIVIDACONSOLIDADA)";

constexpr auto kSqlContratos = R"(
select * from TBDIVIDACONSOLIDADA where UND_GESTORA in (%1) order by ANO, CONTABIL_PCASP, NUMERO)";

constexpr auto kSqlContasExterna = R"(
select * from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 2) = '22' order by CONTABIL_PCASP)";

// Runs one grouped query with its :competencia value and hands each row to somar, which decides
// where the amount goes.
template <class F>
void lerSomas(db::Database& banco, const char* sql, const QString& competencia, F&& somar)
{
    db::Query q(banco);
    q.setSql(QString::fromUtf8(sql));
    q.bind(QStringLiteral("competencia"), competencia);
    q.open();
    for (; !q.eof(); q.next())
        somar(q);
}

// The rows with COL1 to COL5 appended.
std::shared_ptr<report::MemoryRowSource> comColunas(const db::Query& q,
                                                    const std::function<ColunasAnexo16(const report::Row&)>& colunas)
{
    // The copy keeps the rows alive for the loop below, where each Row points into it.
    std::shared_ptr<report::MemoryRowSource> base = report::copyRows(q);
    QStringList nomes = base->columns();
    for (int i = 1; i <= 5; ++i)
        nomes << QStringLiteral("COL%1").arg(i);
    auto linhas = std::make_shared<report::MemoryRowSource>(nomes);
    const int n = int(base->columns().size());
    for (int r = 0; r < base->rowCount(); ++r) {
        std::vector<db::Value> l;
        for (int c = 0; c < n; ++c)
            l.push_back(base->value(r, c));
        for (const Currency& v : colunas(report::Row(base.get(), r)))
            l.emplace_back(v);
        // The cells must follow the order of nomes: the query's own columns first, then COL1 to
        // COL5.
        linhas->addRow(std::move(l));
    }
    return linhas;
}

} // namespace

// The reads are independent and may run in any order; each adds to its own fields. A contract gets
// an entry as soon as one of them mentions it, with the other fields at zero.
QHash<qint64, SomasDividaFundada> somasDividaFundada(db::Database& banco, const QString& competencia)
{
    QHash<qint64, SomasDividaFundada> s;
    lerSomas(banco, kSqlJuros, competencia, [&](const db::Query& q) {
        // The query lets only groups 3 and 4 through, so whatever is not "3" here is "4".
        SomasDividaFundada& d = s[q.field(0).asInteger()];
        (q.field(1).asString() == QLatin1String("3") ? d.j3 : d.j4) += q.field(2).asCurrency();
    });
    lerSomas(banco, kSqlLiquidacoes, competencia,
             [&](const db::Query& q) { s[q.field(0).asInteger()].liquidado += q.field(1).asCurrency(); });
    lerSomas(banco, kSqlEstornos, competencia,
             [&](const db::Query& q) { s[q.field(0).asInteger()].estornado += q.field(1).asCurrency(); });
    lerSomas(banco, kSqlLiquidacoesRestos, competencia,
             [&](const db::Query& q) { s[q.field(0).asInteger()].liquidadoRestos += q.field(1).asCurrency(); });
    return s;
}

// For exercise 2021, a 2019 contract of 1000 with j3 50, j4 10, settled 300, reversed 20, restos
// 40 and cancelled 5 gives 1000, 40, 320, 5 and a closing balance of 715.
ColunasAnexo16 colunasDividaInterna(const QString& anoDivida, Currency principal, Currency cancelado,
                                    const SomasDividaFundada& s, const QString& ano)
{
    ColunasAnexo16 c{};
    // Years compared as text, as they are stored.
    c[0] = anoDivida < ano ? principal : Currency();
    // The interest enters here whatever the contract's year; only the principal depends on it.
    c[1] = (anoDivida == ano ? principal : Currency()) + s.j3 - s.j4;
    c[2] = s.liquidado - s.estornado + s.liquidadoRestos;
    c[3] = cancelado;
    c[4] = c[0] + c[1] - c[2] - c[3];
    return c;
}

ColunasAnexo16 colunasDividaExterna(const report::Row& conta)
{
    // The braces set all five to zero, and the fourth column relies on that because nothing
    // assigns it.
    ColunasAnexo16 c{};
    c[0] = conta.currency(QStringLiteral("VANOC")) - conta.currency(QStringLiteral("VANOD"));
    c[1] = conta.currency(QStringLiteral("VALORANTC")) + conta.currency(QStringLiteral("CREDITO"));
    c[2] = conta.currency(QStringLiteral("VALORANTD")) + conta.currency(QStringLiteral("DEBITO"));
    c[4] = c[0] + c[1] - c[2];
    return c;
}

// The lambda uses the local sums and year by reference, which holds because comColunas calls it
// before returning. A contract absent from the hash gets sums of zero.
std::shared_ptr<report::MemoryRowSource> consultaDividaFundadaInterna(db::Database& banco, const QStringList& unidades,
                                                                      const QString& competencia)
{
    const QHash<qint64, SomasDividaFundada> somas = somasDividaFundada(banco, competencia);
    db::Params params;
    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlContratos).arg(MarcadoresDaLista(QStringLiteral("ug"), unidades, params)));
    q.bind(params);
    q.open();
    const QString ano = competencia.mid(2, 4);
    return comColunas(q, [&](const report::Row& r) {
        return colunasDividaInterna(r[QStringLiteral("ANO")].asString(), r.currency(QStringLiteral("VALOR_PRINCIPAL")),
                                    r.currency(QStringLiteral("VALOR_CANCELADO")),
                                    somas.value(r.integer(QStringLiteral("ID_DIVIDA"))), ano);
    });
}

// Takes neither units nor competência: it shows the totals as they stand in the account rows.
std::shared_ptr<report::MemoryRowSource> consultaDividaFundadaExterna(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlContasExterna));
    q.open();
    return comColunas(q, colunasDividaExterna);
}

} // namespace tavrin
