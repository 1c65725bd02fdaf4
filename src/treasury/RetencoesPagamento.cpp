/*
 * Turns a managing unit's withholding accounts into grid lines and lets the grid close only when
 * net plus withheld equals gross. The lines are loaded with no amount, filled in by the caller and
 * handed back to be summed and filtered; one shared test decides which lines count, so the sum
 * checked and the lines returned agree. Separately, it writes the links a revenue withholding
 * needs, inside the caller's transaction, which it neither commits nor rolls back.
 */
#include "treasury/RetencoesPagamento.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// Pads but does not cut: 42 in five places gives "00042", while 123456 stays whole.
QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

// An account whose RETENCAO is null is left out too, since a comparison with null is not true in
// SQL. The subquery keeps an account linked twice to the unit from appearing twice.
const QString kSqlContasRetencao = QStringLiteral(R"(
select CODIGO, NREC, SAGRESREC, DESCRICAO from TBPCONTAS
 where RETENCAO <> '0' and CODIGO in (select PCONTAS from TBRETENCAO_UG where UND_GESTORA = :ug)
 order by SAGRESREC)");

const QString kSqlTemFonteNaConta =
    QStringLiteral(R"(select count(*) from TBTPPAGO where TPPAGO = :fonte and PCONTAS = :conta)");
const QString kSqlLigarFonteNaConta =
    QStringLiteral(R"(insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:conta, :fonte, :ativa))");
const QString kSqlTemReceitaNaConta = QStringLiteral(R"(
select count(*) from TBRECEITACONTA where CONTA = :conta and RECEITA = :receita and ANO = :ano and UND_GESTORA = :ug)");
const QString kSqlLigarReceitaNaConta = QStringLiteral(R"(
insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) values (:conta, :receita, :ano, :ug))");

// The account carries `fonte` (added with `ativa` when it did not); false
// when the link could not be written.
bool garantirFonteNaConta(db::Database& banco, db::Transaction& t, int conta, const QString& fonte,
                          const QString& ativa)
{
    const db::Params p{{"conta", conta}, {"fonte", fonte}};
    // A database error becomes false so that the caller can go on with the fonte it had. An
    // account that already has the fonte is left as it is, and ativa is not applied to it.
    try {
        if (banco.value(kSqlTemFonteNaConta, p, &t).asInteger() == 0)
            banco.execute(kSqlLigarFonteNaConta, {{"conta", conta}, {"fonte", fonte}, {"ativa", ativa}}, &t);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

std::vector<LinhaRetencao> linhasRetencao(db::Database& banco, const QString& unidadeGestora)
{
    db::Query q(banco);
    q.setSql(kSqlContasRetencao);
    q.bind(QStringLiteral("ug"), unidadeGestora);
    q.open();
    std::vector<LinhaRetencao> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaRetencao l;
        l.codigo = zeros(q.field(QStringLiteral("CODIGO")).asInteger(), 5);
        const QString nrec = q.field(QStringLiteral("NREC")).asString().trimmed();
        // NREC decides the kind: a filled one makes the line budget revenue, and SAGRESREC is used
        // only when NREC is blank.
        l.tipo = !nrec.isEmpty() ? QStringLiteral("R.O.-") + nrec
                                 : QStringLiteral("R.E.-") + q.field(QStringLiteral("SAGRESREC")).asString().trimmed();
        l.descricao = q.field(QStringLiteral("DESCRICAO")).asString();
        linhas.push_back(l);
    }
    return linhas;
}

std::optional<std::vector<LinhaRetencao>> linhasRetencaoDoPagamento(db::Database& banco, const QString& unidadeGestora)
{
    auto linhas = linhasRetencao(banco, unidadeGestora);
    // The message is shown here, so the caller only has to stop on nullopt; a list that is
    // returned has at least one line.
    if (linhas.empty()) {
        ui().error(kMsgSemContasRetencao.arg(unidadeGestora));
        return std::nullopt;
    }
    return linhas;
}

namespace {

// A negative amount is no withholding (the cells take digits and the comma
// only): like one without an account, it is not counted.
bool linhaConta(const LinhaRetencao& l)
{
    // All three conditions are needed: an amount above zero, a code and a description.
    return l.valor > Currency() && !l.codigo.trimmed().isEmpty() && !l.descricao.trimmed().isEmpty();
}

} // namespace

Currency somaRetida(const std::vector<LinhaRetencao>& linhas)
{
    Currency soma;
    for (const auto& l : linhas)
        if (linhaConta(l))
            soma += l.valor;
    return soma;
}

// The search starts from the first line each time, so the same text finds the same line again.
// Codes are compared with their leading zeros and by any part: "42" matches "00042" but also
// "00421".
std::optional<int> linhaPesquisada(const std::vector<LinhaRetencao>& linhas, bool porCodigo, const QString& texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    for (int i = 0; i < int(linhas.size()); ++i) {
        const auto& l = linhas[size_t(i)];
        if ((porCodigo ? l.codigo : l.descricao).contains(texto, Qt::CaseSensitive))
            return i;
    }
    return std::nullopt;
}

// The lines returned add up to exactly bruto - liquido. When the two are equal and nothing is
// filled in, the result is an empty list, which means closed and differs from nullopt.
std::optional<std::vector<LinhaRetencao>> fecharRetencoes(Currency bruto, Currency liquido,
                                                          const std::vector<LinhaRetencao>& linhas)
{
    if (const QString recusa = recusaRetencoes(bruto, liquido, linhas); !recusa.isEmpty()) {
        ui().error(recusa);
        return std::nullopt;
    }
    std::vector<LinhaRetencao> saida;
    for (const auto& l : linhas)
        if (linhaConta(l))
            saida.push_back(l);
    return saida;
}

QString recusaRetencoes(Currency bruto, Currency liquido, const std::vector<LinhaRetencao>& linhas)
{
    // Gross 1000 and net 900 with 60 withheld leave 40 missing; with 130 withheld the result is
    // -30, shown as 30 too much. The comparison is exact, with no tolerance for cents.
    const Currency falta = bruto - liquido - somaRetida(linhas);
    if (falta == Currency())
        return {};
    return kMsgSomaRetencoesInvalida + u'\n' +
           (falta > Currency() ? kMsgRetencoesFaltam.arg(falta.format())
                               : kMsgRetencoesSobram.arg(falta.abs().format()));
}

// The two links treat failure differently: if the fonte cannot be added to the account, the row
// keeps the fonte received, while an error on the revenue link reaches the caller, who must then
// deal with the transaction.
QString vincularRetencaoReceita(db::Database& banco, db::Transaction& t, int conta, const QString& codReceita,
                                const QString& fonte)
{
    QString saida = fonte;
    // Revenue "11..." keeps 001, 111 or 211 if it already has one of them; 500, for instance,
    // becomes 001, but only once the account is known to carry it.
    if (codReceita.startsWith(QLatin1String("11")) && fonte != u"001" && fonte != u"111" && fonte != u"211") {
        if (garantirFonteNaConta(banco, t, conta, QStringLiteral("001"), QStringLiteral("N")))
            saida = QStringLiteral("001");
    } else if (codReceita.startsWith(QLatin1String("124")) && fonte != u"620") {
        if (garantirFonteNaConta(banco, t, conta, QStringLiteral("620"), QStringLiteral("S")))
            saida = QStringLiteral("620");
    }
    // The year is the four characters after the month: "032024" gives "2024".
    const db::Params p{{"conta", conta},
                       {"receita", codReceita},
                       {"ano", ctx().CompetenciaAtual.mid(2, 4)},
                       {"ug", ctx().UnidadeGestora}};
    // Counting first keeps a second withholding on the same account, revenue, year and unit from
    // inserting the link again.
    if (banco.value(kSqlTemReceitaNaConta, p, &t).asInteger() == 0)
        banco.execute(kSqlLigarReceitaNaConta, p, &t);
    return saida;
}

} // namespace tavrin
