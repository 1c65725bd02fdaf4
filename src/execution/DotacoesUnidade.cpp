/*
 * Finds the budget rows of one year that belong to the organs of one managing unit, either as a
 * filtered list or as a single row. For the list, sqlDotacoesUnidade builds the text and
 * listarDotacoes binds the values, both walking kCondicoes with the same test so that text and
 * parameters agree. For a single row, the two dotacaoPor functions hand buscar a condition and its
 * values, and it returns nothing when no row fits.
 */
#include "execution/DotacoesUnidade.h"

#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlBaseDotacoes = QStringLiteral(R"(
select * from TBLOADESPESAS
 where ANOLOA = :ano
   and ORGAO in (select distinct CODIGO from TBORGAO where UND_GESTORA = :unidade))");
const QString kOrdemDotacoes = QStringLiteral(" ORDER BY ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO,NDESP,FONTE");

// The place %1 takes a fixed condition from this file, while its values come as parameters. The
// order by settles which row "first 1" keeps when several match.
const QString kSqlDotacao = QStringLiteral(R"(
select first 1 d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.ANOLOA, d.SEQUENCIA,
       (select first 1 o.DESCR from TBORGAO o where o.CODIGO = d.ORGAO) DESCR_ORGAO
  from TBLOADESPESAS d
 where d.ANOLOA = :ano
   and d.ORGAO in (select distinct CODIGO from TBORGAO where UND_GESTORA = :unidade)
   and %1
 order by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE)");

// The filters in the order the list always added them.
struct Condicao {
    const char* coluna;
    // A pointer to member, so one loop can read whichever filter belongs to the column.
    QString FiltroDotacoes::*valor;
};
const Condicao kCondicoes[] = {{"ACAO", &FiltroDotacoes::acao},
                               {"NDESP", &FiltroDotacoes::ndesp},
                               {"PROGRAMA", &FiltroDotacoes::programa},
                               {"FONTE", &FiltroDotacoes::fonte},
                               {"ORGAO", &FiltroDotacoes::orgao}};

// The params must hold ano and unidade besides the names the condition uses.
std::optional<Dotacao> buscar(db::Database& banco, const QString& condicao, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(kSqlDotacao.arg(condicao));
    q.bind(params);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString(); };
    return Dotacao{t("ORGAO"),
                   t("FUNCAO"),
                   t("SUBFUNCAO"),
                   t("PROGRAMA"),
                   t("ACAO"),
                   t("NDESP"),
                   t("FONTE"),
                   t("ANOLOA"),
                   int(q.field(QStringLiteral("SEQUENCIA")).asInteger()),
                   t("DESCR_ORGAO").trimmed()};
}

} // namespace

QString sqlDotacoesUnidade(const FiltroDotacoes& filtro)
{
    QString sql = kSqlBaseDotacoes;
    // A filter acao of "20" adds: AND ACAO LIKE '%' || cast(:acao as varchar(100)) || '%', which
    // also finds 1201. The parameter is named after the column in lower case, and listarDotacoes
    // relies on that.
    for (const Condicao& c : kCondicoes)
        if (!(filtro.*c.valor).isEmpty())
            sql += QStringLiteral(" AND %1 LIKE '%' || cast(:%2 as varchar(100)) || '%'")
                       .arg(QLatin1String(c.coluna), QString::fromLatin1(c.coluna).toLower());
    return sql + kOrdemDotacoes;
}

void listarDotacoes(db::Dataset& lista, const QString& ano, const QString& unidade, const FiltroDotacoes& filtro)
{
    lista.close();
    // The previous call may have used other filters, so its parameters go before the new text
    // comes.
    lista.clearParams();
    lista.setCommandText(sqlDotacoesUnidade(filtro));
    lista.setParam(QStringLiteral("ano"), ano);
    lista.setParam(QStringLiteral("unidade"), unidade);
    for (const Condicao& c : kCondicoes)
        if (!(filtro.*c.valor).isEmpty())
            lista.setParam(QString::fromLatin1(c.coluna).toLower(), filtro.*c.valor);
    lista.open();
}

QString respostaDotacao(const db::Dataset& lista)
{
    // A list that was never opened answers like an empty one.
    if (!lista.active() || lista.isEmpty())
        return {};
    return lista.value(QStringLiteral("SEQUENCIA")).asString();
}

std::optional<Dotacao> dotacaoPorCodigo(db::Database& banco, const QString& ano, const QString& unidade,
                                        const QString& codigoReduzido)
{
    bool numero = false;
    // Spaces around the code are accepted, so " 15 " looks for 15; an empty text fails the
    // conversion and no query is run.
    const qlonglong codigo = codigoReduzido.trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    return buscar(
        banco, QStringLiteral("d.SEQUENCIA = :sequencia"),
        {{QStringLiteral("ano"), ano}, {QStringLiteral("unidade"), unidade}, {QStringLiteral("sequencia"), codigo}});
}

std::optional<Dotacao> dotacaoPorClassificacao(db::Database& banco, const QString& ano, const QString& unidade,
                                               const QString& acao, const QString& ndesp, const QString& fonte)
{
    // Here the three values must match exactly, unlike the list's filters.
    return buscar(banco, QStringLiteral("d.ACAO = :acao and d.NDESP = :ndesp and d.FONTE = :fonte"),
                  {{QStringLiteral("ano"), ano},
                   {QStringLiteral("unidade"), unidade},
                   {QStringLiteral("acao"), acao},
                   {QStringLiteral("ndesp"), ndesp},
                   {QStringLiteral("fonte"), fonte}});
}

} // namespace tavrin
