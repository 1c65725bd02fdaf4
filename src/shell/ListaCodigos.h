#pragma once
// Code lists handed to the sum and balance helpers as the pick dialogs give
// them ("1, 2" or "'001','002'") turned into bound parameters: each code
// becomes one ":name" marker, so no typed text reaches the SQL.
#include "db/Database.h"

#include <QString>
#include <QStringList>

namespace tavrin {

// The codes of a comma list, trimmed and without their single quotes. An
// unquoted number is padded with zeros to `largura` when `largura` > 0 (the
// database compared such numbers with the fixed-width codes by value).
QStringList CodigosDaLista(const QString& lista, int largura = 0);

// "UG 201001, 201003": the managing units as a report heading shows them,
// from the unit dialog's quoted list (" '201001' , '201003' ") or the codes.
QString RotuloUnidades(const QString& lista);
QString RotuloUnidades(const QStringList& codigos);

// Resource (fonte) codes are three characters wide.
inline constexpr int kLarguraFonte = 3;

// Widest text a code parameter is read as.
inline constexpr int kLarguraMaxima = 100;

// The marker of a text parameter compared with a column, typed so that a
// text longer than the column compares unequal instead of failing.
QString TextoLivre(const QString& nome);

// ":prefixo0, :prefixo1, ..." (typed as by TextoLivre) for the codes, with their values added to
// `params`; "null" (matches nothing) for an empty list.
QString MarcadoresDaLista(const QString& prefixo, const QStringList& codigos, db::Params& params);

} // namespace tavrin
