// The blocks summed over the budget and the monthly totals: the committed
// expense by nature of the monthly update (anexo02), the budgeted revenue
// beside the collected by level of the STN classification (anexo10) and
// the credits beside the executed expense by unit and nature (anexo11).
// anexo10 and anexo11 count the units in the scope the last monthly update
// aggregated: 99 every body, 98 the bodies not incorporated, any other
// value the work group.
#include "exports/siai/xml/BlocosLei4320.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"
#include "shell/ConsultasValor.h"

#include <QHash>
#include <QSet>

#include <map>

namespace tavrin {

namespace {

// ---- anexo02 ----

// The natures of the monthly update's expense totals with their names;
// element-level natures (digits 7 to 10 "0000") first.
const QString kSqlDespesaNatureza = QStringLiteral(R"(
select d.CODIGO, coalesce(d.VLEMPMES, 0) + coalesce(d.VLEMPATEMES, 0), n.DESCR,
       case when substring(d.CODIGO from 7 for 4) = '0000' then 0 else 1 end as ADICIONAL
  from TBDESPFOR d
  left join TBNDESP n on n.CODIGO = d.CODIGO
 where d.REL = '200'
 order by 4, d.CODIGO)");

// Natures below element level found only among the restos a pagar.
const QString kSqlNaturezasSoRestos = QStringLiteral(R"(
select distinct r.NDESP, n.DESCR
  from TBRESTOSAPG r
  left join TBNDESP n on n.CODIGO = r.NDESP
 where substring(r.NDESP from 7 for 4) <> '0000'
   and not exists (select 1 from TBDESPFOR d where d.REL = '200' and d.CODIGO = r.NDESP)
 order by r.NDESP)");

// ---- scope of the last monthly update ----

const QString kSqlUltimaAtualizacao = QStringLiteral(R"(select ULTIMA_ATUALIZACAO from TBNOTAS)");

constexpr int kTodosOrgaos = 99;
constexpr int kSemIncorporados = 98;

struct EscopoBlocos {
    int marcador = kTodosOrgaos;
    db::Params params;
};

EscopoBlocos escopoBlocos(db::Database& banco)
{
    EscopoBlocos e;
    e.marcador = banco.value(kSqlUltimaAtualizacao).asInt();
    if (e.marcador != kTodosOrgaos && e.marcador != kSemIncorporados)
        e.params.push_back({QStringLiteral("grupo"), ctx().GrupoTrabalho});
    return e;
}

// ---- anexo10 ----

// The budgeted revenue of the year by STN code: rows other than TIPO_LANC 1
// are deductions, summed negative.
const QString kSqlOrcadoSTN = QStringLiteral(R"(
select r.CODIGOSTN, sum(coalesce(l.VL_LEIATUAL, 0) * (case when l.TIPO_LANC = 1 then 1 else -1 end))
  from TBLOARECEITA l
  join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = :versao
 where l.ANOLOA = :ano and r.CODIGOSTN is not null %1
 group by r.CODIGOSTN)");

// Budget codes below the classification's eighth digit, with their names.
const QString kSqlOrcadoAdicional = QStringLiteral(R"(
select l.CODIGO, sum(coalesce(l.VL_LEIATUAL, 0) * (case when l.TIPO_LANC = 1 then 1 else -1 end)),
       (select first 1 r.DESCR from TBRECEITA r where r.CODIGO = l.CODIGO and r.VERSAO = :versao)
  from TBLOARECEITA l
 where l.ANOLOA = :ano and substring(l.CODIGO from 9 for 2) <> '00' %1
 group by l.CODIGO
 order by 1)");

// A budget row's managing unit in the scope. An organ without the
// incorporation mark counts as not incorporated.
QString filtroUnidadesGestoras(int marcador)
{
    if (marcador == kTodosOrgaos)
        return {};
    if (marcador == kSemIncorporados)
        return QStringLiteral(" and l.UND_GESTORA in (select UND_GESTORA from TBORGAO where "
                              "coalesce(INCORPORADO, 'N') <> 'S')");
    return QStringLiteral(" and l.UND_GESTORA in (select UND_GESTORA from TBORGAO where GRUPO_CONT = :grupo)");
}

// The scope of the collected revenue that matches the budget's.
int escopoReceita(int marcador)
{
    if (marcador == kTodosOrgaos)
        return 0;
    return marcador == kSemIncorporados ? 2 : 1;
}

// The levels of the STN classification the court reads (there is no 5th).
constexpr int kNiveisReceita[] = {1, 2, 3, 4, 6, 7, 8};

// The collected revenue of the STN codes that begin with a prefix.
class Arrecadado {
public:
    explicit Arrecadado(std::vector<SomaAgrupada> somas)
    {
        for (const SomaAgrupada& s : somas)
            if (!s.chaves.at(0).isNull())
                porCodigo_[s.chaves.at(0).asString().trimmed()] += s.valor;
    }
    Currency operator()(const QString& prefixo) const
    {
        Currency total;
        for (auto it = porCodigo_.lower_bound(prefixo); it != porCodigo_.end() && it->first.startsWith(prefixo); ++it)
            total += it->second;
        return total;
    }

private:
    std::map<QString, Currency> porCodigo_;
};

// ---- anexo11 ----

const QString kSqlDotacoesUnidadeNatureza = QStringLiteral(R"(
select ORGAO, NDESP, sum(coalesce(VL_SUP, 0)), sum(coalesce(VL_ESP, 0) + coalesce(VL_EXT, 0)),
       sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0))
  from TBLOADESPESAS
 where ANOLOA = :ano %1
 group by ORGAO, NDESP
 order by ORGAO, NDESP)");

const QString kSqlNomesOrgaos = QStringLiteral(R"(select CODIGO, DESCR from TBORGAO)");

QString filtroOrgaos(int marcador)
{
    if (marcador == kTodosOrgaos)
        return {};
    if (marcador == kSemIncorporados)
        return QStringLiteral(" and ORGAO not in (select CODIGO from TBORGAO where INCORPORADO = 'S')");
    return QStringLiteral(" and ORGAO in (select CODIGO from TBORGAO where GRUPO_CONT = :grupo)");
}

std::vector<std::vector<db::Value>> linhas(db::Database& banco, const QString& sql, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    return q.rows();
}

} // namespace

void GerarXMLAnexo02_EspecificacaoDespesa(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    pugi::xml_node dados = bloco.append_child("anexoDados02");
    pugi::xml_node despesas = dados.append_child("despesasA02");
    pugi::xml_node adicionais; // written only when it has a nature
    auto adicional = [&](const QString& codigo, const db::Value& nome, const Currency& valor) {
        if (!adicionais)
            adicionais = dados.append_child("despesasAdicionaisA02");
        pugi::xml_node d = adicionais.append_child("despesaAdicionalA02");
        folhaXML(d, "codigoDespesa", codigo.left(8));
        folhaXML(d, "nomeDespesa", textoCampo(nome));
        escreverValor(d, "valorDespesa", valor);
    };
    for (const auto& r : linhas(c.banco, kSqlDespesaNatureza, {})) {
        const QString codigo = textoCampo(r[0]);
        if (r[3].asInt() == 1) {
            adicional(codigo, r[2], r[1].asCurrency());
            continue;
        }
        pugi::xml_node d = despesas.append_child("despesaA02");
        folhaXML(d, "codigoDespesa", codigo.left(8));
        escreverValor(d, "valorDespesa", r[1].asCurrency());
    }
    for (const auto& r : linhas(c.banco, kSqlNaturezasSoRestos, {}))
        adicional(textoCampo(r[0]), r[1], Currency());
}

void GerarXMLAnexo10_ReceitaOrcadaArrecadada(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    EscopoBlocos e = escopoBlocos(c.banco);
    const Arrecadado arrecadado(ConsultarReceitaRealizadaPorSTN(c.banco, 2, escopoReceita(e.marcador)));
    db::Params p = e.params;
    p.push_back({QStringLiteral("ano"), QString::number(c.p.ano)});
    p.push_back({QStringLiteral("versao"), ctx().VersaoReceita});
    const QString filtro = filtroUnidadesGestoras(e.marcador);

    // Each level's prefix once per STN code (a code shorter than a level
    // gives the same prefix at both), in text order.
    std::map<QString, Currency> orcado;
    for (const auto& r : linhas(c.banco, kSqlOrcadoSTN.arg(filtro), p)) {
        const QString stn = textoCampo(r[0]);
        QSet<QString> prefixos;
        for (int nivel : kNiveisReceita)
            prefixos.insert(stn.left(nivel));
        for (const QString& prefixo : prefixos)
            orcado[prefixo] += r[1].asCurrency();
    }

    pugi::xml_node dados = bloco.append_child("anexoDados10");
    pugi::xml_node receitas = dados.append_child("receitasA10");
    QString anterior;
    for (const auto& [prefixo, valor] : orcado) {
        // A longer prefix ending in zeros is the shorter one again ("110" after "11").
        const QString codigo = prefixo.leftJustified(10, u'0');
        if (codigo == anterior)
            continue;
        anterior = codigo;
        pugi::xml_node r = receitas.append_child("receitaA10");
        folhaXML(r, "codigoReceita", codigo);
        escreverValor(r, "valorOrcado", valor.abs());
        escreverValor(r, "valorArrecadado", arrecadado(prefixo));
    }

    pugi::xml_node adicionais;
    for (const auto& r : linhas(c.banco, kSqlOrcadoAdicional.arg(filtro), p)) {
        if (!adicionais)
            adicionais = dados.append_child("receitasAdicionaisA10");
        const QString codigo = textoCampo(r[0]);
        pugi::xml_node a = adicionais.append_child("receitaAdicionalA10");
        folhaXML(a, "codigoReceita", codigo);
        folhaXML(a, "nomeReceita", textoCampo(r[2]));
        escreverValor(a, "valorOrcado", r[1].asCurrency().abs());
        escreverValor(a, "valorArrecadado", arrecadado(codigo));
    }
}

void GerarXMLAnexo11_DespesaAutorizadaRealizada(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    EscopoBlocos e = escopoBlocos(c.banco);
    e.params.push_back({QStringLiteral("ano"), QString::number(c.p.ano)});
    QHash<QString, QString> nomes;
    for (const auto& r : linhas(c.banco, kSqlNomesOrgaos, {}))
        nomes.insert(textoCampo(r[0]), textoCampo(r[1]));

    pugi::xml_node unidades = bloco.append_child("anexoDados11").append_child("unidadesDespesasA11");
    pugi::xml_node despesas;
    QString unidadeAtual;
    for (const auto& r : linhas(c.banco, kSqlDotacoesUnidadeNatureza.arg(filtroOrgaos(e.marcador)), e.params)) {
        const QString unidade = textoCampo(r[0]);
        if (!despesas || unidade != unidadeAtual) {
            pugi::xml_node u = unidades.append_child("unidadeDespesasA11");
            folhaXML(u, "codigoUnidadeOrcamentaria", unidade);
            folhaXML(u, "nomeUnidadeOrcamentaria", nomes.value(unidade, kSemNomeXML));
            despesas = u.append_child("despesasA11");
            unidadeAtual = unidade;
        }
        pugi::xml_node d = despesas.append_child("despesaA11");
        folhaXML(d, "codigoDespesa", textoCampo(r[1]).left(8));
        escreverValor(d, "valorCreditosOrcamentariosSuplementares", r[2].asCurrency());
        escreverValor(d, "valorCreditosEspeciaisExtraordinarios", r[3].asCurrency());
        escreverValor(d, "valorRealizada", r[4].asCurrency());
    }
}

} // namespace tavrin
