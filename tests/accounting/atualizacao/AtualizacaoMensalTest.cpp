// The monthly run over a hand-made 2021 year: the marker, the resets and the
// log, the treasury, revenue and credit totals, and a run that must leave
// the totals of the last good one.
#include "AtualizacaoTeste.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/RestosAPagar.h"
#include "shell/Bancos.h"
#include "treasury/LancamentoContabil.h"

#include <thread>

namespace tavrin::test {

namespace {

using atualizacao::AtualizacaoMensal;
using atualizacao::PassoAtualizacao;

// The log of a run without errors or warnings, in the order of its steps. Tests compare the whole
// list, so a step that is added, moved or reworded has to be changed here as well, accents
// included.
const QStringList kLinhasOk{
    QStringLiteral("Abertura das Contas Patrimoniais - OK"),
    QStringLiteral("Receita Orçamentária Prevista - OK"),
    QStringLiteral("Receita Orçamentária Arrecadada - OK"),
    QStringLiteral("Receita Extraorçamentária Arrecadada - OK"),
    QStringLiteral("Remanejamento de Dotaçao - OK"),
    QStringLiteral("Decreto - OK"),
    QStringLiteral("Despesa Empenhada - OK"),
    QStringLiteral("Despesa Orçamentária Paga - OK"),
    QStringLiteral("Despesa Extraorçamentária Paga - OK"),
    QStringLiteral("Despesa Extraorçamentária Paga (Restos a Pagar) - OK"),
    QStringLiteral("Transferência Financeira entre Contas - OK"),
    QStringLiteral("Lançamento Contábil - OK"),
    QStringLiteral("Conta Contábil - OK"),
    QStringLiteral("Conta Contábil RPPS - OK"),
    QStringLiteral("Despesa Prevista, Empenhada, Paga e Liquidada - OK"),
    QStringLiteral("Demonstrativo Financeiro - OK"),
};

// The ten total columns of an account. The names go straight into the SQL and into the failure
// texts, so they must be the column names themselves.
const char* const kColunasConta[] = {
    "VANOD",     "VANOC",       "DEBITO",      "CREDITO",          "VALORANTD",
    "VALORANTC", "BIMESTREDEB", "BIMESTRECRE", "VCANCELAMENTODEB", "VCANCELAMENTOCRED"};

// Leftovers of an earlier run: every total column of account 10 and of an
// accounting account, a credit of the appropriation, a PPA row of TBRECFOR.
void sujarTotais()
{
    // Called once for each case of a loop, so every statement can be repeated: the accounting
    // account is updated if it is already there, and the two summaries are emptied before their
    // row is inserted.
    auto& b = BancoAno();
    QStringList sets;
    for (const char* c : kColunasConta)
        sets << QString::fromLatin1(c) + QStringLiteral(" = 9");
    b.execute(QStringLiteral("update TBPCONTAS set %1 where CODIGO = 10").arg(sets.join(u',')));
    b.execute(QStringLiteral(
        "update or insert into TBCONTABIL (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, ACEITALAN, "
        "DESCFUNCAO, OPERADOR, DEBITO, VANOC) values ('11111010100', 'CAIXA', '1', 'S', '2021-01-01', 'D', '012021', "
        "'S', '-', '52998224725', 9, 9) matching (CODCONTA)"));
    b.execute(QStringLiteral("update TBLOADESPESAS set VL_SUP = 9, VL_VEMES = 9, VL_LIQEMPBIM = 9"));
    b.execute(QStringLiteral("delete from TBRECFOR"));
    b.execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORANO1PPA) values ('1000000000', 10)"));
    b.execute(QStringLiteral("delete from TBDESPFOR"));
    b.execute(QStringLiteral("insert into TBDESPFOR (CODIGO, REL, VALOR1PPA) values ('3000000000', '200', 10)"));
}

} // namespace

TEST_F(AtualizacaoTeste, EmptyYearLogsEveryStepStoresTheScopeAndClearsTheTotals)
{
    // One appropriation is the sole money of the year, so the expense summary is the one summary
    // that may have rows after the run.
    dotacao("100.00");
    const struct {
        // The stored marker follows from the chosen item: item 1 stores the work group itself,
        // here 3, item 0 stores 99 and item 2 stores 98.
        int indice, marcador;
    } casos[] = {{1, 3}, {0, 99}, {2, 98}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        // The totals are made dirty again for each case; after the first run they would already be
        // zero and the later cases would prove nothing.
        sujarTotais();
        const auto r = rodar(QStringLiteral("032021"), c.indice, 3);
        EXPECT_TRUE(r.concluida) << r.mensagem.toStdString();
        EXPECT_EQ(r.ultimaAtualizacao, c.marcador);
        EXPECT_EQ(marcadorGravado(), c.marcador);
        EXPECT_EQ(log_, kLinhasOk);
        for (const char* col : kColunasConta)
            EXPECT_EQ(coluna(10, col), Currency()) << col;
        EXPECT_EQ(banco().value(QStringLiteral("select DEBITO + VANOC from TBCONTABIL")).asCurrency(), Currency());
        EXPECT_EQ(
            banco().value(QStringLiteral("select VL_SUP + VL_VEMES + VL_LIQEMPBIM from TBLOADESPESAS")).asCurrency(),
            Currency());
        // There is neither a forecast nor a receipt, so the planted row must be gone and nothing
        // may take its place.
        EXPECT_EQ(linhas("TBRECFOR"), 0);
        // The PPA row is gone; the expense summary holds the law of the
        // appropriation at the four levels of its nature.
        EXPECT_EQ(linhas("TBDESPFOR"), 4);
        // Counts the rows that differ from what is expected, so zero means that none kept the
        // planted PPA value and none holds another amount than 100.
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select count(*) from TBDESPFOR where VALOR1PPA is not null or REL <> "
                                            "'200' or VALORLEI <> 100 or VALORMOV <> 100"))
                      .asInt(),
                  0);
    }
    // No item chosen: the stored marker stays and is read back.
    const auto r = rodar(QStringLiteral("032021"), -1, 3);
    EXPECT_TRUE(r.concluida);
    // 98 is what the last case of the loop stored. Reordering the cases changes the number
    // expected here.
    EXPECT_EQ(r.ultimaAtualizacao, 98);
    EXPECT_EQ(marcadorGravado(), 98);
}

// Goes through the function behind the button rather than through the run class. Competência and
// work group come from the working context, and the result is seen in the memo lines, the gauge,
// the message and the marker put back into the context.
TEST_F(AtualizacaoTeste, TheClickShowsTheEndAndKeepsTheMarkerInTheWorkingContext)
{
    ScriptedInteraction ui;
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().GrupoTrabalho = 3;
    // Starts at 0 so that the 3 found at the end, the work group, can come only from this run.
    ctx().UltimaAtualizacao = 0;
    QStringList memo;
    std::vector<std::pair<int, int>> gauge;
    EXPECT_TRUE(atualizacao::AtualizarTotaisMensais(
        1, [&](const QString& l) { memo << l; }, [&](int p, int m) { gauge.emplace_back(p, m); }));
    EXPECT_EQ(memo, kLinhasOk);
    // The size is asserted first because the next lines index the first message; the same holds
    // for the gauge and its last two entries.
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("TAVRIN"));
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Atualização Concluida."));
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Question); // with OK alone to answer
    EXPECT_EQ(ctx().UltimaAtualizacao, 3);
    ASSERT_GE(gauge.size(), 2u);
    EXPECT_EQ(gauge[gauge.size() - 2], std::make_pair(0, 0)); // back to 0 after every step
    EXPECT_EQ(gauge.back(), std::make_pair(1, 1));            // and full at the end
}

// A run that logged error lines is committed, and its end counts them as a
// warning instead of a plain success.
TEST_F(AtualizacaoTeste, TheClickCountsTheErrorLinesOfTheRun)
{
    ScriptedInteraction ui;
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().GrupoTrabalho = 3;
    // The decrees need an appropriation of their own nature; with it in place the missing accounts
    // are the sole cause of error lines.
    dotacao("1000.00", QStringLiteral("3390390000"));
    for (const char* numero : {"1", "2"})
        decretoNdesp(QString::fromLatin1(numero), QStringLiteral("S"), QStringLiteral("10.00"), QDate(2021, 3, 2),
                     QStringLiteral("3390390000"));
    // Neither account of a supplementary decree: two error lines for each.
    banco().execute(QStringLiteral("delete from TBPCONTAS where NREC in ('4155000000', '4455000000')"));
    QStringList memo;
    EXPECT_TRUE(atualizacao::AtualizarTotaisMensais(1, [&](const QString& l) { memo << l; }, {}));
    // Two decrees with two missing accounts each give 2 x 2 = 4 lines, the number the final
    // message must repeat.
    EXPECT_EQ(memo.filter(QStringLiteral("ERRO")).size(), 4) << memo.join(u'\n').toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("Atualização Decreto - ERRO......: 4155000000 - Conta de Lançamento não "
                                             "localizada no Plano de Contas")));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text,
              QStringLiteral("Atualização Concluida com 4 erros: veja as linhas ERRO em \"Situação da Atualização\"."));
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ctx().UltimaAtualizacao, 3);
}

TEST_F(AtualizacaoTeste, BudgetReceiptUnderAnotherRevenueCodeIsReported)
{
    // The account is tied to revenue code 1112500000, while the first receipt below carries
    // 1112500100. That disagreement is what the run reports.
    conta({130, QStringLiteral("2"), 1, QStringLiteral("1112500000")});
    Caixa c;
    c.codigo = 57;
    c.chave = 130;
    c.valor = QStringLiteral("300.00");
    c.data = QDate(2021, 3, 10);
    c.mmaa = QStringLiteral("032021");
    c.codReceita = QStringLiteral("1112500100");
    caixa(c);
    // The same receipt is saved again under another control number and with the matching code. The
    // exact comparison below, with just the line of control 57, shows that this one is accepted.
    c.codigo = 58;
    c.codReceita = QStringLiteral("1112500000"); // its account's own code: no line
    caixa(c);
    rodar(QStringLiteral("032021"));
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")),
              QStringList{QStringLiteral("ERRO..........: O sistema encontrou um erro na Rec. Orc: 1112500100| Valor "
                                         "R$ 300,00| Compet: 032021| Controle: 57 | Exclua esta Receita e à insira "
                                         "novamente.")});
    // Between the collection and the extra-budget revenue.
    EXPECT_EQ(log_.indexOf(QStringLiteral("Receita Orçamentária Arrecadada - OK")) + 1,
              log_.indexOf(log_.filter(QStringLiteral("ERRO")).value(0)));
}

// The run is of March in every case and only the month of the receipt changes. March fills the
// month and the two-month columns, February the earlier months and the two-month ones, January
// just the earlier months, and April none.
TEST_F(AtualizacaoTeste, ExtraBudgetReceiptLandsByMonthAndItsReversalTakesItBack)
{
    const struct {
        int mes;
        const char *debito, *anterior, *bimestre;
    } casos[] = {
        {3, "500", "0", "500"},
        {2, "0", "500", "500"},
        {1, "0", "500", "0"},
        {4, "0", "0", "0"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.mes);
        // Each case begins without cash rows, otherwise the receipts of the previous months would
        // add up.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        Caixa c = receitaExtraMarco();
        c.data = QDate(2021, k.mes, 5);
        // MMAA is taken from the date so that both place the receipt in the same month, whichever
        // of them a step reads.
        c.mmaa = c.data.toString(QStringLiteral("MMyyyy"));
        caixa(c);
        ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
        EXPECT_EQ(coluna(10, "DEBITO"), dinheiro(k.debito));
        EXPECT_EQ(coluna(10, "VALORANTD"), dinheiro(k.anterior));
        EXPECT_EQ(coluna(10, "BIMESTREDEB"), dinheiro(k.bimestre));
        // The extra-budget account gets in credit what the bank account gets in debit, column by
        // column.
        EXPECT_EQ(coluna(50, "CREDITO"), dinheiro(k.debito));
        EXPECT_EQ(coluna(50, "VALORANTC"), dinheiro(k.anterior));
        EXPECT_EQ(coluna(50, "BIMESTRECRE"), dinheiro(k.bimestre));
        EXPECT_EQ(coluna(50, "DEBITO") + coluna(10, "CREDITO"), Currency());
        // The reversal (TPLANCAMENTO 2) brings every column back.
        c.codigo = 2;
        // The copy keeps date, value and accounts and differs in its number and in being a
        // reversal.
        c.tpLancamento = 2;
        caixa(c);
        ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
        // The reversal is subtracted in the column of the original and not posted on the opposite
        // side. The 500 in DEBITO goes back to 0, and CREDITO stays at 0 instead of rising to 500.
        for (const char* col : kColunasConta) {
            EXPECT_EQ(coluna(10, col), Currency()) << col;
            EXPECT_EQ(coluna(50, col), Currency()) << col;
        }
    }
}

// One run mixes a good receipt, a receipt whose extra-budget account does not exist and a manual
// entry, to tell warnings from errors and to see what is still posted beside an error.
TEST_F(AtualizacaoTeste, ExtraBudgetWarningsMissingAccountsAndManualEntries)
{
    banco().execute(QStringLiteral("update TBPCONTAS set SAGRESREC = '1234567' where CODIGO = 50"));
    Caixa c = receitaExtraMarco();
    caixa(c);
    c.codigo = 2;
    c.chave = 12; // no such account
    caixa(c);
    // A manual entry with TPLANCAMENTO 2 (the work group) still adds.
    Caixa m;
    m.codigo = 3;
    m.rd = 4;
    m.oe = 6;
    m.tpLancamento = 2;
    m.codConta = 11;
    m.chave = 30;
    m.valor = QStringLiteral("80.00");
    m.data = QDate(2021, 3, 8);
    m.mmaa = QStringLiteral("032021");
    caixa(m);
    // With 500 from each receipt the bank account reaches 1000 although the second one has no
    // counterpart to credit. The run completes all the same, since an error line does not undo it.
    const auto r = rodar(QStringLiteral("032021"));
    ASSERT_TRUE(r.concluida);
    // One error line (the warnings are not errors): the end says so, and where to read it.
    EXPECT_EQ(r.erros, 1);
    // A single error has its own wording, in the singular, unlike the message with 4 erros in the
    // test of the click.
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Atualização Concluida com 1 erro: veja a linha ERRO em \"Situação da Atualização\"."));
    EXPECT_TRUE(log_.contains(
        QStringLiteral("AVISO:..........Conta Extra 50 sem relacionamento de RECEITA EXTRA para o SAGRES")));
    EXPECT_TRUE(log_.contains(QStringLiteral(
        "Atualização Receita Extra Arrecadada - ERRO......: 00012 - Código não localizado no Plano de Contas")));
    // The bank side of the row with the missing account is still posted.
    EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("1000"));
    // The manual entry debits its CODCONTA and credits its CHAVE. With 2 read as a reversal, both
    // amounts would be -80.
    EXPECT_EQ(coluna(11, "DEBITO"), dinheiro("80"));
    EXPECT_EQ(coluna(30, "CREDITO"), dinheiro("80"));
}

// The same three rows are run under different items and groups, and each expected zero shows a row
// left out of the scope.
TEST_F(AtualizacaoTeste, TreasuryScopeByWorkGroup)
{
    // A transfer from group 1's account 10 to group 3's account 30 counts for
    // both groups; an extra-budget receipt only for its bank account's group.
    Caixa t;
    t.rd = 3;
    t.oe = 3;
    t.codConta = 10;
    t.chave = 30;
    t.valor = QStringLiteral("70.00");
    t.data = QDate(2021, 3, 5);
    t.mmaa = QStringLiteral("032021");
    caixa(t);
    Caixa e = t;
    e.codigo = 2;
    e.rd = 1;
    e.oe = 2;
    e.chave = 50;
    e.valor = QStringLiteral("5.00");
    caixa(e);
    // An opening row of work group 4 (an incorporated body's).
    Caixa a = t;
    a.codigo = 3;
    a.rd = 0;
    a.oe = 0;
    // In an opening row TPLANCAMENTO holds the work group and is not a mark of reversal.
    a.tpLancamento = 4;
    a.codConta = 40;
    a.chave = 11;
    a.valor = QStringLiteral("40.00");
    a.data = QDate(2021, 1, 1);
    // Opening rows carry month 00, before January, and go to VANOD and VANOC instead of the
    // columns of the month.
    a.mmaa = QStringLiteral("002021");
    caixa(a);
    // Item 1 takes the chosen group: group 3 sees the transfer that reaches its account but not
    // the receipt of group 1. Item 2 with group 1 still leaves out the opening of group 4. Item 0
    // takes in all three rows.
    const struct {
        int indice, grupo;
        const char *transferencia, *receita, *abertura;
    } casos[] = {
        {1, 1, "70", "5", "0"},  {1, 3, "70", "0", "0"}, {2, 1, "70", "5", "0"},
        {0, 1, "70", "5", "40"}, {1, 4, "0", "0", "40"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(k.indice).arg(k.grupo).toStdString());
        ASSERT_TRUE(rodar(QStringLiteral("032021"), k.indice, k.grupo).concluida);
        EXPECT_EQ(coluna(30, "DEBITO"), dinheiro(k.transferencia));
        EXPECT_EQ(coluna(50, "CREDITO"), dinheiro(k.receita));
        EXPECT_EQ(coluna(40, "VANOD"), dinheiro(k.abertura));
        EXPECT_EQ(coluna(11, "VANOC"), dinheiro(k.abertura));
    }
}

// Every cancellation of restos a pagar counts, by the liability of its
// element, up to the competência like every other column: one of a later
// month waits for its month.
TEST_F(AtualizacaoTeste, EveryCancellationOfRestosAPagarUpToTheCompetenciaCounts)
{
    banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values ('3190130000', 'OBRIGACOES') "
                                   "matching (CODIGO)"));
    // Inserts a commitment of 2020 left to pay. The expense nature is the one thing that varies
    // besides the number, as it decides which liability the cancellation goes to.
    auto resto = [this](int nemp, const char* ndesp) {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, "
                "OPERADOR) values (:nemp, '2020', '02001', '04', '122', '0002', '2001', :ndesp, '001', "
                "'001', '2020-05-01', '11222333000181', 'RESTO', '2', 'N', '1', '052020', '2020-05-01', "
                "'52998224725')"),
            {{"nemp", nemp}, {"ndesp", QString::fromLatin1(ndesp)}});
    };
    // MMAA is derived from the date, so the two cannot disagree about the month. Cancellations
    // without an explicit month fall in February.
    auto cancelamento = [this](int numero, int nemp, const char* valor, int mes = 2) {
        const QDate data(2021, mes, 1);
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, :nemp, '2020', '02001', "
                                       ":data, 'N', :valor, 'CANCELAMENTO', :mmaa, :data, '52998224725')"),
                        {{"n", numero},
                         {"nemp", nemp},
                         {"valor", dinheiro(QString::fromLatin1(valor))},
                         {"data", data},
                         {"mmaa", data.toString(u"MMyyyy")}});
    };
    // Element 39 of the first goes to the suppliers' liability, and element 13 of the second to
    // that of personnel.
    resto(5, "3390390000");
    resto(6, "3190130000");
    cancelamento(1, 5, "100.00");
    cancelamento(2, 5, "50.00");
    cancelamento(3, 6, "30.00");
    cancelamento(4, 5, "7.25", 3);
    cancelamento(5, 6, "12.10", 4);
    cancelamento(6, 5, "1.00", 12);
    // The amounts accumulate over the year. Suppliers have 100 + 50 = 150 in February, 157,25 with
    // the 7,25 of March and 158,25 with the 1,00 of December. Personnel has 30 until April adds
    // 12,10, giving 42,10.
    const struct {
        const char* competencia;
        const char* fornecedores; // 213110199 of the restos of 2020
        const char* pessoal;      // 211110101
    } casos[] = {
        {"022021", "150.00", "30.00"},
        {"032021", "157.25", "30.00"},
        {"042021", "157.25", "42.10"},
        {"122021", "158.25", "42.10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia);
        ASSERT_TRUE(rodar(QString::fromLatin1(c.competencia)).concluida);
        EXPECT_EQ(coluna(120, "VCANCELAMENTODEB"), dinheiro(QString::fromLatin1(c.fornecedores)));
        EXPECT_EQ(coluna(121, "VCANCELAMENTODEB"), dinheiro(QString::fromLatin1(c.pessoal)));
    }
}

// A month with a restos a pagar cancellation and manual "Cancelamento da
// Dívida" entries (RD 4, OE 5), each saved as its window saves it: the
// cancellation columns of every account equal what the test reads itself
// from the movement tables. An OE 5 entry debits its CODCONTA and credits
// its CHAVE in the cancellation columns, up to the competência's month; a
// restos cancellation debits the liability account of its year (213110199
// for an element other than personnel's); a monthly entry (OE 4) is no
// cancellation.
TEST_F(AtualizacaoTeste, CancellationsPostTheirDebitAndCreditSidesAsTheMovementsSay)
{
    codigosDosRestos();
    // The accounting codes that the three accounts created below refer to are put in place first.
    for (const char* pcasp : {"222110100", "218810100", "464110000"})
        banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, "
                                       "ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'CONTA', '-', 'S', "
                                       "'C', '2020', 'N') matching (CODIGO)"),
                        {{"c", QString::fromLatin1(pcasp)}});
    ContaTeste divida{130, QStringLiteral("3")};
    divida.contabilPcasp = QStringLiteral("222110100");
    conta(divida);
    ContaTeste outra{131, QStringLiteral("3")};
    outra.contabilPcasp = QStringLiteral("218810100");
    conta(outra);
    ContaTeste variacao{132, QStringLiteral("3")};
    variacao.contabilPcasp = QStringLiteral("464110000");
    conta(variacao);

    ContextoRP rp{QStringLiteral("032021"), QStringLiteral("201001"), QStringLiteral("52998224725")};
    rp.versaoFonte = QStringLiteral("1");
    rp.hoje = rp.dataSessao = QDate(2021, 3, 10);
    {
        ScriptedInteraction ui;
        ui.yes().yes();
        RestoAPagar r;
        r.nemp = 5;
        r.ano = QStringLiteral("2020");
        r.orgao = QStringLiteral("02001");
        r.funcao = QStringLiteral("04");
        r.subfuncao = QStringLiteral("122");
        r.programa = QStringLiteral("0002");
        r.acao = QStringLiteral("2001");
        r.ndesp = QStringLiteral("3390390000");
        r.fonte = QStringLiteral("001");
        r.subelemento = QStringLiteral("001");
        r.subelementoStn = QStringLiteral("01");
        r.data = QDate(2020, 5, 4);
        r.tpCred = QStringLiteral("2");
        r.fornecedor = QStringLiteral("11222333000181");
        r.historico = QStringLiteral("AQUISIÇÃO DE MATERIAL");
        r.empenhado = dinheiro("1000");
        r.liquidadoAnt = dinheiro("600");
        ASSERT_TRUE(gravarRestoAPagar(banco(), rp, r)) << ui.messages().join('|').toStdString();
        CancelamentoRP c;
        c.nemp = 5;
        c.ano = QStringLiteral("2020");
        c.data = QDate(2021, 3, 9);
        c.valor = dinheiro("125.40");
        c.historico = QString(60, QLatin1Char('X'));
        ASSERT_TRUE(gravarCancelamento(banco(), rp, c)) << ui.messages().join('|').toStdString();
    }

    const struct {
        // In March account 130 is debited 300, 131 is credited 300 and debited 45,50, and 132 is
        // credited 45,50. April adds 70 to the debit of 130 and to the credit of 132. The 20,00 of
        // OE 4 must show up in neither month.
        int oe, debito, credito;
        QDate data;
        const char* valor;
    } lancamentos[] = {
        {5, 130, 131, QDate(2021, 3, 10), "300.00"},
        {5, 131, 132, QDate(2021, 3, 12), "45.50"},
        {4, 130, 131, QDate(2021, 3, 11), "20.00"},
        {5, 130, 132, QDate(2021, 4, 5), "70.00"},
    };
    for (const auto& x : lancamentos) {
        LancamentoContabil l;
        l.oe = x.oe;
        l.codConta = x.debito;
        l.chave = x.credito;
        l.fornecedor = QStringLiteral("11222333000181");
        l.grupo = 4;
        l.dataMov = x.data;
        l.valor = dinheiro(QString::fromLatin1(x.valor));
        l.historico = QStringLiteral("CANCELAMENTO DA DIVIDA");
        // Each entry is saved with the competência and the session date of its own movement, so
        // the one of April is entered as if in April.
        const OperadorCaixa op{x.data.toString(u"MMyyyy"), QString(), QStringLiteral("52998224725"),
                               QStringLiteral("OPERADOR"), x.data};
        // The save answers a positive number on success. The test stops otherwise, because the
        // comparison reads the saved rows and would agree with itself over an entry that is
        // missing.
        ASSERT_GT(gravarLancamentoContabil(banco(), l, op, QStringLiteral("2")), 0);
    }

    // Each account is compared with sums taken straight from the movements. The element is the
    // fifth and sixth digits of the nature: 3390390000 gives 39, hence 213110199. The join uses
    // number and year together, and ANO_RP keeps the amount to the account of that year. coalesce
    // turns the sum of no rows into 0.
    const QString esperado = QStringLiteral(R"(
select p.CODIGO, p.VCANCELAMENTODEB, p.VCANCELAMENTOCRED,
       coalesce((select sum(c.VALOR) from TBCAIXA c where c.RD = 4 and c.OE = 5 and c.CODCONTA = p.CODIGO
                    and extract(month from c.DATAMOV) <= :mes), 0)
     + coalesce((select sum(x.VALOR) from TBCANCEL_RESTOS x join TBRESTOSAPG r on r.NEMP = x.NEMP and r.ANO = x.ANO
                  where r.ANO = p.ANO_RP and extract(month from x.DATA) <= :mes
                    and p.CONTABIL_PCASP = case when substring(r.NDESP from 5 for 2) in ('06', '13', '34', '94', '95')
                                                then '211110101' else '213110199' end), 0) DEB,
       coalesce((select sum(c.VALOR) from TBCAIXA c where c.RD = 4 and c.OE = 5 and c.CHAVE = p.CODIGO
                    and extract(month from c.DATAMOV) <= :mes), 0) CRED
  from TBPCONTAS p order by p.CODIGO)");
    for (int mes : {3, 4}) {
        SCOPED_TRACE(mes);
        // The month is padded to two digits, so 3 gives "032021".
        ASSERT_TRUE(rodar(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + QStringLiteral("2021")).concluida);
        db::Query q(banco());
        q.setSql(esperado);
        q.bind(QStringLiteral("mes"), mes);
        q.open();
        Currency debitos, creditos;
        for (; !q.eof(); q.next()) {
            SCOPED_TRACE(q.field(0).asInt());
            EXPECT_EQ(q.field(1).asCurrency(), q.field(3).asCurrency());
            EXPECT_EQ(q.field(2).asCurrency(), q.field(4).asCurrency());
            debitos += q.field(3).asCurrency();
            creditos += q.field(4).asCurrency();
        }
        // The movements are there to compare: the restos cancellation on top
        // of the entries, whose two sides are equal.
        EXPECT_GT(creditos, Currency());
        // A restos cancellation has just its debit side here. March gives debits of 345,50 +
        // 125,40 = 470,90 against credits of 345,50; April raises both by 70, and the difference
        // remains 125,40.
        EXPECT_EQ(debitos, creditos + dinheiro("125.40"));
    }
}

TEST_F(AtualizacaoTeste, ForecastAndCollectionRollUpOverTheCodeLevels)
{
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, UND_GESTORA, "
                                   "FONTE, TIPO_LANC, VERSAO_REC) values ('1112500100', 1000, 1000, '2021', '201001', "
                                   "'001', 1, :v)"),
                    {{"v", kVersaoReceitaPadrao}});
    // The distinct levels of the code once trailing digits are replaced by zeros. Forecast and
    // receipts share them, so the summary has six rows and not twelve.
    const QStringList niveis{QStringLiteral("1112500100"), QStringLiteral("1112500000"), QStringLiteral("1112000000"),
                             QStringLiteral("1110000000"), QStringLiteral("1100000000"), QStringLiteral("1000000000")};
    Caixa c;
    c.codConta = 10;
    c.chave = 20;
    c.valor = QStringLiteral("300.00");
    c.data = QDate(2021, 3, 10);
    c.mmaa = QStringLiteral("032021");
    c.codReceita = QStringLiteral("1112500100");
    caixa(c);
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(linhas("TBRECFOR"), 6);
    // With one forecast and one receipt, every level repeats the same amounts. The receipt is of
    // the month being run, so month, year to date and two-month period are equal.
    for (const QString& n : niveis) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(recFor(n, "VALORLEI"), dinheiro("1000"));
        for (const char* col : {"VALORMES", "VALORATMES", "VALORBIM"})
            EXPECT_EQ(recFor(n, col), dinheiro("300")) << col;
    }
    // The forecast's control accounts take it as of the earlier months.
    EXPECT_EQ(colunaNrec(QStringLiteral("1177000000"), "VALORANTD"), dinheiro("1000"));
    EXPECT_EQ(colunaNrec(QStringLiteral("9966000000"), "VALORANTC"), dinheiro("1000"));
    EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("300"));
    EXPECT_EQ(coluna(20, "CREDITO"), dinheiro("300"));

    // A FUNDEB deduction of 50,00 subtracts; its reversal adds it back.
    c.codigo = 2;
    c.valor = QStringLiteral("50.00");
    // Type 3 turns the receipt into a deduction, so 300 - 50 leaves 250 in the summary. The
    // accounts are also reduced in the columns the revenue used, instead of getting 50 on the
    // other side.
    c.tipoLanRec = 3;
    caixa(c);
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(recFor(QStringLiteral("1000000000"), "VALORMES"), dinheiro("250"));
    EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("250"));
    EXPECT_EQ(coluna(20, "CREDITO"), dinheiro("250"));
    c.codigo = 3;
    // A reversed deduction has two reasons to change the sign and so adds: 250 + 50 = 300.
    c.tpLancamento = 2;
    caixa(c);
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(recFor(QStringLiteral("1000000000"), "VALORATMES"), dinheiro("300"));
    EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("300"));

    // In January the forecast lands in no column of its accounts.
    ASSERT_TRUE(rodar(QStringLiteral("012021")).concluida);
    for (const char* col : kColunasConta)
        EXPECT_EQ(colunaNrec(QStringLiteral("1177000000"), col), Currency()) << col;
    // The receipts are of March and lie after January, but the forecast belongs to the whole year
    // and stays in VALORLEI.
    EXPECT_EQ(recFor(QStringLiteral("1112500100"), "VALORATMES"), Currency());
    EXPECT_EQ(recFor(QStringLiteral("1112500100"), "VALORLEI"), dinheiro("1000"));
}

// A year whose revenue forecast lies only under another LOA year (a next
// year's budget prepared as if it were the year's own, or the last year's
// left in place) has nothing for its update to book: the run says so with an
// ERRO line naming both years, and does not end as plain success. With a
// forecast of its own it says nothing.
TEST_F(AtualizacaoTeste, AForecastOnlyUnderAnotherLoaYearIsSaidNotBooked)
{
    // Inserts a forecast under the given LOA year; everything else is the same, so the year alone
    // decides whether it is booked.
    const auto previsao = [](const char* ano, const char* codigo) {
        banco().execute(
            QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, "
                           "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) values (:c, 300000, 300000, :a, "
                           "'201001', '001', 1, :v)"),
            {{"c", QString::fromLatin1(codigo)}, {"a", QString::fromLatin1(ano)}, {"v", kVersaoReceitaPadrao}});
    };
    for (const char* outro : {"2020", "2022"}) {
        SCOPED_TRACE(outro);
        // Each turn leaves a single year in the table, so that the line names just that one as the
        // other year.
        banco().execute(QStringLiteral("delete from TBLOARECEITA"));
        previsao(outro, "1112500100");
        const atualizacao::ResultadoAtualizacao r = rodar(QStringLiteral("032021"));
        ASSERT_TRUE(r.concluida);
        // The whole list is compared, so the run must give exactly one line, with the year of the
        // forecast first and that of the run second.
        EXPECT_EQ(log_.filter(QStringLiteral("ERRO")),
                  QStringList{atualizacao::kMsgPrevisaoOutroAno.arg(QString::fromLatin1(outro), "2021")});
        EXPECT_EQ(r.erros, 1);
        // The run completes, but the control account of the forecast stays at zero: the amount of
        // another year is not used in place of the missing one.
        EXPECT_EQ(colunaNrec(QStringLiteral("1177000000"), "VALORANTD"), Currency());
    }

    // The year's own forecast beside the next year's: booked, nothing said.
    previsao("2021", "1112500100");
    // The forecast of 2022 is still in the table from the last turn of the loop. The 300000
    // expected below, and not 600000, shows that it is left out.
    const atualizacao::ResultadoAtualizacao proprio = rodar(QStringLiteral("032021"));
    ASSERT_TRUE(proprio.concluida);
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")), QStringList());
    EXPECT_EQ(colunaNrec(QStringLiteral("1177000000"), "VALORANTD"), dinheiro("300000"));
}

TEST_F(AtualizacaoTeste, DecreesApplyAdditionsBeforeAnnulmentsAndRefuseAnAnnulmentAboveTheCredit)
{
    // The credit of the law is 10000 and the supplement adds as much, so 20000 is the most that
    // can be annulled in this test.
    dotacao("10000.00", QStringLiteral("3390390000"));
    decretoNdesp(QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("10000.00"), QDate(2021, 3, 10),
                 QStringLiteral("3390390000"));
    // The annulment has both the lower number and the earlier date, so neither of these orders
    // would put the supplement first. The run has to choose additions before annulments by itself.
    decretoNdesp(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("10000.00"), QDate(2021, 3, 5),
                 QStringLiteral("3390390000"));
    ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")), QStringList());
    auto credito = [this](const char* c) {
        return banco().value(QStringLiteral("select %1 from TBLOADESPESAS").arg(QLatin1String(c))).asCurrency();
    };
    EXPECT_EQ(credito("VL_SUP"), dinheiro("10000"));
    EXPECT_EQ(credito("VL_ANU"), dinheiro("10000"));
    // The supplement debits 4155000000 and credits 4455000000; the annulment credits 4355000000
    // and debits 4455000000. The last account therefore holds 10000 on each side instead of
    // netting to zero.
    EXPECT_EQ(colunaNrec(QStringLiteral("4155000000"), "DEBITO"), dinheiro("10000"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4155000000"), "BIMESTREDEB"), dinheiro("10000"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4355000000"), "CREDITO"), dinheiro("10000"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4455000000"), "CREDITO"), dinheiro("10000"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4455000000"), "DEBITO"), dinheiro("10000"));

    // The whole authorised credit may be annulled; one cent more changes nothing.
    const struct {
        // 10000 of law plus 10000 of supplement can be annulled in full. With 20000,01 the decree
        // is refused as a whole: no part of it reaches the appropriation or the accounts, and the
        // run still completes with an error line.
        const char* anulacao;
        bool aceita;
    } casos[] = {{"20000.00", true}, {"20000.01", false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.anulacao);
        banco().execute(QStringLiteral("update TBDECRETO set VALOR = :v where TIPO = 'A'"),
                        {{"v", dinheiro(QString::fromLatin1(k.anulacao))}});
        ASSERT_TRUE(rodar(QStringLiteral("032021")).concluida);
        EXPECT_EQ(credito("VL_ANU"), k.aceita ? dinheiro(k.anulacao) : Currency());
        EXPECT_EQ(colunaNrec(QStringLiteral("4355000000"), "CREDITO"), k.aceita ? dinheiro(k.anulacao) : Currency());
        EXPECT_EQ(colunaNrec(QStringLiteral("4455000000"), "DEBITO"), k.aceita ? dinheiro(k.anulacao) : Currency());
        EXPECT_EQ(log_.filter(QStringLiteral("ERRO")),
                  k.aceita ? QStringList()
                           : QStringList{QStringLiteral("ERRO:.......... Saldo da Ficha Orçamentária insuficiente: "
                                                        "02001-2001-3390390000-001")});
    }

    // A decree after the competência is not read; a reallocation by its MMAA.
    remanejamento(1, QStringLiteral("S"), QStringLiteral("15.00"), QDate(2021, 2, 3), QStringLiteral("022021"));
    // The reallocation is moved to the nature of the appropriation, which is how the run finds the
    // row to change.
    banco().execute(QStringLiteral("update TBREMANEJAMENTO set NDESP = '3390390000'"));
    ASSERT_TRUE(rodar(QStringLiteral("022021")).concluida);
    // The decrees are of March, so in a run of February the supplement disappears while the
    // reallocation of 022021 stays.
    EXPECT_EQ(credito("VL_SUP"), Currency());
    EXPECT_EQ(credito("VL_REMANDEB"), dinheiro("15"));
}

// The opening of the next exercise keeps the previous one's decrees and
// reallocations: they change none of the year's appropriations, and say
// nothing, while the year's own from its first day do (a decree by the year
// of its date, a reallocation by the year of its MMAA).
TEST_F(AtualizacaoTeste, OnlyTheExercisesOwnDecreesAndReallocationsChangeItsAppropriations)
{
    // All the amounts are different, so a wrong total tells which row was let in: 12 instead of 5
    // would mean the supplement of 2020, and 5 instead of 2 the reallocation of 2020.
    dotacao("10000.00", QStringLiteral("3390390000"));
    decretoNdesp(QStringLiteral("9"), QStringLiteral("S"), QStringLiteral("7.00"), QDate(2020, 3, 2),
                 QStringLiteral("3390390000"));
    decretoNdesp(QStringLiteral("8"), QStringLiteral("X"), QStringLiteral("11.00"), QDate(2020, 1, 15),
                 QStringLiteral("3390300000")); // an appropriation this year has not
    decretoNdesp(QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("5.00"), QDate(2021, 1, 1),
                 QStringLiteral("3390390000"));
    remanejamento(1, QStringLiteral("S"), QStringLiteral("3.00"), QDate(2020, 3, 2), QStringLiteral("032020"));
    remanejamento(2, QStringLiteral("S"), QStringLiteral("2.00"), QDate(2021, 1, 4), QStringLiteral("012021"));
    banco().execute(QStringLiteral("update TBREMANEJAMENTO set NDESP = '3390390000'"));

    const atualizacao::ResultadoAtualizacao r = rodar(QStringLiteral("032021"));
    ASSERT_TRUE(r.concluida);
    // The decree of type X points to an appropriation that does not exist in 2021. No error line
    // at all shows that it is skipped by its year before its appropriation is looked for.
    EXPECT_EQ(log_.filter(QStringLiteral("ERRO")), QStringList());
    EXPECT_EQ(r.erros, 0);
    auto credito = [this](const char* c) {
        return banco().value(QStringLiteral("select %1 from TBLOADESPESAS").arg(QLatin1String(c))).asCurrency();
    };
    EXPECT_EQ(credito("VL_SUP"), dinheiro("5"));
    EXPECT_EQ(credito("VL_EXT"), Currency());
    EXPECT_EQ(credito("VL_REMANDEB"), dinheiro("2"));
    // A decree of the first of January seen from March belongs to the earlier months, hence
    // VALORANTD and not DEBITO.
    EXPECT_EQ(colunaNrec(QStringLiteral("4155000000"), "VALORANTD"), dinheiro("5"));
    EXPECT_EQ(colunaNrec(QStringLiteral("4655000000"), "VALORANTD"), Currency());
}

// A good run is followed by one with a step that throws. The steps after it still run and log, but
// nothing the second run calculated is kept.
TEST_F(AtualizacaoTeste, AFailedStepLogsItsLineButLeavesTheLastGoodTotals)
{
    Caixa c = receitaExtraMarco();
    caixa(c);
    ASSERT_TRUE(rodar(QStringLiteral("032021"), 1, 1).concluida);
    // A run clears this table, so the planted row also tells whether the failed run left its mark
    // there.
    banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORANO1PPA) values ('1000000000', 10)"));
    c.codigo = 2;
    caixa(c); // a new receipt the failed run must not reach the totals

    auto passos = atualizacao::passosAtualizacao();
    // The failing step becomes the third. The two before it write one line each, so its error line
    // is expected at index 2 of the log.
    passos.insert(passos.begin() + 2,
                  PassoAtualizacao{QStringLiteral("Quebra"),
                                   [](atualizacao::EstadoAtualizacao&) { throw std::runtime_error("disco cheio"); },
                                   {QStringLiteral("Quebra - OK")},
                                   QStringLiteral("ERRO: Quebra")});
    // Item 0 would store 99, so the marker still at 1 below shows that it goes back together with
    // the totals.
    const auto r = rodar(QStringLiteral("032021"), 0, 1, passos);
    EXPECT_FALSE(r.concluida);
    EXPECT_TRUE(r.mensagem.startsWith(atualizacao::kMsgAtualizacaoNaoGravada));
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("ERRO: Quebra: disco cheio")));
    EXPECT_EQ(log_.value(2), QStringLiteral("ERRO: Quebra"));
    EXPECT_EQ(log_.constLast(), QStringLiteral("Demonstrativo Financeiro - OK")); // later steps still ran
    // 500 is the total of the first run; with the second receipt it would be 1000.
    EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("500"));
    EXPECT_EQ(marcadorGravado(), 1);
    EXPECT_EQ(linhas("TBRECFOR"), 1);
}

// Here the database itself refuses a write in the middle of the run. The user must see its
// message, and the values planted before the run must all come back, although the run had already
// cleared some of them.
TEST_F(AtualizacaoTeste, ARefusedWriteLeavesEveryTableAsBeforeAndShowsTheDatabaseMessage)
{
    Caixa c = receitaExtraMarco();
    caixa(c);
    // A value no run would calculate from this receipt, so finding it afterwards proves that the
    // old content came back and was not calculated again.
    banco().execute(QStringLiteral("update TBPCONTAS set DEBITO = 9 where CODIGO = 10"));
    banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORANO1PPA) values ('1000000000', 10)"));
    // The trigger refuses an update that sets DEBITO to 500, the total of the receipt. Clearing
    // the column passes, and the failure comes later, when the new total is written. The
    // destructor removes trigger and exception in the reverse order of their creation.
    struct Gatilho {
        Gatilho()
        {
            BancoAno().executeRaw(QStringLiteral("create exception EX_TESTE_TOTAIS 'Conta bloqueada pelo auditor'"));
            BancoAno().executeRaw(QStringLiteral("create trigger TG_TESTE_TOTAIS for TBPCONTAS before update as begin "
                                                 "if (new.DEBITO = 500) then exception EX_TESTE_TOTAIS; end"));
        }
        ~Gatilho()
        {
            BancoAno().executeRaw(QStringLiteral("drop trigger TG_TESTE_TOTAIS"));
            BancoAno().executeRaw(QStringLiteral("drop exception EX_TESTE_TOTAIS"));
        }
    } gatilho;
    ScriptedInteraction ui;
    ctx().CompetenciaAtual = QStringLiteral("032021");
    // Both callbacks are empty, so the function also has to work without a memo and without a
    // gauge.
    EXPECT_FALSE(atualizacao::AtualizarTotaisMensais(0, {}, {}));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral("Conta bloqueada pelo auditor")))
        << ui.messages()[0].toStdString();
    EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("9"));
    EXPECT_EQ(marcadorGravado(), 0);
    EXPECT_EQ(linhas("TBRECFOR"), 1);
}

// Two connections to the same database stand for two workstations. The one in progress holds the
// marker's row, which this run also updates, so this run has to wait; both outcomes of the wait
// are tried.
TEST_F(AtualizacaoTeste, ASecondWorkstationWaitsForTheRunInProgress)
{
    Caixa c = receitaExtraMarco();
    caixa(c);
    db::Database outra;
    outra.connect(caminhoBanco());
    // The other workstation's run in progress: the marker taken and a
    // half-written total, not yet committed.
    auto emCurso = [&outra] {
        // The open transaction is handed to the caller, which decides when and how the other run
        // ends. Until then its row locks are held.
        auto t = std::make_unique<db::Transaction>(outra);
        outra.execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = 99"), {}, t.get());
        outra.execute(QStringLiteral("update TBPCONTAS set DEBITO = 777 where CODIGO = 10"), {}, t.get());
        return t;
    };
    {
        // It holds longer than this run waits: nothing of this run is written.
        auto t = emCurso();
        // The last value is the limit of the wait, short here because the other transaction is not
        // going to end in time, and 30 in the second case, where it does.
        AtualizacaoMensal run(banco(), {QStringLiteral("032021"), 1, 1, QStringLiteral("201001"), 1});
        const auto r = run.executar();
        EXPECT_FALSE(r.concluida);
        EXPECT_TRUE(r.mensagem.startsWith(db::kMsgTempoEsperaEsgotado)) << r.mensagem.toStdString();
        t->rollback();
        // Neither the 99 of the other run, which was rolled back, nor the 1 of this run, which
        // gave up, may be stored.
        EXPECT_EQ(marcadorGravado(), 0);
    }
    {
        // It ends while this run waits: this one runs after it, on its totals.
        auto t = emCurso();
        atualizacao::ResultadoAtualizacao r;
        // The run blocks until the other transaction ends, so it needs a thread of its own while
        // this one commits. Until the join, this thread uses just the other connection and does
        // not touch r.
        std::thread segunda([&] {
            AtualizacaoMensal run(banco(), {QStringLiteral("032021"), 1, 1, QStringLiteral("201001"), 30});
            r = run.executar();
        });
        // The commit must come after the run has reached the update of the marker. Committing
        // earlier would let it pass without waiting, and the test would no longer show what it is
        // meant to.
        EXPECT_TRUE(esperarOutraConexao(outra, QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO")));
        t->commit();
        segunda.join();
        EXPECT_TRUE(r.concluida) << r.mensagem.toStdString();
        // The marker is 1 and no longer 99, and the total below is 500 instead of 777 or 1277: the
        // run started from the committed state and calculated its own totals over it.
        EXPECT_EQ(marcadorGravado(), 1);
        EXPECT_EQ(coluna(10, "DEBITO"), dinheiro("500"));
    }
    outra.disconnect();
}

} // namespace tavrin::test

namespace tavrin::test {

// Calls the routines directly on appropriations loaded into memory, without a run, to check the
// balance test, the choice of columns and the answer for an unknown key.
TEST_F(AtualizacaoTeste, AppropriationRoutinesOfCommitmentsAndLiquidations)
{
    using namespace atualizacao;
    dotacao("100.00");
    db::Transaction t(banco());
    DotacoesAtualizacao dotacoes;
    dotacoes.carregar(banco(), t, QStringLiteral("2021"));
    const ChaveDotacao chave{QStringLiteral("02001"), QStringLiteral("04"),   QStringLiteral("122"),
                             QStringLiteral("0002"),  QStringLiteral("2001"), QStringLiteral("3390300000"),
                             QStringLiteral("001")};
    // Differs from the existing key in the source alone, so a search that ignored this field would
    // find the wrong appropriation.
    ChaveDotacao outra = chave;
    outra.fonte = QStringLiteral("002");
    // A reference into the loaded list, not a copy, so it shows the effect of each call that
    // follows.
    const DotacaoAtualizacao& d = dotacoes.dotacoes().at(0);

    // The two flags are the two-month period and the month, in that order. With the second one
    // off, the 60 goes to the earlier months and to the two-month column.
    auto r = AplicarEmpenhoDotacao(dotacoes, chave, {true, false}, dinheiro("60"));
    EXPECT_EQ(r.modo, ModoOperacao::Feito);
    EXPECT_EQ(r.saldoAnterior, dinheiro("100"));
    EXPECT_EQ(d.veAtMes, dinheiro("60"));
    EXPECT_EQ(d.veBim, dinheiro("60"));
    // Above the free balance: the balance before is still answered, nothing changes.
    r = AplicarEmpenhoDotacao(dotacoes, chave, {true, true}, dinheiro("40.01"));
    // Of the 100, 60 are already committed, so 40 are free and 40,01 is refused by one cent. The
    // month column stays at zero, which shows that the refusal comes before any column is changed.
    EXPECT_EQ(r.modo, ModoOperacao::SaldoInsuficiente);
    EXPECT_EQ(r.saldoAnterior, dinheiro("40"));
    EXPECT_EQ(d.veMes, Currency());
    EXPECT_EQ(AplicarEmpenhoDotacao(dotacoes, outra, {}, dinheiro("1")).modo, ModoOperacao::DotacaoNaoLocalizada);
    EXPECT_EQ(AplicarDecretoDotacao(dotacoes, outra, QStringLiteral("S"), dinheiro("1")),
              ModoOperacao::DotacaoNaoLocalizada);

    // The second amount is taken from the first: 50 - 8 = 42. With both flags on, it goes to the
    // month and to the two-month column and leaves the earlier months at zero.
    AplicarLiquidacaoDotacao(dotacoes, chave, {true, true}, dinheiro("50"), dinheiro("8"));
    // A liquidation of an unknown appropriation changes nothing and gives no answer to check; the
    // 42 below would be 92 if it had landed on the existing one.
    AplicarLiquidacaoDotacao(dotacoes, outra, {true, true}, dinheiro("50"), Currency());
    EXPECT_EQ(d.liqEmpMes, dinheiro("42"));
    EXPECT_EQ(d.liqEmpBim, dinheiro("42"));
    EXPECT_EQ(d.liqEmpAteMes, Currency());
}

} // namespace tavrin::test
