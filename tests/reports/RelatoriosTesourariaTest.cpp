// The treasury reports of the launcher's GERENCIAL tab on the small 2021
// fixture: the account ledgers, the financial diary and the statement of a
// treasury form, run through the launcher's table and read back from the
// laid-out pages and from PDF.
#include "BancoTeste.h"

#include "report/Render.h"
#include "reports/LancadorRelatorios.h"
#include "reports/execucao/RelatoriosTesouraria.h"
#include "reports/execucao/TQrEmi_Diario_Financeiro.h"
#include "reports/execucao/TQrEmi_Rel_Resumo_Detalhado_Conta.h"
#include "reports/execucao/TQrEmi_Resumo_ContaBancarias.h"
#include "reports/execucao/TQrEmi_Transferencias.h"
#include "reports/execucao/TQr_Emi_Rel_DE_APagarDoExercicio.h"
#include "treasury/LancamentoCaixa.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/conciliacao/Conciliacao.h"
#include "treasury/conciliacao/ImpressaoConciliacao.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Rows built with the Caixa helpers go into the fixture database, documentos() runs a report by
// its button name against them, and nomeados() reads the printed texts back by element name. The
// tests compare those texts, in Brazilian number format, with sums worked out by hand or by the
// balance functions.
class RelatoriosTesouraria : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the steps below already use its database and
        // context.
        BancoAnoTeste::SetUp();
        // The tests start reports by button name through LancadorRelatorios, so the treasury
        // entries must be registered before any of them runs.
        registrarRelatoriosTesouraria();
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().GruposTrabalhoOperador.clear();
        // A new directory for each test, so the files of one run cannot mix with those of another;
        // QTemporaryDir deletes it when the fixture goes.
        pasta = std::make_unique<QTemporaryDir>();
        rel = TdmRelFinanceiro::criar();
        // Commitment 1000001 is the one pagamento() and the retention rows refer to through nemp,
        // so it has to exist before they are inserted.
        empenho(1000001, QStringLiteral("5000.00"), QStringLiteral("012021"));
        // Starts the reconciliation table empty, so the sums in the tests come from
        // itemConciliacao() rows alone and their codes 1 to 6 are free.
        banco().execute(QStringLiteral("delete from TBCONCILIACAO"));
    }
    // The item's date is the 10th of the month named by the first two digits of mmaa, so "042021"
    // gives 2021-04-10. The year is fixed at 2021, so a mmaa of another year would disagree with
    // its own date.
    static void itemConciliacao(int codigo, int conta, const char* tipo, const QString& valor, const QString& mmaa)
    {
        banco().execute(QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, "
                                       "VALOR, MMAA, DATACAD, OPERADOR) values (:c, :conta, :tipo, 'X', :data, :valor, "
                                       ":mmaa, '2021-03-31', '1')"),
                        {{"c", codigo},
                         {"conta", conta},
                         {"tipo", QString::fromLatin1(tipo)},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 10)},
                         {"valor", dinheiro(valor)},
                         {"mmaa", mmaa}});
    }
    // One row stands for both sides of a transfer: codConta is the account the money leaves and
    // chave the one it enters. The ledger of the first shows it as a credit and that of the second
    // as a debit, so no second row is inserted.
    static Caixa transferencia(int codigo, int dia, int de, int para, const QString& valor)
    {
        Caixa t = movimento(codigo, dia, valor);
        t.rd = 3;
        t.oe = 3;
        t.dc = QStringLiteral("-");
        t.codConta = de;
        t.chave = para;
        return t;
    }
    void TearDown() override { rel.reset(); }

    // The period and the month both say March 2021, but they are separate fields: a test that
    // moves inicio and fim keeps competencia at March unless it changes that too. An empty conta
    // means no account was given, and "10" and "00010" name the same account.
    static FiltroExecucao marco(const QString& conta = {})
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 3, 1);
        f.fim = QDate(2021, 3, 31);
        f.competencia = Competencia(3, 2021);
        f.escopo = EscopoImpressao::Incorporacoes;
        f.grupoTrabalho = 1;
        f.conta = conta;
        return f;
    }

    // The laid-out documents the run of `botao` sends, with the files' names.
    std::vector<report::Document> documentos(const QString& botao, const FiltroExecucao& f,
                                             DialogosRelatorio dialogos = {}, QStringList* arquivos = nullptr)
    {
        std::vector<report::Document> docs;
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        // Takes the place of the normal sending step, so the laid-out document is kept instead of
        // being written to PDF. The lambda holds docs by reference, which is valid because saida
        // does not outlive this function.
        saida.enviar = [&docs](report::Report& r, Destino, const QString&) {
            report::Document d = r.prepare();
            // Page numbers depend on the finished layout, so they are filled in after prepare()
            // and before the texts are read; the diary test looks for "Página: 1/1".
            d.numberPages();
            docs.push_back(std::move(d));
        };
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
        // Read after the run, since the list of files is filled while the report is being sent.
        if (arquivos)
            *arquivos = saida.arquivos();
        return docs;
    }
    // For runs that must give exactly one document. A non-void function cannot use ASSERT_EQ, so a
    // wrong count is recorded as a failure and an empty document is returned when there is none to
    // take.
    report::Document documento(const QString& botao, const FiltroExecucao& f)
    {
        auto d = documentos(botao, f);
        EXPECT_EQ(d.size(), 1u);
        return d.empty() ? report::Document{} : d.front();
    }

    // The texts of the elements named `nome`, in order over the pages.
    static QStringList nomeados(const report::Document& d, const QString& nome)
    {
        // Elements with blank text are kept as "", so the list stays aligned with the printed
        // rows: {"100,00", ""} means the second row left that column empty. A name that was not
        // printed gives an empty list.
        QStringList r;
        for (const auto& p : d.pages)
            for (const auto& op : p.ops)
                if (op.name == nome)
                    r << op.text;
        return r;
    }

    // The opening balance is a row with rd 0, dated 1 January so that it comes before the periods
    // the tests use. The code is 900 plus the account, 910 for account 10, which keeps clear of
    // the low codes given to movements.
    static void abertura(int conta, const QString& valor)
    {
        Caixa c;
        c.codigo = 900 + conta;
        c.rd = 0;
        c.oe = 0;
        c.codConta = conta;
        c.chave = 0;
        c.valor = valor;
        c.data = QDate(2021, 1, 1);
        caixa(c);
    }
    // A plain receipt, which the other helpers turn into something else. It sets no account, and
    // the tests find such rows on account 10. The day must exist in March; tests that later change
    // data leave mmaa at 032021.
    static Caixa movimento(int codigo, int dia, const QString& valor)
    {
        Caixa c;
        c.codigo = codigo;
        c.valor = valor;
        c.data = QDate(2021, 3, dia);
        c.mmaa = QStringLiteral("032021");
        return c;
    }
    // valor holds the net amount and vlEmp the gross, and which one is printed depends on the
    // report. With 890.00 and 1000.00 the net ledger shows 890,00 and the budget ledger 1.000,00.
    // A tpl of 2 makes the row the reversal of a payment.
    static Caixa pagamento(int codigo, int dia, const QString& liquido, const QString& bruto, int tpl = 1)
    {
        Caixa c = movimento(codigo, dia, liquido);
        c.rd = 2;
        c.dc = QStringLiteral("-");
        c.tpLancamento = tpl;
        c.vlEmp = bruto;
        c.nemp = 1000001;
        c.chave = 0;
        return c;
    }

    std::unique_ptr<QTemporaryDir> pasta;
    std::shared_ptr<TdmRelFinanceiro> rel;
};

TEST_F(RelatoriosTesouraria, NetLedgerRunsTheBalanceAndClassifiesEachMovement)
{
    // The opening 50,00 is printed as the previous balance and not as a row. The running balance
    // is then 50 + 100 = 150 and 150 - 30 = 120.
    abertura(10, QStringLiteral("50.00"));
    caixa(movimento(1, 2, QStringLiteral("100.00")));
    caixa(pagamento(2, 3, QStringLiteral("30.00"), QStringLiteral("30.00")));
    const report::Document d = documento(QStringLiteral("RadioButton1"), marco(QStringLiteral("00010")));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbSaldo")), (QStringList{"150,00", "120,00"}));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbDebito")), (QStringList{"100,00", ""}));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbCredito")), (QStringList{"", "30,00"}));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbTotalDebito")), QStringList{"100,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbTotalCredito")), QStringList{"30,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbSaldoFinal")), QStringList{"120,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbSaldoAnterior")), QStringList{"50,00"});
    EXPECT_TRUE(d.allText().contains(QStringLiteral("RAZÃO MENSAL - Período :01/03/2021 à 31/03/2021")));

    // The payment's reversal, a deduction and the deduction's reversal.
    caixa(pagamento(3, 4, QStringLiteral("30.00"), QStringLiteral("30.00"), 2));
    // A deduction from revenue stays in the debit column with a minus sign instead of moving to
    // the credit column. Its reversal, built from the same struct with a new code and tpLancamento
    // 2, comes back as a plain positive debit.
    Caixa deducao = movimento(4, 5, QStringLiteral("20.00"));
    deducao.tipoLanRec = 3;
    caixa(deducao);
    deducao.codigo = 5;
    deducao.tpLancamento = 2;
    deducao.data = QDate(2021, 3, 6);
    caixa(deducao);
    const report::Document d2 = documento(QStringLiteral("RadioButton1"), marco(QStringLiteral("00010")));
    EXPECT_EQ(nomeados(d2, QStringLiteral("lbCredito")), (QStringList{"", "30,00", "-30,00", "", ""}));
    EXPECT_EQ(nomeados(d2, QStringLiteral("lbDebito")), (QStringList{"100,00", "", "", "-20,00", "20,00"}));
    // Continuing from 120: the reversed payment gives 150, the deduction of 20 gives 130 and its
    // reversal 150 again.
    EXPECT_EQ(nomeados(d2, QStringLiteral("lbSaldo")), (QStringList{"150,00", "120,00", "150,00", "130,00", "150,00"}));
    EXPECT_EQ(nomeados(d2, QStringLiteral("lbSaldoFinal")), QStringList{"150,00"});
    // The final balance is the account's balance at the period's end.
    EXPECT_EQ(CalcularSaldoConta(10, QStringLiteral("04/01/2021"), QStringLiteral("N"), {}), dinheiro("150.00"));
}

TEST_F(RelatoriosTesouraria, TransfersRetentionsAndChequesByLedger)
{
    // The same row is read twice below: as a credit of 500,00 on account 10, which it leaves, and
    // as a debit of 500,00 on account 11, which it enters.
    Caixa t = movimento(1, 2, QStringLiteral("500.00"));
    t.rd = 3;
    t.oe = 3;
    t.dc = QStringLiteral("-");
    t.codConta = 10;
    t.chave = 11;
    caixa(t);
    EXPECT_EQ(
        nomeados(documento(QStringLiteral("RadioButton1"), marco(QStringLiteral("10"))), QStringLiteral("lbCredito")),
        QStringList{"500,00"});
    EXPECT_EQ(
        nomeados(documento(QStringLiteral("RadioButton1"), marco(QStringLiteral("11"))), QStringLiteral("lbDebito")),
        QStringList{"500,00"});

    // Gross 1.000,00 paid with 110,00 withheld: the retention row comes back on the account.
    banco().execute(QStringLiteral("delete from TBCAIXA"));
    Caixa p = pagamento(2, 3, QStringLiteral("890.00"), QStringLiteral("1000.00"));
    caixa(p);
    // Gives the payment both a cheque number and a debit document, so the checks can tell which of
    // the two each ledger prints: DEB77 in the net one, 000000 in the budget one.
    banco().execute(QStringLiteral("update TBCAIXA set CHEQUE = '000000', DOC_DEBAUT = 'DEB77' where CODIGO = 2"));
    Caixa retencao = movimento(3, 3, QStringLiteral("110.00"));
    retencao.oe = 2;
    retencao.chave = 50;
    retencao.retencao = QStringLiteral("S");
    retencao.nemp = 1000001;
    caixa(retencao);
    // The net ledger leaves the retention row out, because the 890,00 already has the 110,00 taken
    // off; one row is printed, with a blank debit.
    const report::Document liquido = documento(QStringLiteral("RadioButton1"), marco(QStringLiteral("10")));
    EXPECT_EQ(nomeados(liquido, QStringLiteral("lbCredito")), QStringList{"890,00"});
    EXPECT_EQ(nomeados(liquido, QStringLiteral("lbDebito")), QStringList{""});
    EXPECT_TRUE(liquido.allText().contains(QStringLiteral("DEB77")));
    const report::Document orcamentario = documento(QStringLiteral("RadioButton2"), marco(QStringLiteral("10")));
    EXPECT_EQ(nomeados(orcamentario, QStringLiteral("lbCredito")), (QStringList{"1.000,00", ""}));
    EXPECT_EQ(nomeados(orcamentario, QStringLiteral("lbDebito")), (QStringList{"", "110,00"}));
    // There is no opening row after the delete, so the balance starts at zero: 0 - 1000 + 110 =
    // -890, the same effect on the account as the single net row of the other ledger.
    EXPECT_EQ(nomeados(orcamentario, QStringLiteral("lbSaldoFinal")), QStringList{"-890,00"});
    EXPECT_TRUE(orcamentario.allText().contains(QStringLiteral("000000")));
    EXPECT_FALSE(orcamentario.allText().contains(QStringLiteral("DEB77")));

    // Rows 02 and 04 without an account print nothing.
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton2"), marco()).empty());
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton36"), marco()).empty());
}

// In this ledger the filter's account is the extra-budget one, 50, which the rows carry in chave.
// The balance is payments less retentions: 200 - 300 = -100 selects the text about the amount
// still to be passed on, and 300 - 300 = 0 already selects the other text.
TEST_F(RelatoriosTesouraria, ExtraLedgerObservationBySignOfTheBalance)
{
    const struct {
        const char* pago;
        const char* saldo;
        const char* observacao;
    } casos[] = {
        {"200.00", "-100,00", "*OBS.: Saldo correspondente ao valor a repassar (valor retido e não pago)."},
        {"300.00", "0,00", "*OBS.: Saldo correspondente ao valor pago a maior que o valor retido."},
    };
    for (const auto& c : casos) {
        // Both cases use codes 1 and 2 and the totals cover the whole table, so the rows of the
        // case before must go first.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        Caixa retido = movimento(1, 2, QStringLiteral("300.00"));
        retido.oe = 2;
        retido.chave = 50;
        retido.retencao = QStringLiteral("S");
        caixa(retido);
        Caixa pago = movimento(2, 9, QString::fromLatin1(c.pago));
        pago.rd = 2;
        pago.oe = 2;
        pago.dc = QStringLiteral("-");
        pago.chave = 50;
        caixa(pago);
        const report::Document d = documento(QStringLiteral("RadioButton36"), marco(QStringLiteral("50")));
        EXPECT_EQ(nomeados(d, QStringLiteral("lbSaldoFinal")), QStringList{QString::fromLatin1(c.saldo)}) << c.pago;
        // The expected sentences have accented letters in a UTF-8 source, so they need fromUtf8;
        // fromLatin1 would garble them.
        EXPECT_EQ(nomeados(d, QStringLiteral("lbOBS")), QStringList{QString::fromUtf8(c.observacao)}) << c.pago;
        EXPECT_EQ(nomeados(d, QStringLiteral("lbTotalDebito")), QStringList{"300,00"});
    }
}

TEST_F(RelatoriosTesouraria, GroupedLedgerNumbersEachAccountFromOneAndSkipsAccountsWithoutMovement)
{
    abertura(10, QStringLiteral("50.00"));
    // Seventy rows of 10,00 push account 10 over more than one page and bring it to 50 + 700 =
    // 750. The remainder by 28 keeps the days between 1 and 28.
    for (int i = 0; i < 70; ++i)
        caixa(movimento(1 + i, 1 + i % 28, QStringLiteral("10.00")));
    Caixa outra = movimento(200, 5, QStringLiteral("7.00"));
    outra.codConta = 11;
    caixa(outra);
    DialogosRelatorio dialogos;
    // Stands in for the account dialog, which is consulted because marco() gives no account.
    // Account 30 is chosen on purpose although it has no movement, to show that it adds no page.
    dialogos.escolherContas = [] { return std::optional<QList<int>>(QList<int>{10, 11, 30}); };
    QStringList arquivos;
    const auto docs = documentos(QStringLiteral("RadioButton1"), marco(), dialogos, &arquivos);
    ASSERT_EQ(docs.size(), 1u);
    const report::Document& d = docs[0];
    // At least two pages for account 10 and one for account 11; without the second page the
    // numbering checks below would prove nothing.
    ASSERT_GE(d.pages.size(), 3u);
    QList<int> numeros;
    for (const auto& p : d.pages)
        numeros << p.number;
    EXPECT_EQ(numeros.front(), 1);
    EXPECT_EQ(numeros.back(), 1); // account 11 starts again at 1
    EXPECT_GT(numeros[1], 1);
    EXPECT_EQ(nomeados(d, QStringLiteral("lbSaldoFinal")), (QStringList{"750,00", "7,00"}));
    EXPECT_FALSE(d.allText().contains(QStringLiteral("Código: 30")));
    EXPECT_FALSE(arquivos.isEmpty());
    // A grouped run covers several accounts, so its file name must not carry the code of one of
    // them.
    EXPECT_FALSE(arquivos[0].contains(QStringLiteral("_00010")));

    // No account ticked, or the dialog given up: nothing.
    dialogos.escolherContas = [] { return std::optional<QList<int>>(QList<int>{}); };
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton1"), marco(), dialogos).empty());
    dialogos.escolherContas = [] { return std::optional<QList<int>>(); };
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton1"), marco(), dialogos).empty());

    // No movement at all: the page of the account, with its balance.
    banco().execute(QStringLiteral("delete from TBCAIXA where RD <> 0"));
    dialogos.escolherContas = [] { return std::optional<QList<int>>(QList<int>{10}); };
    const auto vazio = documentos(QStringLiteral("RadioButton1"), marco(), dialogos);
    ASSERT_EQ(vazio.size(), 1u);
    EXPECT_TRUE(vazio[0].allText().contains(QStringLiteral("SEM MOVIMENTAÇÃO NO PERÍODO!")));
    EXPECT_TRUE(vazio[0].allText().contains(QStringLiteral("Saldo da Conta R$: 50,00")));
    EXPECT_TRUE(vazio[0].allText().contains(QStringLiteral("00010")));
}

TEST_F(RelatoriosTesouraria, DiaryTotalsByDayAndPagesOfN)
{
    // Only the date moves to May; mmaa and the filter's competencia still say March. The rows are
    // found all the same, so the diary selects by date.
    Caixa a = movimento(1, 3, QStringLiteral("100.00"));
    a.data = QDate(2021, 5, 3);
    caixa(a);
    a.codigo = 2;
    a.valor = QStringLiteral("50.00");
    caixa(a);
    // The diary counts the gross amount, 20 and not 15, and adds a reversal to the day's movement
    // instead of subtracting it: 100 + 50 = 150 on the 3rd and 150 + 20 = 170 up to the 4th.
    Caixa b = pagamento(3, 4, QStringLiteral("15.00"), QStringLiteral("20.00"), 2);
    b.data = QDate(2021, 5, 4);
    caixa(b);
    FiltroExecucao f = marco();
    f.inicio = QDate(2021, 5, 1);
    f.fim = QDate(2021, 5, 31);
    const report::Document d = documento(QStringLiteral("RadioButton12"), f);
    const QString t = d.allText();
    for (const char* s : {"Total do Dia (03/05/2021)  R$", "Total até o Dia (04/05/2021)  R$", "150,00", "170,00",
                          "Página: 1/1", "LIVRO DIÁRIO", "Período :01/05/2021 à 31/05/2021"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(nomeados(d, QStringLiteral("lbTotal")), QStringList{"170,00"});
    EXPECT_EQ(totalDiario(banco(), SelecaoDiario{f.inicio, f.fim}), dinheiro("170.00"));

    // Enough movements for three pages: "Página: n/3" in one layout.
    for (int i = 0; i < 120; ++i) {
        // The day passed here is replaced on the next line; the rows end up between 5 and 24 May,
        // after the two days checked above. Codes 10 to 129 stay clear of 1 to 3.
        Caixa c = movimento(10 + i, 1 + i % 20, QStringLiteral("1.00"));
        c.data = QDate(2021, 5, 5 + i % 20);
        caixa(c);
    }
    const report::Document longo = documento(QStringLiteral("RadioButton12"), f);
    // The page count is taken from the layout, so the checks on the first and last page texts hold
    // even if a change in row height alters it.
    const int n = int(longo.pages.size());
    ASSERT_GE(n, 2);
    EXPECT_TRUE(longo.allText().contains(QStringLiteral("Página: 1/%1").arg(n)));
    EXPECT_TRUE(longo.allText().contains(QStringLiteral("Página: %1/%1").arg(n)));
    EXPECT_EQ(nomeados(longo, QStringLiteral("lbTotal")),
              QStringList{totalDiario(banco(), SelecaoDiario{f.inicio, f.fim}).format(u"#,##0.00")});

    // An empty period: the no-movement page.
    f.inicio = f.fim = QDate(2021, 6, 1);
    EXPECT_TRUE(documento(QStringLiteral("RadioButton12"), f).allText().contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

TEST_F(RelatoriosTesouraria, StatementOfATreasuryFormEndsAtTheBankBalance)
{
    abertura(10, QStringLiteral("50.00"));
    caixa(movimento(1, 2, QStringLiteral("100.00")));
    caixa(pagamento(2, 3, QStringLiteral("30.00"), QStringLiteral("30.00")));
    const PedidoExtrato pedido = prepararExtrato(banco(), QStringLiteral("00010"), QStringLiteral("032021"));
    SaidaRelatorio saida(Destino::Pdf, pasta->path(), QStringLiteral("032021"));
    // Here enviar is left as it is, so a real PDF is written and has to be read back with pdfText
    // instead of by element name.
    emitirExtratoCaixa(banco(), pedido, saida);
    ASSERT_EQ(saida.arquivos().size(), 1);
    const QString t = pdfText(saida.arquivos()[0]);
    EXPECT_TRUE(t.contains(saldoContaBancaria(banco(), 10, QDate(2021, 4, 1)).format(u"#,##0.00")));
    // The literal 50 + 100 - 30 = 120 backs up the comparison above, which would also pass if the
    // report and the balance function were wrong in the same way.
    EXPECT_TRUE(t.contains(QStringLiteral("120,00")));

    // A month without movement: the account page with its balance.
    const PedidoExtrato abril = prepararExtrato(banco(), QStringLiteral("10"), QStringLiteral("042021"));
    // A separate output object, so that its file list counts the April statement alone.
    SaidaRelatorio s2(Destino::Pdf, pasta->path(), QStringLiteral("042021"));
    emitirExtratoCaixa(banco(), abril, s2);
    ASSERT_EQ(s2.arquivos().size(), 1);
    const QString t2 = pdfText(s2.arquivos()[0]);
    EXPECT_TRUE(t2.contains(QStringLiteral("SEM MOVIMENTAÇÃO NO PERÍODO!")));
    EXPECT_TRUE(t2.contains(QStringLiteral("120,00")));
}

TEST_F(RelatoriosTesouraria, BankBalanceSummaryByAccountWithTheReconciliation)
{
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '1'"));
    abertura(10, QStringLiteral("1000.00"));
    caixa(movimento(1, 2, QStringLiteral("200.00")));
    Caixa deducao = movimento(2, 3, QStringLiteral("20.00"));
    deducao.tipoLanRec = 3;
    caixa(deducao);
    caixa(pagamento(3, 4, QStringLiteral("300.00"), QStringLiteral("300.00")));
    // Money coming into account 10, so its debit column is 200 - 20 + 50 = 230: the deduction
    // lowers it and the transfer raises it. The book balance is 1000 + 230 - 300 = 930.
    caixa(transferencia(4, 5, 11, 10, QStringLiteral("50.00")));
    // The type decides the sign: 2 and 3 are subtracted, 4 and 5 are added, so -300 - 200 + 150 +
    // 50 = -300. The bank balance is then 930 - 300 = 630.
    for (const auto& [codigo, tipo, valor] : std::vector<std::tuple<int, const char*, const char*>>{
             {1, "2", "300.00"}, {2, "3", "200.00"}, {3, "4", "150.00"}, {4, "5", "50.00"}, {5, "1", "0.00"}})
        itemConciliacao(codigo, 10, tipo, QString::fromLatin1(valor), QStringLiteral("032021"));
    // Same account, next month: it must stay out of the March figure and is the one the April run
    // below picks up.
    itemConciliacao(6, 10, "4", QStringLiteral("999.00"), QStringLiteral("042021"));

    ScriptedInteraction ui;
    // "12" and "x" are turned down and the question is asked again, which makes three prompts; "0"
    // is accepted and does not narrow the list to one account type.
    ui.type(QStringLiteral("12")).type(QStringLiteral("x")).type(QStringLiteral("0"));
    const report::Document d = documento(QStringLiteral("RadioButton61"), marco());
    EXPECT_EQ(ui.prompts().size(), 3);
    const QStringList anterior = nomeados(d, QStringLiteral("lbSALDO_ANTERIOR"));
    ASSERT_EQ(anterior.size(), 4); // the active bank accounts 10, 11, 30 and 40
    EXPECT_EQ(anterior[0], QStringLiteral("1.000,00"));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbDEBITO"))[0], QStringLiteral("230,00"));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbCREDITO"))[0], QStringLiteral("300,00"));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbSALDO_CONTABIL"))[0], QStringLiteral("930,00"));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbCONCILIACAO"))[0], QStringLiteral("-300,00"));
    // The same figure as the reconciliation's Anexo XV for the account and month.
    const auto anexo = consultaAnexoXV(banco(), QStringLiteral("032021"), 1, 10);
    Currency conciliado;
    for (int i = 0; i < anexo->rowCount(); ++i) {
        const report::Row r(anexo.get(), i);
        conciliado += valorConciliado(r.text(QStringLiteral("TIPO")), r.currency(QStringLiteral("VALOR")));
    }
    EXPECT_EQ(conciliado.format(u"#,##0.00"), QStringLiteral("-300,00"));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbSALDO_BANCARIO"))[0], QStringLiteral("630,00"));
    EXPECT_EQ(nomeados(d, QStringLiteral("lbCREDITO"))[1], QStringLiteral("50,00"));
    // Account 11 stands at -50 after the transfer out and accounts 30 and 40 at zero, so the total
    // is 930 - 50 = 880.
    EXPECT_EQ(nomeados(d, QStringLiteral("lbTotalSALDO_CONTABIL")), QStringList{"880,00"});
    // The book balance is the account's balance at the period's end.
    EXPECT_EQ(CalcularSaldoConta(10, QStringLiteral("04/01/2021"), QStringLiteral("N"), {}), dinheiro("930.00"));

    // A period ending in April takes April's items; an inactive account is never listed.
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '0' where CODIGO = 11"));
    FiltroExecucao f = marco();
    // The period now crosses two months while competencia stays at March. The expected 999,00
    // shows that the reconciliation month comes from the end date.
    f.inicio = QDate(2021, 3, 15);
    f.fim = QDate(2021, 4, 10);
    ui.type(QStringLiteral("0"));
    const report::Document abril = documento(QStringLiteral("RadioButton61"), f);
    // Switched back on as soon as the document is laid out, so the cases that follow see the same
    // accounts as before.
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '1' where CODIGO = 11"));
    EXPECT_EQ(nomeados(abril, QStringLiteral("lbCONCILIACAO")).value(0), QStringLiteral("999,00"));
    EXPECT_EQ(nomeados(abril, QStringLiteral("lbSALDO_ANTERIOR")).size(), 3);

    // A type no account has: the no-movement page; Cancel: nothing.
    ui.type(QStringLiteral("7"));
    EXPECT_TRUE(
        documento(QStringLiteral("RadioButton61"), marco()).allText().contains(QStringLiteral("SEM MOVIMENTAÇÃO")));
    ui.cancel();
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton61"), marco()).empty());
}

TEST_F(RelatoriosTesouraria, RetentionsToPayShowTheRestAndReversedPayments)
{
    Caixa retido = movimento(1, 2, QStringLiteral("300.00"));
    retido.oe = 2;
    retido.chave = 50;
    retido.retencao = QStringLiteral("S");
    retido.nemp = 1000001;
    caixa(retido);
    Caixa pago = movimento(2, 20, QStringLiteral("100.00"));
    pago.rd = 2;
    pago.oe = 2;
    pago.dc = QStringLiteral("-");
    pago.chave = 50;
    pago.nemp = 1000001;
    pago.data = QDate(2021, 4, 5); // after the period: still counts
    pago.mmaa = QStringLiteral("042021");
    caixa(pago);
    const report::Document d = documento(QStringLiteral("RadioButton53"), marco());
    // What is left to pay is 300 - 100 = 200. With one retention in the selection, the row, its
    // group and the grand total are the same figure.
    EXPECT_EQ(nomeados(d, QStringLiteral("lbValor")), QStringList{"200,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbVLGrupo")), QStringList{"200,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbVlTotal")), QStringList{"200,00"});
    EXPECT_TRUE(d.allText().contains(kTituloDEAPagar));

    // A second row with its own code cancels the payment, so the whole 300,00 is owed again.
    pago.codigo = 3;
    pago.tpLancamento = 2;
    caixa(pago);
    EXPECT_EQ(nomeados(documento(QStringLiteral("RadioButton53"), marco()), QStringLiteral("lbValor")),
              QStringList{"300,00"});
    // Another extra-budget account in filter 01: nothing of this one.
    EXPECT_TRUE(documento(QStringLiteral("RadioButton53"), marco(QStringLiteral("51")))
                    .allText()
                    .contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

TEST_F(RelatoriosTesouraria, TransfersByTypeAndTheComparisonRefusesTypedSql)
{
    caixa(transferencia(1, 2, 10, 11, QStringLiteral("500.00")));
    caixa(transferencia(2, 3, 10, 20, QStringLiteral("70.00")));
    ScriptedInteraction ui;
    // "9" is not an accepted type and leads to a second prompt; type 2 then keeps the transfer
    // from 10 to 11 and leaves out the 70,00 to account 20.
    ui.type(QStringLiteral("9")).type(QStringLiteral("2"));
    const report::Document d = documento(QStringLiteral("RadioButton14"), marco());
    EXPECT_EQ(nomeados(d, QStringLiteral("lbDebito")), QStringList{"500,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbTotalDebito")), QStringList{"500,00"});
    EXPECT_EQ(nomeados(d, QStringLiteral("lbTotalCredito")), QStringList{"500,00"});
    EXPECT_TRUE(d.allText().contains(QStringLiteral("TRANSFERÊNCIA DE VALORES ENTRE CONTAS BANCÁRIAS")));
    // Type 1 with account 10 takes both transfers, 500 + 70 = 570.
    ui.type(QStringLiteral("1"));
    EXPECT_EQ(nomeados(documento(QStringLiteral("RadioButton14"), marco(QStringLiteral("10"))),
                       QStringLiteral("lbTotalCredito")),
              QStringList{"570,00"});
    ui.cancel();
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton14"), marco()).empty());

    // The comparison: a typed account that is not digits is refused, no query runs.
    ui.type(QStringLiteral("1' or '1'='1"));
    EXPECT_TRUE(documentos(QStringLiteral("RadioButton54"), marco()).empty());
    EXPECT_EQ(ui.messages(), QStringList{kMsgCodigoNumerico});
    // Two accounts that are valid as text but have no transfer between them, so the comparison
    // does run and ends in its no-movement page.
    ui.type(QStringLiteral("20")).type(QStringLiteral("11"));
    EXPECT_TRUE(
        documento(QStringLiteral("RadioButton54"), marco()).allText().contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

TEST_F(RelatoriosTesouraria, AccountSummaryKeepsItsFinalLineAndTheAccountBalance)
{
    abertura(10, QStringLiteral("50.00"));
    // With only an opening balance, the sixteen section totals must still be printed; sections
    // without rows are not dropped.
    const auto vazio =
        nomeados(documento(QStringLiteral("RadioButton13"), marco(QStringLiteral("10"))), QStringLiteral("LINHA"));
    int titulos = 0;
    for (const QString& l : vazio)
        if (l.contains(QStringLiteral("* TOTAL")))
            ++titulos;
    EXPECT_EQ(titulos, 16);
    ASSERT_GE(vazio.size(), 2);
    // The closing figures are on the last line but one, as debits, credits and balance.
    // simplified() reduces the column padding to single spaces so they can be compared as one
    // text.
    EXPECT_EQ(vazio[vazio.size() - 2].simplified(), QStringLiteral("0,00 0,00 50,00"));
    EXPECT_EQ(vazio[0].size(), 104);

    // A carried-over payment: net in section 12, gross in 13; a reversed deduction and a
    // reversed withheld extra-budget revenue; an amount wider than its field.
    Caixa rp = pagamento(1, 3, QStringLiteral("90.00"), QStringLiteral("100.00"));
    rp.oe = 2;
    rp.nemp = 0;
    rp.chave = 50;
    caixa(rp);
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) "
        "values (7, '2020', '02001', '04', '122', '0002', '2001', '3390300000', '001', '00', '2020-05-05', "
        "'11222333000181', 'RP', '2', 'N', '1', '052020', '2020-05-05', 100, 50, '52998224725')"));
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 7, ANO_RP = '2020' where CODIGO = 1"));
    Caixa deducao = movimento(2, 4, QStringLiteral("20.00"));
    deducao.tipoLanRec = 3;
    deducao.tpLancamento = 2;
    caixa(deducao);
    Caixa retida = movimento(3, 5, QStringLiteral("5.00"));
    retida.oe = 2;
    retida.chave = 50;
    retida.retencao = QStringLiteral("S");
    retida.tpLancamento = 2;
    caixa(retida);
    // The formatted amount takes 18 characters; it must be printed whole and not cut to the column
    // width.
    caixa(movimento(4, 6, QStringLiteral("123456789012.00")));
    const auto linhas =
        nomeados(documento(QStringLiteral("RadioButton13"), marco(QStringLiteral("10"))), QStringLiteral("LINHA"));
    // Returns the line just below a section title, or an empty string if the title is missing or
    // is the last line, so a lost section fails the check instead of reading past the list.
    const auto secao = [&linhas](const char* titulo) {
        const int i = int(linhas.indexOf(QString::fromUtf8(titulo)));
        return i >= 0 && i + 1 < linhas.size() ? linhas[i + 1] : QString();
    };
    EXPECT_TRUE(secao("Despesa Extraorçamentária (valor líquido):").contains(QStringLiteral("90,00")));
    EXPECT_TRUE(secao("Despesa Extraorçamentária (valor bruto):").contains(QStringLiteral("100,00")));
    EXPECT_TRUE(secao("Receita Orçamentária:").contains(QStringLiteral("123.456.789.012,00")));
    const Currency final = CalcularSaldoConta(10, QStringLiteral("04/01/2021"), QStringLiteral("N"), {});
    // Formatted amounts contain no spaces, so splitting gives exactly three parts, unless the wide
    // amount ran into its neighbour.
    const QStringList ultima = linhas[linhas.size() - 2].simplified().split(QLatin1Char(' '));
    ASSERT_EQ(ultima.size(), 3);
    EXPECT_EQ(ultima[2], final.format(u"#,##0.00"));
    // initial + debits − credits = final
    const auto valor = [](const QString& t) {
        // Turns "1.234,56" into "1234.56". The thousands dots must go before the comma becomes a
        // dot, or the decimal point would be removed with them.
        return dinheiro(QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
    };
    EXPECT_EQ(dinheiro("50.00") + valor(ultima[0]) - valor(ultima[1]), valor(ultima[2]));
}

} // namespace

} // namespace tavrin::test
