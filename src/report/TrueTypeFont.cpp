/*
 * Cuts a TrueType font down to the glyphs a document uses, and reads the name and bounding box
 * that go with it. trueTypeSubset() follows composite glyphs to their parts, rewrites glyf and
 * loca, then lays out a new font file around them with fresh checksums. The small helpers read and
 * write the big-endian numbers that all TrueType tables use. Nothing is kept between calls: each
 * function fetches its tables from the QRawFont again.
 */
#include "report/TrueTypeFont.h"

#include <QRawFont>

namespace tavrin::report {

namespace {

// The caller checks that both bytes exist. The quint8 casts stop a byte above 0x7F from being
// sign-extended into the high half.
quint16 be16(const QByteArray& b, qsizetype at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}
quint32 be32(const QByteArray& b, qsizetype at)
{
    return (quint32(be16(b, at)) << 16) | be16(b, at + 2);
}
void poe16(QByteArray& b, quint16 v)
{
    b += char(v >> 8);
    b += char(v & 0xFF);
}
void poe32(QByteArray& b, quint32 v)
{
    poe16(b, quint16(v >> 16));
    poe16(b, quint16(v & 0xFFFF));
}
void grava32(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char((v >> 16) & 0xFF);
    b[at + 2] = char((v >> 8) & 0xFF);
    b[at + 3] = char(v & 0xFF);
}
// Adds the table up as big-endian 32-bit words, wrapping on overflow. A short last word counts as
// if zero-padded: bytes 00 00 00 01 02 give 1 + 0x02000000.
quint32 somaTabela(const QByteArray& t)
{
    quint32 soma = 0;
    QByteArray p = t;
    while (p.size() % 4)
        p += '\0';
    for (qsizetype i = 0; i < p.size(); i += 4)
        soma += be32(p, i);
    return soma;
}

} // namespace

QByteArray trueTypeSubset(const QRawFont& raw, const std::vector<bool>& usados)
{
    const QByteArray head = raw.fontTable("head"), maxp = raw.fontTable("maxp"), loca = raw.fontTable("loca"),
                     glyf = raw.fontTable("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const bool locaLonga = be16(head, 50) == 1;
    const int glifos = be16(maxp, 4);
    // Start of a glyph in glyf; the glyph ends where g + 1 starts. Short loca entries hold half
    // the offset, so 50 means byte 100. Entries past the table, or pointing beyond glyf, give
    // glyf.size(), which makes the glyph empty instead of reading outside.
    const auto inicio = [&](int g) -> qsizetype {
        const qsizetype at = locaLonga ? qsizetype(g) * 4 : qsizetype(g) * 2;
        if (at + (locaLonga ? 4 : 2) > loca.size())
            return glyf.size();
        return std::min<qsizetype>(locaLonga ? qsizetype(be32(loca, at)) : qsizetype(be16(loca, at)) * 2, glyf.size());
    };
    std::vector<bool> manter(size_t(glifos), false);
    // Glyph 0, the one shown for missing characters, is kept even when unmarked.
    std::vector<int> pendentes{0};
    for (size_t g = 0; g < usados.size() && g < size_t(glifos); ++g)
        if (usados[g])
            pendentes.push_back(int(g));
    while (!pendentes.empty()) {
        const int g = pendentes.back();
        pendentes.pop_back();
        if (g < 0 || g >= glifos || manter[size_t(g)])
            continue;
        // Marked before its parts are queued, so shared parts or a cycle of references are visited
        // once.
        manter[size_t(g)] = true;
        const qsizetype a = inicio(g), b = inicio(g + 1);
        // A glyph header takes 10 bytes, and a negative contour count marks a composite.
        if (b - a < 10 || qint16(be16(glyf, a)) >= 0)
            continue;
        // A composite glyph: its parts go along.
        for (qsizetype p = a + 10; p + 4 <= b;) {
            const quint16 flags = be16(glyf, p);
            pendentes.push_back(be16(glyf, p + 2));
            // Flags and glyph index take 4 bytes, the arguments 4 or 2, then an optional scale of
            // 2, 4 or 8 bytes. Flags 0x0021 move on by 8 and announce another part.
            p += 4 + ((flags & 0x1) ? 4 : 2);
            p += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (!(flags & 0x20))
                break;
        }
    }
    QByteArray novoGlyf, novaLoca;
    for (int g = 0; g < glifos; ++g) {
        // A dropped glyph gets the same offset as the next one, which is how loca says "no
        // outline".
        poe32(novaLoca, quint32(novoGlyf.size()));
        if (manter[size_t(g)]) {
            const qsizetype a = inicio(g), b = inicio(g + 1);
            if (b > a)
                novoGlyf += glyf.mid(a, b - a);
            while (novoGlyf.size() % 4)
                novoGlyf += '\0';
        }
    }
    poe32(novaLoca, quint32(novoGlyf.size()));
    QByteArray novoHead = head;
    grava32(novoHead, 8, 0); // checkSumAdjustment, filled below
    novoHead[50] = 0;
    novoHead[51] = 1; // long offsets in loca

    struct Tabela {
        const char* tag;
        QByteArray dados;
    };
    std::vector<Tabela> tabelas;
    // The directory must list tags in ascending order, as here. Tables the font lacks are left out
    // below.
    for (const char* tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        const QByteArray t = qstrcmp(tag, "glyf") == 0   ? novoGlyf
                             : qstrcmp(tag, "loca") == 0 ? novaLoca
                             : qstrcmp(tag, "head") == 0 ? novoHead
                                                         : raw.fontTable(tag);
        if (!t.isEmpty())
            tabelas.push_back({tag, t});
    }
    const quint16 n = quint16(tabelas.size());
    // Largest power of two within the table count, for the directory's search fields: 9 tables
    // give 8 and 3, written as 128, 3 and 16.
    quint16 potencia = 1, expoente = 0;
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++expoente;
    }
    QByteArray out;
    poe32(out, 0x00010000);
    poe16(out, n);
    poe16(out, quint16(potencia * 16));
    poe16(out, expoente);
    poe16(out, quint16(n * 16 - potencia * 16));
    quint32 deslocamento = 12 + 16 * quint32(n);
    qsizetype posHead = 0;
    for (const Tabela& t : tabelas) {
        out += QByteArray(t.tag, 4);
        poe32(out, somaTabela(t.dados));
        poe32(out, deslocamento);
        poe32(out, quint32(t.dados.size()));
        if (qstrcmp(t.tag, "head") == 0)
            posHead = deslocamento;
        deslocamento += quint32((t.dados.size() + 3) / 4 * 4);
    }
    for (const Tabela& t : tabelas) {
        out += t.dados;
        while (out.size() % 4)
            out += '\0';
    }
    // Must come last: the sum covers the whole file while the field in head is still zero.
    grava32(out, posHead + 8, 0xB1B0AFBA - somaTabela(out));
    return out;
}

QByteArray postScriptName(const QRawFont& raw)
{
    const QByteArray t = raw.fontTable("name");
    QByteArray nome;
    if (t.size() >= 6) {
        const int registros = be16(t, 2);
        const qsizetype textos = be16(t, 4);
        // Records of 12 bytes follow a 6-byte header; the first one yielding a name ends the
        // search.
        for (int i = 0; i < registros && 6 + (i + 1) * 12 <= t.size() && nome.isEmpty(); ++i) {
            const qsizetype r = 6 + qsizetype(i) * 12;
            const quint16 plataforma = be16(t, r), id = be16(t, r + 6), tamanho = be16(t, r + 8);
            const qsizetype at = textos + be16(t, r + 10);
            if (id != 6 || at + tamanho > t.size())
                continue;
            if (plataforma == 3 || plataforma == 0)
                for (qsizetype k = 0; k + 1 < tamanho; k += 2)
                    nome += char(be16(t, at + k) & 0x7F);
            else if (plataforma == 1)
                nome = t.mid(at, tamanho);
        }
    }
    if (nome.isEmpty())
        nome = (raw.familyName() + '-' + raw.styleName()).toLatin1();
    QByteArray limpo;
    for (const char c : nome)
        if (c > 32 && c < 127 && !QByteArray("()<>[]{}/%#").contains(c))
            limpo += c;
    return limpo.isEmpty() ? QByteArray("Fonte") : limpo;
}

std::optional<std::array<int, 4>> trueTypeBox(const QRawFont& raw)
{
    const QByteArray head = raw.fontTable("head");
    if (head.size() < 54)
        return std::nullopt;
    // The casts restore the sign: 0xFF38 reads as -200.
    return std::array<int, 4>{qint16(be16(head, 36)), qint16(be16(head, 38)), qint16(be16(head, 40)),
                              qint16(be16(head, 42))};
}

} // namespace tavrin::report
