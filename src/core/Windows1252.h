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
// The Windows-1252 byte of one UTF-16 unit, as bytesWindows1252 writes it.
char byteWindows1252(char16_t u);
// Text every byte of which, once in Windows-1252, is also ISO-8859-1, for
// files that declare that charset: dashes, curly quotes and the ellipsis
// become their ASCII forms first (– — to "-", “ ” to '"', ‘ ’ to "'", … to
// "..."), and any other character outside Latin-1, or a control character
// other than tab and line ends, becomes '?'.
QString textoLatin1(QStringView texto);

} // namespace tavrin
