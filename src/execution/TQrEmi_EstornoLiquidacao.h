#pragma once
// The liquidation-reversal voucher: the reversal (code, date, commitment,
// parcel, value, liquidation), the fiscal data of the reversed parcel, the
// creditor, the attestation sentence, the reason and two signature lines.
//
//   TQrEmi_EstornoLiquidacao guia;
//   guia.setRows(consultaEstornoLiquidacao(banco, codigo, ctx().TituloEstado));
//   report::writePdf(guia.prepare(), pdf);
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The reversal `codigo` with its parcel's invoice columns (prefixed NF_ where
// they clash), the type description of the state's list ('PB' in Paraíba,
// 'RN' elsewhere) and the creditor.
std::shared_ptr<report::MemoryRowSource> consultaEstornoLiquidacao(db::Database& banco, int codigo,
                                                                   const QString& tituloEstado);

class TQrEmi_EstornoLiquidacao : public report::FramedReport {
public:
    TQrEmi_EstornoLiquidacao();
    report::Element* motivo = nullptr;

private:
    void montarEstorno();
    void montarFiscal();
};

} // namespace tavrin
