/*
 * Sends a prepared report to the printer, the preview window or a PDF file, with emitir() choosing
 * by a code.
 */
#include "report/forms/ReportOutput.h"

#include "report/Render.h"
#include "report/forms/ReportPreview.h"

#include <QPrinter>

namespace tavrin::report {

bool printDocument(const Document& doc, QPrinter& printer)
{
    // Puts the origin at the paper's corner instead of the printable area's.
    printer.setFullPage(true);
    return paintDocument(doc, printer);
}

bool printCopies(const Preparer& prepare, int copies)
{
    bool ok = true;
    // Zero or negative counts still print one copy. The document is prepared anew for each.
    for (int i = 0; i < std::max(1, copies); ++i) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setCopyCount(1);
        // Printing comes first in the expression, so one failure doesn't skip later copies.
        ok = printDocument(prepare(), printer) && ok;
    }
    return ok;
}

void showPreview(const Preparer& prepare, const QString& caption, QWidget* parent)
{
    ReportPreview dlg(prepare, caption, parent);
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    dlg.exec();
}

bool emitir(const Preparer& prepare, const QString& destino, const QString& pdfPath, int copies, QWidget* parent,
            QString* error)
{
    if (destino == QLatin1String("0"))
        return printCopies(prepare, copies);
    if (destino == QLatin1String("1")) {
        showPreview(prepare, {}, parent);
        return true;
    }
    if (destino == QLatin1String("2"))
        return writePdf(prepare(), pdfPath, error);
    // An unknown code does nothing and leaves error untouched.
    return false;
}

} // namespace tavrin::report
