#pragma once
// A small hand-made year for the budget opening, credit and restos a pagar
// entries: two bodies with their managing units, three consolidated debts
// (court orders of the T.J. and the T.R.T., and an instalment term), and
// helpers that insert one source row each. Each test starts from an empty
// journal, no such rows and no rules of the restos a pagar events.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "db/Database.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tavrin::test {

struct Resto {
    int nemp = 1;
    QString ano = QStringLiteral("2020");
    QString ndesp = QStringLiteral("3390390000");
    QString sub = QStringLiteral("001");
    QString stn = QStringLiteral("01");
    QString tpCred = QStringLiteral("2");
    QString mmaa = QStringLiteral("012021");
    QString rpp = QStringLiteral("0");  // VALOR_RP_P
    QString rpnp = QStringLiteral("0"); // VALOR_RP_NP
    std::optional<int> divida = {};
};

// Debts of the fixture, by ID_DIVIDA.
inline constexpr int kPrecatorioTJ = 7, kPrecatorioTRT = 8, kParcelamento = 3;

class OrcamentoRestos : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static db::Database& banco() { return *banco_; }

    static void regra(int evento, const QString& debito, const QString& credito,
                      const QString& referencia = QStringLiteral("0000000000"));
    static void resto(const Resto& r);
    static void liquidacaoRP(int codigo, int nemp, const QString& ano, const QString& mmaa, const QString& valor);
    static void cancelamento(int numero, int nemp, const QString& ano, const QString& mmaa, const QString& valor,
                             const QString& liquidado, const QString& liquidadoExercicio = QStringLiteral("N"));
    // A not processed restos payment (tbCaixa RD 2, OE 2) of `nemp`/`ano` on
    // liability account `chave`.
    static void pagamentoRPNP(int codigo, int nemp, const QString& ano, int chave, const QDate& data);
    // A tbPContas account of the restos a pagar of `anoRP`.
    // A restos account (EXTRAORC 4, or 5 "Outros Exercícios") of year `anoRP`.
    static void contaRestos(int codigo, const QString& anoRP, const QString& contabil, int extraorc = 4);
    // A consolidated debt of the first unit on PCASP account `conta`, of
    // kind `tipo` (7 and 8 court orders), without principal: the year's
    // opening writes no line for it.
    static void divida(int id, const QString& numero, const QString& conta, int tipo);

    // The rebuild failed, and its failure list begins with `linha`.
    static void esperarFalha(const ResultadoGeracao& r, const QString& linha);

    static ResultadoGeracao gerar(int mes, int ano = 2021, ModoGeracao modo = ModoGeracao::AteCompetencia);
    static void conferir();

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
    static int proximaRegra_;
    // When set, the helpers insert in this transaction: many rows at once.
    static db::Transaction* lote_;
};

Currency reais(const char* valor);

} // namespace tavrin::test
