#pragma once
// Lists of captions (the report lists of the emission screens, the items of
// the execution screen) laid out as columns, never aligned with blanks in a
// proportional font: the number, the box with the caption's code ("Anexo
// IA") or the item's number ("02"), and the caption's text ("Por Função e
// Subfunção (P,A)", "Empenho (F2)") in a column of its own. A click on the
// text works the box, as a click on its caption; the text is greyed with
// its box.
//
//   adicionarLegenda(grade, linha, 0, caixa, "Anexo IA  - Por Função e Subfunção (P,A)", "04");
//   adicionarCodigoLegenda(grade, linha, 0, radio, "02", "Empenho (F2)");
#include <QString>

class QAbstractButton;
class QGridLayout;
class QLabel;

namespace tavrin {

// The code and the text of a caption, split at its first " - " (the blanks
// around both trimmed); a caption without one is all text.
struct LegendaDividida {
    QString codigo;
    QString texto;
};
LegendaDividida dividirLegenda(const QString& legenda);
// Property of a box laid out by adicionarLegenda: its whole caption (codes
// repeat down a list, "Anexo" beside many texts; the pair names the box).
inline constexpr char kPropriedadeLegenda[] = "tavrinLegenda";

// Lays one caption on row `linha` of `grade` from column `coluna` on: the
// number (blue, when given), the box (its text: the code) and the text; a
// caption without code gives the box its whole text across both columns.
// Answers the text's label (nullptr when the box holds it).
QLabel* adicionarLegenda(QGridLayout* grade, int linha, int coluna, QAbstractButton* caixa, const QString& legenda,
                         const QString& numero = {});
// Lays the box on row `linha` of `grade` at column `coluna` with `codigo` as
// its text, and `texto` as it is (a " - " in it stays) in the next column.
// Answers the text's label.
QLabel* adicionarCodigoLegenda(QGridLayout* grade, int linha, int coluna, QAbstractButton* caixa, const QString& codigo,
                               const QString& texto);

} // namespace tavrin
