#pragma once
// The Balanço Patrimonial (relatorio 3), and the opening balance sheet of
// the exercise (relatorio 0), A4 portrait: each quadro (TIPO) on a page of
// its own under its caption, the account code formatted by its length,
// the totals highlighted.
#include "statements/dcasp/layouts/RelatorioDCASP.h"

namespace tavrin {

class TQr_Balanco_Patrimonial : public RelatorioDCASP {
public:
    TQr_Balanco_Patrimonial();

    report::Element* lbTitulo = nullptr; // the quadro's caption
    report::Element* lbCodigo = nullptr;
};

// The code of a row as the balance sheet prints it: 2 characters d.d, 3
// d.d.d, 4 d.d.d.d, any other non-empty length the mask d.d.d.d.d.dd.dd
// filled as far as the code goes.
QString codigoBalancoPatrimonial(const QString& codigo);

} // namespace tavrin
