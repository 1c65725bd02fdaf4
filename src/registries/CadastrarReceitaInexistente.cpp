/*
 * Creates the revenue code and its forecast line when either is absent, so that a revenue account
 * has both to refer to. CadastrarReceitaInexistente() checks the revenue table for the version in
 * use, asks naturezaStnDaReceita() for the nature when it has to insert, and then checks the
 * forecasts separately. The statements run in the caller's transaction when one is given.
 */
#include "registries/CadastrarReceitaInexistente.h"

#include "core/Contexto.h"
#include "registries/VersoesExercicio.h"

#include "db/Database.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlExisteReceita = QStringLiteral(R"(
select count(*) from TBRECEITA where CODIGO = :codigo and VERSAO = :versao)");
// The code is written to both CODIGO and CODIGOTCE from the same parameter.
const QString kSqlInserirReceita = QStringLiteral(R"(
insert into TBRECEITA (CODIGO, DESCR, CODIGOTCE, CODIGOSTN, ACEITA, DATACAD, OPERADOR, VERSAO, COVID19)
values (:codigo, :descr, :codigo, :stn, 'S', :data, :operador, :versao, '0'))");
// The code in the version in use: a row, with its nature or without one.
const QString kSqlNaturezaNaVersao = QStringLiteral(R"(
select first 1 coalesce(CODIGOSTN, '') from TBRECEITA where CODIGO = :codigo and VERSAO = :versao)");
// The nature the same code has in another version, when the national list has it.
const QString kSqlNaturezaEmOutraVersao = QStringLiteral(R"(
select first 1 r.CODIGOSTN from TBRECEITA r join TBRECEITA_STNTCE s on s.CODIGO = r.CODIGOSTN
 where r.CODIGO = :codigo and r.VERSAO <> :versao and s.ESCRITURADA = 'S'
 order by r.VERSAO desc)");
const QString kSqlNaturezaAnalitica = QStringLiteral(R"(
select first 1 CODIGO from TBRECEITA_STNTCE where CODIGO = :stn and ESCRITURADA = 'S')");
// The nature's name, cut to the revenue's description as the shipped tables cut it.
const QString kSqlNomeNatureza = QStringLiteral(R"(
select substring(DESCRICAO from 1 for 120) from TBRECEITA_STNTCE where CODIGO = :stn)");
// Any fonte and any year counts: one forecast line is enough to classify.
const QString kSqlExistePrevisao = QStringLiteral(R"(
select count(*) from TBLOARECEITA where CODIGO = :codigo and UND_GESTORA = :ug)");
// The proposed value is a literal 0, so the line makes the code present without changing any
// forecast sum.
const QString kSqlInserirPrevisao = QStringLiteral(R"(
insert into TBLOARECEITA (CODIGO, DATACAD, OPERADOR, VL_PROPOSTA, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC)
values (:codigo, :data, :operador, 0, :ano, :ug, :fonte, :tipo, :versao))");

} // namespace

QString naturezaStnDaReceita(db::Database& banco, const QString& codigo, int versao, db::Transaction* t)
{
    const db::Value naVersao = banco.value(kSqlNaturezaNaVersao, {{"codigo", codigo}, {"versao", versao}}, t);
    // The query turns a null nature into an empty string, so a null here means there is no row at
    // all. A row without a nature therefore returns empty and ends the search, with no fallback to
    // other versions.
    if (!naVersao.isNull())
        return naVersao.asString().trimmed();
    const db::Value outra = banco.value(kSqlNaturezaEmOutraVersao, {{"codigo", codigo}, {"versao", versao}}, t);
    if (!outra.isNull())
        return outra.asString().trimmed();
    // A deduction drops its leading 9 and keeps up to nine characters: "9171150110" gives
    // "171150110", while "1711501101" gives "17115011". The piece counts only if the query below
    // finds it as an analytic nature.
    const QString stn = codigo.startsWith(QLatin1Char('9')) ? codigo.mid(1, 9) : codigo.left(8);
    // Reached with an empty code or with "9" alone.
    if (stn.isEmpty())
        return {};
    const db::Value analitica = banco.value(kSqlNaturezaAnalitica, {{"stn", stn}}, t);
    return analitica.isNull() ? QString() : analitica.asString().trimmed();
}

QString msgReceitaSemNaturezaStn(const QString& codigo, int versao)
{
    return QStringLiteral("A receita %1 não tem o código padrão do STN na tabela de receitas em uso (versão %2): "
                          "informe o seu \"Código STN/TCE\" em Tabelas, \"Receita Orçamentária\", ou escolha um "
                          "código dessa tabela.")
        .arg(codigo)
        .arg(versao);
}

int tipoLancamentoReceita(const QString& codigo)
{
    return codigo.startsWith(QLatin1Char('9')) ? 5 : 1;
}

// The two checks are independent: an existing code can still gain a forecast line, and the
// reverse. When both are present nothing is written, so repeating the call does not duplicate
// rows.
void CadastrarReceitaInexistente(db::Database& banco, const QString& codigo, const QString& descricao,
                                 const QString& fonte, db::Transaction* t)
{
    const ContextoTrabalho& x = ctx();
    const int versao = versaoReceitaDoExercicio();
    // Read once so that both inserts carry the same date even if midnight passes between them.
    const QDate hoje = QDate::currentDate();
    if (banco.value(kSqlExisteReceita, {{"codigo", codigo}, {"versao", versao}}, t).asInteger() == 0) {
        const QString stn = naturezaStnDaReceita(banco, codigo, versao, t);
        // The code is named as its nature (as the other versions name it);
        // the account's own text only when there is no nature to name it.
        const db::Value nome = stn.isEmpty() ? db::Value() : banco.value(kSqlNomeNatureza, {{"stn", stn}}, t);
        // A missing nature is stored as null rather than as an empty string. The account's own
        // description is also used when a nature was found but its name is null.
        banco.execute(kSqlInserirReceita,
                      {{"codigo", codigo},
                       {"descr", nome.isNull() ? descricao : nome.asString().trimmed()},
                       {"stn", stn.isEmpty() ? db::Value() : db::Value(stn)},
                       {"data", hoje},
                       {"operador", x.CpfOperador},
                       {"versao", versao}},
                      t);
    }
    // The year written is four characters of CompetenciaAtual from the third on, so "032024" would
    // give "2024". The source is used only for the insert; a forecast under another source already
    // prevents it.
    if (banco.value(kSqlExistePrevisao, {{"codigo", codigo}, {"ug", x.UnidadeGestora}}, t).asInteger() == 0)
        banco.execute(kSqlInserirPrevisao,
                      {{"codigo", codigo},
                       {"data", hoje},
                       {"operador", x.CpfOperador},
                       {"ano", x.CompetenciaAtual.mid(2, 4)},
                       {"ug", x.UnidadeGestora},
                       {"fonte", fonte},
                       {"tipo", tipoLancamentoReceita(codigo)},
                       {"versao", versao}},
                      t);
}

} // namespace tavrin
