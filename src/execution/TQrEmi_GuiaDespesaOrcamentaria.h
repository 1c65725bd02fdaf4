#pragma once
// The budget expense guide of a commitment payment (or of its reversal): the
// control data of the movement, the gross amount with its declaration, the
// financial identification, the expense and bank accounts, the commitment's
// value block up to the instalment, the history, the signatures and the
// creditor's receipt.
//
//   auto guia = guiaDespesaOrcamentaria(banco, codigo);
//   report::writePdf(guia->prepare(), pdf);
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The payment row (RD 2, OE 1) of the movement `codigo` with the creditor,
// the accounts' descriptions and the commitment's amounts up to its
// instalment (VALOR_EMPENHO, ANULADO, PAGO, ESTORNADO).
std::shared_ptr<report::MemoryRowSource> consultaGuiaDespesa(db::Database& banco, int codigo);

class TQrEmi_GuiaDespesaOrcamentaria : public report::FramedReport {
public:
    TQrEmi_GuiaDespesaOrcamentaria();

private:
    void montarCabecalho();
    void montarDetalhe();
    void montarRecibo();
};

// The guide of the movement `codigo`, titled for a payment or a reversal.
std::unique_ptr<TQrEmi_GuiaDespesaOrcamentaria> guiaDespesaOrcamentaria(db::Database& banco, int codigo);

// The PDF name of the guide: "DO_Controle_" + code.
QString nomePdfGuiaDespesa(int codigo);

} // namespace tavrin
