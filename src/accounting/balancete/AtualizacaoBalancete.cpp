/*
 * Runs one trial balance rebuild from start to finish, driven by the options and callbacks in
 * PassosAtualizacaoBalancete. Control passes from the lock to the journal question, the unit
 * choice, the optional previous-year reports and then the current ones, with early returns that
 * leave a situation code in the result. Local objects hold the lock, the wait form and the
 * previous year's connection, so leaving the function by return or exception cleans them up. The
 * previous-year step absorbs its own failures, while errors in the current reports reach the
 * caller.
 */
#include "accounting/balancete/AtualizacaoBalancete.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "shell/ListaCodigos.h"
#include "shell/TdmAnoAnterior.h"

#include <exception>
#include <memory>

namespace tavrin {

namespace {

// The wait form stays up from the lock to the balances and goes with them.
class Espera {
public:
    explicit Espera(const std::function<void(bool)>& espera) : espera_(espera)
    {
        if (espera_)
            espera_(true);
    }
    ~Espera()
    {
        if (espera_)
            espera_(false);
    }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

private:
    // A reference, not a copy: the function passed in must outlive this object, as passos.espera
    // does throughout the run.
    const std::function<void(bool)>& espera_;
};

const QString kSqlApagarAnterior = QStringLiteral("delete from TBREL_CONTABIL where RELATORIO in (:a, :b)");

// 798 and 799 from the previous year's journal. The previous year may be
// missing or unreadable: both are then left empty and the run goes on.
void balancetesAnteriores(db::Database& banco, TdmAnoAnterior& anterior, const Competencia& competencia,
                          const QString& operador, const QStringList& unidades)
{
    try {
        const bool conectado = anterior.conectar(banco.connection(), competencia.ano());
        // Without a connection this writes 798 empty, and 799, which is built from 798, then comes
        // out empty too.
        GerarBalanceteContabilExercicioAnterior(banco, conectado ? &anterior.MDatabaseAnoAnterior : nullptr,
                                                competencia, operador);
        GerarBalanceteContabilConsolidado(banco, kRelatorioBalanceteAnterior, competencia, unidades, operador);
    } catch (const std::exception&) {
        // Each report commits by itself, so 798 may already hold new rows when 799 fails; deleting
        // both keeps them consistent. An exception from this delete is not caught here.
        banco.execute(kSqlApagarAnterior, {{"a", kRelatorioSaldosDiarioAnterior}, {"b", kRelatorioBalanceteAnterior}});
        // Makes the later connected() test fail, so sobTrava gets nullptr instead of a year that
        // could not be read.
        anterior.MDatabaseAnoAnterior.disconnect();
    }
}

} // namespace

ResultadoAtualizacaoBalancete AtualizarBalanceteContabil(db::Database& banco, const Competencia& competencia,
                                                         const QString& operador,
                                                         const PassosAtualizacaoBalancete& passos)
{
    // The result starts as Ocupado, which is why the two refusals below return it unchanged.
    ResultadoAtualizacaoBalancete r;
    const QString& ocupado = passos.mensagemOcupado.isEmpty() ? kMsgSemPermissaoRelatorio : passos.mensagemOcupado;
    if (!planoContasLivre(banco)) {
        ui().error(ocupado);
        return r;
    }
    // Taking the flag is one conditional update: another workstation that
    // tested at the same moment and took it first is refused here.
    TravaPlanoContas trava(banco);
    if (!trava.obtida()) {
        ui().error(ocupado);
        return r;
    }
    auto escolher = [&passos]() -> std::optional<QString> {
        const std::optional<QString> escolha = passos.escolherUnidades ? passos.escolherUnidades() : std::nullopt;
        // An answer that holds no code counts as no choice, just like nullopt.
        if (escolha && !CodigosDaLista(*escolha).isEmpty())
            return escolha;
        return std::nullopt;
    };
    std::optional<QString> escolha;
    if (passos.unidadesAntes) {
        escolha = escolher();
        if (!escolha) {
            r.situacao = SituacaoAtualizacaoBalancete::Cancelado;
            return r;
        }
    }
    // Declared after the lock, so it is destroyed first: the wait form goes while the lock object
    // still exists.
    Espera espera(passos.espera);
    if (ui().confirmSN(kCaptionSistema, kPerguntaAtualizarLancamentos, QStringLiteral("N"))) {
        const auto& gerar =
            passos.gerarLancamentos ? passos.gerarLancamentos : escritoresContabeis().GerarLancamentosContabeis;
        const QString resultado = gerar ? gerar() : QString();
        r.lancamentosGerados = true;
        // The text and the failure flag are separate: a non-empty answer is logged and shown or
        // gathered even when respostaDeFalha does not class it as a failure.
        r.geracaoFalhou = respostaDeFalha(resultado);
        if (!resultado.isEmpty()) {
            if (passos.registrar)
                for (const QString& linha : resultado.split(QLatin1Char('\r')))
                    passos.registrar(linha);
            if (passos.reunirFalhas)
                r.falhas += resultado + QLatin1Char('\r');
            else
                ui().warning(resultado, kCaptionSistema);
        }
        // Without pararNaRecusa a refused rebuild goes on, and the balances are built from the
        // journal that was kept.
        if (r.geracaoFalhou && passos.pararNaRecusa) {
            r.situacao = SituacaoAtualizacaoBalancete::Recusado;
            return r;
        }
        if (!r.geracaoFalhou && !passos.mensagemAtualizacao.isEmpty())
            ui().info(passos.mensagemAtualizacao);
    }
    // Cancelling here comes after the journal question, so a journal already rebuilt stays rebuilt
    // although the result says Cancelado.
    if (!passos.unidadesAntes)
        escolha = escolher();
    const QStringList unidades = escolha ? CodigosDaLista(*escolha) : QStringList();
    if (unidades.isEmpty()) {
        r.situacao = SituacaoAtualizacaoBalancete::Cancelado;
        return r;
    }
    // Declared outside the block so that the connection stays open until sobTrava has used it.
    std::unique_ptr<TdmAnoAnterior> anterior;
    if (passos.exercicioAnterior) {
        anterior = std::make_unique<TdmAnoAnterior>();
        balancetesAnteriores(banco, *anterior, competencia, operador, unidades);
    }
    // 898 must come first, because the consolidated report reads its rows from the report numbered
    // one below its own.
    GerarBalanceteContabilExercicio(banco, competencia, operador);
    GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, competencia, unidades, operador);
    // The result is filled in before sobTrava runs, since that callback receives it.
    r.situacao = SituacaoAtualizacaoBalancete::Atualizado;
    r.codigosSelecionados = *escolha;
    r.unidades = unidades;
    if (passos.sobTrava) {
        db::Database* conectado =
            anterior && anterior->MDatabaseAnoAnterior.connected() ? &anterior->MDatabaseAnoAnterior : nullptr;
        r.falhas += passos.sobTrava(trava, conectado, r);
    }
    return r;
}

} // namespace tavrin
