#include "exports/siai/PpaXML_2020.h"

#include "db/Query.h"

#include <map>

namespace tavrin {

namespace {

struct ProgramaPpa {
    QString descricao, publicoAlvo;
    int objetivo = 0, tipo = 0;
};

struct IndicadorPpa {
    QString descricao, medida;
    QDate data;
    Currency apuracao, desejado;
};

const char* const kObjetivos[] = {
    "Acabar com a Fome e a Miséria",
    "Educação Básica de Qualidade para todos",
    "Igualdade entre Sexos e Valorização da Mulher",
    "Reduzir a Mortalidade Infantil",
    "Melhorar a Saúde das Gestantes",
    "Combater a AIDS, a Malária e outras doenças",
    "Qualidade de Vida e Respeito ao Meio Ambiente",
    "Todo Mundo trabalhando pelo Desenvolvimento",
    "Outros Objetivos",
};
const char* const kTiposPrograma[] = {"APOIO ADMINISTRATIVO", "FINALÍSTICO", "GESTÃO DE POLÍTICAS PÚBLICAS"};

QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

QString tipoAcao(const QString& tipo)
{
    if (tipo == QLatin1String("P"))
        return QStringLiteral("PROJETO");
    if (tipo == QLatin1String("A"))
        return QStringLiteral("ATIVIDADE");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("OPERAÇÃO ESPECIAL");
    return {};
}

// The programme's code stands level with the programme's own tag.
const LeiauteRemessa kLeiautePpa = {
    {.elemento = "codigoPrograma", .recuo = 0},
};

// What every programme and action of the file shares.
struct ContextoPpa {
    QString ano, inicio, termino;
    QString undGestora, razao, resumido; // TBEMPRESA of the managing unit
    std::map<QString, ProgramaPpa> programas;
    std::map<QString, std::vector<IndicadorPpa>> indicadores;
    std::map<QString, QString> esferas; // FS of the programme's first budget line of the year
    // PERIODOLOA names one of the plan's four years: only then are the
    // budget-year values written.
    bool comAnoOrcamento = false;
    std::map<QString, Currency> valorPrograma;
    std::map<std::pair<QString, QString>, Currency> valorAcao;
};

// The programme's elements up to its (still empty) list of actions, which
// it returns.
ElementoRemessa& escreverProgramaPpa(ElementoRemessa& e, const ContextoPpa& c, const QString& programa)
{
    // A programme missing from its table gives empty values.
    const auto achado = c.programas.find(programa);
    const ProgramaPpa p = achado == c.programas.end() ? ProgramaPpa{} : achado->second;
    e.valor(QStringLiteral("codigoPrograma"), achado == c.programas.end() ? QString() : programa)
        .valor(QStringLiteral("nomePrograma"), p.descricao)
        .valor(QStringLiteral("codigoOrgao"), c.undGestora)
        .valor(QStringLiteral("nomeOrgao"), c.razao);
    if (p.objetivo >= 1 && p.objetivo <= 9)
        e.valor(QStringLiteral("objetivo"), texto(kObjetivos[p.objetivo - 1]));
    e.valor(QStringLiteral("metas"), p.descricao).valor(QStringLiteral("publicoAlvo"), p.publicoAlvo);
    if (p.tipo >= 1 && p.tipo <= 3)
        e.valor(QStringLiteral("tipoPrograma"), texto(kTiposPrograma[p.tipo - 1]));
    const auto fs = c.esferas.find(programa);
    const auto valor = c.valorPrograma.find(programa);
    e.valor(QStringLiteral("dataInicio"), c.inicio)
        .valor(QStringLiteral("dataTermino"), c.termino)
        .valor(QStringLiteral("justificativa"), p.descricao)
        .valor(QStringLiteral("esferaOrcamentaria"), fs != c.esferas.end() && fs->second == QLatin1String("F")
                                                         ? QStringLiteral("FISCAL")
                                                         : QStringLiteral("SEGURIDADE SOCIAL"));
    ElementoRemessa& fontes = e.filho(QStringLiteral("fonteFinanciamento"))
                                  .valor(QStringLiteral("valorFonteMunicipal"), QStringLiteral("0"))
                                  .valor(QStringLiteral("valorFonteEstadual"), QStringLiteral("0"))
                                  .valor(QStringLiteral("valorFonteFederal"), QStringLiteral("0"))
                                  .valor(QStringLiteral("valorFonteOperacaoCredito"), QStringLiteral("0"));
    if (c.comAnoOrcamento)
        fontes.valor(QStringLiteral("valorFonteOutros"),
                     inteiroRemessa(valor == c.valorPrograma.end() ? Currency() : valor->second));
    ElementoRemessa& indicadores = e.filho(QStringLiteral("indicadoresPrograma")).filho(QStringLiteral("indicadores"));
    if (const auto lista = c.indicadores.find(programa); lista != c.indicadores.end())
        for (const IndicadorPpa& i : lista->second)
            indicadores.filho(QStringLiteral("indicador"))
                .valor(QStringLiteral("nomeIndicador"), i.descricao)
                .valor(QStringLiteral("unidadeMedida"), i.medida)
                .valor(QStringLiteral("dataMedida"), i.data.isValid() ? i.data.toString(QStringLiteral("yyyy-MM-dd"))
                                                                      : c.ano + QStringLiteral("-12-31"))
                .valor(QStringLiteral("valorAuferidoIndicador"), decimalRemessa(i.apuracao))
                .valor(QStringLiteral("valorEstimadoIndicador"), decimalRemessa(i.desejado));
    return e.filho(QStringLiteral("acoes"));
}

// One action of the current row of the DESPESA query.
void escreverAcaoPpa(ElementoRemessa& e, const ContextoPpa& c, const db::Query& d)
{
    const QString programa = d.field(0).asString();
    const QString acao = d.field(1).asString();
    const QString funcao = d.field(3).asString();
    const QString subfuncao = d.field(4).asString();
    const auto valor = c.valorAcao.find({programa, acao});
    e.valor(QStringLiteral("codigoAcao"), acao)
        .valor(QStringLiteral("nomeAcao"), d.field(5).asString())
        .valor(QStringLiteral("codigoUnidadeGestora"), c.undGestora)
        .valor(QStringLiteral("nomeUnidadeGestora"), c.resumido)
        .valor(QStringLiteral("codigoUnidadeOrcamentaria"), d.field(2).asString())
        .valor(QStringLiteral("nomeUnidadeOrcamentaria"), d.field(9).asString())
        .valor(QStringLiteral("objetivo"), d.field(5).asString())
        .valor(QStringLiteral("meta"), d.field(6).asString())
        .valor(QStringLiteral("unidadeMedidaMeta"), d.field(7).asString());
    if (c.comAnoOrcamento)
        e.valor(QStringLiteral("valorMeta"), inteiroRemessa(valor == c.valorAcao.end() ? Currency() : valor->second));
    const QString tipo = tipoAcao(d.field(8).asString());
    if (!tipo.isEmpty())
        e.valor(QStringLiteral("tipoAcao"), tipo);
    e.valor(QStringLiteral("dataInicio"), c.inicio)
        .valor(QStringLiteral("dataTermino"), c.termino)
        .valor(QStringLiteral("codigoFuncao"), funcao == QLatin1String("99") ? QStringLiteral("04") : funcao)
        .valor(QStringLiteral("codigoSubfuncao"), subfuncao == QLatin1String("999") ? QStringLiteral("122") : subfuncao)
        .valor(QStringLiteral("valorDespesaCorrenteTesouro"), QStringLiteral("0"))
        .valor(QStringLiteral("valorDespesaCorrenteOutras"), QStringLiteral("0"))
        .valor(QStringLiteral("valorDespesaCapitalTesouro"), QStringLiteral("0"))
        .valor(QStringLiteral("valorDespesaCapitalOutras"), QStringLiteral("0"));
}

// Everything the file's programmes and actions read besides the DESPESA
// rows; refused before any file is opened when the LOA period is not a
// number. A number other than 1 to 4 names none of the plan's years: the
// file is written without the budget-year values.
ContextoPpa lerContextoPpa(db::Database& banco, const DadosRemessa& dados, const QString& unidadeGestora)
{
    ContextoPpa c;
    c.ano = dados.competencia.mid(2, 4);
    db::Query notas(banco);
    notas.setSql(QStringLiteral("select first 1 ANO1PPA, ANO4PPA, PERIODOLOA from TBNOTAS"));
    notas.open();
    c.inicio = (notas.eof() ? QString() : notas.field(0).asString()) + QStringLiteral("-01-01");
    c.termino = (notas.eof() ? QString() : notas.field(1).asString()) + QStringLiteral("-12-31");
    const QString periodo = notas.eof() ? QString() : notas.field(2).asString().trimmed();
    bool numero = false;
    const int periodoLoa = periodo.toInt(&numero);
    if (!numero)
        throw PeriodoLoaInvalido(periodo);
    c.comAnoOrcamento = periodoLoa >= 1 && periodoLoa <= 4;

    db::Query empresa(banco);
    empresa.setSql(QStringLiteral("select first 1 UND_GESTORA, RAZSOC, NOMERESUMIDO from TBEMPRESA "
                                  "where UND_GESTORA = :u"));
    empresa.bind(QStringLiteral("u"), unidadeGestora);
    empresa.open();
    if (!empresa.eof()) {
        c.undGestora = empresa.field(0).asString();
        c.razao = empresa.field(1).asString();
        c.resumido = empresa.field(2).asString();
    }
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO, DESCR, PUB_ALVO, OBJMILENIO, TIPO from TBPROGRAMA"));
        for (q.open(); !q.eof(); q.next())
            c.programas[q.field(0).asString()] = {q.field(1).asString(), q.field(2).asString(),
                                                  int(q.field(3).asInteger()), int(q.field(4).asInteger())};
    }
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select PROGRAMA, DESCRICAO, UND_MEDIDA, DATA, INDICE_APURACAO, INDICE_DESEJADO "
                                "from TBINDICADORES_PROGRAMA order by CODIGO"));
        for (q.open(); !q.eof(); q.next())
            c.indicadores[q.field(0).asString()].push_back({q.field(1).asString(), q.field(2).asString(),
                                                            q.field(3).asDate(), q.field(4).asCurrency(),
                                                            q.field(5).asCurrency()});
    }
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select PROGRAMA, FS from TBLOADESPESAS where ANOLOA = :ano "
                                "order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"));
        q.bind(QStringLiteral("ano"), c.ano);
        for (q.open(); !q.eof(); q.next())
            c.esferas.try_emplace(q.field(0).asString(), q.field(1).asString());
    }
    if (c.comAnoOrcamento) {
        db::Query q(banco);
        q.setSql(QStringLiteral("select PROGRAMA, ACAO, coalesce(sum(VL_ANO_0%1), 0) from DESPESA "
                                "group by PROGRAMA, ACAO")
                     .arg(periodoLoa));
        for (q.open(); !q.eof(); q.next()) {
            c.valorPrograma[q.field(0).asString()] += q.field(2).asCurrency();
            c.valorAcao[{q.field(0).asString(), q.field(1).asString()}] = q.field(2).asCurrency();
        }
    }
    return c;
}

} // namespace

void GerarSIAI_PPA_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados,
                            const QString& unidadeGestora)
{
    const ContextoPpa c = lerContextoPpa(banco, dados, unidadeGestora);

    db::Query d(banco);
    d.setSql(QStringLiteral(
        "select d.PROGRAMA, d.ACAO, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, a.DESCR, a.DESCRICAOMETA, a.MEDIDA, a.TIPO, "
        "o.DESCR from DESPESA d left join TBACAO a on a.CODIGO = d.ACAO left join TBORGAO o on o.CODIGO = d.ORGAO "
        "order by d.PROGRAMA, d.ACAO"));
    d.open();
    ElementoRemessa programas(QStringLiteral("programas"));
    ElementoRemessa* acoes = nullptr;
    QString atual;
    for (; !d.eof(); d.next()) {
        const QString programa = d.field(0).asString();
        if (!acoes || programa != atual) {
            atual = programa;
            acoes = &escreverProgramaPpa(programas.filho(QStringLiteral("programa")), c, programa);
        }
        escreverAcaoPpa(acoes->filho(QStringLiteral("acao")), c, d);
    }

    RemessaXML r(pasta, QStringLiteral("ppa.xml"), dados, TipoRemessa::Ppa, kLeiautePpa);
    r.escrever(programas);
    r.concluir();
}

} // namespace tavrin
