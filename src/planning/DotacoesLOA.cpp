/*
 * Keeps the appropriations of a budget year in TBLOADESPESAS, each found by the year and seven
 * codes: organ, function, subfunction, programme, action, nature and source. A row from the screen
 * is first completed, then checked code by code against the lookup tables, and is written only
 * after the operator confirms. Two amounts steer the rest: VL_PROPOSTA, which the code here
 * inserts, alters and rescales, and VL_LEIATUAL, which it only reads after inserting it as zero.
 * Once the law amount is filled in, it limits what an alteration may change and stops a deletion.
 * The query texts at the top are joined from shared conditions, so the parameter names must match
 * those built by the two small helpers below them.
 */
#include "planning/DotacoesLOA.h"

#include "core/CamposGravacao.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "planning/ProjecaoPPA.h"
#include "planning/ReceitasPPA.h"
#include "planning/RegrasPlanejamento.h"
#include "core/Mensagens.h"

#include <QDate>

namespace tavrin {

namespace {

// Positions 5 and 6 of the nature must not be '09': "3390300000" has "30" there and counts,
// "3390090000" has "09" and does not. The nature lookup list applies the same filter, so the two
// must change together.
const QString kSqlNatureza =
    QStringLiteral("select count(*) from TBNDESP where CODIGO = :codigo and substring(CODIGO from 5 for 2) <> '09'");
const QString kSqlSubFuncaoLOA = QStringLiteral(
    "select count(*) from TBSUBFUNCAO where CODIGO = :codigo and CODIGO not in ('601', '602', '603', '604')");
// Tests only that the code is in the table. The check of a whole row uses this one and leaves the
// choice among registered codes to the planning rules.
const QString kSqlSubFuncaoRegistrada = QStringLiteral("select count(*) from TBSUBFUNCAO where CODIGO = :codigo");
const QString kSqlFonte =
    QStringLiteral("select count(*) from TBFONTE where CODIGO = :codigo and ATIVA in ('S', 'T') and VERSAO = :versao");

const QString kSqlLeiDoAno = QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :anoloa");
// Starts with a blank because it is appended straight after "where" or "and". It stands before the
// texts that use it, since constants of one file are initialised in the order they are written.
const QString kCondClassificacao = QStringLiteral(
    " ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao");
// The full key apart from the year, which each statement adds for itself where it needs it.
const QString kCondCompleta = kCondClassificacao + QStringLiteral(" and NDESP = :ndesp and FONTE = :fonte");
// The placeholder takes a column name, which cannot be a bound parameter; it is the column of the
// plan year being read.
const QString kSqlAcaoPPA = QStringLiteral(
    "select first 1 CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, %1 from DESPESA where CONTROLE = :controle");
const QString kSqlTotalAcao =
    QStringLiteral("select sum(VL_PROPOSTA) from TBLOADESPESAS where ANOLOA = :anoloa and") + kCondClassificacao;
const QString kSqlLeiDaDotacao =
    QStringLiteral("select first 1 VL_LEIATUAL from TBLOADESPESAS where ANOLOA = :anoloa and") + kCondCompleta;
const QString kSqlDotacaoExiste =
    QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = :anoloa and") + kCondCompleta;
// The placeholder takes the condition on TIPO, so one text serves both the decrees that add and
// those that annul.
const QString kSqlDecretos = QStringLiteral("select sum(VALOR) from TBDECRETO where %1 and") + kCondCompleta;
const QString kSqlRemanejamentos =
    QStringLiteral("select sum(VALOR) from TBREMANEJAMENTO where TIPO = :tipo and") + kCondCompleta;
// VL_LEIATUAL starts at zero, which leaves the new row open to deletion until a law amount is
// recorded.
const QString kSqlInsereDotacao = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, VL_PROPOSTA,
                           VL_LEIATUAL, FS, OV, ESPECIALIDADE, DATACAD, OPERADOR)
values (:controle, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :anoloa, :valor, 0, :fs, :ov,
        :especialidade, :hoje, :operador))");
// The key columns are themselves altered, so the row is found by its former codes, bound under the
// same names with an "o" in front. VL_LEIATUAL is left as it is.
const QString kSqlAlteraDotacao = QStringLiteral(R"(
update TBLOADESPESAS set CONTROLE = :controle, ORGAO = :orgao, FUNCAO = :funcao, SUBFUNCAO = :subfuncao,
       PROGRAMA = :programa, ACAO = :acao, NDESP = :ndesp, FONTE = :fonte, VL_PROPOSTA = :valor, FS = :fs, OV = :ov,
       ESPECIALIDADE = :especialidade, DATACAD = :hoje, OPERADOR = :operador
 where ANOLOA = :anoloa and ORGAO = :oorgao and FUNCAO = :ofuncao and SUBFUNCAO = :osubfuncao
   and PROGRAMA = :oprograma and ACAO = :oacao and NDESP = :ondesp and FONTE = :ofonte)");
// What still names an appropriation of the year: its movements carry the
// classification and the year, with no key the database could check.
const QString kCondUsoX =
    QStringLiteral("x.ORGAO = :orgao and x.FUNCAO = :funcao and x.SUBFUNCAO = :subfuncao and x.PROGRAMA = :programa "
                   "and x.ACAO = :acao and x.NDESP = :ndesp and x.FONTE = :fonte");
// One row with four counts, RDB$DATABASE being Firebird's one-row system table. The order of the
// counts is the order of the names shown when a deletion is refused, and the condition replaces
// every %1.
const QString kSqlUsosDotacao = QStringLiteral(R"(
select (select count(*) from TBEMPENHO x where x.ANOLOA = :anoloa and %1),
       (select count(*) from TBDECRETO x where x.ANO = :anoloa and %1),
       (select count(*) from TBREMANEJAMENTO x where trim(x.ANO) = :anoloa and %1),
       (select count(*) from TBRESERVAORC x where x.ANO = :anoloa and %1)
  from RDB$DATABASE)")
                                    .arg(kCondUsoX);
const QString kSqlExcluiDotacao =
    QStringLiteral("delete from TBLOADESPESAS where ANOLOA = :anoloa and") + kCondCompleta;
// The adjustment reads these columns by position, with the proposal as the eighth, so the order of
// the select list matters.
const QString kSqlDotacoesDoAno = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA from TBLOADESPESAS where ANOLOA = :anoloa
 order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
const QString kSqlIndiceAcao = QStringLiteral("select first 1 %1 from DESPESA where") + kCondClassificacao;
const QString kSqlAjusta =
    QStringLiteral("update TBLOADESPESAS set VL_PROPOSTA = :valor where ANOLOA = :anoloa and") + kCondCompleta;

// Builds the parameters for the shared conditions: five codes for the action, seven with
// `completa`. The prefix lets the old and the new key of one row travel in the same statement, as
// "oorgao" beside "orgao".
db::Params classificacao(const DotacaoLOA& d, bool completa, const QString& prefixo = {})
{
    db::Params p{{prefixo + "orgao", d.orgao},
                 {prefixo + "funcao", d.funcao},
                 {prefixo + "subfuncao", d.subfuncao},
                 {prefixo + "programa", d.programa},
                 {prefixo + "acao", d.acao}};
    if (completa) {
        p.push_back({prefixo + "ndesp", d.ndesp});
        p.push_back({prefixo + "fonte", d.fonte});
    }
    return p;
}

db::Params comAno(db::Params p, const QString& ano)
{
    p.push_back({QStringLiteral("anoloa"), ano});
    return p;
}

} // namespace

// Pads on the right with zeros, so "339030" becomes "3390300000". Fewer than six digits, ten or
// more, or anything but digits comes back exactly as given, and it is left to the checks to refuse
// it.
QString completarNatureza(const QString& ndesp)
{
    const QString t = ndesp.trimmed();
    bool digitos = !t.isEmpty();
    for (QChar ch : t)
        digitos = digitos && ch.isDigit();
    return digitos && t.size() >= 6 && t.size() < 10 ? t.leftJustified(10, QLatin1Char('0')) : ndesp;
}

bool naturezaOferecida(db::Database& banco, const QString& ndesp)
{
    return existeRegistro(banco, kSqlNatureza, {{"codigo", ndesp}});
}

bool subfuncaoOferecida(db::Database& banco, const QString& codigo)
{
    return existeRegistro(banco, kSqlSubFuncaoLOA, {{"codigo", codigo}});
}

// The source must be active (S or T) and belong to the given version of the source table; the
// version is compared as a number.
bool fonteOferecida(db::Database& banco, const QString& fonte, const QString& versaoFonte)
{
    return existeRegistro(banco, kSqlFonte, {{"codigo", fonte}, {"versao", versaoFonte.toInt()}});
}

bool dotacaoCompleta(db::Database& banco, const DotacaoLOA& d, const QString& versaoFonte)
{
    return !campoInvalidoDotacao(banco, d, versaoFonte);
}

namespace {

// The list of each code's lookup: "select <code>, <text> from ... where <what it offers>".
QString sqlLookup(CampoDotacao campo)
{
    switch (campo) {
    case CampoDotacao::Controle:
        return QStringLiteral(
            "select CONTROLE, ORGAO || ' ' || FUNCAO || ' ' || SUBFUNCAO || ' ' || PROGRAMA || ' ' || "
            "ACAO from DESPESA where CONTROLE %1 "
            "order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO");
    case CampoDotacao::Orgao:
        return QStringLiteral("select CODIGO, DESCR from TBORGAO where CODIGO %1 order by CODIGO");
    case CampoDotacao::Funcao:
        return QStringLiteral("select CODIGO, DESCR from TBFUNCAO where CODIGO %1 order by CODIGO");
    case CampoDotacao::SubFuncao:
        return QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO where CODIGO not in ('601', '602', '603', '604') "
                              "and CODIGO %1 order by CODIGO");
    case CampoDotacao::Programa:
        return QStringLiteral("select CODIGO, DESCR from TBPROGRAMA where CODIGO %1 order by CODIGO");
    case CampoDotacao::Acao:
        return QStringLiteral("select CODIGO, DESCR from TBACAO where CODIGO %1 order by CODIGO");
    case CampoDotacao::NDesp:
        return QStringLiteral("select CODIGO, DESCR from TBNDESP where substring(CODIGO from 5 for 2) <> '09' "
                              "and CODIGO %1 order by CODIGO");
    case CampoDotacao::Fonte:
        return QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA in ('S', 'T') and VERSAO = :versao "
                              "and CODIGO %1 order by CODIGO");
    case CampoDotacao::Valor:
        break;
    }
    return {};
}

// Runs the lookup of one field, either for a single code or, with a null `codigo`, for the whole
// list. The amount has no lookup and gives an empty list without touching the database.
std::vector<OpcaoLookup> lerLookup(db::Database& banco, CampoDotacao campo, const db::Value& codigo,
                                   const QString& versaoFonte)
{
    std::vector<OpcaoLookup> r;
    const QString sql = sqlLookup(campo);
    if (sql.isEmpty())
        return r;
    db::Query q(banco);
    // One code, or the whole list (the condition is one of two fixed texts).
    q.setSql(sql.arg(codigo.isNull() ? QStringLiteral("is not null") : QStringLiteral("= :codigo")));
    if (!codigo.isNull())
        q.bind(QStringLiteral("codigo"), codigo);
    // Only the source query names :versao, so it is bound for that field alone.
    if (campo == CampoDotacao::Fonte)
        q.bind(QStringLiteral("versao"), versaoFonte.toInt());
    q.open();
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asString().trimmed(), q.field(1).asString().simplified()});
    return r;
}

} // namespace

std::vector<OpcaoLookup> opcoesLookupDotacao(db::Database& banco, CampoDotacao campo, const QString& versaoFonte)
{
    return lerLookup(banco, campo, db::Value(), versaoFonte);
}

// An empty result means the code is blank or not offered. The row check relies on this, which is
// why a listed code without a description answers with the code itself.
QString descricaoLookupDotacao(db::Database& banco, CampoDotacao campo, const QString& codigo,
                               const QString& versaoFonte)
{
    if (codigo.trimmed().isEmpty())
        return {};
    const auto r = lerLookup(banco, campo, db::Value(codigo.trimmed()), versaoFonte);
    // A listed code with no description still counts as listed.
    return r.empty() ? QString() : (r.front().descricao.isEmpty() ? r.front().codigo : r.front().descricao);
}

namespace {

// The row as leaving its fields completes it: the control number padded to
// six digits, a short nature to ten.
DotacaoLOA completada(DotacaoLOA d)
{
    d.controle = completarControle(d.controle);
    d.ndesp = completarNatureza(d.ndesp);
    return d;
}

} // namespace

// Returns the first field that fails, in the order control number, classification codes, amount,
// or nothing when the row is good. It judges a completed copy, so a nature typed as "339030" is
// looked up as "3390300000", the same form that is later written.
std::optional<CampoDotacao> campoInvalidoDotacao(db::Database& banco, const DotacaoLOA& dotacao,
                                                 const QString& versaoFonte)
{
    const DotacaoLOA d = completada(dotacao);
    // The column holds six digits: a longer number is refused, never cut.
    if (!codigoCompleto(d.controle, 6))
        return CampoDotacao::Controle;
    // The pairs hold references into the completed copy, which outlives them. Their order decides
    // which field is reported when several are wrong.
    const std::pair<CampoDotacao, const QString&> codigos[] = {
        {CampoDotacao::Orgao, d.orgao},       {CampoDotacao::Funcao, d.funcao}, {CampoDotacao::SubFuncao, d.subfuncao},
        {CampoDotacao::Programa, d.programa}, {CampoDotacao::Acao, d.acao},     {CampoDotacao::NDesp, d.ndesp},
        {CampoDotacao::Fonte, d.fonte}};
    // The subfunctions the LOA takes are the table's rule; the lookup offers
    // only those.
    const db::Params linha{{QStringLiteral("ORGAO"), d.orgao},         {QStringLiteral("FUNCAO"), d.funcao},
                           {QStringLiteral("SUBFUNCAO"), d.subfuncao}, {QStringLiteral("PROGRAMA"), d.programa},
                           {QStringLiteral("ACAO"), d.acao},           {QStringLiteral("NDESP"), d.ndesp},
                           {QStringLiteral("FONTE"), d.fonte}};
    for (const auto& [campo, codigo] : codigos) {
        if (campo != CampoDotacao::SubFuncao) {
            if (descricaoLookupDotacao(banco, campo, codigo, versaoFonte).isEmpty())
                return campo;
            continue;
        }
        // The subfunction does not go through its lookup: it must be registered, and then the
        // TBLOADESPESAS rules judge it together with the whole classification. Any result from the
        // rules counts as a refusal.
        if (!existeRegistro(banco, kSqlSubFuncaoRegistrada, {{"codigo", codigo}}) ||
            regras::conferirRegras(regras::regrasPlanejamento(), QStringLiteral("TBLOADESPESAS"),
                                   regras::ContextoRegra{banco}, regras::LinhaRegra(linha)))
            return campo;
    }
    // A missing amount and one that fails the cents check give the same field; the caller tells
    // them apart by `valorInformado`.
    if (!d.valorInformado || !valorEmCentavos(d.vlProposta))
        return CampoDotacao::Valor;
    return std::nullopt;
}

// Sources for which a speciality is kept; for the others the recording stores 0, whatever the row
// carries.
bool especialidadeEditavel(const QString& fonte)
{
    static const QStringList fontes{QStringLiteral("500"), QStringLiteral("540"), QStringLiteral("541"),
                                    QStringLiteral("542")};
    return fontes.contains(fonte.trimmed());
}

// Looks at the year as a whole: one appropriation with a positive law amount is enough to make the
// sum positive and block them all, as long as no negative amounts offset it.
bool valoresBloqueados(db::Database& banco, const QString& anoLoa)
{
    return banco.value(kSqlLeiDoAno, {{"anoloa", anoLoa}}).asCurrency() > Currency();
}

// Looks at this one appropriation, unlike the test for the year. The deletion applies the same
// test within its own transaction.
bool dotacaoCongelada(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d)
{
    return banco.value(kSqlLeiDaDotacao, comAno(classificacao(d, true), anoLoa)).asCurrency() != Currency();
}

// Reads the action with the amount of one plan year. Nothing comes back when the control number is
// not found or the period is outside 1 to 4.
std::optional<AcaoPPA> acaoPPA(db::Database& banco, const QString& controle, int periodo)
{
    // The period picks the column put into the query text, so it is checked before that text is
    // built.
    if (periodo < 1 || periodo > 4)
        return std::nullopt;
    db::Query q(banco);
    q.setSql(kSqlAcaoPPA.arg(colunaAnoPPA(periodo)));
    q.bind(QStringLiteral("controle"), controle);
    q.open();
    if (q.eof())
        return std::nullopt;
    auto s = [&q](int i) { return q.field(i).asString().trimmed(); };
    return AcaoPPA{s(0), s(1), s(2), s(3), s(4), s(5), q.field(6).asCurrency()};
}

// Matches on the five action codes only, so it adds up the proposals of every nature and source
// under the action.
Currency totalAcaoLOA(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d)
{
    return banco.value(kSqlTotalAcao, comAno(classificacao(d, false), anoLoa)).asCurrency();
}

// Each difference adds a line that begins with a carriage return, so the text can follow a heading
// directly; an empty text means the five codes agree. Nature, source and control number are not
// compared.
QString diferencasComPPA(const DotacaoLOA& d, const AcaoPPA& a)
{
    QString r;
    const struct {
        const QString& dotacao;
        const QString& acao;
        const char* texto;
    } campos[] = {{d.orgao, a.orgao, "Orgão diferente do encotrado no PPA"},
                  {d.funcao, a.funcao, "Função diferente da encotrado no PPA"},
                  {d.subfuncao, a.subfuncao, "Subfunção diferente da encotrado no PPA"},
                  {d.programa, a.programa, "Programa diferente do encotrado no PPA"},
                  {d.acao, a.acao, "Ação diferente do encotrado no PPA"}};
    for (const auto& c : campos)
        if (c.dotacao.trimmed() != c.acao.trimmed())
            r += QLatin1Char('\r') + QString::fromUtf8(c.texto);
    return r;
}

// The updated amount is the law amount plus supplements, less annulments, plus transfers in, less
// transfers out. With 1000, 300, 100, 80 and 30 it is 1250, which is 125 per cent of the law
// amount, so the supplemented percentage is 25.
InformacoesOrcamentarias informacoesOrcamentarias(db::Database& banco, const DotacaoLOA& d, const QString& anoExercicio)
{
    const db::Params c = classificacao(d, true);
    // Works on a copy of the key so that :tipo is added only for the transfers; the decree queries
    // carry their type in the text and have no such parameter.
    auto soma = [&](const QString& sql, const QString& tipo = {}) {
        db::Params p = c;
        if (!tipo.isEmpty())
            p.push_back({QStringLiteral("tipo"), tipo});
        return banco.value(sql, p).asCurrency();
    };
    InformacoesOrcamentarias r;
    r.previsao = banco.value(kSqlLeiDaDotacao, comAno(c, anoExercicio)).asCurrency();
    const Currency sup = soma(kSqlDecretos.arg(QStringLiteral("TIPO <> 'A'")));
    const Currency anu = soma(kSqlDecretos.arg(QStringLiteral("TIPO = 'A'")));
    const Currency entra = soma(kSqlRemanejamentos, QStringLiteral("S"));
    const Currency sai = soma(kSqlRemanejamentos, QStringLiteral("A"));
    r.dotacaoAtualizada = r.previsao + sup - anu + entra - sai;
    // Without a law amount there is nothing to divide by, and the percentage keeps its initial
    // value.
    if (r.previsao != Currency())
        r.percentualSuplementado = r.dotacaoAtualizada.percentOf(r.previsao) - Currency::fromUnits(100);
    return r;
}

QString rotuloCampoDotacao(CampoDotacao campo)
{
    switch (campo) {
    case CampoDotacao::Controle:
        return QStringLiteral("Controle*");
    case CampoDotacao::Orgao:
        return QStringLiteral("Orgão*");
    case CampoDotacao::Funcao:
        return QStringLiteral("Função*");
    case CampoDotacao::SubFuncao:
        return QStringLiteral("Sub Função*");
    case CampoDotacao::Programa:
        return QStringLiteral("Programa*");
    case CampoDotacao::Acao:
        return QStringLiteral("Ação*");
    case CampoDotacao::NDesp:
        return QStringLiteral("Nat. de Despesa*");
    case CampoDotacao::Fonte:
        return QStringLiteral("Fonte*");
    case CampoDotacao::Valor:
        break;
    }
    return QStringLiteral("Valor R$ *");
}

// Returns true only after the insert or update has been issued. A false result covers a refused
// field, an alteration without its original, an operator who declines and a duplicate key;
// `campoFalho` names a field only in the first case.
bool gravarDotacaoLOA(db::Database& banco, const QString& anoLoa, const DotacaoLOA& dotacao, bool inclusao,
                      const std::optional<DotacaoLOA>& original, const QString& versaoFonte, const QString& cpfOperador,
                      std::optional<CampoDotacao>* campoFalho)
{
    const auto falta = campoInvalidoDotacao(banco, dotacao, versaoFonte);
    // Written on every call, so a field left from an earlier attempt is cleared when the row is
    // now good.
    if (campoFalho)
        *campoFalho = falta;
    // An amount was typed but does not fit in cents, which has its own message; an amount left out
    // falls to the general one below.
    if (falta == CampoDotacao::Valor && dotacao.valorInformado) {
        ui().warning(kMsgValorCasasDecimais);
        return false;
    }
    // An alteration needs the original row: its codes find the record, and its value and source
    // may have to be put back. Past this point `original` can be used whenever this is not an
    // inclusion.
    if (falta || (!inclusao && !original)) {
        QString msg = falta ? msgCampoRecusado(rotuloCampoDotacao(*falta)) : kMsgInformacoesInvalidas;
        // The control number is the PPA action's: with no action yet, the
        // action comes first.
        if (falta == CampoDotacao::Controle &&
            !existeRegistro(banco, QStringLiteral("select count(*) from DESPESA"), {}))
            msg += u'\n' + kMsgDotacaoSemAcaoPPA;
        ui().warning(msg);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    // Once the law has values, an alteration keeps the value and source.
    DotacaoLOA d = completada(dotacao);
    // This must come before the parameters and the duplicate test, as the source is part of the
    // key. With the law in force, changing source "500" to "540" is dropped without a message,
    // while other changes such as the nature go on.
    if (!inclusao && valoresBloqueados(banco, anoLoa)) {
        d.vlProposta = original->vlProposta;
        d.fonte = original->fonte;
    }
    db::Params p = comAno(classificacao(d, true), anoLoa);
    p.push_back({QStringLiteral("controle"), completarControle(d.controle)});
    p.push_back({QStringLiteral("valor"), d.vlProposta});
    p.push_back({QStringLiteral("fs"), d.fs});
    p.push_back({QStringLiteral("ov"), d.ov});
    // Uses the source as it stands after the step above, so a source that was put back also
    // decides whether the speciality is kept.
    p.push_back({QStringLiteral("especialidade"), especialidadeEditavel(d.fonte) ? d.especialidade : 0});
    p.push_back({QStringLiteral("hoje"), QDate::currentDate()});
    p.push_back({QStringLiteral("operador"), cpfOperador});
    const bool mesmaChave = original && classificacao(d, true) == classificacao(*original, true);
    // An alteration that keeps its key would find its own record here, so the search is made only
    // for a new row or a changed key.
    const bool duplicada =
        (inclusao || !mesmaChave) && existeRegistro(banco, kSqlDotacaoExiste, comAno(classificacao(d, true), anoLoa));
    if (duplicada) {
        ui().error(inclusao ? kMsgFuncionalJaCadastrada : kMsgAlteracaoDotacaoRecusada);
        return false;
    }
    if (inclusao) {
        banco.execute(kSqlInsereDotacao, p);
    } else {
        // The former key goes in beside the new one, for the where clause of the update.
        for (auto& par : classificacao(*original, true, QStringLiteral("o")))
            p.push_back(par);
        banco.execute(kSqlAlteraDotacao, p);
    }
    return true;
}

// Returns true only when a row was removed. The question comes first, so no transaction waits on
// the operator, and the law test, the count of uses and the deletion then share one transaction.
bool excluirDotacaoLOA(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoPlan))
        return false;
    bool excluida = false;
    QStringList usos;
    banco.atomically([&](db::Transaction& t) {
        const db::Params chave = comAno(classificacao(d, true), anoLoa);
        // A row with a law amount is left alone, and as `usos` stays empty the caller sees only
        // the false result.
        if (banco.value(kSqlLeiDaDotacao, chave, &t).asCurrency() != Currency())
            return;
        db::Query q(banco, &t);
        q.setSql(kSqlUsosDotacao);
        q.bind(chave);
        q.open();
        // Same order as the four counts of the query. With 2 commitments and 1 decree the operator
        // reads "Empenhos: 2" and "Decretos: 1"; kinds with no records are not listed.
        static const char* const kNomes[] = {"Empenhos", "Decretos", "Remanejamentos", "Reservas Orçamentárias"};
        for (int i = 0; i < 4; ++i)
            if (const qint64 n = q.field(i).asInteger(); n > 0)
                usos << QStringLiteral("%1: %2").arg(QString::fromUtf8(kNomes[i])).arg(n);
        if (!usos.isEmpty())
            return;
        excluida = banco.execute(kSqlExcluiDotacao, chave, &t) > 0;
    });
    // Shown outside the transaction's block, so the dialogue does not keep it open.
    if (!usos.isEmpty())
        ui().error(kMsgDotacaoComReferencia + QLatin1Char('\r') + usos.join(QLatin1Char('\r')));
    return excluida;
}

// Rescales the proposal of every appropriation of the year, either by one typed percentage or by
// the index each PPA action holds for the plan's period. All rows change in one transaction. The
// base is the stored proposal, so a second run builds on the result of the first.
bool ajustarDespesa(db::Database& banco, const PlanoLOA& plano, AjusteDespesa modo, const QString& textoPercentual)
{
    // Filled only in the typed mode; inside the loop its presence is what selects the mode.
    std::optional<Currency> pct;
    if (modo == AjusteDespesa::PorIndice) {
        pct = Currency::parse(textoPercentual.trimmed());
        if (!pct)
            return false;
    } else if (!exigirPeriodoLOA(plano)) {
        // The period is required only here, because it names the index column; the typed
        // percentage does not use it.
        return false;
    }
    banco.atomically([&](db::Transaction& t) {
        db::Query q(banco, &t);
        q.setSql(kSqlDotacoesDoAno);
        q.bind(QStringLiteral("anoloa"), plano.anoLoa);
        q.open();
        // The rows are taken once, before the first update, so the loop works from the amounts as
        // they were read.
        for (const auto& l : q.takeRows()) {
            DotacaoLOA d;
            d.orgao = l[0].asString();
            d.funcao = l[1].asString();
            d.subfuncao = l[2].asString();
            d.programa = l[3].asString();
            d.acao = l[4].asString();
            d.ndesp = l[5].asString();
            d.fonte = l[6].asString();
            Currency indice;
            if (pct) {
                indice = *pct;
            } else {
                // The column follows the period: period 2 reads IND_ANO_02. The index belongs to
                // the action, so all natures and sources under it get the same one.
                const db::Value v = banco.value(kSqlIndiceAcao.arg(QStringLiteral("IND_ANO_0%1").arg(plano.periodo)),
                                                classificacao(d, false), &t);
                // A null can mean that the action is missing or that its index is empty. The
                // second query separates the two: only a missing action skips the row, while an
                // empty index goes on to the calculation.
                if (v.isNull() &&
                    !existeRegistro(banco, QStringLiteral("select count(*) from DESPESA where") + kCondClassificacao,
                                    classificacao(d, false), &t))
                    continue; // no PPA action: left alone
                indice = v.asCurrency();
            }
            db::Params p = comAno(classificacao(d, true), plano.anoLoa);
            // The full key with the year limits each update to the appropriation just read, and
            // the eighth column is its current proposal.
            p.push_back({QStringLiteral("valor"), crescerPPA(l[7].asCurrency(), indice)});
            banco.execute(kSqlAjusta, p, &t);
        }
    });
    return true;
}

} // namespace tavrin
