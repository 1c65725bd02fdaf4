#pragma once
// The Demonstração das Mutações do Patrimônio Líquido, A4 landscape: a
// fixed page, the columns of the equity and the rows of its changes with
// "Nada a Registrar" across the amounts; no row is read.
#include "statements/dcasp/layouts/RelatorioDCASP.h"

namespace tavrin {

class TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido : public RelatorioDCASP {
public:
    TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido();
};

} // namespace tavrin
