/*
 * Fills the pick lists of the commitment form and holds a few rules tied to them. The lists read
 * from a table here share one path: a constant SQL text, its parameters bound, the query opened,
 * then lerLista turning each row into a stored key and a display text. The two sub-element lists
 * instead reuse lookups declared in DotacaoEmpenho.h. No state is kept between calls, so a list
 * shows the database as it was when asked for. The rules at the end work on the commitment row,
 * and desmarcarObra alone changes it.
 */
#include "execution/ListasEmpenho.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"

namespace tavrin {

namespace {

// MMAA rewritten as AAAAMM keeps the rows registered up to the competência.
const QString kSqlListaObras = QStringLiteral(R"(
select NUMERO, LOCALIZACAO from TBOBRA
 where substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :aaaamm order by NUMERO)");
const QString kSqlListaBens = QStringLiteral(R"(
select CODIGO, LOTACAO, DESCRICAO from TBBENS
 where substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :aaaamm order by CODIGO)");
const QString kSqlListaConvenios =
    QStringLiteral(R"(select NUMERO, OBJETIVO from TBCONVENIO where SITUACAO < 3 order by NUMERO)");
// ID_DIVIDA is the stored key, while NUMERO and ANO are what the operator reads and what sorts the
// list.
const QString kSqlListaDividas = QStringLiteral(R"(
select ID_DIVIDA, NUMERO, ANO, ORIGEM from TBDIVIDACONSOLIDADA where UND_GESTORA = :ug order by NUMERO, ANO)");
const QString kSqlListaAcoes = QStringLiteral(R"(select CODIGO, DESCR from TBACAO order by CODIGO)");
const QString kSqlListaNaturezas = QStringLiteral(R"(select CODIGO, DESCR from TBNDESP order by CODIGO)");
const QString kSqlListaFontes =
    QStringLiteral(R"(select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = :versao order by CODIGO)");
const QString kSqlListaOrcDemoc = QStringLiteral(R"(select CODIGO, DESCRICAO from TBORC_DEMOC order by CODIGO)");
// Trimmed so that padding in a column does not reach the label.
QString campoLista(const db::Query& q, const char* nome)
{
    return q.field(QString::fromLatin1(nome)).asString().trimmed();
}

// Expects a query already opened and on its first row; it reads forward to the end and does not
// rewind. The key keeps the field's own value, untrimmed, and `texto` builds the label from the
// current row. No rows give an empty list.
ListaEmpenho lerLista(db::Query& q, const char* chave, const std::function<QString(const db::Query&)>& texto)
{
    ListaEmpenho lista;
    for (; !q.eof(); q.next())
        lista.append({q.field(QString::fromLatin1(chave)), texto(q)});
    return lista;
}

// MMAAAA to AAAAMM, so that text order is date order: "032024" becomes "202403", which sorts after
// "202312", whereas "032024" would sort before "122023".
QString anoMesLista(const QString& competencia)
{
    return competencia.mid(2, 4) + competencia.left(2);
}

} // namespace

namespace {

// "code - description" of a classification table's rows.
ListaEmpenho listaClassificacao(db::Query& q)
{
    return lerLista(q, "CODIGO", [](const db::Query& r) {
        return campoLista(r, "CODIGO") + QStringLiteral(" - ") + campoLista(r, "DESCR");
    });
}

} // namespace

ListaEmpenho listaAcoesEmpenho(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlListaAcoes);
    q.open();
    return listaClassificacao(q);
}

ListaEmpenho listaNaturezasEmpenho(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlListaNaturezas);
    q.open();
    return listaClassificacao(q);
}

ListaEmpenho listaFontesEmpenho(db::Database& banco, int versaoFonte)
{
    db::Query q(banco);
    q.setSql(kSqlListaFontes);
    q.bind(QStringLiteral("versao"), versaoFonte);
    q.open();
    return listaClassificacao(q);
}

ListaEmpenho listaObrasEmpenho(db::Database& banco, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(kSqlListaObras);
    q.bind(QStringLiteral("aaaamm"), anoMesLista(competencia));
    q.open();
    return lerLista(q, "NUMERO", [](const db::Query& r) {
        return campoLista(r, "NUMERO") + QStringLiteral(" - ") + campoLista(r, "LOCALIZACAO");
    });
}

ListaEmpenho listaBensEmpenho(db::Database& banco, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(kSqlListaBens);
    q.bind(QStringLiteral("aaaamm"), anoMesLista(competencia));
    q.open();
    return lerLista(q, "CODIGO", [](const db::Query& r) {
        // Only the label is padded to five digits: CODIGO 42 shows as "00042", while the key stays
        // as the row holds it. The two texts go in through one arg call, so a "%3" inside LOTACAO
        // is not taken for a placeholder.
        return QStringLiteral("%1 - %2 - %3")
            .arg(r.field(QStringLiteral("CODIGO")).asInt(), 5, 10, QLatin1Char('0'))
            .arg(campoLista(r, "LOTACAO"), campoLista(r, "DESCRICAO"));
    });
}

ListaEmpenho listaConveniosEmpenho(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlListaConvenios);
    q.open();
    return lerLista(q, "NUMERO", [](const db::Query& r) {
        return campoLista(r, "NUMERO") + QStringLiteral(" - ") + campoLista(r, "OBJETIVO");
    });
}

ListaEmpenho listaDividasEmpenho(db::Database& banco, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(kSqlListaDividas);
    q.bind(QStringLiteral("ug"), unidade);
    q.open();
    return lerLista(q, "ID_DIVIDA", [](const db::Query& r) {
        return campoLista(r, "NUMERO") + QStringLiteral(" / ") + campoLista(r, "ANO") + QStringLiteral(" - ") +
               campoLista(r, "ORIGEM");
    });
}

ListaEmpenho listaOrcamentoDemocratico(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlListaOrcDemoc);
    q.open();
    return lerLista(q, "CODIGO", [](const db::Query& r) {
        return QStringLiteral("%1 - %2")
            .arg(r.field(QStringLiteral("CODIGO")).asInt(), 5, 10, QLatin1Char('0'))
            .arg(campoLista(r, "DESCRICAO"));
    });
}

ListaEmpenho listaSubelementosEmpenho(db::Database& banco, const QString& elemento)
{
    ListaEmpenho lista;
    // The key is the code as text, so the leading zeros of "001" survive.
    for (const auto& [codigo, descricao] : subelementosDoElemento(banco, elemento))
        lista.append({db::Value(codigo), codigo + QStringLiteral(" - ") + descricao});
    return lista;
}

ListaEmpenho listaSubelementosStnEmpenho(db::Database& banco, const QString& natureza)
{
    ListaEmpenho lista;
    for (const auto& [codigo, descricao] : subelementosStnDescritos(banco, natureza))
        lista.append({db::Value(codigo), codigo + QStringLiteral(" - ") + descricao});
    return lista;
}

// True when the box may stay unmarked. On a refusal NUMEROOBRA is already cleared and is not
// restored, so the work has to be chosen again.
bool desmarcarObra(Empenho& e)
{
    e.OBRA = QStringLiteral("N");
    e.NUMEROOBRA.clear();
    if (!naturezaObra(e))
        return true;
    ui().error(kMsgObraDesmarcada);
    if (e.TPMETA != u"9")
        e.TPMETA = QStringLiteral("4");
    e.OBRA = QStringLiteral("S");
    return false;
}

// Years compare as text, which works for four digits: "2020" is above "2019", and an empty year
// falls in the older list.
QStringList itensDetalheFonteEmpenho(const QString& ano)
{
    return ano > u"2019" ? kItensDetalheFonte : kItensDetalheFonteAte2019;
}

bool detalheFonteEscolhido(db::Database& banco, const Empenho& e, const QString& ano)
{
    if (ano > u"2019")
        return true;
    // Decided from the row alone, so the organ is looked up only for the two pension sources.
    if ((e.FONTE != u"410" && e.FONTE != u"420") || e.ORGAO.isEmpty())
        return false;
    // PODER is one character compared as text.
    const QString poder =
        banco.value(QStringLiteral("select PODER from TBORGAO where CODIGO = :orgao"), {{"orgao", e.ORGAO}})
            .asString()
            .trimmed();
    // An empty PODER sorts below "8" and answers false.
    return poder >= u"8";
}

bool elementoComDivida(const Empenho& e)
{
    // Matched whole, so elemento() must give exactly the two-digit code.
    static const QStringList elementos{"21", "22", "71", "72", "73", "74", "76", "77", "91"};
    return elementos.contains(e.elemento());
}

} // namespace tavrin
