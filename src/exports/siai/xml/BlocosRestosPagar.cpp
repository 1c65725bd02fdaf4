// quadro01, the restos a pagar by power, organ and fonte, and quadro02, the
// restos a pagar inscribed and their payments one by one, from the
// restos-a-pagar tables of the year database (TBRESTOSAPG, TBCANCEL_RESTOS)
// and the treasury's payments of them (TBCAIXA RD 2, OE 2). Every look-up
// goes by key: a row whose organ, creditor or resto a pagar is not found
// gets empty texts, never another row's.
#include "exports/siai/xml/BlocosDividaRestos.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"

#include <map>
#include <tuple>

namespace tavrin {

namespace {

// ---- quadro01 ----

// The powers of the organs that have restos a pagar.
const QString kSqlPoderes = QStringLiteral(R"(
select distinct o.PODER from TBORGAO o
 where o.CODIGO in (select r.ORGAO from TBRESTOSAPG r)
 order by o.PODER)");

// Inscribed amounts by power, organ and fonte, apart for the restos of the
// previous exercise (inscribed in December, FAIXA 1) and of the earlier
// ones (FAIXA 0).
const QString kSqlInscritosQuadro01 = QStringLiteral(R"(
select o.PODER, r.ORGAO, o.DESCR, r.FONTE, case when r.ANO < :ano then 0 else 1 end FAIXA,
       sum(r.VALOR_RP_P), sum(r.VALOR_RP_NP)
  from TBRESTOSAPG r join TBORGAO o on o.CODIGO = r.ORGAO
 where r.ANO <= :ano
 group by 1, 2, 3, 4, 5
 order by 1, 2, 4, 5)");

// The payments less their reversals, and the cancellations, of the same
// groups.
const QString kSqlPagosQuadro01 = QStringLiteral(R"(
select r.ORGAO, r.FONTE, case when r.ANO < :ano then 0 else 1 end FAIXA,
       sum(case when c.TPLANCAMENTO = 1 then c.VL_PG_RPP else -c.VL_PG_RPP end),
       sum(case when c.TPLANCAMENTO = 1 then c.VL_PG_RPNP else -c.VL_PG_RPNP end)
  from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and r.ANO <= :ano
 group by 1, 2, 3)");

const QString kSqlCanceladosQuadro01 = QStringLiteral(R"(
select r.ORGAO, r.FONTE, case when r.ANO < :ano then 0 else 1 end FAIXA,
       sum(case when x.LIQUIDADO = 'S' then x.VALOR else 0 end),
       sum(case when x.LIQUIDADO = 'N' then x.VALOR else 0 end)
  from TBCANCEL_RESTOS x join TBRESTOSAPG r on r.NEMP = x.NEMP and r.ANO = x.ANO
 where r.ANO <= :ano
 group by 1, 2, 3)");

using ChaveRestos = std::tuple<QString, QString, int>; // organ, fonte, faixa
using ParValores = std::pair<Currency, Currency>;      // processed, not processed

std::map<ChaveRestos, ParValores> somasPorChave(db::Database& banco, const QString& sql, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    std::map<ChaveRestos, ParValores> r;
    for (const auto& l : q.rows())
        r[{textoCampo(l[0]), textoCampo(l[1]), l[2].asInt()}] = {l[3].asCurrency(), l[4].asCurrency()};
    return r;
}

QString codigoFonteRestos(const QString& fonte)
{
    return u'1' + fonte + QStringLiteral("0000");
}

void restoQuadro01(pugi::xml_node pai, const char* nome, bool dezembro, const Currency& inscrito, const Currency& pago,
                   const Currency& cancelado)
{
    pugi::xml_node e = pai.append_child(nome);
    escreverValor(e, "inscritosExerciciosAnteriores", dezembro ? Currency() : inscrito);
    escreverValor(e, "inscritosDezembro", dezembro ? inscrito : Currency());
    escreverValor(e, "pagos", pago);
    escreverValor(e, "cancelados", cancelado);
}

// ---- quadro02 ----

// The restos a pagar with their organ's and creditor's names (the first
// creditor registered with the CPF or CNPJ).
const QString kSqlInscritosQuadro02 = QStringLiteral(R"(
select r.ORGAO, o.DESCR, r.FONTE, r.NEMP, r.DATA, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP,
       r.SUBELEMENTO_STN,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = r.FORNECEDOR order by f.CODIGO),
       r.VALOR_RP_P, r.VALOR_RP_NP
  from TBRESTOSAPG r left join TBORGAO o on o.CODIGO = r.ORGAO
 order by r.ORGAO, r.ANO, r.NEMP)");

// The payments of restos a pagar, each described by the resto a pagar it
// pays (NEMP_RP, ANO_RP) and named by its own creditor; a reversal's
// amounts count against the paid ones.
const QString kSqlPagosQuadro02 = QStringLiteral(R"(
select r.ORGAO, o.DESCR, r.FONTE, c.NEMP_RP, c.DATAMOV, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP,
       r.SUBELEMENTO_STN,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR order by f.CODIGO),
       case when c.TPLANCAMENTO = 1 then c.VL_PG_RPP else -c.VL_PG_RPP end,
       case when c.TPLANCAMENTO = 1 then c.VL_PG_RPNP else -c.VL_PG_RPNP end
  from TBCAIXA c
  left join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
  left join TBORGAO o on o.CODIGO = r.ORGAO
 where c.RD = 2 and c.OE = 2 and c.NEMP_RP is not null
 order by c.CODRECEITA, c.DATAMOV, c.CODIGO)");

// The unit elements of either list from the rows of one select above: the
// classification of a resto a pagar ends with the first 8 characters of
// its NDESP, that of a payment with the first 6 and the STN sub-element.
void unidadesQuadro02(db::Database& banco, pugi::xml_node pai, const QString& sql, bool pagamento)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    pugi::xml_node unidades = pai.append_child("unidadesQ02");
    for (const auto& l : q.rows()) {
        const QString orgao = textoCampo(l[0]);
        const bool semResto = l[2].isNull();
        const QString fonte = semResto ? QString() : codigoFonteRestos(textoCampo(l[2]));
        const QString ndesp = textoCampo(l[9]);
        pugi::xml_node u = unidades.append_child("unidadeQ02");
        folhaXML(u, "codigoUnidade", orgao);
        folhaXML(u, "nomeUnidade", textoCampo(l[1]));
        folhaXML(u, "fonteRecurso", fonte);
        folhaXML(u, "numeroEmpenho", textoCampo(l[3]));
        folhaXML(u, "data", l[4].asDate().toString(QStringLiteral("yyyy-MM-dd")));
        const QString classificacao = semResto ? QString()
                                               : orgao + textoCampo(l[5]) + textoCampo(l[6]) + textoCampo(l[7]) +
                                                     textoCampo(l[8]) + fonte +
                                                     (pagamento ? ndesp.left(6) + textoCampo(l[10]) : ndesp.left(8));
        folhaXML(u, "classificacaoFuncionalProgramatica", QStringLiteral("10") + classificacao);
        folhaXML(u, "credor", RemoverSimbolos(textoCampo(l[11])));
        escreverValor(u, "valorProcessado", l[12].asCurrency());
        escreverValor(u, "valorNaoProcessado", l[13].asCurrency());
    }
}

} // namespace

void GerarXMLQuadro01_RestosPagar(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const db::Params ano{{"ano", QString::number(c.p.ano - 1)}};
    const auto pagos = somasPorChave(c.banco, kSqlPagosQuadro01, ano);
    const auto cancelados = somasPorChave(c.banco, kSqlCanceladosQuadro01, ano);
    db::Query inscritos(c.banco);
    inscritos.setSql(kSqlInscritosQuadro01);
    inscritos.bind(ano);
    inscritos.open();
    db::Query poderes(c.banco);
    poderes.setSql(kSqlPoderes);
    poderes.open();

    pugi::xml_node orgaos = bloco.append_child("quadroDados01").append_child("orgaosQ01");
    for (const auto& p : poderes.rows()) {
        const QString poder = textoCampo(p[0]);
        pugi::xml_node orgao = orgaos.append_child("orgaoQ01");
        folhaXML(orgao, "codigoOrgao", poder.left(2) + QStringLiteral(".0000"));
        folhaXML(orgao, "nomeOrgao", poder == u"1" ? QStringLiteral("LEGISLATIVO") : QStringLiteral("EXECUTIVO"));
        pugi::xml_node unidades = orgao.append_child("unidadesQ01");
        for (const auto& l : inscritos.rows()) {
            if (textoCampo(l[0]) != poder)
                continue;
            const ChaveRestos chave{textoCampo(l[1]), textoCampo(l[3]), l[4].asInt()};
            const bool dezembro = std::get<2>(chave) == 1;
            const auto pg = pagos.find(chave), cn = cancelados.find(chave);
            const ParValores pago = pg == pagos.end() ? ParValores{} : pg->second;
            const ParValores cancelado = cn == cancelados.end() ? ParValores{} : cn->second;
            pugi::xml_node u = unidades.append_child("unidadeQ01");
            folhaXML(u, "codigoUnidade", std::get<0>(chave));
            folhaXML(u, "nomeUnidade", textoCampo(l[2]));
            folhaXML(u, "fonteRecurso", codigoFonteRestos(std::get<1>(chave)));
            restoQuadro01(u, "restoPagarProcessadoQ01", dezembro, l[5].asCurrency(), pago.first, cancelado.first);
            restoQuadro01(u, "restoPagarNaoProcessadoQ01", dezembro, l[6].asCurrency(), pago.second, cancelado.second);
        }
    }
}

void GerarXMLQuadro02_RestosPagarDetalhe(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    pugi::xml_node dados = bloco.append_child("quadroDados02");
    unidadesQuadro02(c.banco, dados.append_child("inscritosQ02"), kSqlInscritosQuadro02, false);
    unidadesQuadro02(c.banco, dados.append_child("pagosQ02"), kSqlPagosQuadro02, true);
}

} // namespace tavrin
