#pragma once
// Anexo 16, the funded internal debt: one entry per consolidated-debt
// contract (its number, date and kind, then its account, origin and term)
// with the principal of earlier years, the year's principal and interest,
// the settlements, the cancelled amount and the balance carried forward,
// and their totals (portrait, annual frame). Rows of
// consultaDividaFundadaInterna.
#include "report/PageFrame.h"
#include "statements/divida/ColunasDivida.h"

namespace tavrin {

class TQr_Rel_Divida_Fundada_Interna : public report::FramedReport {
public:
    TQr_Rel_Divida_Fundada_Interna();
    // The "Tipo:" text of a kind of debt (1 to 9); blank for any other.
    static QString tipoDivida(std::int64_t tipo);

    report::Element* sDesc = nullptr;

private:
    void reportStart() override;
    SomasColunas totais_{};
};

} // namespace tavrin
