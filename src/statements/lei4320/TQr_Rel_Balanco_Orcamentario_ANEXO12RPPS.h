#pragma once
// The pension fund's budget balance sheet (Anexo 12): revenue forecast,
// collected and difference on the left, expense authorised, committed and
// difference on the right, closed by "Soma", the deficit or surplus and
// "Total" on both sides (A4 landscape, annual accounts frame).
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

inline const QString kTituloAnexo12RPPS =
    QStringLiteral("BALANÇO ORÇAMENTÁRIO DO RPPS - ANEXO 12 - ART. 102 da Lei 4320 de 1964");

// " ###,###,##0.00": the amounts of the closing lines of the balance prints.
QString mascaraTotalBalanco(Currency v);

class TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS : public report::FramedReport {
public:
    TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS();

protected:
    // Whether the row's expense amounts enter the expense sums: the three
    // credit totals (keys beginning "0000") and the two reserves ("47", "48").
    virtual bool somaDespesa(const report::Row& r) const;

private:
    struct Col {
        static constexpr double titulo = 0, valores = 60, largura = 26, direita = 139.5, valoresDireita = 199;
    };
    void montarCabecalho();
    void montarRodape(report::Group& g);
    void reportStart() override;

    std::array<Currency, 3> receita_{}, despesa_{};
};

} // namespace tavrin
