// Agreements, the alphabetical list of the month's commitments, the
// commitment check and the contracts still to be liquidated.
#include "LayoutsExecucaoTeste.h"
#include "accounting/layouts/execucao/TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento.h"
#include "accounting/layouts/execucao/TQr_Emi_Exe_Convenios.h"
#include "accounting/layouts/execucao/TQr_Emi_RelacaoDosEmpenhosOrdemAlfa.h"
#include "accounting/layouts/execucao/TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid.h"
#include "db/Query.h"
#include "statements/ConferenciaContratosALiquidar.h"

namespace tavrin::test {

namespace {

// Stores agreements, commitments and cash movements, then compares four reports with totals worked
// out by hand. Three of them go straight from a query to a layout. The contracts report has a step
// in between: GerarConferenciaContratosALiquidar writes the operator's rows to TBREL01, and
// consultaContratosALiquidar reads them back, so it must run first. Each layout is checked through
// its printed lines, and most also through the text of its PDF. The static helpers fill in the
// columns the tests don't vary.
class ConveniosConferencias : public LayoutsExecucaoTeste {
protected:
    // Value and counterpart are fixed at 10.000 and 1.000, so the agreements differ only in
    // number, date and objective. The objective repeats the number, which ties each printed line
    // to its agreement.
    static void convenio(const QString& numero, const QDate& celebracao)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBCONVENIO (NUMERO, DT_CELEBRACAO, DT_PUBLICACAO, DT_VIRGENCIA, VALOR_CONV, "
                "VALOR_CONTRA, CONCEDENTE, CONVENENTE, OBJETIVO, JUSTIFICATIVA, SITUACAO) values (:n, :d, :d, "
                "'2022-12-31', 10000, 1000, 'UNIAO', 'MUNICIPIO', 'OBJETIVO ' || :n, 'J', 1)"),
            {{"n", numero}, {"d", celebracao}});
    }
    // The CONVENIO column ties the account to its agreement, and grupo is what the group scope
    // compares. No agreement is created here, so call convenio with the same number as well.
    static void contaConvenio(int codigo, const QString& convenio, int grupo = 1)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, "
                "CONVENIO) values (:c, '1111', 'CONVENIO', 'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', "
                "'012021', 3, '1', 0, :g, :conv)"),
            {{"c", codigo}, {"g", grupo}, {"conv", convenio}});
    }
    // The codes combine: rd is 0 for an opening balance, 1 for money in and 2 for money out; oe is
    // 1 for budget and 2 for extra-budget; tpl is 1 for an entry and 2 for its reversal;
    // tipoLanRec 3 marks a deduction from receipts. The default account 60 is the one the
    // agreement test creates.
    static void movimento(int codigo, int rd, int oe, int tpl, int tipoLanRec, const QString& valor,
                          const QString& mmaa, int conta = 60)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = rd;
        c.oe = oe;
        c.tpLancamento = tpl;
        c.tipoLanRec = tipoLanRec;
        c.valor = valor;
        if (rd == 2)
            c.vlEmp = valor;
        c.codConta = conta;
        c.mmaa = mmaa;
        // The opening balance has month 00, as in 002021, which is not a valid QDate month, so it
        // is dated in January.
        c.data = QDate(2021, qMax(1, mmaa.left(2).toInt()), 5);
        caixa(c);
    }
    // Matches on CODIGO, so using an existing code again replaces that creditor instead of
    // failing. Commitments refer to the creditor by the CNPJ, not by this code.
    static void fornecedor(int codigo, const QString& nome, const QString& cnpj)
    {
        banco().execute(QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, "
                                       "CPFCNPJ, OPERADOR) values (:c, :n, '2', '012021', '2021-01-02', :d, '1') "
                                       "matching (CODIGO)"),
                        {{"c", codigo}, {"n", nome}, {"d", cnpj}});
    }
};

} // namespace

// Ten movements on one account feed three sums and a balance. Receipts are 500 - 50 + 20 - 30 =
// 440, payments 200 - 40 + 100 = 260, and the balance is 1.000 + 440 - 260 = 1.180. The second
// agreement has no account and must still be listed, with zeros.
TEST_F(ConveniosConferencias, AgreementsSumTheirAccountsUpToTheCompetencia)
{
    convenio(QStringLiteral("00000001"), QDate(2021, 1, 10));
    convenio(QStringLiteral("00000002"), QDate(2021, 2, 10)); // no accounts
    contaConvenio(60, QStringLiteral("00000001"));
    movimento(1, 0, 0, 1, 1, QStringLiteral("1000.00"), QStringLiteral("002021")); // opening balance
    movimento(2, 1, 1, 1, 1, QStringLiteral("500.00"), QStringLiteral("022021"));  // receipt
    movimento(3, 1, 1, 1, 3, QStringLiteral("50.00"), QStringLiteral("022021"));   // deduction
    movimento(4, 1, 1, 2, 3, QStringLiteral("20.00"), QStringLiteral("032021"));   // its reversal raises
    movimento(5, 1, 1, 2, 1, QStringLiteral("30.00"), QStringLiteral("032021"));   // a receipt reversed lowers
    movimento(6, 2, 1, 1, 1, QStringLiteral("200.00"), QStringLiteral("022021"));  // budget payment
    movimento(7, 2, 1, 2, 1, QStringLiteral("40.00"), QStringLiteral("032021"));   // its reversal
    // A commitment carried over from 2020, needed so that movement 8 can be marked as its payment.
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values "
        "(900001, '2020', '02001', '04', '122', '0002', '2001', '3390300000', '001', '00', '2020-05-05', "
        "'11222333000181', 'RESTO', '2', '1', '1', '002021', '2021-01-01', 100, 0, '1')"));
    movimento(8, 2, 2, 1, 1, QStringLiteral("100.00"), QStringLiteral("032021")); // restos a pagar payment
    // This link is what makes movement 8 count. Movement 9 has the same codes but no link, and its
    // 70 stays out of the 260 paid. The update must follow the insert of movement 8.
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 900001, ANO_RP = '2020' where CODIGO = 8"));
    movimento(9, 2, 2, 1, 1, QStringLiteral("70.00"), QStringLiteral("032021"));   // extra-budget expense
    movimento(10, 1, 1, 1, 1, QStringLiteral("999.00"), QStringLiteral("042021")); // after the competência

    TQr_Emi_Exe_Convenios rel;
    rel.frame.dados.tituloRelatorio = kTituloConvenios;
    rel.setRows(consultaConvenios(banco(), QStringLiteral("032021"), {}));
    const QString t = linhas(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("00000001|OBJETIVO 00000001|10/01/2021|10.000,00|1.000,00|1.000,00|440,00|"
                                          "260,00|1.180,00|")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("00000002|OBJETIVO 00000002|10/02/2021|10.000,00|1.000,00|0,00|0,00|0,00|"
                                          "0,00|")));
    // Repeats the figures of the first agreement, as the second adds nothing.
    EXPECT_TRUE(t.contains(QStringLiteral("Total R$|1.000,00|440,00|260,00|1.180,00|")));
    // The group scope leaves out an account of another group.
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPO_CONTA = 3 where CODIGO = 60"));
    rel.setRows(consultaConvenios(banco(), QStringLiteral("032021"), {EscopoImpressao::GrupoTrabalho, 1, {}}));
    // The same layout object prints a second time, so the zero total below also shows that the
    // sums of the first print are not carried over.
    linhas(rel);
    EXPECT_EQ(rel.total(), TQr_Emi_Exe_Convenios::Valores{});
    const QString texto = pdf(rel, QStringLiteral("convenios"));
    EXPECT_TRUE(texto.contains(kTituloConvenios));
}

// One set of commitments feeds two reports with different rules. The alphabetical list takes only
// those made in the month and nets payments against reversals. The check takes everything up to
// the month and shows the two in separate columns.
TEST_F(ConveniosConferencias, TheAlphabeticalListAndTheCommitmentCheck)
{
    // This name sorts before O'BRIEN while its commitment has a higher number than 1000001, so
    // ordering by number would not pass for ordering by name.
    fornecedor(2, QStringLiteral("ABC MATERIAIS"), QStringLiteral("99888777000166"));
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("032021"));
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("032021"));
    pagamento(1, 1000001, QStringLiteral("200.00"), 1, QStringLiteral("032021"));
    pagamento(2, 1000001, QStringLiteral("40.00"), 2, QStringLiteral("032021"));
    liquidacao(1, 1000001, QStringLiteral("300.00"), QStringLiteral("032021"));
    // Made in February: missing from the alphabetical list but present in the check, with empty
    // cells for what never happened.
    empenho(1000002, QStringLiteral("50.00"), QStringLiteral("022021"));
    empenho(1000003, QStringLiteral("300.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '99888777000166' where NEMP = 1000003"));
    empenho(1000004, QStringLiteral("25.00"), QStringLiteral("032021"));

    TQr_Emi_RelacaoDosEmpenhosOrdemAlfa alfa;
    alfa.frame.dados.tituloRelatorio = kTituloEmpenhosOrdemAlfa;
    alfa.setRows(consultaEmpenhosOrdemAlfa(banco(), QStringLiteral("032021"), {}));
    const QString a = linhas(alfa);
    // By creditor name; February's commitment is not listed.
    const int abc = a.indexOf(QStringLiteral("1000003|")), obrien = a.indexOf(QStringLiteral("1000001|")),
              obrien2 = a.indexOf(QStringLiteral("1000004|"));
    // indexOf gives -1 for a missing text, so the test for zero or more on the first position,
    // together with the chain of comparisons, proves that all three were found. The two
    // commitments of the same creditor come out in number order.
    EXPECT_TRUE(abc >= 0 && abc < obrien && obrien < obrien2) << a.toStdString();
    EXPECT_FALSE(a.contains(QStringLiteral("1000002")));
    EXPECT_TRUE(a.contains(QStringLiteral("1000001|10/03/2021|2001.3390300000.001|O'BRIEN COMERCIO LTDA|1.000,00|"
                                          "100,00|160,00|740,00|")));
    // 1.000 + 300 + 25 = 1.325 committed. Less 100 annulled and 200 - 40 = 160 paid, 1.065
    // remains.
    EXPECT_TRUE(a.contains(QStringLiteral("Total Geral R$|1.325,00|100,00|160,00|1.065,00|")));
    // The text is not examined; the call only exercises the PDF output of this layout.
    pdf(alfa, QStringLiteral("alfa"));

    // This layout receives the competência itself and composes its own heading from it. The title
    // set below is there to prove that it is not printed.
    TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento conf(QStringLiteral("032021"));
    conf.frame.dados.tituloRelatorio = QStringLiteral("QUALQUER TÍTULO");
    conf.setRows(consultaConferenciaEmpenhos(banco(), QStringLiteral("032021"), false));
    const QString c = linhas(conf);
    EXPECT_TRUE(c.contains(
        QStringLiteral("|CONFERÊNCIA DESP. EMPNHADA - ANULADA - LIQUIDADA - PAGA - EST.PAG. / Até: 03/2021|")))
        << c.toStdString();
    EXPECT_FALSE(c.contains(QStringLiteral("QUALQUER TÍTULO")));
    // Payments and reversals stay apart here, 200 and 40, where the list above shows the net 160.
    EXPECT_TRUE(c.contains(QStringLiteral("1000001|2001.3390300000.001|1.000,00|100,00|300,00|200,00|40,00|")));
    // Nothing liquidated or paid: empty cells, not 0,00.
    EXPECT_TRUE(c.contains(QStringLiteral("1000002|2001.3390300000.001|50,00|||||")));
    // February's 50 is included: 1.000 + 50 + 300 + 25 = 1.375.
    EXPECT_TRUE(c.contains(QStringLiteral("Total do Órgão R$|1.375,00|100,00|300,00|200,00|40,00|")));
    const QString texto = pdf(conf, QStringLiteral("conferencia"));
    EXPECT_TRUE(texto.contains(QStringLiteral("ANULAÇÃO EMPENHO")));
    // "1 - Não Liquidada": a commitment annulled in full leaves.
    anulacao(2, 1000002, QStringLiteral("50.00"), QStringLiteral("032021"));
    // The last argument turns on the filter for what is not liquidated. With 50 committed and 50
    // annulled, 1000002 has nothing left to liquidate.
    conf.setRows(consultaConferenciaEmpenhos(banco(), QStringLiteral("032021"), true));
    EXPECT_FALSE(linhas(conf).contains(QStringLiteral("1000002")));
}

// Each record tests one reason to be listed or left out, and only two reach the report: commitment
// 1000012 with 0,01 and the carried-over 900001 with 250,00. The rest are fully liquidated, of
// another expense element, of another unit, or carried over as already processed.
TEST_F(ConveniosConferencias, ContractsStillToBeLiquidated)
{
    Chave servicos;
    servicos.ndesp = QStringLiteral("3390390000");
    empenhoEm(1000011, servicos, QStringLiteral("500.00"), QStringLiteral("022021"));
    liquidacao(1, 1000011, QStringLiteral("500.00"), QStringLiteral("032021")); // liquidated exactly
    Chave locacao;
    locacao.ndesp = QStringLiteral("3390360000");
    empenhoEm(1000012, locacao, QStringLiteral("300.00"), QStringLiteral("032021"));
    anulacao(1, 1000012, QStringLiteral("50.00"), QStringLiteral("032021"));
    liquidacao(2, 1000012, QStringLiteral("260.00"), QStringLiteral("032021"));
    // 300 - 50 = 250 is due and 260 - 10,01 = 249,99 is liquidated, so the smallest possible
    // balance, 0,01, must still be listed.
    estornoLiquidacao(1, 1000012, QStringLiteral("10.01"), QStringLiteral("032021"), 2); // one cent short
    // Digits five and six of NDESP give the element. This one uses the default 3390300000, so its
    // 999 never reaches the report.
    empenho(1000013, QStringLiteral("999.00"), QStringLiteral("032021"));                // element 30
    Chave camara = servicos;
    camara.orgao = QStringLiteral("03001");
    empenhoEm(3000001, camara, QStringLiteral("80.00"), QStringLiteral("032021")); // another unit
    // Two carried-over commitments in one statement: 900001 has 400 not processed and 900002 has
    // 300 processed. Only the first still has something to liquidate.
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) "
        "select 900000 + n, '2020', '02001', '04', '122', '0002', '2001', '3390390000', '001', '00', '2020-05-05', "
        "'11222333000181', 'RESTO', '2', '1', '1', '002021', '2021-01-01', p, np, '1' from (select 1 n, 0 p, 400 np "
        "from rdb$database union all select 2, 300, 0 from rdb$database)"));
    // Dated in May, after the competência asked for, and it still reduces the balance: 400 - 50
    // cancelled - 100 liquidated = 250.
    banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, "
                                   "HISTORICO, MMAA, DATACAD, OPERADOR) values (1, 900001, '2020', '02001', "
                                   "'2021-05-01', 'S', 50, 'C', '052021', '2021-05-01', '1')"));
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                   "OPERADOR, DATACAD) values (1, 1, 900001, '2020', '2021-03-01', 100, '032021', '1', "
                                   "'2021-03-01')"));
    // A row of the same report under another operator, which generating for kCpf must leave in
    // place.
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values ('267', '001', '11111111111')"));

    // Runs twice to show that a new run replaces the operator's rows instead of adding to them.
    for (int vez = 0; vez < 2; ++vez)
        GerarConferenciaContratosALiquidar(banco(), QStringLiteral("032021"), kCpf, {QStringLiteral("201001")});
    // The two rows of kCpf plus the other operator's. Had the second run added its rows, there
    // would be five.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL01 where REL = '267'")).asInt(), 3);

    TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid rel;
    rel.frame.dados.tituloRelatorio = kTituloContratosALiquidar;
    rel.frame.dados.subtituloRelatorio = QStringLiteral("(UG '201001')");
    // Reads by operator, so the row stored under the other one stays out of the lines and the
    // total.
    rel.setRows(consultaContratosALiquidar(banco(), kCpf));
    const QString t = linhas(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("|EMPENHOS A LIQUIDAR DO EXERCÍCIO|2021-1000012|10/03/2021|02001|2001|"
                                          "3390360000|001|O'BRIEN COMERCIO LTDA|0,01|"
                                          "TOTAL DE EMPENHOS A LIQUIDAR DO EXERCÍCIO R$|0,01|")))
        << t.toStdString();
    EXPECT_TRUE(
        t.contains(QStringLiteral("|RESTOS A PAGAR A LIQUIDAR|2020-900001|05/05/2020|02001|2001|3390390000|001|"
                                  "O'BRIEN COMERCIO LTDA|250,00|TOTAL DE RESTOS A PAGAR A LIQUIDAR R$|250,00|")));
    // 0,01 of the year plus 250,00 carried over.
    EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$|250,01|")));
    const QString texto = pdf(rel, QStringLiteral("contratos"));
    EXPECT_TRUE(texto.contains(QStringLiteral("(UG '201001')")));

    // No unit chosen: the operator's rows go, nothing is listed.
    GerarConferenciaContratosALiquidar(banco(), QStringLiteral("032021"), kCpf, {});
    // Zero here also means that the rows of the runs above were deleted, not merely that none were
    // added.
    EXPECT_EQ(consultaContratosALiquidar(banco(), kCpf)->rowCount(), 0);
}

// A run of more than a thousand rows still lists them by commitment number:
// the three-digit running number written with each row starts over at 000.
TEST_F(ConveniosConferencias, AThousandContractsAndMoreListedByCommitmentNumber)
{
    // Element 39, one of the two that the report takes; with the default key nothing would be
    // listed.
    Chave servicos;
    servicos.ndesp = QStringLiteral("3390390000");
    empenhoEm(1000001, servicos, QStringLiteral("1.00"), QStringLiteral("032021"));
    // 1001 copies of it, numbered on, in one statement.
    db::Query c(banco());
    // Opened for its column names, so the copy below covers whatever columns the table has without
    // naming them here.
    c.setSql(QStringLiteral("select * from TBEMPENHO where NEMP = 1000001"));
    c.open();
    QStringList colunas, valores;
    for (const db::Column& coluna : c.columns()) {
        colunas << coluna.name;
        // Each column is selected as itself except NEMP, which takes the loop counter so that each
        // copy gets its own number.
        valores << (coluna.name == QLatin1String("NEMP") ? QStringLiteral(":i") : coluna.name);
    }
    // From 1000002 to 1001002 the loop makes 1001 copies, 1002 commitments with the original. The
    // name :i is the block's own variable, so no value is bound for it.
    banco().executeRaw(QStringLiteral("execute block as declare i integer = 1000002; begin while (i <= 1001002) do "
                                      "begin insert into TBEMPENHO (%1) select %2 from TBEMPENHO where NEMP = 1000001; "
                                      "i = i + 1; end end")
                           .arg(colunas.join(u','), valores.join(u',')));
    // No copy has been liquidated, so each is outstanding for its full 1,00 and must be listed.
    GerarConferenciaContratosALiquidar(banco(), QStringLiteral("032021"), kCpf, {QStringLiteral("201001")});

    QStringList esperado;
    db::Query q(banco());
    // The expected list comes from the commitments themselves, with the same two elements and in
    // number order, so it does not depend on the rows the report stored.
    q.setSql(QStringLiteral("select NEMP from TBEMPENHO where substring(NDESP from 5 for 2) in ('36', '39') "
                            "order by NEMP"));
    q.open();
    for (; !q.eof(); q.next())
        esperado << q.field(0).asString();
    // Makes sure that the copies exist. Three digits give only 1000 distinct values, so it takes
    // more than 1000 rows for a running number to repeat and disturb the order.
    ASSERT_EQ(esperado.size(), 1002);
    // This local name hides the fixture's linhas function for the rest of the test. It must stay
    // alive during the loop, because each Row reads through its pointer.
    const auto linhas = consultaContratosALiquidar(banco(), kCpf);
    QStringList listados;
    for (int i = 0; i < linhas->rowCount(); ++i)
        listados << report::Row(linhas.get(), i).text(QStringLiteral("REFERENCIA1")).trimmed();
    // Comparing whole lists checks the order as well as the content, so a row out of place,
    // missing or repeated fails.
    EXPECT_EQ(listados, esperado);
}

} // namespace tavrin::test
