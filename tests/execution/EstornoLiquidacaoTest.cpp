// Reversals of liquidation parcels on the 2021 fixture: the parcel balance,
// the payment rule, the reason length, the delete checks and the voucher.
#include "MovimentosTeste.h"

#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/EstornoLiquidacao.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"
#include "execution/TQrEmi_EstornoLiquidacao.h"
#include "report/Render.h"

#include "PdfTools.h"
#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "core/Mensagens.h"

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

namespace tavrin::test {

namespace {

// Exactly the shortest reason accepted: the tests below have 49 characters refused and these 50
// stored.
const QString kMotivo50(50, QLatin1Char('m'));

// Each test starts with no parcels and no reversals, and with a fresh `c`, because gtest builds a
// new fixture object per test. The usual path is `parcela` to insert a row, `novo` to fill a
// reversal from it, then `incluir` to validate and save.
class EstornosLiquidacao : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Reversals go first because they point at the parcels through LIQUIDACAO.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        // The session values are set before `ContextoLiquidacao::atual()` reads them at the end of
        // SetUp. February 2021 is the working month the default parcels belong to.
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        // The session date is the real current day, since the delete check compares it with
        // DATACAD, which the tests set from the database's `current_date`.
        ctx().DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        c = ContextoLiquidacao::atual();
    }
    // Inserts the parcel directly, past the liquidation rules, so a test can also set up states
    // the program would refuse. DATA is 10/02/2021 whatever `mmaa` says, and the date rules in the
    // tests count from that day.
    static void parcela(int codigo, int nemp, int numero, const QString& valor,
                        const QString& mmaa = QStringLiteral("022021"))
    {
        banco().execute(
            QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                           "DATACAD, OPERADOR, NUMERONF, SERIENF) values (:c, :e, :p, '2021', '2021-02-10', :v, "
                           "'02001', :m, current_date, '52998224725', 'NF123', 'A1')"),
            {{"c", codigo}, {"e", nemp}, {"p", numero}, {"v", dinheiro(valor)}, {"m", mmaa}});
    }
    // Puts a payment on the commitment, for the rule that payments may not exceed what remains
    // liquidated.
    static void pagamento(int codigo, int nemp, const QString& valor)
    {
        Caixa cx;
        cx.codigo = codigo;
        cx.rd = 2;
        cx.nemp = nemp;
        cx.vlEmp = valor;
        cx.valor = valor;
        caixa(cx);
    }
    // Fills a reversal the way leaving the parcel field does: `sairParcelaEstorno` sets `saldo`,
    // the proposed VALOR, LIQUIDACAO and ORGAO. The date and reason added afterwards satisfy the
    // save rules, so a test changes just the field it is about. When the parcel is not found,
    // EMPENHO and PARCELA come back as 0.
    EstornoLiquidacao novo(int nemp, int numero, Currency& saldo)
    {
        EstornoLiquidacao e;
        e.EMPENHO = nemp;
        e.PARCELA = numero;
        QDate dataParcela;
        sairParcelaEstorno(banco(), e, saldo, dataParcela, c.competencia, 1);
        e.DATA = QDate(2021, 2, 15);
        e.MOTIVO = kMotivo50;
        return e;
    }
    // Validates and stores an insert; answers the messages shown.
    QStringList incluir(EstornoLiquidacao& e, const Currency& saldo)
    {
        ScriptedInteraction ui;
        // The save runs only if validation passes, and its result is not returned. An empty
        // message list therefore stands for success, and CODIGO is filled in `e` by the save.
        if (validarEstorno(banco(), e, true, saldo))
            gravarEstorno(banco(), e, true, c);
        return ui.messages();
    }

    ContextoLiquidacao c;
};

TEST_F(EstornosLiquidacao, ProposesTheParcelBalanceAndCapsTheValue)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "500.00");
    Currency saldo;
    EstornoLiquidacao primeiro = novo(1000001, 1, saldo);
    primeiro.VALOR = dinheiro("200.00");
    EXPECT_TRUE(incluir(primeiro, saldo).isEmpty());
    EXPECT_EQ(primeiro.CODIGO, 1);

    // The second proposal must take off the stored reversal: 500,00 - 200,00 = 300,00.
    EstornoLiquidacao e = novo(1000001, 1, saldo);
    EXPECT_EQ(saldo, dinheiro("300.00"));
    EXPECT_EQ(e.VALOR, dinheiro("300.00"));
    EXPECT_EQ(e.LIQUIDACAO, 1);
    EXPECT_EQ(e.ORGAO, QStringLiteral("02001"));
    ScriptedInteraction ui;
    // 350,00 is above the 300,00 left, so the field is refused and its value put back to the
    // balance.
    e.VALOR = dinheiro("350.00");
    EXPECT_FALSE(sairValorEstorno(e, saldo));
    EXPECT_EQ(e.VALOR, dinheiro("300.00"));
    EXPECT_EQ(ui.messages(), QStringList{"O valor do Estorno está maior que o valor do Saldo da Parcela Liquidada.\n"
                                         "Saldo da Parcela R$ 300,00"});
}

TEST_F(EstornosLiquidacao, ParcelOfALaterCompetenciaOrAnotherGroupIsNotFound)
{
    empenho(1000001, "1000.00", "022021");
    empenho(2000001, "1000.00", "022021");
    // This parcel's month, March, is after the working month of February. The next one has the
    // right month and the same ORGAO, so what sets it apart is its commitment number.
    parcela(1, 1000001, 1, "100.00", QStringLiteral("032021"));
    parcela(2, 2000001, 1, "100.00");
    for (int nemp : {1000001, 2000001}) {
        // Created before `novo`, because the message is shown while the parcel is being looked up.
        ScriptedInteraction ui;
        Currency saldo;
        EstornoLiquidacao e = novo(nemp, 1, saldo);
        EXPECT_EQ(e.EMPENHO, 0);
        EXPECT_EQ(e.PARCELA, 0);
        EXPECT_EQ(ui.messages(), QStringList{kMsgParcelaNaoLocalizada});
    }
}

TEST_F(EstornosLiquidacao, PaymentsMustStayCoveredAndTheReasonNeedsFiftyCharacters)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "500.00");
    pagamento(1, 1000001, "400.00");
    Currency saldo;
    EstornoLiquidacao e = novo(1000001, 1, saldo);
    // Reversing 150,00 would leave 350,00 liquidated against 400,00 paid. The message quotes the
    // 500,00 liquidated before the reversal. The 100,00 tried next leaves exactly 400,00, which is
    // allowed.
    e.VALOR = dinheiro("150.00");
    EXPECT_EQ(
        incluir(e, saldo),
        (QStringList{"O valor do Pagamento do Empenho não pode ser maior que a Liquidação.\nValor Liquidado R$ 500,00\n"
                     "Valor do Pagamento R$ 400,00",
                     kMsgInformacoesInvalidas}));
    e.VALOR = dinheiro("100.00");
    e.MOTIVO = QString(49, QLatin1Char('m'));
    EXPECT_EQ(incluir(e, saldo), (QStringList{kMsgMotivoCurto, kMsgInformacoesInvalidas}));
    e.MOTIVO = kMotivo50;
    EXPECT_TRUE(incluir(e, saldo).isEmpty());
    // Stops the test here if nothing was stored, since the next line dereferences the optional.
    ASSERT_TRUE(lerEstorno(banco(), e.CODIGO));
    EXPECT_EQ(lerEstorno(banco(), e.CODIGO)->VALOR, dinheiro("100.00"));

    // The reason rule holds when altering too.
    ScriptedInteraction ui;
    e.MOTIVO = QString(49, QLatin1Char('x'));
    EXPECT_FALSE(validarEstorno(banco(), e, false, saldo));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMotivoCurto, kMsgInformacoesInvalidas}));
}

// The rows the month's import refuses by the reversal's save rules, typed
// in the window: the same messages, then the completeness one (the value's
// own names its field); a reversal on its parcel's day is stored.
TEST_F(EstornosLiquidacao, TheSaveRulesGiveTheImportsMessages)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "500.00"); // dated 10/02/2021
    const struct {
        const char* caso;
        std::function<void(EstornoLiquidacao&)> muda;
        QStringList mensagens; // empty: stored
    } casos[] = {
        {"a reason of ESTORNO",
         [](EstornoLiquidacao& e) { e.MOTIVO = QStringLiteral("ESTORNO"); },
         {kMsgMotivoCurto, kMsgInformacoesInvalidas}},
        {"dated the day before its parcel",
         [](EstornoLiquidacao& e) { e.DATA = QDate(2021, 2, 9); },
         {regras::msgEstornoAntesLiquidacao(QDate(2021, 2, 10)), kMsgInformacoesInvalidas}},
        {"of 0,00",
         [](EstornoLiquidacao& e) { e.VALOR = Currency(); },
         {msgCampoRecusado(regras::kRotuloValorEstorno)}},
        {"dated on its parcel's day", [](EstornoLiquidacao& e) { e.DATA = QDate(2021, 2, 10); }, {}},
    };
    // The refused rows store nothing, so each pass sees the full 500,00 balance; the one row that
    // saves comes last.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Currency saldo;
        EstornoLiquidacao e = novo(1000001, 1, saldo);
        e.VALOR = dinheiro("10.00");
        // Applied last, over an otherwise valid reversal, so each row breaks a single rule.
        caso.muda(e);
        EXPECT_EQ(incluir(e, saldo), caso.mensagens);
        EXPECT_EQ(e.CODIGO > 0, caso.mensagens.isEmpty());
    }
}

TEST_F(EstornosLiquidacao, TwoWorkstationsCannotTogetherReverseMoreThanTheParcel)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "500.00");
    Currency saldo;
    EstornoLiquidacao e = novo(1000001, 1, saldo);
    e.VALOR = dinheiro("300.00");
    // Passes because the balance still reads 500,00 at this point. The save below therefore has to
    // check again under the lock, or both reversals of 300,00 would go in.
    ASSERT_TRUE(validarEstorno(banco(), e, true, saldo));
    // The other workstation holds the commitment and has reversed 300 of the parcel, not yet committed.
    auto outra = estornoPendenteNaOutraEstacao(300);
    // The save blocks inside the database, so it needs a connection of its own while `banco()`
    // watches for the wait.
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // -1 means the save has not returned, 0 refused, 1 stored. It is atomic because the main
    // thread reads it while the other runs; `mensagens` is plain and is read only after the join.
    std::atomic<int> gravou{-1};
    QStringList mensagens;
    std::thread estacao([&] {
        ScriptedInteraction ui;
        gravou = gravarEstorno(segunda, e, true, c) ? 1 : 0;
        mensagens = ui.messages();
    });
    // Waiting on the commitment the other one holds.
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaEmpenho));
    // EXPECT rather than ASSERT: returning here would destroy a thread not yet joined, which ends
    // the whole program.
    EXPECT_EQ(gravou.load(), -1);
    // Must come before the join, as the save is waiting for this lock to be released.
    outra->commit();
    estacao.join();
    // With the other reversal committed, 500,00 - 300,00 leaves 200,00. Another 300,00 would bring
    // it to -100,00, below the payments of 0,00 and beyond the parcel's balance, so both rules
    // speak.
    EXPECT_EQ(gravou.load(), 0);
    // The save's own messages, on the balances as they are now.
    EXPECT_EQ(mensagens, (QStringList{"O valor do Pagamento do Empenho não pode ser maior que a Liquidação.\nValor "
                                      "Liquidado R$ 200,00\nValor do Pagamento R$ 0,00",
                                      "O valor do Estorno está maior que o valor do Saldo da Parcela Liquidada.\n"
                                      "Saldo da Parcela R$ 200,00"}));
    EXPECT_EQ(saldoParcela(banco(), 1000001, 1), dinheiro("200.00"));
}

TEST_F(EstornosLiquidacao, DeleteRefusedWhenItWouldOverLiquidateOrOnAnotherDay)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "1000.00");
    Currency saldo;
    EstornoLiquidacao e = novo(1000001, 1, saldo);
    e.VALOR = dinheiro("300.00");
    ASSERT_TRUE(incluir(e, saldo).isEmpty());
    // Net liquidated is now 1.000,00 - 300,00 + 300,00, the whole commitment. Deleting the
    // reversal would raise it to 1.300,00.
    parcela(2, 1000001, 2, "300.00");
    ScriptedInteraction ui;
    EXPECT_FALSE(excluirEstorno(banco(), e.CODIGO, c));
    EXPECT_EQ(ui.messages(), QStringList{kMsgEstornoSobreLiquida});

    // Takes away the first reason for refusal, so that the day check alone decides the next
    // attempt.
    banco().execute(QStringLiteral("delete from TBLIQUIDACAO where CODIGO = 2"));
    banco().execute(QStringLiteral("update TBESTORNOLIQ set DATACAD = DATACAD - 1"));
    ui.clear();
    EXPECT_FALSE(excluirEstorno(banco(), e.CODIGO, c));
    EXPECT_EQ(ui.messages(), QStringList{msgExclusaoSoNoDia(c.dataSessao)});

    banco().execute(QStringLiteral("update TBESTORNOLIQ set DATACAD = current_date"));
    ui.clear();
    // Answers the confirmation. The two refused attempts above had no answer scripted.
    ui.yes();
    EXPECT_TRUE(excluirEstorno(banco(), e.CODIGO, c));
    EXPECT_FALSE(lerEstorno(banco(), e.CODIGO));
}

TEST_F(EstornosLiquidacao, DeletingAReversalCountsTheAnnulmentsMadeOnWhatItFreed)
{
    // Cleared before `ContextoAnulacao::atual()` reads the context, so neither date takes part in
    // the annulment.
    ctx().DataEnvioTCE.clear();
    ctx().DataProcessamento.clear();
    const ContextoAnulacao ca = ContextoAnulacao::atual();
    // Committed 1.000,00: without the reversal the net liquidated plus the
    // annulled must stay within it.
    const struct {
        // In the first row 400,00 is annulled out of what the reversal freed, and deleting it
        // would give 1.000,00 + 400,00 = 1.400,00. In the second the total becomes 900,00.
        int nemp;
        const char *liquidado, *estornado, *anulado;
        bool exclui;
    } casos[] = {
        {1000001, "1000.00", "400.00", "400.00", false}, // 1.000,00 liquidated on 600,00 left
        {1000002, "600.00", "200.00", "300.00", true},   // 600,00 + 300,00 within 1.000,00
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nemp);
        empenho(caso.nemp, "1000.00", "022021");
        // Gives parcel codes 1 and 2, distinct because the rows of both cases stay in the table
        // together.
        parcela(caso.nemp - 1000000, caso.nemp, 1, caso.liquidado);
        Currency saldo;
        EstornoLiquidacao e = novo(caso.nemp, 1, saldo);
        e.VALOR = dinheiro(caso.estornado);
        ASSERT_TRUE(incluir(e, saldo).isEmpty());

        ScriptedInteraction ui;
        AnulacaoEmpenho a;
        a.EMPENHO = caso.nemp;
        SaldosAnulacao s;
        // The commitment is chosen before the date and value are set, as on the window.
        ASSERT_TRUE(escolherEmpenhoAnulacao(banco(), a, true, ca, s));
        a.DATA = QDate(2021, 2, 20);
        a.VALOR = dinheiro(caso.anulado);
        ui.yes();
        ASSERT_TRUE(gravarAnulacao(banco(), a, true, ca)) << ui.messages().join('|').toStdString();

        ui.clear();
        // The confirmation is scripted only where the delete should get past its checks.
        if (caso.exclui)
            ui.yes();
        EXPECT_EQ(excluirEstorno(banco(), e.CODIGO, c), caso.exclui);
        EXPECT_EQ(ui.messages(), caso.exclui ? QStringList{} : QStringList{kMsgEstornoSobreLiquida});
        EXPECT_EQ(lerEstorno(banco(), e.CODIGO).has_value(), !caso.exclui);
    }
}

TEST_F(EstornosLiquidacao, VoucherPrintsAsPdf)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "500.00");
    Currency saldo;
    EstornoLiquidacao e = novo(1000001, 1, saldo);
    e.VALOR = dinheiro("120.00");
    ASSERT_TRUE(incluir(e, saldo).isEmpty());

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("estorno.pdf"));
    TQrEmi_EstornoLiquidacao guia;
    // A fixed clock keeps the printed voucher the same on every run.
    guia.frame.relogio = [] { return QDateTime(QDate(2021, 2, 15), QTime(9, 30)); };
    guia.setRows(consultaEstornoLiquidacao(banco(), e.CODIGO, c.tituloEstado));
    ASSERT_TRUE(report::writePdf(guia.prepare(), pdf));
    // Runs of spaces and line breaks from the PDF text become single spaces, so the phrases below
    // match however the layout broke them.
    const QString texto = pdfText(pdf).simplified();
    for (const char* esperado :
         {"ESTORNO DE LIQUIDAÇÃO DE EMPENHO", "Controle: 0000001", "Nº Empenho: 1000001", "Valor Estornado R$ 120,00",
          "Nº Liquidação 0000001", "Número da Nota Fiscal: NF123", "Série da NF: A1", "atesto o ESTORNO da liquidação",
          "Motivo do Estorno", "Funcionário Emitente", "Ordenador da Despesa"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
}

TEST_F(EstornosLiquidacao, DateFieldRules)
{
    // Changed on `c` directly, since `sairDataEstorno` receives the context as an argument.
    c.dataProcessamento = QStringLiteral("05/02/2021");
    c.dataEnvioTCE = QStringLiteral("08/02/2021");
    const QDate liquidada(2021, 2, 15);
    // The rows also fix the order of the checks, as one message is expected each time. 04/02 is
    // before all three limits but gets the processing message; 08/02 is before the parcel's date
    // but gets the TCE one, which shows that the sending day itself is refused. The parcel's own
    // day, 15/02, is accepted.
    const struct {
        QDate data;
        QString mensagem;
    } casos[] = {
        {QDate(2021, 3, 20), msgDataCompetenciaAtiva(QStringLiteral("022021"))},
        {QDate(2021, 2, 4),
         QStringLiteral("A data do estorno 04/02/2021 é inferior a data de processamento, 05/02/2021")},
        {QDate(2021, 2, 8), kMsgEstornoEnviadoTCE},
        {QDate(2021, 2, 14),
         QStringLiteral("A data do estorno deve ser maior ou igual que a data da liquidação.\nData da Liquidação: "
                        "15/02/2021")},
        {QDate(2021, 2, 15), QString()},
    };
    for (const auto& caso : casos) {
        ScriptedInteraction ui;
        EXPECT_EQ(sairDataEstorno(caso.data, liquidada, c), caso.mensagem.isEmpty());
        EXPECT_EQ(ui.messages(), caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
    }
}

} // namespace

} // namespace tavrin::test
