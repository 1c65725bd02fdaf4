/*
 * Maintains what hangs on an account of the chart: the budget revenues linked to it, the managing
 * units of a retention, the activation of its funding sources, and the extra-budget codes and
 * PCASP groups used for lookup. Most functions pair a query that fills a list with a function that
 * writes the user's choice back, and the writers cut the codes out of the displayed texts. The
 * year and the table versions come from the session, not from parameters, so results follow the
 * active competência. Writes of several rows run in one transaction.
 */
#include "registries/LigacoesConta.h"

#include "core/ConfigFiles.h"
#include "registries/VersoesExercicio.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasCadastros.h"
#include "shell/Segredos.h"

#include <QDate>
#include <algorithm>

namespace tavrin {

namespace {

// A revenue counts as having an account when its code is in NREC of an account of TIPOCONTA '2'.
// The "is not null" is essential: a single null in the list would make "not in" unknown for the
// remaining codes, and no revenue would be found.
const QString kSqlReceitasSemConta = QStringLiteral(R"(
select CODIGO, DESCR from TBRECEITA
 where VERSAO = :versao
   and CODIGO in (select CODIGO from TBLOARECEITA where ANOLOA = :ano)
   and CODIGO not in (select NREC from TBPCONTAS where TIPOCONTA = '2' and NREC is not null)
 order by CODIGO)");
// CODIGO and COD_EXERCANT receive the same new number. TIPOCONTA '2' together with NREC is what
// the query above looks for, so a revenue that got its account here is not picked up by the next
// run.
const QString kSqlInserirContaReceita = QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, COD_EXERCANT, CODCONTA, DESCRICAO, ACEITALAN, TPESPECIAL, EXTRAORC, RPEXERCICIO, NS, CA,
       TIPOCONTA, TRANSFERENCIA, NREC, RETENCAO, CONTABIL_PCASP, GRUPOPCASP, COVID, OPERADOR, MMAA, DATACAD)
values (:codigo, :codigo, '10000000000', :descricao, 'S', 0, 0, 'N', '0', '1', '2', 0, :nrec, '0', '113819900', '20500',
       '0', :operador, :mmaa, :data))");
// The answer has one row per revenue and managing unit; "distinct" removes the repeats when the
// budget has several lines for the same pair. The test against TBRECEITACONTA ignores the unit:
// once a revenue is linked to the account for one unit, it is not offered for another. Units are
// limited to those with an entry in TBORGAO for the given accounting group.
const QString kSqlReceitasOferecidas = QStringLiteral(R"(
select distinct r.CODIGO, r.DESCR, lr.UND_GESTORA
  from TBLOARECEITA lr join TBRECEITA r on r.CODIGO = lr.CODIGO
 where r.VERSAO = :versao
   and r.CODIGO in (select distinct NREC from TBPCONTAS where TIPOCONTA = '2' and NREC is not null)
   and lr.ANOLOA = :ano
   and r.CODIGO not in (select RECEITA from TBRECEITACONTA where CONTA = :conta)
   and lr.UND_GESTORA in (select UND_GESTORA from TBORGAO where GRUPO_CONT = :grupo)
 order by r.CODIGO)");
const QString kSqlInserirReceitaConta = QStringLiteral(R"(
insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) values (:conta, :receita, :ano, :ug))");
const QString kSqlApagarReceitaConta = QStringLiteral(R"(
delete from TBRECEITACONTA where CONTA = :conta and RECEITA = :receita and ANO = :ano and UND_GESTORA = :ug)");
const QString kSqlLancamentosReceitaConta =
    QStringLiteral(R"(select count(*) from TBCAIXA where CODCONTA = :conta and CODRECEITA = :receita)");
const QString kSqlApagarRetencaoUGConta = QStringLiteral(R"(delete from TBRETENCAO_UG where PCONTAS = :conta)");
const QString kSqlInserirRetencaoUG =
    QStringLiteral(R"(insert into TBRETENCAO_UG (PCONTAS, UND_GESTORA) values (:conta, :ug))");
const QString kSqlUnidadesRetencao =
    QStringLiteral(R"(select UND_GESTORA from TBRETENCAO_UG where PCONTAS = :conta order by UND_GESTORA)");
// Lists the account's sources even when TBFONTE has no active entry for them in the version; DESCR
// is then null. ATIVA is the flag of the link in TBTPPAGO, not that of the source itself.
const QString kSqlFontesAtivacao = QStringLiteral(R"(
select t.TPPAGO, t.ATIVA,
       (select first 1 f.DESCR from TBFONTE f
         where f.CODIGO = t.TPPAGO and f.ATIVA = 'S' and f.VERSAO = :versao and f.CODIGO <> '--') DESCR
  from TBTPPAGO t where t.PCONTAS = :conta order by t.TPPAGO)");
const QString kSqlAtivarFonte =
    QStringLiteral(R"(update TBTPPAGO set ATIVA = :ativa where PCONTAS = :conta and TPPAGO = :fonte)");

const QString kSqlUnidadesGestorasConta =
    QStringLiteral(R"(select UND_GESTORA, RAZSOC from TBEMPRESA order by UND_GESTORA)");

// The competência is "MMAAAA", so "032024" gives "2024".
QString anoExercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4);
}

} // namespace

const QString kSqlCodigosExtra = QStringLiteral(R"(select * from TBRECDESP_EXTRA where TIPO = :tipo order by CODIGO)");
const QString kSqlGruposPCASP = QStringLiteral(R"(select * from TBGRUPOPCASP order by CODIGO)");
// "starting with" is a plain prefix test: "%" and "_" in the typed text have no special meaning,
// unlike with "like".
const QString kSqlGruposPorCodigo =
    QStringLiteral(R"(select * from TBGRUPOPCASP where CODIGO starting with :texto order by CODIGO)");
const QString kSqlGruposPorDescricao =
    QStringLiteral(R"(select * from TBGRUPOPCASP where DESCRICAO starting with :texto order by CODIGO)");

// Answers the message to show, or an empty text when the code may be added. The checks go from
// format to database, so the query runs only with a well-formed code.
QString recusaCodigoExtra(db::Database& banco, int tipo, const QString& codigo, const QString& descricao)
{
    const QString c = codigo.trimmed();
    // Compares with '0' to '9' directly, because QChar::isDigit would also accept digits of other
    // scripts.
    if (c.size() != 8 || !std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        return kMsgCodigoExtraInvalido;
    const QString d = descricao.trimmed();
    if (d.isEmpty() || d.size() > 70)
        return kMsgDescricaoExtraInvalida;
    // The search includes the type, so the same code may exist once under each type.
    const db::Value existente = banco.value(
        QStringLiteral("select DESCR from TBRECDESP_EXTRA where CODIGO = :c and TIPO = :t"), {{"c", c}, {"t", tipo}});
    if (!existente.isNull())
        return kMsgCodigoExtraCadastrado.arg(c, existente.asString().trimmed());
    return {};
}

// Trims both texts again before the insert, since recusaCodigoExtra checked the trimmed forms: a
// description of 70 characters with blanks around it passes the check and must be stored without
// them.
bool incluirCodigoExtra(db::Database& banco, int tipo, const QString& codigo, const QString& descricao)
{
    if (const QString recusa = recusaCodigoExtra(banco, tipo, codigo, descricao); !recusa.isEmpty()) {
        ui().warning(recusa, kCaptionSistema);
        return false;
    }
    banco.execute(QStringLiteral("insert into TBRECDESP_EXTRA (CODIGO, DESCR, TIPO) values (:c, :d, :t)"),
                  {{"c", codigo.trimmed()}, {"d", descricao.trimmed()}, {"t", tipo}});
    return true;
}

// Creates one account for each revenue of the year's budget that has none and answers how many
// were made; 0 is a normal result when all of them have one.
int CriarContasReceitaLOA(db::Database& banco)
{
    int criadas = 0;
    banco.atomically([&](db::Transaction& t) {
        db::Query q(banco, &t);
        q.setSql(kSqlReceitasSemConta);
        q.bind("versao", versaoReceitaDoExercicio()).bind("ano", anoExercicio());
        q.open();
        const QDate data = dataCadastroSessao();
        for (; !q.eof(); q.next()) {
            // The next number is asked for again on each turn and through the same transaction,
            // because the accounts inserted earlier in this loop are not committed yet. The
            // description is cut to 50 characters.
            banco.execute(kSqlInserirContaReceita,
                          {{"codigo", proximoCodigoConta(banco, &t)},
                           {"descricao", q.field("DESCR").asString().left(50)},
                           {"nrec", q.field("CODIGO").asString().trimmed()},
                           {"operador", ctx().CpfOperador},
                           {"mmaa", ctx().CompetenciaAtual},
                           {"data", data}},
                          &t);
            ++criadas;
        }
    });
    return criadas;
}

QList<ReceitaOferecida> receitasOferecidas(db::Database& banco, int conta, int grupoConta)
{
    db::Query q(banco);
    q.setSql(kSqlReceitasOferecidas);
    q.bind("versao", versaoReceitaDoExercicio())
        .bind("ano", anoExercicio())
        .bind("conta", conta)
        .bind("grupo", grupoConta);
    q.open();
    QList<ReceitaOferecida> lista;
    for (; !q.eof(); q.next())
        lista.append(
            {q.field("CODIGO").asString().trimmed(), q.field("DESCR").asString(), q.field("UND_GESTORA").asString()});
    return lista;
}

// The record check comes before the question, so the user is not asked to confirm a link that the
// check refuses. Each false answer means that no link was added; a database error in the insert is
// reported here and does not reach the caller.
bool relacionarReceita(db::Database& banco, int conta, const ReceitaOferecida& receita)
{
    const db::Params linha{
        {"CONTA", conta}, {"RECEITA", receita.codigo}, {"ANO", anoExercicio()}, {"UND_GESTORA", receita.undGestora}};
    if (!conferirGravacaoCadastro(banco, QStringLiteral("TBRECEITACONTA"), linha))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmaRelacionamento))
        return false;
    try {
        banco.execute(
            kSqlInserirReceitaConta,
            {{"conta", conta}, {"receita", receita.codigo}, {"ano", anoExercicio()}, {"ug", receita.undGestora}});
    } catch (const db::DbError&) {
        ui().error(kMsgErroRelacionamento);
        return false;
    }
    return true;
}

// Removes a single link, identified by account, revenue, year and unit. The count of cash entries
// is wider than that: it looks at account and revenue alone, so an entry of another unit also
// keeps the link.
bool excluirRelacionamentoReceita(db::Database& banco, int conta, const QString& receita, const QString& ano,
                                  const QString& undGestora)
{
    if (!ui().question(kCaptionAtencao, kMsgConfirmaDelecao))
        return false;
    bool comLancamento = false;
    try {
        // No key binds the cash rows to the link: the receipts of this
        // revenue in this account are counted here, in the delete's own
        // transaction.
        banco.atomically([&](db::Transaction& t) {
            comLancamento =
                banco.value(kSqlLancamentosReceitaConta, {{"conta", conta}, {"receita", receita}}, &t).asInteger() > 0;
            // Leaves only the lambda; the refusal is shown after the transaction has ended, so no
            // message box is open while it runs.
            if (comLancamento)
                return;
            banco.execute(kSqlApagarReceitaConta,
                          {{"conta", conta}, {"receita", receita}, {"ano", ano}, {"ug", undGestora}}, &t);
        });
    } catch (const db::DbError&) {
        // A database error ends in the same refusal as existing cash entries.
        comLancamento = true;
    }
    if (comLancamento) {
        ui().error(kMsgRelacionamentoComLancamento);
        return false;
    }
    return true;
}

// Replaces the whole set of units of the account: the old rows are deleted first, so a unit left
// out of the list loses its link. An empty list is accepted and leaves the account with none,
// followed by a warning.
void gravarRetencaoUG(db::Database& banco, int conta, const QStringList& unidades)
{
    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlApagarRetencaoUGConta, {{"conta", conta}}, &t);
        QStringList feitas;
        for (auto it = unidades.crbegin(); it != unidades.crend(); ++it) {
            // Takes the text up to the first blank, which fits the "code - name" form given by
            // unidadesGestoras: "101 - ABC" becomes "101".
            const QString ug = it->section(QLatin1Char(' '), 0, 0).trimmed();
            // The same unit may come twice in the list; only one row is inserted for it.
            if (ug.isEmpty() || feitas.contains(ug))
                continue;
            banco.execute(kSqlInserirRetencaoUG, {{"conta", conta}, {"ug", ug}}, &t);
            feitas << ug;
        }
    });
    if (unidades.isEmpty())
        ui().warning(kMsgRetencaoSemUG);
}

QStringList unidadesDaRetencao(db::Database& banco, int conta)
{
    db::Query q(banco);
    q.setSql(kSqlUnidadesRetencao);
    q.bind("conta", conta);
    q.open();
    QStringList lista;
    for (; !q.eof(); q.next())
        lista << q.field(0).asString();
    return lista;
}

const QString kSqlReceitasDaConta =
    QStringLiteral(R"(select * from TBRECEITACONTA where CONTA = :conta order by RECEITA)");

// The dataset must already have the columns of TBRECEITACONTA, as kSqlReceitasDaConta selects
// them. The mask has places for ten digits of the revenue code.
void rotularReceitasDaConta(db::Dataset& receitas)
{
    receitas.field(QStringLiteral("CONTA")).setLabel(QStringLiteral("Conv. Conta"));
    receitas.field(QStringLiteral("RECEITA"))
        .setLabel(QStringLiteral("Receita"))
        .setMask(QStringLiteral("0.0.0.0.00.0.0.00"));
    receitas.field(QStringLiteral("ANO")).setLabel(QStringLiteral("Ano"));
    receitas.field(QStringLiteral("UND_GESTORA")).setLabel(QStringLiteral("Unid. Gestora"));
}

// The code must stay first and be followed by a blank, because gravarRetencaoUG gets the unit back
// from this text.
QStringList unidadesGestoras(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlUnidadesGestorasConta);
    q.open();
    QStringList lista;
    for (; !q.eof(); q.next())
        lista << q.field(0).asString() + QStringLiteral(" - ") + q.field(1).asString();
    return lista;
}

bool confereSenhaFontes(const QString& digitado, const QDate& hoje)
{
    const QString fixa = configuracaoSecreta(QStringLiteral("Seguranca/SenhaFontes")).trimmed();
    const QString codigo =
        fixa.isEmpty() ? QString::number(hoje.day()).rightJustified(2, QLatin1Char('0')) : fixa.left(2);
    return codigo.size() == 2 && textosIguais(digitado.left(2), codigo);
}

// Any account type other than "1" is turned away before the password is asked. A box closed
// without an answer is treated like a wrong password. The function only answers whether to go on;
// it changes nothing in the database.
bool liberarFontes(const QString& tipoConta, const QDate& hoje)
{
    if (tipoConta != QStringLiteral("1")) {
        ui().info(kMsgAtivacaoSoBancaria);
        return false;
    }
    const auto resposta = ui().input(kCaptionSistema, kPromptSenhaFontes, QString());
    if (!resposta || !confereSenhaFontes(*resposta, hoje)) {
        ui().error(kMsgSenhaFontesInvalida);
        return false;
    }
    return true;
}

// Each item carries the bare code, the text to display and whether the source is active. Without a
// description the display text is the code alone, so no dangling " - " appears.
QList<FonteConta> fontesParaAtivacao(db::Database& banco, int conta)
{
    db::Query q(banco);
    q.setSql(kSqlFontesAtivacao);
    q.bind("versao", versaoFonteDoExercicio()).bind("conta", conta);
    q.open();
    QList<FonteConta> lista;
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field("TPPAGO").asString().trimmed();
        const QString descr = q.field("DESCR").asString().trimmed();
        // An ATIVA that is null or holds anything but "S" counts as inactive.
        lista.append({codigo, descr.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + descr,
                      q.field("ATIVA").asString() == QStringLiteral("S")});
    }
    return lista;
}

// Updates existing rows of TBTPPAGO and inserts none, so a source not linked to the account is
// passed over without an error. Sources in neither list keep their flag.
void gravarAtivacaoFontes(db::Database& banco, int conta, const QStringList& inativas, const QStringList& ativas)
{
    banco.atomically([&](db::Transaction& t) {
        // The active list is written last, so a source present in both lists ends as "S".
        const QList<std::pair<const QStringList*, QString>> grupos = {{&inativas, "N"}, {&ativas, "S"}};
        for (const auto& [lista, ativa] : grupos)
            for (auto it = lista->crbegin(); it != lista->crend(); ++it)
                banco.execute(
                    kSqlAtivarFonte,
                    {{"ativa", ativa}, {"conta", conta}, {"fonte", it->simplified().remove(QLatin1Char(' ')).left(3)}},
                    &t);
    });
    ui().info(kMsgAlteracaoConcluida);
}

} // namespace tavrin
