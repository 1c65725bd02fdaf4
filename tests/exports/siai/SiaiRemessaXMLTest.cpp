// The envelope of the SIAI remittance XML files and their amount formats:
// the eight header lines, the year of the competência, escaped values that
// read back unchanged, CR LF after every line and no file left by a writer
// that fails; the body's blanks from each element's depth and the file's
// declared steps.
#include "exports/siai/RemessaXML.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavrin::test {

namespace {

Currency emCentavos(std::int64_t c)
{
    return Currency::fromCents(c);
}

// The competência lies in 2020 and the creation date in 2021, so the header's year shows which of
// the two it was taken from.
DadosRemessa dadosRemessa()
{
    return {QStringLiteral("P038"), QStringLiteral("52998224725"), QStringLiteral("122020"), QStringLiteral("7.02.043"),
            QDate(2021, 1, 15)};
}

// A file that cannot be opened gives no bytes. The callers notice by checking the number of lines
// before they index them.
QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SiaiRemessaXML, AmountFormatsIgnoreTheLocale)
{
    // The format is a plain function pointer, so one table can run the three formats through the
    // same loop.
    struct Caso {
        QString (*formato)(const Currency&);
        std::int64_t centavos;
        const char* esperado;
    };
    // The amounts are centavos. The first format drops the sign and fills to three digits (5 gives
    // "005"). The second rounds to whole units, half away from zero, and keeps the sign: 0.50
    // gives "001" and -1234.56 gives "-1235". The third always has a point and two decimals.
    const Caso casos[] = {
        {centavosRemessa, 123456789, "123456789"},
        {centavosRemessa, 0, "000"},
        {centavosRemessa, -8000, "8000"},
        {centavosRemessa, 5, "005"},
        {inteiroRemessa, 1230, "012"},
        {inteiroRemessa, 123456, "1235"},
        {inteiroRemessa, 0, "000"},
        {inteiroRemessa, 50, "001"},
        {inteiroRemessa, -123456, "-1235"},
        {decimalRemessa, 123450, "1234.50"},
        {decimalRemessa, 0, "0.00"},
        {decimalRemessa, 1250, "12.50"},
        {decimalRemessa, -5, "-0.05"},
    };
    std::string ausentes;
    // pt_BR writes a decimal comma, so a format that followed the locale would give "1234,50"
    // there.
    for (const char* local : {"C", "pt_BR.UTF-8"}) {
        // A locale the machine lacks leaves the process in the one before:
        // its cases would prove nothing.
        if (!std::setlocale(LC_ALL, local)) {
            ausentes += std::string(" ") + local;
            continue;
        }
        for (const Caso& c : casos)
            EXPECT_EQ(c.formato(emCentavos(c.centavos)), QString::fromLatin1(c.esperado)) << c.centavos << " " << local;
    }
    // The locale belongs to the whole process, so it is set back before the skip below, which
    // returns from the test.
    std::setlocale(LC_ALL, "C");
    // The cases of the locales present have already run. Skipping makes the gap visible instead of
    // reporting a full pass.
    if (!ausentes.empty())
        GTEST_SKIP() << "locale ausente nesta máquina:" << ausentes;
}

TEST(SiaiRemessaXML, EnvelopeLinesAndEscapedValuesReadBack)
{
    QTemporaryDir pasta;
    {
        RemessaXML r(pasta.path(), QStringLiteral("ppa.xml"), dadosRemessa(), TipoRemessa::Ppa);
        ElementoRemessa programas(QStringLiteral("programas"));
        // The value gathers what could break a file: markup characters, a letter outside ASCII and
        // a line break.
        programas.valor(QStringLiteral("nome"), QStringLiteral("A & B <São>\r\nC"));
        r.escrever(programas);
        r.concluir();
    }
    const QByteArray bytes = lerBytes(pasta.filePath(QStringLiteral("ppa.xml")));
    const QList<QByteArray> linhas = bytes.split('\n');
    // Guards the eight indexed reads below against a short or empty file.
    ASSERT_GE(linhas.size(), 12);
    // The lines are split at LF, so the CR stays at the end of each.
    const char* esperadas[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r",
        "<remessa>\r",
        "  <codigoOrgao>P038</codigoOrgao>\r",
        "  <cpfGestor>52998224725</cpfGestor>\r",
        "  <tipoRemessa>1</tipoRemessa>\r",
        "  <ano>2020</ano>\r",
        "  <dataCriacao>2021-01-15</dataCriacao>\r",
        "  <sistemaGerador>KVEL - Sistema de Contabilidade Publica (V7.02.043)</sistemaGerador>\r",
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(linhas[i], QByteArray(esperadas[i])) << i;
    EXPECT_TRUE(bytes.endsWith("</remessa>\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n')) << "a lone CR or LF";
    // The letter ã is the single byte E3 in ISO-8859-1; in UTF-8 it would be C3 A3, against the
    // declaration on the first line.
    EXPECT_TRUE(bytes.contains("S\xE3o")) << "ISO-8859-1 bytes";

    QXmlStreamReader leitor(bytes);
    QString nome;
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::StartElement && leitor.name() == QLatin1String("nome"))
            nome = leitor.readElementText();
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    // An XML reader turns a raw CR LF in text into LF. Reading back both characters shows that the
    // CR was written as a character reference.
    EXPECT_EQ(nome, QStringLiteral("A & B <São>\r\nC"));
}

TEST(SiaiRemessaXML, AFailingWriterLeavesNoFile)
{
    QTemporaryDir pasta;
    try {
        // The exception leaves the block before concluir() is called, so the writer is destroyed
        // unfinished. The file is looked for after the catch, when that destructor has run.
        RemessaXML r(pasta.path(), QStringLiteral("loa.xml"), dadosRemessa(), TipoRemessa::Loa);
        r.escrever(ElementoRemessa(QStringLiteral("anexo01")));
        throw std::runtime_error("consulta");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("loa.xml"))));
    // Constructor and concluir() stand in one expression, so the test does not fix which of them
    // reports the missing folder.
    EXPECT_THROW(RemessaXML(pasta.filePath(QStringLiteral("nao-existe")), QStringLiteral("loa.xml"), dadosRemessa(),
                            TipoRemessa::Loa)
                     .concluir(),
                 FalhaArquivo);
}

// Each case: the file's declared steps, one block, and the body lines the
// file must hold between the envelope and "</remessa>".
TEST(SiaiRemessaXML, BodyLinesTakeTheirBlanksFromDepthAndTheDeclaredSteps)
{
    using Bloco = std::function<ElementoRemessa()>;
    // The block is a function, so each case builds a fresh tree and none sees another's changes.
    struct Caso {
        const char* nome;
        LeiauteRemessa leiaute;
        Bloco bloco;
        std::vector<const char*> linhas;
    };
    // The tree is a(b(c=1, d(e=2)), f) with f empty, which covers nesting, a sibling after a
    // closed parent and an empty value.
    const auto arvore = [] {
        ElementoRemessa a(QStringLiteral("a"));
        // A reference to the child held by a. It is used up before the next child is added to a.
        ElementoRemessa& b = a.filho(QStringLiteral("b"));
        b.valor(QStringLiteral("c"), QStringLiteral("1"));
        b.filho(QStringLiteral("d")).valor(QStringLiteral("e"), QStringLiteral("2"));
        a.valor(QStringLiteral("f"), QString());
        return a;
    };
    // Without declared steps a stands at 2 blanks and each level adds 2. In the second case b has
    // step 0, so it stays at 2, c and d follow at 4, and e with step 1 is at 5. In the third, b's
    // children step 4 puts c at 8, but d's own step 1 wins and gives 5, with e at 7. In the
    // fourth, d opens at 6 and closes at 6 + 2 = 8.
    const Caso casos[] = {
        {"two blanks per level; an empty value on one line",
         {},
         arvore,
         {"  <a>", "    <b>", "      <c>1</c>", "      <d>", "        <e>2</e>", "      </d>", "    </b>",
          "    <f></f>", "  </a>"}},
        {"a declared step moves the element and all below it",
         {{.elemento = "b", .recuo = 0}, {.elemento = "e", .recuo = 1}},
         arvore,
         {"  <a>", "  <b>", "    <c>1</c>", "    <d>", "     <e>2</e>", "    </d>", "  </b>", "    <f></f>", "  </a>"}},
        {"the children's step, and an own step before it",
         {{.elemento = "b", .recuoFilhos = 4}, {.elemento = "d", .recuo = 1}},
         arvore,
         {"  <a>", "    <b>", "        <c>1</c>", "     <d>", "       <e>2</e>", "     </d>", "    </b>", "    <f></f>",
          "  </a>"}},
        {"closing tag further in, blanks after closing tags, empty line before one",
         {{.elemento = "d", .recuoFecho = 2},
          {.elemento = "c", .brancoAposFecho = true},
          {.elemento = "a", .brancoAposFecho = true, .linhaVaziaAntesFecho = true}},
         arvore,
         {"  <a>", "    <b>", "      <c>1</c> ", "      <d>", "        <e>2</e>", "        </d>", "    </b>",
          "    <f></f>", "", "  </a> "}},
        {"a parent without children keeps its two lines; values escaped once",
         {},
         [] {
             ElementoRemessa a(QStringLiteral("a"));
             a.filho(QStringLiteral("vazio"));
             // Escaping twice would turn &lt; into &amp;lt;, which the expected line would not
             // match.
             a.valor(QStringLiteral("x"), QStringLiteral("P&D <1> \"2\""));
             return a;
         },
         {"  <a>", "    <vazio>", "    </vazio>", "    <x>P&amp;D &lt;1&gt; &quot;2&quot;</x>", "  </a>"}},
    };
    for (const Caso& c : casos) {
        QTemporaryDir pasta;
        {
            RemessaXML r(pasta.path(), QStringLiteral("ldo.xml"), dadosRemessa(), TipoRemessa::Ldo, c.leiaute);
            r.escrever(c.bloco());
            r.concluir();
        }
        const QList<QByteArray> linhas = lerBytes(pasta.filePath(QStringLiteral("ldo.xml"))).split('\n');
        // 8 envelope lines, the body, "</remessa>" and the empty string after the last LF
        ASSERT_EQ(linhas.size(), qsizetype(c.linhas.size()) + 10) << c.nome;
        for (std::size_t i = 0; i < c.linhas.size(); ++i)
            EXPECT_EQ(linhas[qsizetype(i) + 8], QByteArray(c.linhas[i]) + '\r') << c.nome << ", line " << i;
        // The last entry is the empty string after the final LF, so the closing tag is one before
        // it: with 9 body lines there are 19 entries and the tag is at index 17.
        EXPECT_EQ(linhas[linhas.size() - 2], QByteArray("</remessa>\r")) << c.nome;
    }
}

} // namespace tavrin::test
