#pragma once
// dmRestoAPagar: carried-over commitments (restos a pagar) with their
// liquidations, cancellations and payments, and the totals that open a new
// year.
#include "db/DataModule.h"

namespace tavrin {

class TdmRestoAPagar : public db::DataModule {
public:
    explicit TdmRestoAPagar(db::Database& banco);
    static std::shared_ptr<TdmRestoAPagar> criar();

    db::Dataset& cdsTBRestosAPg; // VALOR_RP = VALOR_RP_P + VALOR_RP_NP
    db::Dataset& cdsTBCancel_RestosAUX;
    db::Dataset& cdsConsultarPagamentoRP;
    db::Dataset& cdsRPAno;
    db::Dataset& cdsParaAbertura;
    db::Dataset& cdsTBLiquidacaoRP;
    db::Dataset& cdsRPTemp; // in memory, the layout of a restos-a-pagar row
    db::Dataset& cdsTBCancel_Restos;
    db::Dataset& cdsTBRestosAPgExibir; // with the creditor's NOME; VALOR_RP
    db::Query& sConsultaEmpenho;
};

} // namespace tavrin
