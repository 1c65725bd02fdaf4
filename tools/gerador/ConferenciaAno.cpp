#include "ConferenciaAno.h"

#include "db/Query.h"
#include "planning/SaldoDotacao.h"
#include "planning/SqlDotacao.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <tuple>

namespace tavrin::gerador {

namespace {

struct TabelaSomada {
    const char* tabela;
    const char* coluna;
};
const TabelaSomada kTabelas[] = {
    {"TBEMPRESA", nullptr},
    {"TBORGAO", nullptr},
    {"TBFORNEC", nullptr},
    {"TBPCONTAS", nullptr},
    {"TBRECEITA", nullptr},
    {"TBLEIS", nullptr},
    {"TBLOADESPESAS", "VL_LEIATUAL"},
    {"TBLOARECEITA", "VL_LEIATUAL"},
    {"TBDECRETO", "VALOR"},
    {"TBREMANEJAMENTO", "VALOR"},
    {"TBEMPENHO", "VALOR"},
    {"TBESTORNOEMP", "VALOR"},
    {"TBLIQUIDACAO", "VALOR"},
    {"TBESTORNOLIQ", "VALOR"},
    {"TBCAIXA", "VALOR"},
    {"TBRESTOSAPG", "VALOR_EMP"},
    {"TBLIQUIDACAO_RP", "VALOR"},
    {"TBCANCEL_RESTOS", "VALOR"},
    {"TBRECEITACONTA", nullptr},
    {"TBTPPAGO", nullptr},
};

const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.VALOR, e.DATA, e.MMAA, o.GRUPO_CONT
  from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO)");
const QString kSqlAnulacoes = QStringLiteral(R"(
select a.CODIGO, a.EMPENHO, a.VALOR, a.DATA, a.MMAA from TBESTORNOEMP a)");
const QString kSqlLiquidacoes = QStringLiteral(R"(
select l.EMPENHO, l.VALOR, l.DATA, l.MMAA from TBLIQUIDACAO l)");
const QString kSqlEstornosLiq = QStringLiteral(R"(
select l.EMPENHO, l.VALOR, l.DATA, l.MMAA from TBESTORNOLIQ l)");
// Budget payments (entries and reversals) by commitment.
const QString kSqlPagamentos = QStringLiteral(R"(
select c.NEMP, c.VL_EMP, c.TPLANCAMENTO, c.DATAMOV, c.MMAA from TBCAIXA c
 where c.RD = 2 and c.OE = 1
 order by c.ID)");
// Payment rows and retention rows, matched by code and commitment here
// (tbCaixa has no index on CODIGO).
const QString kSqlPagamentosRetencoes = QStringLiteral(R"(
select c.CODIGO, c.NEMP, c.VALOR, c.VL_EMP, c.RD from TBCAIXA c
 where c.TPLANCAMENTO = 1 and ((c.RD = 2 and c.OE = 1) or (c.RD = 1 and c.RETENCAO = 'S' and c.NEMP is not null)))");
// Appropriations with their credit columns beside the decrees and
// reallocations that moved them.
QString sqlDotacoes()
{
    const QString d = QStringLiteral("d");
    return QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE,
       coalesce(VL_SUP, 0) - coalesce(%1, 0), coalesce(VL_ESP, 0) - coalesce(%2, 0), coalesce(VL_EXT, 0) - coalesce(%3, 0),
       coalesce(VL_ANU, 0) - coalesce(%4, 0), coalesce(VL_REMANDEB, 0) - coalesce(%5, 0),
       coalesce(VL_REMANCRED, 0) - coalesce(%6, 0)
  from TBLOADESPESAS d where ANOLOA = :ano
 order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)")
        .arg(sqldot::somaDecreto(d, QStringLiteral("S")), sqldot::somaDecreto(d, QStringLiteral("E")),
             sqldot::somaDecreto(d, QStringLiteral("X")), sqldot::somaDecreto(d, QStringLiteral("A")),
             sqldot::somaRemanejamento(d, QStringLiteral("S")), sqldot::somaRemanejamento(d, QStringLiteral("A")));
}
const QString kSqlRestos = QStringLiteral(R"(
select r.NEMP, r.ANO, r.VALOR_RP_P, r.VALOR_RP_NP,
       (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO_RP l where l.EMPENHO = r.NEMP and l.ANO = r.ANO) LIQUIDADO,
       (select coalesce(sum(c.VALOR), 0) from TBCANCEL_RESTOS c where c.NEMP = r.NEMP and c.ANO = r.ANO and c.LIQUIDADO = 'S') CANC_P,
       (select coalesce(sum(c.VALOR), 0) from TBCANCEL_RESTOS c where c.NEMP = r.NEMP and c.ANO = r.ANO and c.LIQUIDADO = 'N') CANC_NP,
       (select coalesce(sum(iif(c.TPLANCAMENTO = 2, -c.VL_PG_RPP, c.VL_PG_RPP)), 0) from TBCAIXA c
         where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2) PAGO_P,
       (select coalesce(sum(iif(c.TPLANCAMENTO = 2, -c.VL_PG_RPNP, c.VL_PG_RPNP)), 0) from TBCAIXA c
         where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2) PAGO_NP
  from TBRESTOSAPG r)");

struct Movimento {
    QDate data;
    Currency valor;
    int ordem;
}; // ordem: 0 liquidation, 1 reversal, 2 payment

struct Vida {
    Currency valor, anulado;
    std::vector<Movimento> movimentos;
};

QString competenciaDe(const QDate& d)
{
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

// Collects failures, keeping only the first few of each rule.
struct Falhas {
    QStringList& lista;
    std::map<QString, int> porRegra;
    void operator()(const QString& regra, const QString& texto)
    {
        const int n = ++porRegra[regra];
        if (n <= 5)
            lista << texto;
        else if (n == 6)
            lista << QStringLiteral("%1: mais ocorrências omitidas").arg(regra);
    }
};

QString dinheiro(Currency c)
{
    return c.format();
}

} // namespace

std::vector<TotalTabela> totaisPorTabela(db::Database& banco)
{
    std::vector<TotalTabela> r;
    for (const TabelaSomada& t : kTabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        db::Query q(banco);
        // Table and column names come from the fixed list above.
        q.setSql(
            t.coluna
                ? QStringLiteral("select count(*), coalesce(sum(%1), 0) from %2").arg(QLatin1String(t.coluna), tabela)
                : QStringLiteral("select count(*), 0 from %1").arg(tabela));
        q.open();
        r.push_back({tabela, q.field(0).asInteger(), q.field(1).asCurrency()});
    }
    return r;
}

ResultadoConferencia conferirAno(db::Database& banco, int ano)
{
    ResultadoConferencia c;
    Falhas falha{c.falhas, {}};
    auto abrir = [&](db::Query& q, const QString& sql, const db::Params& p = {}) {
        q.setSql(sql);
        q.bind(p);
        q.open();
    };

    // Commitments: numbers in their block, growing with the months.
    std::map<int, Vida> vidas;
    std::map<int, int> grupoDe;
    std::map<std::pair<int, int>, std::pair<int, int>> faixaMes; // (group, month) -> (min, max)
    db::Query q(banco);
    abrir(q, kSqlEmpenhos);
    for (; !q.eof(); q.next()) {
        const int nemp = q.field(0).asInt();
        const int grupo = q.field(4).asInt();
        const QDate data = q.field(2).asDate();
        vidas[nemp].valor = q.field(1).asCurrency();
        grupoDe[nemp] = grupo;
        if (nemp <= grupo * 1000000 || nemp > grupo * 1000000 + 999999)
            falha(QStringLiteral("bloco"),
                  QStringLiteral("Empenho %1 fora do bloco do grupo de trabalho %2").arg(nemp).arg(grupo));
        if (q.field(3).asString() != competenciaDe(data) || data.year() != ano)
            falha(QStringLiteral("competencia"),
                  QStringLiteral("Empenho %1: competência %2 e data %3")
                      .arg(nemp)
                      .arg(q.field(3).asString(), data.toString(QStringLiteral("dd/MM/yyyy"))));
        auto [i, novo] = faixaMes.try_emplace({grupo, data.month()}, nemp, nemp);
        if (!novo) {
            i->second.first = std::min(i->second.first, nemp);
            i->second.second = std::max(i->second.second, nemp);
        }
    }
    c.empenhos = int(vidas.size());
    std::map<int, int> maiorAte; // group -> highest number of the months before
    for (const auto& [chave, faixa] : faixaMes) {
        const auto [grupo, mes] = chave;
        auto m = maiorAte.find(grupo);
        if (m != maiorAte.end() && faixa.first < m->second)
            falha(QStringLiteral("janela"),
                  QStringLiteral("Grupo %1: empenho %2 do mês %3 abaixo do maior número de um mês anterior (%4)")
                      .arg(grupo)
                      .arg(faixa.first)
                      .arg(mes)
                      .arg(m->second));
        maiorAte[grupo] = std::max(m == maiorAte.end() ? 0 : m->second, faixa.second);
    }

    abrir(q, kSqlAnulacoes);
    for (; !q.eof(); q.next()) {
        const int nemp = q.field(1).asInt();
        const int codigo = q.field(0).asInt();
        const int grupo = grupoDe.count(nemp) ? grupoDe[nemp] : -1;
        if (codigo <= grupo * 1000000 || codigo > grupo * 1000000 + 999999)
            falha(QStringLiteral("bloco"),
                  QStringLiteral("Anulação %1 fora do bloco do grupo de trabalho do empenho %2").arg(codigo).arg(nemp));
        vidas[nemp].anulado += q.field(2).asCurrency();
    }
    auto movimentos = [&](const QString& sql, int ordem, int colData, int colMmaa) {
        abrir(q, sql);
        for (; !q.eof(); q.next()) {
            const QDate data = q.field(colData).asDate();
            Currency v = q.field(1).asCurrency();
            if (ordem == 2 && q.field(2).asInt() == 2)
                v = Currency() - v; // payment reversal
            vidas[q.field(0).asInt()].movimentos.push_back({data, v, ordem});
            if (q.field(colMmaa).asString() != competenciaDe(data))
                falha(QStringLiteral("competencia"),
                      QStringLiteral("Movimento do empenho %1 com competência %2 e data %3")
                          .arg(q.field(0).asInt())
                          .arg(q.field(colMmaa).asString(), data.toString(QStringLiteral("dd/MM/yyyy"))));
        }
    };
    movimentos(kSqlLiquidacoes, 0, 2, 3);
    movimentos(kSqlEstornosLiq, 1, 2, 3);
    movimentos(kSqlPagamentos, 2, 3, 4);

    for (auto& [nemp, v] : vidas) {
        // Liquidations first within a day, then their reversals, then
        // payments: a payment is checked against what was liquidated up to
        // its own date.
        std::stable_sort(v.movimentos.begin(), v.movimentos.end(), [](const Movimento& a, const Movimento& b) {
            return a.data != b.data ? a.data < b.data : a.ordem < b.ordem;
        });
        Currency liquidado, pago;
        for (const Movimento& m : v.movimentos) {
            if (m.ordem == 0)
                liquidado += m.valor;
            else if (m.ordem == 1)
                liquidado -= m.valor;
            else
                pago += m.valor;
            if (pago > liquidado || pago < Currency() || liquidado < Currency())
                falha(QStringLiteral("pagamento"),
                      QStringLiteral("Empenho %1: pago %2 acima do liquidado %3 em %4")
                          .arg(nemp)
                          .arg(dinheiro(pago), dinheiro(liquidado), m.data.toString(QStringLiteral("dd/MM/yyyy"))));
        }
        if (v.anulado + liquidado > v.valor || v.anulado + pago > v.valor)
            falha(QStringLiteral("empenho"),
                  QStringLiteral("Empenho %1 de %2: anulado %3, liquidado %4, pago %5")
                      .arg(nemp)
                      .arg(dinheiro(v.valor), dinheiro(v.anulado), dinheiro(liquidado), dinheiro(pago)));
    }

    // Retentions of each payment add up to its gross.
    struct Pagamento {
        Currency liquido, bruto, retido;
        bool outroBruto = false;
    };
    std::map<std::pair<int, int>, Pagamento> pagamentos;
    std::vector<std::tuple<int, int, Currency, Currency>> retencoes;
    abrir(q, kSqlPagamentosRetencoes);
    for (; !q.eof(); q.next()) {
        const std::pair<int, int> chave{q.field(0).asInt(), q.field(1).asInt()};
        if (q.field(4).asInt() == 2) {
            Pagamento& p = pagamentos[chave];
            p.liquido += q.field(2).asCurrency();
            p.bruto += q.field(3).asCurrency();
        } else {
            retencoes.emplace_back(chave.first, chave.second, q.field(2).asCurrency(), q.field(3).asCurrency());
        }
    }
    for (const auto& [codigo, nemp, valor, bruto] : retencoes) {
        auto p = pagamentos.find({codigo, nemp});
        if (p == pagamentos.end()) {
            falha(QStringLiteral("retencao"),
                  QStringLiteral("Retenção do movimento %1 sem o pagamento do empenho %2").arg(codigo).arg(nemp));
            continue;
        }
        p->second.retido += valor;
        p->second.outroBruto = p->second.outroBruto || bruto != p->second.bruto;
    }
    for (const auto& [chave, p] : pagamentos) {
        ++c.pagamentos;
        if (p.liquido + p.retido != p.bruto || p.outroBruto)
            falha(QStringLiteral("retencao"),
                  QStringLiteral("Pagamento %1 do empenho %2: líquido %3 + retido %4 <> bruto %5")
                      .arg(chave.first)
                      .arg(chave.second)
                      .arg(dinheiro(p.liquido), dinheiro(p.retido), dinheiro(p.bruto)));
    }

    // The free balance of each appropriation, as the commitment form reads it.
    abrir(q, sqlDotacoes(), {{"ano", QString::number(ano)}});
    const QString dezembro = QStringLiteral("12%1").arg(ano);
    for (; !q.eof(); q.next()) {
        ++c.dotacoes;
        QStringList k;
        for (int i = 0; i < 7; ++i)
            k << q.field(i).asString();
        const Currency saldo = SaldoDotacao(k[0], k[1], k[2], k[3], k[4], k[5], k[6], dezembro, QString());
        if (saldo < Currency())
            falha(QStringLiteral("saldo"),
                  QStringLiteral("Dotação %1 com saldo %2").arg(k.join(u'.'), dinheiro(saldo)));
        for (int i = 7; i < 13; ++i)
            if (!q.field(i).asCurrency().isZero())
                falha(QStringLiteral("creditos"),
                      QStringLiteral("Dotação %1: créditos da lei orçamentária diferem dos decretos e remanejamentos")
                          .arg(k.join(u'.')));
    }

    abrir(q, kSqlRestos);
    for (; !q.eof(); q.next()) {
        ++c.restos;
        auto v = [&](const char* n) { return q.field(QString::fromLatin1(n)).asCurrency(); };
        if (v("LIQUIDADO") + v("CANC_NP") > v("VALOR_RP_NP") || v("PAGO_NP") > v("LIQUIDADO") ||
            v("PAGO_P") + v("CANC_P") > v("VALOR_RP_P"))
            falha(QStringLiteral("restos"), QStringLiteral("Restos a pagar %1/%2 movimentados acima do saldo inscrito")
                                                .arg(q.field(0).asInt())
                                                .arg(q.field(1).asString()));
    }
    return c;
}

QString relatorioConferencia(const std::vector<TotalTabela>& totais, const ResultadoConferencia& c)
{
    QString r;
    for (const TotalTabela& t : totais)
        r += QStringLiteral("%1 %2 %3\n")
                 .arg(t.tabela, -16)
                 .arg(t.linhas, 9)
                 .arg(t.soma.isZero() ? QString() : t.soma.format(), 22);
    r += QStringLiteral("Conferência: %1 empenhos, %2 pagamentos, %3 dotações, %4 restos a pagar: %5\n")
             .arg(c.empenhos)
             .arg(c.pagamentos)
             .arg(c.dotacoes)
             .arg(c.restos)
             .arg(c.ok() ? QStringLiteral("sem inconsistências")
                         : QStringLiteral("%1 inconsistência(s)").arg(c.falhas.size()));
    for (const QString& f : c.falhas)
        r += QStringLiteral("  ") + f + u'\n';
    return r;
}

} // namespace tavrin::gerador
