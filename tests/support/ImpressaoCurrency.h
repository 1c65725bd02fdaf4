#pragma once
// Every test file is compiled with this header in front of it (the test
// support library forces it in): GoogleTest then prints an amount of a
// failed comparison as the user reads it, "1.234,56", instead of its eight
// raw bytes.
#include "core/Currency.h"

#include <QString>
#include <ostream>

namespace tavrin {

inline void PrintTo(const Currency& valor, std::ostream* saida)
{
    *saida << valor.format().toStdString();
}

} // namespace tavrin
