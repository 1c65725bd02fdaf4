#pragma once
// DMTBNotas: the control row of the year database (competência, schema
// version, locks, backup state).
//
//   auto dm = TDMTBNotas::criar();     // shared while someone holds it
#include "db/DataModule.h"

namespace tavrin {

class TDMTBNotas : public db::DataModule {
public:
    explicit TDMTBNotas(db::Database& banco);
    static std::shared_ptr<TDMTBNotas> criar(); // on the year database

    db::Dataset& cdsTBNotas;
    db::Query& sqlConsultarCodigoInt;
};

} // namespace tavrin
