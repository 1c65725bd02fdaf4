#pragma once
// Anexos I and II, bank balances: every bank account of the entity with its
// balance, closing the annex with the month's identity: revenue plus the
// balance before ("Saldo Anterior", Anexo I) or expense plus the balance
// after ("Saldo Atual", Anexo II), from the package totals its composite's
// other pages left.
//
// The legislative Anexo I A prints the one layout twice, the pass chosen
// before each part is laid out:
//   saldos.setPassagem(false, false);  // Anexo I variant, summary without signatures
//   saldos.setPassagem(true, true);    // Anexo II variant, with signatures
#include "accounting/layouts/anexos/ColunasAnexo.h"
#include "accounting/layouts/anexos/TotaisAnexosBalancete.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrRel_AnexoI_II_SaldoContas : public report::FramedReport {
public:
    explicit TQrRel_AnexoI_II_SaldoContas(TotaisAnexosBalancete& totais);

    // Rows of consultaSaldoContasAnexo.
    void setDados(std::shared_ptr<const report::RowSource> contas) { setRows(std::move(contas)); }
    // `atual`: the balances after the month with the expense total (Anexo
    // II); otherwise those before it with the revenue total (Anexo I).
    // `resumoCompleto`: the summary with its signature block.
    void setPassagem(bool atual, bool resumoCompleto)
    {
        saldoContasAtual_ = atual;
        resumoCompleto_ = resumoCompleto;
    }
    bool saldoContasAtual() const { return saldoContasAtual_; }

    report::Element* cabecalhoSaldo = nullptr; // "Saldo Atual" / "Saldo Anterior"

private:
    void reportStart() override;
    Currency totalMes() const;
    Currency totalAteMes() const;

    TotaisAnexosBalancete& totais_;
    bool saldoContasAtual_ = false;
    bool resumoCompleto_ = true;
    report::Band* assinaturas_ = nullptr;
};

} // namespace tavrin
