#pragma once
// The years of the DCASP tests: a 2021 year database opened as the
// program's (BancoAno) and a 2020 one beside it in the same data folder,
// both with the PCASP chart; journal lines written by hand and the rows of
// the statements read back.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tavrin::test {

// "1234.56" as money.
inline Currency dinheiro(const char* texto)
{
    return moeda(texto);
}

// The 2020 and 2021 years of the generator's small preset (`semente`) in the
// folder's Dados/AAAA, each with its journal rebuilt to December: 2021 in
// `banco`, 2020 in `anterior`. Answers the managing units of 2021's journal,
// each code between single quotes.
QStringList gerarAnosComDiario(const TempProgramFolder& pasta, std::uint64_t semente,
                               std::unique_ptr<db::Database>& banco, std::unique_ptr<db::Database>& anterior);

// The trial balances and the five statements of December 2021 rebuilt as
// the annual balance's update rebuilds them (the journal kept), for the
// managing units `codigos` (each between single quotes), by the operator of
// the working context; a test failure when the update does not end well.
void atualizarDemonstracoesDezembro(db::Database& banco, const QStringList& codigos);

struct LinhaJournal {
    QString conta;
    int dc = 1;
    Currency valor;
    QString mmaa = QStringLiteral("032021");
    QString ug = QStringLiteral("201001");
    std::optional<QString> referencia, nd, nr, fs;
    int tpmovimento = 2;
    QString historico = QStringLiteral("LANCAMENTO DE TESTE");
};

struct LinhaLida {
    int sequencia = 0;
    QString tipo, referencia1, referencia3, desc1, operador;
    std::array<std::optional<Currency>, 6> v;
};

class DemonstracoesTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static db::Database& banco();
    static db::Database& banco2020() { return *anterior_; }
    static void lancar(const LinhaJournal& l, db::Database* em = nullptr);
    // Many lines in one transaction.
    static void lancarVarios(const std::vector<LinhaJournal>& ls, db::Database* em = nullptr);
    // The line and its counterpart on the other side of a bank account the
    // statements do not read, so that the journal balances.
    static void lancarPar(LinhaJournal l, db::Database* em = nullptr);
    // The rows of a relatorio in TIPO, SEQUENCIA order.
    static std::vector<LinhaLida> linhas(int relatorio, db::Database* em = nullptr);
    static const LinhaLida& linha(const std::vector<LinhaLida>& linhas, const QString& chave);
    static QString trava();
    // The statements under the lock, as the update runs them.
    static ResultadoDemonstracoes gerar(const Competencia& c = Competencia(12, 2021),
                                        const QString& lista = QStringLiteral(" '201001' , '201002' "),
                                        const GanchoDemonstracao& gancho = {});

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> anterior_;
};

} // namespace tavrin::test
