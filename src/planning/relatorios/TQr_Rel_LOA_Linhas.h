#pragma once
// A plain listing of a budget report's work rows (classification columns and
// VALOR01..VALOR03), printed for the annexes whose own layout belongs to the
// annual statements until that layout exists.
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Rel_LOA_Linhas : public report::FramedReport {
public:
    TQr_Rel_LOA_Linhas();
};

} // namespace tavrin
