// The bank balance of a debit, on leaving the value and in the save, and
// the bank statement's hand-off, on the 2021 fixture (bank accounts 10, 11).
#include "BancoTeste.h"

#include "ScriptedInteraction.h"
#include "treasury/FormularioCaixa.h"

namespace tavrin::test {

namespace {

class SaldoCaixa : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        Caixa c; // receipt of 1.000,00 into account 10
        c.valor = QStringLiteral("1000.00");
        caixa(c);
        c.codigo = 2; // an extra-budget expense paid from it
        c.rd = 2;
        c.oe = 2;
        c.dc = QStringLiteral("-");
        c.chave = 50;
        c.valor = QStringLiteral("300.00");
        caixa(c);
        c.codigo = 3; // a withheld receipt never touched the bank
        c.rd = 1;
        c.dc = QStringLiteral("+");
        c.retencao = QStringLiteral("S");
        c.valor = QStringLiteral("50.00");
        caixa(c);
        c.codigo = 4; // a transfer out to account 11
        c.rd = 3;
        c.oe = 3;
        c.dc = QStringLiteral("-");
        c.retencao = QStringLiteral("N");
        c.chave = 11;
        c.valor = QStringLiteral("100.00");
        caixa(c);
        c.codigo = 5; // a reversed extra-budget expense comes back
        c.rd = 2;
        c.oe = 2;
        c.chave = 50;
        c.tpLancamento = 2;
        c.valor = QStringLiteral("20.00");
        c.data = QDate(2021, 2, 3);
        c.mmaa = QStringLiteral("022021");
        caixa(c);
    }
};

TEST_F(SaldoCaixa, BalanceCountsEachKindByItsEffectOnTheBank)
{
    EXPECT_EQ(saldoContaBancaria(banco(), 10, QDate(2022, 1, 1)), dinheiro("620.00"));
    EXPECT_EQ(saldoContaBancaria(banco(), 10, QDate(2021, 2, 1)), dinheiro("600.00"));
    EXPECT_EQ(saldoContaBancaria(banco(), 11, QDate(2022, 1, 1)), dinheiro("100.00"));
}

TEST_F(SaldoCaixa, DebitAboveTheBalanceIsRefusedOnlyWhenBlocked)
{
    ScriptedInteraction s;
    EXPECT_TRUE(conferirSaldoDebito(banco(), 10, dinheiro("620.00"), 2021, QStringLiteral("S")));
    EXPECT_FALSE(conferirSaldoDebito(banco(), 10, dinheiro("700.00"), 2021, QStringLiteral("S")));
    EXPECT_TRUE(conferirSaldoDebito(banco(), 10, dinheiro("700.00"), 2021, QStringLiteral("N")));
    EXPECT_EQ(s.messages(),
              (QStringList{QStringLiteral("O Saldo da Conta Bancária não pode ficar negativo. Por favor registre as "
                                          "RECEITAS do período.\r(Saldo R$ 620,00)"),
                           QStringLiteral("O Saldo da Conta Bancária está ou ficará negativo.\r(Saldo R$ -80,00)")}));

    banco().atomically([&](db::Transaction& t) {
        EXPECT_NO_THROW(exigirSaldoDebito(banco(), t, 10, dinheiro("700.00"), 2021, QStringLiteral("N")));
        try {
            exigirSaldoDebito(banco(), t, 10, dinheiro("700.00"), 2021, QStringLiteral("S"));
            ADD_FAILURE() << "over the balance";
        } catch (const RecusaCaixa& r) {
            EXPECT_TRUE(r.texto().endsWith(QStringLiteral("(Saldo R$ 620,00)")));
        }
    });
}

TEST_F(SaldoCaixa, StatementTakesDigitsOnlyAndTheMonthsMovements)
{
    for (const char* errado : {"", "1O", "10;", "-10"}) {
        try {
            prepararExtrato(banco(), QString::fromLatin1(errado), QStringLiteral("012021"));
            ADD_FAILURE() << errado;
        } catch (const RecusaCaixa& r) {
            EXPECT_EQ(r.texto(), kMsgCodigoNumerico);
        }
    }
    const PedidoExtrato e = prepararExtrato(banco(), QStringLiteral("00010"), QStringLiteral("012021"));
    EXPECT_EQ(e.conta, 10);
    EXPECT_EQ(e.titulo, QStringLiteral("RAZÃO MENSAL - Período :01/01/2021 à 31/01/2021"));
    EXPECT_EQ(e.saldoAnterior, Currency());
    EXPECT_EQ(e.linhas, 3); // the withheld receipt is left out, February's reversal too
    EXPECT_EQ(prepararExtrato(banco(), QStringLiteral("10"), QStringLiteral("022021")).saldoAnterior,
              dinheiro("600.00"));
}

} // namespace

} // namespace tavrin::test
