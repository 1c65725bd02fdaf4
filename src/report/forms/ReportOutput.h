#pragma once
// Sending a report to the printer, the preview or a PDF file.
#include "report/Report.h"

#include <functional>

class QWidget;

namespace tavrin::report {

using Preparer = std::function<Document()>;
inline Preparer preparerOf(Report& r) { return [&r] { return r.prepare(); }; }

// Modal preview. Every repaint and every print started from it lays the
// report out again from the start.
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
