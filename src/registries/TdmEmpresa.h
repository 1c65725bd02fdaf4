#pragma once
// dmEmpresa: the managing units, the commitment authorisations and the
// helpers of the SEFIP and DIRF files.
#include "db/DataModule.h"

namespace tavrin {

class TdmEmpresa : public db::DataModule {
public:
    explicit TdmEmpresa(db::Database& banco);
    static std::shared_ptr<TdmEmpresa> criar();

    db::Dataset& tbEmpresa;
    db::Dataset& tbCodRecSEFIP;
    db::Dataset& SQLReg30;
    db::Dataset& SQLReg30EstPG;
    db::Dataset& cdsAutor_Empenho;
    // In memory; closed and without fields until criarEmpresaTemp().
    db::Dataset& tbEmpresaTemp;
    db::Query& tbFPAS;
    db::Query& sqlDIRF;
    db::Query& sqlRendimentoDIRF;
    db::Query& sqlRendimentoAuxDIRF;

    // Gives tbEmpresaTemp its two fields and opens it empty.
    void criarEmpresaTemp();
};

} // namespace tavrin
