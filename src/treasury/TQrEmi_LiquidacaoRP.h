#pragma once
// The liquidation note of restos a pagar: one page per liquidation of the
// commitment (every month), with the invoice data, the creditor, the
// commitment's history, the attestation sentence and two signature lines.
//
//   TQrEmi_LiquidacaoRP guia;
//   guia.setRows(consultaLiquidacoesRP(banco, nemp, ano, ctx().TituloEstado));
//   report::writePdf(guia.prepare(), pdf);
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// Every liquidation of the commitment with its document type's description
// (the state's list: 'PB' in Paraíba, 'RN' elsewhere), the creditor and the
// commitment's history.
std::shared_ptr<report::MemoryRowSource> consultaLiquidacoesRP(db::Database& banco, int nemp, const QString& ano,
                                                               const QString& tituloEstado);

class TQrEmi_LiquidacaoRP : public report::FramedReport {
public:
    TQrEmi_LiquidacaoRP();
};

} // namespace tavrin
