#include "accounting/balancete/AtualizacaoBalancete.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "shell/ListaCodigos.h"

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
    const std::function<void(bool)>& espera_;
};

} // namespace

ResultadoAtualizacaoBalancete AtualizarBalanceteContabil(db::Database& banco, const Competencia& competencia,
                                                         const QString& operador,
                                                         const PassosAtualizacaoBalancete& passos)
{
    ResultadoAtualizacaoBalancete r;
    // Taking the flag is one conditional update: another workstation that
    // took it first, even at the same moment, gets the refusal here.
    executarComPlanoContasTravado(banco, kMsgSemPermissaoRelatorio, [&] {
        Espera espera(passos.espera);
        if (ui().confirmSN(kCaptionSistema, kPerguntaAtualizarLancamentos, QStringLiteral("N"))) {
            const auto& gerar = escritoresContabeis().GerarLancamentosContabeis;
            const QString resultado = gerar ? gerar() : QString();
            if (!resultado.isEmpty())
                ui().warning(resultado, kCaptionSistema);
            if (!passos.mensagemAtualizacao.isEmpty())
                ui().info(passos.mensagemAtualizacao);
        }
        const std::optional<QString> escolha = passos.escolherUnidades ? passos.escolherUnidades() : std::nullopt;
        const QStringList unidades = escolha ? CodigosDaLista(*escolha) : QStringList();
        if (unidades.isEmpty()) {
            r.situacao = SituacaoAtualizacaoBalancete::Cancelado;
            return;
        }
        GerarBalanceteContabilExercicio(banco, competencia, operador);
        GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, competencia, unidades, operador);
        r.situacao = SituacaoAtualizacaoBalancete::Atualizado;
        r.codigosSelecionados = *escolha;
        r.unidades = unidades;
    });
    return r;
}

} // namespace tavrin
