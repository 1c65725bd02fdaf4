#pragma once
// Reads back an MSC file a test wrote and checks it against the official
// layout (dados/: the federal 2023 tables, verbatim): CR LF line ends,
// Windows-1252, line 1 "<7 digits>EX;<year>-<01..13>", line 2 the layout's
// header, 16 fields a line, an account of the layout with its types in the
// layout's order and then empty pairs, every item in its format (PO listed,
// FP 1/2, DC 1, FR four digits from 1, 2 or 9, CO four, NR and ND eight, FS
// five, AI four), Valor "\d+\.\d{2}", Tipo_valor and Natureza_valor among
// the layout's words; and the arithmetic: per key, beginning + debits -
// credits = ending; over the file debits = credits and the signed
// beginnings and endings each add up to zero.
//
//   EXPECT_EQ(verificarArquivoMSC(caminho), QStringList{});
#include "core/Currency.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>

namespace tavrin::test {

// The problems found (empty: the file is sound).
QStringList verificarArquivoMSC(const QString& caminho);

// The lines of a file read back (Windows-1252, CR LF), without the two
// header lines when `semCabecalho`.
QStringList linhasArquivo(const QString& caminho, bool semCabecalho = false);

// Signed values of an MSC file by key (CONTA and the pairs) and value kind:
// "beginning_balance", "ending_balance" (D +, C -), "D" and "C" (movements).
std::map<QString, std::map<QString, Currency>> valoresPorChave(const QString& caminho);

// The FR items of a file, whole (the exercise digit, 1 for the year's own
// resources and 2 for earlier years', then the fonte), each with how many
// lines name it.
std::map<QString, int> fontesDoArquivoMSC(const QString& caminho);

// The signed balances of one kind ("beginning_balance" or "ending_balance",
// D +, C -) by account and whole FR item (empty on a line without one),
// summed over the other items.
std::map<std::pair<QString, QString>, Currency> saldosPorContaFR(const QString& caminho, const QString& tipo);

// The accounts whose balances by whole FR item in the file (ending, or
// beginning with `tipo` "beginning_balance") differ from the journal's lines
// of the file's POs by the first four characters of MSC_FR, the exercise
// digit and the fonte the generators wrote: `condicao` chooses the journal
// lines (an SQL condition on TBLANCONTABIL, values bound from `params`). An
// account the file writes without FR is compared whole.
QStringList frDiferentesDoDiario(const QString& caminho, db::Database& banco, const QString& condicao,
                                 const db::Params& params = {}, const QString& tipo = QStringLiteral("ending_balance"));

} // namespace tavrin::test
