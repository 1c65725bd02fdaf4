#pragma once
// Anexo 16, the funded external debt: one line per chart account of PCASP
// group 22 with its opening balance, the year's credits and debits and the
// balance carried forward (no cancellation: the column stays 0,00), and
// their sum (portrait, annual frame). Rows of consultaDividaFundadaExterna.
#include "report/PageFrame.h"
#include "statements/divida/ColunasDivida.h"

namespace tavrin {

class TQr_Rel_Divida_Fundada_Externa : public report::FramedReport {
public:
    TQr_Rel_Divida_Fundada_Externa();

    report::Element* sDesc = nullptr;

private:
    void reportStart() override;
    SomasColunas totais_{};
};

} // namespace tavrin
