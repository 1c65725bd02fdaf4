#pragma once
// The TIPO of a statement row, trimmed: the key the FUNDEB layouts group
// their rows by and choose each section's captions with.
#include "report/RowSource.h"

#include <QString>

namespace tavrin {

inline QString tipoDaLinha(const report::Row& r)
{
    return r[QStringLiteral("TIPO")].asString().trimmed();
}

} // namespace tavrin
