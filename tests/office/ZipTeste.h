#pragma once
// The parts of a workbook as the tests look at them: every entry unpacked,
// one part replaced or added, and the calculation chain Excel writes beside
// the formulas (libxlsxwriter writes none), added to a built workbook.
#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace tavrin::test {

// Every entry of the archive, unpacked, by name (empty when unreadable).
inline std::map<std::string, std::string> partesZip(const QString& caminho)
{
    std::map<std::string, std::string> out;
    int erro = 0;
    zip_t* z = zip_open(caminho.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
    if (!z)
        return out;
    for (zip_int64_t i = 0, n = zip_get_num_entries(z, 0); i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        std::string dados(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, dados.data(), st.size);
            zip_fclose(f);
        }
        out[st.name] = std::move(dados);
    }
    zip_discard(z);
    return out;
}

// Replaces (or adds) the parts given, the others kept.
inline bool trocarPartesZip(const QString& caminho, const std::map<std::string, std::string>& partes)
{
    int erro = 0;
    zip_t* z = zip_open(caminho.toLocal8Bit().constData(), 0, &erro);
    if (!z)
        return false;
    for (const auto& [nome, dados] : partes) {
        zip_source_t* s = zip_source_buffer(z, dados.data(), dados.size(), 0);
        if (zip_file_add(z, nome.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

inline void substituirTexto(std::string& em, const std::string& de, const std::string& para)
{
    const auto p = em.find(de);
    if (p != std::string::npos)
        em.replace(p, de.size(), para);
}

// Adds xl/calcChain.xml with the (sheetId, cell) entries, in order, as
// Excel writes it: the sheet named only where it changes.
inline bool acrescentarCadeiaCalculo(const QString& caminho, const std::vector<std::pair<int, std::string>>& celulas)
{
    std::map<std::string, std::string> p = partesZip(caminho);
    std::string cadeia = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<calcChain "
                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    int folha = 0;
    for (const auto& [id, ref] : celulas) {
        cadeia += "<c r=\"" + ref + "\"";
        if (id != folha)
            cadeia += " i=\"" + std::to_string(id) + "\"";
        folha = id;
        cadeia += "/>";
    }
    cadeia += "</calcChain>";
    std::string& rels = p["xl/_rels/workbook.xml.rels"];
    substituirTexto(rels, "</Relationships>",
                    "<Relationship Id=\"rIdCadeia\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
                    "Target=\"calcChain.xml\"/></Relationships>");
    std::string& tipos = p["[Content_Types].xml"];
    substituirTexto(tipos, "</Types>",
                    "<Override PartName=\"/xl/calcChain.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
                    "</Types>");
    return trocarPartesZip(
        caminho, {{"xl/calcChain.xml", cadeia}, {"xl/_rels/workbook.xml.rels", rels}, {"[Content_Types].xml", tipos}});
}

} // namespace tavrin::test
