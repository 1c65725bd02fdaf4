/*
 * Opens a budget year for execution in a database copied from the previous year. The routine first
 * checks the budget and offers to replace old classifications, then asks its confirmations, makes
 * the backup and runs the numbered steps in one transaction. Those steps turn proposed values into
 * law values, number the appropriations, zero the execution totals and delete the movements
 * carried over. The SQL texts at the top are run by the checks and steps below, and the order of
 * the deletions and of the link updates matters. Replacements accepted during the checks are
 * committed on their own, before the backup and the main transaction.
 */
#include "execution/AberturaExercicio.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// Looks at characters 5 and 6 of the code, which are "09" in 3190090000. Like the other probes it
// selects the constant 1, so any row found gives a non-null value.
const QString kSqlElemento09 = QStringLiteral(R"(
select first 1 1 from TBLOADESPESAS where ANOLOA = :ano and substring(NDESP from 5 for 2) = '09')");
// RDB$DATABASE has exactly one row, so this inserts one record or, when the code is already
// registered, none. Running it again does no harm.
const QString kSqlInserirElemento05 = QStringLiteral(R"(
insert into TBNDESP (CODIGO, DESCR, ACEITA, DATACAD, OPERADOR)
select '3190050000', 'OUTROS BENEFÍCIOS PREVIDENCIÁRIOS', 'S', date '2018-01-01', :cpf from RDB$DATABASE
 where not exists (select 1 from TBNDESP where CODIGO = '3190050000'))");
const QString kSqlTrocarElemento09 =
    QStringLiteral(R"(update TBLOADESPESAS set NDESP = '3190050000' where NDESP = '3190090000' and ANOLOA = :ano)");

const QString kSqlSubfuncoesAntigas = QStringLiteral(R"(
select first 1 1 from TBLOADESPESAS where ANOLOA = :ano and SUBFUNCAO in ('601', '602', '603', '604'))");
// The same insert-if-absent form as above, with the code and description bound, so one statement
// serves both new subfunctions.
const QString kSqlInserirSubfuncao = QStringLiteral(R"(
insert into TBSUBFUNCAO (CODIGO, DESCR, DATACAD, OPERADOR)
select :codigo, :descr, date '2018-01-01', :cpf from RDB$DATABASE
 where not exists (select 1 from TBSUBFUNCAO where CODIGO = :codigo))");
// Four old codes fold into two: 601 and 602 become 608, while 603 and 604 become 609 in the next
// statement.
const QString kSqlDespesa608 =
    QStringLiteral(R"(update DESPESA set SUBFUNCAO = '608' where SUBFUNCAO in ('601', '602'))");
const QString kSqlDespesa609 =
    QStringLiteral(R"(update DESPESA set SUBFUNCAO = '609' where SUBFUNCAO in ('603', '604'))");
const QString kSqlLoa608 =
    QStringLiteral(R"(update TBLOADESPESAS set SUBFUNCAO = '608' where SUBFUNCAO in ('601', '602') and ANOLOA = :ano)");
const QString kSqlLoa609 =
    QStringLiteral(R"(update TBLOADESPESAS set SUBFUNCAO = '609' where SUBFUNCAO in ('603', '604') and ANOLOA = :ano)");

// A source of two dashes counts as not filled in. There is no automatic replacement for it, as the
// operator has to choose the source.
const QString kSqlReceitaSemFonte =
    QStringLiteral(R"(select first 1 1 from TBLOARECEITA where FONTE = '--' and ANOLOA = :ano)");

// Step 7: revenue accounts take the description of the revenue they name.
const QString kSqlDescricaoContas = QStringLiteral(R"(
update TBPCONTAS p
   set DESCRICAO = (select first 1 substring(r.DESCR from 1 for 50) from TBRECEITA r
                     where r.CODIGO = p.NREC and r.VERSAO = :versao)
 where TIPOCONTA = '2'
   and exists (select 1 from TBRECEITA r where r.CODIGO = p.NREC and r.VERSAO = :versao and r.DESCR is not null))");
const QString kSqlReceitaLei =
    QStringLiteral(R"(update TBLOARECEITA set VL_LEIATUAL = VL_PROPOSTA where ANOLOA = :ano)");
// Step 9: the reduced codes follow the seven keys of the appropriation.
const QString kSqlDotacoesAno = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from TBLOADESPESAS
 where ANOLOA = :ano order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// All seven keys are matched so that one appropriation gets one number; the law value is taken
// from the proposal in the same update.
const QString kSqlNumerarDotacao = QStringLiteral(R"(
update TBLOADESPESAS set SEQUENCIA = :sequencia, VL_LEIATUAL = VL_PROPOSTA
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
// Has no year condition, so the totals of every row in the table go to zero.
const QString kSqlZerarExecucao = QStringLiteral(R"(
update TBLOADESPESAS set VL_SUP = 0, VL_ANU = 0, VL_ESP = 0, VL_EXT = 0, VL_REMANDEB = 0, VL_REMANCRED = 0,
       VL_VEMES = 0, VL_VEATMES = 0, VL_VEBIM = 0, VL_VPEMES = 0, VL_VPEATMES = 0, VL_VPEBIM = 0,
       VL_LIQEMPMES = 0, VL_LIQEMPATEMES = 0, VL_LIQEMPBIM = 0)");
// Each account is recorded as its own predecessor, so the previous year's code equals the present
// one.
const QString kSqlExercicioAnterior = QStringLiteral(R"(update TBPCONTAS set COD_EXERCANT = CODIGO)");
// Step 12: the previous December's reconciliation stays (pending items of
// the bank statements carry over into the new year).
const QString kSqlConciliacao = QStringLiteral(R"(delete from TBCONCILIACAO where MMAA <> :dezembro)");
const QString kSqlApagarCaixa = QStringLiteral(R"(delete from TBCAIXA)");
// Rows with RD = 0 survive this one; they are the opening entries that the operator is asked
// about.
const QString kSqlApagarCaixaMovimento = QStringLiteral(R"(delete from TBCAIXA where RD <> 0)");
const QString kSqlReiniciarCaixa = QStringLiteral(R"(ALTER SEQUENCE GEN_SEQ_CAIXA RESTART WITH 0)");
const QString kSqlDespesasAntigas = QStringLiteral(R"(delete from TBLOADESPESAS where ANOLOA < :limite)");
const QString kSqlReceitasAntigas = QStringLiteral(R"(delete from TBLOARECEITA where ANOLOA < :limite)");
// Step 15, in this order (children before parents).
const char* const kTabelasMovimento[] = {"TBREL_CONTABIL",  "TBCANCEL_RESTOS", "TBESTORNOLIQ",
                                         "TBLIQUIDACAO",    "TBESTORNOEMP",    "TBEMPENHO",
                                         "TBREMANEJAMENTO", "TBDECRETO",       "TBRESERVAORC"};
// The laws the copy carried over from the years before go; the exercise's
// own stay, whatever their dates: every law dated in the exercise; its
// budget law (LOA) and budget guidelines (LDO), each the latest of its kind
// and passed in the year before or later (a LOA is passed before the year
// it budgets); and the multi-year plan in force, the latest PPA. The
// previous years' budget laws, guidelines and plans, and their credit,
// transposition and reallocation laws, are the ones deleted.
const QString kSqlLeisAntigas = QStringLiteral(R"(
delete from TBLEIS l
 where l.DATA < :inicio
   and not (coalesce(l.TIPO, -1) in (0, 1, 2)
            and (l.TIPO = 1 or l.DATA >= :inicioAnterior)
            and not exists (select 1 from TBLEIS n
                             where n.TIPO = l.TIPO
                               and (n.DATA > l.DATA or (n.DATA = l.DATA and n.NUMERO > l.NUMERO)))))");
// Kept apart from the list above because it is emptied after the old laws have been deleted.
const char* const kTabelasMovimentoFim[] = {"TBRESERVARDECRETO"};
// The subquery picks the inactive sources, and the rows that refer to them go; the next statement
// does the same for the revenue sources.
const QString kSqlTpPagoInativo =
    QStringLiteral(R"(delete from TBTPPAGO where TPPAGO in (select CODIGO from TBFONTE where ATIVA = 'N'))");
const QString kSqlReceitaFonteInativa =
    QStringLiteral(R"(delete from TBRECEITAFONTE where FONTE in (select CODIGO from TBFONTE where ATIVA = 'N'))");
const QString kSqlTpPagoDesativado = QStringLiteral(R"(delete from TBTPPAGO where ATIVA = 'N')");
const QString kSqlApagarDiario = QStringLiteral(R"(delete from TBLANCONTABIL)");
// Step 18: the links of this year's revenues, stamped with the year. Of the
// same link kept for several years the latest stays, so the stamp never
// meets a duplicate key.
const QString kSqlLinksSemReceita = QStringLiteral(R"(
delete from TBRECEITACONTA r
 where not exists (select 1 from TBLOARECEITA l
                    where l.ANOLOA = :ano and l.CODIGO = r.RECEITA and l.UND_GESTORA = r.UND_GESTORA))");
const QString kSqlLinksRepetidos = QStringLiteral(R"(
delete from TBRECEITACONTA r
 where exists (select 1 from TBRECEITACONTA x
                where x.CONTA = r.CONTA and x.RECEITA = r.RECEITA and x.UND_GESTORA = r.UND_GESTORA
                  and x.ANO > r.ANO))");
const QString kSqlLinksAno = QStringLiteral(R"(update TBRECEITACONTA set ANO = :ano where ANO <> :ano)");

} // namespace

// The database is held by reference and must outlive this object; the context is the object's own
// copy.
AberturaExercicio::AberturaExercicio(db::Database& banco, ContextoRotinas c) : banco_(banco), c_(std::move(c))
{}

bool AberturaExercicio::existe(const QString& sql)
{
    // Null means that no row was found. The year is bound here, so a probe passed in has to use
    // the :ano parameter.
    return !banco_.value(sql, {{"ano", c_.ano()}}).isNull();
}

// Runs all the checks even after one fails, so the operator gets the whole list of pending
// problems at once. Each accepted replacement is committed in its own transaction and stays in
// place even if a later check fails or the operator gives up the opening.
bool AberturaExercicio::conferirOrcamento()
{
    QString erros;
    bool ok = true;
    if (existe(kSqlElemento09)) {
        ui().error(kMsgElemento09);
        if (ui().question(kCaptionSistema, kPerguntaElemento09)) {
            // The new expense code is registered before the appropriations are pointed at it, and
            // both go in together or not at all.
            banco_.atomically([&](db::Transaction& t) {
                banco_.execute(kSqlInserirElemento05, {{"cpf", c_.cpfOperador}}, &t);
                banco_.execute(kSqlTrocarElemento09, {{"ano", c_.anoExercicio}}, &t);
            });
        } else {
            // Only a refused replacement is listed and blocks the opening; after an accepted one
            // the check counts as passed.
            erros += kMsgElemento09 + QStringLiteral(".\r");
            ok = false;
        }
    }
    if (existe(kSqlSubfuncoesAntigas)) {
        ui().error(kMsgSubfuncoes);
        if (ui().question(kCaptionSistema, kPerguntaSubfuncoes)) {
            banco_.atomically([&](db::Transaction& t) {
                // Both subfunctions are created before the updates below start using them. The
                // codes are plain ASCII, but the descriptions have accents and must be decoded as
                // UTF-8.
                for (const auto& [codigo, descr] :
                     {std::pair{"608", "PROMOÇÃO DA PRODUÇÃO AGROPECUÁRIA"}, std::pair{"609", "DEFESA AGROPECUÁRIA"}})
                    banco_.execute(kSqlInserirSubfuncao,
                                   {{"codigo", QString::fromLatin1(codigo)},
                                    {"descr", QString::fromUtf8(descr)},
                                    {"cpf", c_.cpfOperador}},
                                   &t);
                banco_.execute(kSqlDespesa608, {}, &t);
                banco_.execute(kSqlDespesa609, {}, &t);
                // The appropriations are changed for the year being opened, leaving the other
                // years' rows with their old codes.
                banco_.execute(kSqlLoa608, {{"ano", c_.anoExercicio}}, &t);
                banco_.execute(kSqlLoa609, {{"ano", c_.anoExercicio}}, &t);
            });
        } else {
            erros += kMsgSubfuncoes + u'\r';
            ok = false;
        }
    }
    if (existe(kSqlReceitaSemFonte)) {
        // Blocks the opening outright, with no question, unlike the two checks above.
        erros += kMsgReceitaSemFonte + u'\r';
        ok = false;
    }
    if (!ok)
        ui().error(erros + u'\r' + kMsgFacaAlteracoes);
    return ok;
}

// The hook runs after the block but still within the caller's transaction, so an exception from
// either one undoes the steps already done. An empty std::function throws when called, hence the
// test.
void AberturaExercicio::passo(int n, const std::function<void()>& bloco)
{
    bloco();
    if (depoisDoPasso)
        depoisDoPasso(n);
}

// An exception from any step leaves through atomically(), which rolls everything back, and reaches
// the caller. A new step belongs inside the lambda and should go through exec.
void AberturaExercicio::abrir(bool apagarAbertura)
{
    const QString ano = c_.ano();
    const int anoNum = ano.toInt();
    banco_.atomically([&](db::Transaction& t) {
        // Passes the transaction to every statement; one run without it would escape the rollback.
        auto exec = [&](const QString& sql, const db::Params& p = {}) { return banco_.execute(sql, p, &t); };
        passo(7, [&] { exec(kSqlDescricaoContas, {{"versao", c_.versaoReceita.toInt()}}); });
        passo(8, [&] { exec(kSqlReceitaLei, {{"ano", ano}}); });
        // Reads the appropriations in key order and numbers them from 1. The updates change the
        // number and the law value but none of the columns that are read or sorted by, so the loop
        // does not disturb its own order.
        passo(9, [&] {
            db::Query q(banco_, &t);
            q.setSql(kSqlDotacoesAno);
            q.bind("ano", ano);
            q.open();
            int sequencia = 0;
            for (; !q.eof(); q.next()) {
                db::Params p{{"sequencia", ++sequencia}, {"ano", ano}};
                // The parameter names are the column names in lower case, as kSqlNumerarDotacao
                // spells them: ORGAO fills :orgao. A key added here must be added to that
                // statement and to the select too.
                for (const char* k : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
                    p.emplace_back(QString::fromLatin1(k).toLower(), q.field(QString::fromLatin1(k)));
                exec(kSqlNumerarDotacao, p);
            }
        });
        passo(10, [&] { exec(kSqlZerarExecucao); });
        passo(11, [&] { exec(kSqlExercicioAnterior); });
        // The month comes first and then the full year: opening 2024 keeps "122023" and deletes
        // the other months.
        passo(12, [&] { exec(kSqlConciliacao, {{"dezembro", QStringLiteral("12") + QString::number(anoNum - 1)}}); });
        // Either the whole cash table is emptied or the RD = 0 rows are left.
        passo(13, [&] { exec(apagarAbertura ? kSqlApagarCaixa : kSqlApagarCaixaMovimento); });
        passo(14, [&] {
            // Keeps the year opened and the three before it: for 2024 the limit is 2021, so 2020
            // and earlier are deleted.
            const QString limite = QString::number(anoNum - 3);
            exec(kSqlDespesasAntigas, {{"limite", limite}});
            exec(kSqlReceitasAntigas, {{"limite", limite}});
        });
        passo(15, [&] {
            // A table name cannot be a bound parameter, so it is joined into the text; the names
            // come from the constant lists above.
            for (const char* tabela : kTabelasMovimento)
                exec(QStringLiteral("delete from ") + QLatin1String(tabela));
            // For 2024 the two dates are 2024-01-01 and 2023-01-01. A budget law of 2023-12-15 is
            // older than the first but not than the second, so it stays if no later one of its
            // type exists. Type 1 is excused from the second date and is kept whenever it is the
            // latest.
            exec(kSqlLeisAntigas, {{"inicio", QDate(anoNum, 1, 1)}, {"inicioAnterior", QDate(anoNum - 1, 1, 1)}});
            for (const char* tabela : kTabelasMovimentoFim)
                exec(QStringLiteral("delete from ") + QLatin1String(tabela));
        });
        passo(16, [&] {
            // Rows go for two separate reasons: their source is inactive, or they are themselves
            // marked inactive.
            exec(kSqlTpPagoInativo);
            exec(kSqlReceitaFonteInativa);
            exec(kSqlTpPagoDesativado);
        });
        passo(17, [&] { exec(kSqlApagarDiario); });
        passo(18, [&] {
            // The order matters. Links without a revenue this year go first, then the older
            // copies, and only then is the year stamped. Links of 2022 and 2023 for the same
            // account would otherwise both become 2024 and collide.
            exec(kSqlLinksSemReceita, {{"ano", c_.anoExercicio}});
            exec(kSqlLinksRepetidos);
            exec(kSqlLinksAno, {{"ano", c_.anoExercicio}});
        });
    });
    // A sequence restart is not undone by a rollback, so it waits for the
    // commit of everything else.
    if (apagarAbertura)
        banco_.executeRaw(kSqlReiniciarCaixa);
}

// Returns false as soon as a check, a confirmation, the backup or the opening itself fails. Up to
// the backup, the only data changes are the replacements accepted in conferirOrcamento().
bool AberturaExercicio::executar()
{
    if (!conferirOrcamento())
        return false;
    ui().warning(QStringLiteral("Este procedimento habilita a Execução Orçamentária para o exercício de ") + c_.ano() +
                     QStringLiteral(". Alguns arquivos (EMEPENHO, LIQUIDAÇÃO, PAGAMENTOS, DECRETO, RECEIRAS, "
                                    "ETC...) seram EXCLUIDOS ... "),
                 kCaptionSistema);
    // Two confirmations are needed because the steps delete whole tables; the second one also
    // announces the backup.
    if (!ui().question(kCaptionSistema, kPerguntaProsseguir))
        return false;
    if (!ui().question(kCaptionSistema,
                       QStringLiteral("Ao iniciar o procedimento o Sitema irá fazer um backup dos arquivos atuai.\r"
                                      "Iniciar o procedimento de Abertura do Exercício de ") +
                           c_.anoExercicio + u'?'))
        return false;
    // Asked before anything changes, so no question waits inside the
    // transaction of the opening.
    const QString resposta = ui().inputBox(kCaptionSistema, kPerguntaLancamentosAbertura, QStringLiteral("N"));
    // Deleting the opening entries takes an explicit S, in either case and with spaces around it
    // ignored. Any other answer, an empty one included, keeps them.
    const bool apagarAbertura = resposta.trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
    // Without a completed backup the opening does not start.
    if (!backupAntesDaRotina(c_, QStringLiteral("IMPORT"), backup))
        return false;
    try {
        // Errors from the steps become a message here, so callers see a plain false and not an
        // exception.
        abrir(apagarAbertura);
    } catch (const std::exception& e) {
        ui().error(kMsgErroAbertura + QString::fromUtf8(e.what()));
        return false;
    }
    ui().info(kMsgAberturaRealizada, kCaptionMelok);
    return true;
}

} // namespace tavrin
