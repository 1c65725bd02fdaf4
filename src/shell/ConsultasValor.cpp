#include "shell/ConsultasValor.h"

#include "core/Contexto.h"
#include "db/DbError.h"
#include "shell/ListaCodigos.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/TdmAnoAnterior.h"

#include <map>
#include <tuple>

namespace tavrin {

namespace {

// Every sum goes through here: the query is reused as long as the text is
// the same (prepared once), left closed afterwards, and a text without
// SOMA_VALOR fails on reading the field.
Currency somar(db::Query& q, const QString& sql, const db::Params& params)
{
    q.close();
    if (q.sql() != sql)
        q.setSql(sql);
    q.bind(params);
    struct Fechar {
        db::Query& q;
        ~Fechar() { q.close(); }
    } fechar{q};
    q.open();
    return q.field(QStringLiteral("SOMA_VALOR")).asCurrency();
}

// The rows of a select run on the same query, left closed afterwards.
std::vector<std::vector<db::Value>> lerLinhas(db::Query& q, const QString& sql, const db::Params& params,
                                              int* colunaSoma = nullptr)
{
    q.close();
    if (q.sql() != sql)
        q.setSql(sql);
    q.bind(params);
    struct Fechar {
        db::Query& q;
        ~Fechar() { q.close(); }
    } fechar{q};
    q.open();
    if (colunaSoma) {
        *colunaSoma = q.fieldIndex(QStringLiteral("SOMA_VALOR"));
        if (*colunaSoma < 0)
            q.field(QStringLiteral("SOMA_VALOR")); // throws: the text has no sum
    }
    return q.takeRows();
}

db::Query& consultaRelFinanceiro()
{
    auto dm = db::currentModule<TdmRelFinanceiro>();
    if (!dm)
        throw db::DbError(kMsgSemModuloRelFinanceiro);
    return dm->sqlConsultarValor;
}

// " and coluna in (:f0, ...)" for a non-empty list, nothing otherwise.
QString filtroFontes(const QString& coluna, const QString& fontes, db::Params& params)
{
    const QStringList codigos = CodigosDaLista(fontes, kLarguraFonte);
    if (codigos.isEmpty())
        return {};
    return QStringLiteral(" and %1 in (%2)").arg(coluna, MarcadoresDaLista(QStringLiteral("fonte"), codigos, params));
}

// Revenue codes of the current edition whose STN code begins with the prefix.
QString filtroReceitaSTN(const QString& coluna, const QString& prefixo, db::Params& params)
{
    params.emplace_back(QStringLiteral("prefixo"), prefixo);
    params.emplace_back(QStringLiteral("versao"), ctx().VersaoReceita);
    return QStringLiteral(" and %1 in (select codigo from tbReceita where substring(codigoSTN from 1 for %2) = %3"
                          " and versao = :versao)")
        .arg(coluna)
        .arg(prefixo.size())
        .arg(TextoLivre(QStringLiteral("prefixo")));
}

QString anoCompetencia()
{
    return ctx().CompetenciaAtual.mid(2, 4);
}

// Tipo 2: the first kind condition minus the second; any other Tipo the
// same text with the kind bound.
Currency liquidoPorTipo(const QString& modelo, const db::Params& params, int tipo, const QString& tipoUm,
                        const QString& tipoDeducoes, const QString& tipoBound1, const QString& tipoBound2)
{
    if (tipo == 2)
        return ConsultarValor(modelo.arg(tipoUm), params) - ConsultarValor(modelo.arg(tipoDeducoes), params);
    db::Params p = params;
    p.emplace_back(QStringLiteral("tipo"), tipo);
    if (tipoBound2.isEmpty())
        return ConsultarValor(modelo.arg(tipoBound1), p);
    return ConsultarValor(modelo.arg(tipoBound1), p) - ConsultarValor(modelo.arg(tipoBound2), p);
}

Currency previsao(const QString& fontes, const QString& prefixoSTN, const QString* unidade, int tipo)
{
    db::Params params{{"anoloa", anoCompetencia()}};
    QString sql =
        QStringLiteral("select sum(vl_leiAtual) soma_valor from tbLoaReceita where tipo_lanc %1 and anoLoa = :anoloa");
    sql += filtroReceitaSTN(QStringLiteral("codigo"), prefixoSTN, params);
    if (unidade) {
        sql += QStringLiteral(" and und_gestora = ") + TextoLivre(QStringLiteral("unidade"));
        params.emplace_back(QStringLiteral("unidade"), *unidade);
    }
    sql += filtroFontes(QStringLiteral("fonte"), fontes, params);
    return liquidoPorTipo(sql, params, tipo, QStringLiteral("= 1"), QStringLiteral("> 1"), QStringLiteral("= :tipo"),
                          {});
}

db::Dataset*& parametrosFiscais()
{
    static db::Dataset* ds = nullptr;
    return ds;
}

// The pension-fund órgão: the row the fiscal-report forms show, or the
// stored one when no form has it open.
db::Value orgaoRpps()
{
    if (db::Dataset* ds = parametrosFiscais(); ds && ds->active() && !ds->isEmpty())
        return ds->value(QStringLiteral("ORGAORPPS"));
    return {};
}

QString filtroEscopo(int escopo, db::Params& params)
{
    const QString contas = QStringLiteral(" and codConta in (select codigo from tbPContas where grupo_conta %1)");
    switch (escopo) {
    case 1:
        params.emplace_back(QStringLiteral("grupo"), ctx().GrupoTrabalho);
        return contas.arg(QStringLiteral("= :grupo"));
    case 2:
        return contas.arg(QStringLiteral("not in (select grupo_cont from tborgao where incorporado = 'S')"));
    case 3: {
        const db::Value rpps = orgaoRpps();
        if (rpps.isNull())
            return contas.arg(QStringLiteral("in (select grupo_cont from tborgao where codigo = "
                                             "(select first 1 orgaorpps from tbinfor_reorgf))"));
        params.emplace_back(QStringLiteral("orgaorpps"), rpps);
        return contas.arg(QStringLiteral("in (select grupo_cont from tborgao where codigo = :orgaorpps)"));
    }
    case 4:
        return contas.arg(QStringLiteral("in (select grupo_cont from tborgao where poder = '2')"));
    case 5:
        return contas.arg(QStringLiteral("in (select grupo_cont from tborgao where poder > '2')"));
    default:
        return {};
    }
}

// The months of the revenue: 1 the competência, 2 up to it, 3 it and the
// month before (January: "00" and "01"), other: no condition.
QString filtroPeriodo(const QString& coluna, int periodo, db::Params& params)
{
    const QString competencia = ctx().CompetenciaAtual;
    switch (periodo) {
    case 1:
        params.emplace_back(QStringLiteral("competencia"), competencia);
        return QStringLiteral(" and %1 = :competencia").arg(coluna);
    case 2:
        params.emplace_back(QStringLiteral("competencia"), competencia);
        return QStringLiteral(" and %1 <= :competencia").arg(coluna);
    case 3: {
        // January's previous month is the opening month "00".
        const int mes = competencia.left(2).toInt();
        params.emplace_back(QStringLiteral("anterior"),
                            QString::number(mes - 1).rightJustified(2, QLatin1Char('0')) + competencia.mid(2, 4));
        params.emplace_back(QStringLiteral("competencia"), competencia);
        return QStringLiteral(" and %1 in (:anterior, :competencia)").arg(coluna);
    }
    default:
        return {};
    }
}

} // namespace

void DefinirParametrosFiscais(db::Dataset* tbInfoReorgf)
{
    parametrosFiscais() = tbInfoReorgf;
}

db::Dataset* ParametrosFiscais()
{
    return parametrosFiscais();
}

Currency ConsultarValor(const QString& sql, const db::Params& params)
{
    auto dm = db::currentModule<TdmRelFinanceiro>();
    if (!dm)
        throw db::DbError(kMsgSemModuloRelFinanceiro);
    return somar(dm->sqlConsultarValor, sql, params);
}

namespace {

std::vector<SomaAgrupada> somasAgrupadas(db::Query& q, const QString& sql, const db::Params& params)
{
    int soma = -1;
    std::vector<std::vector<db::Value>> linhas = lerLinhas(q, sql, params, &soma);
    std::vector<SomaAgrupada> r;
    r.reserve(linhas.size());
    for (auto& l : linhas) {
        SomaAgrupada g;
        g.valor = l.at(soma).asCurrency();
        l.erase(l.begin() + soma, l.end());
        g.chaves = std::move(l);
        r.push_back(std::move(g));
    }
    return r;
}

} // namespace

std::vector<SomaAgrupada> ConsultarValoresAgrupados(const QString& sql, const db::Params& params)
{
    return somasAgrupadas(consultaRelFinanceiro(), sql, params);
}

Currency ConsultarValorAnoAnterior(const QString& sql, const db::Params& params)
{
    auto dm = db::currentModule<TdmAnoAnterior>();
    if (!dm)
        throw db::DbError(kMsgSemModuloAnoAnterior);
    return somar(dm->sqlConsultarValor, sql, params);
}

Currency ConsultarPrevisaoReceitaFonteUG(const QString& fontes, const QString& prefixoSTN, const QString& unidade,
                                         int tipo)
{
    return previsao(fontes, prefixoSTN, &unidade, tipo);
}

Currency ConsultarPrevisaoReceitaFonte(const QString& fontes, const QString& prefixoSTN, int tipo)
{
    return previsao(fontes, prefixoSTN, nullptr, tipo);
}

Currency ConsultarPrevisaoReceita(const QString& prefixoSTN, int tipo)
{
    return previsao(QString(), prefixoSTN, nullptr, tipo);
}

Currency ConsultarReceitaRealizada(const QString& fontes, const QString& prefixoSTN, int periodo, int escopo, int tipo)
{
    db::Params params;
    QString sql = QStringLiteral("select sum(valor) soma_valor from tbCaixa where rd = 1 and oe = 1");
    sql += filtroFontes(QStringLiteral("tppago"), fontes, params);
    sql += QStringLiteral(" and (%1)");
    sql += filtroReceitaSTN(QStringLiteral("codReceita"), prefixoSTN, params);

    sql += filtroPeriodo(QStringLiteral("mmaa"), periodo, params);
    sql += filtroEscopo(escopo, params);

    return liquidoPorTipo(
        sql, params, tipo,
        QStringLiteral("(tpLancamento = 1 and tipo_lan_rec = 1) or (tpLancamento = 2 and tipo_lan_rec > 1)"),
        QStringLiteral("(tpLancamento = 1 and tipo_lan_rec > 1) or (tpLancamento = 2 and tipo_lan_rec = 1)"),
        QStringLiteral("tpLancamento = 1 and tipo_lan_rec = :tipo"),
        QStringLiteral("tpLancamento = 2 and tipo_lan_rec = :tipo"));
}

std::vector<SomaAgrupada> ConsultarReceitaRealizadaPorSTN(db::Database& banco, int periodo, int escopo)
{
    // The kinds of ConsultarReceitaRealizada's Tipo 2 in one sum: revenue
    // entries and deduction reversals add, deductions and revenue reversals
    // subtract.
    db::Params params;
    QString caixa = QStringLiteral(
        "select codReceita, sum(case when (tpLancamento = 1 and tipo_lan_rec = 1) or (tpLancamento = 2 and "
        "tipo_lan_rec > 1) then valor when (tpLancamento = 1 and tipo_lan_rec > 1) or (tpLancamento = 2 and "
        "tipo_lan_rec = 1) then -valor else 0 end) soma from tbCaixa where rd = 1 and oe = 1");
    caixa += filtroPeriodo(QStringLiteral("mmaa"), periodo, params);
    caixa += filtroEscopo(escopo, params);
    params.emplace_back(QStringLiteral("versao"), ctx().VersaoReceita);
    const QString sql = QStringLiteral("select r.codigoSTN, sum(c.soma) soma_valor from (%1 group by codReceita) c"
                                       " join tbReceita r on r.codigo = c.codReceita and r.versao = :versao"
                                       " group by r.codigoSTN")
                            .arg(caixa);
    db::Query q(banco);
    return somasAgrupadas(q, sql, params);
}

std::vector<ReceitaRealizadaPorPoder> ConsultarReceitaRealizadaPorPoder(int largura, int periodo)
{
    // The entries summed by STN prefix, kind and account group (an account
    // belongs to one group), the groups' poder read apart: one scan of the
    // cash rows instead of one per prefix, kind and scope.
    // The cash rows are summed by code and account first: each code and
    // account is then looked up once per pair instead of once per row.
    db::Params params;
    QString caixa = QStringLiteral(
        "select codReceita, codConta, tipo_lan_rec, sum(case when tpLancamento = 1 then valor else -valor end) soma"
        " from tbCaixa where rd = 1 and oe = 1 and tpLancamento in (1, 2) and tipo_lan_rec in (1, 3, 4, 5)");
    caixa += filtroPeriodo(QStringLiteral("mmaa"), periodo, params);
    params.emplace_back(QStringLiteral("versao"), ctx().VersaoReceita);
    const QString sql = QStringLiteral("select substring(r.codigoSTN from 1 for %1) prefixo, c.tipo_lan_rec,"
                                       " p.grupo_conta, sum(c.soma) soma_valor from (%2 group by 1, 2, 3) c"
                                       " join tbReceita r on r.codigo = c.codReceita and r.versao = :versao"
                                       " join tbPContas p on p.codigo = c.codConta group by 1, 2, 3")
                            .arg(largura)
                            .arg(caixa);
    const std::vector<SomaAgrupada> somas = ConsultarValoresAgrupados(sql, params);

    // The account groups of bodies of poder '2' (escopo 4) and above (5).
    std::map<qint64, std::pair<bool, bool>> grupos;
    for (const auto& l : lerLinhas(consultaRelFinanceiro(),
                                   QStringLiteral("select distinct grupo_cont, case when poder = '2' then 1 else 0 end"
                                                  " from tborgao where poder = '2' or poder > '2'"),
                                   {})) {
        auto& g = grupos[l.at(0).asInteger()];
        (l.at(1).asInteger() == 1 ? g.first : g.second) = true;
    }

    std::map<std::tuple<QString, int, bool, bool>, Currency> porChave;
    for (const SomaAgrupada& s : somas) {
        if (s.chaves.at(0).isNull() || s.chaves.at(2).isNull())
            continue;
        const auto g = grupos.find(s.chaves.at(2).asInteger());
        if (g == grupos.end())
            continue;
        porChave[{s.chaves.at(0).asString(), static_cast<int>(s.chaves.at(1).asInteger()), g->second.first,
                  g->second.second}] += s.valor;
    }
    std::vector<ReceitaRealizadaPorPoder> r;
    for (const auto& [chave, valor] : porChave)
        r.push_back({std::get<0>(chave), std::get<1>(chave), std::get<2>(chave), std::get<3>(chave), valor});
    return r;
}

Currency ConsultarReceitaExercicioAnterior(const QString& fontes, const QString& prefixo, const QString& unidade,
                                           int tipo)
{
    const QString competencia = ctx().CompetenciaAtual;
    const int ano = competencia.mid(2, 4).toInt();
    // Up to the same month of the previous year, and of that year only: as a
    // text, "MMAAAA" of an earlier year may compare below the limit.
    db::Params params{{"limite", competencia.left(2) + QString::number(ano - 1)},
                      {"anoanterior", QString::number(ano - 1)},
                      {"unidade", unidade}};
    QString sql = QStringLiteral("select sum(Valor) soma_valor from tbReceitaExercAnt where tipo_lan_rec %1"
                                 " and mmaa <= :limite and substring(mmaa from 3 for 4) = :anoanterior"
                                 " and und_gestora = ") +
                  TextoLivre(QStringLiteral("unidade"));
    sql += filtroFontes(QStringLiteral("fonte"), fontes, params);
    if (ano == 2018) {
        // The 2018 databases kept the STN code itself.
        sql += QStringLiteral(" and substring(receita from 1 for %1) = %2")
                   .arg(prefixo.size())
                   .arg(TextoLivre(QStringLiteral("prefixo")));
        params.emplace_back(QStringLiteral("prefixo"), prefixo);
    } else {
        sql += filtroReceitaSTN(QStringLiteral("receita"), prefixo, params);
    }
    return liquidoPorTipo(sql, params, tipo, QStringLiteral("= 1"), QStringLiteral("> 1"), QStringLiteral("= :tipo"),
                          {});
}

} // namespace tavrin
