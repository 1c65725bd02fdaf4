#pragma once
// The 2021 year of the trial-balance tests: a year database with the PCASP
// chart opened as the program's year database (BancoAno), emptied of journal
// lines, report rows and accounts before every test; helpers that write
// journal lines directly and read the report rows back.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "core/Competencia.h"
#include "core/Currency.h"
#include "db/Database.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tavrin::test {

// The month the tests close: March 2021.
inline const Competencia kMarco(3, 2021);

struct Lancamento {
    QString conta;
    int dc = 1; // 1 debit, 2 credit
    const char* valor = "100.00";
    QString mmaa = QStringLiteral("012021");
    QString ug = QStringLiteral("201001");
    QString historico = QStringLiteral("LANCAMENTO DE TESTE");
    std::optional<int> pcontas, pcontasExtra;
    QString referencia;
};

struct LinhaRelatorio {
    int sequencia = 0;
    QString tipo, sit, referencia1, referencia2, desc1, ug;
    std::optional<int> nivel;
    ValoresBalancete v{};
};

class BalanceteTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static db::Database& banco();
    static QString pastaDados() { return pasta_->path() + QStringLiteral("Dados/"); }
    // A line of tbLanContabil.
    static void lancar(const Lancamento& l, db::Database* em = nullptr);
    // A debit line and its credit line.
    static void par(const QString& debito, const QString& credito, const char* valor, const QString& mmaa,
                    const QString& ug = QStringLiteral("201001"), db::Database* em = nullptr);
    static void grupoPcasp(const QString& codigo, const QString& descricao);
    static void contaBancaria(int codigo, const QString& grupo, const QString& descricao);
    // The rows of a relatorio in print order (REFERENCIA1, SEQUENCIA).
    static std::vector<LinhaRelatorio> relatorio(int numero);
    // The row of an account (and unit, for 898/798; SIT for detail rows).
    static std::optional<LinhaRelatorio> linha(const std::vector<LinhaRelatorio>& linhas, const QString& ref1,
                                               const QString& sit = kSitContaEscrituracao, const QString& ug = {});
    static long long contar(const QString& sql);

    static std::unique_ptr<TempProgramFolder> pasta_;
};

} // namespace tavrin::test
