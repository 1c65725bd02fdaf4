#include "accounting/lancamentos/FontesLancamentos.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "registries/EventosContabeis.h"

namespace tavrin {

namespace {

const QString kSqlEmpenhos = QStringLiteral(R"(
select NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, SUBELEMENTO, SUBELEMENTO_STN,
       ANOLOA, MMAA, NUMEROOBRA, TPCREDOR, NUMEROBENS, DIVIDACONSOLIDADA, VALOR
  from TBEMPENHO order by DATA, NEMP)");
const QString kSqlAnulacoes =
    QStringLiteral(R"(select CODIGO, EMPENHO, DATA, VALOR, MMAA from TBESTORNOEMP order by DATA, CODIGO)");
const QString kSqlLiquidacoes =
    QStringLiteral(R"(select CODIGO, EMPENHO, PARCELA, DATA, VALOR, MMAA from TBLIQUIDACAO order by DATA, CODIGO)");
const QString kSqlOrgaos = QStringLiteral(R"(select CODIGO, UND_GESTORA, PODER from TBORGAO order by CODIGO)");
const QString kSqlUnidades =
    QStringLiteral(R"(select UND_GESTORA, MSC_PO from TBEMPRESA where UND_GESTORA is not null)");
const QString kSqlContaRPExercicio =
    QStringLiteral(R"(select first 1 CODIGO from TBPCONTAS where RPEXERCICIO = 'S' order by CODIGO)");
const QString kSqlObras = QStringLiteral(R"(select NUMERO, CONTABIL_PCASP from TBOBRA)");
const QString kSqlBens = QStringLiteral(R"(select CODIGO, CONTABIL_PCASP from TBBENS)");
const QString kSqlDividas = QStringLiteral(R"(select ID_DIVIDA, CONTABIL_PCASP, TIPO from TBDIVIDACONSOLIDADA)");

std::optional<int> inteiro(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
}

// Runs `sql` in `t` and hands every row to `linha`.
template <class F>
void lerLinhas(db::Database& banco, db::Transaction& t, const QString& sql, F linha)
{
    db::Query q(banco, &t);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        linha(q);
}

} // namespace

FontesLancamentos FontesLancamentos::ler(db::Database& banco, db::Transaction& t)
{
    FontesLancamentos f;
    lerLinhas(banco, t, kSqlContasEscrituradas, [&](const db::Query& q) {
        f.atributosContas.insert(q.field(QStringLiteral("CODIGO")).asString(),
                                 q.field(QStringLiteral("ATRIBUTO_SF")).asString());
    });
    f.regras = RegrasEventos::ler(banco, t);
    f.tesouraria = FontesTesouraria::ler(banco, t, f.regras);
    lerLinhas(banco, t, kSqlOrgaos, [&](const db::Query& q) {
        f.unidadePorOrgao.insert(q.field(0).asString(), q.field(1).asString());
        const QString poder = q.field(2).asString().trimmed();
        if (poder == u"8" || poder == u"9")
            f.possuiUnidadePrevidenciaria = true;
    });
    lerLinhas(banco, t, kSqlUnidades,
              [&](const db::Query& q) { f.mscPoPorUnidade.insert(q.field(0).asString(), q.field(1).asString()); });
    if (const db::Value c = banco.value(kSqlContaRPExercicio, {}, &t); !c.isNull())
        f.contaRPExercicio = c.asInt();
    lerLinhas(banco, t, kSqlObras, [&](const db::Query& q) {
        f.obras.insert(q.field(0).asString(), {q.field(1).asString(), 0});
    });
    lerLinhas(banco, t, kSqlBens, [&](const db::Query& q) {
        f.bens.insert(q.field(0).asInt(), {q.field(1).asString(), 0});
    });
    lerLinhas(banco, t, kSqlDividas, [&](const db::Query& q) {
        f.dividas.insert(q.field(0).asInt(), {q.field(1).asString(), q.field(2).asInt()});
    });
    lerLinhas(banco, t, kSqlEmpenhos, [&](const db::Query& q) {
        EmpenhoFonte e;
        e.NEMP = q.field(0).asInt();
        e.DATA = q.field(1).asDate();
        e.ORGAO = q.field(2).asString();
        e.FUNCAO = q.field(3).asString();
        e.SUBFUNCAO = q.field(4).asString();
        e.PROGRAMA = q.field(5).asString();
        e.ACAO = q.field(6).asString();
        e.NDESP = q.field(7).asString();
        e.FONTE = q.field(8).asString();
        e.DETALHE_FT = q.field(9).asString();
        e.SUBELEMENTO = q.field(10).asString();
        e.SUBELEMENTO_STN = q.field(11).asString();
        e.ANOLOA = q.field(12).asString();
        e.MMAA = q.field(13).asString();
        e.NUMEROOBRA = q.field(14).asString();
        e.TPCREDOR = inteiro(q.field(15));
        e.NUMEROBENS = inteiro(q.field(16));
        e.DIVIDACONSOLIDADA = inteiro(q.field(17));
        e.VALOR = q.field(18).asCurrency();
        f.empenhoPorNumero.insert(e.NEMP, e);
        f.empenhos[e.MMAA].push_back(std::move(e));
    });
    lerLinhas(banco, t, kSqlAnulacoes, [&](const db::Query& q) {
        AnulacaoEmpenhoFonte a{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asDate(), q.field(3).asCurrency(),
                               q.field(4).asString()};
        f.anulacoes[a.MMAA].push_back(std::move(a));
    });
    lerLinhas(banco, t, kSqlLiquidacoes, [&](const db::Query& q) {
        LiquidacaoFonte l{q.field(0).asInt(),  q.field(1).asInt(),      q.field(2).asInt(),
                          q.field(3).asDate(), q.field(4).asCurrency(), q.field(5).asString()};
        f.liquidacoes[l.MMAA].push_back(std::move(l));
    });
    return f;
}

const QString* FontesLancamentos::atributoConta(const QString& codigo) const
{
    const auto it = atributosContas.constFind(codigo);
    return it == atributosContas.cend() ? nullptr : &*it;
}

const EmpenhoFonte& FontesLancamentos::empenho(int nemp) const
{
    const auto it = empenhoPorNumero.constFind(nemp);
    if (it == empenhoPorNumero.cend())
        throw FalhaLancamento(QStringLiteral("empenho ") + CompletarZeros(nemp, 7) + QStringLiteral(" não encontrado"));
    return *it;
}

UnidadeLancamento FontesLancamentos::unidadeDoOrgao(const QString& orgao) const
{
    const auto o = unidadePorOrgao.constFind(orgao);
    if (o == unidadePorOrgao.cend())
        throw FalhaLancamento(QStringLiteral("órgão ") + orgao.trimmed() + QStringLiteral(" não encontrado"));
    const auto u = mscPoPorUnidade.constFind(*o);
    if (o->isEmpty() || u == mscPoPorUnidade.cend())
        throw FalhaLancamento(QStringLiteral("unidade gestora \"") + *o + QStringLiteral("\" do órgão ") +
                              orgao.trimmed() + QStringLiteral(" não encontrada"));
    return {*o, *u};
}

const RegistroPatrimonial* FontesLancamentos::obra(const QString& numero) const
{
    const auto it = obras.constFind(numero);
    return it == obras.cend() ? nullptr : &*it;
}

const RegistroPatrimonial* FontesLancamentos::bem(int codigo) const
{
    const auto it = bens.constFind(codigo);
    return it == bens.cend() ? nullptr : &*it;
}

const RegistroPatrimonial* FontesLancamentos::divida(int id) const
{
    const auto it = dividas.constFind(id);
    return it == dividas.cend() ? nullptr : &*it;
}

} // namespace tavrin
