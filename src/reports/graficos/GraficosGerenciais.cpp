/*
 * Works out the series of the two management charts and turns them into chart specifications. For
 * revenue and expense, two SQL queries give rows per month and code, which are kept for the grids
 * and summed in memory month by month; choosing a code reruns one query and filters its rows by
 * prefix. For cash availability, four balance functions are called with the same months and scope.
 * The month list supplies the labels, and values are matched to it by index.
 */
#include "reports/graficos/GraficosGerenciais.h"

#include "core/Competencia.h"
#include "db/Query.h"
#include "report/DbRowSources.h"
#include "shell/ConsultasSaldo.h"
#include "shell/GruposTrabalho.h"

#include <QMap>
#include <functional>

namespace tavrin {

namespace {

// Budget revenue per code, month and kind of entry, on the bank accounts of
// the work groups that are not incorporated bodies. A revenue entry and a
// deduction reversal collect; a cancellation and a deduction give back.
const QString kSqlReceitasGrafico = QStringLiteral(R"(
select c.MMAA, c.CODRECEITA, r.DESCR, c.TIPO_LAN_REC,
       sum(case when (c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1) or (c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1)
                then c.VALOR else 0 end) VL_RECEITA,
       sum(case when c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC = 1 then c.VALOR else 0 end) VL_CANCELADO,
       sum(case when c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC > 1 then c.VALOR else 0 end) VL_RETIFICADORA
  from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
  join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.MMAA <= :competencia and c.RD = 1 and c.OE = 1 and p.TIPOCONTA = '1'
   and p.GRUPO_CONTA not in (select GRUPO_CONT from TBORGAO where INCORPORADO = 'S') %1
 group by c.MMAA, c.CODRECEITA, r.DESCR, c.TIPO_LAN_REC
 order by c.MMAA, c.CODRECEITA, c.TIPO_LAN_REC)");

// Commitments per nature and month with the annulments and payments of
// those commitments, summed in one pass over their union, on the órgãos
// that are not incorporated.
const QString kSqlDespesasGrafico = QStringLiteral(R"(
select u.MMAA, u.NDESP, d.DESCR, sum(u.EMP) VL_EMP, sum(u.ANU) VL_CANCELADO_EMP, sum(u.PG) VL_PGTO_EMP,
       sum(u.EST) VL_EST_PGTO_EMP
  from (select e.MMAA, e.NDESP, e.ORGAO, e.VALOR EMP, cast(0 as numeric(18, 2)) ANU, cast(0 as numeric(18, 2)) PG,
               cast(0 as numeric(18, 2)) EST from TBEMPENHO e
        union all select e.MMAA, e.NDESP, e.ORGAO, 0, x.VALOR, 0, 0
          from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO
        union all select e.MMAA, e.NDESP, e.ORGAO, 0, 0,
               case when x.TPLANCAMENTO = 1 then x.VL_EMP else 0 end,
               case when x.TPLANCAMENTO = 2 then x.VL_EMP else 0 end
          from TBCAIXA x join TBEMPENHO e on e.NEMP = x.NEMP
         where x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO in (1, 2)) u
  join TBORGAO o on o.CODIGO = u.ORGAO
  left join TBNDESP d on d.CODIGO = u.NDESP
 where u.MMAA <= :competencia and o.INCORPORADO = 'N' %1
 group by u.MMAA, u.NDESP, d.DESCR
 order by u.MMAA, u.NDESP)");

// The operator's work groups as bound markers; empty when not limited.
QString condicaoGrupos(const QString& coluna, const QString& grupos, db::Params& p)
{
    // Blank text means no limit and adds nothing. Text without a readable group still adds the
    // condition, as in (null), which keeps no row, so a limited operator does not fall back to the
    // whole budget.
    if (grupos.trimmed().isEmpty())
        return {};
    QStringList marcadores;
    if (const auto lidos = LerGruposTrabalho(grupos))
        for (int g : *lidos) {
            // Markers are numbered from 0: "2,3" on o.GRUPO_CONT gives "o.GRUPO_CONT in (:grupo0,
            // :grupo1)", with 2 and 3 pushed into p.
            const QString nome = QStringLiteral("grupo%1").arg(marcadores.size());
            marcadores << QLatin1Char(':') + nome;
            p.push_back({nome, g});
        }
    return QStringLiteral(" and %1 in (%2)")
        .arg(coluna, marcadores.isEmpty() ? QStringLiteral("null") : marcadores.join(u", "));
}

// Lists the months from January to the one in the competência: 032021 gives 01/2021, 02/2021 and
// 03/2021 with the slash, or 012021, 022021 and 032021 without it. A month that does not parse
// counts as 0 and gives an empty list.
QStringList mesesAte(const QString& competencia, bool comBarra)
{
    QStringList r;
    const int ultimo = competencia.left(2).toInt();
    const QString ano = competencia.mid(2, 4);
    for (int m = 1; m <= ultimo; ++m)
        r << QStringLiteral("%1%2%3")
                 .arg(m, 2, 10, QLatin1Char('0'))
                 .arg(comBarra ? QStringLiteral("/") : QString(), ano);
    return r;
}

// The rows whose code column begins with `prefixo` (all of them for an empty one).
std::shared_ptr<report::MemoryRowSource> filtrar(const report::MemoryRowSource& linhas, const QString& coluna,
                                                 const QString& prefixo)
{
    // A new source with the same columns, so the rows passed in stay whole. Codes are trimmed
    // before the test: prefix 17 keeps 1721000000 and drops 1121000000.
    auto r = std::make_shared<report::MemoryRowSource>(linhas.columns());
    const int c = linhas.columnIndex(coluna);
    for (int i = 0; i < linhas.rowCount(); ++i) {
        if (!linhas.value(i, c).asString().trimmed().startsWith(prefixo))
            continue;
        std::vector<db::Value> v;
        for (int j = 0; j < linhas.columns().size(); ++j)
            v.push_back(linhas.value(i, j));
        r->addRow(std::move(v));
    }
    return r;
}

// Per month ("MM/AAAA") of the rows' MMAA, the sum of `valor` of the rows.
std::vector<Currency> serieMensal(const report::RowSource& linhas, const QStringList& meses,
                                  const std::function<Currency(const report::Row&)>& valor)
{
    std::vector<Currency> v(std::size_t(meses.size()));
    for (int i = 0; i < linhas.rowCount(); ++i) {
        const report::Row r(&linhas, i);
        const QString mmaa = r.text(QStringLiteral("MMAA"));
        // MMAA 032021 becomes 03/2021 to be found in the list, so `meses` must come from mesesAte
        // with the slash. A month outside the list gives -1 and its row is left out of the sums.
        const int m = meses.indexOf(mmaa.left(2) + u'/' + mmaa.mid(2));
        if (m >= 0)
            v[std::size_t(m)] += valor(r);
    }
    return v;
}

// Revenue net of cancellations, deductions and deduction reversals.
std::vector<Currency> serieReceita(const report::RowSource& linhas, const QStringList& meses)
{
    // The query already adds deduction reversals to VL_RECEITA: entries of 1000, a reversal of 30,
    // a cancellation of 50 and a deduction of 200 give 1030 - 50 - 200 = 780.
    return serieMensal(linhas, meses, [](const report::Row& r) {
        return r.currency(QStringLiteral("VL_RECEITA")) - r.currency(QStringLiteral("VL_CANCELADO")) -
               r.currency(QStringLiteral("VL_RETIFICADORA"));
    });
}

// The commitments less their annulments.
std::vector<Currency> serieDespesa(const report::RowSource& linhas, const QStringList& meses)
{
    // The query gives an annulment the month of its commitment, so 500 committed in January and
    // 100 of it annulled in March show as 400 in January. Payments stay out of the series.
    return serieMensal(linhas, meses, [](const report::Row& r) {
        return r.currency(QStringLiteral("VL_EMP")) - r.currency(QStringLiteral("VL_CANCELADO_EMP"));
    });
}

std::shared_ptr<report::MemoryRowSource> receitas(db::Database& banco, const ContextoGrafico& c)
{
    db::Params p{{QStringLiteral("versao"), c.versaoReceita}, {QStringLiteral("competencia"), c.competencia}};
    // Must run before p goes to the query, since it adds the group values to it. Revenue is
    // limited by the group of the bank account, expense by that of the órgão.
    const QString cond = condicaoGrupos(QStringLiteral("p.GRUPO_CONTA"), c.gruposOperador, p);
    return report::queryRows(banco, kSqlReceitasGrafico.arg(cond), p);
}

std::shared_ptr<report::MemoryRowSource> despesas(db::Database& banco, const ContextoGrafico& c)
{
    db::Params p{{QStringLiteral("competencia"), c.competencia}};
    const QString cond = condicaoGrupos(QStringLiteral("o.GRUPO_CONT"), c.gruposOperador, p);
    return report::queryRows(banco, kSqlDespesasGrafico.arg(cond), p);
}

QString descricao(db::Database& banco, const QString& sql, const db::Params& p)
{
    return banco.value(sql, p).asString().trimmed();
}

} // namespace

DadosReceitaDespesa graficoReceitaDespesa(db::Database& banco, const ContextoGrafico& c, const QString& titulo)
{
    DadosReceitaDespesa d;
    d.titulo = titulo;
    d.meses = mesesAte(c.competencia, true);
    d.receitas = receitas(banco, c);
    d.despesas = despesas(banco, c);
    d.receita = serieReceita(*d.receitas, d.meses);
    d.despesa = serieDespesa(*d.despesas, d.meses);
    return d;
}

DadosReceitaDespesa graficoPorCodigo(db::Database& banco, const ContextoGrafico& c, const QString& codigo,
                                     const DadosReceitaDespesa& atual)
{
    const QString cod = codigo.trimmed();
    if (cod.isEmpty())
        return atual;
    // Starts from a copy, so what no branch below touches stays as shown: for a code starting with
    // 5, the title and the revenue series.
    DadosReceitaDespesa d = atual;
    d.meses = mesesAte(c.competencia, true);
    // Empty rows that keep the columns, in new objects: the copy shares its row pointers with
    // `atual`, and clearing those would empty the caller's rows as well.
    const auto vazio = [](const std::shared_ptr<report::MemoryRowSource>& l) {
        return std::make_shared<report::MemoryRowSource>(l ? l->columns() : QStringList());
    };
    d.receitas = vazio(atual.receitas);
    d.despesas = vazio(atual.despesas);
    // One default amount per month instead of an empty vector, so the hidden series still matches
    // the month list.
    d.despesa.assign(std::size_t(d.meses.size()), Currency());
    d.mostraDespesa = false;
    // A group of two digits is described by its code completed with zeros.
    const QString descrito = cod.size() == 2 ? cod + QStringLiteral("00000000") : cod;
    const QChar primeiro = cod.front();
    if (QStringLiteral("1278").contains(primeiro)) {
        // filtrar copies the rows it keeps, so the full result may be released at the end of this
        // statement. The filter uses the code as given; `descrito` serves the description alone.
        d.receitas = filtrar(*receitas(banco, c), QStringLiteral("CODRECEITA"), cod);
        d.receita = serieReceita(*d.receitas, d.meses);
        d.mostraReceita = true;
        const QString desc =
            descricao(banco, QStringLiteral("select first 1 DESCR from TBRECEITA where CODIGO = :c and VERSAO = :v"),
                      {{QStringLiteral("c"), descrito}, {QStringLiteral("v"), c.versaoReceita}});
        d.titulo = QStringLiteral("Totalização da Receita ") + cod + (desc.isEmpty() ? QString() : u'-' + desc);
    } else if (primeiro == u'3' || primeiro == u'4') {
        d.despesas = filtrar(*despesas(banco, c), QStringLiteral("NDESP"), cod);
        d.despesa = serieDespesa(*d.despesas, d.meses);
        d.mostraDespesa = true;
        d.receita.assign(std::size_t(d.meses.size()), Currency());
        d.mostraReceita = false;
        const QString desc = descricao(banco, QStringLiteral("select first 1 DESCR from TBNDESP where CODIGO = :c"),
                                       {{QStringLiteral("c"), descrito}});
        d.titulo = QStringLiteral("Totalização da Despesa ") + cod + (desc.isEmpty() ? QString() : u'-' + desc);
    }
    return d;
}

report::ChartSpec especificacaoReceitaDespesa(const DadosReceitaDespesa& d)
{
    report::ChartSpec s;
    s.title = d.titulo;
    s.categories = d.meses;
    s.axisXTitle = kEixoPeriodo;
    s.axisYTitle = kEixoValores;
    s.legendTitle = kLegendaGrafico;
    // Both series are pushed even when one is hidden: the flag in the last field tells which
    // shows, and each keeps its place.
    s.series.push_back({kSerieReceita, d.receita, QColor(), 255, d.mostraReceita});
    s.series.push_back({kSerieDespesa, d.despesa, QColor(), 255, d.mostraDespesa});
    return s;
}

DadosDisponibilidade graficoDisponibilidade(const ContextoGrafico& c)
{
    DadosDisponibilidade d;
    // No slash here: the labels are also the MMAAAA months handed to the balance functions.
    d.meses = mesesAte(c.competencia, false);
    // Scope 2: every work group but the incorporated bodies; a limited operator: the current work group.
    const int escopo = c.gruposOperador.trimmed().isEmpty() ? 2 : 1;
    // The same scope goes to the four calls, so cash and obligations cover the same bodies. Their
    // order must follow kSeriesDisponibilidade, which names the series by index.
    d.series[0] = SaldosBancosPorMes(d.meses, escopo, {});
    d.series[1] = EmpenhosAPagarPorMes(d.meses, escopo);
    d.series[2] = RestosPagarProcessadosAPagarPorMes(d.meses, escopo);
    d.series[3] = SaldosExtraOrcamentariosPorMes(d.meses, escopo);
    return d;
}

report::ChartSpec especificacaoDisponibilidade(const DadosDisponibilidade& d)
{
    report::ChartSpec s;
    s.title = kTituloDisponibilidade;
    s.categories = d.meses;
    s.axisXTitle = kEixoPeriodo;
    s.axisYTitle = kEixoValores;
    s.legendTitle = kLegendaGrafico;
    // Index 2 is RESTOS A PAGAR, the one series drawn translucent; the others are opaque at 255.
    for (int i = 0; i < 4; ++i)
        s.series.push_back(
            {kSeriesDisponibilidade[i], d.series[std::size_t(i)], QColor(), i == 2 ? kAlfaRestosAPagar : 255, true});
    return s;
}

QString subtituloGrafico(const QString& competencia)
{
    return QStringLiteral("Competência: ") + competencia.left(2) + u'/' + competencia.mid(2, 4);
}

} // namespace tavrin
