#pragma once
// The preview window of a report: its pages one under the other, each at
// its own size and orientation (a landscape part of a composite report is
// shown landscape), with zoom, print and close.
#include "report/Report.h"

#include <QDialog>

class QPrinter;
class QScrollArea;
class QLabel;

namespace tavrin::report {

class PreviewPages;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // Lays the report out at once; printing lays it out again from the start.
    explicit ReportPreview(Preparer prepare, const QString& caption = {}, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const Document& document() const { return doc_; }
    // Where page i is drawn inside the page area, in pixels at the current zoom.
    QRectF pageRect(int i) const;
    double zoom() const;
    void setZoom(double zoom);

    // Prints on this printer (already chosen and set up), laid out afresh.
    bool printTo(QPrinter& printer);

public slots:
    void print(); // asks for the printer, then prints

private:
    Preparer prepare_;
    Document doc_;
    PreviewPages* pages_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tavrin::report
