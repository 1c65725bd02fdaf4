#pragma once
// The DIRF check print: one page with where and when the last file was
// written, the kind of declaration, the number of beneficiaries and the
// totals declared.
#include "exports/governo/GeradorDirf.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrRelResumoGeracaoDIRF : public report::FramedReport {
public:
    explicit TQrRelResumoGeracaoDIRF(const ResumoDirf& resumo);
    // The moment printed beside "Data e Hora da geração:" (tests fix it).
    QDateTime momento = QDateTime::currentDateTime();
};

// 99.999.999/9999-99
QString cnpjFormatado(const QString& cnpj);

} // namespace tavrin
