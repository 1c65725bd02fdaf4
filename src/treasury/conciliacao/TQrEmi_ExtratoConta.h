#pragma once
// The account statement of one bank account for a period: its movements
// with the amounts in ("Débito") and out ("Crédito"), then the opening
// balance, the debits, the credits and the final balance = opening +
// debits − credits. A short statement for the reconciliation composite
// (no history lines when `comHistorico` is false).
//
// Rows: DATAMOV, CODIGO, HISTORICO, CHEQUE, DOC_DEBAUT, VALOR and DIRECAO
// ("D" in, "C" out), as consultaMovimentosConta answers them.
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrEmi_ExtratoConta : public report::FramedReport {
public:
    // `assinaturas`: ParametroRelatorio other than "1".
    TQrEmi_ExtratoConta(const QString& titulo, const QString& linhaConta, Currency saldoAnterior,
                        bool comHistorico = false, bool assinaturas = true);

    report::Element* saldoFinal = nullptr;

protected:
    void reportStart() override;

private:
    Currency anterior_, debitos_, creditos_;
    bool comHistorico_;
};

} // namespace tavrin
