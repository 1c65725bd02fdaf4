/*
 * Builds and runs two selects over the appropriations, one accumulated up to the competência and
 * one for its month, then loads two code-to-description maps. The SQL is put together from text
 * pieces: encaixes() supplies the scope conditions, pagos() the paid or liquidated sums, decreto()
 * the credit sums and condicaoCampoDotacao() the field filter. Pieces with values add their
 * bindings to the params list they are given, so each select has its own list and calls these
 * helpers once.
 */
#include "accounting/layouts/execucao/ConsultasAnexoIII.h"

#include "report/DbRowSources.h"
#include "shell/ListaCodigos.h"

#include <stdexcept>

namespace tavrin {

namespace {

// The commitments of the appropriation d in a sub-select, up to the competência.
const QString kK =
    QStringLiteral(" and orgao = d.orgao and funcao = d.funcao and subfuncao = d.subfuncao and programa = d.programa"
                   " and acao = d.acao and ndesp = d.ndesp and fonte = d.fonte");

// %1 slot P, %2 the match on the appropriation.
const QString kEmpenhosDaDotacao = QStringLiteral("(select nemp from tbempenho where mmaa <= :competencia %1%2)");

// A sub-select tied to the outer row through the alias d, which the enclosing query must define,
// along with :competencia. Being a sub-select, it is not multiplied by the commitments joined in
// the same query. It is null where no row matches. Table, tipo and alias go into the SQL text as
// they stand, so they must be constants.
QString decreto(const QString& tabela, const QString& tipo, const QString& alias)
{
    return QStringLiteral("(select sum(valor) from %1 where mmaa <= :competencia and orgao = d.orgao"
                          " and funcao = d.funcao and subfuncao = d.subfuncao and programa = d.programa"
                          " and acao = d.acao and ndesp = d.ndesp and fonte = d.fonte and tipo = '%2') %3")
        .arg(tabela, tipo, alias);
}

// Each slot is placed straight behind an existing condition, so it must be empty or begin with "
// and".
struct Encaixes {
    QString p, e, d;
};

// The scope slots: P the commitments of the sub-selects, E those of the
// join, D the appropriations (none in the liquidated statement, whose
// appropriations are never restricted).
Encaixes encaixes(const ParametrosAnexoIII& a, db::Params& params)
{
    const EscopoPacote& s = a.escopo;
    const bool liquidada = a.variante == VarianteAnexoIII::Liquidada;
    Encaixes r;
    switch (s.escopo) {
    // All slots stay empty: nothing is restricted and no binding is added.
    case EscopoImpressao::Incorporacoes:
        break;
    case EscopoImpressao::GrupoTrabalho:
        // The same restriction is written twice because the column is plain nemp inside the
        // sub-selects but needs the alias e in the join.
        r.p = s.empenhoGrupo(QStringLiteral("nemp"), params);
        r.e = s.empenhoGrupo(QStringLiteral("e.nemp"), params);
        if (!liquidada) {
            params.push_back({QStringLiteral("anexoGrupo"), s.grupoTrabalho});
            r.d = QStringLiteral(" and d.orgao in (select codigo from tborgao where grupo_cont = :anexoGrupo)");
        }
        break;
    case EscopoImpressao::UG:
        r.p = s.empenho(QStringLiteral("nemp"), QStringLiteral("orgao"), params);
        // The liquidated statement restricts the joined commitments by the package's own
        // condition. The other goes by the organ's managing unit, and one binding, anexoUG, serves
        // both the commitments and the appropriations.
        if (liquidada) {
            r.e = s.empenho(QStringLiteral("e.nemp"), QStringLiteral("e.orgao"), params);
        } else {
            params.push_back({QStringLiteral("anexoUG"), s.unidadeGestora});
            r.e = QStringLiteral(" and e.orgao in (select codigo from tborgao where und_gestora = :anexoUG)");
            r.d = QStringLiteral(" and d.orgao in (select codigo from tborgao where und_gestora = :anexoUG)");
        }
        break;
    }
    return r;
}

QString empenhos(const QString& p)
{
    return kEmpenhosDaDotacao.arg(p, kK);
}

// The paid (or liquidated) pair of sums, month or accumulated.
QString pagos(bool liquidada, const QString& teste, const QString& p)
{
    // Liquidations and their reversals take the aliases vl_Pag and vl_EstPag, so the result has
    // the same columns in both variants. The comparison in teste applies to the month of the
    // movement, while empenhos() still takes commitments up to the competência.
    if (liquidada)
        return QStringLiteral("(select sum(valor) from tbLiquidacao where mmaa %1 and empenho in %2) vl_Pag, "
                              "(select sum(valor) from tbEstornoLiq where mmaa %1 and empenho in %2) vl_EstPag")
            .arg(teste, empenhos(p));
    // The two sums differ only in tplancamento: 1 feeds vl_Pag and 2 feeds vl_EstPag.
    return QStringLiteral("(select sum(vl_emp) from tbcaixa where mmaa %1 and nemp in %2 and tplancamento = 1"
                          " and rd = 2 and oe = 1) vl_Pag, "
                          "(select sum(vl_emp) from tbcaixa where mmaa %1 and nemp in %2 and tplancamento = 2"
                          " and rd = 2 and oe = 1) vl_EstPag")
        .arg(teste, empenhos(p));
}

QHash<QString, QString> mapa(db::Database& banco, const QString& sql)
{
    // Code and description are trimmed, so lookups need a trimmed code. If a code comes twice, the
    // later row replaces the earlier one.
    QHash<QString, QString> m;
    const auto linhas = report::queryRows(banco, sql);
    for (int i = 0; i < linhas->rowCount(); ++i)
        m.insert(linhas->value(i, 0).asString().trimmed(), linhas->value(i, 1).asString().trimmed());
    return m;
}

} // namespace

QString condicaoCampoDotacao(const std::optional<FiltroExtrato>& campo, db::Params& params)
{
    // An empty code means no filter and returns before the field name is checked, so an unknown
    // field throws only when a code comes with it.
    if (!campo || campo->codigo.isEmpty())
        return {};
    static const QStringList colunas{"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};
    // The column name becomes part of the SQL text and cannot be bound, so only names from the
    // fixed list get through, after trimming and upper-casing. The code itself is bound.
    const QString coluna = campo->campo.trimmed().toUpper();
    if (!colunas.contains(coluna))
        throw std::invalid_argument(kMsgCampoForaDaDotacao.arg(campo->campo).toStdString());
    // A prefix match: the code "3390" is bound as "3390%" and takes in the longer codes below it.
    if (coluna == QLatin1String("NDESP")) {
        params.push_back({QStringLiteral("campoCodigo"), campo->codigo + QLatin1Char('%')});
        return QStringLiteral(" and d.NDESP like %1").arg(TextoLivre(QStringLiteral("campoCodigo")));
    }
    params.push_back({QStringLiteral("campoCodigo"), campo->codigo});
    return QStringLiteral(" and d.%1 = %2").arg(coluna, TextoLivre(QStringLiteral("campoCodigo")));
}

DadosAnexoIII consultaAnexoIII(db::Database& banco, const ParametrosAnexoIII& a)
{
    const bool liquidada = a.variante == VarianteAnexoIII::Liquidada;
    DadosAnexoIII dados;
    {
        // The year is cut from MMAAAA after the two month digits: "032021" gives "2021".
        db::Params params{{QStringLiteral("competencia"), a.competencia},
                          {QStringLiteral("ano"), a.competencia.mid(2, 4)}};
        const Encaixes s = encaixes(a, params);
        const QString campo = condicaoCampoDotacao(a.campo, params);
        // The conditions on e belong to the join and not to the where clause: an appropriation
        // without commitments keeps its row, with a null vl_Emp, and would vanish otherwise. The
        // first arg call fills %1 to %9, its limit, and the second %10 and %11, so none of the
        // first nine pieces may contain a place marker of its own.
        const QString sql =
            QStringLiteral(
                "select d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte, d.vl_leiatual, "
                "d.sequencia, sum(e.valor) vl_Emp, "
                "(select sum(valor) from tbEstornoEmp where mmaa <= :competencia and empenho in %1) "
                "vl_AnuEmp, %2, %3, %4, %5, %6, %7, %8 "
                "from tbloadespesas d left join tbempenho e on d.orgao = e.orgao and d.funcao = e.funcao "
                "and d.subfuncao = e.subfuncao and d.programa = e.programa and d.acao = e.acao "
                "and d.ndesp = e.ndesp and d.fonte = e.fonte and e.mmaa <= :competencia %9 "
                "where d.anoloa = :ano %10%11 "
                "group by d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte, "
                "d.vl_leiatual, d.sequencia "
                "order by d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte")
                .arg(empenhos(s.p), pagos(liquidada, QStringLiteral("<= :competencia"), s.p),
                     decreto(QStringLiteral("tbdecreto"), QStringLiteral("S"), QStringLiteral("valor_sup")),
                     decreto(QStringLiteral("tbdecreto"), QStringLiteral("E"), QStringLiteral("valor_esp")),
                     decreto(QStringLiteral("tbdecreto"), QStringLiteral("X"), QStringLiteral("valor_ext")),
                     decreto(QStringLiteral("tbdecreto"), QStringLiteral("A"), QStringLiteral("valor_anu")),
                     decreto(QStringLiteral("tbremanejamento"), QStringLiteral("S"), QStringLiteral("valor_remandeb")),
                     decreto(QStringLiteral("tbremanejamento"), QStringLiteral("A"), QStringLiteral("valor_remancred")),
                     s.e)
                .arg(s.d, campo);
        dados.acumulado = report::queryRows(banco, sql, params);
    }
    {
        db::Params params{{QStringLiteral("competencia"), a.competencia},
                          {QStringLiteral("ano"), a.competencia.mid(2, 4)}};
        // Called again and not reused from above, because the bindings have to go into this
        // select's own list.
        const Encaixes s = encaixes(a, params);
        const QString campo = condicaoCampoDotacao(a.campo, params);
        // A commitment of 022021 annulled in 032021 is absent from vl_Emp for 032021 but its
        // annulment is in vl_AnuEmp, so the month's annulments can exceed its commitments. There
        // is no order by, so these rows must be paired with the accumulated ones by the seven keys
        // and not by position.
        const QString sql =
            QStringLiteral("select d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte, "
                           "(select sum(valor) from tbempenho where mmaa = :competencia %1%2) vl_Emp, "
                           "(select sum(valor) from tbestornoemp where mmaa = :competencia and empenho in %3) "
                           "vl_AnuEmp, %4 "
                           "from tbloadespesas d where d.anoloa = :ano %5%6 "
                           "group by d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte")
                .arg(s.p, kK, empenhos(s.p), pagos(liquidada, QStringLiteral("= :competencia"), s.p), s.d, campo);
        dados.mes = report::queryRows(banco, sql, params);
    }
    // Both maps are loaded whole, whatever the scope or field filter.
    dados.orgaos = mapa(banco, QStringLiteral("select CODIGO, DESCR from TBORGAO"));
    dados.acoes = mapa(banco, QStringLiteral("select CODIGO, DESCR from TBACAO"));
    return dados;
}

} // namespace tavrin
