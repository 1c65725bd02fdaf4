#pragma once
// A report: page setup, bands with their elements and handlers, groups and a
// row source. prepare() lays it out into pages (runs every handler from the
// start each time); the renderers in Render.h draw the pages. layOut() hands
// the pages over one by one as they are laid out, and writePdf(Report&)
// writes them that way, so a long report holds one page and its rows'
// cursor, never the whole document.
//
// Positions inside a band are millimetres from the band's top-left corner,
// which lies on the page's left margin. Heights are millimetres too.
//
//   class RelReceitas : public FramedReport {          // report/PageFrame.h
//   public:
//       RelReceitas() : FramedReport(HeaderVariant::Competencia) {
//           columnHeader.height = 6;
//           columnHeader.text(150, 1, 40, 4, "Valor", sans(8, true), Qt::AlignRight);
//           Group& conta = addGroup("CODCONTA");
//           conta.footer.height = 6;
//           totalConta = &conta.footer.text(150, 1, 40, 4, {}, sans(8, true), Qt::AlignRight);
//           conta.footer.beforePrint = [this](Band&) { totalConta->text = soma.format(); };
//           conta.footer.afterPrint = [this](Band&) { soma = {}; };
//           detail.height = 4.5;
//           detail.field(0, 0, 140, 4, "HISTORICO").wrapped();
//           detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", {}, Qt::AlignRight);
//           detail.beforePrint = [this](Band&) { soma += row().currency("VALOR"); };
//       }
//       Element* totalConta;
//       Currency soma;
//   protected:
//       void reportStart() override { soma = {}; }
//   };
//
// Besides: Element::colored() for the font colour, Band::background for a
// shaded band, Band::child() for a band printed right after its parent,
// Group::keepTogether, and CompositeReport (report/CompositeReport.h) for
// several reports sent out as one document.
#include "report/Page.h"
#include "report/RowSource.h"

#include <QMarginsF>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin::report {

// The mask of an amount in Brazilian style: "1.234.567,89".
inline const QString kMascaraMoeda = QStringLiteral("#,##0.00");

struct PageSetup {
    QSizeF size{210, 297}; // mm, as the sheet is held
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm: left, top, right, bottom

    static PageSetup a4Portrait(double margin = 10);
    static PageSetup a4Landscape(double margin = 10);
    // A sheet with no margins: fields are placed from the sheet's corner.
    static PageSetup noMargins(QSizeF sizeMm, QPageLayout::Orientation o = QPageLayout::Portrait);
    double contentWidth() const { return size.width() - margins.left() - margins.right(); }
};

struct Element {
    enum class Kind { Text, Field, Expression, Image, Line, Frame, PageNumber, DateTime };
    Kind kind = Kind::Text;
    QRectF rect;   // mm within the band (a line: from topLeft to bottomRight)
    QString text;  // the text; PageNumber: pattern with %1 page, %2 pages of the
                   // section, %3 sheet number, %4 sheets; DateTime: QDateTime pattern
    QString field; // Field: column name
    QString mask;  // Field: display mask ("#,##0.00", "0000000", "dd/MM/yyyy")
    std::function<QString()> expression;
    Font font;
    int align = Qt::AlignLeft;
    bool wordWrap = false; // wraps to the width; the band stretches (and may split across pages)
    bool visible = true;
    QImage image;
    double penWidth = 0.2;
    QString name;
    // The layout's note of the last one-line text measured in this box (a
    // band's labels are the same on every page): the text, font and width,
    // and whether it fit without being cut.
    struct Medida {
        QString texto;
        Font fonte;
        double largura = -1;
        bool cabe = false;
    } medida;

    // Fluent setters for layout code.
    Element& withFont(const Font& f)
    {
        font = f;
        return *this;
    }
    Element& colored(const QColor& c)
    {
        font.color = c;
        return *this;
    }
    Element& aligned(int a)
    {
        align = a;
        return *this;
    }
    Element& right()
    {
        align = Qt::AlignRight;
        return *this;
    }
    Element& centered()
    {
        align = Qt::AlignHCenter;
        return *this;
    }
    Element& wrapped(bool w = true)
    {
        wordWrap = w;
        return *this;
    }
    Element& named(const QString& n)
    {
        name = n;
        return *this;
    }
    // Loads the picture from a file; a missing or unreadable file leaves it empty.
    Element& loadImage(const QString& path);
};

class Band {
public:
    explicit Band(double height = 0) : height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    double height;             // 0 hides the band (its handlers still run)
    bool enabled = true;       // a disabled band is skipped, handlers included
    bool forceNewPage = false; // starts a new page before every print of the band
    QColor background;         // fills the band across the page's width; invalid: none
    std::function<void(Band&)> beforePrint;
    std::function<void(Band&)> afterPrint;
    QString name;

    Element& text(double x, double y, double w, double h, const QString& text, const Font& f = {},
                  int align = Qt::AlignLeft);
    Element& field(double x, double y, double w, double h, const QString& column, const QString& mask = {},
                   const Font& f = {}, int align = Qt::AlignLeft);
    Element& expression(double x, double y, double w, double h, std::function<QString()> fn, const Font& f = {},
                        int align = Qt::AlignLeft);
    Element& image(double x, double y, double w, double h, const QImage& img = {});
    Element& line(double x1, double y1, double x2, double y2, double penWidth = 0.2);
    Element& frame(double x, double y, double w, double h, double penWidth = 0.2);
    Element& pageNumber(double x, double y, double w, double h, const QString& pattern = QStringLiteral("Página: %1"),
                        const Font& f = {}, int align = Qt::AlignRight);
    Element& dateTime(double x, double y, double w, double h,
                      const QString& pattern = QStringLiteral("dd/MM/yyyy hh:mm:ss"), const Font& f = {},
                      int align = Qt::AlignLeft);

    std::deque<Element>& elements() { return elements_; }
    // Whether the last print of this band produced output.
    bool printed() const { return printed_; }

    // The child band, made on first use: it prints right after this band,
    // every time this band is printed or hidden by a zero height (a
    // disabled band takes its child with it), on the same page when the two
    // fit on one. Its own handlers decide the rest.
    Band& child();
    Band* childBand() const { return child_.get(); }

private:
    friend class Report;
    std::deque<Element> elements_;
    std::unique_ptr<Band> child_;
    bool printed_ = false;
};

struct Group {
    std::function<QString(const Row&)> key;
    Band header;
    Band footer;
    bool startNewPage = false;      // the group begins on a new page
    bool repeatHeader = false;      // header printed again at the top of every page of the group
    bool restartPageNumber = false; // page numbers restart at 1 where the group begins
    // Header, rows and footer on one page: a group that does not fit in what
    // is left of the page begins on the next one (a group taller than a whole
    // page begins where it is).
    bool keepTogether = false;
};

// Text is measured on a device of the resolution the PDF writer sets
// text at, so layout and PDF agree on every width.
constexpr int kMeasureDpi = 1200;
const QImage& measureDevice();
// Text width and line height in mm, measured as the PDF writer measures them.
double textWidth(const QString& text, const Font& f);
double lineHeight(const Font& f);
// From the top of a line of text to its baseline, in mm.
double textAscent(const Font& f);
QStringList wrapText(const QString& text, const Font& f, double widthMm);
// A one-line text cut to the width with an ellipsis ("…"); unchanged when it fits.
QString elideText(const QString& text, const Font& f, double widthMm);
// The width a one-line, left-aligned element of the band may print in: up to
// the next element that starts to its right on the same line, never less
// than its own box. Layouts rely on this to keep a long description from
// running over the value columns.
double roomOnLine(const std::deque<Element>& elements, const Element& e);

class Report;
// Lays a report out again from the start (preview repaints, copies, parts).
using Preparer = std::function<Document()>;
// Takes each page as soon as it is laid out, in order; its page-number texts
// are not filled yet (Document::numberPages, fillPageNumbers).
using PageSink = std::function<void(Page&&)>;

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup page;
    Band pageHeader{0};
    Band title{0};        // first page only, under the page header
    Band columnHeader{0}; // every page
    Band detail{0};
    Band summary{0};
    Band pageFooter{0};
    bool headerOnFirstPage = true;
    bool footerOnLastPage = true;
    bool printIfEmpty = true;
    // The summary stays on the page of the last row: when it does not fit
    // under that row, the row goes on with it to the next page, so the
    // summary never stands alone under an empty column header.
    bool summaryWithLastRow = false;
    QString documentName;

    // Groups nest in the order they are added (outermost first).
    Group& addGroup(const QString& column);
    Group& addGroup(std::function<QString(const Row&)> key);
    std::deque<Group>& groups() { return groups_; }

    void setRows(std::shared_ptr<const RowSource> rows) { rows_ = std::move(rows); }
    const RowSource* rows() const { return rows_.get(); }

    // The row handlers and fields see: during a group footer, the last row of the group.
    const Row& row() const { return row_; }
    // Number printed on the page being laid out.
    int pageNumber() const { return pageNumber_; }
    // From a handler: the next band begins on a new page.
    void newPage() { pendingNewPage_ = true; }

    // Runs at the start of every prepare(), before reportStart() (the page
    // frame fills itself from the working context this way).
    void onStart(std::function<void()> fn) { startHooks_.push_back(std::move(fn)); }

    // Lays the report out from scratch: handlers run again on every call.
    Document prepare();
    // The same layout, handing each page to `sink` once the next one begins
    // (or the report ends), so only the page under way is held. Answers the
    // number of pages.
    int layOut(const PageSink& sink);

protected:
    // Report start and end handlers.
    virtual void reportStart() {}
    virtual void reportEnd() {}

private:
    struct Placed {
        std::vector<DrawOp> ops;
        double height = 0;
        bool splittable = false;
    };
    Placed layoutBand(Band& b);
    void flushHeld();
    void closeGroup(size_t level);
    bool printBand(Band& b, bool body);
    bool printBandNow(Band& b, bool body);
    void place(Placed& p, bool allowBreak);
    void startPage(bool restartNumber);
    void handOver();
    void finishPage(bool last);
    void printPageTop();
    double bottomLimit() const;
    double footerHeight() const;

    std::vector<std::function<void()>> startHooks_;
    std::deque<Group> groups_;
    std::shared_ptr<const RowSource> rows_;
    Row row_;

    // layout state
    const PageSink* sink_ = nullptr;
    std::optional<Page> page_; // the page under way
    Page* cur_ = nullptr;
    int pagesStarted_ = 0;
    size_t opsPerPage_ = 0; // ops of the page handed over last
    double y_ = 0;
    int pageNumber_ = 0;
    int section_ = 0;
    bool bodyOnPage_ = false;
    bool pendingNewPage_ = false;
    bool inPageTop_ = false;
    int openGroups_ = 0;
    double bodyTop_ = 0; // where the body begins on the current page
    // A keep-together group under way: its bands, laid out but not yet placed.
    struct Held {
        Placed placed;
        bool newPageFirst = false;
    };
    std::vector<Held> held_;
    int holding_ = -1;                           // level of that group; -1 when none
    static constexpr int kHoldingBand = 1 << 30; // holding a band with its children
};

inline Preparer preparerOf(Report& r)
{
    return [&r] { return r.prepare(); };
}

} // namespace tavrin::report
