#pragma once
// "RELAÇÃO DE EMPENHOS A PAGAR DO EXERCÍCIO ATUAL (ORDEM ALFABÉTICA)": the
// commitments still to be paid, by the creditor's name, with their value,
// annulments, net payments and balance, and the report's totals. Rows from
// consultaEmpenhosAPagar with the alphabetical order.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa : public report::FramedReport {
public:
    TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa();

    // Empenhado (VALOR), Estorno de Empenho, Pago, A Pagar.
    using Valores = std::array<Currency, 4>;
    const Valores& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double numero = 0, data = 17, funcional = 36, favorecido = 76, valores = 173, largura = 26;
    };
    void montarCabecalhoColunas();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    Valores geral_{}, impresso_{};
    std::array<report::Element*, 3> linhaEl_{};
    std::array<report::Element*, 4> geralEl_{};
};

} // namespace tavrin
