#include "statements/dcasp/AtualizacaoMCASP.h"

#include "accounting/balancete/AtualizacaoBalancete.h"
#include "core/Interaction.h"

#include <exception>

namespace tavrin {

namespace {

struct Desmarcar {
    const std::function<void()>& desmarcar;
    ~Desmarcar()
    {
        if (desmarcar)
            desmarcar();
    }
};

} // namespace

SituacaoAtualizacaoMCASP AtualizarInformacoesMCASP(db::Database& banco, const Competencia& competencia,
                                                   const QString& operador, const PassosAtualizacaoMCASP& passos)
{
    const Desmarcar desmarcar{passos.desmarcar};
    PassosAtualizacaoBalancete p;
    p.espera = passos.espera;
    p.escolherUnidades = passos.escolherUnidades;
    p.mensagemOcupado = kMsgSemPermissaoRelatorios;
    p.unidadesAntes = true;
    p.reunirFalhas = true;
    p.exercicioAnterior = true;
    p.sobTrava = [&](const TravaPlanoContas& trava, db::Database* anterior, const ResultadoAtualizacaoBalancete& r) {
        ParametrosDemonstracoes d{competencia, r.codigosSelecionados, operador, anterior, passos.gancho};
        return GerarDemonstracoesDCASP(banco, trava, d).falhas;
    };
    ResultadoAtualizacaoBalancete r;
    try {
        r = AtualizarBalanceteContabil(banco, competencia, operador, p);
    } catch (const std::exception& e) {
        // The lock and the wait form are already given back; the statements
        // keep the rows of the last complete update.
        ui().error(QString::fromUtf8(e.what()));
        return SituacaoAtualizacaoMCASP::Falhou;
    }
    switch (r.situacao) {
    case SituacaoAtualizacaoBalancete::Ocupado:
        return SituacaoAtualizacaoMCASP::Ocupado;
    case SituacaoAtualizacaoBalancete::Cancelado:
        return SituacaoAtualizacaoMCASP::Cancelado;
    case SituacaoAtualizacaoBalancete::Atualizado:
        break;
    }
    if (!r.falhas.isEmpty())
        ui().message(kCaptionSistema, r.falhas, MsgIcon::Warning);
    ui().message(kCaptionSistema, kMsgAtualizacaoConcluida, MsgIcon::Question);
    return SituacaoAtualizacaoMCASP::Atualizado;
}

} // namespace tavrin
