#pragma once
// The QDD by action: per organ, each action with the amount of the plan year
// of the LOA (PERIODOLOA "1" to "4"; any other prints and adds nothing).
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

class TQr_Rel_QDD_Acao : public LayoutPPA {
public:
    explicit TQr_Rel_QDD_Acao(const QString& periodoLOA);

protected:
    void reportStart() override { orgao_ = {}; }

private:
    Currency valor() const;
    QString periodo_;
    Currency orgao_;
};

} // namespace tavrin
