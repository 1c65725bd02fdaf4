#pragma once
// The revenue version (tbReceita.VERSAO) and the fonte version
// (tbFonte.VERSAO) the chart of accounts and the revenue codes it creates
// work in. A year from 2022 on has tables of its own (the 2022 revenue
// structure, the fontes 500, 540, ...), whatever the session's VersaoReceita
// and VersaoFonte hold; an earlier year works in the session's, the 2018 to
// 2021 structure unless the user picked another.
//
//   q.bind("versao", versaoReceitaDoExercicio());
namespace tavrin {

// The version of the tables of a year from 2022 on.
inline constexpr int kVersaoTabelas2022 = 3;

// The exercise's year as the session holds it: the working competência's,
// else AnoExercicio; 0 when neither is set.
int anoDaSessao();

int versaoReceitaDoExercicio();
int versaoFonteDoExercicio();

} // namespace tavrin
