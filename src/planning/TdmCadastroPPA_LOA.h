#pragma once
// dmCadastroPPA_LOA: the multi-year plan (DESPESA, RECEITA) and the annual
// budget (TBLOADESPESAS, TBLOARECEITA) with the budget percentages and the
// appropriation summaries of the planning forms, fiscal reports and
// audit-court exports.
//
// cdsExibirLoaDespesas shows valorFicha, the free balance of each listed
// appropriation over the whole year (SaldoDotacao with December); the using
// forms filter that list before opening it.
#include "db/DataModule.h"

namespace tavrin {

class TdmCadastroPPA_LOA : public db::DataModule {
public:
    explicit TdmCadastroPPA_LOA(db::Database& banco);
    static std::shared_ptr<TdmCadastroPPA_LOA> criar();

    db::Dataset& cdsDESPESA;
    db::Dataset& cdsRECEITA;
    db::Dataset& cdsTBLOADESPESAS;
    db::Dataset& cdsTBLOARECEITA;
    db::Dataset& cdsTBNotas;
    db::Dataset& cdsExibirLoaDespesas;
    db::Dataset& cdstbReceitaDespesaAnt;
    db::Dataset& cdsTBLOADespesasAux;
    db::Dataset& cdsConsultaReceita;
    db::Dataset& cdsConsultaLOAReceita;
    db::Dataset& cdsDotacaoSagres;
    db::Dataset& cdsDotacaoSagresSF;
    db::Dataset& cdsDotacaoSIAI;
    db::Dataset& cdsTBPercentuais;
    db::Dataset& cdsReceitaPrevistaSagres;
    db::Dataset& cdsReceitaPrevistaSagresSF;
    db::Dataset& cdsTBLOARECEITA_Aux;
    db::Query& sConsulta;
    db::Query& sConsulta_DespesaLoa;
    db::Query& sqlGrupoLOA;
};

} // namespace tavrin
