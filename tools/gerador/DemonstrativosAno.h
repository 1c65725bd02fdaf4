#pragma once
// What the program's own legal statements print for a year, read through
// their builders (nothing written): the education annex's minimum, the
// FUNDEB's professionals' share and what it leaves unapplied (and in 2021
// the VAAT complement's shares of early-childhood education and of
// capital), the health annex's minimum, the personnel expense of each power
// over the current net revenue, and the rows of the cash statement (RGF
// Anexo V) of each power by fonte. The year's check reads the limits a city
// is judged by from here, so a year whose statements fail them fails it.
//
//   DemonstrativosAno d = lerDemonstrativos(BancoAno(), 2021);
//   for (const LimiteAno& l : d.limites) ... l.cumprido() ...
//
// The statements of December of `ano`, in the edition of that exercise, as
// an operator of the whole entity emits them. `banco` must be BancoAno():
// the cash statement reads the balances through the program's connection.
#include "LimitesAno.h"

#include <QStringList>
#include <vector>

namespace tavrin::db {
class Database;
}

namespace tavrin::gerador {

// A row of the cash statement whose net cash is below zero.
struct LinhaCaixaNegativa {
    QString poder, linha;   // "Executivo", "Legislativo" or a managing unit (2018); the row's caption
    Currency antes, depois; // (g) and (i) (2018 keeps no (i): (g) less (h))
};

struct DemonstrativosAno {
    // In this order: educacao, fundeb (professionals), fundeb nao aplicado,
    // [vaat educacao infantil, vaat capital: 2021 with VAAT received],
    // saude, pessoal executivo, pessoal legislativo.
    std::vector<LimiteAno> limites;
    std::vector<LinhaCaixaNegativa> caixaNegativo;
};

DemonstrativosAno lerDemonstrativos(db::Database& banco, int ano);

} // namespace tavrin::gerador
