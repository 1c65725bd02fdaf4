/*
 * Turns laid-out pages into plain text that can be searched or dumped, and fills in their page
 * numbers. Page-number texts carry a pattern beside their text; numberPages() counts the pages of
 * each section and writes the finished text from that pattern, so it must run after the last page
 * is added and may run again when documents are joined. Positions stay in millimetres and font
 * sizes in points.
 */
#include "report/Page.h"

#include "core/Currency.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <map>

namespace tavrin::report {

// Counts the files the font database accepted; a file it rejects yields -1 and is passed over.
int registerFonts(const QString& folder)
{
    int n = 0;
    const QDir dir(folder);
    for (const QString& f : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files))
        n += QFontDatabase::addApplicationFont(dir.filePath(f)) >= 0 ? 1 : 0;
    return n;
}

QFont Font::qfont() const
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    // Without kerning and hinting, a text's width scales evenly with the resolution, which keeps
    // screen and paper close to the same measure.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

std::optional<Currency> DrawOp::amount() const
{
    // Tests presence, not value: an amount of zero is still an amount.
    return amountRaw ? std::optional<Currency>(Currency::fromRaw(*amountRaw)) : std::nullopt;
}

QStringList Page::texts() const
{
    QStringList l;
    for (const auto& op : ops)
        if (op.kind == DrawOp::Kind::Text)
            l << op.text;
    return l;
}

const DrawOp* Page::findText(const QString& part) const
{
    for (const auto& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text.contains(part))
            return &op;
    return nullptr;
}

QString Document::dump() const
{
    QString out;
    const auto n = [](double v) { return QString::number(v, 'f', 1); };
    for (size_t p = 0; p < pages.size(); ++p) {
        const Page& pg = pages[p];
        out += QStringLiteral("=== page %1 (number %2) %3x%4\n")
                   .arg(p + 1)
                   .arg(pg.number)
                   .arg(n(pg.size.width()), n(pg.size.height()));
        for (const auto& op : pg.ops) {
            QString pos = n(op.rect.x()) + ',' + n(op.rect.y()) + ' ' + n(op.rect.width()) + 'x' + n(op.rect.height());
            switch (op.kind) {
            case DrawOp::Kind::Text: {
                // Right wins over centre, and any other alignment prints as L.
                QChar al = (op.align & Qt::AlignRight) ? 'R' : (op.align & Qt::AlignHCenter) ? 'C' : 'L';
                const QString colour = op.font.color == QColor(Qt::black) ? QString() : ' ' + op.font.color.name();
                out += QStringLiteral("%1 text %2 [%3 %4%5%6] %7 \"%8\"\n")
                           .arg(p + 1)
                           .arg(pos, op.font.family)
                           .arg(op.font.points)
                           .arg(op.font.bold ? QStringLiteral(" bold") : QString(), colour)
                           .arg(al)
                           .arg(op.text);
                break;
            }
            case DrawOp::Kind::Fill:
                out += QStringLiteral("%1 fill %2 %3\n").arg(p + 1).arg(pos, op.fill.name());
                break;
            case DrawOp::Kind::Line:
                out += QStringLiteral("%1 line %2\n").arg(p + 1).arg(pos);
                break;
            case DrawOp::Kind::Frame:
                out += QStringLiteral("%1 frame %2\n").arg(p + 1).arg(pos);
                break;
            case DrawOp::Kind::Image:
                out += QStringLiteral("%1 image %2 %3\n").arg(p + 1).arg(pos, op.name);
                break;
            }
        }
    }
    return out;
}

void fillPageNumbers(Page& page, int sheet, int sectionPages, int sheets)
{
    for (DrawOp& op : page.ops) {
        if (op.pagePattern.isEmpty())
            continue;
        // The text is rebuilt from the untouched pattern: "Página : %1/%2" on page 3 of a 12-page
        // section gives "Página : 3/12".
        QString t = op.pagePattern;
        t.replace(QLatin1String("%1"), QString::number(page.number));
        t.replace(QLatin1String("%2"), QString::number(sectionPages));
        t.replace(QLatin1String("%3"), QString::number(sheet));
        t.replace(QLatin1String("%4"), QString::number(sheets));
        op.text = t;
    }
}

bool patternNeedsCount(const QString& pattern)
{
    // %1 and %3 depend only on the page and its place, so a pattern with these alone can be filled
    // before the layout ends.
    return pattern.contains(QLatin1String("%2")) || pattern.contains(QLatin1String("%4"));
}

void Document::numberPages()
{
    // The totals need a full pass before the first page can be filled.
    std::map<int, int> perSection;
    for (const Page& p : pages)
        ++perSection[p.section];
    for (size_t i = 0; i < pages.size(); ++i)
        fillPageNumbers(pages[i], int(i) + 1, perSection[pages[i].section], int(pages.size()));
}

QString Document::allText() const
{
    QStringList l;
    // A page without text still adds an entry, which shows as an empty line.
    for (const auto& p : pages)
        l << p.texts().join('\n');
    return l.join('\n');
}

} // namespace tavrin::report
