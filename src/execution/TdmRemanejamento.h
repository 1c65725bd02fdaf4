#pragma once
// dmRemanejamento: the datasets of the two reallocation forms (the lines of
// tbRemanejamento, the appropriations offered for annulment and for
// supplementation, the report rows) and the two groupings the SAGRES
// export reads.
#include "db/DataModule.h"

namespace tavrin {

class TdmRemanejamento : public db::DataModule {
public:
    explicit TdmRemanejamento(db::Database& banco);
    static std::shared_ptr<TdmRemanejamento> criar();

    db::Dataset& cdsTBRemanejamento;
    db::Dataset& cdsTBRemAux;
    db::Dataset& cdsTBLOADespesas;
    db::Dataset& cdsTBLOADespesasAux;
    db::Dataset& cdsRelReman;
    db::Dataset& cdsGerarRemanSagres;
    db::Dataset& cdsGerarRemanSagresSF;
};

} // namespace tavrin
