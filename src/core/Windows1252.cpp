/*
 * Converts between text and Windows-1252 bytes through one table for 0x80 to 0x9F, which both
 * directions share, so a change to an entry alters reading and writing together. Outside that
 * range a byte and its character have the same number. textoLatin1 stays in text: its result still
 * has to go through bytesWindows1252 to become bytes.
 */
#include "core/Windows1252.h"

namespace tavrin {

namespace {

// Characters 0x80 to 0x9F of Windows-1252; the rest are those of Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

QString textoWindows1252(const QByteArray& bytes)
{
    QString t;
    t.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A byte without a character of its own, such as 0x81, becomes U+FFFD, which is written
        // back as '?'.
        t.append(b >= 0x80 && b <= 0x9F ? QChar(kCp1252[b - 0x80]) : QChar(b));
    }
    return t;
}

char byteWindows1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    char byte = '?';
    // U+20AC matches at index 0 and gives 0x80. U+FFFD is excluded because it fills several slots
    // and would otherwise come out as a byte.
    for (int i = 0; i < 32; ++i)
        if (kCp1252[i] == u && u != 0xFFFD)
            byte = char(0x80 + i);
    return byte;
}

QByteArray bytesWindows1252(QStringView texto)
{
    QByteArray b;
    b.reserve(texto.size());
    for (const QChar c : texto)
        b.append(byteWindows1252(c.unicode()));
    return b;
}

QString textoLatin1(QStringView texto)
{
    QString t;
    t.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case 0x2013:
        case 0x2014:
            t.append(u'-');
            continue;
        case 0x201C:
        case 0x201D:
            t.append(u'"');
            continue;
        case 0x2018:
        case 0x2019:
            t.append(u'\'');
            continue;
        case 0x2026:
            t.append(QLatin1String("..."));
            continue;
        default:
            break;
        }
        // 0x7F to 0x9F count as controls, so U+0085 becomes '?' although it lies below 0xFF.
        const bool controle = u < 0x20 ? (u != u'\t' && u != u'\n' && u != u'\r') : (u >= 0x7F && u <= 0x9F);
        t.append(controle || u > 0xFF ? QChar(u'?') : c);
    }
    return t;
}

} // namespace tavrin
