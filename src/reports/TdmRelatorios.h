#pragma once
// dmRelatorios: the report work tables (TBRel_Contabil, TBREL01, TBRECFOR,
// TBDESPFOR), the planning and budget summaries of the listing reports and
// the searchable list of report names.
#include "db/DataModule.h"

namespace tavrin {

class TdmRelatorios : public db::DataModule {
public:
    explicit TdmRelatorios(db::Database& banco);
    static std::shared_ptr<TdmRelatorios> criar();

    db::Dataset& cdsTBLOAREL01;
    db::Dataset& cdsTBReLContabil;
    db::Dataset& cdsTBPesquisaRelatorio;
    db::Query& sqlConsultarValor;
};

} // namespace tavrin
