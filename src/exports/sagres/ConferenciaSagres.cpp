#include "exports/sagres/ConferenciaSagres.h"

#include "core/Currency.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "report/DbRowSources.h"
#include "shell/SelecaoUnidade.h"

#include <array>
#include <functional>
#include <map>

namespace tavrin {

namespace {

// The eight amounts per date up to the end date, one grouped query per
// table (the four treasury amounts in one pass); the windows (the day, the
// month to the day, every date to the day) are sums over these.
QString somaPorDataDaUnidade(const QString& tabela)
{
    return QStringLiteral("select DATA, sum(VALOR) from %1 where DATA <= :fim and ORGAO in ").arg(tabela) +
           orgaosDaUnidade() + QStringLiteral(" group by DATA");
}
const std::array<QString, 4> kSqlExecucao = {
    // 1 commitments
    somaPorDataDaUnidade(QStringLiteral("TBEMPENHO")),
    // 2 annulments
    somaPorDataDaUnidade(QStringLiteral("TBESTORNOEMP")),
    // 3 liquidations
    somaPorDataDaUnidade(QStringLiteral("TBLIQUIDACAO")),
    // 4 liquidation reversals
    somaPorDataDaUnidade(QStringLiteral("TBESTORNOLIQ")),
};

// 5 payments from the unit's bank accounts, 6 payment reversals whatever
// the account, 7 retentions and 8 retention reversals on a retention
// account; all of the unit's commitments.
const QString kSqlTesouraria = QStringLiteral(R"(
select c.DATAMOV,
       sum(iif(c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and pc.TIPOCONTA = '1' and pc.CONTA is not null
               and pc.GRUPO_CONTA in )") +
                               gruposContaDaUnidade() + QStringLiteral(R"(, c.VL_EMP, 0)),
       sum(iif(c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 2, c.VL_EMP, 0)),
       sum(iif(c.RETENCAO = 'S' and c.TPLANCAMENTO = 1 and pk.RETENCAO <> '0', c.VALOR, 0)),
       sum(iif(c.RD = 1 and c.TPLANCAMENTO = 2 and pk.RETENCAO <> '0', c.VALOR, 0))
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP = c.NEMP
  join TBORGAO o on o.CODIGO = e.ORGAO
  left join TBPCONTAS pc on pc.CODIGO = c.CODCONTA
  left join TBPCONTAS pk on pk.CODIGO = c.CHAVE
 where c.DATAMOV <= :fim and o.UND_GESTORA = :unidade
 group by c.DATAMOV)");

const QString kSqlApagar = QStringLiteral(
    "delete from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador and UND_GESTORA = :unidade");

const QString kSqlLinhasConferencia = QStringLiteral(R"(
select SEQUENCIA, SIT, UND_GESTORA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08,
       TOTAL01, TOTAL02, TOTAL03, TOTAL04, TOTAL05, TOTAL06
  from TBREL_CONTABIL
 where RELATORIO = :relatorio and OPERADOR = :operador and UND_GESTORA = :unidade
 order by SEQUENCIA)");

const QString kSqlInserir = QStringLiteral(R"(
insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, SIT, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06,
                            VALOR07, VALOR08, TOTAL01, TOTAL02, TOTAL03, TOTAL04, TOTAL05, TOTAL06, OPERADOR,
                            UND_GESTORA)
values (:relatorio, :sequencia, :sit, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :t1, :t2, :t3, :t4, :t5, :t6,
        :operador, :unidade))");

// The amounts of one sum per date.
class SomaPorData {
public:
    void somar(const QDate& data, const Currency& valor) { porData_[data] += valor; }
    // From `de` to `ate`, both included; an invalid `de`: every date up to `ate`.
    Currency entre(const QDate& de, const QDate& ate) const
    {
        Currency s;
        for (auto it = de.isValid() ? porData_.lower_bound(de) : porData_.begin();
             it != porData_.end() && it->first <= ate; ++it)
            s += it->second;
        return s;
    }
    Currency em(const QDate& dia) const { return entre(dia, dia); }

private:
    std::map<QDate, Currency> porData_;
};

using Somas = std::array<SomaPorData, 8>;

// Sums `colunas` of the query's rows (date first) into the sums from `primeira` on.
void ler(db::Database& banco, const QString& sql, const db::Params& valores, Somas& s, std::size_t primeira,
         int colunas)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(valores);
    q.open();
    for (; !q.eof(); q.next())
        for (int c = 0; c < colunas; ++c)
            s[primeira + std::size_t(c)].somar(q.field(0).asDate(), q.field(c + 1).asCurrency());
}

Somas lerSomas(db::Database& banco, const PedidoConferencia& p)
{
    Somas s;
    const auto leituras = leiturasConferenciaSagres(p);
    for (std::size_t i = 0; i < kSqlExecucao.size(); ++i)
        ler(banco, leituras[i].first, leituras[i].second, s, i, 1);
    ler(banco, leituras.back().first, leituras.back().second, s, kSqlExecucao.size(), 4);
    return s;
}

QDate primeiroDoMes(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}

struct Linha {
    QDate sit;
    std::array<Currency, 8> valores;
    std::optional<std::array<Currency, 6>> totais;
};

// One row per day of the interval: the day's amounts and the running
// differences from the first of the month and over every date.
std::vector<Linha> linhasDiarias(const Somas& s, const PedidoConferencia& p)
{
    const QDate primeiro = primeiroDoMes(p.inicio);
    std::vector<Linha> linhas;
    for (int d = p.inicio.day(); d <= p.fim.day(); ++d) {
        const QDate dia(p.inicio.year(), p.inicio.month(), d);
        Linha l{dia, {}, std::array<Currency, 6>{}};
        for (std::size_t i = 0; i < s.size(); ++i)
            l.valores[i] = s[i].em(dia);
        auto& t = *l.totais;
        for (std::size_t k = 0; k < 3; ++k) {
            t[k] = s[2 * k].entre(primeiro, dia) - s[2 * k + 1].entre(primeiro, dia);
            t[k + 3] = s[2 * k].entre({}, dia) - s[2 * k + 1].entre({}, dia);
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// Reads the sums, builds the rows from them and replaces the operator's
// and unit's rows of the report, all or nothing.
ResultadoSagres gravar(db::Database& banco, int relatorio, const PedidoConferencia& p,
                       const std::function<std::vector<Linha>(const Somas&)>& montar)
{
    try {
        const std::vector<Linha> linhas = montar(lerSomas(banco, p));
        banco.atomically([&](db::Transaction& t) {
            banco.execute(kSqlApagar,
                          {{"relatorio", relatorio}, {"operador", p.operador}, {"unidade", p.unidadeGestora}}, &t);
            int sequencia = 0;
            for (const Linha& l : linhas) {
                db::Params v{{"relatorio", relatorio},
                             {"sequencia", sequencia++},
                             {"sit", l.sit.toString(QStringLiteral("ddMMyyyy"))},
                             {"operador", p.operador},
                             {"unidade", p.unidadeGestora}};
                for (std::size_t i = 0; i < l.valores.size(); ++i)
                    v.emplace_back(QStringLiteral("v%1").arg(i + 1), l.valores[i]);
                for (std::size_t i = 0; i < 6; ++i)
                    v.emplace_back(QStringLiteral("t%1").arg(i + 1),
                                   l.totais ? db::Value((*l.totais)[i]) : db::Value());
                banco.execute(kSqlInserir, v, &t);
            }
        });
        return {};
    } catch (const db::DbError& e) {
        return {false, QString::fromStdString(e.what())};
    }
}

} // namespace

std::vector<std::pair<QString, db::Params>> leiturasConferenciaSagres(const PedidoConferencia& p)
{
    const db::Params valores{{QStringLiteral("fim"), p.fim}, {QStringLiteral("unidade"), p.unidadeGestora}};
    std::vector<std::pair<QString, db::Params>> l;
    for (const QString& sql : kSqlExecucao)
        l.emplace_back(sql, valores);
    l.emplace_back(kSqlTesouraria, valores);
    return l;
}

ResultadoSagres conferenciaMensalSagres(db::Database& banco, const PedidoConferencia& p)
{
    return gravar(banco, kRelatorioConferenciaMensal, p, [&](const Somas& s) {
        Linha l{p.fim, {}, std::nullopt};
        for (std::size_t i = 0; i < s.size(); ++i)
            l.valores[i] = s[i].entre(primeiroDoMes(p.inicio), p.fim);
        return std::vector<Linha>{l};
    });
}

ResultadoSagres conferenciaDiariaSagres(db::Database& banco, const PedidoConferencia& p)
{
    return gravar(banco, kRelatorioConferenciaDiaria, p, [&](const Somas& s) { return linhasDiarias(s, p); });
}

std::shared_ptr<report::MemoryRowSource> linhasConferenciaSagres(db::Database& banco, int relatorio,
                                                                 const QString& operador, const QString& unidadeGestora)
{
    return report::queryRows(banco, kSqlLinhasConferencia,
                             {{"relatorio", relatorio}, {"operador", operador}, {"unidade", unidadeGestora}});
}

} // namespace tavrin
