#pragma once
// The plan by organ, programme and action with the totals of both.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

class TQr_Rel_Orgao_Programa_Acao : public LayoutPPA {
public:
    explicit TQr_Rel_Orgao_Programa_Acao(const QString& titulo);

protected:
    void reportStart() override { orgao_ = programa_ = {}; }

private:
    Valores orgao_{}, programa_{};
};

} // namespace tavrin
