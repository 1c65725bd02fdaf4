#pragma once
// The summary by function: one line per function and the total.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

class TQr_Rel_Despesa_Funcao_Anexo : public LayoutPPA {
public:
    TQr_Rel_Despesa_Funcao_Anexo();

protected:
    void reportStart() override { total_ = {}; }

private:
    Valores total_{};
};

} // namespace tavrin
