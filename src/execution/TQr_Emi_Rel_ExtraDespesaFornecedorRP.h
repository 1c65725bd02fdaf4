#pragma once
// The supplier's statement of its carried-over commitments: one line per
// commitment with the value inscribed (less its cancellations) and what was
// paid of it this year, and the balance left to pay.
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Emi_Rel_ExtraDespesaFornecedorRP : public report::FramedReport {
public:
    TQr_Emi_Rel_ExtraDespesaFornecedorRP(const QString& favorecido, bool comHistorico);
    report::Element* totalInscrito = nullptr;
    report::Element* totalPago = nullptr;
    report::Element* saldo = nullptr;

protected:
    void reportStart() override;

private:
    Currency inscrito_, pago_;
};

} // namespace tavrin
