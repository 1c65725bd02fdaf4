#pragma once
// The edit masks of the data-entry windows and the rules of typed text that
// the edits of the forms kit apply: what a masked text stores, when a date
// edit counts as empty, what a code edit or a plain edit lets through.
//
//   textoSemLiterais(kMascaraCpf, "529.982.247-25") == "52998224725"
#include <QString>

namespace tavrin {

inline const QString kMascaraCpf = QStringLiteral("999.999.999-99");
inline const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99");
inline const QString kMascaraNaturezaDespesa = QStringLiteral("9.9.99.99.99.99");
// A PCASP account of nine digits.
inline const QString kMascaraContaPcasp = QStringLiteral("0.0.0.0.0.00.00");
inline const QString kMascaraData = QStringLiteral("99/99/9999");
// The text a date edit shows with nothing typed.
inline const QString kDataEmBranco = QStringLiteral("  /  /    ");
inline const QString kFormatoDinheiro = QStringLiteral("#,##0.00");

// True for the characters of a mask that take a typed character.
bool posicaoDigitavel(QChar m);
// The typed characters of `texto` without the mask's literals (and without
// blanks left in typed positions).
QString textoSemLiterais(const QString& mascara, const QString& texto);
// The stored value laid into the mask ("52998224725" -> "529.982.247-25");
// missing characters stay blank. A text already laid out in the mask (a date
// read as "13/12/2026") is taken as it is.
QString aplicarMascara(const QString& mascara, const QString& valor);
// A CPF (11 digits) or CNPJ (14 digits) with its mask; any other text as it
// is. Fourteen digits that are a valid CPF after three zeros, and no valid
// CNPJ, are a person's CPF as the creditor register keeps it: CPF mask.
QString formatarDocumento(const QString& documento);
// The document of a creditor whose type is known (TIPOCREDOR): "1", a
// person, the CPF mask over its last eleven digits (the register keeps
// "000" before them); "2", a company, the CNPJ mask; any other type, as
// formatarDocumento guesses.
QString formatarDocumento(const QString& documento, const QString& tipoCredor);
// A date edit is empty when nothing was typed ("  /  /    " or "").
bool dataVazia(const QString& texto);
// The keys a code edit takes: digits only (backspace is not text).
bool caractereDeCodigo(QChar c);
// The text of a plain edit: line feeds, carriage returns and '|' dropped
// (they would break the exported line files).
QString semQuebraNemBarra(const QString& texto);

} // namespace tavrin
