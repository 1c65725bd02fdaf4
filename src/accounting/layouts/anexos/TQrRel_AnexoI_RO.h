#pragma once
// Anexo I, budget revenue: the revenue collected through the treasury by
// code, of the month and up to it, each split into revenue and deduction,
// under the six code-level headings; gross and net totals. The net totals
// go into the package totals the bank-balance page closes the annex with.
#include "accounting/layouts/anexos/ConsultasAnexos.h"
#include "accounting/layouts/anexos/TotaisAnexosBalancete.h"
#include "report/PageFrame.h"

namespace tavrin {

inline const QString kDescReceitaNaoCadastrada = QStringLiteral("Receita não cadastrada na tabela de receita...");

class TQrRel_AnexoI_RO : public report::FramedReport {
public:
    explicit TQrRel_AnexoI_RO(TotaisAnexosBalancete& totais);
    void setDados(ArrecadacaoAnexoI dados);

    struct Col {
        static constexpr double codigo = 0, descricao = 25, valores = 100, largura = 22.5, fim = 190;
    };
    // Whether the heading of level `nivel` (0..5: prefixes 1, 2, 3, 4, 6, 8)
    // prints above the row of `codigo`.
    static bool nivelImprime(int nivel, const QString& codigo);

private:
    void montarCabecalhoColunas();
    void montarNiveis();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;
    void valores(report::Band& b, const std::function<ValoresArrecadacao()>& v, bool negrito);

    TotaisAnexosBalancete& totais_;
    ArrecadacaoAnexoI dados_;
    Currency brutoMes_, deducaoMes_, brutoAteMes_, deducaoAteMes_;
    bool linhas_ = true; // the row switch
};

} // namespace tavrin
