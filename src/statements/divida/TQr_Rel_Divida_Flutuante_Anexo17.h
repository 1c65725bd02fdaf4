#pragma once
// Anexo 17, the floating debt: the restos a pagar by year and kind, then
// the consignações grouped by their PCASP account, each line with the
// previous balance, the year's inscription, payment and cancellation and
// the balance carried forward, with group, section and grand totals
// (portrait, annual frame). Rows of GerarAnexo17_DividaFlutuante in TIPO,
// REFERENCIA2, SIT order.
#include "report/PageFrame.h"
#include "statements/divida/ColunasDivida.h"

namespace tavrin {

class TQr_Rel_Divida_Flutuante_Anexo17 : public report::FramedReport {
public:
    TQr_Rel_Divida_Flutuante_Anexo17();

private:
    void reportStart() override;
    SomasColunas total_{}, tipo_{}, grupo_{};
};

} // namespace tavrin
