#pragma once
// The SEFIP check print: the month's service providers with the INSS base of
// their payments less their reversals; a provider whose reversals cancel
// the payments is counted but not printed.
#include "exports/governo/GeradorSefip.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrRelResumoGeracaoSEFIP : public report::FramedReport {
public:
    TQrRelResumoGeracaoSEFIP(const Competencia& competencia, const std::vector<PrestadorSefip>& prestadores);

    // Detail rows printed or hidden, and the sum of the values printed.
    int QuantidadeConferenciaSEFIP = 0;
    Currency TotalConferenciaSEFIP;

protected:
    void reportStart() override;
};

} // namespace tavrin
