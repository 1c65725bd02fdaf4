/*
 * Sums personnel expense by month: liquidations less their reversals, taken through the
 * commitment, plus the rows of TBDESPESAEXERCANT unless SemExercicioAnterior is set. filtroPessoal
 * turns a computation's element list, condition and fontes flag into one SQL test, and three
 * routes apply it: several computations for one month, one computation over twelve months, or
 * several over twelve months matched in memory. The routes share the rule that a commitment counts
 * from its own month on, so a change to it belongs in all three. Element codes and scope values
 * are bound, while conditions are spliced in as text. The last functions derive the limits from
 * the totals.
 */
#include "fiscal/emissao/DespesaPessoal.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "shell/ListaCodigos.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace tavrin {

// clang-format off
const QString kCondicaoPessoalS2 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('00','01','02','08','11','14','17','20','25','26','27','51','52','53','54','97','99') ) "
    "  or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('00','04','05','07','11','12','13','16','17','91','94','96','98') ) "
    " or (substring(ndesp from 1 for 6) = '319192')  ");
// These fragments are placed right after the element-list test: one that begins with "or" lets in
// rows outside the list, one that begins with "and" narrows it. With 91 not in the list, NDESP
// 319091 (positions 5 and 6 are '91') enters through this fragment with subelement '01' but not
// with '00', which C2 does take.
const QString kCondicaoPessoalC1 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('01','02','08','11','14','17','20','25','26','27','97','99') ) "
    "  or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('04','11','12','16','17','91','94','96','98','99') ) "
    " or (substring(ndesp from 1 for 6) = '319192')  ");
// C2, C3 and C4 divide S2's subelements for element 91 and for 319092 among them: each one S2
// names there stands in exactly one of the three. Moving a subelement between them leaves S2
// unchanged; adding one means adding it to S2 as well. For 319192, S2 takes every subelement,
// while C2 and C3 take only the ones they name.
const QString kCondicaoPessoalC2 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('00','01','02','08','11','14','17','20','25','26','27','97','99') ) "
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('00','04','11','12','16','17','91','94','96','98') ) "
    " or (substring(ndesp from 1 for 6) = '319192' and subelemento_STN in ('00','04','13','51','91','96','98','99')  ) ");
const QString kCondicaoPessoalC3 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('51','52','53','54') ) "
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('07','13') ) "
    " or (substring(ndesp from 1 for 6) = '319192' and subelemento_STN in ('05','06','07','08','09','10','11','12')  ) ");
const QString kCondicaoPessoalC4 = QStringLiteral(
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN = '05') ");
// C6 and C7 divide this condition without overlap: their lists for element 91 have eight
// subelements each and make up the sixteen here, and for 319092 C6 has '01' and '03' and C7 has
// '59'. A change here needs its counterpart in one of them.
const QString kCondicaoPessoalC5 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('09','10','12','13','15','16','18','19','23','24','28','29','30','31','36','37') ) "
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('01','03','59') ) ");
const QString kCondicaoPessoalC6 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('09','12','15','18','23','24','28','29') ) "
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('01','03') ) ");
const QString kCondicaoPessoalC7 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('10','13','16','19','30','31','36','37') ) "
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN = '59' ) ");
// The lists for element 91 and for 319092 repeat S2's code by code, so a subelement changed in one
// must be changed in the other to keep them equal.
const QString kCondicaoPessoalD1 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('00','01','02','08','11','14','17','20','25','26','27','51','52','53','54','97','99') ) "
    "  or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('00','04','05','07','11','12','13','16','17','91','94','96','98') ) "
    " or (substring(ndesp from 1 for 6) in ('319192', '339004') )  ");
// The three subelement lists are those of C2, repeated in full.
const QString kCondicaoPessoalD2 = QStringLiteral(
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in ('00','01','02','08','11','14','17','20','25','26','27','97','99') ) "
    " or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('00','04','11','12','16','17','91','94','96','98') ) "
    " or (substring(ndesp from 1 for 6) = '319192' and subelemento_STN in ('00','04','13','51','91','96','98','99')  ) "
    " or (substring(ndesp from 1 for 6) = '339004' ) ");
const QString kCondicaoPessoalD7 = QStringLiteral(
    " or (substring(ndesp from 1 for 6) = '339092' and subelemento_STN = '34' )");
// Being an "and", this needs the element to be in the computation's list as well. So 319092 with
// subelement '01' passes only if 92 is listed, and 319004 is refused even when 04 is.
const QString kCondicaoPessoalD12 = QStringLiteral(
    " and ( (substring(ndesp from 1 for 6) in ('319001', '319003')) "
    "or (substring(ndesp from 1 for 6) = '319092' and subelemento_STN in ('01','03')) ) ");
// Takes elements 91 and 92 whole, whatever the subelement.
const QString kCondicaoPessoalR = QStringLiteral(
    " or (substring(ndesp from 5 for 2) in ('91','92') ) ");
// The payroll month (MMAAAA) before the window's first month, year first.
const QString kCondicaoPessoalP = QStringLiteral(
    " and ( substring(mmaaFolha from 3 for 4) < :anoInicio "
    "or (substring(mmaaFolha from 3 for 4) = :anoInicio and substring(mmaaFolha from 1 for 2) < :mesInicio) ) ");
// clang-format on

namespace {

// A condition becomes part of the SQL text, so only an empty one or one of the fourteen constants
// is let through; other text throws std::invalid_argument before a statement is built. The
// comparison is by content, so an equal copy passes. A new constant must be added to this table
// before a computation can use it.
const QString& condicaoConhecida(const QString& c)
{
    static const QString* const conhecidas[] = {
        &kCondicaoPessoalS2, &kCondicaoPessoalC1,  &kCondicaoPessoalC2, &kCondicaoPessoalC3, &kCondicaoPessoalC4,
        &kCondicaoPessoalC5, &kCondicaoPessoalC6,  &kCondicaoPessoalC7, &kCondicaoPessoalD1, &kCondicaoPessoalD2,
        &kCondicaoPessoalD7, &kCondicaoPessoalD12, &kCondicaoPessoalR,  &kCondicaoPessoalP};
    if (c.isEmpty())
        return c;
    for (const QString* k : conhecidas)
        if (*k == c)
            return c;
    throw std::invalid_argument("condição de despesa com pessoal desconhecida");
}

// The key of a month (MMAAAA) year first, so months of two years order.
QString anoMes(const QString& mmaaaa)
{
    // "122020" becomes "202012" and "032021" becomes "202103", which compare in calendar order; as
    // they stand, "122020" would sort after "032021".
    return mmaaaa.mid(2, 4) + mmaaaa.left(2);
}
// The SQL twin of anoMes: values from the two are compared with each other, so both must build the
// same form. A null MMAA gives null, which passes no comparison.
const QString kAnoMesColuna = QStringLiteral("(substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2))");

// The filters of one computation over TBEMPENHO and TBDESPESAEXERCANT
// (their columns unqualified), with their bound values.
struct FiltroPessoal {
    // The two tests differ only in their condition: empenho is for the commitments, registro for
    // the rows of TBDESPESAEXERCANT. Both refer to the markers in params, so the same values are
    // bound whichever is used.
    QString empenho, registro;
    db::Params params;
};

// `prefixo` names the elements' markers (several filters in one statement
// each take their own).
FiltroPessoal filtroPessoal(const EscopoDespesaPessoal& escopo, const QString& elementos, bool fontesVinculadas,
                            const QString& condicaoEmpenho, const QString& condicaoRegistro,
                            const QString& prefixo = QStringLiteral("elemento"))
{
    FiltroPessoal f;
    const QString lista = MarcadoresDaLista(prefixo, CodigosDaLista(elementos), f.params);
    QString escopoOrgao;
    const QString& ug = escopo.unidadeGestora;
    // A legislative unit sees only its own órgãos. Any other unit gets the órgãos of all the units
    // not beginning with 1 or C, so units 2 and 3 produce the same filter. The letters in that SQL
    // have to match unidadeLegislativa. The unit is bound only in the first branch, since the
    // second has no marker for it.
    if (unidadeLegislativa(ug)) {
        escopoOrgao = QStringLiteral(" and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = %1) ")
                          .arg(TextoLivre(QStringLiteral("unidade")));
        f.params.emplace_back(QStringLiteral("unidade"), ug);
    } else {
        escopoOrgao = QStringLiteral(
            " and ORGAO in (select CODIGO from TBORGAO where substring(UND_GESTORA from 1 for 1) not in ('1', 'C')) ");
    }
    const QString fonte = fontesVinculadas ? QStringLiteral(" and FONTE in ('410', '420') ") : QString();
    // The outer parentheses keep a condition's "or" together with the element list. Without them,
    // a row let in by the condition would escape the category, órgão and fonte tests.
    const auto grupoElemento = [&](const QString& condicao) {
        return QStringLiteral(
                   " substring(NDESP from 2 for 1) = '1' and ( (substring(NDESP from 5 for 2) in (%1)) %2 ) ")
                   .arg(lista, condicaoConhecida(condicao)) +
               escopoOrgao + fonte;
    };
    f.empenho = grupoElemento(condicaoEmpenho);
    f.registro = grupoElemento(condicaoRegistro);
    // AN_INICIO is month then year: "032021" binds 2021 and 03, so kCondicaoPessoalP accepts
    // payrolls 022021 and 122020 but not 032021. Both values are added for every filter, although
    // P is the only condition that names them.
    const QString inicio = escopo.anInicio.trimmed();
    f.params.emplace_back(QStringLiteral("anoInicio"), inicio.mid(2, 4));
    f.params.emplace_back(QStringLiteral("mesInicio"), inicio.left(2));
    return f;
}

// Every computation's tests as a mark of a commitment (and of a registry
// row), with the values they bind once (the scope's and AN_INICIO's are the
// same for all).
struct MarcasPessoal {
    db::Params params;
    QStringList empenho, registro;
};

MarcasPessoal marcasPessoal(const EscopoDespesaPessoal& escopo, const std::vector<ComputoJanelaPessoal>& computos)
{
    MarcasPessoal m;
    for (std::size_t i = 0; i < computos.size(); ++i) {
        const ComputoJanelaPessoal& c = computos[i];
        // Each computation gets its own marker prefix, elemento0_, elemento1_ and so on; the
        // underscore closes the index, so the prefix of computation 1 does not begin that of
        // computation 11.
        const FiltroPessoal f = filtroPessoal(escopo, c.Elementos, c.FontesVinculadas, c.CondicaoEmpenho,
                                              c.CondicaoExercicioAnterior, QStringLiteral("elemento%1_").arg(i));
        // The unit and the AN_INICIO values come back with every filter under the same names, so a
        // name already present is skipped.
        for (const auto& p : f.params)
            if (std::none_of(m.params.cbegin(), m.params.cend(), [&p](const auto& q) { return q.first == p.first; }))
                m.params.push_back(p);
        // The mark is 1 or 0 and never null, since a test that comes out null falls to the else.
        // Position i in both lists stays that of computation i, which the callers rely on when
        // reading columns.
        m.empenho << QStringLiteral("case when %1 then 1 else 0 end").arg(f.empenho);
        m.registro << QStringLiteral("case when %1 then 1 else 0 end").arg(f.registro);
    }
    return m;
}

// The liquidations (or their reversals) of one month summed by every
// computation, in one statement over the month's rows: each commitment of
// category 1 (every test begins with it) marked by the computations it
// enters, counting from its own month on.
QString sqlMes(const QString& tabela, const MarcasPessoal& m)
{
    // The sums are selected in the order of the marks, so column i of the result belongs to
    // computation i. A commitment marked for two computations adds its amounts to both.
    QStringList marcas, somas;
    for (int i = 0; i < m.empenho.size(); ++i) {
        marcas << QStringLiteral("%1 M%2").arg(m.empenho[i]).arg(i);
        somas << QStringLiteral("sum(case when e.M%1 = 1 then l.VALOR end)").arg(i);
    }
    // The tests name their columns unqualified, so they run inside the subselect, where MMAA
    // cannot be confused with the movement table's. A commitment of 032021 (202103) counts for a
    // movement month of 032021 but not for 022021.
    return QStringLiteral(
               "select %1 from %2 l "
               "join (select NEMP, %3 ANOMES, %4 from TBEMPENHO where substring(NDESP from 2 for 1) = '1') e "
               "on e.NEMP = l.EMPENHO where l.MMAA = :mes and e.ANOMES <= :anoMes")
        .arg(somas.join(QStringLiteral(", ")), tabela, kAnoMesColuna, marcas.join(QStringLiteral(", ")));
}

// The same for the months of the window, grouped by month.
QString sqlJanela(const QString& tabela, const FiltroPessoal& f)
{
    // Here the limit is compared with each movement's own month instead of one bound month,
    // because a single statement covers the whole window.
    return QStringLiteral("select l.MMAA, sum(l.VALOR) from %1 l "
                          "join (select NEMP, %2 ANOMES from TBEMPENHO where %3) e on e.NEMP = l.EMPENHO "
                          "where l.MMAA in (:meses) "
                          "and e.ANOMES <= substring(l.MMAA from 3 for 4) || substring(l.MMAA from 1 for 2) "
                          "group by l.MMAA")
        .arg(tabela, kAnoMesColuna, f.empenho);
}

std::map<QString, Currency> somasPorMes(db::Database& banco, const QString& sql, const db::Params& params,
                                        const std::array<QString, 12>& meses)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    std::vector<db::Value> lista;
    for (const QString& m : meses)
        lista.emplace_back(m);
    q.bindList(QStringLiteral("meses"), lista);
    q.open();
    std::map<QString, Currency> r;
    // Months without rows get no entry, and the caller reads those as zero. Adding instead of
    // assigning keeps both amounts if two keys become equal once trimmed.
    for (; !q.eof(); q.next())
        r[q.field(0).asString().trimmed()] += q.field(1).asCurrency();
    return r;
}

} // namespace

EscopoDespesaPessoal EscopoDespesaPessoal::atual(db::Database& banco)
{
    EscopoDespesaPessoal e;
    e.unidadeGestora = ctx().UnidadeGestora;
    try {
        e.anInicio = lerParametrosRREO(banco).texto(QStringLiteral("AN_INICIO"));
    } catch (const ErroAnexo&) {
        // No parameter row: the earlier-payroll lines select nothing.
    }
    return e;
}

Currency CalcularDespesaPessoalMes(db::Database& banco, bool SemExercicioAnterior, const QString& MesAno,
                                   const QString& Elementos, bool FontesVinculadas, const QString& CondicaoEmpenho,
                                   const QString& CondicaoExercicioAnterior)
{
    // The scope, and with it the parameter row, is read again on each call; a caller with several
    // months or computations can read it once and use the overload that takes it.
    return CalcularDespesaPessoalMes(banco, EscopoDespesaPessoal::atual(banco), SemExercicioAnterior, MesAno, Elementos,
                                     FontesVinculadas, CondicaoEmpenho, CondicaoExercicioAnterior);
}

Currency CalcularDespesaPessoalMes(db::Database& banco, const EscopoDespesaPessoal& escopo, bool SemExercicioAnterior,
                                   const QString& MesAno, const QString& Elementos, bool FontesVinculadas,
                                   const QString& CondicaoEmpenho, const QString& CondicaoExercicioAnterior)
{
    // Runs the general routine with a list of one, whose result therefore has exactly one amount.
    return CalcularDespesaPessoalMes(banco, escopo, SemExercicioAnterior, MesAno,
                                     {{Elementos, FontesVinculadas, CondicaoEmpenho, CondicaoExercicioAnterior}})
        .front();
}

// computos needs at least one entry, since the select lists are made from its marks. Result i
// belongs to computos[i].
std::vector<Currency> CalcularDespesaPessoalMes(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                                bool SemExercicioAnterior, const QString& MesAno,
                                                const std::vector<ComputoJanelaPessoal>& computos)
{
    const MarcasPessoal m = marcasPessoal(escopo, computos);
    db::Params p = m.params;
    p.emplace_back(QStringLiteral("mes"), MesAno);
    p.emplace_back(QStringLiteral("anoMes"), anoMes(MesAno));
    std::vector<Currency> r(computos.size());
    // Each statement is a sum without grouping and so returns exactly one row, which is why the
    // end of the data is not tested. With 1000 liquidated, 150 reversed and 80 in
    // TBDESPESAEXERCANT, the three calls leave 1000, 850 and 930.
    const auto somar = [&](const QString& sql, int sinal) {
        db::Query q(banco);
        q.setSql(sql);
        q.bind(p);
        q.open();
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] += sinal * q.field(int(i)).asCurrency();
    };
    somar(sqlMes(QStringLiteral("TBLIQUIDACAO"), m), 1);
    somar(sqlMes(QStringLiteral("TBESTORNOLIQ"), m), -1);
    // These rows are tested directly by their own columns and month; no commitment is involved, so
    // the rule about the commitment's month does not apply.
    if (!SemExercicioAnterior) {
        QStringList somas;
        for (int i = 0; i < m.registro.size(); ++i)
            somas << QStringLiteral("sum(case when %1 = 1 then VALOR_LIQ end)").arg(m.registro[i]);
        somar(
            QStringLiteral("select %1 from TBDESPESAEXERCANT where MMAA = :mes").arg(somas.join(QStringLiteral(", "))),
            1);
    }
    return r;
}

std::array<Currency, 12> CalcularDespesaPessoalJanela(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                                      bool SemExercicioAnterior, const std::array<QString, 12>& meses,
                                                      const QString& Elementos, bool FontesVinculadas,
                                                      const QString& CondicaoEmpenho,
                                                      const QString& CondicaoExercicioAnterior)
{
    const FiltroPessoal f =
        filtroPessoal(escopo, Elementos, FontesVinculadas, CondicaoEmpenho, CondicaoExercicioAnterior);
    const auto liquidado = somasPorMes(banco, sqlJanela(QStringLiteral("TBLIQUIDACAO"), f), f.params, meses);
    const auto estornado = somasPorMes(banco, sqlJanela(QStringLiteral("TBESTORNOLIQ"), f), f.params, meses);
    std::map<QString, Currency> registro;
    if (!SemExercicioAnterior)
        registro = somasPorMes(banco,
                               QStringLiteral("select MMAA, sum(VALOR_LIQ) from TBDESPESAEXERCANT "
                                              "where MMAA in (:meses) and %1 group by MMAA")
                                   .arg(f.registro),
                               f.params, meses);
    // find is used rather than operator[] because the maps are const here; a month with no rows
    // counts as zero.
    const auto de = [](const std::map<QString, Currency>& m, const QString& k) {
        const auto it = m.find(k);
        return it == m.end() ? Currency() : it->second;
    };
    std::array<Currency, 12> r{};
    for (std::size_t k = 0; k < 12; ++k) {
        const QString& m = meses[k];
        // An empty position keeps its zero, so the result always lines up with meses. A month
        // listed twice gets its amount in both places, as each position is looked up separately.
        if (m.trimmed().isEmpty())
            continue;
        r[k] = de(liquidado, m) - de(estornado, m) + de(registro, m);
    }
    return r;
}

// Reads each table once however many computations there are: four statements, or three with
// SemExercicioAnterior. The match between movement and commitment, done by a join in the other
// routes, is made here through a hash by commitment number.
std::vector<std::array<Currency, 12>>
CalcularDespesaPessoalJanelas(db::Database& banco, const EscopoDespesaPessoal& escopo, bool SemExercicioAnterior,
                              const std::array<QString, 12>& meses, const std::vector<ComputoJanelaPessoal>& computos)
{
    const MarcasPessoal marcas = marcasPessoal(escopo, computos);
    const db::Params& params = marcas.params;
    std::vector<db::Value> lista;
    for (const QString& m : meses)
        lista.emplace_back(m);
    const auto abrir = [&](db::Query& q, const QString& sql) {
        q.setSql(sql);
        q.bind(params);
        // The statement over the commitments covers all months and has no :meses, so the list is
        // bound only where the text asks for it.
        if (sql.contains(QLatin1String(":meses")))
            q.bindList(QStringLiteral("meses"), lista);
        q.open();
    };

    // The commitments of category 1 (every test begins with it): the month
    // from which each counts (year first) and the computations it enters.
    struct Empenho {
        std::optional<QString> anoMes;
        std::vector<bool> computos;
    };
    QHash<qint64, Empenho> empenhos;
    {
        db::Query q(banco);
        abrir(q, QStringLiteral("select NEMP, %1, %2 from TBEMPENHO where substring(NDESP from 2 for 1) = '1'")
                     .arg(kAnoMesColuna, marcas.empenho.join(QStringLiteral(", "))));
        for (; !q.eof(); q.next()) {
            Empenho e;
            // A commitment without a month is kept but left unset, and the test below then refuses
            // it, just as a null fails the comparison in SQL.
            if (!q.field(1).isNull())
                e.anoMes = q.field(1).asString();
            e.computos.resize(computos.size());
            // Columns 0 and 1 are the number and the month, so the mark of computation i is in
            // column i + 2.
            for (std::size_t i = 0; i < computos.size(); ++i)
                e.computos[i] = q.field(int(i) + 2).asInt() == 1;
            // insert replaces an entry with the same key, so NEMP is taken to identify one
            // commitment.
            empenhos.insert(q.field(0).asInteger(), std::move(e));
        }
    }

    std::vector<std::array<Currency, 12>> r(computos.size());
    // The months' positions (a month may stand twice in the list; an empty
    // one counts nowhere).
    const auto posicoes = [&meses](const QString& mmaa) {
        std::vector<std::size_t> k;
        for (std::size_t i = 0; i < 12; ++i)
            if (!meses[i].trimmed().isEmpty() && meses[i] == mmaa)
                k.push_back(i);
        return k;
    };
    // Liquidated less reversed of each month, by the commitments counting in it.
    for (const auto& [tabela, sinal] : {std::pair{"TBLIQUIDACAO", 1}, std::pair{"TBESTORNOLIQ", -1}}) {
        db::Query q(banco);
        // Grouping by commitment as well as month keeps the number needed to find the marks, while
        // several movements of one commitment in a month arrive as a single sum.
        abrir(q,
              QStringLiteral("select EMPENHO, MMAA, sum(VALOR) from %1 where MMAA in (:meses) group by EMPENHO, MMAA")
                  .arg(QLatin1String(tabela)));
        for (; !q.eof(); q.next()) {
            if (q.field(0).isNull())
                continue;
            const auto e = empenhos.constFind(q.field(0).asInteger());
            const QString mmaa = q.field(1).asString();
            // These are the rows the join would drop: no category 1 commitment with that number,
            // no month on it, or a month after the movement's. A commitment of 122020 counts in
            // 012021, since 202012 comes before 202101.
            if (e == empenhos.cend() || !e->anoMes || *e->anoMes > anoMes(mmaa))
                continue;
            const Currency valor = sinal * q.field(2).asCurrency();
            // Computations may overlap, so one amount is added to every computation marked, at
            // every position of its month.
            for (std::size_t k : posicoes(mmaa))
                for (std::size_t i = 0; i < computos.size(); ++i)
                    if (e->computos[i])
                        r[i][k] += valor;
        }
    }
    if (!SemExercicioAnterior) {
        db::Query q(banco);
        abrir(q, QStringLiteral("select MMAA, VALOR_LIQ, %1 from TBDESPESAEXERCANT where MMAA in (:meses)")
                     .arg(marcas.registro.join(QStringLiteral(", "))));
        // The marks are read from column 2 on, as for the commitments, but from the registro tests
        // and with no lookup in the hash.
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(1).asCurrency();
            for (std::size_t k : posicoes(q.field(0).asString()))
                for (std::size_t i = 0; i < computos.size(); ++i)
                    if (q.field(int(i) + 2).asInt() == 1)
                        r[i][k] += valor;
        }
    }
    return r;
}

LimitesDespesaPessoal limitesDespesaPessoal(Currency despesaTotal, Currency rclAjustada, Currency limiteMaximo)
{
    const Currency prudencial = Currency::fromRaw(9500); // 0,95
    const Currency alerta = Currency::fromRaw(9000);     // 0,90
    LimitesDespesaPessoal l;
    l.despesaTotal = despesaTotal;
    l.percentualDespesa = despesaTotal.percentOf(rclAjustada);
    l.maximo = rclAjustada.percent(limiteMaximo);
    l.prudencial = l.maximo * prudencial;
    l.alerta = l.maximo * alerta;
    l.percentualMaximo = limiteMaximo;
    l.percentualPrudencial = limiteMaximo * prudencial;
    l.percentualAlerta = limiteMaximo * alerta;
    return l;
}

// Only the first character counts, and a capital C is required; an empty unit is not legislative.
// filtroPessoal repeats the same two characters in its SQL, so they must change together.
bool unidadeLegislativa(const QString& unidadeGestora)
{
    return unidadeGestora.startsWith(u'1') || unidadeGestora.startsWith(u'C');
}

Currency limitePessoalMaximo(db::Database& banco, const QString& unidadeGestora)
{
    Currency limite;
    try {
        limite = lerParametrosRREO(banco).valor(QStringLiteral("LIMITE_PESSOAL_MAX"));
    } catch (const ErroAnexo&) {
        // Without the parameter row, the legal limit.
    }
    // A non-zero parameter wins for either kind of unit, and a zero is treated like a missing row.
    // The fallbacks are 6 percent for a legislative unit and 54 for the others, written with four
    // decimals.
    if (!limite.isZero())
        return limite;
    return unidadeLegislativa(unidadeGestora) ? Currency::fromRaw(60000) : Currency::fromRaw(540000);
}

} // namespace tavrin
