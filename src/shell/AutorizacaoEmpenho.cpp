/*
 * Keeps one managing unit's monthly commitment authorisations and compares their sum with the
 * year's revenue forecast for the ordinary sources. Opening computes the forecast, clears the
 * filters, creates zeroed rows for a unit that has none and loads the list. The órgão and group
 * filters feed both the list query and the totals, so the two cover the same rows. Edits go
 * through the dataset: a row is put into insert or edit state, checked, confirmed, posted and then
 * applied to the table. The forecast is computed only on opening, so totals need that call first.
 */
#include "shell/AutorizacaoEmpenho.h"

#include "core/FontesOrdinarias.h"
#include "core/Interaction.h"
#include "core/Meses.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Rotulos.h"

namespace tavrin {

namespace {

// The source list goes in as text through %1, because an IN list of varying length cannot be one
// bound parameter.
const QString kSqlPrevisao = QStringLiteral(R"(
    select sum(VL_LEIATUAL) as soma_valor from TBLOARECEITA
    where ANOLOA = :ano and FONTE in (%1) and UND_GESTORA = :ug)");
const QString kSqlOrgaos = QStringLiteral(R"(
    select CODIGO, DESCR from TBORGAO
    where UND_GESTORA = :ug
      and CODIGO in (select ORGAO from TBLOADESPESAS where ANOLOA = :ano and FONTE in (%1))
    order by CODIGO)");
const QString kSqlExisteAutorizacao =
    QStringLiteral(R"(select first 1 1 from TBAUTOR_EMPENHO where UND_GESTORA = :ug)");
// The first two digits of NDESP make the group, so 319011 and 339030 under one órgão give the rows
// 31 and 33, and distinct keeps one row per pair.
const QString kSqlGruposDoOrcamento = QStringLiteral(R"(
    select distinct ORGAO, substring(NDESP from 1 for 2) as GRUPO from TBLOADESPESAS
    where ANOLOA = :ano and FONTE in (%1) and NDESP not like '9%'
      and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)
    order by 1, 2)");
const QString kSqlSemear = QStringLiteral(R"(
    insert into TBAUTOR_EMPENHO (UND_GESTORA, ORGAO, NDESP, TIPO_RECURSO, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05,
                                 VALOR06, VALOR07, VALOR08, VALOR09, VALOR10, VALOR11, VALOR12)
    values (:ug, :orgao, :ndesp, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))");
const QString kSqlAutorizacoes =
    QStringLiteral(R"(select * from TBAUTOR_EMPENHO where UND_GESTORA = :ug %1 order by ORGAO, NDESP)");
// A null month would make its row's whole sum null and drop that row from the total; gravar
// refuses null months.
const QString kSqlTotal = QStringLiteral(R"(
    select sum(VALOR01 + VALOR02 + VALOR03 + VALOR04 + VALOR05 + VALOR06 + VALOR07 + VALOR08 + VALOR09 + VALOR10
               + VALOR11 + VALOR12) as soma_valor
    from TBAUTOR_EMPENHO where UND_GESTORA = :ug %1)");

// Same order as TotaisAutorizacao::porGrupo, which totais fills by index.
const char* const kGrupos[6] = {"31", "32", "33", "44", "45", "46"};

// Pads the month to two digits: 3 gives VALOR03, 12 gives VALOR12.
QString valorDoMes(int mes)
{
    return QStringLiteral("VALOR%1").arg(mes, 2, 10, QChar(u'0'));
}

} // namespace

AutorizacaoEmpenho::AutorizacaoEmpenho(db::Database& banco, const QString& unidadeGestora, int ano)
    : banco_(banco), ug_(unidadeGestora), ano_(ano), autorizacoes_(QStringLiteral("cdsAutorEmpenho"), &banco)
{
    autorizacoes_.setUpdateTable(QStringLiteral("TBAUTOR_EMPENHO"));
}

QList<QPair<QString, QString>> AutorizacaoEmpenho::orgaos() const
{
    db::Query q(banco_);
    q.setSql(kSqlOrgaos.arg(listaSqlFontesOrdinarias(ano_)));
    q.bind("ug", ug_).bind("ano", QString::number(ano_));
    q.open();
    QList<QPair<QString, QString>> r;
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field("CODIGO").asString().trimmed();
        r << qMakePair(codigo, codigo + QStringLiteral(" - ") + q.field("DESCR").asString().trimmed());
    }
    return r;
}

void AutorizacaoEmpenho::abrir()
{
    previsao_ =
        banco_.value(kSqlPrevisao.arg(listaSqlFontesOrdinarias(ano_)), {{"ano", QString::number(ano_)}, {"ug", ug_}})
            .asCurrency();
    orgao_.clear();
    grupo_.clear();
    // A null value means no row came back. One existing row, whatever its órgão, is enough to skip
    // the seeding.
    if (banco_.value(kSqlExisteAutorizacao, {{"ug", ug_}}).isNull()) {
        // Seeding is a convenience: if it fails, the list shows what exists.
        try {
            db::Query grupos(banco_);
            grupos.setSql(kSqlGruposDoOrcamento.arg(listaSqlFontesOrdinarias(ano_)));
            grupos.bind("ano", QString::number(ano_)).bind("ug", ug_);
            grupos.open();
            // One transaction for all the rows: a half-seeded unit would pass the existence check
            // next time and never get the rest.
            banco_.atomically([&](db::Transaction& t) {
                for (; !grupos.eof(); grupos.next())
                    banco_.execute(kSqlSemear,
                                   {{"ug", ug_}, {"orgao", grupos.field("ORGAO")}, {"ndesp", grupos.field("GRUPO")}},
                                   &t);
            });
        } catch (const db::DbError&) {}
    }
    recarregar();
}

// Each condition added here needs its parameter in parametrosFiltro, under the same test, or the
// SQL and its bindings no longer match.
QString AutorizacaoEmpenho::condicaoFiltro() const
{
    QString c;
    if (!orgao_.isEmpty())
        c += QStringLiteral(" and ORGAO = :orgao");
    if (!grupo_.isEmpty())
        c += QStringLiteral(" and NDESP = :ndesp");
    return c;
}

db::Params AutorizacaoEmpenho::parametrosFiltro() const
{
    db::Params p{{"ug", ug_}};
    if (!orgao_.isEmpty())
        p.push_back({"orgao", orgao_});
    if (!grupo_.isEmpty())
        p.push_back({"ndesp", grupo_});
    return p;
}

void AutorizacaoEmpenho::recarregar()
{
    autorizacoes_.close();
    autorizacoes_.setCommandText(kSqlAutorizacoes.arg(condicaoFiltro()));
    // Parameters of the previous filter must go, since the new text may no longer name them.
    autorizacoes_.clearParams();
    for (const auto& p : parametrosFiltro())
        autorizacoes_.setParam(p.first, p.second);
    autorizacoes_.open();
    // The table's own titles: the month names over the amounts.
    db::rotularCampos(autorizacoes_, {{"UND_GESTORA", "Unid. Gestora"},
                                      {"ORGAO", "Órgão"},
                                      {"NDESP", "Nat. Despesa"},
                                      {"TIPO_RECURSO", "Tipo Recurso"}});
    for (int m = 1; m <= 12; ++m) {
        autorizacoes_.field(valorDoMes(m)).setLabel(nomeDoMes(m));
        autorizacoes_.field(valorDoMes(m)).setFormat(QStringLiteral("#,##0.00"));
    }
}

// Accepts list entries as shown: "31 - Pessoal e Encargos Sociais" is cut to "31". Any non-empty
// text becomes a condition, so "all" must arrive as an empty string.
void AutorizacaoEmpenho::filtrar(const QString& orgao, const QString& grupo)
{
    orgao_ = orgao.left(5);
    grupo_ = grupo.left(2);
    recarregar();
}

TotaisAutorizacao AutorizacaoEmpenho::totais() const
{
    TotaisAutorizacao t;
    t.total = banco_.value(kSqlTotal.arg(condicaoFiltro()), parametrosFiltro()).asCurrency();
    for (int i = 0; i < 6; ++i) {
        db::Params p = parametrosFiltro();
        p.push_back({"grupo", QString::fromLatin1(kGrupos[i])});
        // The group condition is added to the current filters; with group 31 selected, no row can
        // match the other five.
        t.porGrupo[i] =
            banco_.value(kSqlTotal.arg(condicaoFiltro() + QStringLiteral(" and NDESP = :grupo")), p).asCurrency();
    }
    // The forecast covers the whole unit, so subtracting a filtered total would give a meaningless
    // balance. Unfiltered, a forecast of 1000 and a total of 1200 give -200.
    t.comSaldo = orgao_.isEmpty() && grupo_.isEmpty();
    if (t.comSaldo)
        t.saldo = previsao_ - t.total;
    t.excedePrevisao = t.total > previsao_;
    return t;
}

void AutorizacaoEmpenho::incluir()
{
    autorizacoes_.append();
    autorizacoes_.setValue(QStringLiteral("UND_GESTORA"), ug_);
    autorizacoes_.setValue(QStringLiteral("TIPO_RECURSO"), 1);
    // Zeros let untouched months pass the null check in gravar; ORGAO and NDESP are left for the
    // operator.
    for (int m = 1; m <= 12; ++m)
        autorizacoes_.setValue(valorDoMes(m), Currency());
}

void AutorizacaoEmpenho::alterar()
{
    if (!autorizacoes_.isEmpty())
        autorizacoes_.edit();
}

// Returns false without a message when nothing is being edited. After a failed check or a No, the
// row stays in edit state so the operator can go on.
bool AutorizacaoEmpenho::gravar()
{
    if (autorizacoes_.state() == db::Dataset::State::Browse)
        return false;
    bool completo = !autorizacoes_.value(QStringLiteral("ORGAO")).asString().trimmed().isEmpty() &&
                    !autorizacoes_.value(QStringLiteral("NDESP")).asString().trimmed().isEmpty();
    // Zero is accepted, null and negative amounts are not; the loop stops at the first bad month.
    for (int m = 1; m <= 12 && completo; ++m) {
        const db::Value v = autorizacoes_.value(valorDoMes(m));
        completo = !v.isNull() && !v.asCurrency().isNegative();
    }
    if (!completo) {
        ui().error(kMsgCamposObrigatoriosAutorizacao);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmaGravacaoAutorizacao))
        return false;
    autorizacoes_.post();
    try {
        autorizacoes_.applyUpdates();
    } catch (const db::DbError&) {
        // Drops the rejected change, which would otherwise stay pending and be sent again with the
        // next applyUpdates.
        autorizacoes_.cancelUpdates();
        ui().error(kMsgRegistroJaExiste);
        return false;
    }
    autorizacoes_.refresh();
    return true;
}

void AutorizacaoEmpenho::cancelar()
{
    if (autorizacoes_.state() != db::Dataset::State::Browse)
        autorizacoes_.cancel();
}

// The deletion is first made in the dataset and then applied; if the database refuses it, the
// pending deletion is discarded.
bool AutorizacaoEmpenho::excluir()
{
    if (autorizacoes_.isEmpty() || !ui().question(kCaptionSistema, kMsgConfirmaExclusao))
        return false;
    try {
        autorizacoes_.deleteRecord();
        autorizacoes_.applyUpdates();
    } catch (const db::DbError&) {
        autorizacoes_.cancelUpdates();
        ui().warning(kMsgErroExclusao);
        return false;
    }
    autorizacoes_.refresh();
    return true;
}

} // namespace tavrin
