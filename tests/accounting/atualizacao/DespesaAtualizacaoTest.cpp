// The budget expense steps of the monthly run over the hand-made year: the
// numbering check, commitments against the free balance, liquidations and
// payments, and the commitments' control accounts.
#include "AtualizacaoTeste.h"

namespace tavrin::test {

namespace {

const QString kNdesp = QStringLiteral("3390390000");

} // namespace

TEST_F(AtualizacaoTeste, NumberingGapsOfTheWorkGroupAreReportedOnlyForItsScope)
{
    dotacao("10000.00", kNdesp);
    empenhoEm(5000001, "10.00", QDate(2021, 1, 10));
    empenhoEm(5000002, "10.00", QDate(2021, 2, 10));
    empenhoEm(5000005, "10.00", QDate(2021, 3, 10));
    const QStringList avisos{
        QStringLiteral("AVISO..........: Empenho não Utilizado:  5000003   Competência: 032021"),
        QStringLiteral("AVISO..........: Empenho não Utilizado:  5000004   Competência: 032021"),
    };
    ASSERT_TRUE(rodar(QStringLiteral("032021"), 1, 5).concluida);
    EXPECT_EQ(log_.filter(QStringLiteral("AVISO")), avisos);
    // Before the commitments' own lines.
    EXPECT_LT(log_.indexOf(avisos[1]), log_.indexOf(QStringLiteral("Despesa Empenhada - OK")));
    EXPECT_EQ(dotacaoColuna("VL_VEMES"), dinheiro("10"));
    EXPECT_EQ(dotacaoColuna("VL_VEATMES"), dinheiro("20"));
    for (int indice : {2, 0}) {
        ASSERT_TRUE(rodar(QStringLiteral("032021"), indice, 5).concluida);
        EXPECT_EQ(log_.filter(QStringLiteral("AVISO")), QStringList()) << indice;
    }
    // Another work group's block leaves these commitments out.
    ASSERT_TRUE(rodar(QStringLiteral("032021"), 1, 4).concluida);
    EXPECT_EQ(dotacaoColuna("VL_VEMES") + dotacaoColuna("VL_VEATMES"), Currency());
}

TEST_F(AtualizacaoTeste, CommitmentsNetOfAnnulmentsTakeTheFreeBalanceInDateOrder)
{
    dotacao("1000.00", kNdesp);
    empenhoEm(5000002, "1000.00", QDate(2021, 3, 5));
    anulacao(1, 5000002, "200.00", QStringLiteral("042021"));
    // The annulment of April is deducted in the commitment's own month.
    ASSERT_TRUE(rodar(QStringLiteral("042021")).concluida);
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")), QStringList());
    EXPECT_EQ(dotacaoColuna("VL_VEATMES"), dinheiro("800"));
    EXPECT_EQ(dotacaoColuna("VL_VEMES"), Currency());
    EXPECT_EQ(dotacaoColuna("VL_VEBIM"), dinheiro("800"));
    EXPECT_EQ(saldoFicha(5000002), dinheiro("1000"));
    // Up to March the annulment is not read: the whole commitment counts.
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(dotacaoColuna("VL_VEMES"), dinheiro("1000"));

    // An earlier commitment with a higher number takes 500,00 first: the
    // 800,00 no longer fit and are refused whole; a later one of 300,00
    // still finds the balance the refused one did not take.
    empenhoEm(5000003, "500.00", QDate(2021, 2, 20));
    empenhoEm(5000004, "300.00", QDate(2021, 4, 1));
    ASSERT_TRUE(rodar(QStringLiteral("042021")).concluida);
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")),
              QStringList{QStringLiteral("ERRO:.......... Saldo da Ficha Orçamentária insuficiente para o EMPENHO: "
                                         "5000002 (2001 3390390000 001) Valor: 1.000,00")});
    EXPECT_EQ(dotacaoColuna("VL_VEATMES"), dinheiro("500"));
    EXPECT_EQ(dotacaoColuna("VL_VEMES"), dinheiro("300"));
    EXPECT_EQ(saldoFicha(5000003), dinheiro("1000"));
    EXPECT_EQ(saldoFicha(5000002), dinheiro("500")); // the balance before it, refused or not
    EXPECT_EQ(saldoFicha(5000004), dinheiro("500"));

    // A commitment of an appropriation not in the year.
    banco().execute(QStringLiteral("update TBEMPENHO set FONTE = '002' where NEMP = 5000004"));
    ASSERT_TRUE(rodar(QStringLiteral("042021")).concluida);
    EXPECT_TRUE(
        log_.contains(QStringLiteral("ERRO:.......... Ficha Orçamentária não localizada para o EMPENHO: 5000004")));
    EXPECT_EQ(saldoFicha(5000004), dinheiro("500"));
}

TEST_F(AtualizacaoTeste, LiquidationsPaymentsAndTheCommitmentAccounts)
{
    banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values ('9999390000', 'INTRA') "
                                   "matching (CODIGO)"));
    dotacao("1000.00", kNdesp);
    dotacao("1000.00", QStringLiteral("9999390000"));
    empenhoEm(5000001, "800.00", QDate(2021, 2, 10));
    empenhoEm(5000002, "50.00", QDate(2021, 3, 10));
    empenhoEm(5000003, "70.00", QDate(2021, 3, 10), QStringLiteral("9999390000"));
    liquidacao(5000001, 1, "300.00", QDate(2021, 3, 11));
    estornoLiquidacao(1, 5000001, 1, "100.00", QDate(2021, 3, 12));
    liquidacao(5000001, 2, "40.00", QDate(2021, 1, 12));
    pagamento(1, 5000001, "300.00", QDate(2021, 3, 15));
    pagamento(2, 5000001, "100.00", QDate(2021, 3, 16), 2); // its reversal
    pagamento(3, 5000001, "25.00", QDate(2021, 2, 16));
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")), QStringList());

    EXPECT_EQ(dotacaoColuna("VL_LIQEMPMES"), dinheiro("200"));
    EXPECT_EQ(dotacaoColuna("VL_LIQEMPBIM"), dinheiro("200"));
    EXPECT_EQ(dotacaoColuna("VL_LIQEMPATEMES"), dinheiro("40"));
    EXPECT_EQ(dotacaoColuna("VL_VPEMES"), dinheiro("200"));
    EXPECT_EQ(dotacaoColuna("VL_VPEATMES"), dinheiro("25"));
    EXPECT_EQ(dotacaoColuna("VL_VPEBIM"), dinheiro("225"));
    // The bank pays, the expense account receives, the reversal on both.
    EXPECT_EQ(coluna(10, "CREDITO"), dinheiro("200"));
    EXPECT_EQ(coluna(10, "VALORANTC"), dinheiro("25"));
    EXPECT_EQ(coluna(20, "DEBITO"), dinheiro("200"));
    EXPECT_EQ(coluna(20, "BIMESTREDEB"), dinheiro("225"));

    // The commitments of 3390390000 (800 in February, 50 in March) reach the
    // four accounts; those of the intra-budget nature do not.
    const struct {
        int codigo;
        const char *mes, *anteriores, *bimestre;
    } contas[] = {{kContaAPagar, "CREDITO", "VALORANTC", "BIMESTRECRE"},
                  {kContaFuncao04, "DEBITO", "VALORANTD", "BIMESTREDEB"}};
    for (const auto& c : contas) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(coluna(c.codigo, c.mes), dinheiro("50"));
        EXPECT_EQ(coluna(c.codigo, c.anteriores), dinheiro("800"));
        EXPECT_EQ(coluna(c.codigo, c.bimestre), dinheiro("850"));
    }
    EXPECT_EQ(colunaNrec(QStringLiteral("3322000000"), "VALORANTD"), dinheiro("800"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4755000000"), "CREDITO"), dinheiro("50"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4755000000"), "BIMESTRECRE"), dinheiro("850"));
    EXPECT_EQ(dotacaoColuna("VL_VEMES", QStringLiteral("9999390000")), dinheiro("70"));

    // In February the liquidation of March is not read; in January the
    // earlier months of the commitment accounts stay empty.
    ASSERT_TRUE(rodar(QStringLiteral("022021")).concluida);
    EXPECT_EQ(dotacaoColuna("VL_LIQEMPMES"), Currency());
    EXPECT_EQ(dotacaoColuna("VL_LIQEMPBIM"), dinheiro("40"));
    EXPECT_EQ(dotacaoColuna("VL_VPEMES"), dinheiro("25"));
    empenhoEm(5000004, "5.00", QDate(2021, 1, 4));
    ASSERT_TRUE(rodar(QStringLiteral("012021")).concluida);
    EXPECT_EQ(coluna(kContaAPagar, "CREDITO"), dinheiro("5"));
    EXPECT_EQ(coluna(kContaAPagar, "VALORANTC"), Currency());
}

} // namespace tavrin::test
