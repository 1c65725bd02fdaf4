/*
 * Loads budget data from the database into plain structs and lookup tables held in memory.
 * Appropriations come in two forms, single rows and summed groups, which differ in their SQL but
 * pass through one row reader told by a flag which columns exist. The scope acts twice on a scoped
 * query: its filter text is spliced into the SQL and its unit is bound as a parameter, and the two
 * must agree. Registry descriptions become hashes keyed by trimmed code, while the sources stay a
 * list so that their order survives.
 */
#include "planning/LeiturasLOA.h"

#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// The scope's filter lands right after the year condition, so it must be empty or continue the
// where clause.
const QString kSqlReceitas = QStringLiteral(R"(
select CODIGO, FONTE, TIPO_LANC, VL_PROPOSTA
  from TBLOARECEITA
 where ANOLOA = :ano %1
 order by ANOLOA, CODIGO)");

// The order is spliced in as text because a column list cannot be a bound parameter.
const QString kSqlDotacoesLeitura = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS, CONTROLE, ESPECIALIDADE, SEQUENCIA, VL_PROPOSTA
  from TBLOADESPESAS
 where ANOLOA = :ano %1
 order by %2)");

// Appropriations that differ only in CONTROLE, ESPECIALIDADE or SEQUENCIA fall into one sum here.
// A column added to the select must also join the group by.
const QString kSqlGruposLeitura = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS, sum(VL_PROPOSTA) as VL_PROPOSTA
  from TBLOADESPESAS
 where ANOLOA = :ano %1
 group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS
 order by %2)");

const QString kSqlDescReceitaLeitura = QStringLiteral(R"(select CODIGO, DESCR from TBRECEITA where VERSAO = :versao)");
const QString kSqlDescNatureza = QStringLiteral(R"(select CODIGO, DESCR from TBNDESP)");
const QString kSqlFontes = QStringLiteral(R"(
select CODIGO, DESCR from TBFONTE where ATIVA in ('S', 'T') and VERSAO = :versao order by CODIGO)");
const QString kSqlOrgaosLeitura = QStringLiteral(R"(select CODIGO, DESCR from TBORGAO)");
const QString kSqlTiposAcaoLeitura = QStringLiteral(R"(select CODIGO, TIPO from TBACAO)");

db::Params parametros(const QString& ano, const EscopoLOA& escopo)
{
    db::Params p{{QStringLiteral("ano"), ano}};
    // The unit is bound only for a scope that is not consolidated, so the filter text has to name
    // ug_escopo in just that case.
    if (!escopo.ehConsolidado())
        p.emplace_back(QStringLiteral("ug_escopo"), escopo.unidade());
    return p;
}

QString texto(const db::Query& q, const char* coluna)
{
    return q.field(QString::fromLatin1(coluna)).asString().trimmed();
}

std::vector<LinhaDotacaoLOA> lerDotacoes(db::Database& banco, const QString& sql, const QString& ano,
                                         const EscopoLOA& escopo, bool agrupado)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(parametros(ano, escopo));
    q.open();
    std::vector<LinhaDotacaoLOA> out;
    for (; !q.eof(); q.next()) {
        // The values are placed by position in the order LinhaDotacaoLOA declares its members;
        // CONTROLE and the two numbers are held open with blanks and zeros. Swapping two text
        // members in the struct would still compile but mix up the columns.
        LinhaDotacaoLOA d{texto(q, "ORGAO"),
                          texto(q, "FUNCAO"),
                          texto(q, "SUBFUNCAO"),
                          texto(q, "PROGRAMA"),
                          texto(q, "ACAO"),
                          texto(q, "NDESP"),
                          texto(q, "FONTE"),
                          texto(q, "OV"),
                          texto(q, "FS"),
                          {},
                          0,
                          0,
                          q.field(QStringLiteral("VL_PROPOSTA")).asCurrency()};
        // The grouped query does not select these three columns, so a summed row keeps them blank
        // and zero.
        if (!agrupado) {
            d.CONTROLE = texto(q, "CONTROLE");
            d.ESPECIALIDADE = q.field(QStringLiteral("ESPECIALIDADE")).asInt();
            d.SEQUENCIA = q.field(QStringLiteral("SEQUENCIA")).asInt();
        }
        out.push_back(std::move(d));
    }
    return out;
}

// Takes the code from the first selected column and the description from the second. When two
// codes are equal after trimming, the row read last wins.
DescricoesLOA mapa(db::Database& banco, const QString& sql, const db::Params& p = {})
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    DescricoesLOA m;
    for (; !q.eof(); q.next())
        m.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return m;
}

} // namespace

std::vector<LinhaReceitaLOA> lerReceitasLOA(db::Database& banco, const QString& ano, const EscopoLOA& escopo)
{
    db::Query q(banco);
    q.setSql(kSqlReceitas.arg(escopo.filtroReceita()));
    q.bind(parametros(ano, escopo));
    q.open();
    std::vector<LinhaReceitaLOA> out;
    for (; !q.eof(); q.next())
        out.push_back({texto(q, "CODIGO"), texto(q, "FONTE"), q.field(QStringLiteral("TIPO_LANC")).asInt(),
                       q.field(QStringLiteral("VL_PROPOSTA")).asCurrency()});
    return out;
}

std::vector<LinhaDotacaoLOA> lerDotacoesLOA(db::Database& banco, const QString& ano, const EscopoLOA& escopo,
                                            const char* ordem)
{
    // One arg call fills both markers in a single pass, so a percent marker inside the filter text
    // is not replaced by the order.
    return lerDotacoes(banco, kSqlDotacoesLeitura.arg(escopo.filtroDespesa(), QString::fromLatin1(ordem)), ano, escopo,
                       false);
}

std::vector<LinhaDotacaoLOA> lerGruposLOA(db::Database& banco, const QString& ano, const EscopoLOA& escopo,
                                          const char* ordem)
{
    return lerDotacoes(banco, kSqlGruposLeitura.arg(escopo.filtroDespesa(), QString::fromLatin1(ordem)), ano, escopo,
                       true);
}

DescricoesLOA descricoesReceita(db::Database& banco, const QString& versaoReceita)
{
    return mapa(banco, kSqlDescReceitaLeitura, {{"versao", versaoReceita}});
}

DescricoesLOA descricoesNatureza(db::Database& banco)
{
    return mapa(banco, kSqlDescNatureza);
}

std::vector<std::pair<QString, QString>> fontesAtivas(db::Database& banco, const QString& versaoFonte)
{
    db::Query q(banco);
    q.setSql(kSqlFontes);
    q.bind(QStringLiteral("versao"), versaoFonte);
    q.open();
    std::vector<std::pair<QString, QString>> out;
    for (; !q.eof(); q.next())
        out.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return out;
}

DescricoesLOA descricoesOrgao(db::Database& banco)
{
    return mapa(banco, kSqlOrgaosLeitura);
}

DescricoesLOA tiposAcao(db::Database& banco)
{
    return mapa(banco, kSqlTiposAcaoLeitura);
}

QString descricaoOuAviso(const DescricoesLOA& d, const QString& codigo)
{
    // A registered code with a blank description returns that blank; the notice is only for a code
    // absent from the table.
    const auto it = d.constFind(codigo);
    return it == d.constEnd() ? kSemDescricaoTabelas : it.value();
}

} // namespace tavrin
