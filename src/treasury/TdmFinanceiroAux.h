#pragma once
// dmFinanceiroAux: retentions still to be paid over, transfers received and
// granted, the reconciliation configuration, the MSC balance lines, budget
// reservations and extra-budget movements by resource.
#include "db/DataModule.h"

namespace tavrin {

class TdmFinanceiroAux : public db::DataModule {
public:
    explicit TdmFinanceiroAux(db::Database& banco);
    static std::shared_ptr<TdmFinanceiroAux> criar();

    // VALOR ("Valor a Recolher R$") = received net of reversals minus paid
    // over net of reversals; with the filter on, only rows still to pay over.
    db::Dataset& cdsExibirRetencaoEmp;
    db::Dataset& cdsTransfRecebidaConcedida;
    db::Dataset& cdsTBConfConciliacao;
    db::Dataset& cdsMSC;
    db::Dataset& cdsTBReservaOrc;
    db::Dataset& cdsTBReservaOrcAux; // the reservations cursor of SaldoDotacao
    db::Dataset& cdsRecDesp_Extra_Fonte;
    db::Dataset& cdsRecExtraContaFonte;
};

} // namespace tavrin
