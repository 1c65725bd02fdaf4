#pragma once
// What the LDO annexes and the opening of the next exercise read of a
// generated year: the tbLDO sets of every report code the LDO forms keep
// (fiscal risks 1, annual goals 2, previous-year evaluation 3, comparison
// with three years 4, net equity 5, asset sales 6, pension regime 7,
// revenue waivers 8, expansion margin 9 and the indices 99), with values
// drawn around the year's budget; and the previous exercise's movement of
// the treasury accounts in TBMOVEXERCANT, as the previous-exercise imports
// leave it. Both are drawn from streams of their own, so the rest of the
// year keeps its numbers. Internal to the generator.
#include "GeradorAno.h"
#include "ModeloAno.h"

#include <QString>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

// The budget totals the LDO goals of the reference year repeat: the
// revenue forecast and the expense of the budget law.
inline const QString kSqlReceitaPrevista =
    QStringLiteral("select coalesce(sum(VL_LEIATUAL), 0) from TBLOARECEITA where ANOLOA = :ano");
inline const QString kSqlDespesaFixada =
    QStringLiteral("select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS where ANOLOA = :ano");

// Writes the tbLDO sets after the budget law (gravarOrcamento).
void gravarLdo(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente, ResumoGeracao& r);

// Writes TBMOVEXERCANT: the previous exercise's opening of every bank
// account (TIPO 1), and the opening and monthly movement of the extra-budget
// accounts per managing unit (TIPO 2), with the year's opening rows of what
// those accounts held at the end of it (TBCAIXA, RD 0).
void gravarMovimentoAnterior(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                             ResumoGeracao& r);

} // namespace tavrin::gerador
