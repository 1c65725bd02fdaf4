// The budget files: its structure (units, programmes, actions), the law's
// appropriations, the credit changes of the competência and the acts behind
// them, the revenue forecast, and the next year's proposal in the same
// lines. The layout years differ in which organs a unit sends and whose
// managing unit a line carries; anoOrcamento() says which rules apply.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "shell/SelecaoUnidade.h"

#include <QDate>

namespace tavrin {

namespace {

// " and <coluna> in" the unit's organs, and the legislative's with them.
QString condicaoOrgaos(const QString& coluna, bool comLegislativo)
{
    return QStringLiteral(" and %1 in ").arg(coluna) +
           (comLegislativo ? orgaosDaUnidadeELegislativo() : orgaosDaUnidade());
}

// An item is registered in the competência or later: from its first day.
const QString kDesdeCompetencia = QStringLiteral("DATACAD >= :inicioCompetencia");

// The law's (or the proposal's) appropriations of a year that name an item.
const QString kExisteDotacao =
    QStringLiteral("exists (select 1 from TBLOADESPESAS l where l.ANOLOA = :anoLoa and l.%1 is not null "
                   "and l.%2 = i.CODIGO)");

QString textoDe(const db::Query& q, const char* coluna)
{
    return q.field(QString::fromLatin1(coluna)).asString();
}

// The day's condition of the daily capture on a selection's DATA.
QString diaDaSelecao(const Dia& dia, const QString& alias = {})
{
    return dia ? QStringLiteral(" and %1DATA = :dia").arg(alias.isEmpty() ? QString() : alias + u'.') : QString();
}

void bindComum(db::Query& q, const ContextoSagres& c, const Dia& dia)
{
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.bind(QStringLiteral("unidade"), c.unidadeGestora);
    q.bind(QStringLiteral("inicioCompetencia"), QDate(c.ano().toInt(), c.competencia.left(2).toInt(), 1));
    if (dia)
        q.bind(QStringLiteral("dia"), dia->dia);
}

// A programme's or action's kind of item.
enum class Item { Programa, Acao };

QString tabela(Item i)
{
    return i == Item::Programa ? QStringLiteral("TBPROGRAMA") : QStringLiteral("TBACAO");
}

QString colunaItem(Item i)
{
    return i == Item::Programa ? QStringLiteral("PROGRAMA") : QStringLiteral("ACAO");
}

// "1" project, "2" activity, "0" any other kind (special operations).
QString tipoAcao(const QString& tipo)
{
    return tipo == u"P" ? QStringLiteral("1") : tipo == u"A" ? QStringLiteral("2") : QStringLiteral("0");
}

// The millennium goal in two digits: only the last two are kept.
QString objetivoMilenio(const db::Value& v)
{
    const QString t = v.isNull() ? QString() : v.asString().trimmed();
    return t.right(2);
}

// The programmes or actions of a file. 2020: one line per item and
// managing unit (UG_LINHA); before, one per item, of the proposal's
// appropriations, or of the competência's decrees (and in January of the
// law's appropriations and the expenses' items).
QString sqlItens(Item item, int ano, bool ploa, bool janeiro, const Dia& dia)
{
    const QString coluna = colunaItem(item);
    const QString valor = ploa ? QStringLiteral("VL_PROPOSTA") : QStringLiteral("VL_LEIATUAL");
    const QString decretos = QStringLiteral("select d.%1 from TBDECRETO d where d.MMAA = :competencia "
                                            "and d.TIPO in (%2)%3 and d.%1 in (select CODIGO from %4 where %5)")
                                 .arg(coluna, ano == 2020 ? QStringLiteral("'E', 'X'") : QStringLiteral("'E'"),
                                      diaDaSelecao(dia, QStringLiteral("d")), tabela(item), kDesdeCompetencia);
    const QString objetivo = item == Item::Programa
                                 ? QStringLiteral(", (select first 1 b.DESCRICAO from TBOBJETIVO_PROGRAMA b "
                                                  "where b.PROGRAMA = i.CODIGO order by b.CODIGO) OBJETIVO")
                                 : QString();
    if (ano == 2020) {
        // One line per item and managing unit: of the law's
        // appropriations in January, of the competência's special and
        // extraordinary credits otherwise.
        const QString pares =
            janeiro ? QStringLiteral("select l.%1 ITEM, o.UND_GESTORA from TBLOADESPESAS l join TBORGAO o on "
                                     "o.CODIGO = l.ORGAO where l.ANOLOA = :anoLoa and l.VL_LEIATUAL is not null")
                          .arg(coluna)
                    : QStringLiteral("select d.%1 ITEM, o.UND_GESTORA from TBDECRETO d join TBORGAO o on "
                                     "o.CODIGO = d.ORGAO where d.MMAA = :competencia and d.TIPO in ('E', 'X')%2 "
                                     "and d.%1 in (select CODIGO from %3 where %4)")
                          .arg(coluna, diaDaSelecao(dia, QStringLiteral("d")), tabela(item), kDesdeCompetencia);
        return QStringLiteral("select p.UND_GESTORA UG_LINHA, i.*%1 from (%2 group by 1, 2) p "
                              "join %3 i on i.CODIGO = p.ITEM order by p.UND_GESTORA, p.ITEM")
            .arg(objetivo, pares, tabela(item));
    }
    QStringList ramos;
    if (ploa) {
        ramos << kExisteDotacao.arg(valor, coluna);
    } else {
        if (janeiro)
            ramos << u'(' + kExisteDotacao.arg(valor, coluna) +
                         QStringLiteral(" or exists (select 1 from DESPESA x where x.%1 = i.CODIGO))").arg(coluna);
        ramos << QStringLiteral("i.CODIGO in (%1)").arg(decretos);
    }
    return QStringLiteral("select null UG_LINHA, i.*%1 from %2 i where %3 order by i.CODIGO")
        .arg(objetivo, tabela(item), ramos.join(QStringLiteral(" or ")));
}

// An item's values of its file, as sqlItens reads them.
void lerItem(const db::Query& q, Item item, MapaValores& v)
{
    v[QStringLiteral("CODIGO")] = textoDe(q, "CODIGO");
    copiarColunas(v, q, {"DESCR"});
    if (item == Item::Programa) {
        copiarColunas(v, q, {"OBJETIVO"});
        v[QStringLiteral("OBJMILENIO")] = objetivoMilenio(q.field(QStringLiteral("OBJMILENIO")));
    } else {
        v[QStringLiteral("TIPOACAO")] = tipoAcao(textoDe(q, "TIPO").trimmed());
        copiarColunas(v, q, {"DESCRICAOMETA", "MEDIDA"});
    }
}

// The organ condition on a selection's alias ("%1" stands for it).
QString doAlias(const QString& condicao, const QString& alias)
{
    return condicao.isEmpty() ? condicao : condicao.arg(alias);
}

// The act behind a line: a decree or an official letter.
enum class TipoAto { Decreto = 1, Oficio = 2 };

// The competência's decrees summed per act and appropriation, with the
// day's, the numbers' and the organs' conditions.
QString sqlDecretosAtualizacao(const QString& doDia, const QString& numeros, const QString& orgaos)
{
    return QStringLiteral(R"(
select NUMERO, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, substring(NDESP from 1 for 6) NDESP, FONTE, DATA, TIPO,
       MMAA, LEI, sum(VALOR) SVALOR, sum(VALOR_SF) SVL_SF, sum(VALOR_EA) SVL_EA, sum(VALOR_AD) SVL_AD,
       sum(VALOR_OC) SVL_OC,
       (select o.UND_GESTORA from TBORGAO o where o.CODIGO = d.ORGAO) UG_ORGAO,
       (select count(*) from TBLEIS e where e.NUMERO = d.LEI and e.TIPO in (5, 6)) LEI_REMANEJAMENTO
  from TBDECRETO d
 where MMAA = :competencia%1%2%3
 group by NUMERO, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, 8, FONTE, DATA, TIPO, MMAA, LEI
 order by NUMERO, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, 8, FONTE, DATA, TIPO desc, MMAA, LEI)")
        .arg(doDia, numeros, orgaos);
}

// Which decrees a capture sends: those of special (from 2020 also
// extraordinary) credits go with the daily capture, the others with the
// monthly one; 2018 sends all of them, 2020 all with the daily capture of a
// unit that sends its decrees daily.
QString numerosDecretos(int ano, const Dia& dia)
{
    if (ano == 2018 || (ano == 2020 && dia && decretoDiarioSagres()))
        return {};
    const QString tipos = ano == 2020 ? QStringLiteral("'E', 'X'") : QStringLiteral("'E'");
    return QStringLiteral(" and NUMERO %1 (select distinct NUMERO from TBDECRETO where TIPO in (%2))")
        .arg(dia ? QStringLiteral("in") : QStringLiteral("not in"), tipos);
}

// The competência's letters summed per letter and appropriation, with the
// day's, the filter's and the organs' conditions.
QString sqlOficiosAtualizacao(const QString& doDia, const QString& filtro, const QString& orgaos)
{
    return QStringLiteral(R"(
select r.OFICIO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, substring(r.NDESP from 1 for 6) NDESP, r.FONTE,
       r.TIPO, sum(r.VALOR) VALOR, (select o.UND_GESTORA from TBORGAO o where o.CODIGO = r.ORGAO) UG_ORGAO
  from TBREMANEJAMENTO r
 where r.OFICIO is not null and r.MMAA = :competencia%1%2%3
 group by r.OFICIO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, 7, r.FONTE, r.TIPO
 order by r.OFICIO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, 7, r.FONTE, r.TIPO desc)")
        .arg(doDia, filtro, orgaos);
}

// From 2020 the letters the capture sends: monthly, those that touch no
// appropriation entered since the competência began; daily, those that
// touch one entered that day (all of them for a unit that sends its
// decrees daily).
QString filtroOficios(int ano, bool mensal, bool decretoDiario)
{
    if (ano != 2020)
        return {};
    const QString tocam =
        QStringLiteral(" and r.OFICIO %1 (select x.OFICIO from TBREMANEJAMENTO x where exists (select 1 from "
                       "TBLOADESPESAS l where l.ORGAO = x.ORGAO and l.FUNCAO = x.FUNCAO and l.SUBFUNCAO = x.SUBFUNCAO "
                       "and l.PROGRAMA = x.PROGRAMA and l.ACAO = x.ACAO and substring(l.NDESP from 1 for 6) = "
                       "substring(x.NDESP from 1 for 6) and l.FONTE = x.FONTE and l.ANOLOA = :ano and %2))");
    if (mensal)
        return tocam.arg(QStringLiteral("not in"), QStringLiteral("l.DATALAN >= :inicioCompetencia"));
    if (!decretoDiario)
        return tocam.arg(QStringLiteral("in"), QStringLiteral("l.DATALAN = :dia"));
    return {};
}

// A decree's line of the budget update but its credit and amount, and the
// credit lines it makes.
std::vector<LinhaCredito> lerDecreto(const db::Query& q, MapaValores& v)
{
    for (const char* coluna : {"ANO", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NUMERO", "FONTE"})
        v[QString::fromLatin1(coluna)] = textoDe(q, coluna).trimmed();
    const QString ndesp = textoDe(q, "NDESP").trimmed();
    v[QStringLiteral("NDESP")] = ndesp;
    v[QStringLiteral("TIPOATO")] = QString::number(int(TipoAto::Decreto));
    auto moeda = [&](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    return linhasCredito(textoDe(q, "TIPO").trimmed(), ndesp, q.field(QStringLiteral("LEI_REMANEJAMENTO")).asInt() > 0,
                         moeda("SVALOR"), moeda("SVL_SF"), moeda("SVL_EA"), moeda("SVL_AD"), moeda("SVL_OC"));
}

// A letter's line of the budget update, its credit by the letter's kind
// ("14" for "A", "15" for "S", blank for any other).
void lerOficio(const db::Query& q, const QString& ano, MapaValores& v)
{
    for (const char* coluna : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
        v[QString::fromLatin1(coluna)] = textoDe(q, coluna).trimmed();
    v[QStringLiteral("ANO")] = ano;
    v[QStringLiteral("NUMERO")] = textoDe(q, "OFICIO").trimmed();
    v[QStringLiteral("TIPOATO")] = QString::number(int(TipoAto::Oficio));
    const QString tipo = textoDe(q, "TIPO").trimmed();
    v[QStringLiteral("CREDITO")] = tipo == u"A"   ? QStringLiteral("14")
                                   : tipo == u"S" ? QStringLiteral("15")
                                                  : QStringLiteral("  ");
    v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
}

} // namespace

QString GeradorSagres::unidadeDaLinha(const QString& unidadeDoOrgao) const
{
    // Autarchies and funds (codes above "2") send their own lines.
    if (!unidadeDoOrgao.isEmpty() && unidadeDoOrgao.at(0) > u'2')
        return unidadeDoOrgao;
    return c_.unidadeGestora;
}

bool GeradorSagres::existeExecutivo(bool daUnidade) const
{
    const QString sql = QStringLiteral("select count(*) from TBORGAO where PODER = '2' and UND_GESTORA %1 :unidade")
                            .arg(daUnidade ? QStringLiteral("=") : QStringLiteral("<>"));
    return c_.banco->value(sql, {{"unidade", c_.unidadeGestora}}).asInt() > 0;
}

ResultadoSagres GeradorSagres::UnidadeOrcamentaria(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverUnidades(local_sagres, sqlCondicaoData, false);
}

ResultadoSagres GeradorSagres::PLOAUnidadeOrcamentaria(const QString& local_sagres)
{
    return escreverUnidades(local_sagres, std::nullopt, true);
}

ResultadoSagres GeradorSagres::escreverUnidades(const QString& local_sagres, const Dia& dia, bool ploa)
{
    return executar([&] {
        const int ano = ploa ? 2019 : anoOrcamento();
        // The legislative sends only its own organs; from 2020 every unit all.
        const bool soDaUnidade = c_.unidadeGestora.startsWith(u'1') && ano != 2020;
        QString condicao;
        if (ploa) {
            condicao = kExisteDotacao.arg(QStringLiteral("VL_PROPOSTA"), QStringLiteral("ORGAO"));
        } else {
            // January sends the law's organs; every month those that the
            // competência's special credits (from 2020 also the
            // extraordinary ones) name, when registered in it or later.
            QStringList ramos;
            if (c_.competencia.startsWith(QStringLiteral("01")) && !dia)
                ramos << kExisteDotacao.arg(QStringLiteral("VL_LEIATUAL"), QStringLiteral("ORGAO"));
            ramos << QStringLiteral("(i.%1 and exists (select 1 from TBDECRETO d where d.MMAA = :competencia "
                                    "and d.TIPO in (%2)%3 and d.ORGAO = i.CODIGO))")
                         .arg(kDesdeCompetencia, ano == 2020 ? QStringLiteral("'E', 'X'") : QStringLiteral("'E'"),
                              diaDaSelecao(dia, QStringLiteral("d")));
            condicao = u'(' + ramos.join(QStringLiteral(" or ")) + u')';
        }
        db::Query q(*c_.banco);
        q.setSql(QStringLiteral("select i.* from TBORGAO i where %1%2 order by i.CODIGO")
                     .arg(condicao, soDaUnidade ? QStringLiteral(" and i.UND_GESTORA = :unidade") : QString()));
        bindComum(q, c_, dia);
        q.bind(QStringLiteral("anoLoa"), ploa ? proximoAno() : c_.ano());
        q.open();
        const RecordLayout& layout = ploa ? layoutPloaUnidadeOrcamentaria() : layoutUnidadeOrcamentaria();
        std::optional<ArquivoRegistros> arquivo;
        MapaValores v;
        for (; !q.eof(); q.next()) {
            for (const char* coluna : {"CODIGO", "DESCR", "RESPONSAVEL", "CPF", "TIPOATO", "PODER"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            const QString unidadeOrgao = textoDe(q, "UND_GESTORA").trimmed();
            v[QStringLiteral("UND_GESTORA")] = ano == 2020   ? unidadeOrgao
                                               : ano == 2018 ? c_.unidadeGestora
                                                             : unidadeDaLinha(unidadeOrgao);
            if (!arquivo)
                arquivo.emplace(local_sagres, Codificacao::Utf8);
            arquivo->escrever(layout, v);
        }
        // Nothing to send: no file.
        if (arquivo)
            arquivo->concluir();
    });
}

ResultadoSagres GeradorSagres::Programas(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverItens(local_sagres, sqlCondicaoData, false, int(Item::Programa));
}

ResultadoSagres GeradorSagres::Acao(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverItens(local_sagres, sqlCondicaoData, false, int(Item::Acao));
}

ResultadoSagres GeradorSagres::PLOAPrograma(const QString& local_sagres)
{
    return escreverItens(local_sagres, std::nullopt, true, int(Item::Programa));
}

ResultadoSagres GeradorSagres::PLOAAcao(const QString& local_sagres)
{
    return escreverItens(local_sagres, std::nullopt, true, int(Item::Acao));
}

ResultadoSagres GeradorSagres::escreverItens(const QString& local_sagres, const Dia& dia, bool ploa, int qual)
{
    return executar([&] {
        const Item item = Item(qual);
        const int ano = ploa ? 2019 : anoOrcamento();
        const QString coluna = colunaItem(item);
        const QString valor = ploa ? QStringLiteral("VL_PROPOSTA") : QStringLiteral("VL_LEIATUAL");
        const bool janeiro = c_.competencia.startsWith(QStringLiteral("01")) && !dia;
        db::Query q(*c_.banco);
        q.setSql(sqlItens(item, ano, ploa, janeiro, dia));
        bindComum(q, c_, dia);
        q.bind(QStringLiteral("anoLoa"), ploa ? proximoAno() : c_.ano());
        q.open();

        // The managing units of an item's appropriations in organ order.
        db::Query unidades(*c_.banco);
        unidades.setSql(QStringLiteral("select o.UND_GESTORA from TBLOADESPESAS l join TBORGAO o on o.CODIGO = "
                                       "l.ORGAO where l.ANOLOA = :anoLoa and l.%1 is not null and l.%2 = :codigo "
                                       "order by l.ORGAO")
                            .arg(valor, coluna));
        unidades.bind(QStringLiteral("anoLoa"), ploa ? proximoAno() : c_.ano());

        const RecordLayout& layout = item == Item::Programa ? (ploa ? layoutPloaPrograma() : layoutProgramas())
                                                            : (ploa ? layoutPloaAcao() : layoutAcao());
        std::optional<ArquivoRegistros> arquivo;
        auto escrever = [&](MapaValores& v, const QString& unidade) {
            v[QStringLiteral("UND_GESTORA")] = unidade;
            if (!arquivo)
                arquivo.emplace(local_sagres, Codificacao::Utf8);
            arquivo->escrever(layout, v);
        };
        MapaValores v;
        for (; !q.eof(); q.next()) {
            lerItem(q, item, v);
            if (ano == 2020) {
                escrever(v, textoDe(q, "UG_LINHA").trimmed());
                continue;
            }
            escrever(v, c_.unidadeGestora);
            if (ano == 2018)
                continue;
            // Once more each time, in organ order, the appropriations pass to
            // another autarchy's or fund's unit.
            unidades.bind(QStringLiteral("codigo"), textoDe(q, "CODIGO"));
            unidades.open();
            QString ultima;
            for (; !unidades.eof(); unidades.next()) {
                const QString u = unidades.field(0).isNull() ? QString() : unidades.field(0).asString().trimmed();
                if (u == ultima)
                    continue;
                ultima = u;
                if (!u.isEmpty() && u.at(0) > u'2')
                    escrever(v, u);
            }
            unidades.close();
        }
        if (arquivo)
            arquivo->concluir();
    });
}

ResultadoSagres GeradorSagres::Dotacao(const QString& local_sagres, const Dia&)
{
    return escreverDotacao(local_sagres, false);
}

ResultadoSagres GeradorSagres::PLOADotacao(const QString& local_sagres)
{
    return escreverDotacao(local_sagres, true);
}

ResultadoSagres GeradorSagres::escreverDotacao(const QString& local_sagres, bool ploa)
{
    return executar([&] {
        const int ano = ploa ? 2019 : anoOrcamento();
        const QString valor = ploa ? QStringLiteral("VL_PROPOSTA") : QStringLiteral("VL_LEIATUAL");
        QString orgaos;
        if (ano == 2018)
            // The unit's organs and the legislative's, but only its own when
            // the executive belongs to another unit.
            orgaos = condicaoOrgaos(QStringLiteral("l.ORGAO"), !existeExecutivo(false));
        else if (ano == 2019 && c_.unidadeGestora.startsWith(u'1'))
            orgaos = condicaoOrgaos(QStringLiteral("l.ORGAO"), false);
        db::Query q(*c_.banco);
        q.setSql(QStringLiteral(R"(
select l.ANOLOA, l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, substring(l.NDESP from 1 for 6) NATDESP, l.FONTE,
       sum(l.%1) VALOR, (select o.UND_GESTORA from TBORGAO o where o.CODIGO = l.ORGAO) UG_ORGAO
  from TBLOADESPESAS l
 where l.ANOLOA = :anoLoa and l.%1 is not null and l.%1 > 0%2
 group by 1, 2, 3, 4, 5, 6, 7, 8
 order by 1, 2, 3, 4, 5, 6, 7, 8)")
                     .arg(valor, orgaos));
        q.bind(QStringLiteral("anoLoa"), ploa ? proximoAno() : c_.ano());
        q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        q.open();
        // Written also with no line: 0 bytes.
        ArquivoRegistros arquivo(local_sagres, Codificacao::Utf8);
        MapaValores v;
        for (; !q.eof(); q.next()) {
            for (const char* coluna :
                 {"ANOLOA", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NATDESP", "FONTE"})
                v[QString::fromLatin1(coluna)] = textoDe(q, coluna).trimmed();
            v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
            const QString unidadeOrgao = textoDe(q, "UG_ORGAO").trimmed();
            v[QStringLiteral("UND_GESTORA")] = ano == 2020   ? unidadeOrgao
                                               : ano == 2018 ? c_.unidadeGestora
                                                             : unidadeDaLinha(unidadeOrgao);
            arquivo.escrever(ploa ? layoutPloaDotacao() : layoutDotacao(), v);
        }
        arquivo.concluir();
    });
}

namespace {

QString codigoCredito(const QString& tipo, const QString& ndesp, bool leiRemanejamento, const QString& parcela)
{
    // Intra-budget reserve (natures "9..."): one line of the whole amount,
    // unless it is an annulment.
    if (ndesp.startsWith(u'9') && tipo != u"A")
        return QStringLiteral("05");
    if (tipo == u"X")
        return QStringLiteral("10");
    if (tipo == u"A")
        return leiRemanejamento ? QStringLiteral("12") : QStringLiteral("11");
    // clang-format off
    static const struct { const char* tipo; const char* parcela; const char* codigo; const char* remanejamento; } codigos[] = {
        {"S", "SF", "02", "02"}, {"S", "EA", "03", "03"}, {"S", "AD", "04", "13"}, {"S", "OC", "01", "01"},
        {"E", "SF", "07", "07"}, {"E", "EA", "09", "09"}, {"E", "AD", "08", "08"}, {"E", "OC", "06", "06"},
    };
    // clang-format on
    for (const auto& t : codigos)
        if (tipo == QLatin1String(t.tipo) && parcela == QLatin1String(t.parcela))
            return QString::fromLatin1(leiRemanejamento ? t.remanejamento : t.codigo);
    return {};
}

} // namespace

std::vector<LinhaCredito> linhasCredito(const QString& tipo, const QString& ndesp, bool leiRemanejamento,
                                        const Currency& valor, const Currency& sf, const Currency& ea,
                                        const Currency& ad, const Currency& oc)
{
    std::vector<LinhaCredito> linhas;
    if ((ndesp.startsWith(u'9') && tipo != u"A") || tipo == u"X" || tipo == u"A") {
        linhas.push_back({codigoCredito(tipo, ndesp, leiRemanejamento, {}), valor});
        return linhas;
    }
    // Supplementary and special credits: a line per funding above zero, in
    // the court's order.
    const std::pair<const char*, Currency> partes[] = {{"SF", sf}, {"EA", ea}, {"AD", ad}, {"OC", oc}};
    for (const auto& [parcela, v] : partes) {
        const QString codigo = codigoCredito(tipo, ndesp, leiRemanejamento, QString::fromLatin1(parcela));
        if (!codigo.isEmpty() && v > Currency())
            linhas.push_back({codigo, v});
    }
    return linhas;
}

ResultadoSagres GeradorSagres::AtualizacaoOrcamentatia(const QString& local_sagres, const Dia& sqlCondicaoData,
                                                       const ArquivosAdicionaisSagres& CaminhoArqAdicionais)
{
    ContadoresSagres& k = contadoresSagres();
    k.AtuOrc = {};
    k.UnidadeOrc = {};
    k.Programas = {};
    k.Acao = {};
    const int ano = anoOrcamento();
    const Dia& dia = sqlCondicaoData;
    const bool mensal = !dia;
    // The structure files of what the day's decrees create (2018: also in
    // the monthly capture, but for January), through this year's bodies.
    if (dia || (ano == 2018 && !c_.competencia.startsWith(QStringLiteral("01")))) {
        UnidadeOrcamentaria(CaminhoArqAdicionais.caminho(QStringLiteral("UnidadeOrcamentaria.txt")), dia);
        Programas(CaminhoArqAdicionais.caminho(QStringLiteral("Programas.txt")), dia);
        Acao(CaminhoArqAdicionais.caminho(QStringLiteral("Acao.txt")), dia);
    }
    return executar([&] {
        // Which organs' decrees and letters the unit sends.
        const QString orgaos = ano == 2018   ? condicaoOrgaos(QStringLiteral("%1ORGAO"), !existeExecutivo(false))
                               : ano == 2019 ? condicaoOrgaos(QStringLiteral("%1ORGAO"), existeExecutivo(true))
                                             : QString();
        db::Query decretos(*c_.banco);
        decretos.setSql(sqlDecretosAtualizacao(ano == 2018 && existeExecutivo(false) ? QString() : diaDaSelecao(dia),
                                               numerosDecretos(ano, dia), doAlias(orgaos, QString())));
        bindComum(decretos, c_, dia);
        decretos.open();

        // Letters: 2019 with the monthly capture only; 2018 always, the
        // whole competência; from 2020 those filtroOficios picks.
        db::Query oficios(*c_.banco);
        const bool comOficios = ano != 2019 || mensal;
        if (comOficios) {
            oficios.setSql(sqlOficiosAtualizacao(ano == 2020 ? diaDaSelecao(dia, QStringLiteral("r")) : QString(),
                                                 filtroOficios(ano, mensal, decretoDiarioSagres()),
                                                 doAlias(orgaos, QStringLiteral("r."))));
            bindComum(oficios, c_, dia);
            oficios.bind(QStringLiteral("ano"), c_.ano());
            oficios.open();
        }

        std::optional<ArquivoRegistros> arquivo;
        auto escrever = [&](const MapaValores& v) {
            if (!arquivo)
                arquivo.emplace(local_sagres, Codificacao::Utf8);
            arquivo->escrever(layoutAtualizacaoOrcamentaria(), v);
        };
        auto unidadeLinha = [&](const db::Query& q) {
            return ano == 2020 ? textoDe(q, "UG_ORGAO").trimmed() : c_.unidadeGestora;
        };
        MapaValores v;
        for (; !decretos.eof(); decretos.next()) {
            v[QStringLiteral("UND_GESTORA")] = unidadeLinha(decretos);
            for (const LinhaCredito& l : lerDecreto(decretos, v)) {
                v[QStringLiteral("CREDITO")] = l.codigo;
                v[QStringLiteral("VALOR")] = l.valor;
                escrever(v);
            }
            ++k.AtuOrc.qtd;
        }
        if (comOficios) {
            for (; !oficios.eof(); oficios.next()) {
                lerOficio(oficios, c_.ano(), v);
                v[QStringLiteral("UND_GESTORA")] = unidadeLinha(oficios);
                escrever(v);
                ++k.AtuOrc.qtd;
            }
        }
        // Unlike the appropriations, the file goes only when it has a line
        // (the court tells "no credit change" by its absence; the run's
        // closing message names it among the files not written). 2018's
        // monthly capture still sends it empty.
        if (!arquivo && ano == 2018 && mensal)
            arquivo.emplace(local_sagres, Codificacao::Utf8);
        if (arquivo)
            arquivo->concluir();
    });
}

ResultadoSagres GeradorSagres::Decretos(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return executar([&] {
        const int ano = anoOrcamento();
        // 2019: the unit's acts, the executive's file those of every organ;
        // 2018 the same, read the other way round; from 2020 every unit's
        // file the acts of all organs, of the day in the daily capture.
        QString orgaos;
        if ((ano == 2019 && !existeExecutivo(true)) || (ano == 2018 && existeExecutivo(false)))
            orgaos = condicaoOrgaos(QStringLiteral("ORGAO"), false);
        const QString dia = ano == 2020 ? diaDaSelecao(sqlCondicaoData) : QString();
        db::Query decretos(*c_.banco);
        decretos.setSql(
            QStringLiteral("select NUMERO, ANO, DATA, sum(VALOR) VALOR, LEI from TBDECRETO where MMAA = "
                           ":competencia%1%2 group by NUMERO, ANO, DATA, LEI order by NUMERO, ANO, DATA, LEI")
                .arg(dia, orgaos));
        bindComum(decretos, c_, sqlCondicaoData);
        decretos.open();
        // A letter is dated by its first row in the table's order.
        db::Query oficios(*c_.banco);
        oficios.setSql(QStringLiteral("select OFICIO, DATA from TBREMANEJAMENTO where OFICIO is not null and MMAA = "
                                      ":competencia%1%2 order by OFICIO, CODIGO, TIPO")
                           .arg(dia, orgaos));
        bindComum(oficios, c_, sqlCondicaoData);
        oficios.open();
        // The letters' law: the first budget law (kind 0) in number order.
        const db::Value lei =
            c_.banco->value(QStringLiteral("select first 1 NUMERO from TBLEIS where TIPO = 0 order by NUMERO"));

        ArquivoRegistros arquivo(local_sagres, ano == 2018 ? Codificacao::Windows1252 : Codificacao::Utf8);
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        v[QStringLiteral("TIPOATO")] = QString::number(int(TipoAto::Decreto));
        for (; !decretos.eof(); decretos.next()) {
            for (const char* coluna : {"NUMERO", "ANO", "LEI"})
                v[QString::fromLatin1(coluna)] = textoDe(decretos, coluna).trimmed();
            v[QStringLiteral("DATA")] = decretos.field(QStringLiteral("DATA")).asDate();
            arquivo.escrever(layoutDecretosOficios(), v);
        }
        v[QStringLiteral("TIPOATO")] = QString::number(int(TipoAto::Oficio));
        v[QStringLiteral("ANO")] = c_.ano();
        v[QStringLiteral("LEI")] = lei.isNull() ? QString() : lei.asString().trimmed();
        QString ultimo;
        bool primeiro = true;
        for (; !oficios.eof(); oficios.next()) {
            const QString oficio = textoDe(oficios, "OFICIO").trimmed();
            if (primeiro || oficio != ultimo) {
                v[QStringLiteral("NUMERO")] = oficio;
                v[QStringLiteral("DATA")] = oficios.field(QStringLiteral("DATA")).asDate();
                arquivo.escrever(layoutDecretosOficios(), v);
            }
            primeiro = false;
            ultimo = oficio;
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::ReceitaPrevista(const QString& local_sagres)
{
    return escreverReceitaPrevista(local_sagres, false, false);
}

ResultadoSagres GeradorSagres::PLOAReceitaPrevista(const QString& local_sagres)
{
    return escreverReceitaPrevista(local_sagres, true, false);
}

ResultadoSagres GeradorSagres::escreverReceitaPrevista(const QString& local_sagres, bool ploa, bool codigoProprio)
{
    return executar([&] {
        const bool de2018 = !ploa && anoOrcamento() == 2018;
        // The proposal keeps the groups above zero; the law every group not
        // zero (deductions are negative). 2018 sends the unit's own only.
        const QString codigo =
            codigoProprio ? QStringLiteral("substring(r.CODIGO from 1 for 8)") : QStringLiteral("trim(r.CODIGOSTN)");
        db::Query q(*c_.banco);
        q.setSql(QStringLiteral(R"(
select %1 CODIGOSTN, l.FONTE, l.UND_GESTORA, l.TIPO_LANC, sum(l.%2) VALOR
  from TBRECEITA r
  join TBLOARECEITA l on l.CODIGO = r.CODIGO
 where r.VERSAO = :versao and l.ANOLOA = :anoLoa%3
 group by 1, 2, 3, 4
having sum(l.%2) %4 0
 order by 1, 2, 3, 4)")
                     .arg(codigo, ploa ? QStringLiteral("VL_PROPOSTA") : QStringLiteral("VL_LEIATUAL"),
                          de2018 ? QStringLiteral(" and l.UND_GESTORA = :unidade") : QString(),
                          ploa ? QStringLiteral(">") : QStringLiteral("<>")));
        q.bind(QStringLiteral("versao"), c_.versaoReceita);
        q.bind(QStringLiteral("anoLoa"), ploa ? proximoAno() : c_.ano());
        q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        q.open();
        std::optional<ArquivoRegistros> arquivo;
        // 2018 writes its file (Windows-1252) even empty.
        if (de2018)
            arquivo.emplace(local_sagres, Codificacao::Windows1252);
        MapaValores v{{QStringLiteral("ANO"), ploa ? proximoAno() : c_.ano()}};
        for (; !q.eof(); q.next()) {
            Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            if (de2018 && valor < Currency())
                valor = Currency() - valor;
            v[QStringLiteral("UND_GESTORA")] = de2018 ? c_.unidadeGestora : textoDe(q, "UND_GESTORA").trimmed();
            v[QStringLiteral("CODIGOSTN")] = textoDe(q, "CODIGOSTN").trimmed();
            v[QStringLiteral("FONTE")] = textoDe(q, "FONTE").trimmed();
            v[QStringLiteral("TIPO_LANC")] = textoDe(q, "TIPO_LANC");
            v[QStringLiteral("VALOR")] = valor;
            if (!arquivo)
                arquivo.emplace(local_sagres, Codificacao::Utf8);
            arquivo->escrever(ploa ? layoutPloaReceitaPrevista() : layoutReceitaPrevista(), v);
        }
        if (arquivo)
            arquivo->concluir();
    });
}

QString GeradorSagres::proximoAno() const
{
    bool ok = false;
    const int ano = c_.ano().toInt(&ok);
    if (!ok)
        throw FalhaArquivo(QStringLiteral("Exercício inválido: %1").arg(c_.ano()));
    return QString::number(ano + 1);
}

} // namespace tavrin
