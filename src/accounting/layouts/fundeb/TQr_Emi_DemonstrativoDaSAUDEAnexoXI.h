#pragma once
// "ANEXO XI - DEMONSTRATIVO FINANCEIRO DA SAÚDE": the health expense of the
// month (rel "137" of DespesaEducacaoSaude.h), laid out as Anexo IV. Its
// "Até o Mês" totals count a document once however many consecutive rows it
// takes, and its class footer shows the running total since the first class.
#include "accounting/layouts/fundeb/TQr_Emi_DemonstrativoDoFUNDEBAnexoIV.h"

namespace tavrin {

class TQr_Emi_DemonstrativoDaSAUDEAnexoXI : public TQr_Emi_DemonstrativoDoFUNDEBAnexoIV {
public:
    TQr_Emi_DemonstrativoDaSAUDEAnexoXI() : TQr_Emi_DemonstrativoDoFUNDEBAnexoIV(true)
    {
        documentName = QStringLiteral("TQr_Emi_DemonstrativoDaSAUDEAnexoXI");
    }
};

} // namespace tavrin
