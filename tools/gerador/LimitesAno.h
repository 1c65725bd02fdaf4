#pragma once
// The constitutional and fiscal limits of a year, figured as the fiscal
// reports define them: the health minimum (ASPS, 15 % of the taxes and
// constitutional transfers), the education minimum (MDE, 25 % of them), the
// FUNDEB share spent on its professionals (60 % up to 2020, 70 % from
// 2021) and the personnel expense of the executive (54 % of the current net
// revenue) and of the legislative (6 %). Used by the year's check, which
// prints every figure and reports a limit outside.
//
//   for (const LimiteAno& l : limitesDoAno(banco, 2021)) ... l.cumprido() ...
#include "core/Currency.h"

#include <QString>
#include <vector>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct LimiteAno {
    QString nome;       // "saude", "educacao", "fundeb", "pessoal executivo", "pessoal legislativo"
    Currency valor;     // what the limit measures
    Currency base;      // what it is measured on
    int percentual = 0; // the limit, in %
    bool minimo = true; // a floor (else a ceiling)
    // The figure in hundredths of a percent (0 on an empty base).
    std::int64_t centesimos() const;
    bool cumprido() const;
    // "saude: 17,85 % (mínimo 15 %) ok"
    QString linha() const;
};

// The five limits of the year database `banco` of the exercise `ano` (read
// inside `t` when given), in that order.
std::vector<LimiteAno> limitesDoAno(db::Database& banco, int ano, db::Transaction* t = nullptr);
enum IndiceLimite { kLimiteSaude, kLimiteEducacao, kLimiteFundeb, kLimitePessoalExecutivo, kLimitePessoalLegislativo };

} // namespace tavrin::gerador
