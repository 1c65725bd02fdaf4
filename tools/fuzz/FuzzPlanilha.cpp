// fuzz-planilha: the workbook reader (.xlsx). An input that starts as a zip
// archive ("PK") is the workbook file itself, so the archive's directory and
// compressed streams are mutated. Any other input lists the workbook's parts
// as text, each after a line "--- name", and is packed into an archive first,
// so the mutations reach the XML of each part:
//
//   --- xl/workbook.xml
//   <workbook xmlns:r="r"><sheets><sheet name="F1" r:id="rId1"/></sheets></workbook>
//   --- xl/_rels/workbook.xml.rels
//   ...
//
// A workbook is read or refused with XlsxError; what it took stays under
// twice its budget; every cell of what was read can be asked for.
#include "Fuzz.h"

#include "office/XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>
#include <zip.h>

using namespace tavrin;
using namespace tavrin::office;

namespace {

struct Parte {
    std::string nome, conteudo;
};

std::vector<Parte> partes(const QByteArray& texto)
{
    std::vector<Parte> out;
    for (const QByteArray& linha : texto.split('\n')) {
        if (linha.startsWith("--- "))
            out.push_back({linha.mid(4).trimmed().toStdString(), {}});
        else if (!out.empty())
            out.back().conteudo.append(linha.constData(), std::size_t(linha.size())).push_back('\n');
    }
    return out;
}

// False when libzip refuses the parts (an empty or repeated name): nothing to read then.
bool empacotar(const QString& caminho, const std::vector<Parte>& ps)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return false;
    for (const Parte& p : ps) {
        zip_source_t* s = zip_source_buffer(z, p.conteudo.data(), p.conteudo.size(), 0);
        if (!s || zip_file_add(z, p.nome.c_str(), s, 0) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    static QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("entrada.xlsx"));
    const QByteArray entrada = fuzz::bytes(dados, tamanho);
    if (entrada.startsWith("PK")) {
        QFile f(caminho);
        fuzz::exigir(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(entrada) == entrada.size(),
                     QStringLiteral("não gravou %1").arg(caminho));
    } else if (!empacotar(caminho, partes(entrada))) {
        return 0;
    }
    UsoPlanilha uso;
    try {
        const Workbook wb = Workbook::open(caminho, &uso);
        fuzz::exigir(wb.sheetCount() > 0 && wb.sheetNames().size() == wb.sheetCount(),
                     QStringLiteral("planilha lida sem folhas"));
        for (int i = 0; i < wb.sheetCount(); ++i) {
            const Sheet& s = wb.sheet(i);
            const int ultima = s.lastRow();
            fuzz::exigir(ultima >= 0 && ultima <= 1048576, QStringLiteral("última linha %1").arg(ultima));
            for (int linha = std::max(1, ultima - 40); linha <= ultima + 1; ++linha)
                for (int coluna = 1; coluna <= 30; ++coluna)
                    s.text(linha, coluna);
        }
        try {
            wb.sheet(wb.sheetCount());
            fuzz::exigir(false, QStringLiteral("folha além da última"));
        } catch (const XlsxError&) {}
    } catch (const XlsxError&) {}
    fuzz::exigir(uso.memoriaPico < 2 * kOrcamentoBytesPlanilha,
                 QStringLiteral("leitura reteve %1 bytes").arg(uso.memoriaPico));
    return 0;
}
