#pragma once
// The five money columns the debt statements share (Anexos 16 and 17):
// where they stand on a portrait page, their heading and a row of amounts
// or totals laid out under them.
#include "core/Currency.h"
#include "report/Report.h"

#include <array>
#include <functional>

namespace tavrin {

struct ColunasDivida {
    static constexpr double descricao = 0, valores = 70, largura = 24, fim = 190;
    static double x(int i) { return valores + i * largura; }
};

// The column heading: the description caption, "Saldo do" / "Exercício" /
// "Anterior" (or the floating debt's "Exercício" / "Anterior"), "M O V I M E N T A Ç Ã O"
// over "Incrição", "Baixa", "Cancelamento" (with "Dívida/Juros" under the
// first when asked), and "Saldo do" / "Exercício" / "Seguinte".
void cabecalhoColunasDivida(report::Band& b, const QString& descricao, bool saldoAnterior, bool dividaJuros);

// Five amounts at height y of a band, through `valor(i)`, with the mask.
void valoresColunasDivida(report::Band& b, double y, const std::function<Currency(int)>& valor, const QString& mascara,
                          const report::Font& f);

using SomasColunas = std::array<Currency, 5>;

} // namespace tavrin
