#pragma once
// dmRelFinanceiro: the execution and treasury datasets of the financial
// reports, and the objects the sum and balance functions work through:
// sqlConsultarValor (one aggregate aliased SOMA_VALOR), sConsulta and the
// cursors cdsTBCaixa / cdsTBPContas.
#include "db/DataModule.h"

namespace tavrin {

class TdmRelFinanceiro : public db::DataModule {
public:
    explicit TdmRelFinanceiro(db::Database& banco);
    static std::shared_ptr<TdmRelFinanceiro> criar();

    db::Dataset& cdsTBCaixa;
    db::Dataset& cdsTBPContas;
    db::Dataset& cdsConsultaTBRestosAPG;     // VALOR_RP = VALOR_RP_P + VALOR_RP_NP
    db::Dataset& cdsRelRestosAPG;            // idem
    db::Dataset& cdsTBRestosAPg;             // idem
    db::Dataset& cdsGroupGenericoInt;        // CODIGO integer, SOMA
    db::Dataset& cdsGroupGenericoStr;        // CODIGO text, SOMA
    db::Query& sConsulta;
    db::Query& sqlConsultarValor;            // SOMA_VALOR, "#,##0.00"
    db::Query& sqlEstornoLiquidacao;
};

} // namespace tavrin
