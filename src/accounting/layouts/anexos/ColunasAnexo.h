#pragma once
// The columns the Anexo I and II account pages share (A4 portrait): the
// account's codes and description, then the month and the amount up to it
// under "Valor R$".
#include "report/Report.h"

namespace tavrin {

struct ColunasAnexo {
    static constexpr double codigo = 0, pcasp = 14, grupo = 34, descricao = 46, mes = 140, ateMes = 165, fim = 190;
    static constexpr double alturaLinha = 4.2;

    // The column header under `titulo`; answers the title's element.
    static report::Element& cabecalho(report::Band& b, const QString& titulo);
    // The account's code, PCASP account, PCASP group and description at y.
    static void conta(report::Band& b, double y);
    // The two amount cells at y, with the total line's or the detail's font.
    static void valores(report::Band& b, double y, std::function<Currency()> mes, std::function<Currency()> ateMes,
                        bool negrito);
};

} // namespace tavrin
