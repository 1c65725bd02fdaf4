// Restos a pagar in the treasury on the 2021 fixture: liquidations of a
// carried-over commitment, payments and reversals with their withholding
// rows, races between two workstations, the consistency report and the
// liquidation note read back from its PDF. Commitments of 2020 belong to
// órgão 02001 (work group 1) unless said otherwise.
#include "TextosTeste.h"
#include "BancoTeste.h"
#include "PdfTools.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "db/DbError.h"
#include "execution/RestosAPagar.h"
#include "execution/TabelaRegrasGravacao.h"
#include "report/Render.h"
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/RegrasNotaFiscal.h"
#include "treasury/RegrasTesouraria.h"
#include "treasury/TQrEmi_LiquidacaoRP.h"

#include <QTemporaryDir>
#include <functional>
#include <thread>

namespace tavrin::test {

namespace {

// What a save runs while it waits on a restos a pagar commitment another workstation holds.
const QString kTravaRestos = QStringLiteral("from TBRESTOSAPG where NEMP");

// The year that pagamento, estorno and the reads below use by default. RP::ano and the SQL text in
// liquidacao and cancelamento write 2020 on their own, so changing it here alone would leave
// payments pointing at restos that were not inserted.
const QString kAno = QStringLiteral("2020");
// Creditor of the restos that restos() inserts and of the payments built by pagamento(). Its first
// eight digits, 11222333, are the CNPJ root that the NF-e key tests compare, and those keys carry
// this number in digits 7 to 20.
const QString kCnpj = QStringLiteral("11222333000181");

// Arguments of restos(), with defaults so that a test names just what matters to it. The tests
// fill it with designated initialisers, which must follow the declaration order, so a field moved
// here breaks their calls. Amounts are text because dinheiro() turns them into Currency.
struct RP {
    int nemp = 100;
    const char* empenhado = "1000.00";
    const char* liquidadoAnt = "0.00";
    const char* pagoAnt = "0.00";
    QString ndesp = QStringLiteral("3390300000");
    // Element 30 with sub-element 002 is not bound to carry an invoice, while 001 is. The default
    // lets a liquidation be saved without one; tests of the invoice rule set 001 themselves.
    QString subelemento = QStringLiteral("002");
    QString tpMeta = QStringLiteral("0");
    QString orgao = QStringLiteral("02001");
    QString ano = QStringLiteral("2020");
};

// Fixture of the tests below. Its helpers write rows straight into the tables, past the save
// rules, or build the records that the functions under test receive. What is inserted this way
// must therefore already be coherent, such as a paid amount not above the liquidated one.
class RestosCaixa : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        // The tests count rows of these tables without a filter: the withholding test expects one
        // TBTPPAGO row, the link inserted further down. Rows left by an earlier test would change
        // those counts.
        for (const char* t : {"TBLIQUIDACAO_RP", "TBCANCEL_RESTOS", "TBTPPAGO", "TBRECEITACONTA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().NomeOperador = QStringLiteral("OPERADOR");
        // The state decides which document type and NF-e key rules apply.
        // DocumentTypeRulesOfEachState changes it in the shared context, and setting it here
        // brings it back before the next test.
        ctx().TituloEstado = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");
        // Today's date, in the text form the delete functions take. Tests that delete something
        // they have just saved pass this value back as the session's date.
        ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
        // The payments' bank account holds their fonte (100), and account 70
        // is the liability of the restos a pagar of 2020.
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '100', 'S')"));
        // "matching (CODIGO)" overwrites account 70 when it is already there, so SetUp can run
        // before each test without a duplicate key. The code 70 is the CHAVE that pagamento() puts
        // on its payments.
        banco().execute(QStringLiteral(
            "update or insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, ANO_RP) values "
            "(70, '2132', 'RESTOS A PAGAR 2020', 'S', 4, 'D', 'A', '5', 0, '2021-01-01', 'N', '012021', 0, "
            "'52998224725', 0, 1, '2020') matching (CODIGO)"));
    }

    // Inserts one commitment carried over from an earlier year and splits what is left of it. The
    // processed part is liquidated less paid, the not-processed part is committed less liquidated.
    // With 1000 committed, 300 liquidated and 100 paid, VALOR_RP_P is 200 and VALOR_RP_NP is 700.
    // Nothing checks the order of the amounts, so paid above liquidated would give a negative
    // balance.
    static void restos(const RP& r)
    {
        const Currency e = dinheiro(QString::fromLatin1(r.empenhado));
        const Currency l = dinheiro(QString::fromLatin1(r.liquidadoAnt));
        const Currency p = dinheiro(QString::fromLatin1(r.pagoAnt));
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, "
                "VALOR_PG_ANT, VALOR_LIQ_ANT, VALOR_CANC_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (:nemp, "
                ":ano, :orgao, '04', '122', '0002', '2001', :ndesp, '100', :sub, '2020-06-10', :forn, "
                "'AQUISICAO DE MATERIAL DE EXPEDIENTE', '2', :meta, '1', '122020', '2020-12-31', :emp, :pg, :liq, 0, "
                ":rpp, :rpnp, '52998224725')"),
            {{"nemp", r.nemp},
             {"ano", r.ano},
             {"orgao", r.orgao},
             {"ndesp", r.ndesp},
             {"sub", r.subelemento},
             {"forn", kCnpj},
             {"meta", r.tpMeta},
             {"emp", e},
             {"pg", p},
             {"liq", l},
             {"rpp", l - p},
             {"rpnp", e - l}});
    }
    // Stores a liquidation of the current year without the balance or invoice tests that
    // gravarLiquidacaoRP makes. The caller chooses CODIGO and PARCELA, and a repeated parcel of
    // one commitment is refused by the database.
    static void liquidacao(int codigo, int nemp, int parcela, const char* valor, const QString& mmaa = "012021")
    {
        banco().execute(
            QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, OPERADOR, "
                           "DATACAD, NUMERONF, SERIENF, TIPO_NF) values (:c, :p, :n, '2020', :d, :v, :m, "
                           "'52998224725', '2021-01-05', 'NF77', 'A', 1)"),
            {{"c", codigo},
             {"p", parcela},
             {"n", nemp},
             {"d", QDate(2021, mmaa.left(2).toInt(), 5)},
             {"v", dinheiro(QString::fromLatin1(valor))},
             {"m", mmaa}});
    }
    // Stores a cancellation, again past the save rules. With liquidado "S" it takes from the
    // processed part, which was already liquidated; with "N" it takes from what was still to be
    // liquidated. The balance tests depend on this difference.
    static void cancelamento(int numero, int nemp, const char* valor, const char* liquidado)
    {
        banco().execute(
            QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, "
                           "HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, :e, '2020', '02001', '2021-01-08', :l, :v, "
                           "'CANCELAMENTO', '012021', '2021-01-08', '52998224725')"),
            {{"n", numero},
             {"e", nemp},
             {"l", QString::fromLatin1(liquidado)},
             {"v", dinheiro(QString::fromLatin1(valor))}});
    }
    // Builds a payment that the save accepts as it stands when the parcel is free and enough is
    // liquidated. The gross goes to VL_EMP and the net to VALOR; without a net both are equal,
    // which means no withholdings. With withholdings the caller passes the net itself, for example
    // 1000 gross and 900 net for 60 and 40 withheld.
    static PagamentoRP pagamento(int nemp, int parcela, const char* bruto, const char* liquido = nullptr)
    {
        PagamentoRP p;
        p.NEMP_RP = nemp;
        p.ANO_RP = kAno;
        p.PARCELA = parcela;
        // Bank account 10 and fonte 100 must agree with the TBTPPAGO link made in SetUp.
        p.CODCONTA = 10;
        p.CHAVE = 70;
        p.TPPAGO = QStringLiteral("100");
        p.FORNECEDOR = kCnpj;
        p.DATAMOV = QDate(2021, 1, 20);
        p.DOC = docPagamentoRP(nemp, kAno, parcela);
        p.HISTORICO = historicoPagamentoRP(nemp, kAno);
        p.DOC_DEBAUT = QStringLiteral("123");
        p.VL_EMP = dinheiro(QString::fromLatin1(bruto));
        p.VALOR = dinheiro(QString::fromLatin1(liquido ? liquido : bruto));
        return p;
    }
    // Builds the reversal of a parcel that is already paid, passing through the same step as the
    // window when the parcel field is left. It must run after the payment was saved and before a
    // reversal of it exists; otherwise the expectation inside fails and the record is not fit to
    // be saved.
    static PagamentoRP estorno(int nemp, int parcela, const char* valor)
    {
        PagamentoRP p = pagamento(nemp, parcela, valor);
        SituacaoRP s = situacaoRP(banco(), nemp, kAno, {}, 1);
        // Type 2 marks a reversal, 1 a payment. It is set before the parcel is looked up, since
        // the lookup is made for a reversal.
        p.TPLANCAMENTO = 2;
        EXPECT_TRUE(sairParcelaEstornoRP(p, s));
        // The amounts are set after the parcel lookup, so the value the test asks for is the one
        // that stands. This allows a partial reversal, such as 120 of a payment of 150.
        p.VL_EMP = p.VALOR = dinheiro(QString::fromLatin1(valor));
        p.HISTORICO = historicoEstornoRP(nemp, kAno) + QStringLiteral("ERRO");
        return p;
    }
    // Counts rows under a condition pasted into the SQL as it is, so it is fit for text written in
    // the tests and not for outside input. Without a condition the whole table is counted.
    static qint64 contar(const QString& tabela, const QString& onde = QStringLiteral("1 = 1"))
    {
        return banco().value(QStringLiteral("select count(*) from %1 where %2").arg(tabela, onde)).asInteger();
    }
    // Trimmed so that the blanks padding a fixed-width column do not make a comparison fail.
    static QString texto(const QString& sql) { return banco().value(sql).asString().trimmed(); }
    static Currency valor(const QString& sql) { return banco().value(sql).asCurrency(); }
    // A trigger that refuses every insert into `tabela` while it lives.
    struct FalhaInsercao {
        // Makes a save fail halfway, so that a test can see whether the earlier writes are undone.
        // The trigger has a fixed name, so two of these objects cannot be alive together.
        explicit FalhaInsercao(const QString& tabela)
        {
            // The destructor drops the trigger but leaves the exception in the database. Creating
            // it a second time would be an error, hence the look in the system table first.
            if (contar(QStringLiteral("RDB$EXCEPTIONS"), QStringLiteral("RDB$EXCEPTION_NAME = 'E_FALHA_TESTE'")) == 0)
                banco().executeRaw(QStringLiteral("create exception E_FALHA_TESTE 'falha de teste'"));
            banco().executeRaw(QStringLiteral("create trigger TR_FALHA_TESTE for %1 before insert as begin exception "
                                              "E_FALHA_TESTE; end")
                                   .arg(tabela));
        }
        // The trigger outlives a transaction, so it has to be dropped explicitly. Tests hold the
        // object in an inner block to have inserts work again for the saves that follow.
        ~FalhaInsercao() { banco().executeRaw(QStringLiteral("drop trigger TR_FALHA_TESTE")); }
    };
};

TEST_F(RestosCaixa, PaymentsUseTheProcessedBalanceFirstAndReversalsGiveBackTheNotProcessedFirst)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "100.00"}); // processed balance 100
    // Raises the liquidated amount from 100 to 600, so the two payments, 180 in all, fit. It adds
    // nothing to the processed balance, which comes from what was liquidated before the year
    // began.
    liquidacao(1, 100, 1, "500.00");
    const struct {
        int parcela;
        int tpl;
        const char* valor;
        const char* rpp;
        const char* rpnp;
    } casos[] = {
        {1, 1, "150.00", "100.00", "50.00"},
        {2, 1, "30.00", "0.00", "30.00"},
        {1, 2, "120.00", "40.00", "80.00"}, // 80 not-processed paid so far
    };
    // The cases build on one another and must stay in this order. The payment of 150 uses up the
    // processed 100 and takes 50 from the other part. The next 30 finds nothing processed left.
    // Not-processed payments now total 80, so the reversal of 120 returns those 80 first and the
    // remaining 40 as processed.
    for (const auto& c : casos) {
        PagamentoRP p = c.tpl == 1 ? pagamento(100, c.parcela, c.valor) : estorno(100, c.parcela, c.valor);
        const auto codigo = gravarPagamentoRP(banco(), p);
        ASSERT_TRUE(codigo) << c.valor << ui.messages().join('|').toStdString();
        // RD = 2 picks the payment's or reversal's own row; the withholdings share its CODIGO but
        // have RD = 1.
        const QString onde = QStringLiteral("from TBCAIXA where CODIGO = %1 and RD = 2").arg(*codigo);
        EXPECT_EQ(valor("select VL_PG_RPP " + onde), dinheiro(c.rpp)) << c.valor;
        EXPECT_EQ(valor("select VL_PG_RPNP " + onde), dinheiro(c.rpnp)) << c.valor;
    }
    // The two parts must add up to the gross on payments and reversals alike. A null part counts
    // as zero here, since a null in the sum would make the comparison unknown and hide the row.
    EXPECT_EQ(contar("TBCAIXA", "coalesce(VL_PG_RPP, 0) + coalesce(VL_PG_RPNP, 0) <> VL_EMP and RD = 2"), 0);
    // The reversal keeps the ID of the payment it takes back, here parcel 1. ID identifies the
    // row, whereas CODIGO is shared with the withholdings.
    EXPECT_EQ(texto("select ESTORNO_ID from TBCAIXA where TPLANCAMENTO = 2"),
              texto("select ID from TBCAIXA where TPLANCAMENTO = 1 and PARCELA = 1"));
}

TEST_F(RestosCaixa, WithholdingsAreWrittenUnderThePaymentsCodeWithTheirLinks)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "1000.00"});
    // The prefix of the account text decides the kind of row: "R.E.-" gives OE 2, "R.O.-" gives OE
    // 1 with the digits after it as revenue code. The third line has no amount and must not
    // produce a row. The other two explain the gap between 1000 gross and 900 net.
    const std::vector<LinhaRetencao> retencoes{
        {QStringLiteral("00060"), QStringLiteral("R.E.-0060"), QStringLiteral("ISS"), dinheiro("60.00")},
        {QStringLiteral("00061"), QStringLiteral("R.O.-1112500000"), QStringLiteral("IRRF"), dinheiro("40.00")},
        {QStringLiteral("00062"), QStringLiteral("R.E.-0062"), QStringLiteral("SEM VALOR"), Currency()},
    };

    // A failure at the revenue link leaves neither rows nor links.
    {
        // The link in TBRECEITACONTA is written for the budget withholding, so this failure
        // strikes after the save has begun. The check on TBTPPAGO below shows that the new link to
        // fonte 001 is undone along with the rows.
        FalhaInsercao falha(QStringLiteral("TBRECEITACONTA"));
        PagamentoRP p = pagamento(100, 1, "1000.00", "900.00");
        EXPECT_FALSE(gravarPagamentoRP(banco(), p, retencoes));
    }
    EXPECT_EQ(contar("TBCAIXA"), 0);
    EXPECT_EQ(contar("TBTPPAGO"), 1); // the payment's own fonte
    EXPECT_FALSE(ui.messages().isEmpty());

    PagamentoRP p = pagamento(100, 1, "1000.00", "900.00");
    const auto codigo = gravarPagamentoRP(banco(), p, retencoes);
    ASSERT_TRUE(codigo);
    const QString cod = QString::number(*codigo);
    // The document text pads the payment's code to six digits: code 7 with the withholding 00060
    // gives "RE-000007.00060".
    const QString seis = QStringLiteral("%1").arg(*codigo, 6, 10, QLatin1Char('0'));
    // The payment itself plus the two withholdings that have an amount.
    EXPECT_EQ(contar("TBCAIXA", "CODIGO = " + cod), 3);
    EXPECT_EQ(texto("select DOC from TBCAIXA where RD = 1 and OE = 2"), "RE-" + seis + ".00060");
    EXPECT_EQ(texto("select DOC from TBCAIXA where RD = 1 and OE = 1"), "RO-" + seis + ".00061");
    EXPECT_EQ(texto("select CODRECEITA from TBCAIXA where RD = 1 and OE = 1"), "1112500000");
    // Income tax from fonte 100 comes in under 001, the account gaining an
    // inactive link to it.
    EXPECT_EQ(texto("select TPPAGO from TBCAIXA where RD = 1 and OE = 1"), "001");
    EXPECT_EQ(texto("select TPPAGO from TBCAIXA where RD = 1 and OE = 2"), "100");
    EXPECT_EQ(texto("select ATIVA from TBTPPAGO where PCONTAS = 10 and TPPAGO = '001'"), "N");
    // The link's year is 2021, the year of the payment, and not 2020, the year of the commitment.
    EXPECT_EQ(contar("TBRECEITACONTA", "CONTA = 10 and RECEITA = '1112500000' and ANO = '2021'"), 1);
    EXPECT_EQ(contar("TBCAIXA", "RD = 1 and RETENCAO = 'S' and DC = '+' and NEMP_RP = 100 and PARCELA = 1"), 2);
    EXPECT_EQ(texto("select RETENCAO from TBCAIXA where RD = 2"), "N");
    // The net of 900 plus 60 and 40 withheld makes the gross of 1000, so the report has nothing to
    // list.
    EXPECT_TRUE(inconsistenciaRetencoesRP(banco()).isEmpty());

    // The same parcel again.
    ui.clear();
    // The 1000 liquidated is fully paid by now, so this payment would break the limit as well. The
    // single message expected shows that the repeated parcel is what stops it.
    PagamentoRP de_novo = pagamento(100, 1, "10.00");
    EXPECT_FALSE(gravarPagamentoRP(banco(), de_novo));
    EXPECT_EQ(ui.messages(), QStringList{kMsgParcelaJaCadastrada});
}

TEST_F(RestosCaixa, EachBudgetWithholdingComesInUnderTheFonteOfItsRevenueCode)
{
    // A withholding of revenue code 11... paid from a fonte other than 001,
    // 111 and 211 comes in under 001; one of 124... (the public lighting
    // contribution) under 620; any other, the servants' RPPS contribution
    // of 12... among them, under the payment's own fonte (100).
    const struct {
        const char* receita;
        const char* fonte;
    } casos[] = {
        {"1218011101", "100"},
        {"1215011100", "100"},
        {"1240011100", "620"},
        {"1112500000", "001"},
    };
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "1000.00"});
    std::vector<LinhaRetencao> retencoes;
    // Four withholdings of 10 explain the difference between the gross of 1000 and the net of 960.
    // They all carry the code 00061, so the rows are told apart by CODRECEITA.
    for (const auto& c : casos)
        retencoes.push_back({QStringLiteral("00061"), QStringLiteral("R.O.-") + QString::fromLatin1(c.receita),
                             QStringLiteral("RETIDO"), dinheiro("10.00")});
    PagamentoRP p = pagamento(100, 1, "1000.00", "960.00");
    ASSERT_TRUE(gravarPagamentoRP(banco(), p, retencoes)) << ui.messages().join('|').toStdString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.receita);
        const QString onde = QStringLiteral("RD = 1 and OE = 1 and CODRECEITA = '%1'").arg(QLatin1String(c.receita));
        EXPECT_EQ(contar("TBCAIXA", onde), 1);
        EXPECT_EQ(texto("select TPPAGO from TBCAIXA where " + onde), QString::fromLatin1(c.fonte));
    }
    // The bank account gains the links of the fontes the withholdings moved to.
    EXPECT_EQ(texto("select list(TPPAGO || ATIVA, ',') from (select TPPAGO, ATIVA from TBTPPAGO where PCONTAS = 10 "
                    "order by TPPAGO)"),
              "001N,100S,620S");
}

TEST_F(RestosCaixa, AnAlterationTakesTheWithholdingsToTheNewAccountAndDate)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "1000.00"});
    // The record is kept after the save and passed again to the alteration, with the changed
    // fields on top of the saved ones.
    PagamentoRP p = pagamento(100, 1, "1000.00", "940.00");
    const auto codigo = gravarPagamentoRP(
        banco(), p, {{QStringLiteral("00060"), QStringLiteral("R.E.-0060"), QStringLiteral("ISS"), dinheiro("60.00")}});
    ASSERT_TRUE(codigo);
    p.CODCONTA = 11;
    p.DATAMOV = QDate(2021, 1, 25);
    p.COMPLEMENTO = QStringLiteral("CORRIGIDO");
    // The code identifies the payment to alter. Its withholding has to follow to the new account
    // and date, or the bank movement of one payment would be split between two accounts or days.
    ASSERT_TRUE(alterarPagamentoRP(banco(), *codigo, p));
    // Two rows: the payment and its ISS withholding, both moved.
    EXPECT_EQ(
        contar("TBCAIXA", QStringLiteral("CODIGO = %1 and CODCONTA = 11 and DATAMOV = '2021-01-25'").arg(*codigo)), 2);
    EXPECT_EQ(texto("select COMPLEMENTO from TBCAIXA where RD = 2"), "CORRIGIDO");
    EXPECT_EQ(valor("select VL_EMP from TBCAIXA where RD = 2"), dinheiro("1000.00"));
}

TEST_F(RestosCaixa, ConsistencyReportListsPaymentsShortOfTheirGross)
{
    restos({.liquidadoAnt = "1000.00"});
    // Written directly to get a payment that does not add up: 1000 gross, 900 net and no
    // withholding row for the missing 100.
    banco().execute(QStringLiteral(
        "insert into TBCAIXA (CODIGO, ID, RD, OE, TPLANCAMENTO, NEMP_RP, ANO_RP, PARCELA, CODCONTA, CHAVE, VL_EMP, "
        "VALOR, DATAMOV, DC, RETENCAO, HISTORICO, MMAA, DATACAD, OPERADOR) values (123, 5, 2, 2, 1, 100, '2020', 1, "
        "10, 50, 1000, 900, '2021-01-20', '-', 'N', 'PAGAMENTO', '012021', '2021-01-20', '52998224725')"));
    // The report pads the payment's code to six digits and the commitment's number to seven, so
    // 123 and 100 appear as 000123 and 0000100. Its lines end in a carriage return alone, which
    // the comparison depends on.
    EXPECT_EQ(inconsistenciaRetencoesRP(banco()),
              kMsgInconsistenciaRP +
                  QStringLiteral("Controle de Pgto: 000123  Nº RP e ano: 0000100-2020  Data Pgto: 20/01/2021\r") +
                  kMsgInconsistenciaRPFim);
}

TEST_F(RestosCaixa, TheAmountOfAPaymentStaysWithinTheLiquidatedAndTheBalance)
{
    ScriptedInteraction ui;
    restos({.empenhado = "1000.00", .liquidadoAnt = "300.00", .pagoAnt = "100.00"});
    // A cancellation of the not-processed part lowers the open balance but leaves the 200 already
    // liquidated and unpaid untouched.
    cancelamento(1, 100, "150.00", "N");
    SituacaoRP s = situacaoRP(banco(), 100, kAno, "012021", 1);
    ASSERT_TRUE(s.encontrado);
    // Open balance 1000 - 100 - 150 = 750; liquidated and unpaid 300 - 100 = 200.
    EXPECT_EQ(s.saldoAPagar(false), dinheiro("750.00"));
    EXPECT_EQ(s.valorPadrao(), dinheiro("200.00"));
    // With 700 more, liquidated and unpaid reaches 300 + 700 - 100 = 900. That is above the open
    // balance of 750, so the amount proposed is now limited by the balance: the lower of the two
    // counts.
    liquidacao(1, 100, 1, "700.00");
    s = situacaoRP(banco(), 100, kAno, "012021", 1);
    EXPECT_EQ(s.valorPadrao(), dinheiro("750.00"));
    // The commitment belongs to work group 1, so a session of group 3 does not find it.
    EXPECT_FALSE(situacaoRP(banco(), 100, kAno, "012021", 3).encontrado);

    // Above the liquidated-unpaid amount the liquidation is offered.
    restos({.nemp = 101, .liquidadoAnt = "100.00"});
    SituacaoRP s2 = situacaoRP(banco(), 101, kAno, "012021", 1);
    PagamentoRP p = pagamento(101, 1, "150.00");
    // The callback stands for opening the liquidation window. Here it merely records that it was
    // called and liquidates nothing, so the save further down still finds 100 liquidated against a
    // payment of 150.
    bool liquidou = false;
    ui.yes();
    // Refazer tells the window to go through the field again, since a liquidation made meanwhile
    // would change the limits that were read into s2.
    EXPECT_EQ(sairBrutoRP(p, s2, [&] { liquidou = true; }), ResultadoBrutoRP::Refazer);
    EXPECT_TRUE(liquidou);
    EXPECT_EQ(ui.questions(), QStringList{kMsgLiquidarAgora});
    // The save refuses it too, re-reading the totals.
    ui.clear();
    EXPECT_FALSE(gravarPagamentoRP(banco(), p));
    EXPECT_EQ(ui.messages(), QStringList{kMsgPagamentosMaiorLiquidado});

    // Above the balance: cut to it.
    ui.clear();
    // 900 equals what is liquidated and unpaid, so that limit is not crossed and no liquidation is
    // offered. Just the balance of 750 is exceeded, which is why an empty callback will do. Gross
    // and net are both cut to 750.
    PagamentoRP acima = pagamento(100, 1, "900.00");
    EXPECT_EQ(sairBrutoRP(acima, s, {}), ResultadoBrutoRP::Refazer);
    EXPECT_EQ(ui.messages(), QStringList{kMsgParcelaMaiorSaldoRP});
    EXPECT_EQ(acima.VL_EMP, dinheiro("750.00"));
    EXPECT_EQ(acima.VALOR, dinheiro("750.00"));
}

TEST_F(RestosCaixa, AProcessedCancellationIsNoLongerThereToPay)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "500.00"});
    // "S" cancels part of what was liquidated: 500 - 100 leaves 400 to pay. The 450 tried next is
    // below the 500 liquidated and is refused because of this cancellation alone.
    cancelamento(1, 100, "100.00", "S");
    EXPECT_EQ(situacaoRP(banco(), 100, kAno, "012021", 1).valorPadrao(), dinheiro("400.00"));
    PagamentoRP acima = pagamento(100, 1, "450.00");
    EXPECT_FALSE(gravarPagamentoRP(banco(), acima));
    EXPECT_EQ(ui.messages(), QStringList{kMsgPagamentosMaiorLiquidado});
    PagamentoRP p1 = pagamento(100, 1, "400.00");
    ASSERT_TRUE(gravarPagamentoRP(banco(), p1));

    // 50 more liquidated and paid: deleting that liquidation would leave
    // payments and the cancellation above what is liquidated.
    liquidacao(1, 100, 1, "50.00");
    // Liquidated is now 550, and 100 cancelled plus 400 paid leaves exactly this 50. Without the
    // liquidation there would be 500 liquidated against 550 paid or cancelled.
    PagamentoRP p2 = pagamento(100, 2, "50.00");
    const auto codigo2 = gravarPagamentoRP(banco(), p2);
    ASSERT_TRUE(codigo2) << ui.messages().join('|').toStdString();
    EXPECT_EQ(saldosCancelamento(banco(), 100, kAno).processado, Currency());
    // The processed part left was 500 - 100 - 400 = 0: the second payment is
    // all not-processed.
    EXPECT_EQ(valor(QStringLiteral("select VL_PG_RPNP from TBCAIXA where CODIGO = %1 and RD = 2").arg(*codigo2)),
              dinheiro("50.00"));
    ui.clear();
    ui.yes();
    // The date passed is the one liquidacao() stored as DATACAD, so the refusal comes from the
    // payments and not from the registration day.
    EXPECT_FALSE(excluirLiquidacaoRP(banco(), 1, QStringLiteral("05/01/2021"), 1));
    EXPECT_EQ(ui.messages(), QStringList{kMsgExcluirLiquidacaoRPPago});
    EXPECT_EQ(contar("TBLIQUIDACAO_RP"), 1);
}

TEST_F(RestosCaixa, TwoWorkstationsPayingOneCommitmentTakeTurns)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "100.00"});
    // A second connection to the same database file, with transactions of its own, plays the other
    // workstation. One connection could not wait on itself.
    db::Database segunda;
    segunda.connect(caminhoBanco());

    // Each pays 60 of the 100 liquidated: the second, waiting on the
    // commitment, sees the first one's payment and is refused.
    std::optional<int> daSegunda;
    // Declared outside the callback because it has to live until the join, after the first save
    // has returned.
    std::thread outra;
    bool esperou = false;
    PagamentoRP p1 = pagamento(100, 1, "60.00");
    PagamentoRP p2 = pagamento(100, 2, "60.00");
    // The callback runs inside the first save, while its transaction still holds the commitment.
    // That is the moment to start the second save, which then has to wait.
    const auto primeira = gravarPagamentoRP(banco(), p1, {}, [&](int linha) {
        // The thread is started at one line only; assigning to a std::thread that is still running
        // would end the program.
        if (linha != 1)
            return;
        outra = std::thread([&] { daSegunda = gravarPagamentoRP(segunda, p2); });
        // Holds the first save back until the second is seen waiting in the statement of
        // kTravaRestos. Without this wait the first could commit before the second began, and the
        // test would pass without a race.
        esperou = esperarOutraConexao(banco(), kTravaRestos);
    });
    // Joined before daSegunda is read, since the other thread writes it, and before the first
    // ASSERT, which could leave the test with the thread still joinable and so end the program.
    outra.join();
    EXPECT_TRUE(esperou);
    ASSERT_TRUE(primeira);
    EXPECT_FALSE(daSegunda);
    EXPECT_TRUE(ui.messages().contains(kMsgPagamentosMaiorLiquidado));

    // Within the cap both go through, with their own codes and parcels.
    PagamentoRP p3 = pagamento(100, 2, "20.00");
    PagamentoRP p4 = pagamento(100, 3, "20.00");
    const auto terceira = gravarPagamentoRP(banco(), p3, {}, [&](int linha) {
        if (linha != 1)
            return;
        // Cleared so that the check below cannot pass on the result of the first race.
        esperou = false;
        outra = std::thread([&] { daSegunda = gravarPagamentoRP(segunda, p4); });
        esperou = esperarOutraConexao(banco(), kTravaRestos);
    });
    outra.join();
    EXPECT_TRUE(esperou);
    ASSERT_TRUE(terceira);
    ASSERT_TRUE(daSegunda);
    EXPECT_NE(*terceira, *daSegunda);
    // The payment of 60 and the two of 20. The refused one left no row.
    EXPECT_EQ(contar("TBCAIXA", "NEMP_RP = 100"), 3);
    EXPECT_EQ(banco().value("select count(distinct PARCELA) from TBCAIXA where NEMP_RP = 100").asInteger(), 3);
}

TEST_F(RestosCaixa, AReversalTakesBackTheParcelsWithholdingsOnceInOneTransaction)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "1000.00"});
    const std::vector<LinhaRetencao> retencoes{
        {QStringLiteral("00060"), QStringLiteral("R.E.-0060"), QStringLiteral("ISS"), dinheiro("60.00")},
        {QStringLiteral("00061"), QStringLiteral("R.O.-1321000000"), QStringLiteral("OUTRA"), dinheiro("40.00")},
    };
    PagamentoRP p = pagamento(100, 1, "1000.00", "900.00");
    const auto pago = gravarPagamentoRP(banco(), p, retencoes);
    ASSERT_TRUE(pago);
    // Another commitment's withholding planted under the same code is not
    // reversed with this one.
    restos({.nemp = 200});
    banco().execute(QStringLiteral("insert into TBCAIXA (CODIGO, ID, RD, OE, TPLANCAMENTO, NEMP_RP, ANO_RP, PARCELA, "
                                   "CODCONTA, CHAVE, VL_EMP, VALOR, DATAMOV, DC, RETENCAO, DOC, HISTORICO, MMAA, "
                                   "DATACAD, OPERADOR) values (:c, 999, 1, 2, 1, 200, '2020', 1, 10, 70, 10, 1, "
                                   "'2021-01-20', '+', 'S', 'RE-OUTRO', 'OUTRO', '012021', '2021-01-20', "
                                   "'52998224725')"),
                    {{"c", *pago}});
    const qint64 antes = contar("TBCAIXA");

    // A failure at the second withholding reversal writes nothing.
    PagamentoRP e = estorno(100, 1, "1000.00");
    // The callback receives the number of the row being written: 1 is the reversal itself, 2 and 3
    // those of the two withholdings. Throwing at 3 leaves two rows to be undone, so the count must
    // go back to what it was.
    EXPECT_FALSE(gravarPagamentoRP(banco(), e, {}, [](int linha) {
        if (linha == 3)
            throw db::DbError(QStringLiteral("falha de teste"));
    }));
    EXPECT_EQ(contar("TBCAIXA"), antes);

    ui.clear();
    // The same record is saved again, which shows that the failed attempt left it usable.
    const auto codigo = gravarPagamentoRP(banco(), e);
    ASSERT_TRUE(codigo);
    // The complement of a reversed withholding is the reversal's code in five digits followed by
    // two digits that here match OE. Code 7 gives 0000702 for the R.E. row and 0000701 for the
    // R.O. row.
    const QString cinco = QStringLiteral("%1").arg(*codigo, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(contar("TBCAIXA", QStringLiteral("CODIGO = %1").arg(*codigo)), 3);
    EXPECT_EQ(texto(QStringLiteral("select list(COMPLEMENTO, ',') from (select COMPLEMENTO from TBCAIXA where CODIGO "
                                   "= %1 and RD = 1 order by OE desc)")
                        .arg(*codigo)),
              cinco + "02," + cinco + "01");
    // The reversing rows carry RETENCAO 'N', unlike the withholdings themselves, and each points
    // back to a row through ESTORNO_ID. The count of 2 also shows that the planted row was left
    // out.
    EXPECT_EQ(contar("TBCAIXA", QStringLiteral("CODIGO = %1 and RD = 1 and RETENCAO = 'N' and TPLANCAMENTO = 2 and "
                                               "ESTORNO_ID is not null")
                                    .arg(*codigo)),
              2);
    EXPECT_EQ(ui.messages(), QStringList{kMsgRetencoesEstornadas});

    ui.clear();
    PagamentoRP outra = pagamento(100, 1, "1000.00");
    outra.TPLANCAMENTO = 2;
    // The repeated reversal is stopped twice with the same message: when the parcel field is left,
    // and again by the save, which cannot rely on the window having looked recently.
    EXPECT_FALSE(sairParcelaEstornoRP(outra, situacaoRP(banco(), 100, kAno, {}, 1)));
    EXPECT_FALSE(gravarPagamentoRP(banco(), e));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgParcelaJaEstornada, kMsgParcelaJaEstornada}));

    // A parcel never paid. The text is spelled out: another area has a
    // message of the same name.
    ui.clear();
    PagamentoRP nunca = pagamento(100, 5, "10.00");
    nunca.TPLANCAMENTO = 2;
    EXPECT_FALSE(sairParcelaEstornoRP(nunca, situacaoRP(banco(), 100, kAno, {}, 1)));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Esta parcela não foi localidazada no sistema.")});

    // The paid parcel has a reversal: it stays.
    ui.clear();
    ui.yes();
    // Deleting the payment would leave its reversal pointing at a row that is gone.
    EXPECT_FALSE(excluirPagamentoRP(banco(), *pago, 100, kAno, true, ctx().DataSessao));
    EXPECT_EQ(ui.messages(), QStringList{kMsgExcluirComEstorno});
}

TEST_F(RestosCaixa, DeletingAPaymentRemovesOnlyItsOwnRows)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "1000.00"});
    restos({.nemp = 200, .liquidadoAnt = "1000.00"});
    PagamentoRP p = pagamento(100, 1, "1000.00", "940.00");
    const auto codigo = gravarPagamentoRP(
        banco(), p, {{QStringLiteral("00060"), QStringLiteral("R.E.-0060"), QStringLiteral("ISS"), dinheiro("60.00")}});
    ASSERT_TRUE(codigo);
    // Another commitment's row planted under the same code.
    banco().execute(QStringLiteral("insert into TBCAIXA (CODIGO, ID, RD, OE, TPLANCAMENTO, NEMP_RP, ANO_RP, PARCELA, "
                                   "CODCONTA, CHAVE, VL_EMP, VALOR, DATAMOV, DC, RETENCAO, HISTORICO, MMAA, DATACAD, "
                                   "OPERADOR) values (:c, 9, 2, 2, 1, 200, '2020', 1, 10, 50, 10, 10, '2021-01-20', "
                                   "'-', 'N', 'OUTRO', '012021', '2021-01-20', '52998224725')"),
                    {{"c", *codigo}});
    // Registered on another day: refused.
    EXPECT_FALSE(excluirPagamentoRP(banco(), *codigo, 100, kAno, true, QStringLiteral("01/01/2000")));
    ui.yes();
    EXPECT_TRUE(excluirPagamentoRP(banco(), *codigo, 100, kAno, true, ctx().DataSessao));
    // Zero rows means that the ISS withholding went together with its payment.
    EXPECT_EQ(contar("TBCAIXA", "NEMP_RP = 100"), 0);
    EXPECT_EQ(contar("TBCAIXA", "NEMP_RP = 200"), 1);
}

TEST_F(RestosCaixa, AReversalOfAPaymentDeletedMeanwhileIsRefused)
{
    ScriptedInteraction ui;
    restos({.liquidadoAnt = "1000.00"});
    PagamentoRP p1 = pagamento(100, 1, "100.00");
    PagamentoRP p2 = pagamento(100, 2, "100.00");
    const auto pago = gravarPagamentoRP(banco(), p1);
    ASSERT_TRUE(pago);
    // A second payment stays on the commitment, so the refusal below is about parcel 1 and not
    // about a commitment without payments.
    ASSERT_TRUE(gravarPagamentoRP(banco(), p2));
    // Filled while the payment still exists, as a window left open would have it. The deletion
    // that follows makes the record stale, and the save has to look for the parcel again instead
    // of trusting the record.
    PagamentoRP e = estorno(100, 1, "100.00");
    ui.yes();
    ASSERT_TRUE(excluirPagamentoRP(banco(), *pago, 100, kAno, true, ctx().DataSessao));
    ui.clear();
    EXPECT_FALSE(gravarPagamentoRP(banco(), e));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Esta parcela não foi localidazada no sistema.")});
    EXPECT_EQ(contar("TBCAIXA", "TPLANCAMENTO = 2"), 0);
}

TEST_F(RestosCaixa, LiquidationBalanceParcelsAndInvoiceRules)
{
    ScriptedInteraction ui;
    restos({.empenhado = "1000.00", .liquidadoAnt = "200.00"});
    auto e = lerEmpenhoRP(banco(), 100, kAno, 1);
    ASSERT_TRUE(e);
    EXPECT_FALSE(lerEmpenhoRP(banco(), 100, kAno, 3));
    // 1000 committed less 200 liquidated in earlier years.
    EXPECT_EQ(saldoALiquidarRP(banco(), 100, kAno), dinheiro("800.00"));
    cancelamento(1, 100, "100.00", "N");
    // Processed, so it comes out of the 200 already liquidated. The balance still to liquidate
    // falls by the other cancellation alone: 800 - 100 = 700.
    cancelamento(2, 100, "30.00", "S");
    EXPECT_EQ(saldoALiquidarRP(banco(), 100, kAno), dinheiro("700.00"));

    // A new liquidation proposes the next parcel number and the whole balance as its value.
    LiquidacaoRP l = novaLiquidacaoRP(banco(), *e);
    EXPECT_EQ(l.PARCELA, 1);
    EXPECT_EQ(l.VALOR, dinheiro("700.00"));
    l.VALOR = dinheiro("750.00");
    // The value is not just refused but put back to the balance, as the check on l.VALOR shows.
    EXPECT_FALSE(sairValorLiquidacaoRP(l, dinheiro("700.00")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgLiquidacaoRPSuperior + "700,00"});
    EXPECT_EQ(l.VALOR, dinheiro("700.00"));

    // Element 30, sub-element 001 needs the invoice unless it is an advance.
    const struct {
        QString tpMeta;
        bool comNota;
        bool aceita;
    } casos[] = {{"0", false, false}, {"0", true, true}, {"8", false, true}};
    for (const auto& c : casos) {
        ui.clear();
        // A copy of the commitment as read, so that the changed sub-element and TPMETA do not
        // reach the saves further down, which depend on 002 needing no invoice.
        EmpenhoRP x = *e;
        x.SUBELEMENTO = QStringLiteral("001");
        x.TPMETA = c.tpMeta;
        LiquidacaoRP n = l;
        n.DATA = QDate(2021, 1, 20);
        n.TIPO_NF = 1;
        if (c.comNota) {
            n.NUMERONF = QStringLiteral("NF10");
            n.SERIENF = QStringLiteral("A");
            n.DATANF = QDate(2021, 1, 18);
            n.VALOR_NF = dinheiro("700.00");
        }
        EXPECT_EQ(validarLiquidacaoRP(banco(), n, x, true, dinheiro("700.00"), ctx().CompetenciaAtual), c.aceita)
            << c.tpMeta.toStdString();
        // QStringList::startsWith compares whole items, so this asks for the invoice message to be
        // the first one given; others may follow it.
        if (!c.aceita)
            EXPECT_TRUE(ui.messages().startsWith(kMsgNotaObrigatoriaRP));
    }

    // The balance is tested again when writing.
    ui.clear();
    l.DATA = QDate(2021, 1, 20);
    // One real above the 700 left. The record skips the field check here, so the refusal comes
    // from the save's own reading of the balance.
    l.VALOR = dinheiro("701.00");
    EXPECT_FALSE(gravarLiquidacaoRP(banco(), l, *e, true));
    EXPECT_EQ(ui.messages(), QStringList{kMsgLiquidacaoRPSuperior + "700,00"});
    l.VALOR = dinheiro("300.00");
    ASSERT_TRUE(gravarLiquidacaoRP(banco(), l, *e, true));
    // 700 less the 300 just saved leaves 400, and parcel 1 is taken.
    LiquidacaoRP l2 = novaLiquidacaoRP(banco(), *e);
    EXPECT_EQ(l2.PARCELA, 2);
    EXPECT_EQ(l2.VALOR, dinheiro("400.00"));

    // Paying 450 of the 500 liquidated: deleting the 300 would leave the
    // payments above the liquidations.
    PagamentoRP p = pagamento(100, 1, "450.00");
    ASSERT_TRUE(gravarPagamentoRP(banco(), p));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(excluirLiquidacaoRP(banco(), l.CODIGO, ctx().DataSessao, 1));
    EXPECT_EQ(ui.messages(), QStringList{kMsgExcluirLiquidacaoRPPago});
    EXPECT_EQ(contar("TBLIQUIDACAO_RP"), 1);
    ui.clear();
    // Group 3 is refused for lack of permission before the payments come into question: just that
    // message appears.
    EXPECT_FALSE(excluirLiquidacaoRP(banco(), l.CODIGO, ctx().DataSessao, 3));
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoExcluir});
}

TEST_F(RestosCaixa, LiquidationFieldChecks)
{
    ScriptedInteraction ui;
    const QString comp = QStringLiteral("022021");
    // The liquidation date: in the competência and not before the commitment.
    EXPECT_TRUE(checarDataLiquidacaoRP(QDate(2021, 2, 10), QDate(2020, 6, 10), comp).isEmpty());
    // January lies outside the competência 02/2021. The message ends with the competência
    // expected.
    EXPECT_EQ(checarDataLiquidacaoRP(QDate(2021, 1, 10), QDate(2020, 6, 10), comp),
              QStringList{kMsgDataNaCompetenciaRP + comp});
    // The commitment is dated one day after the liquidation, which lies within the competência, so
    // just the second rule answers.
    EXPECT_EQ(checarDataLiquidacaoRP(QDate(2021, 2, 10), QDate(2021, 2, 11), comp),
              QStringList{kMsgDataAntesEmpenhoRP});

    // The invoice date: after the liquidation or more than five years
    // before it is emptied; an earlier month only warns.
    const struct {
        // Three outcomes to tell apart: aceita is what the function returns, mantida whether the
        // date survives in the record. The January invoice gives false and yet keeps its date. The
        // year limit is counted from the liquidation's year, 2021 - 5 = 2016, so the 2015 invoice
        // gets both messages and is emptied.
        QDate nota;
        bool aceita;
        bool mantida;
        QStringList mensagens;
    } casos[] = {
        {QDate(2021, 2, 5), true, true, {}},
        {QDate(2021, 2, 20), false, false, {kMsgNotaAposLiquidacaoRP}},
        {QDate(2021, 1, 20), false, true, {kMsgNotaAntesCompetenciaRP}},
        {QDate(2015, 1, 20), false, false, {kMsgNotaAntesCompetenciaRP, kMsgNotaAnoMinimoRP + "2016"}},
    };
    for (const auto& c : casos) {
        ui.clear();
        LiquidacaoRP l;
        l.DATA = QDate(2021, 2, 10);
        l.DATANF = c.nota;
        EXPECT_EQ(sairDataNotaRP(l, comp), c.aceita) << c.nota.toString().toStdString();
        EXPECT_EQ(l.DATANF.isValid(), c.mantida) << c.nota.toString().toStdString();
        EXPECT_EQ(ui.messages(), c.mensagens);
    }

    // In Paraíba a type-2 NF-e key must carry the creditor's CNPJ root.
    LiquidacaoRP l;
    l.TIPO_NF = 2;
    // In an NF-e key of 44 digits the issuer's CNPJ takes digits 7 to 20, here 11222333000181.
    l.CHAVE_NFE = QStringLiteral("25210111222333000181550010000001231000001234");
    const QString paraiba = QStringLiteral("ESTADO DA PARAÍBA");
    EXPECT_TRUE(checarChaveNFeRP(l, kCnpj, paraiba).isEmpty());
    // The same mismatch is accepted outside Paraíba.
    EXPECT_TRUE(checarChaveNFeRP(l, QStringLiteral("99888777000100"), QStringLiteral("ESTADO DO RIO GRANDE DO NORTE"))
                    .isEmpty());
    // This call has to come last: on a mismatch the function empties the key in the record it
    // receives, and the calls before it need the key in place.
    EXPECT_EQ(checarChaveNFeRP(l, QStringLiteral("99888777000100"), paraiba),
              QStringLiteral("C.N.P.J. do credor da NF (11.222.333/0001-81) está divergente do C.N.P.J. do credor de "
                             "restos a pagar (99.888.777/0001-00)!"));
    EXPECT_TRUE(l.CHAVE_NFE.isEmpty());
}

TEST_F(RestosCaixa, DocumentTypeRulesOfEachState)
{
    ScriptedInteraction ui;
    const QString paraiba = QStringLiteral("ESTADO DA PARAÍBA");
    const QString rn = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");
    const QString invalidas = QStringLiteral("Informações Inválidas para Gravação!");
    const QString chave = QStringLiteral("25210111222333000181550010000001231000001234");
    // Type 3 without a key shows how state and sub-element matter: in Paraíba it is accepted for
    // 098 and refused for 002, while in Rio Grande do Norte it is accepted for 002.
    const struct {
        QString estado, subelemento;
        int tipo;
        QString chaveNFe;
        QString erro; // empty: saved
    } casos[] = {
        {paraiba, "098", 3, {}, {}},
        {paraiba, "098", 1, chave,
         "Para o subelemento 098 é necessário que o Tipo de Documento Fiscal seja 03, 06, 07 ou 08."},
        {paraiba,
         "002",
         3,
         {},
         "Para os elementos de despesa 30 e 52 é necessário que o Tipo de Documento Fiscal "
         "seja 01 ou 02."},
        {paraiba, "002", 2, {}, "Para este Tipo de Documento Fiscal é necessário informar a Chave da NF-e."},
        {paraiba, "002", 2, chave, {}},
        // The key's issuer is tested by the save as by leaving the key.
        {paraiba, "002", 2, QStringLiteral("25210111222399000150550010000001231000001234"),
         "C.N.P.J. do credor da NF (11.222.399/0001-50) está divergente do C.N.P.J. do credor de restos a pagar "
         "(11.222.333/0001-81)!"},
        {rn, "002", 38, {}, "Informe o Tipo da Nota Fiscal."},
        {rn, "002", 3, {}, {}},
    };
    for (const auto& c : casos) {
        ui.clear();
        EmpenhoRP e;
        e.NDESP = QStringLiteral("3390300000");
        e.SUBELEMENTO = c.subelemento;
        e.TPMETA = QStringLiteral("0");
        e.FORNECEDOR = kCnpj; // the key's issuer
        LiquidacaoRP l;
        l.VALOR = dinheiro("100.00");
        l.DATA = QDate(2021, 1, 20);
        l.NUMERONF = QStringLiteral("NF10");
        l.SERIENF = QStringLiteral("A");
        l.DATANF = QDate(2021, 1, 18);
        l.VALOR_NF = dinheiro("100.00");
        l.TIPO_NF = c.tipo;
        l.CHAVE_NFE = c.chaveNFe;
        // Set for each case, since validarLiquidacaoRP takes no state as an argument and reads it
        // from the context.
        ctx().TituloEstado = c.estado;
        const bool aceita = validarLiquidacaoRP(banco(), l, e, true, dinheiro("100.00"), ctx().CompetenciaAtual);
        EXPECT_EQ(aceita, c.erro.isEmpty()) << c.subelemento.toStdString() << " " << c.tipo;
        // A refusal gives two messages in this order: the reason, then the general one that ends
        // the check.
        const QStringList esperadas = c.erro.isEmpty() ? QStringList{} : QStringList{c.erro, invalidas};
        EXPECT_EQ(ui.messages(), esperadas) << c.subelemento.toStdString() << " " << c.tipo;
    }
}

// The rows the month's import refuses by the restos liquidation's save
// rules, typed in the window: the same messages, then the completeness one
// (the value's own names its field).
TEST_F(RestosCaixa, TheSaveRulesGiveTheImportsMessages)
{
    const QString invalidas = QStringLiteral("Informações Inválidas para Gravação!");
    // Each case changes one thing in a liquidation that is otherwise accepted. The last case
    // changes nothing and proves that base, so a refusal in the others comes from their own
    // change.
    const struct {
        const char* caso;
        std::function<void(LiquidacaoRP&)> muda;
        QStringList mensagens; // empty: accepted
    } casos[] = {
        {"of 0,00",
         [](LiquidacaoRP& l) { l.VALOR = Currency(); },
         {QStringLiteral("Informações Inválidas para Gravação!\nCampo: Valor Liquidado")}},
        {"of no document type", [](LiquidacaoRP& l) { l.TIPO_NF = 0; }, {kMsgInformeTipoDocumento, invalidas}},
        {"of an NF-e key of 3 digits",
         [](LiquidacaoRP& l) { l.CHAVE_NFE = QStringLiteral("123"); },
         {kMsgChave44, invalidas}},
        {"with its document", [](LiquidacaoRP&) {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Created anew for each case, so messages do not carry over from the one before.
        ScriptedInteraction ui;
        EmpenhoRP e;
        e.NEMP = 100;
        e.ANO = kAno;
        // Element 39 needs no invoice here even with sub-element 001, unlike element 30, so the
        // invoice rule stays out of these cases.
        e.NDESP = QStringLiteral("3390390000");
        e.SUBELEMENTO = QStringLiteral("001");
        e.TPMETA = QStringLiteral("0");
        e.DATA = QDate(2020, 6, 10);
        LiquidacaoRP l;
        l.VALOR = dinheiro("100.00");
        l.DATA = QDate(2021, 1, 20);
        l.TIPO_NF = 3;
        c.muda(l);
        EXPECT_EQ(validarLiquidacaoRP(banco(), l, e, true, dinheiro("100.00"), ctx().CompetenciaAtual),
                  c.mensagens.isEmpty());
        EXPECT_EQ(ui.messages(), c.mensagens);
    }
}

// One number inscribed in two years: 100/2019, the chamber's purchase of
// consumables (its invoice required), and 100/2020, the prefeitura's service
// (none required); 101 only in 2019. Each row that names a resto is judged by
// the resto of its own number and year: on the import's road (no session's
// group, the resto read from the year) a liquidation's invoice, a payment's
// bank and a cancellation's resto; in the windows, the resto each loads.
TEST_F(RestosCaixa, EachRowIsJudgedByTheRestoOfItsOwnYear)
{
    restos({.ndesp = QStringLiteral("3390300000"),
            .subelemento = QStringLiteral("001"),
            .orgao = QStringLiteral("03001"),
            .ano = QStringLiteral("2019")});
    restos({.ndesp = QStringLiteral("3390390000"), .subelemento = QStringLiteral("001")});
    restos({.nemp = 101, .ano = QStringLiteral("2019")});
    // The context of the import, with no session given: the null pointer. The rules then have to
    // find the resto, and through it the work group, from the number and year in the row itself.
    const regras::ContextoRegra importacao{banco(), nullptr, 2021, 1};
    const auto mensagens = [](const std::vector<regras::FalhaRegra>& falhas) {
        QStringList m;
        for (const regras::FalhaRegra& f : falhas)
            m << f.mensagem;
        return m;
    };

    // A liquidation without its invoice.
    for (const auto& [ano, notaExigida] : {std::pair{"2019", true}, std::pair{"2020", false}}) {
        SCOPED_TRACE(ano);
        // The row as the import has it, by column name. The two runs differ in ANO alone, so a
        // different answer can come only from the resto found.
        const db::Params liquidacao{{"EMPENHO", 100},
                                    {"ANO", QString::fromLatin1(ano)},
                                    {"PARCELA", 1},
                                    {"DATA", QDate(2021, 1, 20)},
                                    {"VALOR", dinheiro("10.00")},
                                    {"TIPO_NF", 1},
                                    {"MMAA", QStringLiteral("012021")}};
        const QStringList m =
            mensagens(regras::falhasRegras(regras::regrasLiquidacaoRestos(), QStringLiteral("TBLIQUIDACAO_RP"),
                                           importacao, regras::LinhaRegra(liquidacao)));
        // Looks for the one message and leaves the rest alone, because so bare a row may break
        // other rules too.
        EXPECT_EQ(m.contains(kMsgNotaObrigatoriaRP), notaExigida) << m.join(u'\n').toStdString();
    }

    // A payment from a bank of the prefeitura's group (10) or the chamber's (30).
    const struct {
        const char* ano;
        int conta;
        bool outroGrupo;
    } pagamentos[] = {{"2019", 10, true}, {"2019", 30, false}, {"2020", 10, false}, {"2020", 30, true}};
    for (const auto& c : pagamentos) {
        SCOPED_TRACE(std::string(c.ano) + " " + std::to_string(c.conta));
        PagamentoRP p = pagamento(100, 1, "10.00");
        p.ANO_RP = QString::fromLatin1(c.ano);
        p.CODCONTA = c.conta;
        const QStringList m = mensagens(regras::falhasLinhaCaixa(banco(), nullptr, linhaPagamentoRP(p), 0));
        // The message names the account and the resto's own group: 3 for 100/2019 paid from
        // account 10, 1 for 100/2020 paid from account 30. In the two matching pairs this text
        // must be absent.
        EXPECT_EQ(m.contains(kMsgBancoOutroGrupo.arg(c.conta).arg(c.conta == 10 ? 3 : 1)), c.outroGrupo)
            << m.join(u'\n').toStdString();
    }

    // A cancellation of 101/2020, which was never inscribed, and of 101/2019.
    for (const auto& [ano, inscrito] : {std::pair{"2020", false}, std::pair{"2019", true}}) {
        SCOPED_TRACE(ano);
        const db::Params cancelamento{{"NEMP", 101}, {"ANO", QString::fromLatin1(ano)}};
        const auto falha = regras::conferirRegraExecucao(QStringLiteral("cancelamento-restos.resto"), importacao,
                                                         regras::LinhaRegra(cancelamento));
        // 101 exists in 2019, so a lookup by number alone would wrongly accept 101/2020.
        EXPECT_EQ(falha.has_value(), !inscrito);
        if (falha)
            EXPECT_EQ(falha->mensagem, msgRestoNaoCadastrado(QStringLiteral("101"), QString::fromLatin1(ano)));
    }

    // The windows load the resto of the year typed, of the session's group.
    const auto e2019 = lerEmpenhoRP(banco(), 100, QStringLiteral("2019"), 3);
    const auto e2020 = lerEmpenhoRP(banco(), 100, QStringLiteral("2020"), 1);
    ASSERT_TRUE(e2019 && e2020);
    EXPECT_EQ(e2019->NDESP, QStringLiteral("3390300000"));
    EXPECT_EQ(e2020->NDESP, QStringLiteral("3390390000"));
    // The number exists in both years, but 100/2020 belongs to group 1; the group must not be
    // satisfied by the resto of 2019.
    EXPECT_FALSE(lerEmpenhoRP(banco(), 100, QStringLiteral("2020"), 3));
    EXPECT_FALSE(lerEmpenhoRP(banco(), 101, QStringLiteral("2020"), 1));
}

TEST_F(RestosCaixa, TwoWorkstationsLiquidatingOneCommitmentGetDifferentParcels)
{
    ScriptedInteraction ui;
    restos({});
    const auto e = lerEmpenhoRP(banco(), 100, kAno, 1);
    db::Database segunda;
    segunda.connect(caminhoBanco());
    LiquidacaoRP a = novaLiquidacaoRP(banco(), *e);
    // Both workstations open the window before either saves, so both hold parcel 1. The save has
    // to give the later one another number instead of keeping the proposal.
    LiquidacaoRP b = a;
    a.VALOR = b.VALOR = dinheiro("100.00");
    a.DATA = b.DATA = QDate(2021, 1, 20);
    bool daSegunda = false, esperou = false;
    std::thread outra;
    const bool primeira = gravarLiquidacaoRP(banco(), a, *e, true, [&](db::Transaction&) {
        // Starts the second save once, however often the callback runs; assigning over a joinable
        // thread would end the program.
        if (outra.joinable())
            return;
        outra = std::thread([&] { daSegunda = gravarLiquidacaoRP(segunda, b, *e, true); });
        esperou = esperarOutraConexao(banco(), kTravaRestos);
    });
    // Joined before the results are read and before an ASSERT can leave the test.
    outra.join();
    EXPECT_TRUE(esperou);
    ASSERT_TRUE(primeira);
    ASSERT_TRUE(daSegunda) << ui.messages().join('|').toStdString();
    EXPECT_NE(a.PARCELA, b.PARCELA);
    EXPECT_NE(a.CODIGO, b.CODIGO);

    // The key refuses a parcel stored twice whatever wrote it.
    EXPECT_THROW(liquidacao(99, 100, a.PARCELA, "1.00"), db::DbError);
}

TEST_F(RestosCaixa, TheNotePrintsOnePagePerLiquidationOfEveryMonth)
{
    restos({});
    // The two liquidations lie in different months; the query below takes no competência and must
    // bring both.
    liquidacao(1, 100, 1, "120.00", "012021");
    liquidacao(2, 100, 2, "80.00", "022021");
    // The description printed for document type 1, which liquidacao() stores, is that of the
    // state, hence UF RN as in SetUp.
    banco().execute(
        QStringLiteral("update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (1, 'NOTA FISCAL', 'RN')"));
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("liquidacao.pdf"));
    TQrEmi_LiquidacaoRP guia;
    guia.setRows(consultaLiquidacoesRP(banco(), 100, kAno, ctx().TituloEstado));
    ASSERT_TRUE(report::writePdf(guia.prepare(), pdf));
    // Runs of blanks and line breaks become one space, so a phrase that the page wraps is still
    // found.
    const QString txt = pdfText(pdf).simplified();
    for (const char* esperado :
         {"LIQUIDAÇÃO DE RESTOS A PAGAR", "Controle: 0000001", "Controle: 0000002", "Nº Empenho: 0000100",
          "Valor R$ 120,00", "Valor R$ 80,00", "Número da Nota Fiscal: NF77", "Tipo do Doc. Fiscal: NOTA FISCAL",
          "Agrupamento da Folha:", "O'BRIEN COMERCIO LTDA", "AQUISICAO DE MATERIAL DE EXPEDIENTE",
          "atesto a liquidação do referido empenho", "Funcionário Emitente", "Ordenador da Despesa"})
        EXPECT_TRUE(txt.contains(QString::fromUtf8(esperado))) << esperado << "\n" << txt.toStdString();
    EXPECT_EQ(pdfPages(pdf), 2);
}

TEST_F(RestosCaixa, TheCreditorShowsItsNameAndACpfWithoutItsLeadingZeros)
{
    // SetUp does not clear this table, so rows left by an interrupted run are removed before the
    // inserts.
    banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO in (901, 902)"));
    banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                   "values (901, 'MARIA  ', '1', '012021', '2021-01-02', '00039053344705', "
                                   "'52998224725')"));
    banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                   "values (902, 'EMPRESA', '2', '012021', '2021-01-02', '33000167000101', "
                                   "'52998224725')"));
    // Three outcomes: a CPF stored with zeros up to 14 digits is shown with its 11 digits and its
    // name without trailing blanks; a CNPJ is shown whole; a document with no creditor gives an
    // empty name and comes back as it was passed.
    const struct {
        const char *documento, *nome, *mostrado;
    } casos[] = {{"00039053344705", "MARIA", "39053344705"},
                 {"33000167000101", "EMPRESA", "33000167000101"},
                 {"99999999999999", "", "99999999999999"}};
    for (const auto& c : casos) {
        const FavorecidoRP f = favorecidoRP(banco(), QString::fromLatin1(c.documento));
        EXPECT_EQ(f.nome, QString::fromLatin1(c.nome)) << c.documento;
        EXPECT_EQ(f.documento, QString::fromLatin1(c.mostrado)) << c.documento;
    }
    // Removes the rows for the tests that follow. The EXPECT checks above do not end the test when
    // they fail, so this line is still reached.
    banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO in (901, 902)"));
}

} // namespace

} // namespace tavrin::test
