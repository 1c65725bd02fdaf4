// The checks of a resto a pagar's codes while it is typed: the budget codes,
// the sub-elements, the consolidated debts of the unit and the source's detail.
#include "execution/RestosAPagar.h"
#include "execution/RegrasExecucao.h"
#include "execution/TabelaRegrasGravacao.h"

#include "core/Interaction.h"
#include "db/Query.h"

#include <QStringList>

namespace tavrin {

namespace {

// One row ties a field to the statement that counts its code and to the two halves of the message,
// between which the typed code is placed.
struct TabelaCodigo {
    CampoRP campo;
    const char* sql;
    const char* antes;
    const char* depois;
};
// Each statement must return a count and name its parameter :codigo, because conferirCodigoRP runs
// them all the same way. The source also needs :versao, so a code that exists but is inactive or
// belongs to another version counts as missing.
const TabelaCodigo kTabelasCodigo[] = {
    {CampoRP::Orgao, "select count(*) from TBORGAO where CODIGO = :codigo", "O Orgão de Nº",
     " não está cadastrado no Sistema!"},
    {CampoRP::Funcao, "select count(*) from TBFUNCAO where CODIGO = :codigo", "A Função de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Subfuncao, "select count(*) from TBSUBFUNCAO where CODIGO = :codigo", "A SubFunção de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Programa, "select count(*) from TBPROGRAMA where CODIGO = :codigo", "O Programa de Nº",
     " não está cadastrado no Sistema!"},
    {CampoRP::Acao, "select count(*) from TBACAO where CODIGO = :codigo", "A Ação de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Natureza, "select count(*) from TBNDESP where CODIGO = :codigo", "A Natureza da Despesa de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Fonte, "select count(*) from TBFONTE where CODIGO = :codigo and ATIVA = 'S' and VERSAO = :versao",
     "A Fonte de Nº", " não está cadastrada no Sistema, ou não está ativa!"},
};

const QString kSqlStnPar = QStringLiteral(
    "select count(*) from TBSUBELEMENTO_STN where NDESP = :ndesp and SUBELEMENTO = :stn and ATIVA = 'S'");
const QString kSqlPoderOrgao = QStringLiteral("select first 1 PODER from TBORGAO where CODIGO = :orgao");

// The two sources with rules of their own for the detail; the suggestion, the refusal up to 2019
// and the opening for editing all depend on this test.
bool fonteRpps(const QString& fonte)
{
    return fonte == u"410" || fonte == u"420";
}

} // namespace

// Looks up the field's row and accepts the code when the count is above zero. A field with no row
// in the table gives false without a message.
bool conferirCodigoRP(db::Database& banco, const ContextoRP& c, CampoRP campo, const QString& codigo)
{
    for (const TabelaCodigo& t : kTabelasCodigo) {
        if (t.campo != campo)
            continue;
        db::Params p{{"codigo", codigo}};
        // Bound for the source alone, as the other statements have no such parameter.
        if (campo == CampoRP::Fonte)
            p.push_back({QStringLiteral("versao"), c.versaoFonte});
        if (banco.value(QString::fromUtf8(t.sql), p).asInt() > 0)
            return true;
        ui().error(QString::fromUtf8(t.antes) + codigo + QString::fromUtf8(t.depois));
        return false;
    }
    return false;
}

// An empty nature is refused before the rule runs. Otherwise the rule "restos.subelemento" decides
// and supplies the message, so a change to that rule changes this check too.
bool conferirSubelementoRP(db::Database& banco, const QString& ndesp, const QString& subelemento)
{
    if (ndesp.isEmpty()) {
        ui().error(QStringLiteral("Informe o Subelemento da Despesa!"));
        return false;
    }
    // The commitment's own rule: a resto takes the sub-elements its commitment took.
    const db::Params campos = {{QStringLiteral("NDESP"), ndesp}, {QStringLiteral("SUBELEMENTO"), subelemento}};
    if (const auto f =
            regras::conferirRegraExecucao(QStringLiteral("restos.subelemento"), {banco}, regras::LinhaRegra(campos))) {
        ui().error(f->mensagem);
        return false;
    }
    return true;
}

// The nature must have exactly 10 characters, though only the first 6 enter the search:
// "3390301234" is looked up as "339030".
bool conferirSubelementoStnRP(db::Database& banco, const QString& ndesp, const QString& stn)
{
    if (ndesp.size() != 10) {
        ui().error(QStringLiteral("Informe o Subelemento de Despesa do STN!"));
        return false;
    }
    // The list falls back on shorter prefixes of the nature while nothing is
    // active for its first 6 digits, but the pair is always located with the
    // 6-digit nature, which those rows never hold: only the pair counts.
    if (banco.value(kSqlStnPar, {{"ndesp", ndesp.left(6)}, {"stn", stn}}).asInt() > 0)
        return true;
    ui().error(QStringLiteral("O Subelemento do STN de Nº") + stn +
               QStringLiteral(" não está relacionado a esta Natureza da Despesa!"));
    return false;
}

bool dividaHabilitada(const QString& ndesp)
{
    return exigeDividaConsolidada(ndesp, QStringLiteral("01"));
}

// Each entry joins the debt's id with a label made of number, year and origin, such as "12 - 2015
// - X". A unit without debts gives an empty list.
std::vector<DividaRP> dividasDaUnidade(db::Database& banco, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select ID_DIVIDA, NUMERO, ANO, ORIGEM from TBDIVIDACONSOLIDADA "
                            "where UND_GESTORA = :unidade order by NUMERO, ANO"));
    q.bind(QStringLiteral("unidade"), unidade);
    q.open();
    std::vector<DividaRP> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asInt(), q.field(1).asString().trimmed() + QStringLiteral(" - ") +
                                             q.field(2).asString().trimmed() + QStringLiteral(" - ") +
                                             q.field(3).asString().trimmed()});
    return r;
}

// Suggests the detail when the source field is left. Sources other than 410 and 420 get "0000";
// for those two the code follows the PODER of the organ, with one set of codes up to 2019 and
// another from 2020.
DetalheSugerido detalheAoSairFonte(db::Database& banco, const QString& fonte, const QString& orgao, int exercicio)
{
    const bool ate2019 = exercicio <= 2019;
    DetalheSugerido d{QStringLiteral("0000"), !ate2019, false};
    if (!fonteRpps(fonte))
        return d;
    bool ok = false;
    const int poder = banco.value(kSqlPoderOrgao, {{"orgao", orgao}}).asString().trimmed().toInt(&ok);
    // ok guards against an empty or non-numeric PODER, which toInt would turn into 0. For an organ
    // with PODER 3, 2019 gives "0131" and 2020 gives "1111".
    if (ok && poder == 1) {
        d.codigo = ate2019 ? QStringLiteral("0231") : QStringLiteral("1121");
    } else if (ok && poder >= 2 && poder <= 7) {
        d.codigo = ate2019 ? QStringLiteral("0131") : QStringLiteral("1111");
    } else {
        // With no code to derive, the field is left blank, enabled and marked for focus so that
        // the user types one.
        d.codigo.clear();
        d.habilitado = true;
        d.foco = true;
    }
    return d;
}

// An empty result means the detail is accepted. Up to 2019 the one refusal is "0000" with source
// 410 or 420; from 2020 the shared rule decides.
QString recusaDetalheFonteRP(const QString& fonte, const QString& codigo, int exercicio)
{
    // Up to 2019 the register's own spelling, two blanks before "e".
    if (exercicio <= 2019)
        return fonteRpps(fonte) && codigo == u"0000"
                   ? QStringLiteral("Detalhe tipo \"0000\" não é permitido para as fontes de recursos 410  e 420.")
                   : QString();
    return regras::recusaDetalheFonte(fonte, codigo, exercicio);
}

// Turns the refusal into a message: a warning when the detail still has to be entered, an error
// otherwise. The two are told apart by comparing the text, so the shared rule must keep returning
// that same constant.
bool conferirDetalheFonte(const QString& fonte, const QString& codigo, int exercicio)
{
    const QString recusa = recusaDetalheFonteRP(fonte, codigo, exercicio);
    if (recusa.isEmpty())
        return true;
    if (recusa == regras::kMsgInformeDetalheFonte)
        ui().warning(recusa);
    else
        ui().error(recusa);
    return false;
}

// The source can be changed only in exercise 2018, and only while no TBCAIXA row refers to the
// commitment as a resto a pagar.
bool fonteAbertaNaAlteracao(db::Database& banco, const ContextoRP& c, int nemp, const QString& ano)
{
    if (c.exercicio() != 2018)
        return false;
    return banco
               .value(QStringLiteral("select count(*) from TBCAIXA where NEMP_RP = :nemp and ANO_RP = :ano"),
                      {{"nemp", nemp}, {"ano", ano}})
               .asInt() == 0;
}

// From 2020 the detail is open for every source. Before that it takes source 410 or 420 and an
// organ whose PODER is a number from 8 up, the range for which detalheAoSairFonte derives no code.
bool detalheAbertoNaAlteracao(db::Database& banco, const QString& fonte, const QString& orgao, int exercicio)
{
    if (exercicio > 2019)
        return true;
    if (!fonteRpps(fonte))
        return false;
    bool ok = false;
    const int poder = banco.value(kSqlPoderOrgao, {{"orgao", orgao}}).asString().trimmed().toInt(&ok);
    return ok && poder >= 8;
}

// Shared with the cancellation screen, which uses it to choose the label and mask of the document.
// Surrounding blanks are ignored.
bool documentoCpf(const QString& tpCred)
{
    return tpCred.trimmed() == u"1";
}

} // namespace tavrin
