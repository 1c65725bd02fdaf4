#pragma once
// Anexo I of the expense: one line per action under its type, subtotals and total.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

class TQr_Rel_Despesa_Acao_AnexoI : public LayoutPPA {
public:
    TQr_Rel_Despesa_Acao_AnexoI();

protected:
    void reportStart() override { grupo_ = total_ = {}; }

private:
    Valores grupo_{}, total_{};
};

} // namespace tavrin
