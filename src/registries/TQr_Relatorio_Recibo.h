#pragma once
// The standard receipt: one A4 page with the amounts block (gross, the five
// deductions, net), the acknowledgement with the amount in words, what it
// refers to, the creditor's bank data, the date line, the signature block
// and the two "PAGUE - SE" / "PAGO" boxes.
//
//   TQr_Relatorio_Recibo recibo(recibo.gravar(data));  report::writePdf(recibo.prepare(), pdf);
#include "registries/ReciboFornecedor.h"
#include "report/Report.h"

namespace tavrin {

// "05/03/2021" -> "5 de Março de 2021"; an empty or invalid date gives the blank line.
QString dataPorExtensoRecibo(const QString& data);

class TQr_Relatorio_Recibo : public report::Report {
public:
    explicit TQr_Relatorio_Recibo(DadosRecibo dados);
    const DadosRecibo& dados() const { return dados_; }

private:
    void montarValores(double& y);
    void montarTexto(double& y);
    void montarAssinatura(double& y);
    DadosRecibo dados_;
};

} // namespace tavrin
