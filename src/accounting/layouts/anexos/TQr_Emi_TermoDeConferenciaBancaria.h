#pragma once
// The treasury verification term: on the last day of the month the cash and
// the bank accounts held the stated amounts, the total also in words,
// signed by the manager and the treasurer.
#include "accounting/layouts/anexos/ConsultasTesouraria.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Emi_TermoDeConferenciaBancaria : public report::FramedReport {
public:
    TQr_Emi_TermoDeConferenciaBancaria();
    void setDados(const TermoConferencia& t) { dados_ = t; }

    report::Element* LB_MES = nullptr;
    report::Element* LB_CAIXA = nullptr;
    report::Element* LB_BANCO = nullptr;
    report::Element* LB_TOTAL = nullptr;
    report::Element* LB_EXTENSO = nullptr;
    report::Element* tesoureiro = nullptr;

private:
    TermoConferencia dados_;
};

} // namespace tavrin
