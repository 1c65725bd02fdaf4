// The "Anexo XIV (ABERTURA)" button's protocol and the print of report 0.
#include "accounting/abertura/BalancoAbertura.h"

#include "accounting/balancete/AtualizacaoBalancete.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "report/DbRowSources.h"
#include "shell/ListaCodigos.h"

#include <QScopeGuard>
#include <exception>

namespace tavrin {

namespace {

// TIPO comes before SEQUENCIA, so the rows are grouped by section and keep their running order
// inside each one. The copy taken from this query is what the print walks through.
const QString kSqlRelatorio0 =
    QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio order by TIPO, SEQUENCIA");
const QString kSqlApagar0 = QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = :relatorio");

QString textoErro(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// The result starts as Cancelado and moves on only as steps succeed: Ocupado before the lock is
// tried, then Falhou or Calculado. Callers may rely on `linhas` only when the answer is Calculado.
ResultadoBalancoAbertura executarBalancoAbertura(db::Database& banco, const Competencia& competencia,
                                                 const QString& operador, const PassosBalancoAbertura& passos)
{
    ResultadoBalancoAbertura r;
    const std::optional<QString> escolha = passos.escolherUnidades ? passos.escolherUnidades() : std::nullopt;
    // An answer that holds no unit code counts as a cancelled picker, so the lock is never
    // requested for an empty choice.
    if (!escolha || CodigosDaLista(*escolha).isEmpty())
        return r;
    r.lista = *escolha;
    // Set ahead of the attempt because the lambda does not run when the lock is refused; the early
    // return below then already carries the right answer.
    r.situacao = SituacaoBalancoAbertura::Ocupado;
    CalculoBalancoAbertura calculo;
    try {
        const bool executado = executarComPlanoContasTravado(banco, kMsgSemPermissaoRelatorio, [&] {
            // The wait form stays up from the lock to the end of the computation.
            if (passos.espera)
                passos.espera(true);
            // The guard also fires when the rebuild or the computation throws, so the wait form is
            // taken down before the catch block shows its error.
            const auto fim = qScopeGuard([&passos] {
                if (passos.espera)
                    passos.espera(false);
            });
            // The rebuild runs before the transaction below opens and is not handed it, so a later
            // failure of the computation does not roll the rebuild back through that transaction.
            if (ui().confirmSN(kCaptionSistema, kPerguntaAtualizarLancamentos, QStringLiteral("N"))) {
                const ResultadoGeracao g =
                    passos.gerarLancamentos
                        ? passos.gerarLancamentos()
                        : gerarLancamentosContabeis(banco, ModoGeracao::AberturaEncerramento, competencia);
                // A failed rebuild keeps the journal as it was: the user is
                // told, and the sheet is computed from the lines there. A
                // written one may still have left revenue off its bank.
                const QString aviso = respostaGeracao(g);
                if (!aviso.isEmpty())
                    ui().warning(aviso, kCaptionSistema);
            }
            ParametrosBalancoAbertura p;
            p.ano = competencia.ano();
            p.competencia = competencia.mmaaaa();
            p.lista = r.lista;
            p.operador = operador;
            p.antesDoPasso = passos.antesDoPasso;
            // Computing, copying and deleting share one transaction, and the copy must come before
            // the delete. If any of them throws, the previous 198 and 199 stay in place.
            banco.atomically([&](db::Transaction& t) {
                calculo = GerarBalancoAbertura(banco, t, p);
                db::Query q(banco, &t);
                q.setSql(kSqlRelatorio0);
                q.bind(QStringLiteral("relatorio"), kRelatorioBalancoAbertura);
                q.open();
                r.linhas = report::copyRows(q);
                // Report 0 lives only for this print: gone before the lock is.
                banco.execute(kSqlApagar0, {{"relatorio", kRelatorioBalancoAbertura}}, &t);
            });
        });
        if (!executado)
            return r;
    } catch (const std::exception& e) {
        r.situacao = SituacaoBalancoAbertura::Falhou;
        // The rows may already have been copied when a later step fails, such as the delete, so
        // they are dropped to keep a failed run from being printed.
        r.linhas.reset();
        ui().error(kMsgFalhaBalancoAbertura + textoErro(e));
        return r;
    }
    r.situacao = SituacaoBalancoAbertura::Calculado;
    // Shown after the locked call has returned, so an unanswered message does not keep other users
    // waiting for the journal.
    if (!calculo.contasForaDoPlano.isEmpty())
        ui().warning(kMsgContasForaDoPlano + calculo.contasForaDoPlano.join(QStringLiteral(", ")), kCaptionSistema);
    return r;
}

// The static inside the function is built on first use, so start-up code can assign the layout
// through the returned reference without depending on the order in which globals are initialised.
FabricaBalancoPatrimonialAbertura& layoutBalancoPatrimonialAbertura()
{
    static FabricaBalancoPatrimonialAbertura fabrica;
    return fabrica;
}

bool imprimirBalancoAbertura(db::Database& banco, std::shared_ptr<const report::RowSource> linhas,
                             const std::function<void(const report::Preparer&)>& emitir)
{
    const auto& fabrica = layoutBalancoPatrimonialAbertura();
    if (!fabrica) {
        ui().error(kMsgSemLayoutBalancoAbertura);
        return false;
    }
    // Null or empty `linhas` gives an empty subtitle instead of a read of row 0; the layout is
    // still built.
    const QString subtitulo = linhas && linhas->rowCount() > 0
                                  ? linhas->value(0, linhas->columnIndex(QStringLiteral("REFERENCIA3"))).asString()
                                  : QString();
    std::unique_ptr<report::FramedReport> rel = fabrica(banco, linhas);
    // A factory that is set but returns null is treated like one that is not set: same message,
    // same false.
    if (!rel) {
        ui().error(kMsgSemLayoutBalancoAbertura);
        return false;
    }
    rel->frame.dados.tituloRelatorio = kTituloBalancoAbertura;
    rel->frame.dados.subtituloRelatorio = subtitulo;
    // Title and subtitle must be in the frame before this call. Without `emitir` the report is
    // built and dropped, and the answer is still true.
    if (emitir)
        emitir(report::preparerOf(*rel));
    return true;
}

} // namespace tavrin
