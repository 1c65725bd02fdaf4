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
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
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
    for (const char* ruim : {"", "A", "1", "A0", "A-1", "XFE1", "1A", "A1B", "A1048577", "XFD1097152", "A2147483647"})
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

// A part made of a head, `vezes` copies of a block and a tail, deflated from
// one compressed copy of each: every piece ends with a full flush, so it
// stands on its own and the copies can simply follow one another. The test
// never holds or deflates the whole. The size declared in the archive is the
// real one unless given.
struct ParteRepetida {
    std::string cabeca, bloco, cauda; // deflated
    zip_uint64_t vezes, tamanho, declarado;
    uLong crc = 0;
    zip_uint64_t posicao = 0;

    ParteRepetida(const std::string& cabecaXml, const std::string& blocoXml, zip_uint64_t copias,
                  const std::string& caudaXml, std::optional<zip_uint64_t> tamanhoDeclarado = {})
        : vezes(copias),
          tamanho(cabecaXml.size() + copias * blocoXml.size() + caudaXml.size()),
          declarado(tamanhoDeclarado.value_or(tamanho))
    {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        const auto comprimir = [&](const std::string& entrada, int flush) {
            std::string out;
            char saida[64 * 1024];
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
            z.avail_in = uInt(entrada.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(saida);
                z.avail_out = sizeof saida;
                deflate(&z, flush);
                out.append(saida, sizeof saida - z.avail_out);
            } while (z.avail_out == 0);
            return out;
        };
        cabeca = comprimir(cabecaXml, Z_FULL_FLUSH);
        bloco = comprimir(blocoXml, Z_FULL_FLUSH);
        cauda = comprimir(caudaXml, Z_FINISH);
        deflateEnd(&z);
        const auto crcDe = [](const std::string& t) {
            return crc32(0, reinterpret_cast<const Bytef*>(t.data()), uInt(t.size()));
        };
        crc = crcDe(cabecaXml);
        const uLong crcBloco = crcDe(blocoXml);
        for (zip_uint64_t i = 0; i < vezes; ++i)
            crc = crc32_combine(crc, crcBloco, z_off_t(blocoXml.size()));
        crc = crc32_combine(crc, crcDe(caudaXml), z_off_t(caudaXml.size()));
    }

    zip_uint64_t comprimido() const { return cabeca.size() + vezes * bloco.size() + cauda.size(); }

    static zip_int64_t fonte(void* eu, void* dados, zip_uint64_t n, zip_source_cmd_t cmd)
    {
        auto* p = static_cast<ParteRepetida*>(eu);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            p->posicao = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* saida = static_cast<char*>(dados);
            zip_uint64_t feito = 0;
            const zip_uint64_t fimBlocos = p->cabeca.size() + p->vezes * p->bloco.size();
            while (feito < n && p->posicao < p->comprimido()) {
                const std::string* parte;
                zip_uint64_t dentro;
                if (p->posicao < p->cabeca.size()) {
                    parte = &p->cabeca;
                    dentro = p->posicao;
                } else if (p->posicao < fimBlocos) {
                    parte = &p->bloco;
                    dentro = (p->posicao - p->cabeca.size()) % p->bloco.size();
                } else {
                    parte = &p->cauda;
                    dentro = p->posicao - fimBlocos;
                }
                const zip_uint64_t k = std::min(n - feito, parte->size() - dentro);
                std::memcpy(saida + feito, parte->data() + dentro, k);
                feito += k;
                p->posicao += k;
            }
            return zip_int64_t(feito);
        }
        case ZIP_SOURCE_STAT: {
            // Already deflated: libzip stores it as it comes, with the size declared here.
            auto* st = static_cast<zip_stat_t*>(dados);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            st->size = p->declarado;
            st->comp_size = p->comprimido();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = zip_uint32_t(p->crc);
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
const char* const kTextos = "xl/sharedStrings.xml";

// A workbook of the given parts: small ones written as they are, large ones
// as repeated parts.
bool escreverPastaTrabalho(const QString& caminho, const std::vector<std::pair<const char*, std::string>>& pequenas,
                           const std::vector<std::pair<const char*, ParteRepetida*>>& grandes = {})
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return false;
    bool ok = true;
    for (const auto& [nome, xml] : pequenas) {
        zip_source_t* s = zip_source_buffer(z, xml.data(), xml.size(), 0);
        ok = ok && s && zip_file_add(z, nome, s, 0) >= 0;
    }
    for (const auto& [nome, parte] : grandes) {
        zip_source_t* s = zip_source_function(z, &ParteRepetida::fonte, parte);
        ok = ok && s && zip_file_add(z, nome, s, 0) >= 0;
    }
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

// The workbook part naming one sheet per relationship id given, and the
// relationships: rId1 to rId4 the sheet part (each written its own way), and
// the shared strings when the workbook has them.
std::vector<std::pair<const char*, std::string>> estrutura(const std::vector<const char*>& ids = {"rId1"},
                                                           bool comTextos = false)
{
    std::string folhas;
    for (std::size_t i = 0; i < ids.size(); ++i)
        folhas += "<sheet name=\"F" + std::to_string(i + 1) + "\" r:id=\"" + ids[i] + "\"/>";
    return {{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets>" + folhas + "</sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId3\" Target=\"../xl/./worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId4\" Target=\"worksheets/sheet1.xml\"/>" +
                 std::string(comTextos ? "<Relationship Id=\"rIdT\" Target=\"sharedStrings.xml\"/>" : "") +
                 "</Relationships>"}};
}

// A workbook whose one sheet unpacks to `mib` MiB of spaces and declares `declarado` bytes.
bool escreverBomba(const QString& caminho, zip_uint64_t mib, zip_uint64_t declarado)
{
    ParteRepetida folha("", std::string(1024 * 1024, ' '), mib, "", declarado);
    return escreverPastaTrabalho(caminho, estrutura(), {{kFolha, &folha}});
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
    const zip_uint64_t passaDoLimite = kOrcamentoBytesPlanilha / (1024 * 1024) + 64;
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

// Parts written by hand the ways the format allows: rows and cells out of
// order (the last of two cells in one place stands), rich text runs with a
// phonetic hint left out, inline and formula strings, booleans, numbers in
// exponent form, an empty shared string, prefixed element names, and one
// sheet part named by two sheets through two spellings of its path.
TEST_F(Xlsx, HandWrittenPartsAreReadAsExcelReadsThem)
{
    auto partes = estrutura({"rId1", "rId2"}, true);
    partes.push_back({kTextos, "<sst><si><t>simples</t></si>"
                               "<si><r><t>ri</t></r><r><rPr/><t>co</t></r><rPh><t>fonética</t></rPh></si>"
                               "<si><t></t></si></sst>"});
    partes.push_back({kFolha, "<x:worksheet><x:sheetData>"
                              "<x:row r=\"2\"><x:c r=\"B2\" t=\"s\"><x:v>1</x:v></x:c>"
                              "<x:c r=\"A2\" t=\"s\"><x:v>0</x:v></x:c></x:row>"
                              "<x:row r=\"1\"><x:c t=\"inlineStr\"><x:is><x:t>em linha</x:t></x:is></x:c>"
                              "<x:c t=\"b\"><x:v>1</x:v></x:c><x:c t=\"str\"><x:f>A1</x:f><x:v>fórmula</x:v></x:c>"
                              "<x:c><x:v>1.5E1</x:v></x:c><x:c><x:v>0.25</x:v></x:c></x:row>"
                              "<x:row r=\"3\"><x:c r=\"A3\"><x:v>1</x:v></x:c><x:c r=\"A3\"><x:v>2</x:v></x:c>"
                              "<x:c r=\"B3\" t=\"s\"><x:v>2</x:v></x:c></x:row>"
                              "</x:sheetData></x:worksheet>"});
    ASSERT_TRUE(escreverPastaTrabalho(caminho("mao.xlsx"), partes));
    UsoPlanilha uso;
    const Workbook wb = Workbook::open(caminho("mao.xlsx"), &uso);
    ASSERT_EQ(wb.sheetNames(), QStringList({"F1", "F2"}));
    const std::pair<const char*, const char*> celulas[] = {
        {"A1", "em linha"}, {"B1", "1"},    {"C1", "fórmula"}, {"D1", "15"}, {"E1", "0.25"},
        {"A2", "simples"},  {"B2", "rico"}, {"A3", "2"},       {"B3", ""},   {"Z9", ""},
    };
    for (int i = 0; i < 2; ++i) {
        const Sheet& s = wb.sheet(i);
        for (const auto& [ref, texto] : celulas)
            EXPECT_EQ(s.text(QString::fromLatin1(ref)), QString::fromUtf8(texto)) << ref;
        EXPECT_EQ(s.lastRow(), 3);
    }
    // The sheet part counts once per sheet that names it.
    EXPECT_GT(uso.bytes, 2 * partes.back().second.size());
}

// Faults inside the parts, each refused naming what is wrong; a document
// type (the way to an entity that expands a few bytes into gigabytes) is
// refused before any entity is read.
TEST_F(Xlsx, FaultsInsidePartsAreRefusedNamingThem)
{
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&c;</t></is></c></row>"
        "</sheetData></worksheet>";
    struct Caso {
        const char* nome;
        std::string folha;
        const char* texto;
    };
    const Caso casos[] = {
        {"dtd.xlsx", laughs, "declaração de tipo de documento em \"xl/worksheets/sheet1.xml\""},
        {"malformado.xlsx", "<worksheet><sheetData><row></sheetData>",
         "XML malformado em \"xl/worksheets/sheet1.xml\""},
        {"indice.xlsx", "<worksheet><sheetData><row><c t=\"s\"><v>5</v></c></row></sheetData></worksheet>",
         "texto compartilhado 5 inexistente"},
        {"referencia.xlsx", "<worksheet><sheetData><row><c r=\"1A\"><v>5</v></c></row></sheetData></worksheet>",
         "referência de célula \"1A\" malformada"},
        {"linha.xlsx", "<worksheet><sheetData><row r=\"x\"/></sheetData></worksheet>", "número de linha malformado"},
        // Past the last row a sheet has: a caller walking up to lastRow()
        // would walk billions of rows of a few bytes' file.
        {"alem.xlsx",
         "<worksheet><sheetData><row r=\"1048576\"><c r=\"XFD1097152\"><v>9</v></c></row></sheetData></worksheet>",
         "referência de célula \"XFD1097152\" malformada"},
        {"linha-alem.xlsx",
         "<worksheet><sheetData><row r=\"99999999999\"><c><v>9</v></c></row></sheetData></worksheet>",
         "linha além da última"},
        {"seguinte.xlsx",
         "<worksheet><sheetData><row r=\"1048576\"/><row><c><v>9</v></c></row></sheetData></worksheet>",
         "linha além da última"},
    };
    for (const Caso& c : casos) {
        auto partes = estrutura();
        partes.push_back({kFolha, c.folha});
        ASSERT_TRUE(escreverPastaTrabalho(caminho(c.nome), partes));
        try {
            Workbook::open(caminho(c.nome));
            ADD_FAILURE() << c.nome << " was read";
        } catch (const XlsxError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.texto))) << e.what();
        }
    }
}

// Small archives that unpack past the workbook's budget, each refused with
// the file and the part named, the reader never holding twice the budget
// (its own count of what it held). The part named four times is read once:
// the reader holds about one copy of it.
TEST_F(Xlsx, WorkbooksPastTheBudgetAreRefusedNamingTheFile)
{
    const zip_uint64_t mib = 1024 * 1024;
    const auto linhas = [](std::size_t bytes, const std::string& linha) {
        std::string b;
        while (b.size() + linha.size() <= bytes)
            b += linha;
        return b;
    };
    const std::string linhaTexto =
        "<row><c t=\"inlineStr\"><is><t>" + std::string(2000, 'A') + "</t></is></c><c><v>7</v></c></row>";
    const std::string linhaNumeros = "<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c><c><v>4</v></c></row>";

    // The two largest understate their size, so that the reader finds it out
    // while it reads them.
    ParteRepetida grande("<worksheet><sheetData>", linhas(mib, linhaTexto), kOrcamentoBytesPlanilha / mib + 6,
                         "</sheetData></worksheet>", 1000);
    ParteRepetida muitasCelulas("<worksheet><sheetData>", linhas(mib, linhaNumeros), 40, "</sheetData></worksheet>");
    ParteRepetida quarto("<worksheet><sheetData>", linhas(mib, linhaTexto), kOrcamentoBytesPlanilha / mib / 4 + 4,
                         "</sheetData></worksheet>");
    ParteRepetida textosLongos("<sst>", linhas(mib, "<si><t>" + std::string(500, 'B') + "</t></si>"),
                               kOrcamentoBytesPlanilha / mib + 6, "</sst>", 1000);
    ParteRepetida textosCurtos("<sst>", linhas(mib, "<si><t>b</t></si>"), 36, "</sst>");
    const std::string folhaPequena = "<worksheet><sheetData/></worksheet>";

    struct Caso {
        const char* arquivo;
        std::vector<std::pair<const char*, std::string>> pequenas;
        std::vector<std::pair<const char*, ParteRepetida*>> grandes;
        const char* parte;
        const char* motivo;
        std::uint64_t memoriaMaxima;
    };
    const std::uint64_t orcamento = kOrcamentoBytesPlanilha;
    std::vector<Caso> casos = {
        {"textos.xlsx", estrutura(), {{kFolha, &grande}}, kFolha, "MB", 2 * orcamento},
        {"celulas.xlsx", estrutura(), {{kFolha, &muitasCelulas}}, kFolha, "células", 2 * orcamento},
        {"quatro.xlsx",
         estrutura({"rId1", "rId2", "rId3", "rId4"}),
         {{kFolha, &quarto}},
         kFolha,
         "MB",
         quarto.tamanho * 3 / 2},
        {"compartilhados.xlsx", estrutura({"rId1"}, true), {{kTextos, &textosLongos}}, kTextos, "MB", 2 * orcamento},
        {"muitos.xlsx", estrutura({"rId1"}, true), {{kTextos, &textosCurtos}}, kTextos, "células", 2 * orcamento},
    };
    casos[3].pequenas.push_back({kFolha, folhaPequena});
    casos[4].pequenas.push_back({kFolha, folhaPequena});

    for (const Caso& c : casos) {
        const QString arquivo = caminho(c.arquivo);
        ASSERT_TRUE(escreverPastaTrabalho(arquivo, c.pequenas, c.grandes)) << c.arquivo;
        EXPECT_LT(QFile(arquivo).size(), 600 * 1024) << c.arquivo;
        UsoPlanilha uso;
        try {
            Workbook::open(arquivo, &uso);
            ADD_FAILURE() << c.arquivo << " was read";
        } catch (const XlsxError& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.startsWith(
                QStringLiteral("Planilha %1 recusada: arquivo grande demais").arg(QString::fromLatin1(c.arquivo))))
                << e.what();
            EXPECT_TRUE(texto.contains(QString::fromLatin1(c.parte))) << e.what();
            EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << e.what();
        }
        std::printf("%s: %lld bytes, refused after %llu bytes and %llu values, the reader holding at most %llu\n",
                    c.arquivo, static_cast<long long>(QFile(arquivo).size()),
                    static_cast<unsigned long long>(uso.bytes), static_cast<unsigned long long>(uso.celulas),
                    static_cast<unsigned long long>(uso.memoriaPico));
        EXPECT_LT(uso.memoriaPico, c.memoriaMaxima) << c.arquivo;
        EXPECT_GT(uso.memoriaPico, 0u) << c.arquivo;
    }
}

// What a workbook's reading did in a process of its own: the reader's
// message (empty when it read the workbook), and the most that process held
// resident (VmHWM), so that nothing else this program did counts.
struct LeituraIsolada {
    std::string mensagem;
    qint64 picoKb = -1;
    bool terminou = false;
};

LeituraIsolada lerEmOutroProcesso(const QString& arquivo)
{
    int canal[2];
    if (::pipe(canal) != 0)
        return {};
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        std::string saida;
        try {
            Workbook::open(arquivo);
        } catch (const std::exception& e) {
            saida = e.what();
        }
        saida = std::to_string(picoMemoriaKb()) + '\n' + saida;
        [[maybe_unused]] const ssize_t n = ::write(canal[1], saida.data(), saida.size());
        ::_exit(0);
    }
    ::close(canal[1]);
    std::string lido;
    char pedaco[4096];
    for (ssize_t n; (n = ::read(canal[0], pedaco, sizeof pedaco)) > 0;)
        lido.append(pedaco, std::size_t(n));
    ::close(canal[0]);
    int estado = 0;
    LeituraIsolada r;
    r.terminou = filho > 0 && ::waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    const std::size_t fimLinha = lido.find('\n');
    if (!r.terminou || fimLinha == std::string::npos)
        return r;
    r.picoKb = std::stoll(lido.substr(0, fimLinha));
    r.mensagem = lido.substr(fimLinha + 1);
    return r;
}

// Parts nested millions deep in a few tens of KB (the parser would keep
// every open element) are refused for their nesting, not their size; a start
// tag longer than the parser may hold with the budget's message; the process
// that reads them staying under 100 MB.
TEST_F(Xlsx, DeepNestingAndHugeTokensAreRefusedWithinTheParsersOwnBound)
{
    const auto repetido = [](const std::string& texto, std::size_t bytes) {
        std::string b;
        while (b.size() + texto.size() <= bytes)
            b += texto;
        return b;
    };
    const zip_uint64_t mib = 1024 * 1024;
    const std::string abrir = repetido("<a>", mib);
    // 21 million elements opened and never closed.
    ParteRepetida semFim("<worksheet><sheetData>", abrir, 21'000'000 / (abrir.size() / 3), "");
    // 2 million shared strings, each inside the one before, all closed.
    const std::string abrirTextos = repetido("<si>", mib);
    const zip_uint64_t blocos = 2'000'000 / (abrirTextos.size() / 4) + 1;
    ParteRepetida fechada("<sst>", abrirTextos, blocos,
                          repetido("</si>", blocos * abrirTextos.size() / 4 * 5) + "</sst>");
    // One start tag of 40 MB.
    ParteRepetida marcaLonga("<worksheet a=\"", std::string(mib, 'A'), 40, "\"><sheetData/></worksheet>");
    const std::string folhaPequena = "<worksheet><sheetData/></worksheet>";
    struct Caso {
        const char* arquivo;
        std::vector<std::pair<const char*, std::string>> pequenas;
        std::pair<const char*, ParteRepetida*> grande;
        const char* motivo;
        const char* recusa;
    };
    const char* aninhada = "elementos aninhados além do que uma planilha usa";
    const char* grande = "arquivo grande demais";
    std::vector<Caso> casos = {
        {"aninhada.xlsx", estrutura(), {kFolha, &semFim}, "além de 256 níveis", aninhada},
        {"textos-aninhados.xlsx", estrutura({"rId1"}, true), {kTextos, &fechada}, "além de 256 níveis", aninhada},
        {"marca-longa.xlsx", estrutura(), {kFolha, &marcaLonga}, "analisador de XML além de 16 MB", grande},
    };
    casos[1].pequenas.push_back({kFolha, folhaPequena});
    for (const Caso& c : casos) {
        const QString arquivo = caminho(c.arquivo);
        ASSERT_TRUE(escreverPastaTrabalho(arquivo, c.pequenas, {c.grande})) << c.arquivo;
        EXPECT_LT(QFile(arquivo).size(), 100 * 1024) << c.arquivo;
        const LeituraIsolada r = lerEmOutroProcesso(arquivo);
        ASSERT_TRUE(r.terminou) << c.arquivo;
        const QString texto = QString::fromStdString(r.mensagem);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Planilha %1 recusada: %2")
                                         .arg(QString::fromLatin1(c.arquivo), QString::fromUtf8(c.recusa))))
            << r.mensagem;
        EXPECT_TRUE(texto.contains(QString::fromLatin1(c.grande.first))) << r.mensagem;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << r.mensagem;
        std::printf("%s: %lld bytes, %llu unpacked, refused by a process that held at most %lld kB\n", c.arquivo,
                    static_cast<long long>(QFile(arquivo).size()),
                    static_cast<unsigned long long>(c.grande.second->tamanho), r.picoKb);
        EXPECT_GT(r.picoKb, 0) << c.arquivo;
        EXPECT_LT(r.picoKb, 100 * 1024) << c.arquivo;
    }
}

} // namespace
