#include "exports/siai/LoaXML_2020.h"

#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/TrabalhoLOA.h"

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

QString elemento(const QString& recuo, const QString& tag, const QString& conteudo)
{
    return recuo + u'<' + tag + u'>' + conteudo + QStringLiteral("</") + tag + u'>';
}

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
    return it == nomes.end() ? kSemNomeXML : RemessaXML::valor(it->second);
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

void abrirOrgao(RemessaXML& r, const OrgaoLoa& o, const QString& sufixo)
{
    r.linha(QStringLiteral("      <orgao%1>").arg(sufixo));
    r.linha(elemento(QStringLiteral("        "), QStringLiteral("codigoOrgao"), o.codigo + QStringLiteral(".0000")));
    r.linha(elemento(QStringLiteral("        "), QStringLiteral("nomeOrgao"),
                     o.legislativo ? QStringLiteral("LEGISLATIVO") : QStringLiteral("EXECUTIVO")));
    r.linha(QStringLiteral("        <unidades%1>").arg(sufixo));
}

void abrirUnidade(RemessaXML& r, const QString& u, const std::map<QString, QString>& nomes, const QString& sufixo)
{
    r.linha(QStringLiteral("        <unidade%1>").arg(sufixo));
    r.linha(elemento(QStringLiteral("          "), QStringLiteral("codigoUnidadeGestora"), codigoUnidadeA06(u)));
    r.linha(elemento(QStringLiteral("          "), QStringLiteral("nomeUnidadeGestora"), nomeOuTraco(nomes, u)));
}

// Annexes 06 to 08 in one pass over the listing's detail rows; 07 and 08 are
// collected and written after 06.
void escreverAnexos06a08(RemessaXML& r, const std::vector<OrgaoLoa>& orgaos, const std::vector<LinhaRelLoa>& linhas108,
                         const std::map<QString, QString>& unidades, const std::map<QString, QString>& programas,
                         const std::map<QString, QString>& acoes,
                         const std::map<std::tuple<QString, QString, QString, QString, QString>, Currency>& ov)
{
    // unit -> function -> subfunction -> programme -> action rows
    std::map<QString, std::map<QString, std::map<QString, std::map<QString, std::vector<const LinhaRelLoa*>>>>> arvore;
    std::set<QString> todasUnidades;
    for (const LinhaRelLoa& l : linhas108) {
        todasUnidades.insert(l.orgao);
        if (detalhe108(l))
            arvore[l.orgao][l.funcao][l.subfuncao][l.programa].push_back(&l);
    }
    for (auto& [u, f] : arvore)
        for (auto& [fc, s] : f)
            for (auto& [sc, p] : s)
                for (auto& [pc, a] : p)
                    std::stable_sort(a.begin(), a.end(),
                                     [](const LinhaRelLoa* x, const LinhaRelLoa* y) { return x->acao < y->acao; });

    QStringList a07, a08;
    auto tres = [&](const QString& linha06, const QString& linha07, const QString& linha08) {
        r.linha(linha06);
        a07 << linha07;
        a08 << linha08;
    };
    const QString r11 = QString(11, u' '), r13 = QString(13, u' '), r15 = QString(15, u' '), r17 = QString(17, u' '),
                  r19 = QString(19, u' '), r21 = QString(21, u' '), r23 = QString(23, u' ');
    auto tag = [](const QString& recuo, const char* nome, const QString& sufixo, bool fecha = false) {
        return recuo + (fecha ? QStringLiteral("</") : QStringLiteral("<")) + QString::fromLatin1(nome) + sufixo + u'>';
    };

    r.linha(QStringLiteral("  <anexo06>"));
    r.linha(QStringLiteral("    <orgaosA06>"));
    for (const OrgaoLoa& o : orgaos) {
        abrirOrgao(r, o, QStringLiteral("A06"));
        for (const QString& u : todasUnidades) {
            if (!u.startsWith(o.codigo))
                continue;
            abrirUnidade(r, u, unidades, QStringLiteral("A06"));
            r.linha(QStringLiteral("          <funcoesA06>"));
            for (const auto& [f, subfuncoes] : arvore[u]) {
                for (const char* n : {"A06", "A07", "A08"}) {
                    const QString s = QString::fromLatin1(n);
                    const QStringList linhas = {tag(r11, "funcao", s),
                                                elemento(QString(12, u' '), QStringLiteral("codigoFuncao"), f),
                                                tag(r13, "subfuncoes", s)};
                    if (s == QLatin1String("A06"))
                        for (const QString& l : linhas)
                            r.linha(l);
                    else
                        (s == QLatin1String("A07") ? a07 : a08) << linhas;
                }
                for (const auto& [sf, prog] : subfuncoes) {
                    const QString linhaSf = elemento(r17, QStringLiteral("codigoSubfuncao"), sf);
                    tres(tag(r15, "subfuncao", QStringLiteral("A06")), tag(r15, "subfuncao", QStringLiteral("A07")),
                         tag(r15, "subfuncao", QStringLiteral("A08")));
                    tres(linhaSf, linhaSf, linhaSf);
                    tres(tag(r17, "programas", QStringLiteral("A06")), tag(r17, "programas", QStringLiteral("A07")),
                         tag(r17, "programas", QStringLiteral("A08")));
                    for (const auto& [p, linhasAcao] : prog) {
                        const QString linhaP = elemento(r19, QStringLiteral("codigoPrograma"), p);
                        const QString nomeP = elemento(r19, QStringLiteral("nomePrograma"), nomeOuTraco(programas, p));
                        tres(tag(r17, "programa", QStringLiteral("A06")), tag(r17, "programa", QStringLiteral("A07")),
                             tag(r17, "programa", QStringLiteral("A08")));
                        tres(linhaP, linhaP, linhaP);
                        tres(nomeP, nomeP, nomeP);
                        r.linha(tag(r19, "acoes", QStringLiteral("A06")));
                        Currency projeto, atividade;
                        const QString codF = f, codSf = sf, codP = p;
                        const auto somaOv = [&](const char* tipo) {
                            const auto it = ov.find({u.trimmed(), codF, codSf, codP, QString::fromLatin1(tipo)});
                            return it == ov.end() ? Currency() : it->second;
                        };
                        const Currency ordinario = somaOv("O"), vinculado = somaOv("V");
                        for (const LinhaRelLoa* a : linhasAcao) {
                            projeto += a->v1.value_or(Currency());
                            atividade += a->v2.value_or(Currency());
                            r.linha(r21 + QStringLiteral("<acaoA06>"));
                            r.linha(elemento(r23, QStringLiteral("codigoAcao"), RemessaXML::valor(a->acao)));
                            const auto nome = acoes.find(a->acao.trimmed());
                            if (nome != acoes.end())
                                r.linha(elemento(r23, QStringLiteral("nomeAcao"), RemessaXML::valor(nome->second)));
                            r.linha(elemento(r23, QStringLiteral("valorProjeto"),
                                             a->v1 ? centavosRemessa(*a->v1) : QStringLiteral(" 0 ")));
                            r.linha(elemento(r23, QStringLiteral("valorAtividade"),
                                             a->v2 ? centavosRemessa(*a->v2) : QStringLiteral(" 0 ")));
                            r.linha(r21 + QStringLiteral("</acaoA06>"));
                        }
                        r.linha(tag(r19, "acoes", QStringLiteral("A06"), true));
                        r.linha(tag(r17, "programa", QStringLiteral("A06"), true));
                        a07 << elemento(r19, QStringLiteral("valorProjeto"), centavosRemessa(projeto))
                            << elemento(r19, QStringLiteral("valorAtividade"), centavosRemessa(atividade))
                            << tag(r17, "programa", QStringLiteral("A07"), true);
                        a08 << elemento(r19, QStringLiteral("valorOrdinario"), centavosRemessa(ordinario))
                            << elemento(r19, QStringLiteral("valorVinculado"), centavosRemessa(vinculado))
                            << tag(r17, "programa", QStringLiteral("A08"), true);
                    }
                    tres(tag(r17, "programas", QStringLiteral("A06"), true),
                         tag(r17, "programas", QStringLiteral("A07"), true),
                         tag(r17, "programas", QStringLiteral("A08"), true));
                    tres(tag(r15, "subfuncao", QStringLiteral("A06"), true),
                         tag(r15, "subfuncao", QStringLiteral("A07"), true),
                         tag(r15, "subfuncao", QStringLiteral("A08"), true));
                }
                tres(tag(r13, "subfuncoes", QStringLiteral("A06"), true),
                     tag(r13, "subfuncoes", QStringLiteral("A07"), true),
                     tag(r13, "subfuncoes", QStringLiteral("A08"), true));
                tres(tag(r11, "funcao", QStringLiteral("A06"), true), tag(r11, "funcao", QStringLiteral("A07"), true),
                     tag(r11, "funcao", QStringLiteral("A08"), true));
            }
            r.linha(QStringLiteral("          </funcoesA06>"));
            r.linha(QStringLiteral("        </unidadeA06>"));
        }
        r.linha(QStringLiteral("        </unidadesA06>"));
        r.linha(QStringLiteral("      </orgaoA06>"));
    }
    r.linha(QStringLiteral("    </orgaosA06>"));
    r.linha(QStringLiteral("  </anexo06>"));

    // Every line of the two collected annexes ends in CR LF like the rest of
    // the file; the empty line that closes each list stays.
    for (const auto& [n, linhas] : {std::pair{"07", &a07}, std::pair{"08", &a08}}) {
        const QString num = QString::fromLatin1(n);
        r.linha(QStringLiteral("  <anexo%1>").arg(num));
        r.linha(QStringLiteral("    <funcoesA%1>").arg(num));
        for (const QString& l : *linhas)
            r.linha(l);
        r.linha(QString());
        r.linha(QStringLiteral("    </funcoesA%1>").arg(num));
        r.linha(QStringLiteral("  </anexo%1>").arg(num));
    }
}

void escreverAnexo09(RemessaXML& r, const std::vector<OrgaoLoa>& orgaos, const std::vector<LinhaRelLoa>& linhas110,
                     const std::map<QString, QString>& unidades)
{
    std::map<QString, std::map<QString, Currency>> porUnidade;
    for (const LinhaRelLoa& l : linhas110)
        porUnidade[l.orgao].emplace(l.funcao.trimmed(), l.v1.value_or(Currency()));
    r.linha(QStringLiteral("  <anexo09>"));
    r.linha(QStringLiteral("    <orgaosA09>"));
    for (const OrgaoLoa& o : orgaos) {
        abrirOrgao(r, o, QStringLiteral("A09"));
        for (const auto& [u, funcoes] : porUnidade) {
            if (!u.startsWith(o.codigo))
                continue;
            abrirUnidade(r, u, unidades, QStringLiteral("A09"));
            for (const FuncaoAnexo09& fa : funcoesAnexo09()) {
                const auto it = funcoes.find(QString::fromLatin1(fa.funcao));
                r.linha(elemento(QString(10, u' '), QString::fromLatin1(fa.elemento),
                                 it == funcoes.end() ? QStringLiteral("0") : centavosRemessa(it->second)));
            }
            r.linha(QStringLiteral("        </unidadeA09>"));
        }
        r.linha(QStringLiteral("        </unidadesA09>"));
        r.linha(QStringLiteral("      </orgaoA09>"));
    }
    r.linha(QStringLiteral("    </orgaosA09>"));
    r.linha(QStringLiteral("  </anexo09>"));
}

} // namespace

void GerarSIAI_LOA_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados,
                            const QString& operador, const std::function<void(const QString&)>& avisar)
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

    const auto unidades = lerDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBORGAO"));
    const auto poderes = lerDescricoes(banco, QStringLiteral("select CODIGO, PODER from TBORGAO"));
    const auto programas = lerDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBPROGRAMA"));
    const auto acoes = lerDescricoes(banco, QStringLiteral("select CODIGO, DESCR from TBACAO"));
    std::map<std::tuple<QString, QString, QString, QString, QString>, Currency> ov;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, OV, sum(VL_PROPOSTA) from TBLOADESPESAS "
                                "where ANOLOA = :ano group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, OV"));
        q.bind(QStringLiteral("ano"), ano);
        q.open();
        for (; !q.eof(); q.next())
            ov[{q.field(0).asString().trimmed(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                q.field(4).asString().trimmed()}] += q.field(5).asCurrency();
    }
    const std::vector<OrgaoLoa> orgaos = listaOrgaosLoa(linhas108, poderes);

    RemessaXML r(pasta, QStringLiteral("loa.xml"), dados, TipoRemessa::Loa);

    r.linha(QStringLiteral("  <anexo01>"));
    for (const CategoriaA01& c : kAnexo01) {
        std::optional<Currency> v;
        const QString chave = QString::fromLatin1(c.chave);
        if (!chave.isEmpty())
            for (const LinhaRelLoa& l : linhas103)
                if ((c.despesa ? l.ref2 : l.ref1) == chave) {
                    v = c.coluna == 1 ? l.v1 : c.coluna == 3 ? l.v3 : l.v5;
                    break;
                }
        r.linha(elemento(QStringLiteral("    "), QString::fromLatin1(c.elemento), centavosOuZero(v)));
    }
    r.linha(QStringLiteral("  </anexo01>"));

    r.linha(QStringLiteral("  <anexo02>"));
    r.linha(QStringLiteral("   <despesasA02>"));
    for (const LinhaRelLoa& l : linhas107) {
        r.linha(QStringLiteral("    <despesaA02>"));
        r.linha(
            elemento(QStringLiteral("      "), QStringLiteral("codigoDespesa"), RemessaXML::valor(l.ndesp.left(8))));
        r.linha(elemento(QStringLiteral("      "), QStringLiteral("valorDespesa"),
                         l.v1 ? centavosRemessa(*l.v1) : QString()));
        r.linha(QStringLiteral("    </despesaA02>"));
    }
    r.linha(QStringLiteral("   </despesasA02>"));
    r.linha(QStringLiteral("   <receitasA02>"));
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO, VALORANO1PPA, VALORANO1PPA_RED from TBRECFOR order by CODIGO"));
        q.open();
        for (; !q.eof(); q.next()) {
            r.linha(QStringLiteral("    <receitaA02>"));
            r.linha(elemento(QStringLiteral("      "), QStringLiteral("codigoReceita"),
                             RemessaXML::valor(q.field(0).asString())));
            r.linha(elemento(QStringLiteral("      "), QStringLiteral("valorReceita"),
                             centavosRemessa(q.field(1).asCurrency() + q.field(2).asCurrency())));
            r.linha(QStringLiteral("    </receitaA02>"));
        }
    }
    r.linha(QStringLiteral("   </receitasA02>"));
    r.linha(QStringLiteral("  </anexo02>"));

    escreverAnexos06a08(r, orgaos, linhas108, unidades, programas, acoes, ov);
    escreverAnexo09(r, orgaos, linhas110, unidades);
    r.concluir();

    banco.execute(QStringLiteral("delete from TBREL01 where OPERADOR = :op and REL in ('103', '108', '110')"),
                  {{"op", operador}});
}

} // namespace tavrin
