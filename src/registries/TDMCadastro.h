#pragma once
// DMCadastro: the budget-classification tables, laws and related registries
// of the year database, for the registry forms and the pick dialogs.
//
//   auto dm = TDMCadastro::criar();  dm->cdsTBOrgao.open();
//   (*dm)["cdsTBFuncao"].open();      // every dataset is also reachable by name
#include "db/DataModule.h"

namespace tavrin {

class TDMCadastro : public db::DataModule {
public:
    explicit TDMCadastro(db::Database& banco);
    static std::shared_ptr<TDMCadastro> criar();     // on the year database

    db::Dataset& cdsTBOrgao;
    db::Dataset& cdsTBReceita;
    db::Dataset& cdsTBFonte;
    db::Query& sConsulta;
    db::Query& sqlConsutarLei;
    db::Query& sqlGrupoFolha;
    db::Query& sqlConsultaGeral;
};

} // namespace tavrin
