/*
 * Recomputes the monthly totals in one transaction: an update of TBNOTAS makes runs queue behind
 * each other, the account and appropriation tables are loaded into memory, the steps work on that
 * shared state, and the results are written back at the end. When the marker conflicts, executar
 * starts executarUmaVez again until the wait is used up. A step that throws does not stop the
 * later ones, but the run is then rolled back; ERRO lines from steps that return normally are only
 * counted. AtualizarTotaisMensais runs this for the current context and shows the outcome.
 */
#include "accounting/atualizacao/AtualizacaoMensal.h"

#include "accounting/atualizacao/PassosAtualizacao.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/Bancos.h"

#include <QElapsedTimer>

namespace tavrin::atualizacao {

namespace {

// The first statement of the run: it holds TBNOTAS's row until the run ends,
// so a second workstation's run waits for this one.
const QString kSqlMarcador = QStringLiteral(R"(update TBNOTAS set ULTIMA_ATUALIZACAO = :marcador)");
// Writing the column onto itself takes the row lock and leaves the marker unchanged, for scopes
// that record none of their own.
const QString kSqlMarcadorMantido = QStringLiteral(R"(update TBNOTAS set ULTIMA_ATUALIZACAO = ULTIMA_ATUALIZACAO)");
// Read only after the statement above, when the run already holds the row.
const QString kSqlLerMarcador = QStringLiteral(R"(select ULTIMA_ATUALIZACAO from TBNOTAS)");

// Every row of the account tables (tbPContas, TBCONTABIL, TBCONTABILRPPS)
// and of the appropriations ends with the run's totals, whatever the scope:
// zero where nothing is posted. The year's rows are read at the start and
// written at the end where they differ (a run that changes nothing writes
// almost nothing); the appropriations of other years are cleared here. The
// revenue and expense summaries are rebuilt from nothing.
const QString kSqlZerarOutrosAnos = QStringLiteral(R"(
UPDATE TBLOADESPESAS SET VL_SUP=0,VL_ANU=0,VL_ESP=0,VL_EXT=0,VL_REMANDEB=0,VL_REMANCRED=0,VL_VEMES=0,
  VL_VEATMES=0,VL_VEBIM=0,VL_VPEMES=0,VL_VPEATMES=0,VL_VPEBIM=0,VL_LIQEMPMES=0,VL_LIQEMPATEMES=0,VL_LIQEMPBIM=0
where ANOLOA <> :ano and (coalesce(VL_SUP, 1) <> 0 or coalesce(VL_ANU, 1) <> 0 or coalesce(VL_ESP, 1) <> 0
  or coalesce(VL_EXT, 1) <> 0 or coalesce(VL_REMANDEB, 1) <> 0 or coalesce(VL_REMANCRED, 1) <> 0
  or coalesce(VL_VEMES, 1) <> 0 or coalesce(VL_VEATMES, 1) <> 0 or coalesce(VL_VEBIM, 1) <> 0
  or coalesce(VL_VPEMES, 1) <> 0 or coalesce(VL_VPEATMES, 1) <> 0 or coalesce(VL_VPEBIM, 1) <> 0
  or coalesce(VL_LIQEMPMES, 1) <> 0 or coalesce(VL_LIQEMPATEMES, 1) <> 0 or coalesce(VL_LIQEMPBIM, 1) <> 0))");

// Run in this order after the marker is held: null current amounts become zero, and the two
// summary tables are emptied before recFor and despFor are written.
const char* const kResets[] = {
    "update tbLoaDespesas set vl_leiatual = 0 where vl_leiatual is null",
    "update tbLoaReceita set vl_leiatual = 0 where vl_leiatual is null",
    "DELETE FROM TBRecFor",
    "DELETE FROM TBDespFor",
};

// A second run that waited for the first one either ran out of time or
// finds TBNOTAS's row changed under it once the first one committed; the
// database layer reports both as a lock wait run out. Before the wait is
// over, it was the latter: the run starts again, after the first one.
bool conflitoNoMarcador(const db::DbError& e)
{
    return e.isLockTimeout() || e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict);
}

// Thrown only for a conflict on the marker statement, so executar can tell a wait worth repeating
// from any other database error. It does not derive from std::exception and needs its own catch.
struct ConflitoMarcador {
    QString mensagem;
};

} // namespace

// A step calls this before avancar; otherwise the count would continue from the previous step's
// position and maximum.
void EstadoAtualizacao::iniciarProgresso(int maximo)
{
    maximo_ = maximo;
    posicao_ = 0;
    if (progresso)
        progresso(0, maximo_);
}

// Opening through here adds the query's rows to linhasLidas, which starts with the rows loaded
// into memory.
void EstadoAtualizacao::abrir(db::Query& q)
{
    q.open();
    linhasLidas += q.recordCount();
}

// The position is counted even when nobody listens for progress.
void EstadoAtualizacao::avancar()
{
    ++posicao_;
    if (progresso)
        progresso(posicao_, maximo_);
}

// The list order is the order in which the steps run and their lines reach the log.
std::vector<PassoAtualizacao> passosAtualizacao()
{
    // Step names are plain ASCII, but the error texts carry accents and must be read as UTF-8 to
    // come out right.
    auto passo = [](const char* nome, void (*f)(EstadoAtualizacao&), QStringList ok, const char* erro) {
        return PassoAtualizacao{QString::fromLatin1(nome), f, std::move(ok), QString::fromUtf8(erro)};
    };
    // ConferirReceitaCaixa has neither OK lines nor an error line: no result line is logged for
    // it, and a failure is reported under its name.
    return {
        passo("AtualizarAberturaPatrimonial", AtualizarAberturaPatrimonial,
              {QStringLiteral("Abertura das Contas Patrimoniais - OK")},
              "ERRO: Abertura das Contas Patrimoniais ou Lançamentos Contábeis"),
        passo("AtualizarReceitaPrevista", AtualizarReceitaPrevista,
              {QStringLiteral("Receita Orçamentária Prevista - OK")}, "ERRO: Receita Orçamentária Prevista"),
        passo("AtualizarReceitaArrecadada", AtualizarReceitaArrecadada,
              {QStringLiteral("Receita Orçamentária Arrecadada - OK")}, "ERRO: Receita Orçamentária Arrecadada"),
        passo("ConferirReceitaCaixa", ConferirReceitaCaixa, {}, ""),
        passo("AtualizarReceitaExtra", AtualizarReceitaExtra,
              {QStringLiteral("Receita Extraorçamentária Arrecadada - OK")},
              "ERRO: Receita Extraorçamentária Arrecadada"),
        passo("AtualizarRemanejamento", AtualizarRemanejamento, {QStringLiteral("Remanejamento de Dotaçao - OK")},
              "ERRO: Remanejamento de Dotação"),
        passo("AtualizarDecreto", AtualizarDecreto, {QStringLiteral("Decreto - OK")}, "ERRO: Decreto"),
        passo("AtualizarDespesaEmpenhada", AtualizarDespesaEmpenhada, {QStringLiteral("Despesa Empenhada - OK")},
              "ERRO: Despesa Empenhada"),
        passo("AtualizarDespesaPaga", AtualizarDespesaPaga, {QStringLiteral("Despesa Orçamentária Paga - OK")},
              "ERRO: Despesa Orçamentária Paga"),
        passo("AtualizarDespesaExtra", AtualizarDespesaExtra, {QStringLiteral("Despesa Extraorçamentária Paga - OK")},
              "ERRO: Despesa Extraorçamentária Paga"),
        passo("AtualizarDespesaExtraRP", AtualizarDespesaExtraRP,
              {QStringLiteral("Despesa Extraorçamentária Paga (Restos a Pagar) - OK")},
              "ERRO: Despesa Extraorçamentária Paga (Restos a Pagar)"),
        passo("AtualizarTransferencia", AtualizarTransferencia,
              {QStringLiteral("Transferência Financeira entre Contas - OK")},
              "ERRO: Transferência Financeira entre Contas"),
        passo("AtualizarLancamentoContabil", AtualizarLancamentoContabil, {QStringLiteral("Lançamento Contábil - OK")},
              "ERRO: Lançamento Contábil"),
        passo("AtualizarContasContabeis", AtualizarContasContabeis,
              {QStringLiteral("Conta Contábil - OK"), QStringLiteral("Conta Contábil RPPS - OK")},
              "ERRO: Conta Contábil"),
        passo("AtualizarDespesaPrevista", AtualizarDespesaPrevista,
              {QStringLiteral("Despesa Prevista, Empenhada, Paga e Liquidada - OK")},
              "ERRO: Despesa Prevista, Empenhada, Paga e Liquidada"),
        passo("AtualizarDemonstrativoFinanceiro", AtualizarDemonstrativoFinanceiro,
              {QStringLiteral("Demonstrativo Financeiro - OK")}, "ERRO: Demonstrativo Financeiro"),
    };
}

// Gives the marker to store for a scope; a work group is recorded by its own number, so group 12
// gives 12. No value means the marker already in TBNOTAS is kept.
std::optional<int> marcadorEscopo(int indiceEscopo, int grupoTrabalho)
{
    switch (indiceEscopo) {
    case ComIncorporacoes:
        return 99;
    case GrupoTrabalho:
        return grupoTrabalho;
    case UnidadeGestora:
        return 98;
    default:
        return std::nullopt;
    }
}

AtualizacaoMensal::AtualizacaoMensal(db::Database& banco, ParametrosAtualizacao p, LogAtualizacao log,
                                     ProgressoAtualizacao progresso, std::vector<PassoAtualizacao> passos)
    : banco_(banco),
      p_(std::move(p)),
      log_(std::move(log)),
      progresso_(std::move(progresso)),
      passos_(std::move(passos))
{}

// Every failure is returned as a result with concluida false, carrying the error text.
ResultadoAtualizacao AtualizacaoMensal::executar()
{
    QElapsedTimer espera;
    espera.start();
    // The widening comes before the multiplication, so a long wait in milliseconds cannot overflow
    // an int.
    const qint64 limite = qint64(p_.esperaSegundos) * 1000;
    for (;;) {
        try {
            // The remaining time is rounded up to whole seconds and is at least 1. With a limit of
            // 30 s and 27.5 s gone, 2500 ms are left and (2500 + 999) / 1000 gives 3.
            const int restante = int(qMax<qint64>(1, (limite - espera.elapsed() + 999) / 1000));
            return executarUmaVez(restante);
        } catch (const ConflitoMarcador& c) {
            // Before the limit the loop simply goes round again with the time left; after it the
            // conflict becomes the run's failure message.
            if (espera.elapsed() >= limite)
                return {false, 0, 0, c.mensagem};
        } catch (const db::DbError& e) {
            // Database errors other than a marker conflict end the run at once, without another
            // attempt.
            return {false, 0, 0, e.message()};
        } catch (const std::exception& e) {
            return {false, 0, 0, QString::fromUtf8(e.what())};
        }
    }
}

// One complete attempt in its own transaction. It either commits everything, rolls back and
// returns the list of failed steps, or throws to executar.
ResultadoAtualizacao AtualizacaoMensal::executarUmaVez(int esperaSegundos)
{
    db::Transaction t(banco_, db::TransactionOptions::waitAtMost(esperaSegundos));
    int marcador = 0;
    try {
        // This has to be the first statement, so a competing run waits here before it has read or
        // changed anything else.
        if (const auto m = marcadorEscopo(p_.indiceEscopo, p_.grupoTrabalho)) {
            banco_.execute(kSqlMarcador, {{QStringLiteral("marcador"), *m}}, &t);
            marcador = *m;
        } else {
            banco_.execute(kSqlMarcadorMantido, {}, &t);
            marcador = banco_.value(kSqlLerMarcador, {}, &t).asInt();
        }
    } catch (const db::DbError& e) {
        // Only this block turns a conflict into a retry; the same error in a later statement
        // reaches executar as an ordinary failure.
        if (conflitoNoMarcador(e))
            throw ConflitoMarcador{e.message()};
        throw;
    }
    EstadoAtualizacao e(banco_, t, p_);
    // The competência is read as MMAAAA: "032024" gives month 3 and year "2024".
    e.mes = p_.competencia.left(2).toInt();
    e.ano = p_.competencia.mid(2, 4);
    int erros = 0;
    // Every line is counted here before it is passed on, so the error count is right even without
    // a log callback. The match is on ERRO in capitals.
    e.log = [this, &erros](const QString& linha) {
        if (linha.contains(QLatin1String("ERRO")))
            ++erros;
        if (log_)
            log_(linha);
    };
    e.progresso = progresso_;
    // The marker row is already held here, so two runs do not clear these tables at the same time.
    banco_.execute(kSqlZerarOutrosAnos, {{QStringLiteral("ano"), e.ano}}, &t);
    for (const char* sql : kResets)
        banco_.execute(QString::fromLatin1(sql), {}, &t);
    // Loaded inside the same transaction and after the resets, since the steps work on these
    // copies rather than on the tables.
    e.contas.carregar(banco_, t);
    e.dotacoes.carregar(banco_, t, e.ano);
    e.contabil.carregar(banco_, t, TabelaContabil::Contabil);
    e.contabilRpps.carregar(banco_, t, TabelaContabil::Rpps);
    // The count starts with the rows just loaded; abrir adds those of the queries.
    e.linhasLidas = std::int64_t(e.contas.contas().size() + e.dotacoes.dotacoes().size()) + e.contabil.tamanho() +
                    e.contabilRpps.tamanho();

    QStringList falhas;
    for (const PassoAtualizacao& passo : passos_) {
        bool ok = true;
        try {
            // Exceptions are collected rather than passed on, so the final message names every
            // step that failed and not just the first.
            passo.executar(e);
        } catch (const std::exception& ex) {
            ok = false;
            // Gives, for example, "ERRO: Decreto: " followed by the exception's text.
            falhas << (passo.linhaErro.isEmpty() ? passo.nome : passo.linhaErro) + QStringLiteral(": ") +
                          QString::fromUtf8(ex.what());
        }
        // The error line is logged without the exception's text, which appears only in the
        // returned message.
        if (!passo.linhasOk.isEmpty()) {
            if (ok) {
                for (const QString& l : passo.linhasOk)
                    e.linha(l);
            } else {
                e.linha(passo.linhaErro);
            }
        }
        // Sent after every step, failed or not, before the next one sets its own maximum.
        if (progresso_)
            progresso_(0, 0);
    }
    // This comes before the first gravar. The rollback also undoes the marker, the cleared years
    // and the emptied summaries, so the previous totals remain.
    if (!falhas.isEmpty()) {
        t.rollback();
        return {false, marcador, erros, kMsgAtualizacaoNaoGravada + u'\r' + falhas.join(u'\r')};
    }
    // From here on the in-memory totals are written, still in the same transaction, so other users
    // see the old figures or the new ones and no mixture.
    e.contas.gravar(banco_, t);
    e.dotacoes.gravar(banco_, t);
    e.recFor.gravar(banco_, t);
    e.contabil.gravar(banco_, t);
    e.contabilRpps.gravar(banco_, t);
    e.despFor.gravar(banco_, t);
    gravarSaldosFicha(banco_, t, e.saldosFicha);
    t.commit();
    // Done: the gauge reads full beside the message that says so.
    if (progresso_)
        progresso_(1, 1);
    // Counted ERRO lines do not prevent the commit; they only change the message.
    return {true, marcador, erros, erros == 0 ? kMsgAtualizacaoMensalConcluida : mensagemAtualizacaoComErros(erros)};
}

// Returns true once the run is committed, even if it logged error lines; false means nothing was
// stored.
bool AtualizarTotaisMensais(int indiceEscopo, const LogAtualizacao& log, const ProgressoAtualizacao& progresso)
{
    const ContextoTrabalho& c = ctx();
    ParametrosAtualizacao p{c.CompetenciaAtual, indiceEscopo, c.GrupoTrabalho, c.UnidadeGestora};
    p.cpfOperador = c.CpfOperador;
    p.versaoReceita = c.VersaoReceita;
    p.tipoContasRelatorio = c.TipoContasRelatorio;
    AtualizacaoMensal run(BancoAno(), p, log, progresso);
    const ResultadoAtualizacao r = run.executar();
    // On failure the context keeps its previous UltimaAtualizacao, in step with the marker that
    // the database still holds.
    if (!r.concluida) {
        ui().error(r.mensagem);
        return false;
    }
    ctx().UltimaAtualizacao = r.ultimaAtualizacao;
    // A clean run ends under the question icon operators know this box by,
    // with OK alone to answer; a run with error lines under the warning one.
    ui().message(kCaptionSistema, r.mensagem, r.erros == 0 ? MsgIcon::Question : MsgIcon::Warning);
    return true;
}

// One error gives the singular text and 3 give "com 3 erros"; executarUmaVez asks for this message
// only when the count is not zero.
QString mensagemAtualizacaoComErros(int erros)
{
    return erros == 1 ? QStringLiteral("Atualização Concluida com 1 erro: veja a linha ERRO em \"Situação da "
                                       "Atualização\".")
                      : QStringLiteral("Atualização Concluida com %1 erros: veja as linhas ERRO em \"Situação da "
                                       "Atualização\".")
                            .arg(erros);
}

} // namespace tavrin::atualizacao
