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
    db::Dataset& cdsEXETBCONCILIACAO;
    db::Dataset& cdsAuxaConcilicao;
    db::Dataset& cdsTBFornecLic;
    db::Dataset& cdsFL;
    db::Dataset& cdsGroupVLFornecLici;
    db::Dataset& cdsTBConvenio;
    db::Dataset& cdsTBAditivoLici;
    db::Dataset& cdsTBMovExercAnterior;
    db::Dataset& cdsTBNNotas_Explic;
    db::Dataset& cdsTBContrato;
    db::Dataset& cdsFornecContr;
    db::Query& sConsulta;
    db::Query& sqlConsultaCodigo;
    db::Query& sqlConsultarLanContabil;
};

} // namespace tavrin
