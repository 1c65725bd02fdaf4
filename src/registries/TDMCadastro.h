#pragma once
// DMCadastro: the budget-classification tables, laws and related registries
// of the year database, for the registry forms and the pick dialogs.
//
//   auto dm = TDMCadastro::criar();  dm->cdsTBOrgao.open();
//   (*dm)["cdsTBFuncao"].open();      // the same dataset by its name
#include "db/DataModule.h"

namespace tavrin {

class TDMCadastro : public db::DataModule {
public:
    explicit TDMCadastro(db::Database& banco);
    static std::shared_ptr<TDMCadastro> criar(); // on the year database

    db::Dataset& cdsTBOrgao;
    db::Dataset& cdsTBReceita;
    db::Dataset& cdsTBFonte;
    db::Dataset& cdsTBFuncao;
    db::Dataset& cdsTBSubFuncao;
    db::Dataset& cdsTBPrograma;
    db::Dataset& cdsTBAcao;
    db::Dataset& cdsTBNDesp;
    db::Dataset& cdsTBTPServicoDesp;
    db::Dataset& cdsTbLeis;
    db::Dataset& cdsTBMacroObjetivo;
    db::Dataset& cdsGenerico;
    db::Dataset& cdsTBReceitaSTNTCE;
    db::Dataset& cdsTBReceitaFonte;
    db::Dataset& cdsTBTipo_Retencao;
    db::Dataset& cdsTBObj_Programa;
    db::Dataset& cdsTBIndicadores_Programa;
    db::Dataset& cdsTBEixo_Integracao;
    db::Dataset& cdsTBDividaConsolidada;
    db::Dataset& cdsTBSubElemento_STN;
    db::Dataset& cdsTBOrc_Democ;
    db::Dataset& cdsTBJuros_Divida;
    // The payroll groupings of the registry (kept here: the registries sit below the execution module).
    db::Dataset& cdsTBGrupoFolha;
    // Pick lists of the asset and debt registries: PCASP accounts, creditors.
    db::Dataset& cdsContasPCASP;
    db::Dataset& cdsCredores;
    // The lists the chart of accounts and the liquidations choose from, as registries.
    db::Dataset& cdsTBGrupoPCASP;
    db::Dataset& cdsTBTipoNF;
    db::Query& sConsulta;
    db::Query& sqlConsutarLei;
    db::Query& sqlGrupoFolha;
    db::Query& sqlConsultaGeral;
};

} // namespace tavrin
