#pragma once
// The supplier's statement of the year's commitments: one line per commitment
// of the interval with what was committed, liquidated and paid in it and
// what is left to pay, optionally with the commitment's history.
//
//   TQr_Emi_Rel_ExtraDespesaFornecedor rel(d1, d2, linhaFavorecido(nome, doc), comHistorico);
//   rel.setRows(linhasExtrato(banco, p, ListaExtrato::Empenhos));
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Emi_Rel_ExtraDespesaFornecedor : public report::FramedReport {
public:
    TQr_Emi_Rel_ExtraDespesaFornecedor(const QDate& inicio, const QDate& fim, const QString& favorecido,
                                       bool comHistorico);
    report::Element* totalEmpenhado = nullptr;
    report::Element* totalLiquidado = nullptr;
    report::Element* totalPago = nullptr;
    report::Element* totalAPagar = nullptr;

protected:
    void reportStart() override;

private:
    Currency empenhado_, liquidado_, pago_;
};

} // namespace tavrin
