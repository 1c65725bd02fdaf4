#pragma once
// The budget law's revenue forecast against the revenue collected up to the
// competência, at every level of the revenue code, for every code and for
// every fonte of it: forecast, collected and the difference "para mais" or
// "para menos", each for the revenue and for its deductions (printed with
// the opposite sign); gross and net totals and the signatures (A4
// landscape).
#include "accounting/layouts/anexos/ConsultasAnexos.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class TQrRel_ReceitaPrevistaArrecadada : public report::FramedReport {
public:
    TQrRel_ReceitaPrevistaArrecadada();
    void setDados(ReceitaPrevistaArrecadada dados);

    // The eight cells of a line: forecast revenue and deduction, collected
    // revenue and deduction, "para mais" and "para menos" of each; a
    // difference that does not apply is empty. An equal deduction goes
    // under "para menos" on the lines.
    static std::array<QString, 8> celulas(const PrevistaArrecadada& v);
    // The gross line of the summary, where an equal deduction goes under "para mais".
    static std::array<QString, 8> celulasTotal(const PrevistaArrecadada& v);

    struct Col {
        static constexpr double codigo = 0, fonte = 25, descricao = 33, valores = 105, largura = 21.5, fim = 277;
    };

private:
    void montarCabecalhoColunas();
    void montarLinha(report::Band& b, int nivel, bool detalhe);
    void montarResumo();
    void reportStart() override;

    ReceitaPrevistaArrecadada dados_;
    PrevistaArrecadada total_;
};

} // namespace tavrin
