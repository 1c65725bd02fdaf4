#pragma once
// The LOA revenue (first four code levels) beside the expense by function,
// line by line, landscape; only the first-level revenue codes add to the
// revenue total.
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Rel_LOA_Consolidado_Receita_Despesa : public report::FramedReport {
public:
    TQr_Rel_LOA_Consolidado_Receita_Despesa();

protected:
    void reportStart() override;

private:
    Currency receita_, despesa_;
};

} // namespace tavrin
