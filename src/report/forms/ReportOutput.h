#pragma once
// Sending a report to the printer, the preview or a PDF file.
#include "report/Report.h"

class QPrinter;
class QWidget;

namespace tavrin::report {

// Sends the document to the printer as one job, each sheet with its own
// size and orientation.
bool printDocument(const Document& doc, QPrinter& printer);
// Prints on the default printer `copies` times, each copy its own job and
// each laid out afresh.
bool printCopies(const Preparer& prepare, int copies = 1);

// Modal preview (ReportPreview). The report is laid out when it opens and
// again for every print started from it.
void showPreview(const Preparer& prepare, const QString& caption = {}, QWidget* parent = nullptr);

// Output by destination: "0" the default printer (each copy its own job),
// "1" the preview, "2" the PDF file pdfPath. Any other value outputs nothing.
bool emitir(const Preparer& prepare, const QString& destino, const QString& pdfPath = {}, int copies = 1,
            QWidget* parent = nullptr, QString* error = nullptr);
inline bool emitir(Report& r, const QString& destino, const QString& pdfPath = {}, int copies = 1,
                   QWidget* parent = nullptr, QString* error = nullptr)
{
    return emitir(preparerOf(r), destino, pdfPath, copies, parent, error);
}

} // namespace tavrin::report
