#include "report/PdfWriter.h"

#include "report/Report.h"
#include "report/TrueTypeFont.h"

#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QPageSize>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <zlib.h>

namespace tavrin::report {

QPageLayout sheetLayout(const Page& p)
{
    // Page sizes are kept as the sheet is held; QPageSize wants portrait.
    QSizeF s = p.size;
    if (p.orientation == QPageLayout::Landscape)
        s.transpose();
    return QPageLayout(QPageSize(s, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch), p.orientation,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

constexpr double kPtPorMm = 72.0 / 25.4;
// Texts that need Qt's layout are laid out on the layout's measuring
// device; their positions come back in its pixels.
constexpr double kMmPorPixel = 25.4 / kMeasureDpi;

// A page's bytes as they are written: appending is most of the writing of
// a page, so it is a plain copy into room kept from page to page.
class Conteudo {
public:
    void append(const char* p, qsizetype n)
    {
        if (n <= 0)
            return;
        if (n_ + n > qsizetype(buf_.size()))
            buf_.resize(size_t(std::max(2 * (n_ + n), qsizetype(4096))));
        std::memcpy(buf_.data() + n_, p, size_t(n));
        n_ += n;
    }
    // A literal: its length known where it is written.
    template <size_t N>
    Conteudo& operator+=(const char (&s)[N])
    {
        append(s, qsizetype(N - 1));
        return *this;
    }
    Conteudo& operator+=(char c)
    {
        append(&c, 1);
        return *this;
    }
    Conteudo& operator+=(const QByteArray& b)
    {
        append(b.constData(), b.size());
        return *this;
    }
    // The bytes so far; the next page starts empty with the same room.
    QByteArray tomar()
    {
        QByteArray out(buf_.data(), n_);
        n_ = 0;
        return out;
    }

private:
    std::vector<char> buf_;
    qsizetype n_ = 0;
};

// Rounded half away from zero, as std::llround, without the library call
// (a page writes hundreds of numbers): x - trunc(x) is exact.
long long arredondado(double x)
{
    long long t = static_cast<long long>(x);
    const double resto = x - double(t);
    if (resto >= 0.5)
        ++t;
    else if (resto <= -0.5)
        --t;
    return t;
}

// A number as the page description wants it: at most three decimals,
// no exponent, followed by a blank.
template <class Saida>
void numero(Saida& out, double v)
{
    long long m = arredondado(v * 1000);
    char buf[32];
    char* fim = buf + sizeof buf;
    char* p = fim;
    *--p = ' ';
    const bool negativo = m < 0;
    if (negativo)
        m = -m;
    int frac = int(m % 1000);
    if (frac) {
        int casas = 3;
        while (frac % 10 == 0) {
            frac /= 10;
            --casas;
        }
        while (casas--) {
            *--p = char('0' + frac % 10);
            frac /= 10;
        }
        *--p = '.';
    }
    long long inteiro = m / 1000;
    do {
        *--p = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro);
    if (negativo)
        *--p = '-';
    out.append(p, fim - p);
}

template <class Saida>
void hex4(Saida& out, quint32 g)
{
    static const char d[] = "0123456789ABCDEF";
    const char c[4] = {d[(g >> 12) & 15], d[(g >> 8) & 15], d[(g >> 4) & 15], d[g & 15]};
    out.append(c, 4);
}

void cor(Conteudo& out, const QColor& c, const char* op)
{
    numero(out, c.redF());
    numero(out, c.greenF());
    numero(out, c.blueF());
    out.append(op, qsizetype(std::strlen(op)));
    out += '\n';
}

// The compressor of the file's streams: one deflate state for the whole
// file, reset for each stream (a page's stream is a few kilobytes, so
// making and freeing the state for every page cost more than compressing
// it). A reset state writes the same bytes as a fresh one.
class Compressor {
public:
    Compressor() { pronto_ = deflateInit(&z_, Z_BEST_SPEED) == Z_OK; }
    ~Compressor()
    {
        if (pronto_)
            deflateEnd(&z_);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Empty when the data could not be compressed.
    QByteArray operator()(const QByteArray& dados)
    {
        if (!pronto_ || deflateReset(&z_) != Z_OK)
            return {};
        QByteArray out(qsizetype(deflateBound(&z_, uLong(dados.size()))), Qt::Uninitialized);
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
        z_.avail_in = uInt(dados.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = uInt(out.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END)
            return {};
        out.resize(qsizetype(z_.total_out));
        return out;
    }

private:
    z_stream z_{};
    bool pronto_ = false;
};

// The file's bytes. Objects are numbered as the pages are laid out and
// are written in that order by a second thread, which also deflates their
// streams, while the layout of the next pages goes on: the bytes are those
// of a writer doing both in turn.
class Gravador {
public:
    explicit Gravador(QIODevice& out) : out_(out), linha_([this] { trabalhar(); }) {}
    ~Gravador() { parar(); }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    void bruto(QByteArray b) { pedir({0, Tipo::Bruto, {}, std::move(b)}); }
    void objeto(int id, QByteArray corpo) { pedir({id, Tipo::Objeto, {}, std::move(corpo)}); }
    void fluxo(int id, QByteArray dicionario, QByteArray dados, bool comprimido)
    {
        // With the thread behind, the caller deflates the stream itself
        // rather than wait for room.
        if (comprimido && pendentes_ >= kPendentes / 2) {
            pedir({id, Tipo::FluxoComprimido, std::move(dicionario), comprimirAqui_(dados)});
            return;
        }
        pedir({id, comprimido ? Tipo::Fluxo : Tipo::FluxoCru, std::move(dicionario), std::move(dados)});
    }

    // Waits until everything asked is written; after it, the positions
    // and the count are final and the file is the caller's again.
    void parar()
    {
        entregar();
        {
            const std::lock_guard l(m_);
            fim_ = true;
        }
        tem_.notify_one();
        if (linha_.joinable())
            linha_.join();
    }
    // Whether every byte so far was written (a failure shows up within a
    // few pages of the one that met it).
    bool ok() const { return ok_; }
    qint64 escritos() const { return escritos_; }
    // By object number; -1 for an object not written.
    const std::vector<qint64>& posicoes() const { return posicoes_; }
    // Only once stopped.
    void escrever(const QByteArray& b)
    {
        if (!ok_)
            return;
        if (out_.write(b) != b.size())
            ok_ = false;
        escritos_ += b.size();
    }

private:
    enum class Tipo { Bruto, Objeto, Fluxo, FluxoCru, FluxoComprimido };
    struct Pedido {
        int id = 0;
        Tipo tipo = Tipo::Bruto;
        QByteArray dicionario, dados;
    };
    // Requests go over in lots (a page makes two): one lock and at most one
    // wake-up a lot, not a pair of system calls a page. At most
    // `kPendentes` wait; when half as many do, the caller deflates.
    static constexpr size_t kLote = 16;
    static constexpr size_t kPendentes = 4 * kLote;

    void pedir(Pedido p)
    {
        lote_.push_back(std::move(p));
        if (lote_.size() >= kLote)
            entregar();
    }

    void entregar()
    {
        if (lote_.empty())
            return;
        bool acordar = false;
        {
            std::unique_lock l(m_);
            if (fila_.size() + lote_.size() > kPendentes) {
                esperandoVaga_ = true;
                cheio_.wait(l, [this] { return fila_.size() + lote_.size() <= kPendentes; });
                esperandoVaga_ = false;
            }
            for (Pedido& p : lote_)
                fila_.push_back(std::move(p));
            pendentes_ = fila_.size();
            acordar = dormindo_;
        }
        lote_.clear();
        if (acordar)
            tem_.notify_one();
    }

    // Each side wakes the other only when it sleeps.
    void trabalhar()
    {
        std::deque<Pedido> vez;
        for (;;) {
            bool acordar = false;
            {
                std::unique_lock l(m_);
                if (fila_.empty() && !fim_) {
                    dormindo_ = true;
                    tem_.wait(l, [this] { return !fila_.empty() || fim_; });
                    dormindo_ = false;
                }
                if (fila_.empty())
                    return;
                vez.swap(fila_);
                pendentes_ = 0;
                acordar = esperandoVaga_;
            }
            if (acordar)
                cheio_.notify_one();
            for (const Pedido& p : vez)
                gravar(p);
            vez.clear();
        }
    }

    void abrirObjeto(int id)
    {
        if (size_t(id) >= posicoes_.size())
            posicoes_.resize(size_t(id) + 1, -1);
        posicoes_[size_t(id)] = escritos_;
        escrever(QByteArray::number(id) + " 0 obj\n");
    }

    void gravar(const Pedido& p)
    {
        switch (p.tipo) {
        case Tipo::Bruto:
            escrever(p.dados);
            return;
        case Tipo::Objeto:
            abrirObjeto(p.id);
            escrever(p.dados + "\nendobj\n");
            return;
        case Tipo::Fluxo:
        case Tipo::FluxoCru:
        case Tipo::FluxoComprimido: {
            const bool comprimido = p.tipo != Tipo::FluxoCru;
            const QByteArray d = p.tipo == Tipo::Fluxo ? comprimir_(p.dados) : p.dados;
            abrirObjeto(p.id);
            escrever("<<" + p.dicionario + (comprimido ? " /Filter /FlateDecode" : "") + " /Length " +
                     QByteArray::number(d.size()) + ">>\nstream\n");
            escrever(d);
            escrever("\nendstream\nendobj\n");
            return;
        }
        }
    }

    QIODevice& out_;
    std::atomic<bool> ok_ = true;
    qint64 escritos_ = 0;
    std::vector<qint64> posicoes_{-1};
    Compressor comprimir_;     // the thread's
    Compressor comprimirAqui_; // the caller's
    std::vector<Pedido> lote_; // the caller's, not yet handed over
    std::mutex m_;
    std::condition_variable tem_, cheio_;
    std::deque<Pedido> fila_;
    // What the thread has not taken yet, read by the caller without the lock.
    std::atomic<size_t> pendentes_ = 0;
    bool fim_ = false;
    bool dormindo_ = false;      // the thread waits for a request
    bool esperandoVaga_ = false; // the caller waits for room
    // Last: it starts once everything above is in place.
    std::thread linha_;
};

// A text string of the document information: UTF-16 with its mark, in hex.
QByteArray textoPdf(const QString& s)
{
    QByteArray out = "<FEFF";
    for (const QChar c : s)
        hex4(out, c.unicode());
    return out + '>';
}

// One font of the document, read at one pixel per font unit so its
// advances are in the font's own units.
struct FontePdf {
    QRawFont raw;
    double unidades = 1000; // per em
    int indice = 0;         // resource name /F<indice>
    bool contornosTrueType = false;
    std::vector<bool> usados;
    std::vector<double> avancos;
    QHash<quint32, QString> textos; // glyph → the text it stands for

    struct Caractere {
        quint32 glifo = 0;
        double avanco = 0;
        bool lido = false;
        // The glyph as the page's text strings write it: its two bytes in a
        // literal string, a parenthesis, backslash or carriage return escaped.
        char bytes[4] = {};
        int nBytes = 0;
    };
    // Latin text and the common punctuation and symbols (the reports' own
    // texts, the ellipsis of a cut text) are set from this table without
    // layout: the Latin blocks up to the combining marks, then U+2000-U+21FF.
    std::array<Caractere, 0x500> latinos{};
    static int posicao(char16_t u)
    {
        // Controls, the soft hyphen, combining marks and other scripts, and
        // the invisible format characters of U+200B-U+200F, U+2028-U+202E
        // and U+2060-U+206F need the text layout.
        if (u < 0x300)
            return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD ? -1 : u;
        if (u < 0x2000 || u >= 0x2200 || (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) ||
            (u >= 0x2060 && u <= 0x206F))
            return -1;
        return 0x300 + (u - 0x2000);
    }

    void usar(quint32 g, const QString& texto)
    {
        if (g >= usados.size()) {
            usados.resize(g + 1, false);
            avancos.resize(g + 1, 0);
        }
        if (usados[g])
            return;
        usados[g] = true;
        QPointF a;
        raw.advancesForGlyphIndexes(&g, &a, 1, QRawFont::UseDesignMetrics);
        avancos[g] = a.x();
        if (!texto.isEmpty())
            textos.insert(g, texto);
    }

    const Caractere& latino(char16_t u, int posicao)
    {
        Caractere& c = latinos[size_t(posicao)];
        if (!c.lido) {
            const QChar ch(u);
            int n = 1;
            raw.glyphIndexesForChars(&ch, 1, &c.glifo, &n);
            if (n != 1)
                c.glifo = 0;
            if (c.glifo) {
                usar(c.glifo, QString(ch));
                c.avanco = avancos[c.glifo];
                for (const int b : {int(c.glifo >> 8) & 0xFF, int(c.glifo) & 0xFF}) {
                    if (b == '(' || b == ')' || b == '\\')
                        c.bytes[c.nBytes++] = '\\';
                    if (b == '\r') {
                        c.bytes[c.nBytes++] = '\\';
                        c.bytes[c.nBytes++] = 'r';
                        continue;
                    }
                    c.bytes[c.nBytes++] = char(b);
                }
            }
            c.lido = true;
        }
        return c;
    }
};

} // namespace

struct PdfWriter::Impl {
    QString titulo;
    Gravador gravador;
    int objetos = 4; // the last number given; 1-4 are fixed below
    static constexpr int kCatalogo = 1, kPaginas = 2, kRecursos = 3, kInfo = 4;
    std::vector<int> paginas;
    std::vector<std::unique_ptr<FontePdf>> fontes;
    QHash<QString, FontePdf*> fontesPorNome;
    // The report's fonts as last used: a page uses a handful.
    struct FonteRelatorio {
        Font font;
        FontePdf* pdf;
        double ascenteMm;
        double pixels;       // its size in whole pixels of the layout's device, as Qt sets it
        QByteArray abertura; // "BT /F<n> <size> Tf ": how a text in it starts
    };
    std::vector<FonteRelatorio> fontesRelatorio;
    QHash<qint64, int> imagens; // picture → its number in `idsImagens`
    std::vector<int> idsImagens;

    // The page under way.
    Conteudo conteudo;
    double alturaPt = 0;
    QColor preenchimento;
    double espessura = -1;
    QByteArray glifos;

    Impl(QIODevice& o, const QString& t) : titulo(t), gravador(o) {}

    int novoObjeto() { return ++objetos; }

    void objeto(int id, QByteArray corpo) { gravador.objeto(id, std::move(corpo)); }

    void fluxo(int id, QByteArray dicionario, QByteArray dados, bool comprimido = true)
    {
        gravador.fluxo(id, std::move(dicionario), std::move(dados), comprimido);
    }

    FontePdf& fonteDe(const QRawFont& raw)
    {
        const QString chave = raw.familyName() + '|' + raw.styleName() + '|' + QString::number(raw.weight()) + '|' +
                              QString::number(int(raw.style()));
        if (FontePdf* f = fontesPorNome.value(chave))
            return *f;
        auto f = std::make_unique<FontePdf>();
        f->raw = raw;
        f->unidades = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 1000;
        f->raw.setPixelSize(f->unidades);
        f->indice = int(fontes.size());
        f->contornosTrueType = !raw.fontTable("loca").isEmpty() && !raw.fontTable("glyf").isEmpty();
        fontes.push_back(std::move(f));
        fontesPorNome.insert(chave, fontes.back().get());
        return *fontes.back();
    }

    FonteRelatorio& fonteDe(const Font& font)
    {
        for (FonteRelatorio& f : fontesRelatorio)
            if (f.font == font)
                return f;
        FontePdf& pdf = fonteDe(QRawFont::fromFont(font.qfont()));
        const double pixels = std::round(font.points * kMeasureDpi / 72.0);
        QByteArray abertura = "BT /F" + QByteArray::number(pdf.indice) + ' ';
        numero(abertura, pixels * kMmPorPixel * kPtPorMm);
        abertura += "Tf ";
        fontesRelatorio.push_back({font, &pdf, textAscent(font), pixels, abertura});
        return fontesRelatorio.back();
    }

    void corPreenchimento(const QColor& c)
    {
        if (c.rgb() == preenchimento.rgb() && preenchimento.isValid())
            return;
        preenchimento = c;
        cor(conteudo, c, "rg");
    }

    void ponto(double xMm, double yMm)
    {
        numero(conteudo, xMm * kPtPorMm);
        numero(conteudo, alturaPt - yMm * kPtPorMm);
    }

    void caixa(const QRectF& r)
    {
        ponto(r.x(), r.bottom());
        numero(conteudo, r.width() * kPtPorMm);
        numero(conteudo, r.height() * kPtPorMm);
        conteudo += "re ";
    }

    void texto(const DrawOp& op)
    {
        if (op.text.isEmpty())
            return;
        corPreenchimento(op.font.color);
        const int h = op.align & Qt::AlignHorizontal_Mask;
        FonteRelatorio& fr = fonteDe(op.font);
        if (!(h & ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) && fr.pdf->contornosTrueType &&
            textoSimples(op, fr, h))
            return;
        textoPorLayout(op, h, fr);
    }

    // A text every character of which the report font sets by itself:
    // one run of glyphs at the baseline, one ascent below the box's top.
    bool textoSimples(const DrawOp& op, const FonteRelatorio& fr, int h)
    {
        FontePdf& f = *fr.pdf;
        // Its room is kept from text to text: a page sets dozens of them.
        glifos.resize(op.text.size() * 4);
        char* const inicio = glifos.data();
        char* g = inicio;
        double avanco = 0;
        for (const QChar c : op.text) {
            const int at = FontePdf::posicao(c.unicode());
            if (at < 0)
                return false;
            const FontePdf::Caractere& ch = f.latino(c.unicode(), at);
            if (!ch.glifo)
                return false;
            std::memcpy(g, ch.bytes, 4);
            g += ch.nBytes;
            avanco += ch.avanco;
        }
        const double larguraMm = avanco / f.unidades * fr.pixels * kMmPorPixel;
        double x = op.rect.x();
        if (h & Qt::AlignRight)
            x = op.rect.right() - larguraMm;
        else if (h & Qt::AlignHCenter)
            x = op.rect.x() + (op.rect.width() - larguraMm) / 2;
        conteudo += fr.abertura;
        ponto(x, op.rect.y() + fr.ascenteMm);
        conteudo += "Td (";
        conteudo.append(inicio, g - inicio);
        conteudo += ") Tj ET\n";
        return true;
    }

    // Anything else is laid out by Qt, which picks fallback fonts and
    // shapes scripts; its glyphs are then placed one by one.
    void textoPorLayout(const DrawOp& op, int h, const FonteRelatorio& fr)
    {
        QTextLayout layout(op.text, op.font.qfont(), &measureDevice());
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opcao);
        layout.beginLayout();
        QTextLine linha = layout.createLine();
        if (linha.isValid())
            linha.setLineWidth(1e7);
        layout.endLayout();
        if (!linha.isValid())
            return;
        const double larguraMm = linha.naturalTextWidth() * kMmPorPixel;
        double x0 = op.rect.x();
        if (h & Qt::AlignRight)
            x0 = op.rect.right() - larguraMm;
        else if (h & Qt::AlignHCenter)
            x0 = op.rect.x() + (op.rect.width() - larguraMm) / 2;
        // A one-line text keeps the report font's baseline, whatever other
        // fonts its line borrows; a text in a box (tabs, justified) sits
        // on its line as laid out.
        const bool naCaixa = (h & ~(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) || op.text.contains(u'\t');
        const double y0 = op.rect.y() + (naCaixa ? 0 : fr.ascenteMm - linha.ascent() * kMmPorPixel);
        // A letter and its combining accent may come out as one glyph: the
        // composed letters are candidates too.
        const QList<uint> caracteres = op.text.toUcs4() + op.text.normalized(QString::NormalizationForm_C).toUcs4();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> gs = run.glyphIndexes();
            const QList<QPointF> ps = run.positions();
            FontePdf& f = fonteDe(raw);
            if (!f.contornosTrueType) {
                desenharContornos(raw, gs, ps, x0, y0);
                continue;
            }
            // The text of each glyph: the characters the run's font maps to it.
            QHash<quint32, QString> deGlifo;
            for (const uint c : caracteres) {
                const QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
                const QList<quint32> g = raw.glyphIndexesForString(s);
                if (g.size() == 1 && !deGlifo.contains(g[0]))
                    deGlifo.insert(g[0], s);
            }
            conteudo += "BT /F" + QByteArray::number(f.indice) + ' ';
            numero(conteudo, raw.pixelSize() * kMmPorPixel * kPtPorMm);
            conteudo += "Tf\n";
            for (qsizetype i = 0; i < gs.size() && i < ps.size(); ++i) {
                f.usar(gs[i], deGlifo.value(gs[i]));
                conteudo += "1 0 0 1 ";
                ponto(x0 + ps[i].x() * kMmPorPixel, y0 + ps[i].y() * kMmPorPixel);
                conteudo += "Tm <";
                hex4(conteudo, gs[i]);
                conteudo += "> Tj\n";
            }
            conteudo += "ET\n";
        }
    }

    // Glyphs of a font that cannot travel in the file, drawn as shapes.
    void desenharContornos(const QRawFont& raw, const QList<quint32>& gs, const QList<QPointF>& ps, double x0,
                           double y0)
    {
        for (qsizetype i = 0; i < gs.size() && i < ps.size(); ++i) {
            const QPainterPath path = raw.pathForGlyph(gs[i]);
            const auto em = [&](const QPointF& p) {
                ponto(x0 + (ps[i].x() + p.x()) * kMmPorPixel, y0 + (ps[i].y() + p.y()) * kMmPorPixel);
            };
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element el = path.elementAt(e);
                if (el.isMoveTo()) {
                    em(el);
                    conteudo += "m ";
                } else if (el.isLineTo()) {
                    em(el);
                    conteudo += "l ";
                } else if (el.isCurveTo() && e + 2 < path.elementCount()) {
                    em(el);
                    em(path.elementAt(e + 1));
                    em(path.elementAt(e + 2));
                    conteudo += "c ";
                    e += 2;
                }
            }
            if (path.elementCount())
                conteudo += "f\n";
        }
    }

    void traco(const DrawOp& op)
    {
        const double w = op.penWidth * kPtPorMm;
        if (w != espessura) {
            espessura = w;
            numero(conteudo, w);
            conteudo += "w\n";
        }
        if (op.kind == DrawOp::Kind::Line) {
            ponto(op.rect.left(), op.rect.top());
            conteudo += "m ";
            ponto(op.rect.right(), op.rect.bottom());
            conteudo += "l S\n";
        } else {
            caixa(op.rect);
            conteudo += "S\n";
        }
    }

    void imagem(const DrawOp& op)
    {
        if (op.image.isNull())
            return;
        // Kept in proportion, centred in its box.
        const QRectF box = op.rect;
        const QSizeF s = QSizeF(op.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF alvo(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2, s.width(),
                          s.height());
        int indice = imagens.value(op.image.cacheKey(), -1);
        if (indice < 0) {
            indice = escreverImagem(op.image);
            imagens.insert(op.image.cacheKey(), indice);
        }
        conteudo += "q ";
        numero(conteudo, alvo.width() * kPtPorMm);
        conteudo += "0 0 ";
        numero(conteudo, alvo.height() * kPtPorMm);
        ponto(alvo.x(), alvo.bottom());
        conteudo += "cm /I" + QByteArray::number(indice) + " Do Q\n";
    }

    int escreverImagem(const QImage& imagem)
    {
        const QImage rgba = imagem.convertToFormat(QImage::Format_RGBA8888);
        const bool alfa = imagem.hasAlphaChannel();
        QByteArray rgb, mascara;
        rgb.reserve(qsizetype(rgba.width()) * rgba.height() * 3);
        for (int y = 0; y < rgba.height(); ++y) {
            const uchar* l = rgba.constScanLine(y);
            for (int x = 0; x < rgba.width(); ++x) {
                rgb.append(reinterpret_cast<const char*>(l + x * 4), 3);
                if (alfa)
                    mascara += char(l[x * 4 + 3]);
            }
        }
        const QByteArray tamanho =
            " /Width " + QByteArray::number(rgba.width()) + " /Height " + QByteArray::number(rgba.height());
        int idMascara = 0;
        if (alfa) {
            idMascara = novoObjeto();
            fluxo(idMascara,
                  "/Type /XObject /Subtype /Image" + tamanho + " /ColorSpace /DeviceGray /BitsPerComponent 8", mascara);
        }
        const int id = novoObjeto();
        fluxo(id,
              "/Type /XObject /Subtype /Image" + tamanho + " /ColorSpace /DeviceRGB /BitsPerComponent 8" +
                  (alfa ? " /SMask " + QByteArray::number(idMascara) + " 0 R" : QByteArray()),
              rgb);
        idsImagens.push_back(id);
        return int(idsImagens.size()) - 1;
    }

    bool pagina(const Page& page)
    {
        const QRectF folha = sheetLayout(page).fullRectPoints();
        alturaPt = folha.height();
        preenchimento = QColor();
        espessura = -1;
        // Lines end square and join bevelled, as the report's pens draw them.
        conteudo += "2 J 2 j\n";
        for (const DrawOp& op : page.ops) {
            switch (op.kind) {
            case DrawOp::Kind::Text:
                texto(op);
                break;
            case DrawOp::Kind::Line:
            case DrawOp::Kind::Frame:
                traco(op);
                break;
            case DrawOp::Kind::Fill:
                corPreenchimento(op.fill);
                caixa(op.rect);
                conteudo += "f\n";
                break;
            case DrawOp::Kind::Image:
                imagem(op);
                break;
            }
        }
        const int idConteudo = novoObjeto();
        // The page's bytes go to the writing thread; the next page reuses
        // their room.
        fluxo(idConteudo, {}, conteudo.tomar());
        const int id = novoObjeto();
        QByteArray corpo = "<</Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ";
        numero(corpo, folha.width());
        numero(corpo, folha.height());
        corpo += "] /Contents " + QByteArray::number(idConteudo) + " 0 R>>";
        objeto(id, std::move(corpo));
        paginas.push_back(id);
        return gravador.ok();
    }

    void escreverFonte(const FontePdf& f, int id)
    {
        const QByteArray nome = '/' + postScriptName(f.raw);
        const double escala = 1000 / f.unidades;
        const QByteArray arquivo = trueTypeSubset(f.raw, f.usados);
        const int idArquivo = novoObjeto(), idDescritor = novoObjeto(), idCid = novoObjeto(), idUnicode = novoObjeto();
        fluxo(idArquivo, " /Length1 " + QByteArray::number(arquivo.size()), arquivo);

        QByteArray caixaFonte = "[0 0 1000 1000]";
        if (const auto caixa = trueTypeBox(f.raw)) {
            caixaFonte = "[";
            for (const int v : *caixa)
                caixaFonte += QByteArray::number(qRound(v * escala)) + ' ';
            caixaFonte[caixaFonte.size() - 1] = ']';
        }
        const bool italica = f.raw.style() != QFont::StyleNormal;
        objeto(idDescritor, "<</Type /FontDescriptor /FontName " + nome + " /Flags " + (italica ? "96" : "32") +
                                " /FontBBox " + caixaFonte + " /ItalicAngle " + (italica ? "-12" : "0") + " /Ascent " +
                                QByteArray::number(qRound(f.raw.ascent() * escala)) + " /Descent " +
                                QByteArray::number(-qRound(f.raw.descent() * escala)) + " /CapHeight " +
                                QByteArray::number(qRound(f.raw.capHeight() * escala)) + " /StemV 80 /FontFile2 " +
                                QByteArray::number(idArquivo) + " 0 R>>");

        // Widths of the glyphs used, in runs of consecutive numbers.
        QByteArray larguras = "[";
        for (size_t g = 0; g < f.usados.size();) {
            if (!f.usados[g]) {
                ++g;
                continue;
            }
            larguras += QByteArray::number(qulonglong(g)) + " [";
            for (; g < f.usados.size() && f.usados[g]; ++g)
                larguras += QByteArray::number(qRound(f.avancos[g] * escala)) + ' ';
            larguras += "] ";
        }
        larguras += ']';
        objeto(idCid, "<</Type /Font /Subtype /CIDFontType2 /BaseFont " + nome +
                          " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor " +
                          QByteArray::number(idDescritor) + " 0 R /DW 0 /W " + larguras + " /CIDToGIDMap /Identity>>");

        QByteArray mapa = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<quint32, QString>> pares;
        for (auto it = f.textos.constBegin(); it != f.textos.constEnd(); ++it)
            pares.emplace_back(it.key(), it.value());
        std::sort(pares.begin(), pares.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < pares.size(); i += 100) {
            const size_t n = std::min<size_t>(100, pares.size() - i);
            mapa += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
            for (size_t k = i; k < i + n; ++k) {
                mapa += '<';
                hex4(mapa, pares[k].first);
                mapa += "> <";
                for (const QChar c : pares[k].second)
                    hex4(mapa, c.unicode());
                mapa += ">\n";
            }
            mapa += "endbfchar\n";
        }
        mapa += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        fluxo(idUnicode, {}, mapa);

        objeto(id, "<</Type /Font /Subtype /Type0 /BaseFont " + nome + " /Encoding /Identity-H /DescendantFonts [" +
                       QByteArray::number(idCid) + " 0 R] /ToUnicode " + QByteArray::number(idUnicode) + " 0 R>>");
    }

    bool terminar()
    {
        QByteArray recursos = "<</ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
        for (const auto& f : fontes) {
            if (!f->contornosTrueType)
                continue;
            const int id = novoObjeto();
            escreverFonte(*f, id);
            recursos += "/F" + QByteArray::number(f->indice) + ' ' + QByteArray::number(id) + " 0 R ";
        }
        recursos += ">> /XObject <<";
        for (size_t i = 0; i < idsImagens.size(); ++i)
            recursos += "/I" + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(idsImagens[i]) + " 0 R ";
        recursos += ">>>>";
        objeto(kRecursos, recursos);
        QByteArray filhas = "<</Type /Pages /Kids [";
        for (const int p : paginas)
            filhas += QByteArray::number(p) + " 0 R ";
        filhas += "] /Count " + QByteArray::number(qulonglong(paginas.size())) + ">>";
        objeto(kPaginas, filhas);
        objeto(kCatalogo, "<</Type /Catalog /Pages 2 0 R>>");
        objeto(kInfo, "<</Creator " + textoPdf(QStringLiteral("TAVRIN")) + " /Title " + textoPdf(titulo) + ">>");

        gravador.parar();
        const std::vector<qint64>& posicoes = gravador.posicoes();
        if (posicoes.size() != size_t(objetos) + 1)
            return false;
        const qint64 xref = gravador.escritos();
        QByteArray indice = "xref\n0 " + QByteArray::number(qulonglong(posicoes.size())) + "\n0000000000 65535 f \n";
        for (size_t i = 1; i < posicoes.size(); ++i) {
            if (posicoes[i] < 0)
                return false;
            indice += QByteArray::number(posicoes[i]).rightJustified(10, '0') + " 00000 n \n";
        }
        indice += "trailer\n<</Size " + QByteArray::number(qulonglong(posicoes.size())) +
                  " /Root 1 0 R /Info 4 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        gravador.escrever(indice);
        return gravador.ok();
    }
};

PdfWriter::PdfWriter(QIODevice& out, const QString& title) : d_(std::make_unique<Impl>(out, title))
{
    d_->gravador.bruto("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::addPage(const Page& page)
{
    return d_->pagina(page);
}

bool PdfWriter::finish()
{
    return !d_->paginas.empty() && d_->terminar();
}

int PdfWriter::pages() const
{
    return int(d_->paginas.size());
}

} // namespace tavrin::report
