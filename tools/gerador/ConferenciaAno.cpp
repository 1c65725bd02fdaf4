/*
 * Reads a generated year back from its database and reports where its rows contradict each other.
 * conferirAno rebuilds the history of commitments, payments, appropriations and restos a pagar
 * from plain selects, compares the running totals in memory, and then hands the same failure
 * collector to the other conferencia checks. The statement limits come last, since they need an
 * edition of the annexes for the year. totaisPorTabela works separately, counting and summing a
 * fixed list of tables, and relatorioConferencia turns both results into one text.
 */
#include "ConferenciaAno.h"
#include "ConferenciaAnoInterno.h"

#include "DemonstrativosAno.h"

#include "db/Database.h"
#include "db/Query.h"
#include "fiscal/anexos/EdicoesRREO.h"
#include "planning/SaldoDotacao.h"
#include "planning/SqlDotacao.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <tuple>

namespace tavrin::gerador {

namespace {

// Both members are pasted into SQL text as they stand, so they must be plain identifiers.
struct TabelaSomada {
    const char* tabela;
    // Null where the table has no headline amount: its headline sum is then a constant 0, while
    // the sums of its scaled columns are still taken.
    const char* coluna;
};

// The order here is the order of the printed report. Names must be in upper case: they are also
// bound as a value against RDB$RELATION_NAME, where a lower-case spelling would match no columns
// although the select on the table itself would still work.
const TabelaSomada kTabelas[] = {
    {"TBEMPRESA", nullptr},
    {"TBORGAO", nullptr},
    {"TBACAO", nullptr},
    {"TBFORNEC", nullptr},
    {"TBPCONTAS", nullptr},
    {"TBCONTABIL", nullptr},
    {"TBGRUPOPCASP", nullptr},
    {"TBRECEITA", nullptr},
    {"TBLEIS", nullptr},
    {"DESPESA", "LEIATUAL"},
    {"RECEITA", "LEIATUAL"},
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
    {"TBLICITACAO", "VALOR"},
    {"TBLICIFORNEC", "VALOR"},
    {"TBCONTRATO", "VALOR"},
    {"TBADITIVOLICI", "VALOR"},
    {"TBOBRA", "VLORCADO"},
    {"TBBENS", "VALOR"},
    {"TBCONVENIO", "VALOR_CONV"},
    {"TBDIVIDACONSOLIDADA", "VALOR_PRINCIPAL"},
    {"TBJUROS_DIVIDA", "VALOR"},
    {"TBCATEGORIA_TRAB", nullptr},
    {"TBCBOSEFIP", nullptr},
    {"TBLDO", "VALOR01"},
    {"TBMOVEXERCANT", "VALOR"},
};

// The amount columns of a table: NUMERIC columns with decimals.
const QString kSqlColunasValor = QStringLiteral(R"(
select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf
  join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
 where rf.RDB$RELATION_NAME = :tabela and f.RDB$FIELD_SCALE < 0
 order by rf.RDB$FIELD_POSITION)");

// The join supplies the work group that decides the number block. A commitment whose ORGAO has no
// TBORGAO row drops out here; any liquidation of it then meets a commitment value of zero and is
// reported as exceeding it.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.VALOR, e.DATA, e.MMAA, o.GRUPO_CONT
  from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO)");

// CODIGO is the annulment's own number, tested against the block of the commitment's group;
// EMPENHO is the commitment it reduces.
const QString kSqlAnulacoes = QStringLiteral(R"(
select a.CODIGO, a.EMPENHO, a.VALOR, a.DATA, a.MMAA from TBESTORNOEMP a)");

// Keeps the same column positions as the reversals below, because one lambda in conferirAno reads
// both by index.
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
    // Must stay equal to the alias written after TBLOADESPESAS in the text below, as it is what
    // the sqldot builders are given to refer to that table.
    const QString d = QStringLiteral("d");
    // Columns 0 to 6 are the appropriation key and 7 to 12 are differences that must all be zero.
    // With VL_SUP at 500.00 and supplementary decrees of 300.00, column 7 gives 200.00 and
    // conferirAno reports it.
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

// Every movement of an appropriation's free balance by its day: the budget
// and the reservations before the year, credits of decrees and
// reallocations, their annulments, commitments and commitment annulments.
// The commitment form reads the balance on the day it saves, with only the
// credits dated up to then, so the balance must hold at the end of every day.
QString sqlMovimentosDotacao()
{
    const QString k = QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE");
    // The same key in the same order, qualified because the annulment branch joins two tables and
    // takes the key from the commitment. The branches of the union match by position, so both
    // lists must change together.
    const QString ke = QStringLiteral("e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE");
    // Column 10 marks the row: 0 for the budget, 1 for a commitment, 2 for anything else. Undated
    // rows sort first and 0 precedes 2, so a key that has a budget row starts with it, which is
    // how the reader recognises an appropriation of the budget. Amounts are already signed:
    // reservations still held, annulled credits and commitments come out negative.
    return QStringLiteral(R"(
select %1, cast(null as date) DATA, coalesce(VL_LEIATUAL, 0) VALOR, 0 TIPO from TBLOADESPESAS where ANOLOA = :ano
union all
select %1, cast(null as date), -(coalesce(VALORRESERVA, 0) - coalesce(VALORLIBERADO, 0)), 2 from TBRESERVAORC
union all
select %1, DATA, iif(TIPO = 'A', -VALOR, VALOR), 2 from TBDECRETO where TIPO in ('S', 'E', 'X', 'A')
union all
select %1, DATA, iif(TIPO = 'A', -VALOR, VALOR), 2 from TBREMANEJAMENTO where TIPO in ('S', 'A')
union all
select %1, DATA, -VALOR, 1 from TBEMPENHO
union all
select %2, a.DATA, a.VALOR, 2 from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
 order by 1, 2, 3, 4, 5, 6, 7, 8 nulls first, 10)")
        .arg(k, ke);
}

// Each subquery matches both NEMP and ANO, so movements of the same number inscribed for another
// year stay out. Payments here have OE = 2, against OE = 1 for the budget payments above, and
// reversals (TPLANCAMENTO = 2) are subtracted. The coalesce turns "no movement" into zero for the
// comparisons.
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

// One dated step in a commitment's life; `ordem` says both what the step is and where it falls
// among steps of the same day.
struct Movimento {
    QDate data;
    // Positive for liquidations and for their reversals, which conferirAno subtracts by `ordem`; a
    // payment reversal is already negative here.
    Currency valor;
    int ordem;
}; // ordem: 0 liquidation, 1 reversal, 2 payment

// What is known of one commitment. Annulments are kept only as a total without dates, so they are
// tested against the final figures and not day by day.
struct Vida {
    Currency valor, anulado;
    std::vector<Movimento> movimentos;
};

// Month padded to two digits followed by the year, as MMAA stores it: 5 March 2023 gives "032023".
// An invalid date gives "000", which matches no real month.
QString competenciaDe(const QDate& d)
{
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

} // namespace

// Runs two queries per table: one asks the catalogue for the scaled columns, the other fetches the
// count and all sums in a single row. `somas` of the result follows the column order of the table.
std::vector<TotalTabela> totaisPorTabela(db::Database& banco)
{
    std::vector<TotalTabela> r;
    for (const TabelaSomada& t : kTabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        QStringList colunas;
        db::Query c(banco);
        c.setSql(kSqlColunasValor);
        c.bind("tabela", tabela);
        c.open();
        for (; !c.eof(); c.next())
            colunas << c.field(0).asString();
        // Table names come from the fixed list above, column names from the
        // database's own catalogue.
        QStringList somas{QStringLiteral("count(*)"),
                          t.coluna ? QStringLiteral("coalesce(sum(%1), 0)").arg(QLatin1String(t.coluna))
                                   : QStringLiteral("0")};
        // Quoted because the catalogue gives the name exactly as stored, which may be a reserved
        // word or have mixed case.
        for (const QString& coluna : colunas)
            somas << QStringLiteral("coalesce(sum(\"%1\"), 0)").arg(coluna);
        db::Query q(banco);
        q.setSql(QStringLiteral("select %1 from %2").arg(somas.join(QStringLiteral(", ")), tabela));
        q.open();
        // An aggregate without GROUP BY returns one row even for an empty table, so the fields are
        // read without testing eof. Field 0 is the count and field 1 the headline sum, which is
        // why the column sums start at 2.
        TotalTabela total{tabela, q.field(0).asInteger(), q.field(1).asCurrency(), {}};
        for (int i = 0; i < colunas.size(); ++i)
            total.somas.push_back(q.field(2 + i).asCurrency());
        r.push_back(total);
    }
    return r;
}

// Failures are collected and do not stop the run, so one call reports the problems of every pass
// it reaches. The first passes share `vidas` and `grupoDe`, which the commitments must fill before
// annulments, liquidations and payments are read.
ResultadoConferencia conferirAno(db::Database& banco, int ano)
{
    ResultadoConferencia c;
    // Called with the name of the rule and the text of the failure; the helper checks further down
    // receive this same object.
    conferencia::Falhas falha{c.falhas, {}};
    auto abrir = [&](db::Query& q, const QString& sql, const db::Params& p = {}) {
        conferencia::abrirConsulta(q, sql, p);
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
        // Group 3 owns 3000001 to 3999999; 3000000 itself is refused.
        if (nemp <= grupo * 1000000 || nemp > grupo * 1000000 + 999999)
            falha(QStringLiteral("bloco"),
                  QStringLiteral("Empenho %1 fora do bloco do grupo de trabalho %2").arg(nemp).arg(grupo));
        // The month text must agree with the date, and the date must lie in the year being
        // checked.
        if (q.field(3).asString() != competenciaDe(data) || data.year() != ano)
            falha(QStringLiteral("competencia"),
                  QStringLiteral("Empenho %1: competência %2 e data %3")
                      .arg(nemp)
                      .arg(q.field(3).asString(), data.toString(QStringLiteral("dd/MM/yyyy"))));
        // The first commitment of a group and month sets both ends of the range; later ones only
        // widen it, so the order of the rows does not matter.
        auto [i, novo] = faixaMes.try_emplace({grupo, data.month()}, nemp, nemp);
        if (!novo) {
            i->second.first = std::min(i->second.first, nemp);
            i->second.second = std::max(i->second.second, nemp);
        }
    }
    // Counted before the movements are read, because they index `vidas` by number and would add an
    // entry for an unknown commitment.
    c.empenhos = int(vidas.size());
    std::map<int, int> maiorAte; // group -> highest number of the months before
    for (const auto& [chave, faixa] : faixaMes) {
        // The map is ordered by group and then month, so each group's months arrive in calendar
        // order. If group 1 used up to 1000040 in January and February starts at 1000030, February
        // is reported.
        const auto [grupo, mes] = chave;
        auto m = maiorAte.find(grupo);
        if (m != maiorAte.end() && faixa.first < m->second)
            falha(QStringLiteral("janela"),
                  QStringLiteral("Grupo %1: empenho %2 do mês %3 abaixo do maior número de um mês anterior (%4)")
                      .arg(grupo)
                      .arg(faixa.first)
                      .arg(mes)
                      .arg(m->second));
        // Takes the maximum rather than the month's own top, so a month with low numbers cannot
        // lower the bar for the next ones.
        maiorAte[grupo] = std::max(m == maiorAte.end() ? 0 : m->second, faixa.second);
    }

    abrir(q, kSqlAnulacoes);
    for (; !q.eof(); q.next()) {
        const int nemp = q.field(1).asInt();
        const int codigo = q.field(0).asInt();
        // An unknown commitment gets group -1, whose block ends at -1, so an annulment with a
        // positive number fails the test below.
        const int grupo = grupoDe.count(nemp) ? grupoDe[nemp] : -1;
        if (codigo <= grupo * 1000000 || codigo > grupo * 1000000 + 999999)
            falha(QStringLiteral("bloco"),
                  QStringLiteral("Anulação %1 fora do bloco do grupo de trabalho do empenho %2").arg(codigo).arg(nemp));
        vidas[nemp].anulado += q.field(2).asCurrency();
    }
    // Loads one kind of movement into `vidas` and checks its month against its date. The
    // commitment and the amount must be columns 0 and 1 of the statement; the date and month
    // positions vary and are passed in.
    auto movimentos = [&](const QString& sql, int ordem, int colData, int colMmaa) {
        abrir(q, sql);
        for (; !q.eof(); q.next()) {
            const QDate data = q.field(colData).asDate();
            Currency v = q.field(1).asCurrency();
            // `ordem` has to be tested first: column 2 is TPLANCAMENTO only in the payments
            // statement and a date in the other two.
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
    // For payments the amount read is VL_EMP, the gross, so withheld sums count as paid against
    // the liquidation.
    movimentos(kSqlPagamentos, 2, 3, 4);

    for (auto& [nemp, v] : vidas) {
        // Liquidations first within a day, then their reversals, then
        // payments: a payment is checked against what was liquidated up to
        // its own date.
        std::stable_sort(v.movimentos.begin(), v.movimentos.end(), [](const Movimento& a, const Movimento& b) {
            // Without the tie-break on `ordem`, a payment on the same day as its liquidation could
            // be summed first and reported wrongly.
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
            // Tested after every movement, so a later liquidation does not excuse an early
            // payment: 60.00 paid on 9 March against a liquidation of 10 March fails with 60.00
            // over 0. Reversals that push either total below zero are caught by the same test.
            if (pago > liquidado || pago < Currency() || liquidado < Currency())
                falha(QStringLiteral("pagamento"),
                      QStringLiteral("Empenho %1: pago %2 acima do liquidado %3 em %4")
                          .arg(nemp)
                          .arg(conferencia::dinheiro(pago), conferencia::dinheiro(liquidado),
                               m.data.toString(QStringLiteral("dd/MM/yyyy"))));
        }
        // An annulled part can be neither liquidated nor paid. For a commitment of 1000.00 with
        // 200.00 annulled, a liquidated total of 900.00 gives 1100.00 and is reported.
        if (v.anulado + liquidado > v.valor || v.anulado + pago > v.valor)
            falha(QStringLiteral("empenho"), QStringLiteral("Empenho %1 de %2: anulado %3, liquidado %4, pago %5")
                                                 .arg(nemp)
                                                 .arg(conferencia::dinheiro(v.valor), conferencia::dinheiro(v.anulado),
                                                      conferencia::dinheiro(liquidado), conferencia::dinheiro(pago)));
    }

    // Retentions of each payment add up to its gross.
    struct Pagamento {
        // `liquido` and `bruto` sum VALOR and VL_EMP of the payment rows; `retido` sums VALOR of
        // the retention rows.
        Currency liquido, bruto, retido;
        // Set once any retention row carries a gross different from that of its payment, and not
        // cleared by later rows that agree.
        bool outroBruto = false;
    };
    // Keyed by movement code and commitment together, so commitments sharing one code are balanced
    // separately.
    std::map<std::pair<int, int>, Pagamento> pagamentos;
    // Set aside until every payment row is read: the statement has no order, so a retention may
    // arrive before its payment or before the gross is complete.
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
        // Uses find instead of indexing, since an orphan retention would otherwise create an empty
        // payment that is then counted and balanced.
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
        // A gross of 1000.00 with 890.00 net needs exactly 110.00 withheld; a payment without
        // retentions must have net equal to gross.
        if (p.liquido + p.retido != p.bruto || p.outroBruto)
            falha(QStringLiteral("retencao"),
                  QStringLiteral("Pagamento %1 do empenho %2: líquido %3 + retido %4 <> bruto %5")
                      .arg(chave.first)
                      .arg(chave.second)
                      .arg(conferencia::dinheiro(p.liquido), conferencia::dinheiro(p.retido),
                           conferencia::dinheiro(p.bruto)));
    }

    // The free balance of each appropriation, as the commitment form reads it.
    abrir(q, sqlDotacoes(), {{"ano", QString::number(ano)}});
    // December in the MMAA form, so the balance asked for is that of the whole year.
    const QString dezembro = QStringLiteral("12%1").arg(ano);
    for (; !q.eof(); q.next()) {
        ++c.dotacoes;
        QStringList k;
        for (int i = 0; i < 7; ++i)
            k << q.field(i).asString();
        const Currency saldo = SaldoDotacao(k[0], k[1], k[2], k[3], k[4], k[5], k[6], dezembro, QString());
        if (saldo < Currency())
            falha(QStringLiteral("saldo"),
                  QStringLiteral("Dotação %1 com saldo %2").arg(k.join(u'.'), conferencia::dinheiro(saldo)));
        // One failure per differing credit column, so an appropriation can appear up to six times
        // with the same text.
        for (int i = 7; i < 13; ++i)
            if (!q.field(i).asCurrency().isZero())
                falha(QStringLiteral("creditos"),
                      QStringLiteral("Dotação %1: créditos da lei orçamentária diferem dos decretos e remanejamentos")
                          .arg(k.join(u'.')));
    }

    // The free balance at the end of each day with a commitment, with the
    // credits dated up to that day, of the appropriations of the budget (a
    // commitment with no appropriation is a failure of its own, above).
    abrir(q, sqlMovimentosDotacao(), {{"ano", QString::number(ano)}});
    {
        // State of the group being read. The empty key differs from the first row's seven parts,
        // and `noOrcamento` starts false, so the first closing reports nothing.
        QStringList chave;
        QDate dia;
        Currency saldo;
        bool noOrcamento = false, empenhou = false, acusada = false;
        // Judges the balance only once a day is complete. With a budget of 1000.00 and 800.00
        // already committed, 300.00 more on 10 May passes if a credit of 200.00 has the same date,
        // but leaves -100.00 if the credit is dated 11 May. Days without a commitment are not
        // judged, and `acusada` limits the report to the first bad day of an appropriation.
        auto fecharDia = [&] {
            if (noOrcamento && empenhou && !acusada && saldo < Currency()) {
                acusada = true;
                falha(QStringLiteral("saldo do dia"),
                      QStringLiteral("Dotação %1 empenhada além do saldo em %2: saldo %3")
                          .arg(chave.join(u'.'), dia.toString(QStringLiteral("dd/MM/yyyy")),
                               conferencia::dinheiro(saldo)));
            }
            empenhou = false;
        };
        for (; !q.eof(); q.next()) {
            QStringList k;
            for (int i = 0; i < 7; ++i)
                k << q.field(i).asString();
            const QDate d = q.field(7).asDate();
            if (k != chave) {
                // Must run before the key and balance are replaced, because the message uses those
                // of the appropriation just ended.
                fecharDia();
                chave = k;
                saldo = Currency();
                acusada = false;
                // The budget row sorts first within its key.
                noOrcamento = q.field(9).asInt() == 0;
            } else if (d != dia) {
                // The balance carries on to the next day; only the mark of a commitment is reset.
                // The undated opening rows close here too, as a day without commitments.
                fecharDia();
            }
            dia = d;
            saldo += q.field(8).asCurrency();
            empenhou = empenhou || q.field(9).asInt() == 1;
        }
        // No row follows the last day, so it has to be closed here or it would go unchecked.
        fecharDia();
    }

    abrir(q, kSqlRestos);
    for (; !q.eof(); q.next()) {
        ++c.restos;
        // Reads by the aliases of kSqlRestos, which must keep these names. For the unprocessed
        // part, 500.00 inscribed with 300.00 liquidated and 250.00 cancelled gives 550.00 and
        // fails; payments are held to what was liquidated, and the processed part to its own
        // inscribed amount.
        auto v = [&](const char* n) { return q.field(QString::fromLatin1(n)).asCurrency(); };
        // A negative processed balance leaves nothing to pay or cancel.
        if (v("LIQUIDADO") + v("CANC_NP") > v("VALOR_RP_NP") || v("PAGO_NP") > v("LIQUIDADO") ||
            v("PAGO_P") + v("CANC_P") > std::max(v("VALOR_RP_P"), Currency()))
            falha(QStringLiteral("restos"), QStringLiteral("Restos a pagar %1/%2 movimentados acima do saldo inscrito")
                                                .arg(q.field(0).asInt())
                                                .arg(q.field(1).asString()));
    }

    // These checks come before the test for an edition of the statements, so they also run for a
    // year that has none.
    conferencia::conferirCadastros(banco, ano, falha);
    conferencia::conferirArquivosExternos(banco, ano, falha);
    conferencia::conferirTesouraria(banco, falha);
    conferencia::conferirRepassesEFundeb(banco, falha);
    conferencia::conferirRestosEPassagens(banco, falha);
    conferencia::conferirRegistrosDoAno(banco, ano, falha);
    conferencia::conferirPrevidenciaOrcamentoEEmpenhos(banco, ano, falha);
    conferencia::conferirCaixaPorFonte(banco, falha);
    conferencia::conferirExercicioEBancos(banco, ano, falha);
    conferencia::conferirVinculadasGastas(banco, falha);
    conferencia::conferirBancoDaFonte(banco, falha);
    conferencia::conferirDecretosEDias(banco, falha);
    conferencia::conferirCoberturaDasFontes(banco, ano, falha);
    conferencia::conferirCamara(banco, ano, falha);
    conferencia::conferirLivrosDaCidade(banco, falha);
    conferencia::conferirLimitesDosDecretos(banco, ano, falha);
    conferencia::conferirRitmoDoAno(banco, falha);
    conferencia::conferirConsignacoes(banco, ano, falha);
    // The health, education and FUNDEB minimums and the personnel ceilings
    // as the program's statements print them, and their cash by fonte (an
    // exercise the statements have no edition of has none).
    if (!edicaoDaCompetencia(QStringLiteral("12%1").arg(ano)))
        return c;
    const DemonstrativosAno d = lerDemonstrativos(banco, ano);
    // Kept in the result even when every limit is met, because the report prints them all.
    c.limites = d.limites;
    for (const LimiteAno& l : c.limites)
        if (!l.cumprido())
            falha(QStringLiteral("limite ") + l.nome,
                  QStringLiteral("Limite %1: %2 sobre %3")
                      .arg(l.linha(), conferencia::dinheiro(l.valor), conferencia::dinheiro(l.base)));
    // What the FUNDEB received and did not apply, from 2021: a negative
    // figure is spending beyond the fund's receipts (the Union's complement
    // received on a fonte the annex does not read among them).
    for (const LimiteAno& l : c.limites)
        if (ano >= 2021 && l.nome == u"fundeb nao aplicado" && l.valor < Currency())
            falha(QStringLiteral("fundeb nao aplicado"),
                  QStringLiteral("FUNDEB recebido e não aplicado negativo (%1): %2 sobre %3")
                      .arg(l.origem, conferencia::dinheiro(l.valor), conferencia::dinheiro(l.base)));
    // Needs `c.limites` already filled, so it must stay after the statements are read; like the
    // checks that follow, it is skipped for a year without an edition.
    conferencia::conferirPisoDoLegislativo(banco, c.limites, falha);
    conferencia::conferirJanelas(banco, falha);
    conferencia::conferirRegrasGravacao(banco, ano, falha);
    for (const LinhaCaixaNegativa& l : d.caixaNegativo)
        falha(QStringLiteral("caixa por fonte"),
              QStringLiteral("RGF Anexo V, %1, %2: disponibilidade líquida %3, após os empenhos não liquidados %4")
                  .arg(l.poder, l.linha, conferencia::dinheiro(l.antes), conferencia::dinheiro(l.depois)));
    return c;
}

// Answers the text of the first legislative personnel limit below the floor, or an empty string
// when none is, including when the list has no such limit.
QString pessoalLegislativoAbaixoDoPiso(const std::vector<LimiteAno>& limites)
{
    for (const LimiteAno& l : limites) {
        // Hundredths of a percent: 19 prints as "0,19 %". The sign is written apart because
        // integer division of -5 by 100 gives 0 and would lose it; it prints as "-0,05 %".
        const std::int64_t p = l.centesimos();
        if (l.nome == u"pessoal legislativo" && p < kPisoPessoalLegislativo)
            return QStringLiteral("Pessoal do legislativo de %1 sobre a receita corrente líquida de %2 (%3): %4%5,%6 "
                                  "%, abaixo de 0,25 %")
                .arg(conferencia::dinheiro(l.valor), conferencia::dinheiro(l.base), l.origem,
                     p < 0 ? QStringLiteral("-") : QString())
                .arg(std::abs(p) / 100)
                .arg(std::abs(p) % 100, 2, 10, QLatin1Char('0'));
    }
    return {};
}

// Prints the table totals, then the summary line, the limits and the failures. Only the headline
// sum of a table is shown, not its sums by column.
QString relatorioConferencia(const std::vector<TotalTabela>& totais, const ResultadoConferencia& c)
{
    QString r;
    // The name is aligned left in 20 characters, the count and the sum right in 9 and 22. A zero
    // sum is left blank, so a table without a headline amount looks the same as one that adds up
    // to zero.
    for (const TotalTabela& t : totais)
        r += QStringLiteral("%1 %2 %3\n")
                 .arg(t.tabela, -20)
                 .arg(t.linhas, 9)
                 .arg(t.soma.isZero() ? QString() : t.soma.format(), 22);
    r += QStringLiteral("Conferência: %1 empenhos, %2 pagamentos, %3 dotações, %4 restos a pagar: %5\n")
             .arg(c.empenhos)
             .arg(c.pagamentos)
             .arg(c.dotacoes)
             .arg(c.restos)
             .arg(c.ok() ? QStringLiteral("sem inconsistências")
                         : QStringLiteral("%1 inconsistência(s)").arg(c.falhas.size()));
    // Prints nothing for a year whose statements have no edition, as conferirAno returns before
    // filling the limits.
    for (const LimiteAno& l : c.limites)
        r += QStringLiteral("Limite ") + l.linha() + u'\n';
    for (const QString& f : c.falhas)
        r += QStringLiteral("  ") + f + u'\n';
    return r;
}

} // namespace tavrin::gerador
