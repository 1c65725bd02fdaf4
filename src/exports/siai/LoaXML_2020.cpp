#include "exports/siai/LoaXML_2020.h"

#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/TrabalhoLOA.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace tavrin {

namespace {

// One work row of a listing as the annexes read it.
struct LinhaRelLoa {
    QString ref1, ref2, orgao, funcao, subfuncao, programa, acao, ndesp;
    std::optional<Currency> v1, v2, v3, v5;
};

std::optional<Currency> valorOpcional(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<Currency>(v.asCurrency());
}

std::vector<LinhaRelLoa> lerRelLoa(db::Database& banco, const QString& rel, const QString& operador,
                                   const QString& ordem)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select REFERENCIA1, REFERENCIA2, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                            "VALOR01, VALOR02, VALOR03, VALOR05 from TBREL01 where REL = :rel and OPERADOR = :op "
                            "order by ") +
             ordem);
    q.bind(QStringLiteral("rel"), rel);
    q.bind(QStringLiteral("op"), operador);
    q.open();
    std::vector<LinhaRelLoa> linhas;
    for (; !q.eof(); q.next())
        linhas.push_back({q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString(),
                          q.field(3).asString(), q.field(4).asString(), q.field(5).asString(), q.field(6).asString(),
                          q.field(7).asString(), valorOpcional(q.field(8)), valorOpcional(q.field(9)),
                          valorOpcional(q.field(10)), valorOpcional(q.field(11))});
    return linhas;
}

std::map<QString, QString> lerDescricoes(db::Database& banco, const QString& sql)
{
    std::map<QString, QString> d;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        d.emplace(q.field(0).asString().trimmed(), q.field(1).asString());
    return d;
}

struct CategoriaA01 {
    const char* elemento;
    const char* chave; // empty: always 0
    bool despesa;      // the key is REFERENCIA2
    int coluna;        // 1, 3 or 5
};

const CategoriaA01 kAnexo01[] = {
    {"receitaTributaria", "1100000000", false, 1},
    {"receitadeContribuicoes", "1200000000", false, 1},
    {"receitaPatrimonial", "1300000000", false, 1},
    {"receitaAgropecuaria", "1400000000", false, 1},
    {"receitaIndustrial", "1500000000", false, 1},
    {"receitadeServicos", "1600000000", false, 1},
    {"transferenciasCorrentes", "1700000000", false, 1},
    {"outrasReceitasCorrentes", "1900000000", false, 1},
    {"deducaoRestituicoes", "", false, 1},
    {"deducaoTransferenciasFundeb", "", false, 1},
    {"outrasDeducoes", "9000000000", false, 1},
    {"despesaPessoalEncargosSociais", "3100000000", true, 3},
    {"despesaJurosEncargosDivida", "3200000000", true, 3},
    {"outrasDespesasCorrentes", "3300000000", true, 3},
    {"receitaOperacoesCredito", "2100000000", false, 1},
    {"receitaAlienacaoBens", "2200000000", false, 1},
    {"receitaAmortizacaoEmprestimos", "2300000000", false, 1},
    {"transferenciasCapital", "2400000000", false, 1},
    {"outrasReceitasCapital", "2500000000", false, 1},
    {"receitasIntraorcamentarias", "7000000000", false, 1},
    {"despesaInvestimentos", "4400000000", true, 3},
    {"despesaInversoesFinanceiras", "4500000000", true, 3},
    {"despesaAmortizacaoDivida", "4600000000", true, 3},
    {"reservaContingencia", "3100000000", true, 5},
};

// Where the court's layout departs from two blanks per level.
const LeiauteRemessa kLeiauteLoa = {
    {.elemento = "despesasA02", .recuo = 1},
    {.elemento = "despesaA02", .recuo = 1},
    {.elemento = "receitasA02", .recuo = 1},
    {.elemento = "receitaA02", .recuo = 1},
    {.elemento = "unidadeA06", .recuo = 0},
    {.elemento = "unidadeA09", .recuo = 0},
    {.elemento = "funcaoA06", .recuo = 1},
    {.elemento = "funcaoA07", .recuo = 7},
    {.elemento = "funcaoA08", .recuo = 7},
    {.elemento = "codigoFuncao", .recuo = 1},
    {.elemento = "programaA06", .recuo = 0},
    {.elemento = "programaA07", .recuo = 0},
    {.elemento = "programaA08", .recuo = 0},
    // The function lists of annexes 07 and 08 end in an empty line.
    {.elemento = "funcoesA07", .linhaVaziaAntesFecho = true},
    {.elemento = "funcoesA08", .linhaVaziaAntesFecho = true},
};

QString centavosOuZero(const std::optional<Currency>& v)
{
    return v ? centavosRemessa(*v) : QStringLiteral("0");
}

// "01234" -> "01.234".
QString codigoUnidadeA06(const QString& u)
{
    return u.left(2) + u'.' + u.mid(2, 4);
}

QString nomeOuTraco(const std::map<QString, QString>& nomes, const QString& codigo)
{
    const auto it = nomes.find(codigo.trimmed());
    return it == nomes.end() ? kSemNomeXML : it->second;
}

struct OrgaoLoa {
    QString codigo;
    bool legislativo = false;
};

// The organs of the listing by organ, function and programme: its distinct
// two-digit prefixes above "01", without the reserve organ "99".
std::vector<OrgaoLoa> listaOrgaosLoa(const std::vector<LinhaRelLoa>& linhas108,
                                     const std::map<QString, QString>& poderes)
{
    std::map<QString, QString> primeiraUnidade;
    for (const LinhaRelLoa& l : linhas108) {
        const QString o = l.orgao.left(2);
        bool numero = false;
        const int n = o.toInt(&numero);
        if (!numero)
            throw std::runtime_error(("loa.xml: ORGAO " + l.orgao).toStdString());
        if (n <= 1 || o == QLatin1String("99"))
            continue;
        auto [it, novo] = primeiraUnidade.emplace(o, l.orgao);
        if (!novo && l.orgao < it->second)
            it->second = l.orgao;
    }
    std::vector<OrgaoLoa> orgaos;
    for (const auto& [o, unidade] : primeiraUnidade) {
        const auto p = poderes.find(unidade.trimmed());
        orgaos.push_back({o, p != poderes.end() && p->second.trimmed() == QLatin1String("1")});
    }
    return orgaos;
}

bool detalhe108(const LinhaRelLoa& l)
{
    return l.subfuncao != QLatin1String("...") && l.programa != QLatin1String("....") &&
           l.acao != QLatin1String("....");
}

// The organ's element, its code and power, and its (still empty) list of
// units, which it returns.
ElementoRemessa& orgaoLoa(ElementoRemessa& orgaos, const OrgaoLoa& o, const QString& sufixo)
{
    return orgaos.filho(QStringLiteral("orgao") + sufixo)
        .valor(QStringLiteral("codigoOrgao"), o.codigo + QStringLiteral(".0000"))
        .valor(QStringLiteral("nomeOrgao"), o.legislativo ? QStringLiteral("LEGISLATIVO") : QStringLiteral("EXECUTIVO"))
        .filho(QStringLiteral("unidades") + sufixo);
}

ElementoRemessa& unidadeLoa(ElementoRemessa& unidades, const QString& u, const std::map<QString, QString>& nomes,
                            const QString& sufixo)
{
    return unidades.filho(QStringLiteral("unidade") + sufixo)
        .valor(QStringLiteral("codigoUnidadeGestora"), codigoUnidadeA06(u))
        .valor(QStringLiteral("nomeUnidadeGestora"), nomeOuTraco(nomes, u));
}

// What the programme annexes read besides the listing's rows.
struct NomesLoa {
    std::map<QString, QString> unidades, programas, acoes;
    // The proposal by unit, function, subfunction, programme and OV.
    std::map<std::tuple<QString, QString, QString, QString, QString>, Currency> ov;
};

// Annexes 06 to 08 share their function, subfunction and programme heads:
// one level of the three trees at a time, in the order 06, 07, 08.
using TresAnexos = std::array<ElementoRemessa*, 3>;
const char* const kSufixos06a08[] = {"A06", "A07", "A08"};

// The element `nome` with its code under each parent; with `lista`, the
// (still empty) list inside it, else the element itself.
TresAnexos filhosLoa(const TresAnexos& pais, const char* nome, const char* elementoCodigo, const QString& codigo,
                     const char* lista)
{
    TresAnexos filhos{};
    for (std::size_t k = 0; k < 3; ++k) {
        const QString s = QString::fromLatin1(kSufixos06a08[k]);
        filhos[k] = &pais[k]->filho(QString::fromLatin1(nome) + s).valor(QString::fromLatin1(elementoCodigo), codigo);
        if (lista)
            filhos[k] = &filhos[k]->filho(QString::fromLatin1(lista) + s);
    }
    return filhos;
}

// The actions of one programme in annex 06, their sums in 07 and the
// proposal by OV in 08.
void programaLoa(const TresAnexos& programa, const std::vector<const LinhaRelLoa*>& linhasAcao,
                 const std::tuple<QString, QString, QString, QString>& chave, const NomesLoa& n)
{
    ElementoRemessa& acoes = programa[0]->filho(QStringLiteral("acoesA06"));
    Currency projeto, atividade;
    for (const LinhaRelLoa* a : linhasAcao) {
        projeto += a->v1.value_or(Currency());
        atividade += a->v2.value_or(Currency());
        ElementoRemessa& acao = acoes.filho(QStringLiteral("acaoA06"));
        acao.valor(QStringLiteral("codigoAcao"), a->acao);
        if (const auto nome = n.acoes.find(a->acao.trimmed()); nome != n.acoes.end())
            acao.valor(QStringLiteral("nomeAcao"), nome->second);
        acao.valor(QStringLiteral("valorProjeto"), a->v1 ? centavosRemessa(*a->v1) : QStringLiteral(" 0 "))
            .valor(QStringLiteral("valorAtividade"), a->v2 ? centavosRemessa(*a->v2) : QStringLiteral(" 0 "));
    }
    programa[1]
        ->valor(QStringLiteral("valorProjeto"), centavosRemessa(projeto))
        .valor(QStringLiteral("valorAtividade"), centavosRemessa(atividade));
    const auto somaOv = [&](const char* tipo) {
        const auto& [u, f, sf, p] = chave;
        const auto it = n.ov.find({u.trimmed(), f, sf, p, QString::fromLatin1(tipo)});
        return it == n.ov.end() ? Currency() : it->second;
    };
    programa[2]
        ->valor(QStringLiteral("valorOrdinario"), centavosRemessa(somaOv("O")))
        .valor(QStringLiteral("valorVinculado"), centavosRemessa(somaOv("V")));
}

// Annexes 06 to 08 in one pass over the listing's detail rows: 06 by organ
// and unit, 07 and 08 the functions of every unit in one list.
std::array<ElementoRemessa, 3> anexos06a08(const std::vector<OrgaoLoa>& orgaos,
                                           const std::vector<LinhaRelLoa>& linhas108, const NomesLoa& n)
{
    // unit -> function -> subfunction -> programme -> action rows
    std::map<QString, std::map<QString, std::map<QString, std::map<QString, std::vector<const LinhaRelLoa*>>>>> arvore;
    std::set<QString> todasUnidades;
    for (const LinhaRelLoa& l : linhas108) {
        todasUnidades.insert(l.orgao);
        if (detalhe108(l))
            arvore[l.orgao][l.funcao][l.subfuncao][l.programa].push_back(&l);
    }
    std::array<ElementoRemessa, 3> anexos{ElementoRemessa(QStringLiteral("anexo06")),
                                          ElementoRemessa(QStringLiteral("anexo07")),
                                          ElementoRemessa(QStringLiteral("anexo08"))};
    ElementoRemessa& orgaos06 = anexos[0].filho(QStringLiteral("orgaosA06"));
    ElementoRemessa& funcoes07 = anexos[1].filho(QStringLiteral("funcoesA07"));
    ElementoRemessa& funcoes08 = anexos[2].filho(QStringLiteral("funcoesA08"));
    for (const OrgaoLoa& o : orgaos) {
        ElementoRemessa& unidades = orgaoLoa(orgaos06, o, QStringLiteral("A06"));
        for (const QString& u : todasUnidades) {
            if (!u.startsWith(o.codigo))
                continue;
            ElementoRemessa& funcoes06 =
                unidadeLoa(unidades, u, n.unidades, QStringLiteral("A06")).filho(QStringLiteral("funcoesA06"));
            for (auto& [f, subfuncoes] : arvore[u]) {
                const TresAnexos porSubfuncao =
                    filhosLoa({&funcoes06, &funcoes07, &funcoes08}, "funcao", "codigoFuncao", f, "subfuncoes");
                for (auto& [sf, prog] : subfuncoes) {
                    const TresAnexos porPrograma =
                        filhosLoa(porSubfuncao, "subfuncao", "codigoSubfuncao", sf, "programas");
                    for (auto& [p, linhasAcao] : prog) {
                        std::stable_sort(linhasAcao.begin(), linhasAcao.end(),
                                         [](const LinhaRelLoa* x, const LinhaRelLoa* y) { return x->acao < y->acao; });
                        const TresAnexos programa = filhosLoa(porPrograma, "programa", "codigoPrograma", p, nullptr);
                        for (ElementoRemessa* e : programa)
                            e->valor(QStringLiteral("nomePrograma"), nomeOuTraco(n.programas, p));
                        programaLoa(programa, linhasAcao, {u, f, sf, p}, n);
                    }
                }
            }
        }
    }
    return anexos;
}

ElementoRemessa anexo09(const std::vector<OrgaoLoa>& orgaos, const std::vector<LinhaRelLoa>& linhas110,
                        const std::map<QString, QString>& unidades)
{
    std::map<QString, std::map<QString, Currency>> porUnidade;
    for (const LinhaRelLoa& l : linhas110)
        porUnidade[l.orgao].emplace(l.funcao.trimmed(), l.v1.value_or(Currency()));
    ElementoRemessa anexo(QStringLiteral("anexo09"));
    ElementoRemessa& lista = anexo.filho(QStringLiteral("orgaosA09"));
    for (const OrgaoLoa& o : orgaos) {
        ElementoRemessa& unidadesOrgao = orgaoLoa(lista, o, QStringLiteral("A09"));
        for (const auto& [u, funcoes] : porUnidade) {
            if (!u.startsWith(o.codigo))
                continue;
            ElementoRemessa& unidade = unidadeLoa(unidadesOrgao, u, unidades, QStringLiteral("A09"));
            for (const FuncaoAnexo09& fa : funcoesAnexo09()) {
                const auto it = funcoes.find(QString::fromLatin1(fa.funcao));
                unidade.valor(QString::fromLatin1(fa.elemento),
                              it == funcoes.end() ? QStringLiteral("0") : centavosRemessa(it->second));
            }
        }
    }
    return anexo;
}

// Annex 01: each category's amount from the listing by economic category.
ElementoRemessa anexo01(const std::vector<LinhaRelLoa>& linhas103)
{
    ElementoRemessa anexo(QStringLiteral("anexo01"));
    for (const CategoriaA01& c : kAnexo01) {
        std::optional<Currency> v;
        const QString chave = QString::fromLatin1(c.chave);
        if (!chave.isEmpty())
            for (const LinhaRelLoa& l : linhas103)
                if ((c.despesa ? l.ref2 : l.ref1) == chave) {
                    v = c.coluna == 1 ? l.v1 : c.coluna == 3 ? l.v3 : l.v5;
                    break;
                }
        anexo.valor(QString::fromLatin1(c.elemento), centavosOuZero(v));
    }
    return anexo;
}

// Annex 02: the expense summary's rows and the forecast revenue.
ElementoRemessa anexo02(db::Database& banco, const std::vector<LinhaRelLoa>& linhas107)
{
    ElementoRemessa anexo(QStringLiteral("anexo02"));
    ElementoRemessa& despesas = anexo.filho(QStringLiteral("despesasA02"));
    for (const LinhaRelLoa& l : linhas107)
        despesas.filho(QStringLiteral("despesaA02"))
            .valor(QStringLiteral("codigoDespesa"), l.ndesp.left(8))
            .valor(QStringLiteral("valorDespesa"), l.v1 ? centavosRemessa(*l.v1) : QString());
    ElementoRemessa& receitas = anexo.filho(QStringLiteral("receitasA02"));
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, VALORANO1PPA, VALORANO1PPA_RED from TBRECFOR order by CODIGO"));
    for (q.open(); !q.eof(); q.next())
        receitas.filho(QStringLiteral("receitaA02"))
            .valor(QStringLiteral("codigoReceita"), q.field(0).asString())
            .valor(QStringLiteral("valorReceita"), centavosRemessa(q.field(1).asCurrency() + q.field(2).asCurrency()));
    return anexo;
}

NomesLoa lerNomesLoa(db::Database& banco, const QString& ano)
{
    NomesLoa n;
    n.unidades = lerDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBORGAO"));
    n.programas = lerDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBPROGRAMA"));
    n.acoes = lerDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBACAO"));
    db::Query q(banco);
    q.setSql(QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, OV, sum(VL_PROPOSTA) from TBLOADESPESAS "
                            "where ANOLOA = :ano group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, OV"));
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    for (; !q.eof(); q.next())
        n.ov[{q.field(0).asString().trimmed(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
              q.field(4).asString().trimmed()}] += q.field(5).asCurrency();
    return n;
}

// The LOA year of TBNOTAS; refused when it has no proposal.
QString anoLoaComProposta(db::Database& banco)
{
    db::Query notas(banco);
    notas.setSql(QStringLiteral("select first 1 ANOLOA from TBNOTAS"));
    notas.open();
    const QString ano = notas.eof() ? QString() : notas.field(0).asString().trimmed();
    // Without the proposal of the LOA year every amount of the file would be
    // zero: a budget law the court would take as empty.
    if (ano.isEmpty() ||
        banco.value(
                 QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = :ano and VL_PROPOSTA is not null"),
                 {{QStringLiteral("ano"), ano}})
                .asInteger() == 0)
        throw FalhaArquivo(kMsgLoaSemProposta.arg(ano.isEmpty() ? QStringLiteral("?") : ano));
    return ano;
}

} // namespace

void GerarSIAI_LOA_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados,
                            const QString& operador, const std::function<void(const QString&)>& avisar)
{
    const QString ano = anoLoaComProposta(banco);
    db::Query semFonte(banco);
    semFonte.setSql(QStringLiteral("select first 1 1 from TBLOARECEITA where FONTE = '--' and ANOLOA = :ano"));
    semFonte.bind(QStringLiteral("ano"), ano);
    semFonte.open();
    if (!semFonte.eof() && avisar)
        avisar(kMsgReceitaSemFonteLoa);

    const QString ordemRel = QStringLiteral("REL, TIPO, SIT");
    GerarDemonstrativoCategoriaEconomica(banco, QStringLiteral("103"), ano, kModoProposta, operador);
    const std::vector<LinhaRelLoa> linhas103 = lerRelLoa(banco, QStringLiteral("103"), operador, ordemRel);

    // The expense summary is the LOA screen's report "107", rebuilt here so
    // the file never depends on what was printed there last.
    PedidoEmissaoLOA pedido;
    pedido.anoLOA = ano;
    pedido.competencia = dados.competencia;
    pedido.operador = operador;
    gerarRelatorioLOA(banco, QStringLiteral("107"), pedido);
    const std::vector<LinhaRelLoa> linhas107 = lerRelLoa(banco, QStringLiteral("107"), operador, ordemRel);

    // A failed build of this listing leaves the programme annexes without
    // organs; the rest of the file still goes.
    try {
        GerarDemonstrativoOrgaoFuncaoPrograma(banco, QStringLiteral("108"), ano, kModoProposta, operador);
    } catch (const std::exception&) {}
    const std::vector<LinhaRelLoa> linhas108 = lerRelLoa(banco, QStringLiteral("108"), operador, ordemRel);
    GerarDemonstrativoOrgaoFuncao(banco, QStringLiteral("110"), ano, kModoProposta, operador);
    const std::vector<LinhaRelLoa> linhas110 =
        lerRelLoa(banco, QStringLiteral("110"), operador, QStringLiteral("ORGAO, FUNCAO"));

    const NomesLoa nomes = lerNomesLoa(banco, ano);
    const std::vector<OrgaoLoa> orgaos =
        listaOrgaosLoa(linhas108, lerDescricoes(banco, QStringLiteral("select CODIGO, PODER from TBORGAO")));

    RemessaXML r(pasta, QStringLiteral("loa.xml"), dados, TipoRemessa::Loa, kLeiauteLoa);
    r.escrever(anexo01(linhas103));
    r.escrever(anexo02(banco, linhas107));
    for (const ElementoRemessa& anexo : anexos06a08(orgaos, linhas108, nomes))
        r.escrever(anexo);
    r.escrever(anexo09(orgaos, linhas110, nomes.unidades));
    r.concluir();

    banco.execute(QStringLiteral("delete from TBREL01 where OPERADOR = :op and REL in ('103', '108', '110')"),
                  {{"op", operador}});
}

} // namespace tavrin
