#pragma once
// The integration axes with the plan's amounts of their programmes.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

class TQr_Rel_Resumo_Eixo_Estrategico : public LayoutPPA {
public:
    explicit TQr_Rel_Resumo_Eixo_Estrategico(const QString& titulo);

protected:
    void reportStart() override { total_ = {}; }

private:
    Valores total_{};
};

} // namespace tavrin
