#pragma once
// dmFornec: creditors, their receipts and the SEFIP occupation and worker
// category lists.
#include "db/DataModule.h"

namespace tavrin {

class TdmFornec : public db::DataModule {
public:
    explicit TdmFornec(db::Database& banco);
    static std::shared_ptr<TdmFornec> criar();

    db::Dataset& cdsTBFornec;
    db::Dataset& cdsTBFornecAux;
    db::Dataset& cdsTCBOSEFIP;
    db::Dataset& cdsTBCATEGORIA_TRAB;
    db::Dataset& cdsTBRecibo;
    // The multiple creditor pick: SELECIONADO (kept in the rows), CPFCNPJ, NOME.
    db::Dataset& cdsTBFornecSel;
};

} // namespace tavrin
