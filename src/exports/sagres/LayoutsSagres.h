#pragma once
// The records of the audit court's SAGRES capture files, one table per file
// kind and layout year. A later year that changes a file is another table,
// made from the earlier one where only a field differs. Amounts carry a
// fixed comma ("0000000000000,00", sign first when negative, 16 characters
// either way); texts are cut at their width and padded with blanks; numbers
// are padded with zeros and never cut (a number wider than its field fails
// the file).
#include "core/RecordLayout.h"

#include <vector>

namespace tavrin {

// The decimal separator of every SAGRES amount: the court reads a comma,
// whatever the workstation's regional settings say.
inline const QString kSeparadorValorSagres = QStringLiteral(",");

// Commitments: 639 characters in 2018 and 2019.
const RecordLayout& layoutEmpenhos2019();
// From 2020 the sub-element has its three characters: 640.
const RecordLayout& layoutEmpenhos2020();
// Annulments of commitments, every year: 180.
const RecordLayout& layoutEstorno();

// Every table, for the one test that runs over all of them.
std::vector<const RecordLayout*> layoutsSagres();

} // namespace tavrin
