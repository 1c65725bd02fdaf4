#pragma once
// What the RREO annex tests share: the small generated year 2021 with its
// fiscal movements (as `gerar-ano --fiscal` makes it), the annex context of
// a competência on it, the operator's rows of a report as the builders
// wrote them, and a print laid out, written to PDF and read back with
// pdftotext.
//
//   class AnexoXAnoGerado : public AnoGeradoFiscal {};
//   TEST_F(AnexoXAnoGerado, ...) {
//       const ContextoAnexo c = contexto(QStringLiteral("122021"));
//       ...
//       EXPECT_TRUE(textoImpresso(rel).contains(...));
//   }
#include "BancoTeste.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "report/PageFrame.h"

#include <QDate>
#include <QString>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {
namespace db {
class Database;
}
namespace report {
class MemoryRowSource;
}
} // namespace tavrin

namespace tavrin::test {

// "1234.56" as money, for the tables of expected rows.
inline Currency r(const char* texto)
{
    return dinheiro(QString::fromLatin1(texto));
}

// The operator the generated-year tests run the annexes as.
inline const QString kCpfAnoGerado = QStringLiteral("52998224725");

// A suite over the small generated year 2021 (seed 7, fiscal revenues and
// expenses included), made once for the suite in its own temporary program
// folder and opened as the program's year database.
class AnoGeradoFiscal : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Sets the operator, the competência and the generated revenue version
    // in the working context and ends the bimester there (with anual, the
    // twelve-month window too); answers the annex context read from them.
    static ContextoAnexo contexto(const QString& competencia, bool anual = false);

private:
    static std::unique_ptr<TempProgramFolder> pasta_;
};

// One row of TBREL_CONTABIL as a builder wrote it; VALOR01 to VALOR12 empty where null.
struct LinhaGravada {
    int seq = 0;
    QString sit, tipo, ref, desc, funcao, subfuncao;
    std::array<std::optional<Currency>, 12> v{};
    // VALORi (from 1), zero where null.
    Currency c(int i) const { return v[std::size_t(i - 1)].value_or(Currency()); }
    bool nulo(int i) const { return !v[std::size_t(i - 1)].has_value(); }
};

// The operator's rows of the report in the order given (an SQL order-by list).
std::vector<LinhaGravada> linhasGravadas(db::Database& banco, int relatorio, const QString& cpf, const QString& ordem);

// The first row of the reference; a missing one fails the test and answers an empty row.
template <class L>
const L& acharLinha(const std::vector<L>& ls, const QString& ref)
{
    for (const L& l : ls)
        if (l.ref == ref)
            return l;
    static const L vazia{};
    ADD_FAILURE() << "sem a linha " << ref.toStdString();
    return vazia;
}

// The hand-made budget rows of the annex tests: the columns the annexes
// read, the others fixed (program 0002, action 2001, the creditor and the
// operator of the report fixture).
struct DotacaoTeste {
    QString controle; // six digits
    Currency valor;   // the proposal and the law in force
    QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122");
    QString ndesp = QStringLiteral("3390300000"), fonte = QStringLiteral("001");
    QString ov = QStringLiteral("N"), fs = QStringLiteral("F"), ano = QStringLiteral("2021");
};
struct EmpenhoTeste {
    int nemp = 0;
    Currency valor;
    QString mmaa;
    QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122");
    QString ndesp = QStringLiteral("3390300000"), fonte = QStringLiteral("001");
    QDate data{2021, 1, 10}, cadastro{2021, 1, 1};
};
struct LiquidacaoTeste {
    int codigo = 0; // also the instalment
    int nemp = 0;
    Currency valor;
    QString mmaa;
    QString orgao = QStringLiteral("02001");
    QDate data{2021, 1, 10}; // the date and the date of entry
};
struct PrevisaoTeste {
    QString codigo;
    Currency valor; // the proposal and the law in force
    int tipo = 1;   // TIPO_LANC
    QString ano = QStringLiteral("2021"), unidade = QStringLiteral("201001"), fonte = QStringLiteral("001");
    int versao = kVersaoReceitaPadrao;
};
// A revenue row of tbCaixa: the code's receipt (tipo 1) or deduction, in
// the month; tpl 2 reverses it.
Caixa caixaReceita(int codigo, const char* receita, const char* valor, const char* mmaa, int tipo = 1, int tpl = 1);
void inserir(db::Database& banco, const DotacaoTeste& d);
void inserir(db::Database& banco, const EmpenhoTeste& e);
void inserir(db::Database& banco, const LiquidacaoTeste& l);
void inserir(db::Database& banco, const PrevisaoTeste& p);
// The chart's revenue `codigo` linked to `stn`, under the program's edition.
void cadastrarReceita(db::Database& banco, const char* codigo, const char* stn);

// Runs the annex's builder of the edition through the annex table, as the
// emission does; false, with the reason, when the table has none.
::testing::AssertionResult construirAnexo(db::Database& banco, const ContextoAnexo& c, int relatorio, EdicaoRREO e);
// The annex table's layout of the class over the rows, as the emission
// makes it; none when the table does not list the class.
std::unique_ptr<report::FramedReport> layoutAnexo(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e,
                                                  const QString& classe,
                                                  std::shared_ptr<report::MemoryRowSource> linhas);

// How pdftotext lays the text out: in reading order, or each printed line
// on one line of text (-layout).
enum class LeituraPdf { Corrida, Linhas };

// The document (or the report laid out from the start) written to a PDF in
// a temporary folder and read back as text; a PDF not written fails the test.
QString textoImpresso(const report::Document& documento, LeituraPdf leitura = LeituraPdf::Corrida);
QString textoImpresso(report::Report& relatorio, LeituraPdf leitura = LeituraPdf::Corrida);

} // namespace tavrin::test
