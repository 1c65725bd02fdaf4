#pragma once
// The LOA annex by function, subfunction and programme in the fiscal,
// social-security and special-operation columns: function and subfunction
// lines bold, programme lines indented; only the function lines add to the
// total.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A : public report::FramedReport {
public:
    TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A();
    // Sets or clears the bold style of the detail line.
    void DestacarLinha(bool destacar);

protected:
    void reportStart() override;

private:
    std::array<report::Element*, 6> linha_{};
    std::array<Currency, 4> total_{};
};

} // namespace tavrin
