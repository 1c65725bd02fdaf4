#pragma once
// Lei 4.320 Anexo XI, the authorised against the realised expense of the
// year: the bands of the monthly budget execution statement over the
// appropriations (TBLOADESPESAS rows) as the monthly update left their
// credit and execution columns; totals per action, organ, power and overall.
//
//   TQr_Emi_DemonstrativoExecOrcGeral r(banco);  r.setRows(appropriations of the year in the print scope);
#include "accounting/layouts/execucao/TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral.h"

namespace tavrin {

// The line of one appropriation row: law value, special + extraordinary,
// supplementary, annulled, reallocation received less given, authorised,
// committed in the month and up to it, paid in the month and up to it,
// restos a pagar and budget balance.
TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::Valores valoresAnexoXI(const report::Row& r);

class TQr_Emi_DemonstrativoExecOrcGeral : public TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral {
public:
    explicit TQr_Emi_DemonstrativoExecOrcGeral(db::Database& banco);

protected:
    void reportStart() override;

private:
    db::Database& banco_;
};

} // namespace tavrin
