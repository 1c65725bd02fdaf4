// The workbook reader: shared strings, numbers in plain form, cell
// references, several sheets, refusal of files that are not workbooks, and of
// small archives that unpack to far more than any real workbook.
#include "PlanilhaTeste.h"

#include "office/XlsxReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <zip.h>
#include <zlib.h>

using namespace tavrin::office;
using tavrin::test::escreverPlanilha;

namespace {

class Xlsx : public ::testing::Test {
protected:
    QString caminho(const char* nome) const { return dir_.filePath(QString::fromLatin1(nome)); }
    QTemporaryDir dir_;
};

TEST_F(Xlsx, ReadsTextsNumbersAndGapsAsWritten)
{
    // "#" forces a text cell: a CPF keeps its leading zeros.
    ASSERT_TRUE(escreverPlanilha(caminho("a.xlsx"), {{"CPF/CNPJ", "NOME", "CBO"},
                                                     {"#00052998224725", "JOSÉ DA SILVA", "12345678909"},
                                                     {"#11222333000181", "", "2.5"},
                                                     {},
                                                     {"#x", "ÚLTIMA"}}));
    const Workbook wb = Workbook::open(caminho("a.xlsx"));
    ASSERT_EQ(wb.sheetCount(), 1);
    const Sheet& s = wb.sheet(0);
    EXPECT_EQ(s.name(), "Plan1");
    EXPECT_EQ(s.text(1, 1), "CPF/CNPJ");
    EXPECT_EQ(s.text(2, 1), "00052998224725");
    EXPECT_EQ(s.text("B2"), "JOSÉ DA SILVA");
    EXPECT_EQ(s.text("C2"), "12345678909"); // a large whole number, not 1.23E10
    EXPECT_EQ(s.text("C3"), "2.5");
    EXPECT_EQ(s.text("B3"), "");
    EXPECT_EQ(s.text(4, 1), "");
    EXPECT_EQ(s.text("B5"), "ÚLTIMA");
    EXPECT_EQ(s.lastRow(), 5);
}

TEST_F(Xlsx, CellReferences)
{
    struct Caso {
        const char* ref;
        int linha, coluna;
    };
    for (const Caso& c :
         {Caso{"A1", 1, 1}, Caso{"Z9", 9, 26}, Caso{"AA10", 10, 27}, Caso{"xfd1048576", 1048576, 16384}}) {
        EXPECT_EQ(parseCellReference(QString::fromLatin1(c.ref)), std::make_pair(c.linha, c.coluna)) << c.ref;
        EXPECT_EQ(columnLetters(c.coluna), QString::fromLatin1(c.ref).toUpper().remove(QRegularExpression("[0-9]")));
    }
    for (const char* ruim : {"", "A", "1", "A0", "A-1", "XFE1", "1A", "A1B"})
        EXPECT_THROW(parseCellReference(QString::fromLatin1(ruim)), XlsxError) << ruim;
}

TEST_F(Xlsx, FilesThatAreNotWorkbooksAreRefusedClearly)
{
    ASSERT_TRUE(escreverPlanilha(caminho("bom.xlsx"), {{"A", "B"}, {"1", "2"}}));
    QFile bom(caminho("bom.xlsx"));
    ASSERT_TRUE(bom.open(QIODevice::ReadOnly));
    const QByteArray dados = bom.readAll();

    QFile cortado(caminho("cortado.xlsx"));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    cortado.write(dados.left(dados.size() / 2));
    cortado.close();
    QFile texto(caminho("texto.xlsx"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("CPF;NOME\n");
    texto.close();

    for (const char* nome : {"cortado.xlsx", "texto.xlsx", "inexistente.xlsx"}) {
        try {
            Workbook::open(caminho(nome));
            ADD_FAILURE() << nome << " was read";
        } catch (const XlsxError& e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
        }
    }
}

// A deflate stream of `blocos` MiB of spaces, built from one compressed MiB:
// each copy starts after a full flush, so it stands on its own and the copies
// can simply follow one another. The test never holds or deflates the whole.
struct Bomba {
    std::string bloco, fim;
    zip_uint64_t blocos, declarado;
    uLong crc = 0;
    zip_uint64_t posicao = 0;

    Bomba(zip_uint64_t mib, zip_uint64_t tamanhoDeclarado) : blocos(mib), declarado(tamanhoDeclarado)
    {
        const std::string espacos(1024 * 1024, ' ');
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::string saida(64 * 1024, '\0');
        const auto comprimir = [&](const std::string& entrada, int flush) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
            z.avail_in = uInt(entrada.size());
            z.next_out = reinterpret_cast<Bytef*>(saida.data());
            z.avail_out = uInt(saida.size());
            deflate(&z, flush);
            return saida.substr(0, saida.size() - z.avail_out);
        };
        bloco = comprimir(espacos, Z_FULL_FLUSH);
        fim = comprimir({}, Z_FINISH);
        deflateEnd(&z);
        const uLong crcBloco = crc32(0, reinterpret_cast<const Bytef*>(espacos.data()), uInt(espacos.size()));
        for (zip_uint64_t i = 0; i < blocos; ++i)
            crc = crc32_combine(crc, crcBloco, z_off_t(espacos.size()));
    }

    zip_uint64_t comprimido() const { return blocos * bloco.size() + fim.size(); }

    static zip_int64_t fonte(void* eu, void* dados, zip_uint64_t n, zip_source_cmd_t cmd)
    {
        auto* b = static_cast<Bomba*>(eu);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            b->posicao = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* saida = static_cast<char*>(dados);
            zip_uint64_t feito = 0;
            while (feito < n && b->posicao < b->comprimido()) {
                const bool noFim = b->posicao >= b->blocos * b->bloco.size();
                const std::string& parte = noFim ? b->fim : b->bloco;
                const zip_uint64_t dentro =
                    noFim ? b->posicao - b->blocos * b->bloco.size() : b->posicao % b->bloco.size();
                const zip_uint64_t k = std::min(n - feito, parte.size() - dentro);
                std::memcpy(saida + feito, parte.data() + dentro, k);
                feito += k;
                b->posicao += k;
            }
            return zip_int64_t(feito);
        }
        case ZIP_SOURCE_STAT: {
            // Already deflated: libzip stores it as it comes, with the size declared here.
            auto* st = static_cast<zip_stat_t*>(dados);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            st->size = b->declarado;
            st->comp_size = b->comprimido();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = zip_uint32_t(b->crc);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            std::memset(dados, 0, 2 * sizeof(int));
            return 2 * sizeof(int);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return 0;
        }
    }
};

const char* const kFolha = "xl/worksheets/sheet1.xml";

// A workbook whose one sheet unpacks to `mib` MiB and declares `declarado` bytes.
bool escreverBomba(const QString& caminho, zip_uint64_t mib, zip_uint64_t declarado)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return false;
    const auto texto = [&](const char* nome, const char* xml) {
        zip_source_t* s = zip_source_buffer(z, xml, std::strlen(xml), 0);
        return s && zip_file_add(z, nome, s, 0) >= 0;
    };
    Bomba bomba(mib, declarado);
    zip_source_t* folha = zip_source_function(z, &Bomba::fonte, &bomba);
    const bool ok =
        texto("xl/workbook.xml",
              "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Plan1\" r:id=\"rId1\"/></sheets></workbook>") &&
        texto("xl/_rels/workbook.xml.rels",
              "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>") &&
        folha && zip_file_add(z, kFolha, folha, 0) >= 0;
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

// What the archive's directory says the sheet unpacks to.
zip_uint64_t tamanhoDeclarado(const QString& caminho)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    zip_stat_t st;
    zip_stat_init(&st);
    const bool ok = z && zip_stat(z, kFolha, 0, &st) == 0;
    if (z)
        zip_discard(z);
    return ok ? st.size : 0;
}

qint64 picoMemoriaKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);)
        if (linha.rfind("VmHWM:", 0) == 0)
            return std::stoll(linha.substr(6));
    return -1;
}

// A few MB that unpack to 4 GiB are refused on the declared size, before any
// of it is unpacked; a header that declares a few bytes over a stream larger
// than the limit is refused while reading, keeping no more than it declared.
TEST_F(Xlsx, PartsThatUnpackPastTheLimitAreRefusedWithoutExhaustingMemory)
{
    const zip_uint64_t gib = 1024ull * 1024 * 1024;
    ASSERT_TRUE(escreverBomba(caminho("4gib.xlsx"), 4 * 1024, 4 * gib));
    const zip_uint64_t passaDoLimite = kTamanhoMaximoParte / (1024 * 1024) + 64;
    ASSERT_TRUE(escreverBomba(caminho("mente.xlsx"), passaDoLimite, 1000));
    ASSERT_EQ(tamanhoDeclarado(caminho("4gib.xlsx")), 4 * gib);
    ASSERT_EQ(tamanhoDeclarado(caminho("mente.xlsx")), 1000u);
    EXPECT_LT(QFile(caminho("4gib.xlsx")).size(), 8 * 1024 * 1024);

    for (const char* nome : {"4gib.xlsx", "mente.xlsx"}) {
        try {
            Workbook::open(caminho(nome));
            ADD_FAILURE() << nome << " was read";
        } catch (const XlsxError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("arquivo grande demais")) << nome << ": " << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(kFolha)) << e.what();
        }
    }
    const qint64 pico = picoMemoriaKb();
    std::printf("peak memory of the test process (VmHWM): %lld kB\n", pico);
    EXPECT_GT(pico, 0);
    EXPECT_LT(pico, 200 * 1024);
}

} // namespace
