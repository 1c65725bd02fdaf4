#pragma once
// Anexo II, budget expense: the payments of the month and up to it of the
// commitments of each organ and expense nature, with a total per organ and
// the total that goes into the package totals.
#include "accounting/layouts/anexos/ColunasAnexo.h"
#include "accounting/layouts/anexos/TotaisAnexosBalancete.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrRel_AnexoII_DO : public report::FramedReport {
public:
    explicit TQrRel_AnexoII_DO(TotaisAnexosBalancete& totais);
    // Rows of consultaAnexoII_DO.
    void setDados(std::shared_ptr<const report::RowSource> linhas) { setRows(std::move(linhas)); }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 25, mes = ColunasAnexo::mes, ateMes = ColunasAnexo::ateMes,
                                fim = ColunasAnexo::fim;
    };
    void reportStart() override;

    TotaisAnexosBalancete& totais_;
    Currency orgaoMes_, orgaoAteMes_;
    bool linhas_ = true; // the row switch
};

} // namespace tavrin
