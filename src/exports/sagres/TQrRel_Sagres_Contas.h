#pragma once
// The check list of the bank accounts (contasCheckListSagres,
// ConferenciaEntregaSagres.h): one line per account with the name its bank
// statement must be delivered under as a PDF file and a box to tick by
// hand, then the notes on the statements of investment accounts.
#include "report/PageFrame.h"

namespace tavrin {

class TQrRel_Sagres_Contas : public report::FramedReport {
public:
    // The statement names carry the managing unit and the competência (MMAAAA).
    TQrRel_Sagres_Contas(std::shared_ptr<const report::RowSource> contas, const QString& unidadeGestora,
                         const QString& competencia);

    report::Element* QRLabelSituacao = nullptr; // "Ativa" or "Inativa"
    report::Element* QRLabelExtrato = nullptr;  // the statement's file name
};

// "\"CHECK LIST\" - Contas Bancárias - Competência 03/2021".
QString tituloCheckListContas(const QString& competencia);

} // namespace tavrin
