#pragma once
// The formulas of a workbook's cells as the editor recomputes them: numbers,
// + - * / with signs and parentheses, SUM, references and ranges on the same
// sheet or another ('Folha'!B5, Folha!B5:B9). Anything else (other
// functions, names, text, comparisons) is refused with its reason, never
// guessed: a value the program cannot vouch for is left for Excel.
//
// Amounts are Currency, exact to four places: sums and differences are
// exact, products and quotients are kept to four places.
//
//   Currency v = avaliarFormula("SUM(B2:B9)-'DCA-Anexo I-HI'!B5", "DCA-Anexo I-AB", buscar);
#include "core/Currency.h"

#include <QString>
#include <functional>
#include <optional>

namespace tavrin::office {

// What a referenced cell holds, as a formula sees it.
struct ValorCelula {
    enum class Tipo { Vazia, Numero, Texto, Erro } tipo = Tipo::Vazia;
    Currency numero;
    QString motivo; // Erro: why the cell has no value
};

// The value of cell (linha, coluna) of sheet `folha`.
using BuscarCelula = std::function<ValorCelula(const QString& folha, int linha, int coluna)>;

// Evaluates `formula` (the text of a cell's <f>, without '=') of a cell on
// sheet `folha`; throws XlsxError with the reason when it cannot.
Currency avaliarFormula(const QString& formula, const QString& folha, const BuscarCelula& buscar);

// The formula a shared formula gives the cell `dLinhas` rows and `dColunas`
// columns away from the cell that holds its text: relative references move,
// absolute ones ($) stay. Throws XlsxError when a reference would leave the
// sheet.
QString deslocarFormula(const QString& formula, int dLinhas, int dColunas);

// A cell's number as stored ("1234.5", "-1.5E-3"), rounded half away from
// zero to four places; nullopt when the text is not a plain number.
std::optional<Currency> numeroDaCelula(QStringView texto);
// The text a cell stores for an amount: plain decimal, no trailing zeros
// ("1234.5", "-0.25", "0").
QString textoDoNumero(Currency valor);

} // namespace tavrin::office
