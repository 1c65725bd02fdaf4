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
    db::Query& SQLCaixaEmpenho;
    db::Query& sqlConsultaRecCaixa;
};

} // namespace tavrin
