/*
 * Puts a lambda in the slot returned by atualizacaoTotais(); the monthly totals update runs only
 * when that slot is called with its callbacks.
 */
#include "accounting/atualizacao/forms/RegistroAtualizacao.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "execution/forms/TTelaExecucao.h"

namespace tavrin {

void registrarAtualizacaoMensal()
{
    atualizacaoTotais() = [](int indiceEscopo, const std::function<void(const QString&)>& log,
                             const std::function<void(int, int)>& progresso) {
        atualizacao::AtualizarTotaisMensais(indiceEscopo, log, progresso);
    };
}

} // namespace tavrin
