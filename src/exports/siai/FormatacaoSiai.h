#pragma once
// The amount fields of the audit court's SIAI text annexes: fourteen
// characters, two implied decimals, zeros on the left, rounded half away
// from zero. The signed form puts "-" first and keeps thirteen digits; the
// absolute form writes the magnitude without sign. The digits come from the
// amount itself, never from the locale's separators, so a file written after
// the XML files (which use ".") has the same amounts.
//
//   FormatarValorSIAI_2020(dinheiro("-1234.50"))          // "-0000000123450"
//   FormatarValorAbsolutoSIAI_2020(dinheiro("-1234.50"))  // "00000000123450"
//
// An amount that does not fit (one trillion or more; a negative one of one
// hundred billion or more) throws FalhaArquivo instead of losing a digit.
#include "core/Currency.h"
#include "core/RecordLayout.h"

#include <QString>

namespace tavrin {

// The field of a record that holds such an amount (Kind::Money, implied cents).
CampoFixo campoValorSiai(const QString& nome, int inicio, const QString& coluna);
// The same field in a table declared by widths.
CampoLargura campoValorSiai(const QString& nome, const QString& coluna);

QString FormatarValorSIAI_2020(const Currency& valor);
QString FormatarValorAbsolutoSIAI_2020(const Currency& valor);

// The 2019 edition writes its amounts the same way.
inline QString FormatarValorSIAI_2019(const Currency& valor)
{
    return FormatarValorSIAI_2020(valor);
}
inline QString FormatarValorAbsolutoSIAI_2019(const Currency& valor)
{
    return FormatarValorAbsolutoSIAI_2020(valor);
}

} // namespace tavrin
