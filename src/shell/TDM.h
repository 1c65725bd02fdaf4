#pragma once
// The connection modules that live for the whole run: DM (the year
// database and its shared one-off queries) and dm2 (the access database and
// its lists of work units, operators and years).
#include "db/DataModule.h"

namespace tavrin {

class TDM : public db::DataModule {
public:
    explicit TDM(db::Database& banco);
    db::Database& MDatabasePrincipal;
    db::Query& SQLConsulta;
    db::Query& sqlConsultaAux;
    db::Query& sqlConsultaGeral;
};

class Tdm2 : public db::DataModule {
public:
    explicit Tdm2(db::Database& banco);
    db::Database& MDatabaseSenha;
    db::Dataset& tbAcesso;
    db::Dataset& tbOperacao;
    db::Dataset& tbAcessoAno;
    db::Dataset& cdsAcesso_Operador;
    db::Query& qrLocaliza;
    db::Query& SQLConsulta;
    db::Query& sqlConsultaAux;
};

// The run's instances, over BancoAno() and BancoAcesso().
TDM& DM();
Tdm2& dm2();

} // namespace tavrin
