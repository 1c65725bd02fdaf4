#pragma once
// Column widths of the system's grids: each column as wide as its title and
// its contents, up to a limit, so a long history does not push the other
// columns out of sight. A shown grid whose columns would all fit at their
// least widths (larguraMinimaColuna) takes what is missing from its widest
// columns, so none starts past its right edge.
//
//   ajustarColunasAoConteudo(grade);   // again whenever the rows change
#include <QtGlobal>

class QAbstractItemView;
class QHeaderView;
class QTableView;

namespace tavrin {

// The widest a column grows by its contents (the operator may still widen it).
inline constexpr int kLarguraMaximaColuna = 360;
// What a column fitted into a grid short of room keeps at least: all of a
// short content (a number, a date), else its title and this many pixels.
inline constexpr int kLarguraMinimaAjuste = 100;

// The narrowest a column of `lista` is made to fit its grid: its contents
// (capped) when shorter than its title or kLarguraMinimaAjuste, else the
// wider of those two.
int larguraMinimaColuna(const QAbstractItemView* lista, const QHeaderView* cabecalho, int coluna);

// Fits every column to its title and contents now, capped.
void ajustarColunas(QTableView* grade);
// Fits them now and again after each change of the grid's rows (once per
// round of the event loop, however many rows changed).
void ajustarColunasAoConteudo(QTableView* grade);

} // namespace tavrin
