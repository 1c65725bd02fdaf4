#pragma once
// The CVD conference sheet: the 24 totals of the competência for the chosen
// managing units (conferenciaCvdSagres, ConferenciaEntregaSagres.h), each
// caption led by dots to its amount.
#include "exports/sagres/ConferenciaEntregaSagres.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrRel_Sagres_Conferencia : public report::FramedReport {
public:
    TQrRel_Sagres_Conferencia(const std::vector<LinhaConferenciaCvd>& linhas, const QString& tituloRelatorio,
                              const QString& subtituloRelatorio);
};

} // namespace tavrin
