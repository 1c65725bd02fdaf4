#pragma once
// The text forms of money (Currency's format, toPlainString and parse are
// defined in CurrencyFormat.cpp) and of integers with the same masks.
//
// Masks are Delphi-style with fixed Brazilian separators:
//   "#,##0.00" -> "1.234.567,89"    the default of Currency::format()
//   "#0.00"    -> "1234567,89"
//   "0000000"  -> zero-padded integer
// A mask written the Brazilian way ("#.##0,00") is read the same. Negative
// amounts get a leading "-".
//
// Currency::toPlainString: plain "#0.00" text with a '.' decimal point, for
// SQL-free exchange (XML attributes and the like).
//
// Currency::parse reads typed text: "1.234,56", "-1.234,56", "1234,56",
// "1234", "R$ 10,00", and "1234.56" when the only separator is a dot followed
// by 1-2 digits. Empty or malformed text gives nullopt.
#include "core/Currency.h"

#include <QString>
#include <QStringView>

namespace tavrin {

// Zero-padded or grouped integer formatting with the same masks as
// Currency::format ("00000", "#,##0").
QString formatInteger(std::int64_t value, QStringView mask);

} // namespace tavrin
