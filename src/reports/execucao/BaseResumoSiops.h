#pragma once
// What the two SIOPS/SIOPE summary forms share: A4 landscape under
// "COMPETÊNCIA: MM/AAAA", the ten column captions, the órgão group on a new
// page with its footer, the detail line of a service type, and the summary.
// The natureza rows (SIT "000") print nothing in the detail and bring their
// appropriation to the órgão and grand totals; the service-type rows print
// and bring their execution. Eight totals: appropriation, committed up to
// and in the month, liquidated up to and in the month, paid up to and in the
// month, and the balance to pay (committed up to the month − paid up to the
// month).
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class BaseResumoSiops : public report::FramedReport {
public:
    using Oito = std::array<Currency, 8>;
    const Oito& totalGeral() const { return impresso_; }

protected:
    BaseResumoSiops();
    struct Col {
        static constexpr double codigo = 0, descricao = 18, valores = 95, largura = 22.75;
    };
    // The eight value texts of a band at y.
    std::array<report::Element*, 8> valoresNaBanda(report::Band& b, double y, const report::Font& f);
    // The eight figures of the current row: VALOR01 to VALOR07 and the balance.
    Oito figuras() const;
    // Prints them: VALOR01 empty when the row has none, the others "0,00".
    void escrever(const std::array<report::Element*, 8>& e, const Oito& v) const;
    static void escreverTotais(const std::array<report::Element*, 8>& e, const Oito& v);
    static void somar(Oito& a, const Oito& b, int desde = 0);

    // Adds the órgão group, its header and its footer; the inner groups are added after it.
    void montarOrgao();
    // Adds the detail band and the summary (after the inner groups).
    void montarDetalheEResumo();
    // A total line "rotulo codigo" with eight amounts, in a footer.
    void linhaTotal(report::Band& b, const QString& rotulo, const QString& coluna, Oito& totais);

    Oito orgao_{}, geral_{};

private:
    void reportStart() override;
    Oito impresso_{};
    QString descricaoOrgao_;
};

} // namespace tavrin
