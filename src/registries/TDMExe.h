#pragma once
// DMExe: assets, public works, procurement with its winners, contracts and
// amendments, agreements, bank reconciliation, the journal and the
// explanatory notes.
#include "db/DataModule.h"

namespace tavrin {

class TDMExe : public db::DataModule {
public:
    explicit TDMExe(db::Database& banco);
    static std::shared_ptr<TDMExe> criar();

    db::Dataset& cdsTBBens;
    db::Dataset& cdsTBObras;
    db::Dataset& cdsTBLicitacao;
    db::Dataset& cdsTBLanContabil;
    // In memory, open and empty from the start: contrato, licitacao, tipolici, fornecedor.
    db::Dataset& cdsTempLici;
    db::Query& sConsulta;
    db::Query& sqlConsultaCodigo;
    db::Query& sqlConsultarLanContabil;
};

} // namespace tavrin
