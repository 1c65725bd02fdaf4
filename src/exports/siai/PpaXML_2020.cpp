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

} // namespace

void GerarSIAI_PPA_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados,
                            const QString& unidadeGestora)
{
    const QString ano = dados.competencia.mid(2, 4);
    db::Query notas(banco);
    notas.setSql(QStringLiteral("select first 1 ANO1PPA, ANO4PPA, PERIODOLOA from TBNOTAS"));
    notas.open();
    const QString ano1 = notas.eof() ? QString() : notas.field(0).asString();
    const QString ano4 = notas.eof() ? QString() : notas.field(1).asString();
    const QString periodo = notas.eof() ? QString() : notas.field(2).asString().trimmed();
    bool numero = false;
    const int periodoLoa = periodo.toInt(&numero);
    if (!numero || periodoLoa < 1 || periodoLoa > 4)
        throw PeriodoLoaInvalido(periodo);
    const QString colunaAno = QStringLiteral("VL_ANO_0%1").arg(periodoLoa);

    db::Query empresa(banco);
    empresa.setSql(QStringLiteral("select first 1 UND_GESTORA, RAZSOC, NOMERESUMIDO from TBEMPRESA "
                                  "where UND_GESTORA = :u"));
    empresa.bind(QStringLiteral("u"), unidadeGestora);
    empresa.open();
    const QString undGestora = RemessaXML::valor(empresa.eof() ? QString() : empresa.field(0).asString());
    const QString razao = RemessaXML::valor(empresa.eof() ? QString() : empresa.field(1).asString());
    const QString resumido = RemessaXML::valor(empresa.eof() ? QString() : empresa.field(2).asString());

    std::map<QString, ProgramaPpa> programas;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO, DESCR, PUB_ALVO, OBJMILENIO, TIPO from TBPROGRAMA"));
        for (q.open(); !q.eof(); q.next())
            programas[q.field(0).asString()] = {q.field(1).asString(), q.field(2).asString(),
                                                int(q.field(3).asInteger()), int(q.field(4).asInteger())};
    }
    std::map<QString, std::vector<IndicadorPpa>> indicadores;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select PROGRAMA, DESCRICAO, UND_MEDIDA, DATA, INDICE_APURACAO, INDICE_DESEJADO "
                                "from TBINDICADORES_PROGRAMA order by CODIGO"));
        for (q.open(); !q.eof(); q.next())
            indicadores[q.field(0).asString()].push_back({q.field(1).asString(), q.field(2).asString(),
                                                          q.field(3).asDate(), q.field(4).asCurrency(),
                                                          q.field(5).asCurrency()});
    }
    // The sphere of a programme: FS of its first budget line of the year.
    std::map<QString, QString> esferas;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select PROGRAMA, FS from TBLOADESPESAS where ANOLOA = :ano "
                                "order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"));
        q.bind(QStringLiteral("ano"), ano);
        for (q.open(); !q.eof(); q.next())
            esferas.try_emplace(q.field(0).asString(), q.field(1).asString());
    }
    std::map<QString, Currency> valorPrograma;
    std::map<std::pair<QString, QString>, Currency> valorAcao;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select PROGRAMA, ACAO, coalesce(sum(%1), 0) from DESPESA group by PROGRAMA, ACAO")
                     .arg(colunaAno));
        for (q.open(); !q.eof(); q.next()) {
            valorPrograma[q.field(0).asString()] += q.field(2).asCurrency();
            valorAcao[{q.field(0).asString(), q.field(1).asString()}] = q.field(2).asCurrency();
        }
    }

    db::Query d(banco);
    d.setSql(QStringLiteral(
        "select d.PROGRAMA, d.ACAO, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, a.DESCR, a.DESCRICAOMETA, a.MEDIDA, a.TIPO, "
        "o.DESCR from DESPESA d left join TBACAO a on a.CODIGO = d.ACAO left join TBORGAO o on o.CODIGO = d.ORGAO "
        "order by d.PROGRAMA, d.ACAO"));
    d.open();

    RemessaXML r(pasta, QStringLiteral("ppa.xml"), dados, TipoRemessa::Ppa);
    auto v = [](const QString& s) { return RemessaXML::valor(s); };
    const QString inicio = v(ano1) + QStringLiteral("-01-01");
    const QString termino = v(ano4) + QStringLiteral("-12-31");
    r.linha(QStringLiteral("  <programas>"));
    QString atual;
    bool aberto = false;
    for (; !d.eof(); d.next()) {
        const QString programa = d.field(0).asString();
        if (!aberto || programa != atual) {
            if (aberto) {
                r.linha(QStringLiteral("      </acoes>"));
                r.linha(QStringLiteral("    </programa>"));
            }
            atual = programa;
            aberto = true;
            // A programme missing from its table gives empty values.
            const auto achado = programas.find(programa);
            const ProgramaPpa p = achado == programas.end() ? ProgramaPpa{} : achado->second;
            r.linha(QStringLiteral("    <programa>"));
            r.linha(QStringLiteral("    <codigoPrograma>") + (achado == programas.end() ? QString() : v(programa)) +
                    QStringLiteral("</codigoPrograma>"));
            r.linha(QStringLiteral("      <nomePrograma>") + v(p.descricao) + QStringLiteral("</nomePrograma>"));
            r.linha(QStringLiteral("      <codigoOrgao>") + undGestora + QStringLiteral("</codigoOrgao>"));
            r.linha(QStringLiteral("      <nomeOrgao>") + razao + QStringLiteral("</nomeOrgao>"));
            if (p.objetivo >= 1 && p.objetivo <= 9)
                r.linha(QStringLiteral("      <objetivo>") + texto(kObjetivos[p.objetivo - 1]) +
                        QStringLiteral("</objetivo>"));
            r.linha(QStringLiteral("      <metas>") + v(p.descricao) + QStringLiteral("</metas>"));
            r.linha(QStringLiteral("      <publicoAlvo>") + v(p.publicoAlvo) + QStringLiteral("</publicoAlvo>"));
            if (p.tipo >= 1 && p.tipo <= 3)
                r.linha(QStringLiteral("      <tipoPrograma>") + texto(kTiposPrograma[p.tipo - 1]) +
                        QStringLiteral("</tipoPrograma>"));
            r.linha(QStringLiteral("      <dataInicio>") + inicio + QStringLiteral("</dataInicio>"));
            r.linha(QStringLiteral("      <dataTermino>") + termino + QStringLiteral("</dataTermino>"));
            r.linha(QStringLiteral("      <justificativa>") + v(p.descricao) + QStringLiteral("</justificativa>"));
            const auto fs = esferas.find(programa);
            r.linha(fs != esferas.end() && fs->second == QLatin1String("F")
                        ? QStringLiteral("      <esferaOrcamentaria>FISCAL</esferaOrcamentaria>")
                        : QStringLiteral("      <esferaOrcamentaria>SEGURIDADE SOCIAL</esferaOrcamentaria>"));
            r.linha(QStringLiteral("      <fonteFinanciamento>"));
            r.linha(QStringLiteral("        <valorFonteMunicipal>0</valorFonteMunicipal>"));
            r.linha(QStringLiteral("        <valorFonteEstadual>0</valorFonteEstadual>"));
            r.linha(QStringLiteral("        <valorFonteFederal>0</valorFonteFederal>"));
            r.linha(QStringLiteral("        <valorFonteOperacaoCredito>0</valorFonteOperacaoCredito>"));
            r.linha(QStringLiteral("        <valorFonteOutros>") + inteiroRemessa(valorPrograma[programa]) +
                    QStringLiteral("</valorFonteOutros>"));
            r.linha(QStringLiteral("      </fonteFinanciamento>"));
            r.linha(QStringLiteral("      <indicadoresPrograma>"));
            r.linha(QStringLiteral("        <indicadores>"));
            for (const IndicadorPpa& i : indicadores[programa]) {
                r.linha(QStringLiteral("          <indicador>"));
                r.linha(QStringLiteral("            <nomeIndicador>") + v(i.descricao) +
                        QStringLiteral("</nomeIndicador>"));
                r.linha(QStringLiteral("            <unidadeMedida>") + v(i.medida) +
                        QStringLiteral("</unidadeMedida>"));
                r.linha(QStringLiteral("            <dataMedida>") +
                        (i.data.isValid() ? i.data.toString(QStringLiteral("yyyy-MM-dd"))
                                          : ano + QStringLiteral("-12-31")) +
                        QStringLiteral("</dataMedida>"));
                r.linha(QStringLiteral("            <valorAuferidoIndicador>") + decimalRemessa(i.apuracao) +
                        QStringLiteral("</valorAuferidoIndicador>"));
                r.linha(QStringLiteral("            <valorEstimadoIndicador>") + decimalRemessa(i.desejado) +
                        QStringLiteral("</valorEstimadoIndicador>"));
                r.linha(QStringLiteral("          </indicador>"));
            }
            r.linha(QStringLiteral("        </indicadores>"));
            r.linha(QStringLiteral("      </indicadoresPrograma>"));
            r.linha(QStringLiteral("      <acoes>"));
        }
        const QString acao = d.field(1).asString();
        const QString funcao = d.field(3).asString();
        const QString subfuncao = d.field(4).asString();
        r.linha(QStringLiteral("        <acao>"));
        r.linha(QStringLiteral("          <codigoAcao>") + v(acao) + QStringLiteral("</codigoAcao>"));
        r.linha(QStringLiteral("          <nomeAcao>") + v(d.field(5).asString()) + QStringLiteral("</nomeAcao>"));
        r.linha(QStringLiteral("          <codigoUnidadeGestora>") + undGestora +
                QStringLiteral("</codigoUnidadeGestora>"));
        r.linha(QStringLiteral("          <nomeUnidadeGestora>") + resumido + QStringLiteral("</nomeUnidadeGestora>"));
        r.linha(QStringLiteral("          <codigoUnidadeOrcamentaria>") + v(d.field(2).asString()) +
                QStringLiteral("</codigoUnidadeOrcamentaria>"));
        r.linha(QStringLiteral("          <nomeUnidadeOrcamentaria>") + v(d.field(9).asString()) +
                QStringLiteral("</nomeUnidadeOrcamentaria>"));
        r.linha(QStringLiteral("          <objetivo>") + v(d.field(5).asString()) + QStringLiteral("</objetivo>"));
        r.linha(QStringLiteral("          <meta>") + v(d.field(6).asString()) + QStringLiteral("</meta>"));
        r.linha(QStringLiteral("          <unidadeMedidaMeta>") + v(d.field(7).asString()) +
                QStringLiteral("</unidadeMedidaMeta>"));
        r.linha(QStringLiteral("          <valorMeta>") + inteiroRemessa(valorAcao[{programa, acao}]) +
                QStringLiteral("</valorMeta>"));
        const QString tipo = tipoAcao(d.field(8).asString());
        if (!tipo.isEmpty())
            r.linha(QStringLiteral("          <tipoAcao>") + tipo + QStringLiteral("</tipoAcao>"));
        r.linha(QStringLiteral("          <dataInicio>") + inicio + QStringLiteral("</dataInicio>"));
        r.linha(QStringLiteral("          <dataTermino>") + termino + QStringLiteral("</dataTermino>"));
        r.linha(QStringLiteral("          <codigoFuncao>") +
                (funcao == QLatin1String("99") ? QStringLiteral("04") : v(funcao)) + QStringLiteral("</codigoFuncao>"));
        r.linha(QStringLiteral("          <codigoSubfuncao>") +
                (subfuncao == QLatin1String("999") ? QStringLiteral("122") : v(subfuncao)) +
                QStringLiteral("</codigoSubfuncao>"));
        r.linha(QStringLiteral("          <valorDespesaCorrenteTesouro>0</valorDespesaCorrenteTesouro>"));
        r.linha(QStringLiteral("          <valorDespesaCorrenteOutras>0</valorDespesaCorrenteOutras>"));
        r.linha(QStringLiteral("          <valorDespesaCapitalTesouro>0</valorDespesaCapitalTesouro>"));
        r.linha(QStringLiteral("          <valorDespesaCapitalOutras>0</valorDespesaCapitalOutras>"));
        r.linha(QStringLiteral("        </acao>"));
    }
    if (aberto) {
        r.linha(QStringLiteral("      </acoes>"));
        r.linha(QStringLiteral("    </programa>"));
    }
    r.linha(QStringLiteral("  </programas>"));
    r.concluir();
}

} // namespace tavrin
