#pragma once
// The accounts side by side with their national (STN) and pension-fund
// (MPS) chart codes, one line each, for checking the two charts agree.
#include "report/PageFrame.h"

namespace tavrin {

class TQrRelRelacionamento_STN_com_MPS : public report::FramedReport {
public:
    TQrRelRelacionamento_STN_com_MPS();
};

} // namespace tavrin
