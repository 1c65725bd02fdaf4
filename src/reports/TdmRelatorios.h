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
    db::Dataset& cdsDESPESA;
    db::Dataset& cdsRECEITA;
    db::Dataset& cdsTBLOADESPESAS;
    db::Dataset& cdsTBLOARECEITA;
    db::Dataset& cdstbReceitaDespesaAnt;
    db::Dataset& cdsRecFor;
    db::Dataset& cdsDespFor;
    db::Dataset& cdsTBLOADespesa_grupo;
    db::Dataset& cdsGroupNDesp;
    db::Dataset& cdsGroupOrgaoNdesp;
    db::Dataset& cdsGroupOrgao;
    db::Dataset& cdsGroupEmpenho;
    db::Dataset& cdsREL01Aux;
    db::Dataset& cdsRAPFuncaoSubfuncaoSISTN;
    db::Dataset& cdsDespesaSISTN;
    db::Dataset& cdsGroupFuncaoSubFubcao;
    db::Dataset& cdsMacroObjetivo;
    db::Dataset& cdsCMDProgAcao;
    db::Dataset& cdsCMDOrgaoNatDesp;
    db::Dataset& cdsGrupoMatrizFP;
    db::Dataset& cdsGrupoLanContabilAux;
    db::Dataset& cdsGrupoLanContabilSTR;
    db::Dataset& cdsTBNotas;
    db::Dataset& cdsTBReLContabilAux;
    db::Dataset& cdsMatrizSC;
    db::Dataset& cdsPPADesp;
    db::Dataset& cdsTBLicitacao;
    db::Query& sqlConsultarValor;
    db::Query& sConsulta;
    db::Query& sConsulta_DespesaLoa;
    db::Query& sqlLimpar;
    db::Query& sqlLiquidacaoEmp;
    db::Query& sqlAcao;
    db::Query& sqlConsultarPContas;
    db::Query& sqlRelContabil_Assistente;
    db::Query& sqlDecreto;
};

} // namespace tavrin
