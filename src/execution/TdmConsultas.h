#pragma once
// dmConsultas: the datasets of the consultation screens, some payment and
// creditor lists, and the account list of the account pick.
#include "db/DataModule.h"

namespace tavrin {

class TdmConsultas : public db::DataModule {
public:
    explicit TdmConsultas(db::Database& banco);
    static std::shared_ptr<TdmConsultas> criar();

    db::Dataset& cdsPesquisaGeral;
    db::Dataset& cdsExibirCaixaRec;
    db::Dataset& cdsExibirCaixaDesp;
    db::Dataset& cdsExibirEmp;
    db::Dataset& cdsExibirCaixaEmp;
    db::Dataset& cdsExibirEmpRP;
    db::Dataset& cdsGroupEstPGRP;
    db::Dataset& cdsGroupPGRP;
    db::Dataset& cdsEmpTpServico;
    db::Dataset& cdsExibirEmpenho;
    db::Dataset& cdsTipoDespesaFornecedor;
    db::Dataset& cdsConsultaTotalDec;
    db::Dataset& cdsDespFornecedor;
    db::Dataset& cdsGroupOFNd;
    db::Dataset& cdsGroupOFNdAcum;
    db::Dataset& cdsEmpEst;
    db::Dataset& cdsRavoVavaRO;
    db::Dataset& cdsRavoVavaEXTRA;
    db::Dataset& cdsExibirLiq;
    db::Query& SQLCaixaEmpenho;
    db::Query& sqlConsultaRecCaixa;
};

} // namespace tavrin
