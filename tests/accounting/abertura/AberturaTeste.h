#pragma once
// The 2021 year of the opening tests: a year database with the PCASP chart
// opened as the program's year database (BancoAno), two autarchy work groups
// (1 "PREFEITURA MUNICIPAL" of unit 201001, 2 "FUNDO MUNICIPAL DE SAUDE" of
// unit 301001), a creditor and the accounts below; every test starts without
// cash rows, fonte links, journal lines or report rows.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"
#include "treasury/ReceitaOrcamentaria.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin::test {

// Accounts of tbPContas: code, PCASP, TIPOCONTA, work group.
inline constexpr int kBanco = 10;        // 111111900, bank account of group 1
inline constexpr int kBancoFundo = 11;   // 111111900, bank account of group 2
inline constexpr int kAdiantamento = 20; // 113110101
inline constexpr int kPessoal = 21;      // 211110101
inline constexpr int kAnteriores = 22;   // 237110200
inline constexpr int kExercicio = 23;    // 237110100
inline constexpr int kPerdas = 24;       // 112910101 (contra account)
inline constexpr int kFornecedores = 25; // 213110199
// The bank accounts' group of bank accounts (TBGRUPOPCASP).
inline const QString kGrupoBancos = QStringLiteral("90001");
// Accounts whose PCASP class is the last digit of the code: 103, 105 ... 108.
inline const QString kFornecedor = QStringLiteral("11222333000181");

// The stand-in of the balance-sheet layout (the annual statements' own is
// wired at program start): one line per row, DESC1 and VALOR02.
class BalancoTeste : public report::FramedReport {
public:
    explicit BalancoTeste(std::shared_ptr<const report::RowSource> linhas)
        : FramedReport(report::HeaderVariant::Subtitle)
    {
        setRows(std::move(linhas));
        detail.height = 5;
        detail.field(0, 0, 120, 4, QStringLiteral("DESC1"));
        detail.field(130, 0, 50, 4, QStringLiteral("VALOR02"), QStringLiteral("#,##0.00"));
    }
};

struct LinhaRel {
    int sequencia = 0;
    QString tipo, sit, referencia1, referencia2, referencia3, desc1, ug;
    std::optional<int> nivel;
    std::optional<Currency> valor01, valor02;
};

class AberturaTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static db::Database& banco();
    static QString caminhoBanco() { return pasta_->path() + QStringLiteral("Dados/2021/DBKVEL.FDB"); }
    // A month-00 journal line, and a debit line with its credit line.
    static void lancar(const QString& conta, int dc, const char* valor, const QString& ug = QStringLiteral("201001"),
                       std::optional<int> pcontas = {}, std::optional<int> extra = {});
    static void par(const QString& debito, const QString& credito, const char* valor,
                    const QString& ug = QStringLiteral("201001"));
    // The rows of a report in SEQUENCIA order.
    static std::vector<LinhaRel> relatorio(int numero);
    static const LinhaRel* achar(const std::vector<LinhaRel>& linhas, const QString& ref1,
                                 const QString& sit = QStringLiteral("00000"), const QString& ug = {});
    static long long contar(const QString& sql) { return banco().value(sql).asInteger(); }
    static OperadorCaixa operador();

    static std::unique_ptr<TempProgramFolder> pasta_;
};

} // namespace tavrin::test
