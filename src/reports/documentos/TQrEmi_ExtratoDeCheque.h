#pragma once
// The cheque statement "EXTRATO DE CHEQUE" of a payment or transfer: the
// cheque (or automatic-debit) number, the amount in words, the bank
// account, the history and a copy of the cheque with payee and date.
#include "report/PageFrame.h"

namespace tavrin {

class TQrEmi_ExtratoDeCheque : public report::FramedReport {
public:
    TQrEmi_ExtratoDeCheque();
};

// "(" + the amount in words in capitals + ").".
QString extensoExtratoCheque(Currency valor);

} // namespace tavrin
