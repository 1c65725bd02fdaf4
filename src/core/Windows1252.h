#pragma once
// The Windows ANSI code page (Windows-1252) the outside bodies' text files
// are read and written in. Bytes 0x80-0x9F hold the typographic characters;
// the rest are those of Latin-1.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tavrin {

// Windows-1252 bytes as text.
QString textoWindows1252(const QByteArray& bytes);
// Text as Windows-1252 bytes; a character that code page lacks becomes '?'.
QByteArray bytesWindows1252(QStringView texto);

} // namespace tavrin
