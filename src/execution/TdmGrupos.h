#pragma once
// dmGrupos: the aggregate datasets of budget execution (totals per
// appropriation, commitment, revenue code and account) and the row lists of
// the grid consultations (the datasets ending in CX). The using forms write
// their period, year or filter into the command text before opening; the
// default texts cover the whole exercise year of the open database.
#include "db/DataModule.h"

namespace tavrin {

class TdmGrupos : public db::DataModule {
public:
    explicit TdmGrupos(db::Database& banco);
    static std::shared_ptr<TdmGrupos> criar();
    // The text of cdsGrupoDotOrcCX for the appropriations of budget year
    // `anoLoa` (an SQL expression or a ":parameter").
    static QString sqlGrupoDotOrcCX(const QString& anoLoa);

    db::Dataset& cdsGroupSaldoDotacao;
    db::Dataset& cdsGrupoPGCX; // TIPO_LAN: "Despesa" / "Estorno"
    db::Dataset& cdsGrupoRestosAPgCX;
    db::Dataset& cdsGrupoRetencaoCX; // open from the start
    db::Dataset& cdsGroupDespesa;
    db::Dataset& cdsGroupEmpenhoFicha;
    db::Dataset& cdsGroupEmpenhoNumero;
    db::Dataset& cdsGroupObrasIncorp;
    db::Dataset& cdsGroupBensIncorp;
    db::Dataset& cdsGrupoEmpenhoCX;
    db::Dataset& cdsGrupoReceitaArrecad;
    db::Dataset& cdsGrupoValoresCaixa;
    db::Dataset& cdsGrupoPGEmpOrgaoNDesp;
    db::Dataset& cdsGrupoReceitaPrevArrecad;
    db::Dataset& cdsGrupoProgramaAcaoPPA;
    db::Dataset& cdsGrupoExtra;
    db::Dataset& cdsValoresEmpenho;
    db::Dataset& cdsFuncaoSubFuncao;
    db::Dataset& cdsGroupDespesaELP;
    db::Dataset& cdsGrupoCaixaEmpenho;
    db::Dataset& cdsGrupoLiquidacaoEmpenho;
    db::Dataset& cdsGrupoEstornoLiqEmpenho;
    db::Dataset& cdsGrupoLanContabil;
    db::Dataset& cdsGrupoROCX;
    db::Dataset& cdsGrupoRECX;
    db::Dataset& cdsGrupoDECX;
    db::Dataset& cdsGrupoLancContabilCX;
    db::Dataset& cdsGrupoDOCX;
    db::Dataset& cdsGrupoDotOrcCX;
    db::Dataset& cdsGrupoValoresCaixa_RO;
    db::Dataset& cdsGrupoDecretoCX;
    db::Dataset& cdsTransfCX;
    db::Dataset& cdsGrupoLiqCX;
};

} // namespace tavrin
