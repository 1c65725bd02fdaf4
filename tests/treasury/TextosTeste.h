#pragma once
// Readable Qt strings in the failure messages of the treasury's tests: the
// messages a save shows, compared whole.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
