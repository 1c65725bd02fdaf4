#include "office/XlsxReader.h"

#include <QFile>
#include <cstring>
#include <tuple>
#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <zip.h>

namespace tavrin::office {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw XlsxError(text.toStdString());
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

[[noreturn]] void grandeDemais(const std::string& name)
{
    fail(kMsgArquivoGrandeDemais.arg(QString::fromStdString(name)).arg(kTamanhoMaximoParte / (1024 * 1024)));
}

// One XML part of the archive, unpacked into a single buffer that the
// document is parsed in place from: the text is never copied a second time,
// and the buffer lives exactly as long as the document that points into it.
class XmlPart {
public:
    // Reads and parses `name`; false when the part is absent and not `required`.
    bool read(zip_t* z, const std::string& name, bool required = true);
    const pugi::xml_document& doc() const { return doc_; }

private:
    std::unique_ptr<char[]> buffer_;
    pugi::xml_document doc_;
};

bool XmlPart::read(zip_t* z, const std::string& name, bool required)
{
    const QString nome = QString::fromStdString(name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0) {
        if (!required)
            return false;
        fail(QStringLiteral("Planilha inválida: parte \"%1\" ausente.").arg(nome));
    }
    if (st.size == 0 && !required)
        return false;
    // The declared size is checked before anything is allocated for it.
    if (!(st.valid & ZIP_STAT_SIZE))
        fail(QStringLiteral("Planilha inválida: parte \"%1\" corrompida.").arg(nome));
    if (st.size > kTamanhoMaximoParte)
        grandeDemais(name);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen(z, name.c_str(), 0), zip_fclose);
    if (!f)
        fail(QStringLiteral("Planilha inválida: parte \"%1\" ilegível.").arg(nome));

    const std::size_t declarado = std::size_t(st.size);
    buffer_.reset(new char[declarado ? declarado : 1]);
    zip_uint64_t lidos = 0;
    while (lidos < declarado) {
        const zip_int64_t n = zip_fread(f.get(), buffer_.get() + lidos, declarado - lidos);
        if (n < 0)
            fail(QStringLiteral("Planilha inválida: parte \"%1\" corrompida.").arg(nome));
        if (n == 0)
            break;
        lidos += zip_uint64_t(n);
    }
    // A stream longer than its header says is inconsistent; what lies beyond
    // is counted, never kept, so a header that lies cannot slip past the limit.
    char resto[64 * 1024];
    for (zip_int64_t n; (n = zip_fread(f.get(), resto, sizeof resto)) != 0;) {
        if (n < 0)
            fail(QStringLiteral("Planilha inválida: parte \"%1\" corrompida.").arg(nome));
        lidos += zip_uint64_t(n);
        if (lidos > kTamanhoMaximoParte)
            grandeDemais(name);
    }
    if (lidos != declarado)
        fail(QStringLiteral("Planilha inválida: parte \"%1\" corrompida.").arg(nome));

    const pugi::xml_parse_result r = doc_.load_buffer_inplace(buffer_.get(), declarado);
    if (!r)
        fail(QStringLiteral("Planilha inválida: XML malformado em \"%1\" (%2).")
                 .arg(nome, QString::fromUtf8(r.description())));
    return true;
}

// Element names may carry a namespace prefix; compare the local part.
bool isNamed(const pugi::xml_node& n, const char* local)
{
    const char* nome = n.name();
    const char* dois = std::strchr(nome, ':');
    return std::strcmp(dois ? dois + 1 : nome, local) == 0;
}

pugi::xml_node child(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c : n.children())
        if (isNamed(c, local))
            return c;
    return {};
}

// Every <t> below a node (rich text runs), leaving phonetic hints out.
QString textOf(const pugi::xml_node& n)
{
    QString out;
    for (pugi::xml_node c : n.children()) {
        if (isNamed(c, "t"))
            out += QString::fromUtf8(c.text().get());
        else if (isNamed(c, "r"))
            out += textOf(c);
    }
    return out;
}

// "/xl/worksheets/sheet1.xml" or "worksheets/sheet1.xml" beside the workbook part.
std::string resolve(const std::string& base, const std::string& target)
{
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    const auto barra = base.rfind('/');
    std::string dir = barra == std::string::npos ? std::string() : base.substr(0, barra + 1);
    std::string t = target;
    while (t.rfind("../", 0) == 0) {
        t = t.substr(3);
        if (!dir.empty()) {
            dir.pop_back();
            const auto p = dir.rfind('/');
            dir = p == std::string::npos ? std::string() : dir.substr(0, p + 1);
        }
    }
    return dir + t;
}

std::map<std::string, std::string> relationships(zip_t* z, const std::string& part)
{
    const auto barra = part.rfind('/');
    const std::string dir = barra == std::string::npos ? std::string() : part.substr(0, barra + 1);
    const std::string file = barra == std::string::npos ? part : part.substr(barra + 1);
    const std::string relsName = dir + "_rels/" + file + ".rels";
    std::map<std::string, std::string> out;
    XmlPart rels;
    if (!rels.read(z, relsName, false))
        return out;
    for (pugi::xml_node r : child(rels.doc(), "Relationships").children())
        if (isNamed(r, "Relationship"))
            out[r.attribute("Id").value()] = resolve(part, r.attribute("Target").value());
    return out;
}

// A number as plain decimal text: 12345678909 rather than 1.2345678909E10.
QString numberText(const QString& raw)
{
    bool ok = false;
    const double d = raw.toDouble(&ok);
    if (!ok)
        return raw;
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

std::pair<int, int> parseCellReference(const QString& ref)
{
    int i = 0, column = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (column > 16384)
            break;
        ++i;
    }
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    if (i == 0 || column > 16384 || !ok || row < 1 || !ref.mid(i).front().isDigit())
        fail(QStringLiteral("Planilha inválida: referência de célula \"%1\" malformada.").arg(ref));
    return {row, column};
}

QString columnLetters(int column)
{
    QString out;
    for (; column > 0; column = (column - 1) / 26)
        out.prepend(QChar(u'A' + (column - 1) % 26));
    return out;
}

QString Sheet::text(int row, int column) const
{
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? QString() : it->second;
}

QString Sheet::text(const QString& ref) const
{
    const auto [row, column] = parseCellReference(ref);
    return text(row, column);
}

QStringList Workbook::sheetNames() const
{
    QStringList out;
    for (const Sheet& s : sheets_)
        out << s.name();
    return out;
}

const Sheet& Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        fail(QStringLiteral("A planilha não tem a folha %1.").arg(index + 1));
    return sheets_[std::size_t(index)];
}

Workbook Workbook::open(const QString& path)
{
    if (!QFile::exists(path))
        fail(QStringLiteral("Arquivo não encontrado: %1").arg(path));
    int erro = 0;
    ZipPtr z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    if (!z)
        fail(QStringLiteral("O arquivo %1 não é uma planilha Excel (.xlsx) válida.").arg(path));

    // The workbook part named by the package relationships (normally xl/workbook.xml).
    std::string wbPart = "xl/workbook.xml";
    {
        XmlPart rootRels;
        if (rootRels.read(z.get(), "_rels/.rels", false)) {
            for (pugi::xml_node r : child(rootRels.doc(), "Relationships").children())
                if (std::string(r.attribute("Type").value()).ends_with("/officeDocument"))
                    wbPart = resolve("", r.attribute("Target").value());
        }
    }
    XmlPart wbXml;
    wbXml.read(z.get(), wbPart);
    const pugi::xml_document& wb = wbXml.doc();
    const auto rels = relationships(z.get(), wbPart);

    std::vector<QString> shared;
    for (const auto& [id, target] : rels)
        if (target.find("sharedStrings") != std::string::npos) {
            XmlPart ss;
            ss.read(z.get(), target);
            for (pugi::xml_node si : child(ss.doc(), "sst").children())
                if (isNamed(si, "si"))
                    shared.push_back(textOf(si));
        }

    Workbook out;
    for (pugi::xml_node s : child(child(wb, "workbook"), "sheets").children()) {
        if (!isNamed(s, "sheet"))
            continue;
        std::string rid;
        for (pugi::xml_attribute a : s.attributes())
            if (std::string(a.name()).size() >= 3 && std::string(a.name()).ends_with(":id"))
                rid = a.value();
        const auto alvo = rels.find(rid);
        if (alvo == rels.end())
            fail(QStringLiteral("Planilha inválida: folha \"%1\" sem conteúdo.")
                     .arg(QString::fromUtf8(s.attribute("name").value())));
        Sheet sheet;
        sheet.name_ = QString::fromUtf8(s.attribute("name").value());
        XmlPart folha;
        folha.read(z.get(), alvo->second);
        int rowNo = 0;
        for (pugi::xml_node row : child(child(folha.doc(), "worksheet"), "sheetData").children()) {
            if (!isNamed(row, "row"))
                continue;
            rowNo = row.attribute("r") ? row.attribute("r").as_int() : rowNo + 1;
            if (rowNo < 1)
                fail(QStringLiteral("Planilha inválida: número de linha malformado."));
            int col = 0;
            for (pugi::xml_node c : row.children()) {
                if (!isNamed(c, "c"))
                    continue;
                int r = rowNo;
                if (c.attribute("r"))
                    std::tie(r, col) = parseCellReference(QString::fromUtf8(c.attribute("r").value()));
                else
                    ++col;
                const std::string type = c.attribute("t").value();
                const QString v = QString::fromUtf8(child(c, "v").text().get());
                QString text;
                if (type == "s") {
                    bool ok = false;
                    const int idx = v.toInt(&ok);
                    if (!ok || idx < 0 || std::size_t(idx) >= shared.size())
                        fail(QStringLiteral("Planilha inválida: texto compartilhado %1 inexistente.").arg(v));
                    text = shared[std::size_t(idx)];
                } else if (type == "inlineStr") {
                    text = textOf(child(c, "is"));
                } else if (type == "str" || type == "e" || type == "b") {
                    text = v;
                } else {
                    text = numberText(v);
                }
                if (!text.isEmpty()) {
                    sheet.cells_[{r, col}] = text;
                    sheet.lastRow_ = std::max(sheet.lastRow_, r);
                }
            }
        }
        out.sheets_.push_back(std::move(sheet));
    }
    if (out.sheets_.empty())
        fail(QStringLiteral("Planilha inválida: nenhuma folha encontrada."));
    return out;
}

} // namespace tavrin::office
