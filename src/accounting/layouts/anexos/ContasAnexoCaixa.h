#pragma once
// Anexos I and II, the treasury accounts: the extra-budget revenue (RE) and
// expense (DE) and the transfers received (RT) and released (DT), one line
// per account with the month and the amount up to it, and the member's
// total, which goes into its pair of package totals. RE and DE print each
// account net of its reversals; RT and DT print the entries and, below,
// an "ESTORNO - " line with the reversals when there were any up to the
// month.
#include "accounting/layouts/anexos/ConsultasAnexos.h"
#include "accounting/layouts/anexos/ColunasAnexo.h"
#include "accounting/layouts/anexos/TotaisAnexosBalancete.h"
#include "report/PageFrame.h"

namespace tavrin {

class ContasAnexoCaixa : public report::FramedReport {
public:
    ContasAnexoCaixa(MembroContasAnexo membro, TotaisAnexosBalancete& totais);
    // Rows of consultaContasAnexo for the same member.
    void setDados(std::shared_ptr<const report::RowSource> contas) { setRows(std::move(contas)); }
    MembroContasAnexo membro() const { return membro_; }

private:
    void reportStart() override;
    Currency& totalMes();
    Currency& totalAteMes();

    MembroContasAnexo membro_;
    TotaisAnexosBalancete& totais_;
    bool linhas_ = true;                    // the row switch
    std::vector<report::Element*> estorno_; // the cells of the reversal line
};

class TQrRel_AnexoI_RE : public ContasAnexoCaixa {
public:
    explicit TQrRel_AnexoI_RE(TotaisAnexosBalancete& t) : ContasAnexoCaixa(MembroContasAnexo::RE, t) {}
};
class TQrRel_AnexoII_DE : public ContasAnexoCaixa {
public:
    explicit TQrRel_AnexoII_DE(TotaisAnexosBalancete& t) : ContasAnexoCaixa(MembroContasAnexo::DE, t) {}
};
class TQrRel_AnexoI_RT : public ContasAnexoCaixa {
public:
    explicit TQrRel_AnexoI_RT(TotaisAnexosBalancete& t) : ContasAnexoCaixa(MembroContasAnexo::RT, t) {}
};
class TQrRel_AnexoII_DT : public ContasAnexoCaixa {
public:
    explicit TQrRel_AnexoII_DT(TotaisAnexosBalancete& t) : ContasAnexoCaixa(MembroContasAnexo::DT, t) {}
};

} // namespace tavrin
