/*
 * Reads the year's expense once and keeps it in memory, added up by classification, so that
 * annexes can cut it in different ways without querying again. DespesaRREO::ler runs four
 * statements in one snapshot: dotations, their changes, commitments, and then the movements, which
 * find their classification through the commitments. Afterwards somar totals the classes a filter
 * accepts, colunasDespesa turns such a total into report columns, and the dotadas lists tell which
 * rows to print.
 */
#include "fiscal/anexos/DespesaRREO.h"

#include "core/Funcoes.h"
#include "db/Query.h"

#include <set>
#include <unordered_map>

namespace tavrin {

namespace {

// %1 is the fonte expression and %2 its addition to the grouping; comFonte fills both.
const QString kSqlDotacoes = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, NDESP, %1, sum(VL_LEIATUAL)
  from TBLOADESPESAS
 where ANOLOA = :ano
 group by ORGAO, FUNCAO, SUBFUNCAO, NDESP%2)");

// Decrees and reallocations up to the competência, by kind: 'S', 'E' and
// 'X' open credits (a reallocation only 'S'), 'A' annuls.
const QString kSqlAlteracoes = QStringLiteral(R"(
select 1, TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, %1, sum(VALOR)
  from TBDECRETO
 where MMAA <= :competencia
 group by TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP%2
union all
select 2, TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, %1, sum(VALOR)
  from TBREMANEJAMENTO
 where MMAA <= :competencia
 group by TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP%2)");

// Not grouped, because each NEMP is needed to attach the later movements. MMAA compares month
// first, so "0321" precedes "0421"; that order holds within a single year.
const QString kSqlEmpenhos = QStringLiteral(R"(
select NEMP, ORGAO, FUNCAO, SUBFUNCAO, NDESP, %1, MMAA, VALOR
  from TBEMPENHO
 where MMAA <= :competencia)");

// The movements of the commitments by commitment and month: 1 annulments,
// 2 liquidations, 3 their reversals, 4 gross payments, 5 reversed payments.
const QString kSqlMovimentos = QStringLiteral(R"(
select 1, EMPENHO, MMAA, sum(VALOR) from TBESTORNOEMP where MMAA <= :competencia group by EMPENHO, MMAA
union all
select 2, EMPENHO, MMAA, sum(VALOR) from TBLIQUIDACAO where MMAA <= :competencia group by EMPENHO, MMAA
union all
select 3, EMPENHO, MMAA, sum(VALOR) from TBESTORNOLIQ where MMAA <= :competencia group by EMPENHO, MMAA
union all
select 3 + TPLANCAMENTO, NEMP, MMAA, sum(VL_EMP)
  from TBCAIXA
 where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and MMAA <= :competencia
 group by TPLANCAMENTO, NEMP, MMAA)");

// The four classification columns from `primeira`, then the fonte (an
// empty text when the read is not by fonte).
ClasseDespesa classe(const db::Query& q, int primeira)
{
    // Trimmed so that padded and unpadded codes fall under the same key. The selects must list the
    // five columns in this order.
    return {q.field(primeira).asString().trimmed(), q.field(primeira + 1).asString().trimmed(),
            q.field(primeira + 2).asString().trimmed(), q.field(primeira + 3).asString().trimmed(),
            q.field(primeira + 4).asString().trimmed()};
}

// The statements with the fonte column, or an empty text in its place.
QString comFonte(const QString& sql, bool porFonte)
{
    // The constant keeps the column count the same, so the field positions read in ler hold with
    // or without the fonte.
    const QString coluna = porFonte ? QStringLiteral("FONTE") : QStringLiteral("cast('' as varchar(3))");
    // The commitments statement has no grouping and thus no %2; passing two arguments to it would
    // make QString::arg warn of a missing marker.
    if (!sql.contains(QStringLiteral("%2")))
        return sql.arg(coluna);
    return sql.arg(coluna, porFonte ? QStringLiteral(", FONTE") : QString());
}

} // namespace

// Adds field by field: a sum added to the struct must be added here too, or filtered totals will
// lack it.
void SomasDespesa::somar(const SomasDespesa& o)
{
    dotacaoInicial += o.dotacaoInicial;
    creditos += o.creditos;
    reducoes += o.reducoes;
    empenhadoBimestre += o.empenhadoBimestre;
    anuladoBimestre += o.anuladoBimestre;
    empenhado += o.empenhado;
    anulado += o.anulado;
    liquidadoBimestre += o.liquidadoBimestre;
    estornadoBimestre += o.estornadoBimestre;
    liquidado += o.liquidado;
    estornado += o.estornado;
    pago += o.pago;
    pagoEstornado += o.pagoEstornado;
}

// Gross amounts and their reversals are netted only here. An initial 1000 with 200 of credits and
// 50 of reductions gives an updated dotation of 1150.
ColunasDespesa colunasDespesa(const SomasDespesa& s, bool ultimoBimestre)
{
    ColunasDespesa v;
    v[0] = s.dotacaoInicial;
    v[1] = s.dotacaoInicial + s.creditos - s.reducoes;
    v[2] = s.empenhadoBimestre - s.anuladoBimestre;
    v[3] = s.empenhado - s.anulado;
    v[4] = s.liquidadoBimestre - s.estornadoBimestre;
    v[5] = s.liquidado - s.estornado;
    v[6] = s.pago - s.pagoEstornado;
    // Committed but not liquidated, shown only in the last bimestre and never negative. With 100
    // committed, 70 liquidated and 60 paid it is 30; once the paid or the liquidated amount
    // reaches the committed one it is zero.
    v[7] = ultimoBimestre && v[6] < v[3] && v[5] < v[3] ? v[3] - v[5] : Currency();
    return v;
}

// Expects the closing month of the bimestre: "0421" gives "0321" and "0421". The year part is
// copied unchanged, which is right because an even month never has its predecessor in another
// year.
QStringList mesesDoBimestre(const QString& competencia)
{
    return {CompletarZeros(competencia.left(2).toInt() - 1, 2) + competencia.mid(2, 4), competencia};
}

// Decided by the month in the BM_FIM parameter, not by c.competencia.
bool ultimoBimestre(const ContextoAnexo& c)
{
    return c.parametros.texto(QStringLiteral("BM_FIM")).left(2) == u"12";
}

DespesaRREO DespesaRREO::ler(db::Database& banco, const ContextoAnexo& c, bool porFonte)
{
    DespesaRREO d;
    const QStringList bimestre = mesesDoBimestre(c.competencia);
    auto noBimestre = [&](const db::Value& mmaa) { return bimestre.contains(mmaa.asString().trimmed()); };

    // One snapshot for the four reads, so a commitment or movement recorded meanwhile cannot
    // appear in one of them and be absent from another.
    db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
    db::Query q(banco, &t);
    q.setSql(comFonte(kSqlDotacoes, porFonte));
    q.bind(QStringLiteral("ano"), c.ano);
    q.open();
    ++d.consultas_;
    for (; !q.eof(); q.next()) {
        const ClasseDespesa k = classe(q, 0);
        d.classes_[k].dotacaoInicial += q.field(5).asCurrency();
        // Only classes with a row in the budget law enter dotadas_. One that exists through a
        // decree or a commitment alone counts in the sums but is not listed by paresDotados or
        // triplasDotadas.
        d.dotadas_.insert(k);
    }

    q.setSql(comFonte(kSqlAlteracoes, porFonte));
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.open();
    ++d.consultas_;
    for (; !q.eof(); q.next()) {
        const bool decreto = q.field(0).asInt() == 1;
        const QString tipo = q.field(1).asString().trimmed();
        const Currency valor = q.field(7).asCurrency();
        // Reductions are kept as positive amounts and subtracted in colunasDespesa. A kind
        // matching neither branch, such as a reallocation 'E', is left out.
        if (tipo == u"S" || (decreto && (tipo == u"E" || tipo == u"X")))
            d.classes_[classe(q, 2)].creditos += valor;
        else if (tipo == u"A")
            d.classes_[classe(q, 2)].reducoes += valor;
    }

    // The commitments registered up to the competência: only their
    // movements count, each under the commitment's classification.
    std::unordered_map<std::int64_t, SomasDespesa*> porEmpenho;
    q.setSql(comFonte(kSqlEmpenhos, porFonte));
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.open();
    ++d.consultas_;
    for (; !q.eof(); q.next()) {
        SomasDespesa& s = d.classes_[classe(q, 1)];
        const Currency valor = q.field(7).asCurrency();
        s.empenhado += valor;
        if (noBimestre(q.field(6)))
            s.empenhadoBimestre += valor;
        // Points into classes_ while later rows still insert into it, so that container must keep
        // its elements in place on insertion. This loop must also finish before the movements are
        // read.
        porEmpenho[q.field(0).asInteger()] = &s;
    }

    q.setSql(kSqlMovimentos);
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.open();
    ++d.consultas_;
    for (; !q.eof(); q.next()) {
        // Looked up with find, since operator[] would insert a null pointer for an unknown
        // commitment.
        const auto it = porEmpenho.find(q.field(1).asInteger());
        if (it == porEmpenho.end())
            continue;
        SomasDespesa& s = *it->second;
        const Currency valor = q.field(3).asCurrency();
        const bool bimestral = noBimestre(q.field(2));
        // The codes are those selected in kSqlMovimentos, where 3 + TPLANCAMENTO makes 4 or 5 of a
        // cash row. Payments have no bimestre sum because no column asks for one.
        switch (q.field(0).asInt()) {
        case 1:
            s.anulado += valor;
            if (bimestral)
                s.anuladoBimestre += valor;
            break;
        case 2:
            s.liquidado += valor;
            if (bimestral)
                s.liquidadoBimestre += valor;
            break;
        case 3:
            s.estornado += valor;
            if (bimestral)
                s.estornadoBimestre += valor;
            break;
        case 4:
            s.pago += valor;
            break;
        default:
            s.pagoEstornado += valor;
            break;
        }
    }
    t.commit();
    return d;
}

// Walks every class on each call; when the filter accepts none, all sums are zero.
SomasDespesa DespesaRREO::somar(const std::function<bool(const ClasseDespesa&)>& filtro) const
{
    SomasDespesa s;
    for (const auto& [k, v] : classes_)
        if (filtro(k))
            s.somar(v);
    return s;
}

// The set removes duplicates and sorts by function, then subfunction, as text: two ORGAO with
// dotation in the same pair yield one entry.
std::vector<std::pair<QString, QString>> DespesaRREO::paresDotados(bool intraOrcamentaria) const
{
    std::set<std::pair<QString, QString>> pares;
    for (const ClasseDespesa& k : dotadas_)
        if (k.intraOrcamentaria() == intraOrcamentaria)
            pares.insert({k.funcao, k.subfuncao});
    return {pares.begin(), pares.end()};
}

// Needs a read made with porFonte; otherwise the fonte is empty in every class and the triples say
// no more than the pairs.
std::vector<std::tuple<QString, QString, QString>> DespesaRREO::triplasDotadas(bool intraOrcamentaria) const
{
    std::set<std::tuple<QString, QString, QString>> triplas;
    for (const ClasseDespesa& k : dotadas_)
        if (k.intraOrcamentaria() == intraOrcamentaria)
            triplas.insert({k.funcao, k.subfuncao, k.fonte});
    return {triplas.begin(), triplas.end()};
}

} // namespace tavrin
