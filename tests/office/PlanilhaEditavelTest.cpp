// The workbook filled in place: numbers written keeping the cell's style,
// rows and cells created in order, a removed formula taken out of the
// calculation chain, formulas recomputed across sheets with what cannot be
// computed named, the parts not changed copied as they were, and a save that
// fails leaving the original as it was.
#include "PlanilhaTeste.h"
#include "ZipTeste.h"

#include "office/FormulasPlanilha.h"
#include "office/PlanilhaEditavel.h"
#include "office/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <stdexcept>

using namespace tavrin;
using namespace tavrin::office;
using tavrin::test::acrescentarCadeiaCalculo;
using tavrin::test::partesZip;

namespace {

Currency dinheiro(const char* t)
{
    return *numeroDaCelula(QString::fromLatin1(t));
}

// Two sheets: "Contas" with styled numbers and formulas, "Outra Folha" with
// formulas over "Contas", one the reader cannot compute, two that refer to
// each other and one that uses a defined name; the chain lists every formula.
bool escreverFixture(const QString& caminho)
{
    lxw_workbook* wb = workbook_new(caminho.toLocal8Bit().constData());
    lxw_format* estilo = workbook_add_format(wb);
    format_set_bold(estilo);
    format_set_num_format(estilo, "#,##0.00");
    lxw_worksheet* contas = workbook_add_worksheet(wb, "Contas");
    lxw_worksheet* outra = workbook_add_worksheet(wb, "Outra Folha");
    worksheet_write_string(contas, 0, 0, "Conta", nullptr);
    worksheet_write_number(contas, 1, 1, 10, estilo);
    worksheet_write_number(contas, 2, 1, 20, estilo);
    worksheet_write_formula(contas, 4, 1, "=SUM(B2:B4)", estilo);
    worksheet_write_formula(contas, 5, 1, "=B5*2", nullptr);
    worksheet_write_formula(contas, 6, 1, "='Outra Folha'!A1+B2", nullptr);
    worksheet_write_number(contas, 8, 3, 1, nullptr);
    worksheet_write_number(outra, 0, 0, 5, nullptr);
    worksheet_write_formula(outra, 1, 0, "=Contas!B2/4", nullptr);
    worksheet_write_formula(outra, 2, 0, "=VLOOKUP(1,B1:C2,2)", nullptr);
    worksheet_write_formula(outra, 3, 0, "=A5", nullptr);
    worksheet_write_formula(outra, 4, 0, "=A4", nullptr);
    worksheet_write_formula(outra, 5, 0, "=Taxa*2", nullptr);
    workbook_define_name(wb, "Taxa", "='Outra Folha'!$A$1");
    if (workbook_close(wb) != LXW_NO_ERROR)
        return false;
    return acrescentarCadeiaCalculo(
        caminho, {{1, "B5"}, {1, "B6"}, {1, "B7"}, {2, "A2"}, {2, "A3"}, {2, "A4"}, {2, "A5"}, {2, "A6"}});
}

// The attribute `atributo` of cell `ref` in a sheet part ("" when absent).
std::string atributoCelula(const std::string& folha, const std::string& ref, const std::string& atributo)
{
    std::smatch m;
    if (!std::regex_search(folha, m, std::regex("<c r=\"" + ref + "\"[^>]*>")))
        return "<sem célula>";
    std::smatch a;
    const std::string tag = m.str();
    return std::regex_search(tag, a, std::regex(" " + atributo + "=\"([^\"]*)\"")) ? a.str(1) : "";
}

std::vector<std::string> ordemLinhas(const std::string& folha)
{
    std::vector<std::string> out;
    const std::regex r("<row r=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(folha.begin(), folha.end(), r); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

class PlanilhaEditavelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(escreverFixture(caminho_)); }
    QStringList arquivosPasta() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    QString caminho_ = dir_.filePath(QStringLiteral("dca.xlsx"));
};

TEST_F(PlanilhaEditavelTest, WritesNumbersKeepingStyleAndOrderAndCopiesTheRest)
{
    const auto antes = partesZip(caminho_);
    const QFile::Permissions permissoes = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(caminho_, permissoes));
    {
        PlanilhaEditavel p = PlanilhaEditavel::abrir(caminho_);
        EXPECT_EQ(p.folhas(), (QStringList{"Contas", "Outra Folha"}));
        p.escreverNumero("Contas", 2, 2, dinheiro("1234.5678")); // styled cell
        p.escreverNumero("Contas", 4, 2, dinheiro("-0.5"));      // a row between rows
        p.escreverNumero("Contas", 1, 2, dinheiro("7"));         // after the row's cell
        p.escreverNumero("Contas", 9, 1, dinheiro("3"));         // before the row's cell
        p.escreverNumero("Contas", 12, 2, Currency());           // a row at the end, zero
        EXPECT_EQ(p.lerNumero("Contas", 2, 2), dinheiro("1234.5678"));
        EXPECT_EQ(p.lerNumero("Contas", 1, 1), std::nullopt); // text
        EXPECT_EQ(p.lerNumero("Contas", 30, 2), std::nullopt);
        p.salvar();
    }
    const Workbook wb = Workbook::open(caminho_);
    const Sheet& s = wb.sheet(0);
    EXPECT_EQ(s.text("B2"), "1234.5678");
    EXPECT_EQ(s.text("B3"), "20");
    EXPECT_EQ(s.text("B4"), "-0.5");
    EXPECT_EQ(s.text("A1"), "Conta");
    EXPECT_EQ(s.text("B1"), "7");
    EXPECT_EQ(s.text("A9"), "3");
    EXPECT_EQ(s.text("D9"), "1");
    EXPECT_EQ(s.text("B12"), "0");

    const auto depois = partesZip(caminho_);
    const std::string& folha = depois.at("xl/worksheets/sheet1.xml");
    const std::string& original = antes.at("xl/worksheets/sheet1.xml");
    EXPECT_EQ(ordemLinhas(folha), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "9", "12"}));
    EXPECT_LT(folha.find("<c r=\"A9\""), folha.find("<c r=\"D9\""));
    EXPECT_LT(folha.find("<c r=\"A1\""), folha.find("<c r=\"B1\""));
    EXPECT_FALSE(atributoCelula(original, "B2", "s").empty());
    EXPECT_EQ(atributoCelula(folha, "B2", "s"), atributoCelula(original, "B2", "s"));
    ASSERT_EQ(depois.size(), antes.size());
    for (const auto& [nome, dados] : antes)
        if (nome != "xl/worksheets/sheet1.xml")
            EXPECT_EQ(depois.at(nome), dados) << nome;
    EXPECT_EQ(arquivosPasta(), QStringList{"dca.xlsx"});
    EXPECT_EQ(QFile::permissions(caminho_) & ~(QFile::ReadUser | QFile::WriteUser),
              permissoes & ~(QFile::ReadUser | QFile::WriteUser));
}

TEST_F(PlanilhaEditavelTest, RecomputesFormulasAndNamesWhatItCannot)
{
    {
        PlanilhaEditavel p = PlanilhaEditavel::abrir(caminho_);
        p.escreverNumero("Contas", 2, 2, dinheiro("100"));
        p.escreverNumero("Contas", 6, 2, dinheiro("1")); // takes B6's formula and its chain entry
        QStringList erros = p.recalcular({"Contas", "Outra Folha"});
        erros.sort();
        ASSERT_EQ(erros.size(), 4) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(erros[0].startsWith("'Outra Folha'!A3: não suportado: VLOOKUP")) << erros[0].toStdString();
        EXPECT_TRUE(erros[1].startsWith("'Outra Folha'!A4: ")) << erros[1].toStdString();
        EXPECT_TRUE(erros[2].startsWith("'Outra Folha'!A5: referência circular")) << erros[2].toStdString();
        EXPECT_TRUE(erros[3].startsWith("'Outra Folha'!A6: não suportado: TAXA")) << erros[3].toStdString();
        EXPECT_EQ(p.lerNumero("Contas", 5, 2), dinheiro("120"));
        EXPECT_EQ(p.lerNumero("Contas", 7, 2), dinheiro("105"));
        EXPECT_EQ(p.lerNumero("Outra Folha", 3, 1), std::nullopt); // VLOOKUP: its stored value is stale
        p.salvar();
    }
    const Workbook wb = Workbook::open(caminho_);
    EXPECT_EQ(wb.sheet(0).text("B5"), "120");
    EXPECT_EQ(wb.sheet(0).text("B6"), "1");
    EXPECT_EQ(wb.sheet(0).text("B7"), "105");
    EXPECT_EQ(wb.sheet(1).text("A2"), "25");

    const auto partes = partesZip(caminho_);
    const std::string& folha = partes.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(folha.find("<f>SUM(B2:B4)</f>"), std::string::npos);
    EXPECT_EQ(folha.find("B5*2"), std::string::npos);
    const std::string& cadeia = partes.at("xl/calcChain.xml");
    EXPECT_EQ(cadeia.find("r=\"B6\""), std::string::npos);
    EXPECT_NE(cadeia.find("<c r=\"B7\" i=\"1\"/>"), std::string::npos);
    EXPECT_NE(cadeia.find("<c r=\"A2\" i=\"2\"/>"), std::string::npos);
    const std::string& pasta = partes.at("xl/workbook.xml");
    EXPECT_NE(pasta.find("fullCalcOnLoad=\"1\""), std::string::npos);
    EXPECT_NE(pasta.find("<definedName name=\"Taxa\">"), std::string::npos);
}

TEST_F(PlanilhaEditavelTest, ChainLeftEmptyGoesWithItsRelationshipAndType)
{
    const QString um = dir_.filePath(QStringLiteral("um.xlsx"));
    lxw_workbook* wb = workbook_new(um.toLocal8Bit().constData());
    worksheet_write_formula(workbook_add_worksheet(wb, "F"), 0, 0, "=1+1", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    ASSERT_TRUE(acrescentarCadeiaCalculo(um, {{1, "A1"}}));
    PlanilhaEditavel p = PlanilhaEditavel::abrir(um);
    p.escreverNumero("F", 1, 1, dinheiro("2"));
    p.salvar();
    const auto partes = partesZip(um);
    EXPECT_EQ(partes.count("xl/calcChain.xml"), 0u);
    EXPECT_EQ(partes.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_EQ(partes.at("[Content_Types].xml").find("calcChain"), std::string::npos);
    EXPECT_EQ(Workbook::open(um).sheet(0).text("A1"), "2");
}

TEST_F(PlanilhaEditavelTest, MissingSheetFailsAtItsFirstUseAndFailedSaveLeavesTheOriginal)
{
    QFile f(caminho_);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    PlanilhaEditavel p = PlanilhaEditavel::abrir(caminho_);
    try {
        p.escreverNumero("DCA-Anexo I-HI", 25, 2, dinheiro("1"));
        ADD_FAILURE() << "escreveu numa folha inexistente";
    } catch (const XlsxError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kMsgFolhaAusente.arg("DCA-Anexo I-HI"));
    }
    EXPECT_THROW(p.lerNumero("DCA-Anexo I-HI", 25, 2), XlsxError);
    p.escreverNumero("Contas", 2, 2, dinheiro("99"));
    QString temporario;
    EXPECT_THROW(p.salvar([&](const QString& t) {
        temporario = t;
        EXPECT_TRUE(QFile::exists(t));
        throw std::runtime_error("disco cheio");
    }),
                 std::runtime_error);
    EXPECT_FALSE(temporario.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    EXPECT_EQ(arquivosPasta(), QStringList{"dca.xlsx"});

    const QString texto = dir_.filePath(QStringLiteral("texto.xlsx"));
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("isto não é uma planilha");
    t.close();
    EXPECT_THROW(PlanilhaEditavel::abrir(texto), XlsxError);
}

TEST_F(PlanilhaEditavelTest, SharedFormulasAreComputedAndSurviveTheirFirstCellBeingWritten)
{
    // Excel writes a formula filled down once, in its first cell, and the
    // others name it by its group (si); libxlsxwriter never does.
    const std::string folha =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\" spans=\"1:1\"><c r=\"A1\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" ref=\"B2:B4\" si=\"0\">A2*10+$A$1</f>"
        "<v>0</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
        "<row r=\"4\"><c r=\"A4\"><v>4</v></c><c r=\"B4\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
        "</sheetData></worksheet>";
    ASSERT_TRUE(tavrin::test::trocarPartesZip(caminho_, {{"xl/worksheets/sheet2.xml", folha}}));
    PlanilhaEditavel p = PlanilhaEditavel::abrir(caminho_);
    EXPECT_TRUE(p.recalcular({"Outra Folha"}).isEmpty());
    EXPECT_EQ(p.lerNumero("Outra Folha", 3, 2), dinheiro("31"));
    p.escreverNumero("Outra Folha", 2, 2, dinheiro("5"));
    p.escreverNumero("Outra Folha", 1, 2, dinheiro("6")); // a cell past the row's span
    p.escreverNumero("Outra Folha", 4, 1, dinheiro("7"));
    EXPECT_TRUE(p.recalcular({"Outra Folha"}).isEmpty());
    EXPECT_EQ(p.lerNumero("Outra Folha", 4, 2), dinheiro("71"));
    p.salvar();
    const std::string depois = partesZip(caminho_).at("xl/worksheets/sheet2.xml");
    EXPECT_NE(depois.find("<c r=\"B3\"><f>A3*10+$A$1</f><v>31</v></c>"), std::string::npos) << depois;
    EXPECT_NE(depois.find("<c r=\"B4\"><f>A4*10+$A$1</f><v>71</v></c>"), std::string::npos) << depois;
    EXPECT_EQ(depois.find("spans=\"1:1\""), std::string::npos);
    EXPECT_EQ(Workbook::open(caminho_).sheet(1).text("B2"), "5");
}

TEST(FormulasPlanilha, EvaluatesWhatItSupportsAndRefusesTheRest)
{
    const BuscarCelula buscar = [](const QString& folha, int linha, int coluna) {
        ValorCelula v;
        if (folha == "Texto" || (linha == 2 && coluna == 2)) {
            v.tipo = ValorCelula::Tipo::Texto;
        } else if (linha < 10) {
            v.tipo = ValorCelula::Tipo::Numero;
            v.numero = Currency::fromUnits(linha * (folha == "F" ? 1 : 100)) + Currency::fromUnits(coluna * 1000);
        }
        return v;
    };
    struct Caso {
        const char* formula;
        const char* valor; // nullptr: refused
    };
    for (const Caso& c : {Caso{"1+2*3", "7"},
                          Caso{"(1+2)*3", "9"},
                          Caso{"-A1+1002", "1"},
                          Caso{"2--1", "3"},
                          Caso{"10/4", "2.5"},
                          Caso{"1/3", "0.3333"},
                          Caso{"SUM(A1:A3)", "3006"},
                          Caso{"SUM(B1:B3)", "4004"}, // B2 holds text: skipped
                          Caso{"SUM(A1,2,A2*2)", "3007"},
                          Caso{"SUM()", "0"},
                          Caso{"A20", "0"},
                          Caso{"'Outra Folha'!A1-1", "1099"},
                          Caso{"Outra!$A$1:$A$1", "1100"},
                          Caso{"SUM(Outra!A1:B1)", "3200"},
                          Caso{" 1.5E2 + 0.5 ", "150.5"},
                          Caso{"B2+1", nullptr},
                          Caso{"Texto!A1", nullptr},
                          Caso{"A1:A2", nullptr},
                          Caso{"VLOOKUP(1,A1:B2,2)", nullptr},
                          Caso{"Taxa*2", nullptr},
                          Caso{"1/0", nullptr},
                          Caso{"A1&\"x\"", nullptr},
                          Caso{"1+", nullptr},
                          Caso{"(1+2", nullptr},
                          Caso{"A1>2", nullptr},
                          Caso{"SUM(A1:A2*2)", nullptr}}) {
        SCOPED_TRACE(c.formula);
        if (c.valor)
            EXPECT_EQ(avaliarFormula(QString::fromLatin1(c.formula), "F", buscar), dinheiro(c.valor));
        else
            EXPECT_THROW(avaliarFormula(QString::fromLatin1(c.formula), "F", buscar), XlsxError);
    }
}

TEST(FormulasPlanilha, SharedFormulasMoveTheirRelativeReferences)
{
    EXPECT_EQ(deslocarFormula("B2+$C$3+D$4+$E5", 2, 1), "C4+$C$3+E$4+$E7");
    EXPECT_EQ(deslocarFormula("'Outra Folha'!A1*2", 2, 1), "'Outra Folha'!B3*2");
    EXPECT_EQ(deslocarFormula("SUM(A1:A3)-Z9", 1, 0), "SUM(A2:A4)-Z10");
    EXPECT_THROW(deslocarFormula("A1", -1, 0), XlsxError);
}

TEST(FormulasPlanilha, CellNumbersRoundHalfAwayFromZeroToFourPlaces)
{
    struct Caso {
        const char* texto;
        std::optional<std::int64_t> raw;
    };
    for (const Caso& c : {Caso{"1234.5", 12345000}, Caso{"-1.5E-3", -15}, Caso{"1E3", 10000000}, Caso{"0.00005", 1},
                          Caso{"0.00004999", 0}, Caso{"-0.00005", -1}, Caso{"0.30000000000000004", 3000},
                          Caso{"12345678901234.5678", 123456789012345678}, Caso{"abc", std::nullopt},
                          Caso{"1.2.3", std::nullopt}, Caso{"", std::nullopt}, Caso{"1E", std::nullopt}}) {
        SCOPED_TRACE(c.texto);
        const auto n = numeroDaCelula(QString::fromLatin1(c.texto));
        ASSERT_EQ(n.has_value(), c.raw.has_value());
        if (n)
            EXPECT_EQ(n->raw(), *c.raw);
    }
    EXPECT_EQ(textoDoNumero(dinheiro("1234.5")), "1234.5");
    EXPECT_EQ(textoDoNumero(dinheiro("-0.25")), "-0.25");
    EXPECT_EQ(textoDoNumero(Currency()), "0");
    EXPECT_EQ(textoDoNumero(dinheiro("10")), "10");
}

} // namespace
