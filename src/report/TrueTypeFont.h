#pragma once
// The TrueType tables the PDF writer embeds (report/PdfWriter.h).
#include <QByteArray>
#include <array>
#include <optional>
#include <vector>

class QRawFont;

namespace tavrin::report {

// The font with only the outlines of the glyphs marked in `used` (and of
// the glyphs they are made of): every other glyph is left empty, so glyph
// numbers stay as they are. Empty when the font has no TrueType outlines.
QByteArray trueTypeSubset(const QRawFont& raw, const std::vector<bool>& used);
// The PostScript name the font gives itself (name 6), else one made of its
// family and style; only characters a PDF name takes as they are.
QByteArray postScriptName(const QRawFont& raw);
// The box of all the font's glyphs in its units: xMin, yMin, xMax, yMax.
std::optional<std::array<int, 4>> trueTypeBox(const QRawFont& raw);

} // namespace tavrin::report
