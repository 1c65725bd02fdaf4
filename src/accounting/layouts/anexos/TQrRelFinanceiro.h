#pragma once
// The treasury statement of one competência for the chosen managing units
// (the SAGRES financial statement's conference): receipts against payments,
// in the month and up to it, on one landscape page. The total captions name
// III, VI and VIII, and XI, XIV and XVI, though the totals also hold the
// transfer lines VII and XV.
#include "accounting/layouts/anexos/ConsultasTesouraria.h"
#include "report/PageFrame.h"

namespace tavrin {

inline const QString kTituloDemonstrativoFinanceiro = QStringLiteral("DEMONSTRATIVO FINANCEIRO COMPETÊNCIA: ");

class TQrRelFinanceiro : public report::FramedReport {
public:
    TQrRelFinanceiro();
    void setDados(const DemonstrativoFinanceiro& d) { dados_ = d; }

private:
    DemonstrativoFinanceiro dados_;
};

} // namespace tavrin
