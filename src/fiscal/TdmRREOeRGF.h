#pragma once
// dmRREOeRGF: the inputs of the fiscal reports: the previous year's revenue
// and expense kept in the current database, the fiscal-report parameter row
// TBINFOR_REORGF and the summaries of the personnel and restos-a-pagar
// limits.
#include "db/DataModule.h"

namespace tavrin {

class TDMCadastro;

class TdmRREOeRGF : public db::DataModule {
public:
    explicit TdmRREOeRGF(db::Database& banco);
    ~TdmRREOeRGF() override;
    static std::shared_ptr<TdmRREOeRGF> criar();

    // Lookup field "Descrição": DESCR of DMCadastro.cdsTBReceita (opened by
    // the using form) whose CODIGO is the row's RECEITA.
    db::Dataset& cdsTBReceitaExercAnt;
    db::Dataset& cdsTBDespesaExercAnt;
    db::Dataset& cdsTBinfo_reorgf;
    db::Dataset& cdsUnidadeRpps;
    db::Dataset& cdsTBRecAnterior;
    db::Dataset& cdsTBRecAtual;
    db::Dataset& cdsTbVlPorNivel;
    db::Dataset& cdsValorAgrupadoRec;
    db::Dataset& cdsValorAgrupadoDesp;
    db::Dataset& cdsGroupDespesaPessoal;
    db::Dataset& cdsGroupDespPessoalExerAnt;
    db::Dataset& cdsSomaValor;
    db::Dataset& cdsGroupEmpFonte;
    db::Dataset& cdsGroupRPporFonte;
    db::Dataset& cdsTBExeucaoRP;

private:
    std::shared_ptr<TDMCadastro> cadastro_; // the lookup's source, held while this module lives
};

} // namespace tavrin
