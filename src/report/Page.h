#pragma once
// Laid-out pages: what the layout engine produces and the renderers draw.
// Every position and size is in millimetres from the sheet's top-left corner.
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QFont;

namespace tavrin {
class Currency;
}

namespace tavrin::report {

// Shipped metric-compatible families.
inline const QString kSansFamily = QStringLiteral("Liberation Sans");
inline const QString kMonoFamily = QStringLiteral("Liberation Mono");

// Adds the fonts (*.ttf) of a folder shipped beside the program, for systems
// that do not have the families above. Returns how many were added.
int registerFonts(const QString& folder);

struct Font {
    QString family = kSansFamily;
    double points = 8;
    bool bold = false;
    bool italic = false;
    QColor color{Qt::black};
    QFont qfont() const;
    bool operator==(const Font&) const = default;
};
inline Font sans(double pt, bool bold = false)
{
    return {kSansFamily, pt, bold, false, Qt::black};
}
inline Font mono(double pt, bool bold = false)
{
    return {kMonoFamily, pt, bold, false, Qt::black};
}

struct DrawOp {
    enum class Kind { Text, Line, Frame, Image, Fill };
    Kind kind = Kind::Text;
    QRectF rect;         // mm; for a line, from topLeft to bottomRight
    QString text;        // one line of text
    QString pagePattern; // page-number texts: the pattern Document::numberPages() fills
    // The amount a money field shows (spreadsheet cells), as Currency::raw():
    // the pages, which nearly every report file sees, need no money type.
    std::optional<std::int64_t> amountRaw;
    QColor fill; // Fill: the colour of the rectangle (a band's background)
    Font font;
    int align = 0;         // Qt::AlignmentFlag (horizontal part)
    double penWidth = 0.2; // pen width in mm for lines and frames
    QImage image;
    QString name; // name of the element that made it

    std::optional<Currency> amount() const;
};

struct Page {
    QSizeF size{210, 297}; // mm
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int number = 0;  // printed page number (restarts with some groups)
    int section = 0; // pages of one section share the page-of-N count
    std::vector<DrawOp> ops;

    QStringList texts() const;
    // First text op whose text contains `part`, or nullptr.
    const DrawOp* findText(const QString& part) const;
};

// Fills the page's page-number texts: %1 its number, %2 the pages of its
// section, %3 its sheet (from 1), %4 the sheets of the document.
void fillPageNumbers(Page& page, int sheet, int sectionPages, int sheets);
// Whether a page-number pattern needs a count only the end of the layout knows (%2, %4).
bool patternNeedsCount(const QString& pattern);

struct Document {
    std::vector<Page> pages;
    void append(const Document& other) { pages.insert(pages.end(), other.pages.begin(), other.pages.end()); }
    // Fills the page-number texts from each page's number and section:
    // %1 page number, %2 pages of its section, %3 sheet, %4 sheets.
    void numberPages();
    // One line per draw op: page, position, size, font and text.
    QString dump() const;
    // The text ops of every page, page by page, joined by newlines.
    QString allText() const;
};

} // namespace tavrin::report
