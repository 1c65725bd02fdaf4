#pragma once
// Drawing laid-out pages: one page painter shared by the printer and the
// preview (the printer and the preview themselves are in
// report/forms/ReportOutput.h, away from the logic), and the PDF files,
// written by the report layer's own writer (report/PdfWriter.h).
#include "report/Page.h"

#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace tavrin::report {

class Report;

// Draws the page on a painter whose origin is the sheet's corner, at the
// device's resolution.
void paintPage(QPainter& painter, const Page& page);
// Draws every page on a paged device (PDF writer or printer) already set up
// by the caller, one sheet per page, setting each sheet's size and orientation.
bool paintDocument(const Document& doc, QPagedPaintDevice& device);

// Writes the document to exactly this PDF file (fonts embedded).
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);
// Lays the report out straight into this PDF file: each page is drawn as
// soon as the next one begins, so neither the document nor (with a cursor
// as its row source) its rows are held. Pages whose page-number texts need
// the page count ("Página: n/N") wait in a spool file until the layout ends
// and are drawn from it. `pages`: how many were written.
bool writePdf(Report& report, const QString& path, QString* error = nullptr, int* pages = nullptr);
// The page as a picture at the given resolution (preview, tests).
QImage renderPage(const Page& page, double dpi = 96);

// Name of a report's PDF file: folder/<title made safe>_<competência>[_<account>].pdf
QString pdfFileName(const QString& folder, const QString& title, const QString& competencia,
                    const QString& account = {});

} // namespace tavrin::report
