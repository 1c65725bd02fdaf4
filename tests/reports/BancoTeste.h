#pragma once
// A year database for 2021 built once per test suite from the schema, opened
// as the program's year database (BancoAno, DM), with a small set of
// classification rows, accounts and a creditor; each test empties the
// movement tables and adds the rows it needs.
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"

#include "TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDate>
#include <memory>

namespace tavrin::test {

// The empty 2021 year database every test process copies (built once per schema).
QString bancoModelo();

// "1234.56" as money (tests write amounts as text).
Currency dinheiro(const QString& texto);

// One tbCaixa row; the defaults make a budget revenue entry.
struct Caixa {
    int codigo = 1, rd = 1, oe = 1, tpLancamento = 1, codConta = 10, chave = 20;
    QString valor = QStringLiteral("100.00");
    QDate data{2021, 1, 15};
    QString mmaa = QStringLiteral("012021");
    QString dc = QStringLiteral("+");
    QString retencao = QStringLiteral("N");
    int tipoLanRec = 1;
    QString codReceita = QStringLiteral("1112500000");
    QString tpPago = QStringLiteral("001");
    QString vlEmp; // empty: null
    int nemp = 0;  // 0: null
};

class BancoAnoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static db::Database& banco();
    static QString caminhoBanco();
    static void caixa(const Caixa& c);
    static void empenho(int nemp, const QString& valor, const QString& mmaa,
                        const QString& ndesp = QStringLiteral("3390300000"));
    static void anulacao(int codigo, int nemp, const QString& valor, const QString& mmaa);
    static void dotacao(const QString& leiAtual, const QString& ndesp = QStringLiteral("3390300000"));
    // The managing unit of work group 1 (201001) forbids its banks a
    // negative balance ("Bloquear saldo"), or allows it again (each test
    // starts allowing it).
    static void bloquearSaldo(bool bloquear);

    static std::unique_ptr<TempProgramFolder> pasta_;
};

} // namespace tavrin::test
