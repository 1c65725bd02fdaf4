#pragma once
// The cheque printed onto a blank bank cheque in the printer: the amount in
// figures, the amount in words on two lines filled out with "#", the payee,
// the place and the date, at fixed millimetres of an A4 landscape sheet
// without margins. The layout with stub also fills the stub's value, date
// and document.
#include "report/Report.h"

#include <utility>

namespace tavrin {

// The two lines of words: "(" + words, cut at 90 characters (a plain
// character cut), each line filled out with "#" and the second closed by ")".
std::pair<QString, QString> linhasExtensoCheque(const QString& palavras);

class TQr_Relatorio_Cheque : public report::Report {
public:
    TQr_Relatorio_Cheque() : TQr_Relatorio_Cheque(false) {}

protected:
    explicit TQr_Relatorio_Cheque(bool comCanhoto);
};

class TQr_Relatorio_Cheque_Com_Canhoto : public TQr_Relatorio_Cheque {
public:
    TQr_Relatorio_Cheque_Com_Canhoto() : TQr_Relatorio_Cheque(true) {}
};

} // namespace tavrin
