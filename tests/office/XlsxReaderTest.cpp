// The workbook reader: shared strings, numbers in plain form, cell
// references, several sheets, and refusal of files that are not workbooks.
#include "PlanilhaTeste.h"

#include "office/XlsxReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
