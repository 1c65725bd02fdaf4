#pragma once
// The constitutional and fiscal limits of a year, figured as the fiscal
// reports define them: the health minimum (ASPS, 15 % of the taxes and
// constitutional transfers), the education minimum (MDE, 25 % of them), the
// FUNDEB share spent on its professionals (60 % up to 2020, 70 % from
// 2021) and the personnel expense of the executive (54 % of the current net
// revenue) and of the legislative (6 %), in the edition of the year. The
// year's check reads them from the program's statements
// (DemonstrativosAno.h); the generator, which cannot run those on the rows
// it has not committed yet, sizes what the year spends on them by the same
// definitions here.
//
//   for (const LimiteAno& l : limitesDoAno(banco, 2021, &t)) ... l.cumprido() ...
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct LimiteAno {
    LimiteAno() = default;
    LimiteAno(QString nome, Currency valor, Currency base, int percentual, bool minimo)
        : nome(std::move(nome)), valor(valor), base(base), percentual(percentual), minimo(minimo)
    {}
    QString nome;       // "saude", "educacao", "fundeb", "pessoal executivo", "pessoal legislativo"...
    Currency valor;     // what the limit measures
    Currency base;      // what it is measured on
    int percentual = 0; // the limit, in %
    bool minimo = true; // a floor (else a ceiling)
    // The statement and line the figure is read from ("Anexo VIII, linha 37"),
    // and the percentage as it prints it (to the hundredth); without it the
    // figure is valor over base.
    QString origem;
    std::optional<Currency> impresso;
    // The figure in hundredths of a percent (0 on an empty base).
    std::int64_t centesimos() const;
    bool cumprido() const;
    // "saude: 17,85 % (mínimo 15 %) ok", with the origin after the name when known:
    // "saude (Anexo XII, linha PERCENT): 17,85 % (mínimo 15 %) ok"
    QString linha() const;
};

// The STN prefixes (kVersaoReceitaFiscal) of the revenue the health (Anexo
// XII, line III) and education (Anexo VIII, line 3) minimums are measured
// on, and of the bases the FUNDEB takes a fifth of, in the edition of `ano`.
QStringList baseSaude(int ano);
QStringList baseEnsino(int ano);
QStringList contribuicaoFundeb(int ano);
// Whether an STN code begins with one of the prefixes.
bool daBase(const QString& stn, const QStringList& prefixos);

// The year's figures as the generator estimates them while it writes
// (inside `t`, which the program's statements cannot read): the five limits
// of the year database `banco` of the exercise `ano` (read
// inside `t` when given), in that order.
std::vector<LimiteAno> limitesDoAno(db::Database& banco, int ano, db::Transaction* t = nullptr);
enum IndiceLimite { kLimiteSaude, kLimiteEducacao, kLimiteFundeb, kLimitePessoalExecutivo, kLimitePessoalLegislativo };

} // namespace tavrin::gerador
