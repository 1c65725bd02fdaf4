#include "registries/Registros.h"

#include "registries/CadastroDividaConsolidada.h"
#include "registries/CadastroGrupoFolha.h"
#include "registries/CadastroPrograma.h"
#include "registries/CadastroReceita.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/RegistrosPlano.h"
#include "registries/RegistrosReferencia.h"

namespace tavrin {

std::vector<RegistryDef> todosRegistros()
{
    return {registroOrgao(),
            registroFuncao(),
            registroSubFuncao(),
            registroAcao(),
            registroNdesp(),
            registroPrograma(),
            registroObjetivoPrograma(),
            registroIndicadorPrograma(),
            registroReceita(),
            registroFonte(),
            registroServicoDesp(),
            registroLeis(),
            registroGrupoFolha(),
            registroEixoIntegracao(),
            registroMacroObjetivo(),
            registroBens(),
            registroConvenio(),
            registroOrcamentoDemocratico(),
            registroDividaConsolidada(),
            registroGrupoPcasp(),
            registroTipoNotaFiscal()};
}

std::optional<RegistryDef> registroDaClasse(const QString& classe)
{
    for (RegistryDef& d : todosRegistros())
        if (d.classe == classe)
            return std::move(d);
    return std::nullopt;
}

} // namespace tavrin
