#pragma once
// The PDF writer of the reports: laid-out pages (texts, lines, frames, fills
// and pictures) written straight to PDF, page after page. Texts are set
// from the fonts' own glyphs and advances, without laying out a paragraph
// per field; only texts the plain glyph table cannot set (characters the
// font lacks, scripts that need shaping, tabs) go through Qt's text layout.
// The fonts travel inside the file (TrueType outlines as CID fonts with
// the glyphs the document uses and their Unicode texts, so the text can be
// copied and searched; a font with other outlines is drawn as shapes).
#include "report/Page.h"

#include <memory>

class QIODevice;

namespace tavrin::report {

// The sheet of a page as the PDF and the printer take it.
QPageLayout sheetLayout(const Page& page);

class PdfWriter {
public:
    // Writes to `out`, already open, from its current position.
    PdfWriter(QIODevice& out, const QString& title);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Writes the page: its size and orientation are its own.
    bool addPage(const Page& page);
    // Writes the fonts, pictures and the file's index. Answers whether
    // everything was written.
    bool finish();
    int pages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace tavrin::report
