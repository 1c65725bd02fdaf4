#include "report/Report.h"

#include "core/Currency.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QFontMetricsF>
#include <QImageReader>
#include <QStringTokenizer>

namespace tavrin::report {

namespace {

constexpr double kMmPerPx = 25.4 / kMeasureDpi;

// A font's metrics on the measuring device with the advance of each Latin
// character, made once per font: a long report measures hundreds of
// thousands of texts in a handful of fonts.
struct Medidas {
    Font font;
    QFontMetricsF fm;
    std::array<double, 0x180> avancos; // negative: not read yet
    explicit Medidas(const Font& f) : font(f), fm(f.qfont(), &measureDevice()) { avancos.fill(-1); }

    // The advance of a character the PDF writer sets from the font's glyph
    // table (report/PdfWriter.h); nullopt for any other.
    std::optional<double> avanco(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= avancos.size() || (u >= 0x7F && u < 0xA0) || u == 0xAD)
            return std::nullopt;
        if (avancos[u] < 0)
            avancos[u] = fm.horizontalAdvance(c);
        return avancos[u];
    }

    // The text's width in device units as Qt lays it out and the PDF
    // writer sets it, glyph after glyph (kerning is off); nullopt when a
    // character is outside the table. The advances are Qt's own, in its
    // 1/64 pixel steps, so the sum is exact.
    std::optional<double> largura(QStringView text)
    {
        double soma = 0;
        for (const QChar c : text) {
            const auto a = avanco(c);
            if (!a)
                return std::nullopt;
            soma += *a;
        }
        return soma;
    }
};

Medidas& medidasDe(const Font& f)
{
    thread_local std::vector<std::unique_ptr<Medidas>> feitas;
    for (const auto& m : feitas)
        if (m->font == f)
            return *m;
    if (feitas.size() >= 64)
        feitas.clear();
    feitas.push_back(std::make_unique<Medidas>(f));
    return *feitas.back();
}

} // namespace

const QImage& measureDevice()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

double textWidth(const QString& text, const Font& f)
{
    return medidasDe(f).fm.horizontalAdvance(text) * kMmPerPx;
}

double lineHeight(const Font& f)
{
    return medidasDe(f).fm.height() * kMmPerPx;
}

double textAscent(const Font& f)
{
    return medidasDe(f).fm.ascent() * kMmPerPx;
}

QStringList wrapText(const QString& text, const Font& f, double widthMm)
{
    QStringList out;
    Medidas& m = medidasDe(f);
    const QFontMetricsF& fm = m.fm;
    const double width = widthMm / kMmPerPx;
    // A line's glyph sum (`soma`, kept as the line grows) is its width as
    // Qt lays it out (see Medidas::largura): only a line with a character
    // outside the table is shaped.
    const auto cabe = [&](std::optional<double> soma, const auto& texto) {
        if (soma)
            return *soma <= width;
        return fm.horizontalAdvance(texto()) <= width;
    };
    const std::optional<double> espaco = m.avanco(QLatin1Char(' '));
    for (const QStringView para : QStringTokenizer(text, u'\n')) {
        QString line;
        std::optional<double> somaLinha = 0.0;
        for (const QStringView palavra : QStringTokenizer(para, u' ', Qt::SkipEmptyParts)) {
            const std::optional<double> somaPalavra = m.largura(palavra);
            std::optional<double> soma = somaPalavra;
            if (!line.isEmpty())
                soma = somaLinha && espaco && somaPalavra ? std::optional<double>(*somaLinha + *espaco + *somaPalavra)
                                                          : std::nullopt;
            const auto tentativa = [&] {
                return line.isEmpty() ? palavra.toString() : QString(line + u' ').append(palavra);
            };
            if (cabe(soma, tentativa)) {
                if (!line.isEmpty())
                    line += u' ';
                line += palavra;
                somaLinha = soma;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the column is cut where it overflows.
            QString word = palavra.toString();
            while (word.size() > 1 && !cabe(m.largura(word), [&word] { return word; })) {
                int n = word.size() - 1;
                while (n > 1 && fm.horizontalAdvance(word.left(n)) > width)
                    --n;
                out << word.left(n);
                word = word.mid(n);
            }
            somaLinha = m.largura(word);
            line = std::move(word);
        }
        out << line;
    }
    return out;
}

QString elideText(const QString& text, const Font& f, double widthMm)
{
    if (widthMm >= std::numeric_limits<double>::max() / 2)
        return text; // nothing to its right
    Medidas& m = medidasDe(f);
    const double width = widthMm / kMmPerPx;
    const auto soma = m.largura(text);
    if (!soma)
        return m.fm.elidedText(text, Qt::ElideRight, width);
    // Qt's own rule, without shaping the text: in Qt's 1/64 pixel steps, a
    // text that fits or of one character stays whole; else it keeps the
    // characters up to the one that reaches the room left beside the
    // ellipsis (the font's own, else three dots), that one excluded.
    const double w = std::trunc(width * 64) / 64;
    if (*soma <= w || text.size() <= 1)
        return text;
    const QChar reticencias(0x2026);
    const bool temReticencias = m.fm.inFont(reticencias);
    const QString sufixo = temReticencias ? QString(reticencias) : QStringLiteral("...");
    const double disponivel =
        w - (temReticencias ? m.fm.horizontalAdvance(reticencias) : 3 * m.fm.horizontalAdvance(QLatin1Char('.')));
    if (disponivel < 0)
        return {};
    double atual = 0;
    qsizetype pos = 0, proximo = 0;
    do {
        pos = proximo++;
        atual += *m.avanco(text[pos]);
    } while (proximo < text.size() && atual < disponivel);
    return text.left(pos) + sufixo;
}

namespace {

// Whether elideText() keeps `text` whole in a box `widthMm` wide, known
// without shaping it: a text that fits its own box fits the room beside it.
bool fitsUnelided(const QString& text, const Font& f, double widthMm)
{
    const auto soma = medidasDe(f).largura(text);
    return soma && *soma <= std::trunc(widthMm / kMmPerPx * 64) / 64;
}

// fitsUnelided() for the element's own box, answered from its note when
// the text, font and width are the ones measured last.
bool cabeNaCaixa(Element& e, const QString& text)
{
    Element::Medida& m = e.medida;
    if (m.largura != e.rect.width() || m.texto != text || !(m.fonte == e.font)) {
        m.cabe = fitsUnelided(text, e.font, e.rect.width());
        m.texto = text;
        m.fonte = e.font;
        m.largura = e.rect.width();
    }
    return m.cabe;
}

} // namespace

double roomOnLine(const std::deque<Element>& elements, const Element& e)
{
    const double inicio = e.rect.x();
    double fim = std::numeric_limits<double>::max();
    for (const Element& o : elements) {
        if (&o == &e || !o.visible)
            continue;
        switch (o.kind) {
        case Element::Kind::Text:
            if (o.text.isEmpty())
                continue;
            break;
        case Element::Kind::Field:
        case Element::Kind::Expression:
        case Element::Kind::DateTime:
        case Element::Kind::PageNumber:
        case Element::Kind::Image:
            break;
        case Element::Kind::Line:
        case Element::Kind::Frame:
            continue;
        }
        // On the same line: the boxes share some height.
        const bool mesmaLinha = o.rect.top() < e.rect.bottom() - 1e-6 && e.rect.top() < o.rect.bottom() - 1e-6;
        if (mesmaLinha && o.rect.x() > inicio + 1e-6)
            fim = std::min(fim, o.rect.x());
    }
    if (fim == std::numeric_limits<double>::max())
        return std::numeric_limits<double>::max();
    return std::max(e.rect.width(), fim - inicio - 0.5);
}

PageSetup PageSetup::a4Portrait(double m)
{
    return {{210, 297}, QPageLayout::Portrait, {m, m, m, m}};
}

PageSetup PageSetup::a4Landscape(double m)
{
    return {{297, 210}, QPageLayout::Landscape, {m, m, m, m}};
}

PageSetup PageSetup::noMargins(QSizeF s, QPageLayout::Orientation o)
{
    return {s, o, {0, 0, 0, 0}};
}

Element& Element::loadImage(const QString& path)
{
    image = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    return *this;
}

static Element& addElement(std::deque<Element>& els, Element::Kind k, double x, double y, double w, double h,
                           const Font& f, int align)
{
    Element& e = els.emplace_back();
    e.kind = k;
    e.rect = QRectF(x, y, w, h);
    e.font = f;
    e.align = align;
    return e;
}

Element& Band::text(double x, double y, double w, double h, const QString& t, const Font& f, int align)
{
    Element& e = addElement(elements_, Element::Kind::Text, x, y, w, h, f, align);
    e.text = t;
    return e;
}

Element& Band::field(double x, double y, double w, double h, const QString& column, const QString& mask, const Font& f,
                     int align)
{
    Element& e = addElement(elements_, Element::Kind::Field, x, y, w, h, f, align);
    e.field = column;
    e.mask = mask;
    e.name = column;
    return e;
}

Element& Band::expression(double x, double y, double w, double h, std::function<QString()> fn, const Font& f, int align)
{
    Element& e = addElement(elements_, Element::Kind::Expression, x, y, w, h, f, align);
    e.expression = std::move(fn);
    return e;
}

Element& Band::image(double x, double y, double w, double h, const QImage& img)
{
    Element& e = addElement(elements_, Element::Kind::Image, x, y, w, h, {}, 0);
    e.image = img;
    return e;
}

Element& Band::line(double x1, double y1, double x2, double y2, double pen)
{
    Element& e = addElement(elements_, Element::Kind::Line, x1, y1, x2 - x1, y2 - y1, {}, 0);
    e.penWidth = pen;
    return e;
}

Element& Band::frame(double x, double y, double w, double h, double pen)
{
    Element& e = addElement(elements_, Element::Kind::Frame, x, y, w, h, {}, 0);
    e.penWidth = pen;
    return e;
}

Element& Band::pageNumber(double x, double y, double w, double h, const QString& pattern, const Font& f, int align)
{
    Element& e = addElement(elements_, Element::Kind::PageNumber, x, y, w, h, f, align);
    e.text = pattern;
    return e;
}

Element& Band::dateTime(double x, double y, double w, double h, const QString& pattern, const Font& f, int align)
{
    Element& e = addElement(elements_, Element::Kind::DateTime, x, y, w, h, f, align);
    e.text = pattern;
    return e;
}

Band& Band::child()
{
    if (!child_) {
        child_ = std::make_unique<Band>();
        child_->name = name + QStringLiteral("Child");
    }
    return *child_;
}

Report::Report()
{
    pageHeader.name = QStringLiteral("pageHeader");
    title.name = QStringLiteral("title");
    columnHeader.name = QStringLiteral("columnHeader");
    detail.name = QStringLiteral("detail");
    summary.name = QStringLiteral("summary");
    pageFooter.name = QStringLiteral("pageFooter");
}

Report::~Report() = default;

Group& Report::addGroup(const QString& column)
{
    return addGroup([column](const Row& r) { return r.text(column); });
}

Group& Report::addGroup(std::function<QString(const Row&)> key)
{
    Group& g = groups_.emplace_back();
    g.key = std::move(key);
    g.header.name = QStringLiteral("groupHeader%1").arg(groups_.size());
    g.footer.name = QStringLiteral("groupFooter%1").arg(groups_.size());
    return g;
}

double Report::footerHeight() const
{
    // The page footer with its child bands sits on the bottom margin.
    double h = 0;
    for (const Band* b = &pageFooter; b && b->enabled; b = b->childBand())
        h += std::max(0.0, b->height);
    return h;
}

double Report::bottomLimit() const
{
    return page.size.height() - page.margins.bottom() - footerHeight();
}

Report::Placed Report::layoutBand(Band& b)
{
    Placed p;
    p.height = b.height;
    p.ops.reserve(b.elements_.size() + (b.background.isValid() ? 1 : 0));
    const double x0 = page.margins.left();
    for (Element& e : b.elements_) {
        if (!e.visible)
            continue;
        // Made where it stays: a page of a form lays out a hundred of them.
        DrawOp& op = p.ops.emplace_back();
        op.name = e.name;
        op.font = e.font;
        op.align = e.align;
        op.rect = e.rect.translated(x0, 0);
        op.penWidth = e.penWidth;
        QString text;
        switch (e.kind) {
        case Element::Kind::Line:
            op.kind = DrawOp::Kind::Line;
            continue;
        case Element::Kind::Frame:
            op.kind = DrawOp::Kind::Frame;
            continue;
        case Element::Kind::Image:
            if (e.image.isNull()) {
                p.ops.pop_back();
                continue;
            }
            op.kind = DrawOp::Kind::Image;
            op.image = e.image;
            continue;
        case Element::Kind::Text:
            text = e.text;
            break;
        case Element::Kind::Field: {
            const db::Value v = row_[e.field];
            text = formatValue(v, e.mask);
            if (v.type() == db::Value::Type::Money)
                op.amountRaw = v.asCurrency().raw();
            break;
        }
        case Element::Kind::Expression:
            text = e.expression ? e.expression() : QString();
            break;
        case Element::Kind::DateTime:
            text = QDateTime::currentDateTime().toString(e.text);
            break;
        case Element::Kind::PageNumber:
            op.name = e.name.isEmpty() ? QStringLiteral("#page") : e.name;
            op.pagePattern = e.text;
            continue;
        }
        op.kind = DrawOp::Kind::Text;
        // Most texts are one line: they go as they are, without a list of lines.
        const bool umaLinha = !e.wordWrap && !text.contains(u'\n');
        const QStringList lines = umaLinha     ? QStringList()
                                  : e.wordWrap ? wrapText(text, e.font, e.rect.width())
                                               : text.split('\n');
        if (umaLinha || lines.size() == 1) {
            op.text = umaLinha ? std::move(text) : lines.front();
            // A left-aligned text stops before the next column.
            if (!e.wordWrap && (e.align & Qt::AlignHorizontal_Mask & ~Qt::AlignLeft) == 0 && !cabeNaCaixa(e, op.text))
                op.text = elideText(op.text, e.font, roomOnLine(b.elements_, e));
            continue;
        }
        // One op a line, each a copy of this one.
        const DrawOp base = std::move(op);
        p.ops.pop_back();
        const double lh = lineHeight(e.font);
        for (int i = 0; i < lines.size(); ++i) {
            DrawOp& l = p.ops.emplace_back(base);
            l.text = lines[i];
            l.rect = QRectF(base.rect.x(), base.rect.y() + i * lh, base.rect.width(), lh);
        }
        const double needed = e.rect.y() + lines.size() * lh;
        if (needed > p.height) {
            p.height = needed;
            p.splittable = true;
        }
    }
    if (b.background.isValid()) {
        DrawOp fill;
        fill.kind = DrawOp::Kind::Fill;
        fill.rect = QRectF(x0, 0, page.contentWidth(), p.height);
        fill.fill = b.background;
        fill.name = b.name;
        p.ops.insert(p.ops.begin(), fill); // behind the band's elements
    }
    return p;
}

void Report::place(Placed& p, bool allowBreak)
{
    for (;;) {
        const double room = bottomLimit() - y_;
        if (!allowBreak || p.height <= room + 1e-6)
            break;
        if (!p.splittable) {
            if (!bodyOnPage_)
                break; // a fresh page already: print it as it is
            finishPage(false);
            startPage(false);
            continue;
        }
        // A stretched band: put on this page what fits, carry the rest over.
        double cut = room;
        std::vector<DrawOp> here, rest;
        double firstRest = p.height;
        for (const auto& op : p.ops) {
            if (op.kind == DrawOp::Kind::Fill && op.rect.top() < cut && op.rect.bottom() > cut + 1e-6) {
                // A background goes on under both parts of the band.
                DrawOp top = op, bottom = op;
                top.rect.setBottom(cut);
                bottom.rect.setTop(cut);
                here.push_back(top);
                rest.push_back(bottom);
                firstRest = std::min(firstRest, cut);
                continue;
            }
            if (op.rect.bottom() <= cut + 1e-6)
                here.push_back(op);
            else {
                rest.push_back(op);
                firstRest = std::min(firstRest, op.rect.top());
            }
        }
        if (here.empty() && bodyOnPage_) {
            finishPage(false);
            startPage(false);
            continue;
        }
        if (here.empty())
            break; // nothing fits even on a fresh page
        for (auto& op : here) {
            op.rect.translate(0, y_);
            cur_->ops.push_back(std::move(op));
        }
        for (auto& op : rest)
            op.rect.translate(0, -firstRest);
        p.ops = std::move(rest);
        p.height -= firstRest;
        bodyOnPage_ = true;
        finishPage(false);
        startPage(false);
    }
    // The band is placed once: its ops move onto the page.
    for (auto& op : p.ops) {
        op.rect.translate(0, y_);
        cur_->ops.push_back(std::move(op));
    }
    y_ += p.height;
}

bool Report::printBand(Band& b, bool body)
{
    if (b.child_ && b.enabled && body && !inPageTop_ && holding_ < 0) {
        // A band and its children go on one page together when they fit on one.
        holding_ = kHoldingBand;
        const bool printed = printBandNow(b, body);
        flushHeld();
        return printed;
    }
    return printBandNow(b, body);
}

bool Report::printBandNow(Band& b, bool body)
{
    b.printed_ = false;
    if (!b.enabled)
        return false;
    if (b.beforePrint)
        b.beforePrint(b);
    if (b.enabled && b.height > 0 && body && !inPageTop_ && holding_ >= 0) {
        // Inside a keep-together group: placed when the group ends.
        held_.push_back({layoutBand(b), pendingNewPage_ || b.forceNewPage});
        pendingNewPage_ = false;
        b.printed_ = true;
    } else if (b.enabled && b.height > 0) {
        if (body && !inPageTop_ && bodyOnPage_ && (pendingNewPage_ || b.forceNewPage)) {
            finishPage(false);
            startPage(false);
        }
        if (body && !inPageTop_)
            pendingNewPage_ = false;
        Placed p = layoutBand(b);
        place(p, body && !inPageTop_);
        if (body)
            bodyOnPage_ = true;
        b.printed_ = true;
    }
    if (b.afterPrint)
        b.afterPrint(b);
    const bool printed = b.printed_;
    if (b.child_)
        printBandNow(*b.child_, body);
    return printed;
}

void Report::flushHeld()
{
    std::vector<Held> held = std::move(held_);
    held_.clear();
    holding_ = -1;
    double total = 0;
    for (const Held& h : held)
        total += h.placed.height;
    const bool fitsHere = total <= bottomLimit() - y_ + 1e-6;
    const bool fitsOnAPage = total <= bottomLimit() - bodyTop_ + 1e-6;
    if (!fitsHere && fitsOnAPage && bodyOnPage_) {
        finishPage(false);
        startPage(false);
    }
    for (Held& h : held) {
        if (h.newPageFirst && bodyOnPage_) {
            finishPage(false);
            startPage(false);
        }
        place(h.placed, true);
        bodyOnPage_ = true;
    }
}

void Report::handOver()
{
    if (page_) {
        opsPerPage_ = page_->ops.size();
        (*sink_)(std::move(*page_));
        page_.reset();
    }
    cur_ = nullptr;
}

void Report::startPage(bool restartNumber)
{
    handOver();
    Page& pg = page_.emplace();
    // The pages of a report hold about as many ops as the one before.
    pg.ops.reserve(opsPerPage_);
    ++pagesStarted_;
    cur_ = &pg;
    pg.size = page.size;
    pg.orientation = page.orientation;
    if (restartNumber || pagesStarted_ == 1) {
        ++section_;
        pageNumber_ = 1;
    } else {
        ++pageNumber_;
    }
    pg.number = pageNumber_;
    pg.section = section_;
    y_ = page.margins.top();
    bodyOnPage_ = false;
    printPageTop();
    bodyTop_ = y_;
}

void Report::printPageTop()
{
    inPageTop_ = true;
    const bool first = pagesStarted_ == 1;
    if (!first || headerOnFirstPage)
        printBand(pageHeader, false);
    if (first)
        printBand(title, false);
    printBand(columnHeader, false);
    // Groups under way reprint their headers when they ask for it.
    for (int i = 0; i < openGroups_ && i < int(groups_.size()); ++i)
        if (groups_[size_t(i)].repeatHeader)
            printBand(groups_[size_t(i)].header, false);
    inPageTop_ = false;
}

void Report::finishPage(bool last)
{
    if (!cur_)
        return;
    if (!last || footerOnLastPage) {
        const double saveY = y_;
        y_ = bottomLimit();
        inPageTop_ = true;
        printBand(pageFooter, false);
        inPageTop_ = false;
        y_ = saveY;
    }
}

void Report::closeGroup(size_t g)
{
    printBand(groups_[g].footer, true);
    if (holding_ == int(g)) {
        // Pages begun while placing the group repeat its header when asked.
        openGroups_ = int(g) + 1;
        flushHeld();
    }
    openGroups_ = int(g);
}

Document Report::prepare()
{
    Document out;
    layOut([&out](Page&& p) { out.pages.push_back(std::move(p)); });
    // Page numbers and page counts, now that every page is known.
    out.numberPages();
    out.pages.shrink_to_fit();
    return out;
}

int Report::layOut(const PageSink& sink)
{
    sink_ = &sink;
    page_.reset();
    cur_ = nullptr;
    pagesStarted_ = 0;
    opsPerPage_ = 0;
    pageNumber_ = 0;
    section_ = 0;
    pendingNewPage_ = false;
    openGroups_ = 0;
    held_.clear();
    holding_ = -1;
    row_ = Row(rows_.get(), -1);
    // Rows are asked for in order: a cursor reads them as the pages fill.
    const auto hasRow = [this](int i) { return rows_ && rows_->hasRow(i); };
    const bool empty = !hasRow(0);
    if (!empty)
        row_ = Row(rows_.get(), 0);

    for (auto& hook : startHooks_)
        hook();
    reportStart();
    if (empty && !printIfEmpty) {
        reportEnd();
        sink_ = nullptr;
        return 0;
    }
    startPage(true);

    std::vector<QString> keys(groups_.size());
    int n = 0;
    for (; hasRow(n); ++n) {
        const int i = n;
        Row r(rows_.get(), i);
        size_t breakLevel = groups_.size();
        for (size_t g = 0; g < groups_.size(); ++g) {
            QString k = groups_[g].key(r);
            if (i == 0 || k != keys[g]) {
                breakLevel = std::min(breakLevel, g);
            }
            keys[g] = k;
        }
        if (i == 0)
            breakLevel = 0;
        if (i > 0) {
            row_ = Row(rows_.get(), i - 1);
            for (size_t g = groups_.size(); g-- > breakLevel;)
                closeGroup(g);
        }
        row_ = r;
        for (size_t g = breakLevel; g < groups_.size(); ++g) {
            Group& grp = groups_[g];
            if (holding_ >= 0) {
                // Inside a keep-together group the page breaks wait for its placing.
                if (grp.startNewPage)
                    pendingNewPage_ = true;
            } else if (grp.startNewPage && bodyOnPage_) {
                finishPage(false);
                startPage(grp.restartPageNumber);
            } else if (grp.restartPageNumber && i > 0) {
                // begins at the top of a page already: that page becomes number 1
                if (!bodyOnPage_) {
                    ++section_;
                    pageNumber_ = 1;
                    cur_->number = 1;
                    cur_->section = section_;
                } else {
                    finishPage(false);
                    startPage(true);
                }
            }
            if (grp.keepTogether && holding_ < 0)
                holding_ = int(g);
            printBand(grp.header, true);
            openGroups_ = int(g) + 1;
        }
        // The last row is held, and placed with the summary.
        if (summaryWithLastRow && summary.enabled && summary.height > 0 && holding_ < 0 && !hasRow(i + 1))
            holding_ = kHoldingBand;
        printBand(detail, true);
    }
    if (n > 0) {
        row_ = Row(rows_.get(), n - 1);
        for (size_t g = groups_.size(); g-- > 0;)
            closeGroup(g);
    }
    printBand(summary, true);
    if (holding_ == kHoldingBand)
        flushHeld();
    finishPage(true);
    reportEnd();
    handOver();
    sink_ = nullptr;
    return pagesStarted_;
}

} // namespace tavrin::report
