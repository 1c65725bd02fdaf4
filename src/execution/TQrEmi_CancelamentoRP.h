#pragma once
// The voucher of a cancellation of restos a pagar: one block per
// cancellation with the creditor of the commitment, the commitment's data,
// the reason and the signatures of the issuer and of the authorising officer.
//
//   TQrEmi_CancelamentoRP guia;
//   guia.setRows(consultaGuiasCancelamentoRP(banco, {numero}));  report::writePdf(guia.prepare(), pdf);
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <QList>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The cancellations `numeros` in the order given (all, ordered by NEMP, ANO,
// NUMERO_EST, when empty), with the carried-over commitment's DATA_RP and
// VALOR_RP and its creditor's name, address, document and registrations.
std::shared_ptr<report::RowSource> consultaGuiasCancelamentoRP(db::Database& banco, const QList<int>& numeros = {});

class TQrEmi_CancelamentoRP : public report::FramedReport {
public:
    TQrEmi_CancelamentoRP();
    report::Element* emitente = nullptr; // NomeOperador

private:
    void montarCorpo();
};

} // namespace tavrin
