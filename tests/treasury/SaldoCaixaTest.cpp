// The bank balance of a debit, on leaving the value and in the save, and
// the bank statement's hand-off, on the 2021 fixture (bank accounts 10, 11).
#include "BancoTeste.h"

#include "ScriptedInteraction.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/RegrasTesouraria.h"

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
    bloquearSaldo(true);
    EXPECT_TRUE(conferirSaldoDebito(banco(), 10, dinheiro("620.00"), 2021));
    EXPECT_FALSE(conferirSaldoDebito(banco(), 10, dinheiro("620.01"), 2021));
    bloquearSaldo(false);
    EXPECT_TRUE(conferirSaldoDebito(banco(), 10, dinheiro("700.00"), 2021));
    EXPECT_EQ(s.messages(),
              (QStringList{QStringLiteral("O Saldo da Conta Bancária não pode ficar negativo. Por favor registre as "
                                          "RECEITAS do período.\r(Saldo R$ 620,00)"),
                           QStringLiteral("O Saldo da Conta Bancária está ou ficará negativo.\r(Saldo R$ -80,00)")}));
}

// The save rule every road reads: which rows debit a bank, at the balance
// and one cent over it, and a stored row judged with its own value given
// back (the generator's check walks stored rows).
TEST_F(SaldoCaixa, ABlockedBankTakesNoDebitPastItsBalance)
{
    const auto regra = [](int rd, int oe, int tpl, const char* retencao, int conta, const char* valor, int codigo,
                          const char* nempRp = nullptr) -> std::optional<QString> {
        db::Params campos = {{"RD", rd},
                             {"OE", oe},
                             {"TPLANCAMENTO", tpl},
                             {"RETENCAO", QString::fromLatin1(retencao)},
                             {"CODCONTA", conta},
                             {"VALOR", dinheiro(QString::fromLatin1(valor))},
                             {"MMAA", QStringLiteral("032021")},
                             {"CODIGO", codigo}};
        if (nempRp)
            campos.push_back({"NEMP_RP", QString::fromLatin1(nempRp)});
        const regras::ContextoRegra c{banco(), nullptr, 2021, 3, QStringLiteral("1")};
        const auto f =
            regras::conferirRegraTesouraria(QStringLiteral("caixa.saldo-bloqueado"), c, regras::LinhaRegra(campos));
        return f ? std::optional<QString>(f->mensagem) : std::nullopt;
    };
    const QString recusa = kMsgSaldoBloqueado + QStringLiteral("620,00)");
    const struct {
        const char* caso;
        int rd, oe, tpl;
        const char* retencao;
        int conta;
        const char* nempRp;
        bool debito;
    } casos[] = {
        {"commitment payment", 2, 1, 1, "N", 10, nullptr, true},
        {"extra-budget expense", 2, 2, 1, "N", 10, nullptr, true},
        {"restos payment", 2, 2, 1, "N", 10, "0000007", true},
        {"transfer", 3, 3, 1, "N", 10, nullptr, true},
        {"transfer reversal", 3, 3, 2, "N", 10, nullptr, true},
        {"payment reversal", 2, 1, 2, "N", 10, nullptr, false},
        {"withholding", 2, 1, 1, "S", 10, nullptr, false},
        {"receipt", 1, 1, 1, "N", 10, nullptr, false},
        {"extra-budget account", 2, 2, 1, "N", 50, nullptr, false},
        {"bank of a unit that does not block", 2, 2, 1, "N", 30, nullptr, false},
    };
    bloquearSaldo(true);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(regra(c.rd, c.oe, c.tpl, c.retencao, c.conta, "620.00", 90, c.nempRp), std::nullopt);
        EXPECT_EQ(regra(c.rd, c.oe, c.tpl, c.retencao, c.conta, "620.01", 90, c.nempRp),
                  c.debito ? std::optional<QString>(recusa) : std::nullopt);
    }
    // Row 2 is the stored expense of 300,00 from bank 10.
    EXPECT_EQ(regra(2, 2, 1, "N", 10, "920.00", 2), std::nullopt);
    EXPECT_EQ(regra(2, 2, 1, "N", 10, "920.01", 2), kMsgSaldoBloqueado + QStringLiteral("920,00)"));
    bloquearSaldo(false);
    EXPECT_EQ(regra(2, 2, 1, "N", 10, "5000.00", 90), std::nullopt);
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
