#include "report/forms/ReportOutput.h"

#include "report/Render.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tavrin::report {

void showPreview(const Preparer& prepare, const QString& caption, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintPreviewDialog dlg(&printer, parent);
    if (!caption.isEmpty()) dlg.setWindowTitle(caption);
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&prepare](QPrinter* p) { printDocument(prepare(), *p); });
    dlg.exec();
}

bool emitir(const Preparer& prepare, const QString& destino, const QString& pdfPath, int copies, QWidget* parent,
            QString* error)
{
    if (destino == QLatin1String("0")) return printCopies(prepare, copies);
    if (destino == QLatin1String("1")) {
        showPreview(prepare, {}, parent);
        return true;
    }
    if (destino == QLatin1String("2")) return writePdf(prepare(), pdfPath, error);
    return false;
}

} // namespace tavrin::report
