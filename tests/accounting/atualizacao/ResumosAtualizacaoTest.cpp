// The roll-ups of the monthly run over the hand-made year: the accounting
// accounts of every level, the expense summary by nature, and the financial
// statement rows.
#include "AtualizacaoTeste.h"

#include "db/Query.h"
#include "shell/Bancos.h"

namespace tavrin::test {

namespace {

// The TBrel01 rows of the statement as "REL SIT TIPO REFERENCIA2 DESC0 VALOR01 VALOR02".
QStringList demonstrativo(const QString& condicao = {})
{
    db::Query q(BancoAno());
    // The condition is pasted after the where clause, so it must be empty or begin with "and". The
    // order is by text and not by number: in the lists below account 140 comes before account 30.
    // REFERENCIA2 is trimmed so that padding in the column cannot upset the comparisons.
    q.setSql(QStringLiteral("select REL, SIT, TIPO, REFERENCIA2, DESC0, VALOR01, VALOR02 from TBREL01 "
                            "where REL in ('127', '128', '129') %1 order by REL, SIT, REFERENCIA2")
                 .arg(condicao));
    q.open();
    QStringList r;
    // Each row becomes one string, with amounts as plain decimals such as "10.00". A test can then
    // compare a whole list at once, and a missing, extra or misplaced row fails it just as a wrong
    // amount does.
    for (; !q.eof(); q.next())
        r << QStringList{q.field(0).asString(),
                         q.field(1).asString(),
                         q.field(2).asString(),
                         q.field(3).asString().trimmed(),
                         q.field(4).asString(),
                         q.field(5).asCurrency().toPlainString(),
                         q.field(6).asCurrency().toPlainString()}
                 .join(u' ');
    return r;
}

} // namespace

// The receipts debit the banks, and each bank's total climbs from its CODCONTA through the shorter
// prefixes of that code padded with zeros. Banks 140 and 141 share the full code, giving 50 + 20 =
// 70. Bank 142 enters at 11110000000 with 7, so that level and the three above it hold 77.
TEST_F(AtualizacaoTeste, AccountTotalsRollUpToEveryExistingLevelOfTheirCode)
{
    // The levels keep 11, 9, 7, 5, 4, 3, 2 and 1 characters of the code and fill the rest with
    // zeros.
    const QStringList niveis{QStringLiteral("11111111111"), QStringLiteral("11111111100"),
                             QStringLiteral("11111110000"), QStringLiteral("11111000000"),
                             QStringLiteral("11110000000"), QStringLiteral("11100000000"),
                             QStringLiteral("11000000000"), QStringLiteral("10000000000")};
    for (const QString& n : niveis)
        contabil(n);
    // It differs from the posted code in its last digit alone, so a match by prefix instead of by
    // exact level code would wrongly reach it.
    contabil(QStringLiteral("11111111112")); // not a level of it
    contabil(QStringLiteral("22222222222"), true);
    // No row is added for the levels between this one and 22222222222, so the amount has to get
    // past absent levels to arrive here.
    contabil(QStringLiteral("22200000000"), true);
    contabil(QStringLiteral("11111111111"), true); // only through the RPPS code
    // Two bank accounts of one code, and one whose levels coincide from the
    // fourth character on.
    for (int codigo : {140, 141, 142}) {
        ContaTeste c{codigo};
        c.codConta = codigo == 142 ? QStringLiteral("11110000000") : QStringLiteral("11111111111");
        // Only account 140 has an RPPS code. The RPPS table therefore receives its 50,00 alone,
        // not the 70,00 that the two accounts put on their shared accounting code.
        if (codigo == 140)
            c.codContaRpps = QStringLiteral("22222222222");
        conta(c);
    }
    const struct {
        int conta;
        const char* valor;
    } receitas[] = {{140, "50.00"}, {141, "20.00"}, {142, "7.00"}};
    int codigo = 0;
    for (const auto& r : receitas) {
        // The helper returns the same receipt on each call, so the row code, the bank and the
        // value are replaced. The date in March and the extra account 50 stay.
        Caixa c = receitaExtraMarco();
        c.codigo = ++codigo;
        c.codConta = r.conta;
        c.valor = QString::fromLatin1(r.valor);
        caixa(c);
    }
    // The budget law reaches its control account after the roll-up: never its accounting account.
    banco().execute(QStringLiteral("update TBPCONTAS set CODCONTA = '52211010000' where NREC = '4055000000'"));
    contabil(QStringLiteral("52211010000"));
    dotacao("100.00");
    // Counted after the last insert and compared after the run: the roll-up may update the
    // accounting rows that exist but must not create new ones.
    const int linhasAntes = linhas("TBCONTABIL");

    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    for (const QString& n : niveis) {
        // With 11 characters, 11110000000 has exactly four ones and the levels above it have
        // three, two and one. The lower levels have five or more and so stay at 70.
        SCOPED_TRACE(n.toStdString());
        // 11110000000 and the levels above it also take account 142 (once).
        const bool comA142 = n == u"11110000000" || n.count(u'1') < 4;
        EXPECT_EQ(contabilColuna(n, "DEBITO"), dinheiro(comA142 ? "77" : "70"));
        // The receipts are all of March, so the month's column and the two-month column agree.
        EXPECT_EQ(contabilColuna(n, "BIMESTREDEB"), dinheiro(comA142 ? "77" : "70"));
    }
    EXPECT_EQ(contabilColuna(QStringLiteral("11111111112"), "DEBITO"), Currency());
    EXPECT_EQ(contabilColuna(QStringLiteral("22222222222"), "DEBITO", true), dinheiro("50"));
    EXPECT_EQ(contabilColuna(QStringLiteral("22200000000"), "DEBITO", true), dinheiro("50"));
    EXPECT_EQ(contabilColuna(QStringLiteral("11111111111"), "DEBITO", true), Currency());
    EXPECT_EQ(linhas("TBCONTABIL"), linhasAntes);
    EXPECT_EQ(colunaNrec(QStringLiteral("4055000000"), "VALORANTD"), dinheiro("100"));
    EXPECT_EQ(contabilColuna(QStringLiteral("52211010000"), "VALORANTD"), Currency());
}

// One nature goes through law, decrees, commitments, liquidation and payment, and every level of
// its code must show the same figures because no other nature has movement. The second run, for
// January, shows that the figures are worked out again for the month asked and not added to those
// of March.
TEST_F(AtualizacaoTeste, ExpenseSummaryByNatureAndTheBudgetLawAccounts)
{
    const QString ndesp = QStringLiteral("3390390000");
    dotacao("100.00", ndesp);
    decretoNdesp(QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("20.00"), QDate(2021, 2, 3), ndesp);
    decretoNdesp(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("5.00"), QDate(2021, 2, 4), ndesp);
    empenhoEm(5000001, "30.00", QDate(2021, 3, 2), ndesp);
    empenhoEm(5000002, "12.00", QDate(2021, 2, 2), ndesp);
    liquidacao(5000001, 1, "30.00", QDate(2021, 3, 3));
    pagamento(1, 5000001, "30.00", QDate(2021, 3, 4));
    const QStringList niveis{ndesp, QStringLiteral("3390000000"), QStringLiteral("3300000000"),
                             QStringLiteral("3000000000")};

    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    // Shortening 3390390000 gives the same code more than once, for example at eight and at ten
    // digits. Each distinct level has one row, hence four.
    EXPECT_EQ(linhas("TBDESPFOR"), int(niveis.size()));
    for (const QString& n : niveis) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(despFor(n, "VALORLEI"), dinheiro("100"));
        // 100 of the law + 20 of decree S - 5 of decree A = 115.
        EXPECT_EQ(despFor(n, "VALORMOV"), dinheiro("115"));
        EXPECT_EQ(despFor(n, "VLEMPMES"), dinheiro("30"));
        EXPECT_EQ(despFor(n, "VLEMPATEMES"), dinheiro("12"));
        // There is one liquidation of 30,00. It counts in the month and again in the two-month
        // column, 30 + 30 = 60, and the payment below does the same.
        EXPECT_EQ(despFor(n, "VLLIQMES") + despFor(n, "VLLIQBIM"), dinheiro("60"));
        EXPECT_EQ(despFor(n, "VLPGMES") + despFor(n, "VLPGBIM"), dinheiro("60"));
        EXPECT_EQ(despFor(n, "VLLIQATEMES") + despFor(n, "VLPGATEMES"), Currency());
    }
    EXPECT_EQ(colunaNrec(QStringLiteral("4055000000"), "VALORANTD"), dinheiro("100"));
    // The law's 100,00 and the supplement's 20,00.
    EXPECT_EQ(colunaNrec(QStringLiteral("4455000000"), "VALORANTC"), dinheiro("120"));

    // In January the decrees of February are not read and the budget law
    // lands in no column of its two accounts.
    ASSERT_TRUE(rodar(QStringLiteral("012021")).concluida);
    // Down from the 115,00 of the March run, so the summary keeps nothing of the earlier run.
    EXPECT_EQ(despFor(ndesp, "VALORMOV"), dinheiro("100"));
    // The March run filled VALORANTD and VALORANTC of these accounts, so zeros here also mean that
    // the run clears the old balances first.
    for (const char* nrec : {"4055000000", "4455000000"})
        for (const char* col :
             {"VANOD", "VANOC", "DEBITO", "CREDITO", "VALORANTD", "VALORANTC", "BIMESTREDEB", "BIMESTRECRE"})
            EXPECT_EQ(colunaNrec(QString::fromLatin1(nrec), col), Currency()) << nrec << ' ' << col;
}

// The expected rows divide the statement in this way: report 127 carries receipts, payments and
// both sets of bank balances, 128 the receipts with the opening balances, and 129 the payments
// with the closing balances. The first amount belongs to the month and the second to the year so
// far, except on the bank rows, which hold balances.
TEST_F(AtualizacaoTeste, FinancialStatementRows)
{
    // This code stays out of the rows until the last run, which asks for the RPPS statement.
    // Before that, account 50 appears with its accounting code, as 50-1111.
    banco().execute(QStringLiteral("update TBPCONTAS set CODCONTARPPS = '99999999999' where CODIGO = 50"));
    // Banks with a number: 140 flagged CA '1' without movement, 141 moved,
    // 142 neither.
    for (int codigo : {140, 141, 142}) {
        ContaTeste c{codigo};
        c.numero = QStringLiteral("123-%1").arg(codigo);
        c.ca = codigo == 140 ? QStringLiteral("1") : QStringLiteral("A");
        conta(c);
    }
    // Collection of 1112500100: 30,00 in February, 10,00 in March.
    Caixa r;
    r.codConta = 141;
    r.codReceita = QStringLiteral("1112500100");
    r.valor = QStringLiteral("30.00");
    r.data = QDate(2021, 2, 10);
    r.mmaa = QStringLiteral("022021");
    caixa(r);
    // The same object is reused, so bank and revenue code carry over. MMAA has to be changed along
    // with the date.
    r.codigo = 2;
    r.valor = QStringLiteral("10.00");
    r.data = QDate(2021, 3, 10);
    r.mmaa = QStringLiteral("032021");
    caixa(r);
    // An extra-budget receipt into 50 (it only receives).
    Caixa x = receitaExtraMarco();
    // Receipts and payments share TBCAIXA, so the codes run on from 1 to 5 across both kinds.
    x.codigo = 3;
    x.codConta = 141;
    x.valor = QStringLiteral("5.00");
    caixa(x);
    // A payment of the appropriation of órgão 02001.
    dotacao("100.00", QStringLiteral("3390390000"));
    empenhoEm(5000001, "60.00", QDate(2021, 2, 1));
    pagamento(4, 5000001, "8.00", QDate(2021, 2, 5));
    pagamento(5, 5000001, "6.00", QDate(2021, 3, 5));
    // The payment helper draws on bank 10. Moving both rows makes 141 the only bank with movement:
    // 30 - 8 = 22 before March, then 22 + 10 + 5 - 6 = 31 at its end.
    banco().execute(QStringLiteral("update TBCAIXA set CODCONTA = 141 where CODIGO in (4, 5)"));
    // Another operator's rows of the statement go; those of another report stay.
    for (const char* rel : {"128", "130"})
        banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values (:r, '001', '11111111111')"),
                        {{"r", QString::fromLatin1(rel)}});

    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    // The extra row is the one planted for report 130. The one planted for 128 must be gone,
    // although another operator owned it.
    EXPECT_EQ(linhas("TBREL01"), int(demonstrativo().size()) + 1);
    EXPECT_EQ(demonstrativo(QStringLiteral("and OPERADOR <> '52998224725'")), QStringList());
    // Report 127 shows the collection at the second level only, while 128 lists all six levels of
    // 1112500100. Levels without a registered name get the fallback text, which is spelled
    // differently in the two reports.
    const QStringList receitas = demonstrativo(QStringLiteral("and SIT = '001'"));
    EXPECT_EQ(receitas.filter(QStringLiteral("127 ")),
              QStringList{QStringLiteral("127 001 0001 1100.00.00.00 Codigo Receita não encontrado... 10.00 40.00")});
    EXPECT_EQ(receitas.filter(QStringLiteral("128 ")),
              (QStringList{QStringLiteral("128 001 0001 1000.00.00.00 Código Receita não encontrado... 10.00 40.00"),
                           QStringLiteral("128 001 0001 1100.00.00.00 Código Receita não encontrado... 10.00 40.00"),
                           QStringLiteral("128 001 0001 1110.00.00.00 Código Receita não encontrado... 10.00 40.00"),
                           QStringLiteral("128 001 0001 1112.00.00.00 Código Receita não encontrado... 10.00 40.00"),
                           QStringLiteral("128 001 0001 1112.50.00.00 IPTU 10.00 40.00"),
                           QStringLiteral("128 001 0001 1112.50.01.00 IPTU 10.00 40.00")}));
    // The extra-budget account received in March: the receipt pair only.
    EXPECT_EQ(demonstrativo(QStringLiteral("and SIT in ('003', '008')")),
              (QStringList{QStringLiteral("127 003 0001 50-1111 CONTA 5.00 5.00"),
                           QStringLiteral("128 003 0001 50-1111 CONTA 5.00 5.00")}));
    // Payments by órgão and by órgão and nature.
    EXPECT_EQ(demonstrativo(QStringLiteral("and SIT = '006'")),
              (QStringList{QStringLiteral("127 006 0002 02001 SECRETARIA DE ADMINISTRACAO 6.00 14.00"),
                           QStringLiteral("129 006 0002 02001-3390.39.00.00 SERVICOS 6.00 14.00")}));
    // In report 129 DESC0 holds the name of the nature, so the name of the órgão is kept in DESC1.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select DESC1 || '|' || ORGAO || '|' || NDESP from TBREL01 where REL = "
                                        "'129' and SIT = '006'"))
                  .asString(),
              QStringLiteral("SECRETARIA DE ADMINISTRACAO|02001|3390390000"));
    // Banks: before the month and at the year's start; at the month's end. The fixture's own banks (10, 11,
    // 30, 40), active and numbered as the chart window saves them, are listed without movement.
    EXPECT_EQ(demonstrativo(QStringLiteral("and SIT in ('004', '009')")),
              (QStringList{QStringLiteral("127 004 0001 10-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 004 0001 11-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 004 0001 140-1111 CONTA 140 0.00 0.00"),
                           QStringLiteral("127 004 0001 141-1111 CONTA 141 22.00 0.00"),
                           QStringLiteral("127 004 0001 30-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 004 0001 40-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 009 0002 10-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 009 0002 11-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 009 0002 140-1111 CONTA 140 0.00 0.00"),
                           QStringLiteral("127 009 0002 141-1111 CONTA 141 31.00 31.00"),
                           QStringLiteral("127 009 0002 30-1111 CONTA 0.00 0.00"),
                           QStringLiteral("127 009 0002 40-1111 CONTA 0.00 0.00"),
                           QStringLiteral("128 004 0001 10-1111 CONTA 0.00 0.00"),
                           QStringLiteral("128 004 0001 11-1111 CONTA 0.00 0.00"),
                           QStringLiteral("128 004 0001 140-1111 CONTA 140 0.00 0.00"),
                           QStringLiteral("128 004 0001 141-1111 CONTA 141 22.00 0.00"),
                           QStringLiteral("128 004 0001 30-1111 CONTA 0.00 0.00"),
                           QStringLiteral("128 004 0001 40-1111 CONTA 0.00 0.00"),
                           QStringLiteral("129 009 0002 10-1111 CONTA 0.00 0.00"),
                           QStringLiteral("129 009 0002 11-1111 CONTA 0.00 0.00"),
                           QStringLiteral("129 009 0002 140-1111 CONTA 140 0.00 0.00"),
                           QStringLiteral("129 009 0002 141-1111 CONTA 141 31.00 31.00"),
                           QStringLiteral("129 009 0002 30-1111 CONTA 0.00 0.00"),
                           QStringLiteral("129 009 0002 40-1111 CONTA 0.00 0.00")}));

    // The RPPS statement shows the RPPS code of the account.
    tipoContasRelatorio_ = QStringLiteral("contRPPS");
    // The type of accounts must be set before the run, since the reference is written into the
    // rows when they are generated.
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(demonstrativo(QStringLiteral("and SIT = '003'")).value(0),
              QStringLiteral("127 003 0001 50-99999999999 CONTA 5.00 5.00"));
    // A repeated run replaces its own rows instead of adding a second set, and the row of report
    // 130 is still there.
    EXPECT_EQ(linhas("TBREL01"), int(demonstrativo().size()) + 1);
}

} // namespace tavrin::test
