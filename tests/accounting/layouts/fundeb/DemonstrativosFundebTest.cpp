// The builders of the FUNDEB, health and education statements over small
// hand-made months: which movements land in which row, with which sign and
// in which column, and that a run replaces only its operator's rows.
#include "FundebTeste.h"

#include "accounting/layouts/fundeb/DemonstrativosCaixa.h"
#include "accounting/layouts/fundeb/DespesaEducacaoSaude.h"
#include "accounting/layouts/fundeb/ReceitasDespesasFUNDEB.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"

namespace tavrin::test {

namespace {

using DemonstrativoFundeb = FundebTeste;

// The defaults describe an ordinary receipt of resource 112, so each test names just what differs.
// mmaa is derived from the date and cannot disagree with it. The revenue code is left at the
// default of Caixa, which the statements print as 1112.50.00.00.
Caixa receita(int codigo, int conta, const QString& valor, const QDate& data, const QString& fonte = "112", int tpl = 1,
              int tipoLanRec = 1)
{
    Caixa c;
    c.codigo = codigo;
    c.codConta = conta;
    c.chave = 20;
    c.valor = valor;
    c.data = data;
    c.mmaa = Competencia::doDia(data).mmaaaa();
    c.tpPago = fonte;
    c.tpLancamento = tpl;
    c.tipoLanRec = tipoLanRec;
    c.dc = QStringLiteral("+");
    return c;
}

} // namespace

// The sign comes from two fields together. tpLancamento 2 turns an ordinary receipt negative,
// tipoLanRec 3 makes an entry a deduction, and both at once turn it positive again.
TEST_F(DemonstrativoFundeb, ReceiptsCountByMonthAndSign)
{
    caixa(receita(1, 60, "100.00", dia(2)));                // an earlier month: up to the month only
    caixa(receita(2, 60, "50.00", dia(3)));                 // the month
    caixa(receita(3, 60, "30.00", dia(3, 20), "112", 2));   // a reversal of an ordinary receipt
    caixa(receita(4, 61, "5.00", dia(3, 21), "113", 1, 3)); // a FUNDEB deduction entry
    caixa(receita(5, 60, "7.00", dia(3, 22), "113", 2, 3)); // a deduction reversed
    caixa(receita(6, 60, "999.00", dia(3), "001"));         // not a FUNDEB resource
    caixa(receita(7, 60, "888.00", dia(4)));                // after the competência
    GerarDemonstrativoFUNDEB(banco(), pedido("032021"));
    const auto r = rel01(kRelDemonstrativoFundeb);
    // The ASSERT stops the test with a clear failure before at() would throw on a missing key. One
    // row is expected although the receipts use accounts 60 and 61 and resources 112 and 113,
    // because the row is keyed by revenue code.
    ASSERT_EQ(r.count("001|1112.50.00.00"), 1u);
    const Linha& l = r.at("001|1112.50.00.00");
    EXPECT_EQ(l.tipo, QStringLiteral("0001"));
    EXPECT_EQ(l.desc0, QStringLiteral("IPTU"));
    EXPECT_EQ(l.v1, dinheiro("22.00")); // 50 - 30 - 5 + 7
    // The second column runs up to the month: the 100 of February plus the month's net 22. April's
    // 888 stays out of both columns.
    EXPECT_EQ(l.v2, dinheiro("122.00"));
}

TEST_F(DemonstrativoFundeb, PaymentsByAccountAndResourceAndExtraBudgetRows)
{
    // Three commitments of January, with the payments spread over January and March, so that the
    // date of the payment and not that of the commitment decides the column.
    empenhoFonte(1000001, "100.00", dia(1), QStringLiteral("112"));
    empenhoFonte(1000002, "100.00", dia(1), QStringLiteral("113"));
    empenhoFonte(1000003, "100.00", dia(1), QStringLiteral("112"));
    pagamento(1, 1000001, "40.00", dia(3), 1, "112");
    pagamento(2, 1000002, "60.00", dia(3), 1, "113");
    pagamento(3, 1000002, "10.00", dia(3, 15), 2, "113"); // reversal
    // Paid in January, so it enters just the second column of account 60 and resource 112: 40 + 25
    // = 65 there, against 40 in the month.
    pagamento(4, 1000003, "25.00", dia(1), 1, "112");
    // oe 2 takes the entry out of the budget receipts and chave 51 names its extra-budget account.
    // The row key then joins that account, the resource and the bank account: 51-112-60.
    Caixa extra = receita(5, 60, "15.00", dia(3));
    extra.oe = 2;
    extra.chave = 51;
    caixa(extra);
    restoPago(77, QStringLiteral("2020"), QStringLiteral("112"), QStringLiteral("33.00"), dia(3));
    // The cash amount is made different from the commitment's 33 so that the check on row 008 can
    // tell which one is counted. The account is set to 60 because the row key ends in it.
    banco().execute(QStringLiteral("update TBCAIXA set VALOR = 30, CODCONTA = 60 where NEMP_RP = 77"));
    GerarDemonstrativoFUNDEB(banco(), pedido("032021"));
    const auto r = rel01(kRelDemonstrativoFundeb);
    ASSERT_EQ(r.count("006|60-112"), 1u);
    ASSERT_EQ(r.count("006|60-113"), 1u);
    EXPECT_EQ(r.at("006|60-112").v1, dinheiro("40.00"));
    EXPECT_EQ(r.at("006|60-112").v2, dinheiro("65.00"));
    // The reversal is taken off within the month: 60 - 10 = 50.
    EXPECT_EQ(r.at("006|60-113").v1, dinheiro("50.00"));
    EXPECT_EQ(r.at("006|60-113").desc0, QStringLiteral("RECURSO 113"));
    ASSERT_EQ(r.count("003|51-112-60"), 1u);
    EXPECT_EQ(r.at("003|51-112-60").desc0, QStringLiteral("CONSIGNACOES"));
    EXPECT_EQ(r.at("003|51-112-60").v1, dinheiro("15.00"));
    // A restos-a-pagar payment counts its commitment amount.
    ASSERT_EQ(r.count("008|51-112-60"), 1u);
    EXPECT_EQ(r.at("008|51-112-60").v1, dinheiro("33.00"));
}

// Rows 004 hold the opening balances and rows 009 the closing ones, keyed by bank account and
// accounting code. In an opening row the first column is the balance before the month and the
// second the balance before the year.
TEST_F(DemonstrativoFundeb, BalancesBeforeTheMonthTheYearAndTheNextMonth)
{
    caixa(receita(1, 60, "100.00", dia(2)));
    caixa(receita(2, 60, "50.00", dia(3)));
    // Dated on the last day of the year so that it is outside the March run but must be inside
    // December's closing balance, where an off-by-one in the closing date would show.
    caixa(receita(3, 60, "20.00", QDate(2021, 12, 31)));
    GerarDemonstrativoFUNDEB(banco(), pedido("032021"));
    auto r = rel01(kRelDemonstrativoFundeb);
    ASSERT_EQ(r.count("004|60-11111000600"), 1u);
    EXPECT_EQ(r.at("004|60-11111000600").v1, dinheiro("100.00"));
    // Nothing was received before January, so the year opens at zero while March opens with
    // February's 100.
    EXPECT_EQ(r.at("004|60-11111000600").v2, Currency());
    EXPECT_EQ(r.at("004|60-11111000600").desc0, QStringLiteral("BANCO FUNDEB 70"));
    EXPECT_EQ(r.at("009|60-11111000600").v1, dinheiro("150.00"));
    EXPECT_EQ(r.at("009|60-11111000600").v2, dinheiro("150.00"));
    // Account 61 has no movement at all and still gets its closing row.
    EXPECT_EQ(r.count("009|61-11111000610"), 1u);
    EXPECT_EQ(r.count("004|70-11111000700"), 0u); // a health account

    // December closes before 1 January of the next year.
    GerarDemonstrativoFUNDEB(banco(), pedido("122021"));
    // The rows must be read again after each run, since r is a copy of the earlier result.
    // December closes at 100 + 50 + 20 = 170.
    r = rel01(kRelDemonstrativoFundeb);
    EXPECT_EQ(r.at("009|60-11111000600").v1, dinheiro("170.00"));
    EXPECT_EQ(r.at("009|60-11111000600").v1, SaldoConta(banco(), 60, QDate(2022, 1, 1), false));
    // December opens with 150: the 20 of the 31st belongs to the month itself and not to its
    // opening.
    EXPECT_EQ(r.at("004|60-11111000600").v1, dinheiro("150.00"));

    // After the RPPS statement the balance rows name the RPPS codes.
    GerarDemonstrativoFUNDEB(banco(), pedido("032021", kOperador, QStringLiteral("contRPPS")));
    r = rel01(kRelDemonstrativoFundeb);
    EXPECT_EQ(r.count("004|60-99999000600"), 1u);
    EXPECT_EQ(r.count("009|60-99999000600"), 1u);
    EXPECT_EQ(r.count("004|60-11111000600"), 0u);
}

TEST_F(DemonstrativoFundeb, ARunReplacesOnlyItsOperatorsRows)
{
    caixa(receita(1, 60, "100.00", dia(3)));
    // The other operator's rows are built while the table holds just the first receipt. They must
    // stay at 100 after the later runs, which also see the second one.
    GerarDemonstrativoFUNDEB(banco(), pedido("032021", kOutroOperador));
    caixa(receita(2, 60, "1.00", dia(3)));
    GerarDemonstrativoFUNDEB(banco(), pedido("032021"));
    // The same run twice: if the operator's earlier rows were not removed first, they would remain
    // beside the new ones or be added to them. The expected value is 100 + 1 = 101.
    GerarDemonstrativoFUNDEB(banco(), pedido("032021"));
    EXPECT_EQ(rel01(kRelDemonstrativoFundeb, kOutroOperador).at("001|1112.50.00.00").v1, dinheiro("100.00"));
    EXPECT_EQ(rel01(kRelDemonstrativoFundeb).at("001|1112.50.00.00").v1, dinheiro("101.00"));
}

using DemonstrativoSaude = FundebTeste;

TEST_F(DemonstrativoSaude, TransfersAreReceivedAndCededByTheHealthAccounts)
{
    // A transfer is a single cash row with rd 3: codConta is the account the money leaves and
    // chave the one it enters. The statement has to look at both fields to find the two sides.
    const auto transferencia = [](int codigo, int de, int para, const QString& valor) {
        Caixa c;
        c.codigo = codigo;
        c.rd = 3;
        c.oe = 0;
        c.codConta = de;
        c.chave = para;
        c.valor = valor;
        c.data = dia(3);
        c.mmaa = QStringLiteral("032021");
        c.dc = QStringLiteral("-");
        c.tpPago = QString();
        return c;
    };
    caixa(transferencia(1, 70, 71, "10.00")); // between two health accounts
    caixa(transferencia(2, 72, 70, "20.00")); // into a health account
    caixa(transferencia(3, 71, 72, "30.00")); // out of one
    caixa(transferencia(4, 72, 60, "40.00")); // neither
    caixa(receita(5, 70, "50.00", dia(3), "215"));
    caixa(receita(6, 72, "60.00", dia(3), "215")); // a receipt of a non-health account
    GerarDemonstrativoSaude(banco(), pedido("032021"));
    const auto r = rel01(kRelDemonstrativoSaude);
    // The rows are keyed by the account at the other end. The first transfer, 70 to 71, therefore
    // gives two rows: received from 70 and ceded to 71, 10.00 each. The fourth touches no health
    // account and gives none.
    QStringList transferencias;
    for (const auto& [chave, l] : r)
        if (chave.startsWith(u"002|") || chave.startsWith(u"007|"))
            transferencias << chave + u'=' + l.desc0 + u'=' + l.v1.format();
    EXPECT_EQ(transferencias,
              QStringList({"002|70=Recebida de: BANCO SAUDE=10,00", "002|72=Recebida de: BANCO MOVIMENTO=20,00",
                           "007|71=Cedida a: BANCO SAUDE BLOCO=10,00", "007|72=Cedida a: BANCO MOVIMENTO=30,00"}));
    // Receipts 5 and 6 share resource, date and revenue code, so 50 instead of 110 shows that the
    // bank account decides whether a receipt counts.
    ASSERT_EQ(r.count("001|1112.50.00.00"), 1u);
    EXPECT_EQ(r.at("001|1112.50.00.00").v1, dinheiro("50.00"));
    EXPECT_EQ(r.count("004|70-11111000700"), 1u);
    EXPECT_EQ(r.count("004|60-11111000600"), 0u);
    // The statement balances: what came in and was there equals what went out and is left.
    Currency entra, sai;
    // Rows of type 0001 are the incoming side and the others the outgoing side. From these
    // movements, 50 received and 30 transferred in equal 40 transferred out plus 40 left, which is
    // 60 in account 70 and -20 in account 71.
    for (const auto& [chave, l] : r)
        (l.tipo == u"0001" ? entra : sai) += l.v2;
    EXPECT_EQ(entra, sai);
}

// tbRel_Contabil 130: the FUNDEB receipts and expenses.
class ReceitasDespesasFundeb : public FundebTeste {
protected:
    // tipo tells the sections apart: 0 opening balances, 1 budget receipts, 2 extra-budget
    // receipts, 3 commitments and 5 closing balances. The meaning of v1 to v3 changes with it: for
    // receipts v2 is the two-month amount and v3 the amount up to the month.
    struct LinhaRC {
        int sequencia;
        QString tipo, referencia, desc1;
        Currency v1, v2, v3;
    };
    static std::vector<LinhaRC> linhas(const QString& operador = kOperador)
    {
        std::vector<LinhaRC> v;
        db::Query q(banco());
        q.setSql(
            QStringLiteral("select SEQUENCIA, TIPO, REFERENCIA2, DESC1, VALOR01, VALOR02, VALOR03 "
                           "from TBREL_CONTABIL where RELATORIO = 130 and OPERADOR = :op order by TIPO, SEQUENCIA"));
        q.bind(QStringLiteral("op"), operador);
        q.open();
        // The fields are read by position, so the order of the select list, these indexes and the
        // members of LinhaRC must be changed together.
        for (; !q.eof(); q.next())
            v.push_back({q.field(0).asInt(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                         q.field(4).asCurrency(), q.field(5).asCurrency(), q.field(6).asCurrency()});
        return v;
    }
    // Returns a reference into v, so the vector must outlive the result; callers keep it in a
    // local and do not pass linhas() directly. A missing row records a failure and gives an empty
    // row, so the test goes on to its other checks without a crash.
    static const LinhaRC& achar(const std::vector<LinhaRC>& v, const QString& tipo, const QString& ref)
    {
        for (const LinhaRC& l : v)
            if (l.tipo == tipo && l.referencia == ref)
                return l;
        ADD_FAILURE() << "sem linha " << tipo.toStdString() << " " << ref.toStdString();
        static const LinhaRC vazia{};
        return vazia;
    }
};

TEST_F(ReceitasDespesasFundeb, TheTwoMonthColumnInJanuaryAndMay)
{
    caixa(receita(1, 60, "10.00", dia(1)));
    Caixa extra = receita(2, 60, "3.00", dia(1));
    extra.oe = 2;
    extra.chave = 51;
    caixa(extra);
    GerarReceitasDespesasFUNDEB(banco(), pedido("012021"));
    // In January there is no earlier month of the year, so the two-month column must equal the one
    // up to the month. The zero check keeps two empty columns from passing as equal.
    for (const LinhaRC& l : linhas())
        if (l.tipo == u"1" || l.tipo == u"2") {
            EXPECT_EQ(l.v2, l.v3) << l.tipo.toStdString();
            EXPECT_FALSE(l.v3.isZero());
        }

    caixa(receita(3, 60, "100.00", dia(3)));
    caixa(receita(4, 60, "200.00", dia(4)));
    caixa(receita(5, 60, "400.00", dia(5)));
    caixa(receita(6, 60, "1.00", dia(5), "119")); // not among this statement's resources
    GerarReceitasDespesasFUNDEB(banco(), pedido("052021"));
    const auto v = linhas();
    const LinhaRC& r = achar(v, "1", "1112.50.00.00");
    // May takes April and May: 200 + 400 = 600. The column up to the month also has January's 10
    // and March's 100, which makes 710.
    EXPECT_EQ(r.v2, dinheiro("600.00"));
    EXPECT_EQ(r.v3, dinheiro("710.00"));
    EXPECT_EQ(r.desc1, QStringLiteral("IPTU"));
    // The extra-budget entry is of January: outside the two months ending in May, but still in the
    // amount up to the month.
    EXPECT_EQ(achar(v, "2", "51").v2, Currency());
    EXPECT_EQ(achar(v, "2", "51").v3, dinheiro("3.00"));
}

// The three columns of a commitment row are each net of their own reversals: committed less
// annulled, liquidated less reversed, paid less reversed. The commitment is of February, outside
// the two months ending in May, and is still listed with its March payment.
TEST_F(ReceitasDespesasFundeb, ACommitmentOfAnEarlierMonthShowsAllItsPayments)
{
    empenhoFonte(1000001, "1000.00", dia(2), QStringLiteral("112"));
    anulacao(1, 1000001, "100.00", "032021");
    // A liquidation of 700 with a reversal of 50 below gives the 650 of the second column.
    banco().execute(QStringLiteral(
        "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, OPERADOR) "
        "values (1, 1000001, 1, '2021', '2021-03-01', 700, '02001', '032021', '2021-03-01', '52998224725')"));
    banco().execute(QStringLiteral(
        "insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, MOTIVO, DATACAD, "
        "OPERADOR) values (1, 1000001, '02001', 1, 1, '2021-03-02', 50, '032021', 'X', '2021-03-02', '52998224725')"));
    pagamento(1, 1000001, "300.00", dia(3));
    pagamento(2, 1000001, "200.00", dia(5));
    pagamento(3, 1000001, "20.00", dia(5, 20), 2);
    pagamento(4, 1000001, "999.00", dia(6)); // after the competência
    // Dated in May but of resource 001, so it must give no row; the count of commitment rows at
    // the end depends on it.
    empenhoFonte(1000002, "5.00", dia(5), QStringLiteral("001"));
    // Clearing the creditor checks that the lookup of the name does not drop the commitment's row.
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = null where NEMP = 1000001"));
    GerarReceitasDespesasFUNDEB(banco(), pedido("052021"));
    const auto v = linhas();
    const LinhaRC& e = achar(v, "3", "1000001");
    EXPECT_EQ(e.v1, dinheiro("900.00"));
    EXPECT_EQ(e.v2, dinheiro("650.00"));
    // 300 + 200 - 20 = 480. June's 999 is left out, so "all its payments" ends at the competência.
    EXPECT_EQ(e.v3, dinheiro("480.00"));
    // A commitment without a creditor found in TBFORNEC leaves the name empty.
    EXPECT_EQ(e.desc1, QString());
    // One row per commitment, however many payments it has: three payments count towards 1000001
    // and the result is still one.
    int empenhos = 0;
    for (const LinhaRC& l : v)
        empenhos += l.tipo == u"3";
    EXPECT_EQ(empenhos, 1);
}

TEST_F(ReceitasDespesasFundeb, SequenceCountsEverySourceRowAndOtherOperatorsRowsStay)
{
    caixa(receita(1, 60, "10.00", dia(3, 1)));
    caixa(receita(2, 60, "10.00", dia(3, 2))); // the same code: adds to the row, the count grows
    // A second revenue code is needed to make the gap in the numbering visible: two source rows
    // under the first code push this one to 3.
    Caixa outra = receita(3, 60, "5.00", dia(3, 3));
    outra.codReceita = QStringLiteral("1321000000");
    caixa(outra);
    Caixa extra = receita(4, 60, "3.00", dia(3));
    extra.oe = 2;
    extra.chave = 51;
    caixa(extra);
    // The other operator runs once and the default operator twice. Equal row counts at the end
    // then show both that the repeated run left no duplicates and that it did not touch the other
    // operator's rows.
    GerarReceitasDespesasFUNDEB(banco(), pedido("032021", kOutroOperador));
    GerarReceitasDespesasFUNDEB(banco(), pedido("032021"));
    GerarReceitasDespesasFUNDEB(banco(), pedido("032021"));
    const auto v = linhas();
    // A row keeps the number of the first source row that made it. The first code takes 1, its
    // second receipt uses up 2, the other code gets 3 and the extra-budget entry 4.
    EXPECT_EQ(achar(v, "1", "1112.50.00.00").sequencia, 1);
    EXPECT_EQ(achar(v, "1", "1321.00.00.00").sequencia, 3);
    EXPECT_EQ(achar(v, "2", "51").sequencia, 4);
    // Balances: one opening and one closing row per FUNDEB bank account, after the rest.
    EXPECT_EQ(achar(v, "0", "60").sequencia, 5);
    EXPECT_EQ(achar(v, "0", "61").sequencia, 6);
    EXPECT_EQ(achar(v, "5", "60").sequencia, 7);
    // The closing balance takes budget and extra-budget entries alike: 10 + 10 + 5 + 3 = 28.
    EXPECT_EQ(achar(v, "5", "60").v3, dinheiro("28.00"));
    EXPECT_EQ(linhas(kOutroOperador).size(), v.size());
}

// The expense annexes "136" and "137".
class DespesaEducacaoSaudeTest : public FundebTeste {
protected:
    // Each row becomes one line of text so that a whole annex can be compared at once. A null
    // second amount is written as "-", which keeps it apart from a stored zero. VALOR01 is the
    // last sort key because one commitment can have several payment rows.
    static QStringList linhas(const QString& rel)
    {
        QStringList v;
        db::Query q(banco());
        q.setSql(QStringLiteral("select SIT, REFERENCIA2, FONTE, VALOR01, VALOR02, TIPO from TBREL01 "
                                "where REL = :rel and OPERADOR = :op order by SIT, REFERENCIA2, VALOR01"));
        q.bind(QStringLiteral("rel"), rel);
        q.bind(QStringLiteral("op"), kOperador);
        q.open();
        for (; !q.eof(); q.next()) {
            // Both annexes carry the same TIPO in each row, so it is checked here and left out of
            // the text.
            EXPECT_EQ(q.field(5).asString(), QStringLiteral("0000"));
            v << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.field(0).asString(), q.field(1).asString().trimmed(), q.field(2).asString(),
                          q.field(3).asCurrency().format(),
                          q.field(4).isNull() ? QStringLiteral("-") : q.field(4).asCurrency().format());
        }
        return v;
    }
    // Both annexes are built from the same data under different report codes, so a commitment
    // placed in the wrong group would show up in the other list.
    static void gerar()
    {
        GerarDespesaEducacaoSaude(banco(), pedido("032021"), kRelDespesaEducacao, GrupoRecurso::Educacao);
        GerarDespesaEducacaoSaude(banco(), pedido("032021"), kRelDespesaSaude, GrupoRecurso::Saude);
    }
};

TEST_F(DespesaEducacaoSaudeTest, CommitmentsAndPaymentsOfTheMonth)
{
    empenhoFonte(1000001, "900.00", dia(2), QStringLiteral("112")); // earlier, paid in the month
    // February's payment gets no row of its own in March, but it counts in the second amount of
    // the commitment's rows: 100 + 300 - 50 = 350.
    pagamento(1, 1000001, "100.00", dia(2));
    pagamento(2, 1000001, "300.00", dia(3));
    pagamento(3, 1000001, "50.00", dia(3, 20), 2);                  // a payment reversal
    empenhoFonte(1000002, "500.00", dia(3), QStringLiteral("199")); // of the month, unpaid, annulled in part
    // The two annulments are summed before they are taken off: 500 - 80 - 20 = 400.
    anulacao(1, 1000002, "80.00", "032021");
    anulacao(2, 1000002, "20.00", "032021");
    empenhoFonte(1000003, "700.00", dia(3), QStringLiteral("113")); // of the month, paid in two rows
    // Each payment keeps its own row with its own amount, and both repeat the commitment's total
    // of 300.
    pagamento(4, 1000003, "200.00", dia(3, 11), 1, "113");
    pagamento(5, 1000003, "100.00", dia(3, 12), 1, "113");
    // Resources 100 and 200 are the bounds themselves and belong to neither annex, so these two
    // commitments must appear in neither list.
    empenhoFonte(1000004, "1.00", dia(3), QStringLiteral("100"));
    empenhoFonte(1000005, "2.00", dia(3), QStringLiteral("200"));
    empenhoFonte(1000006, "3.00", dia(3), QStringLiteral("250"));
    empenhoFonte(1000007, "4.00", dia(4), QStringLiteral("112")); // after the month
    // A payment of an earlier year's commitment goes to group 003, with year and number joined as
    // 2019-123. Resource 215 places it in the health annex.
    restoPago(123, QStringLiteral("2019"), QStringLiteral("215"), QStringLiteral("80.00"), dia(3));
    gerar();
    EXPECT_EQ(linhas(kRelDespesaEducacao),
              QStringList({"001 1000002 199 400,00 -", "001 1000003 113 700,00 -", "002 1000001 112 -50,00 350,00",
                           "002 1000001 112 300,00 350,00", "002 1000003 113 100,00 300,00",
                           "002 1000003 113 200,00 300,00"}));
    EXPECT_EQ(linhas(kRelDespesaSaude), QStringList({"001 1000006 250 3,00 -", "003 2019-123 215 80,00 -"}));
}

// The groups are open intervals: education lies between 100 and 200, health between 200 and 300,
// and the bounds give no group. The codes are text, so "001" sorts below "100" and is out as well.
TEST(GrupoDaFonte, TextBoundsLeftOut)
{
    const struct {
        const char* fonte;
        std::optional<GrupoRecurso> grupo;
    } casos[] = {{"100", std::nullopt}, {"101", GrupoRecurso::Educacao}, {"199", GrupoRecurso::Educacao},
                 {"200", std::nullopt}, {"250", GrupoRecurso::Saude},    {"300", std::nullopt},
                 {"001", std::nullopt}};
    for (const auto& c : casos)
        EXPECT_EQ(grupoDaFonte(QString::fromLatin1(c.fonte)), c.grupo) << c.fonte;
}

} // namespace tavrin::test
