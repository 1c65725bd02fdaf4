#pragma once
// dmFinanceiro: the budget-execution tables (commitments, annulments,
// liquidations and their reversals, decrees, restos a pagar and their
// cancellations), the treasury table tbCaixa, the chart of accounts with its
// PCASP and RPPS tables, and the summaries the execution and treasury forms
// read.
//
// A tbCaixa row posted as a new row through cdsTBCaixa takes its ID from the
// generator GEN_SEQ_CAIXA; an edited row keeps its ID.
#include "core/Mensagens.h"
#include "db/DataModule.h"

namespace tavrin {

class TdmFinanceiro : public db::DataModule {
public:
    explicit TdmFinanceiro(db::Database& banco);
    static std::shared_ptr<TdmFinanceiro> criar();

    db::Dataset& cdsTBCaixa;
    db::Dataset& cdsTBEmpenho;
    db::Dataset& cdsTBPContas;
    db::Dataset& cdsConsultaTBRestosAPG;  // VALOR_RP ("Valor Inscrito R$")
    db::Dataset& cdsExibirCaixa_Abert_LC; // Grupo_Trab: the órgão of the opening row's work group
    db::Dataset& cdsTBRestosAPg;          // VALOR_RP = VALOR_RP_P + VALOR_RP_NP
    db::Dataset& cdsTBDecreto;
    db::Dataset& cdsExibirDecreto;
    db::Dataset& cdsTBDecretoAux;
    db::Dataset& cdsTBSubElemento;
    db::Dataset& cdsEmpAux;
    db::Dataset& cdsTBTPPago;
    db::Dataset& cdsExibirEmp;
    db::Dataset& cdsTBEstornoEmp;
    db::Dataset& cdsExibirEstornoEmp;
    db::Dataset& cdsEstornoEmpAux;
    db::Dataset& cdsTBLiquidacao;
    db::Dataset& cdsExibirLiquidacao;
    db::Dataset& cdsExibirParcelaLiq;
    db::Dataset& cdsTBContabil;
    db::Dataset& cdsConsultaDescReceita;
    db::Dataset& cdsConsultaEmpenho;
    db::Dataset& cdsAcharPcontas;
    db::Dataset& cdsExibirCaixa;
    db::Dataset& cdsAtualizaCaixa;
    db::Dataset& cdsTBContabilRPPS;
    db::Dataset& cdsGroupEstornoEmpenho;
    db::Dataset& cdsGroupLiquidacao;
    db::Dataset& cdsTBCancel_Restos;
    db::Dataset& cdsResDecreto;
    db::Dataset& cdsCaixaReceitaArrecadada;
    db::Dataset& cdsTBEmpenhoAtualiza;
    db::Dataset& cdsTBGrupoFolha;
    db::Dataset& cdsConsultaMinMax;
    db::Dataset& cdsTBReceitaConta;
    db::Dataset& cdsTBContabilPCASP;
    db::Dataset& cdsTBGrupoPCASP;
    db::Dataset& cdsTBEstornoLiq;
    db::Dataset& cdsTBEstornoLiqAux;
    db::Dataset& cdsTBRetencaoUG;
    db::Dataset& cdsTBRecDesExtra;
    db::Dataset& cdsTBDividaRP;
    db::Dataset& cdsTBTipoNF;
    db::Query& SQLSeq_ID_TbCaixa;
    db::Query& sqlConsultarValor;
    db::Query& SQLConsultaDec;
    db::Query& sqlConsultaEmp;
    db::Query& sConsulta;
    db::Query& sqlConsultarCodigo;
    db::Query& sqlConsultarPcontas;
    db::Query& SConsultaCaixa;
    db::Query& sqlConsultarCodigoInt;
};

} // namespace tavrin
