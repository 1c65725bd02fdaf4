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
    db::Dataset& cdsConsultaTBRestosAPG; // VALOR_RP = VALOR_RP_P + VALOR_RP_NP
    db::Dataset& cdsRelRestosAPG;        // idem
    db::Dataset& cdsTBRestosAPg;         // idem
    db::Dataset& cdsGroupGenericoInt;    // CODIGO integer, SOMA
    db::Dataset& cdsGroupGenericoStr;    // CODIGO text, SOMA
    db::Dataset& cdsTBEmpenho;
    db::Dataset& cdsTBSubElemento;
    db::Dataset& cdsTBEstornoEmp;
    db::Dataset& cdsTBLiquidacao;
    db::Dataset& cdsTBEstornoLiq;
    db::Dataset& cdsTBContabil;
    db::Dataset& cdsConsultaDescReceita;
    db::Dataset& cdsTBDecreto;
    db::Dataset& cdsConsultaEmpenho;
    db::Dataset& cdsTBBens;
    db::Dataset& cdsTBObras;
    db::Dataset& cdsGroupPGEmpenho;
    db::Dataset& cdsGroupEstPGEmpenho;
    db::Dataset& cdsGroupEstornoEmp;
    db::Dataset& cdsTBLOAREL01;
    db::Dataset& cdsJuntarCT_PC;
    db::Dataset& cdsRelEmpAPagarAlfa;
    db::Dataset& cdsImprimirPContas;
    db::Dataset& cdsTBTPPago;
    db::Dataset& cdsGroupPGRap;
    db::Dataset& cdsGroupEstornoPGRap;
    db::Dataset& cdsGroupCancelaRap;
    db::Dataset& cdsGrupoFolhaEmpenho;
    db::Dataset& cdsExibirEmp;
    db::Dataset& cdsDespesaFornecedor;
    db::Dataset& cdsExtratoConta;
    db::Dataset& cdsRetencaoINSSOrgao;
    db::Query& sConsulta;
    db::Query& sqlConsultarValor; // SOMA_VALOR, "#,##0.00"
    db::Query& sqlEstornoLiquidacao;
};

} // namespace tavrin
