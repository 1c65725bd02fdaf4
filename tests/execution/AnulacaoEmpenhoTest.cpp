// Commitment annulments on the 2021 fixture: numbering in the work group's
// block (two workstations at once), the balances to pay and to liquidate
// and the caps of the value, the checks of the save, and the delete
// against the appropriation's free balance.
#include "MovimentosTeste.h"

#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "kit/CampoRecusado.h"
#include "execution/Empenho.h"
#include "execution/EstornoLiquidacao.h"
#include "execution/Liquidacao.h"
#include "execution/RegrasExecucao.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"

#include <functional>
#include "core/Mensagens.h"

#include <atomic>
#include <thread>

namespace tavrin::test {

namespace {

// Gives each test a clean set of movements in month 022021 and a context c to pass to the
// annulment functions. Tests change c directly, for instance its group or its limiting dates.
class Anulacoes : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("022021");
        // The session runs on today's date because a delete is accepted only on the day of
        // registration; rows a test inserts with current_date then count as registered today.
        ctx().DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // With both limits empty no date is refused because of them. The tests about limits fill
        // them in c.
        ctx().DataEnvioTCE.clear();
        ctx().DataProcessamento.clear();
        // Longer than the stored field, so that the cut to 15 characters can be checked.
        ctx().NomeOperador = QStringLiteral("OPERADOR DE TESTE COM NOME LONGO");
        // Comes last because the context is built from the session values set above.
        c = ContextoAnulacao::atual();
    }

    // A new annulment of `nemp` as the form fills it after the choice.
    AnulacaoEmpenho nova(int nemp, const QString& valor)
    {
        AnulacaoEmpenho a;
        a.EMPENHO = nemp;
        // The balances are dropped, so the value set below is not capped as the window would do.
        // The save then has to find an excess by itself.
        SaldosAnulacao s;
        escolherEmpenhoAnulacao(banco(), a, true, c, s);
        // Date and value are set after the choice, which fills the other fields of the annulment
        // from the commitment.
        a.DATA = QDate(2021, 2, 20);
        a.VALOR = dinheiro(valor);
        return a;
    }
    // One number serves as both the code and the instalment, so a test must give a different one
    // to each call.
    static void parcela(int codigo, int nemp, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :e, :c, '2021', '2021-02-10', :v, "
                                       "'02001', '022021', current_date, '52998224725')"),
                        {{"c", codigo}, {"e", nemp}, {"v", dinheiro(valor)}});
    }
    // Records a cash movement against a commitment. Judging by the balances below, tpLancamento 1
    // counts as paid and 2 takes a payment back.
    static void pagamento(int codigo, int nemp, const QString& valor, int tpLancamento)
    {
        Caixa cx;
        cx.codigo = codigo;
        cx.rd = 2;
        cx.tpLancamento = tpLancamento;
        cx.nemp = nemp;
        cx.vlEmp = valor;
        cx.valor = valor;
        caixa(cx);
    }
    static QList<int> codigos()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select CODIGO from TBESTORNOEMP order by CODIGO"));
        q.open();
        QList<int> r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(0).asInt();
        return r;
    }

    ContextoAnulacao c;
};

TEST_F(Anulacoes, NumbersFollowTheWorkGroupsBlock)
{
    for (int grupo : {3, 0}) {
        // The block starts at group × 1000000: group 3 gets 3000001 and 3000002, while group 0
        // gets plain 1 and 2.
        c.grupo = grupo;
        const int nemp = grupo * 1000000 + 10;
        empenho(nemp, "1000.00", "022021");
        ScriptedInteraction ui;
        ui.yes().yes();
        // Both are prepared before either is saved, and still get different codes: the number is
        // chosen at the save, not when the form is filled.
        AnulacaoEmpenho a = nova(nemp, "10.00"), b = nova(nemp, "10.00");
        ASSERT_TRUE(gravarAnulacao(banco(), a, true, c)) << ui.messages().join('|').toStdString();
        ASSERT_TRUE(gravarAnulacao(banco(), b, true, c));
        EXPECT_EQ(a.CODIGO, grupo * 1000000 + 1);
        EXPECT_EQ(b.CODIGO, grupo * 1000000 + 2);
    }
    const auto gravada = lerAnulacao(banco(), 3000001);
    ASSERT_TRUE(gravada);
    EXPECT_EQ(gravada->MMAA, u"022021");
    EXPECT_EQ(gravada->ANO, u"2021");
    EXPECT_EQ(gravada->NOME_EMITENTE, u"OPERADOR DE TES");
    EXPECT_EQ(gravada->DATACAD, QDate::currentDate());
    EXPECT_EQ(gravada->TIPO_MOTIVO, 9);
}

TEST_F(Anulacoes, TwoWorkstationsSavingAtOnceGetTwoCodes)
{
    c.grupo = 3;
    // Two commitments, so that the second save waits on the annulment's code and not on a
    // commitment shared with the other workstation.
    empenho(3000010, "1000.00", "022021");
    empenho(3000011, "1000.00", "022021");
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // The other workstation holds 3000001 and has not committed yet.
    auto outra = std::make_unique<db::Transaction>(banco());
    db::Query q(banco(), outra.get());
    q.setSql(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, LIQUIDADO, "
                            "MMAA, DATACAD, OPERADOR) values (3000001, 3000011, '02001', '2021', '2021-02-20', 5, "
                            "'MOTIVO', 'N', '022021', current_date, '52998224725')"));
    // Inserted but not committed: other connections cannot see the row, yet its key is taken, and
    // whoever tries the same code has to wait.
    q.exec();
    // Prepared here, with a scripted interaction of its own that ends before the thread creates
    // another.
    AnulacaoEmpenho a;
    {
        ScriptedInteraction ui;
        a = nova(3000010, "10.00");
    }
    // Stays at -1 while the save is running; afterwards it holds the code obtained, or 0 for a
    // refusal.
    std::atomic<int> codigo{-1};
    std::thread estacao([&] {
        ScriptedInteraction ui;
        ui.yes();
        codigo = gravarAnulacao(segunda, a, true, c) ? a.CODIGO : 0;
    });
    // Waiting on the code the other one holds.
    EXPECT_TRUE(esperarOutraConexao(banco(), QStringLiteral("insert into TBESTORNOEMP")));
    // Without this check the test could pass with the two saves merely running one after the
    // other.
    EXPECT_EQ(codigo.load(), -1);
    // The commit has to come before the join, since the thread is waiting for this transaction and
    // the join would not return. Once free, the save finds 3000001 taken and moves on to 3000002.
    outra->commit();
    estacao.join();
    EXPECT_EQ(codigo.load(), 3000002);
    EXPECT_EQ(codigos(), (QList<int>{3000001, 3000002}));
}

TEST_F(Anulacoes, TwoWorkstationsCannotTogetherAnnulMoreThanTheBalance)
{
    empenho(1000001, "1000.00", "022021");
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // Prepared while the whole 1000.00 is still free, so the 600.00 is acceptable at the moment of
    // the choice.
    AnulacaoEmpenho a;
    {
        ScriptedInteraction ui;
        a = nova(1000001, "600.00");
    }
    // The other workstation holds the commitment and has annulled 600 of it, not yet committed.
    auto outra = std::make_unique<db::Transaction>(banco());
    // Locks the commitment's row until this transaction ends. A save that takes the same lock
    // before reading the balances must wait here, and then sees the annulment committed meanwhile.
    banco().value(QStringLiteral("select NEMP from TBEMPENHO where NEMP = 1000001 with lock"), {}, outra.get());
    banco().execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                   "LIQUIDADO, MMAA, DATACAD, OPERADOR) values (1000001, 1000001, '02001', '2021', "
                                   "'2021-02-20', 600, 'MOTIVO', 'N', '022021', current_date, '52998224725')"),
                    {}, outra.get());
    std::atomic<int> gravou{-1};
    QStringList mensagens;
    std::thread estacao([&] {
        ScriptedInteraction ui;
        ui.yes();
        gravou = gravarAnulacao(segunda, a, true, c) ? 1 : 0;
        // A plain list is enough, because it is read only after the join.
        mensagens = ui.messages();
    });
    // Waiting on the commitment the other one holds.
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaEmpenho));
    EXPECT_EQ(gravou.load(), -1);
    outra->commit();
    estacao.join();
    // After the wait 1000.00 − 600.00 = 400.00 is left, less than the 600.00 asked for, so the
    // save refuses and puts 400.00 in the field.
    EXPECT_EQ(gravou.load(), 0);
    EXPECT_EQ(mensagens, QStringList{kMsgAnulacaoSaldoPagar});
    EXPECT_EQ(a.VALOR, dinheiro("400.00")); // capped at what is left
    EXPECT_EQ(codigos(), QList<int>{1000001});
}

TEST_F(Anulacoes, BalancesCapTheValueAndTheSaveChecksBeforeAsking)
{
    empenho(1000001, "1000.00", "022021");
    pagamento(1, 1000001, "300.00", 1);
    pagamento(2, 1000001, "50.00", 2);
    parcela(1, 1000001, "600.00");
    anulacao(1000001, 1000001, "100.00", "022021");
    // To pay: 1000 − 300 paid + 50 taken back − 100 annulled = 650. To liquidate: 1000 − 600
    // liquidated − 100 annulled = 300.
    const SaldosAnulacao s = saldosAnulacao(banco(), 1000001);
    EXPECT_EQ(s.aPagar, dinheiro("650.00"));
    EXPECT_EQ(s.aLiquidar, dinheiro("300.00"));

    // The balance to pay is tested first and ends the check: 700 becomes 650 even though just 300
    // is free to liquidate. 400 passes the first test, fails the second and is cleared to zero.
    // 300 equals the smaller balance and is accepted.
    const struct {
        const char* digitado;
        const char* fica;
        QString mensagem;
    } casos[] = {
        {"700.00", "650.00", kMsgAnulacaoSaldoPagar},
        {"400.00", "0.00", kMsgAnulacaoSaldoLiquidar},
        {"300.00", "300.00", QString()},
    };
    for (const auto& caso : casos) {
        ScriptedInteraction ui;
        AnulacaoEmpenho a;
        a.VALOR = dinheiro(QString::fromLatin1(caso.digitado));
        EXPECT_EQ(sairValorAnulacao(a, s), caso.mensagem.isEmpty());
        EXPECT_EQ(a.VALOR, dinheiro(QString::fromLatin1(caso.fica))) << caso.digitado;
        EXPECT_EQ(ui.messages(), caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
    }

    ScriptedInteraction ui;
    // A reason of three characters is too short. The refusal comes before the confirmation, so no
    // question is recorded.
    AnulacaoEmpenho curta = nova(1000001, "300.00");
    curta.MOTIVO = QStringLiteral("ABC");
    EXPECT_FALSE(gravarAnulacao(banco(), curta, true, c));
    EXPECT_EQ(ui.messages(), QStringList{msgCampoRecusado(QStringLiteral("Motivo da Anulação"))});
    EXPECT_TRUE(ui.questions().isEmpty());

    // Above a balance never reaches the database, whatever the field did.
    ui.clear();
    // One cent over the 300.00 still to liquidate. Here the save does not cap the value, it just
    // refuses.
    AnulacaoEmpenho acima = nova(1000001, "300.01");
    EXPECT_FALSE(gravarAnulacao(banco(), acima, true, c));
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas});

    ui.clear();
    ui.yes();
    AnulacaoEmpenho certa = nova(1000001, "300.00");
    EXPECT_EQ(certa.MOTIVO, kMotivoAnulacaoInicial); // the proposed reason is accepted as it stands
    EXPECT_TRUE(gravarAnulacao(banco(), certa, true, c));
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmarGravacao});
    // 1000 − 600 − (100 + 300) leaves nothing to liquidate.
    EXPECT_EQ(saldosAnulacao(banco(), 1000001).aLiquidar, Currency());
}

// A commitment liquidated and then reversed in part or in whole, each step
// through the save its window calls: what was reversed is free to annul
// again. The balance to liquidate is committed − (liquidated − reversed) −
// annulled, read here from the movement tables.
TEST_F(Anulacoes, AReversedLiquidationIsFreeToAnnulAgain)
{
    banco().execute(QStringLiteral("update TBEMPRESA set CONTROLE_EMPENHO = 'N'"));
    banco().execute(QStringLiteral("update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) "
                                   "values ('30', '099', 'OUTROS') matching (COD_ELEMENTO, COD_SUBELEMENTO)"));
    ctx().CnpjEntidade = QStringLiteral("08999111000100");
    ctx().PermissaoOperador = 1;
    // An appropriation of 2000.00 covers the two commitments of 1000.00 that the loop makes.
    dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "2000.00");
    const ContextoLiquidacao cl = ContextoLiquidacao::atual();

    // Works the balance out without the code under test, so the two can be compared. A sum over no
    // rows is null and would make the whole result null, hence the coalesce around each one. With
    // 250 reversed: 1000 − 600 + 250 − 0 = 650.
    auto saldoALiquidarPorSql = [](int nemp) {
        return banco()
            .value(QStringLiteral("select e.VALOR - coalesce((select sum(VALOR) from TBLIQUIDACAO where EMPENHO = "
                                  "e.NEMP), 0) + coalesce((select sum(VALOR) from TBESTORNOLIQ where EMPENHO = "
                                  "e.NEMP), 0) - coalesce((select sum(VALOR) from TBESTORNOEMP where EMPENHO = "
                                  "e.NEMP), 0) from TBEMPENHO e where e.NEMP = :n"),
                   {{"n", nemp}})
            .asCurrency();
    };

    // In the first case 350 stays liquidated, so 650 is free. In the second the whole liquidation
    // is reversed and the commitment is free again in full.
    const struct {
        const char* estornado;
        const char* livre; // 1.000,00 committed, 600,00 liquidated
    } casos[] = {{"250.00", "650.00"}, {"600.00", "1000.00"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estornado);
        ScriptedInteraction ui;
        ui.yes();
        Empenho e;
        e.DATA = QDate(2021, 2, 5);
        e.FORNECEDOR = QStringLiteral("11222333000181");
        e.ORGAO = QStringLiteral("02001");
        e.FUNCAO = QStringLiteral("04");
        e.SUBFUNCAO = QStringLiteral("122");
        e.PROGRAMA = QStringLiteral("0002");
        e.ACAO = QStringLiteral("2001");
        e.NDESP = QStringLiteral("3390300000");
        e.FONTE = QStringLiteral("001");
        e.ANOLOA = QStringLiteral("2021");
        e.SUBELEMENTO = QStringLiteral("099");
        e.SUBELEMENTO_STN = QStringLiteral("01");
        e.DETALHE_FT = QStringLiteral("0000");
        e.TPCREDOR = 2;
        e.TPSERVICO = 1;
        e.VALOR = dinheiro("1000.00");
        e.HISTORICO = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE ").leftJustified(120, QLatin1Char('X'));
        EstadoEmpenho estado;
        estado.tipoCredorFornecedor = 2;
        const auto nemp = GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, estado);
        ASSERT_TRUE(nemp) << ui.messages().join('|').toStdString();
        // Read back from the database, because the liquidation works on the commitment as stored
        // and not as typed.
        const Empenho gravado = *lerEmpenho(banco(), *nemp);

        Liquidacao l = novaLiquidacao(banco(), gravado, cl);
        l.DATA = QDate(2021, 2, 10);
        l.VALOR = dinheiro("600.00");
        ASSERT_TRUE(gravarLiquidacao(banco(), l, gravado, true, cl)) << ui.messages().join('|').toStdString();

        EstornoLiquidacao r;
        r.EMPENHO = *nemp;
        r.PARCELA = l.PARCELA;
        Currency saldoParcela;
        QDate dataParcela;
        // Must come before the validation, which takes the instalment's balance obtained here.
        ASSERT_TRUE(sairParcelaEstorno(banco(), r, saldoParcela, dataParcela, cl.competencia, 1));
        r.DATA = QDate(2021, 2, 15);
        r.VALOR = dinheiro(QString::fromLatin1(caso.estornado));
        r.MOTIVO = QString(50, QLatin1Char('m'));
        // The && keeps a reversal that fails validation from being saved.
        ASSERT_TRUE(validarEstorno(banco(), r, true, saldoParcela) && gravarEstorno(banco(), r, true, cl))
            << ui.messages().join('|').toStdString();

        // The balances the window shows on choosing the commitment.
        AnulacaoEmpenho a;
        a.EMPENHO = *nemp;
        SaldosAnulacao s;
        ASSERT_TRUE(escolherEmpenhoAnulacao(banco(), a, true, c, s));
        EXPECT_EQ(s.aLiquidar, saldoALiquidarPorSql(*nemp));
        EXPECT_EQ(s.aLiquidar, dinheiro(QString::fromLatin1(caso.livre)));
        EXPECT_EQ(s.aPagar, dinheiro("1000.00")); // nothing paid

        // One cent above the free balance is refused, the balance itself annulled.
        ui.clear();
        a.DATA = QDate(2021, 2, 20);
        // In the first case 650.01 is still below the 1000.00 to pay, so the balance to liquidate
        // is what refuses it.
        a.VALOR = s.aLiquidar + dinheiro("0.01");
        EXPECT_FALSE(gravarAnulacao(banco(), a, true, c));
        EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas});
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select count(*) from TBESTORNOEMP where EMPENHO = :n"), {{"n", *nemp}})
                      .asInteger(),
                  0);
        ui.clear();
        ui.yes();
        a.VALOR = s.aLiquidar;
        EXPECT_TRUE(gravarAnulacao(banco(), a, true, c)) << ui.messages().join('|').toStdString();
        // The annulment used up all that was free: 1000 − 600 + 250 − 650 = 0, and for the full
        // reversal 1000 − 600 + 600 − 1000 = 0.
        EXPECT_EQ(saldoALiquidarPorSql(*nemp), Currency());
        EXPECT_EQ(saldosAnulacao(banco(), *nemp).aLiquidar, Currency());
    }
}

TEST_F(Anulacoes, TheChoiceKeepsToTheWorkGroupAndMarksPayroll)
{
    empenho(1000001, "100.00", "022021", QStringLiteral("3190110000"));
    empenho(1000002, "100.00", "022021");
    empenho(1000003, "100.00", "032021");
    empenho(2000001, "100.00", "022021");
    // The first commitment has a payroll expense code and is marked S. The third is in the right
    // block but belongs to month 032021, after the current one; the fourth lies in the block of
    // group 2. Both get the same message.
    const struct {
        int nemp;
        bool achado;
        const char* liquidado;
    } casos[] = {{1000001, true, "S"}, {1000002, true, "N"}, {1000003, false, "N"}, {2000001, false, "N"}};
    for (const auto& caso : casos) {
        ScriptedInteraction ui;
        AnulacaoEmpenho a;
        a.EMPENHO = caso.nemp;
        SaldosAnulacao s;
        EXPECT_EQ(escolherEmpenhoAnulacao(banco(), a, true, c, s).has_value(), caso.achado) << caso.nemp;
        EXPECT_EQ(a.LIQUIDADO, QLatin1String(caso.liquidado)) << caso.nemp;
        // A refused choice clears the number, so the form does not keep a commitment it may not
        // use.
        EXPECT_EQ(a.EMPENHO, caso.achado ? caso.nemp : 0);
        EXPECT_EQ(ui.messages(), caso.achado ? QStringList() : QStringList{kMsgEmpenhoForaDoGrupo});
    }
}

TEST_F(Anulacoes, DateRulesOfTheField)
{
    c.dataProcessamento = QStringLiteral("05/02/2021");
    c.dataEnvioTCE = QStringLiteral("08/02/2021");
    const QDate empenhado(2021, 2, 15);
    // Dates that break several rules show the order of the tests: 04/02 is before all three limits
    // but gives just the message of the processing date. The date sent to the TCE is itself
    // refused, while the commitment's own day is accepted.
    const struct {
        QDate data;
        QString mensagem;
    } casos[] = {
        {QDate(), kMsgDataAnulacaoInvalida},
        {QDate(2021, 3, 1), kMsgDataAnulacaoCompetencia},
        {QDate(2021, 2, 4),
         QStringLiteral("A data do estorno 04/02/2021 é inferior a data de processamento, 05/02/2021")},
        {QDate(2021, 2, 8), kMsgAnulacaoEnviadaTCE},
        {QDate(2021, 2, 14), kMsgAnulacaoAntesEmpenho},
        {QDate(2021, 2, 15), QString()},
    };
    for (const auto& caso : casos) {
        ScriptedInteraction ui;
        EXPECT_EQ(sairDataAnulacao(caso.data, empenhado, c), caso.mensagem.isEmpty());
        EXPECT_EQ(ui.messages(), caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
    }

    // The save tests them again, before any question, whatever the field let through.
    empenho(1000001, "100.00", "022021"); // dated 10/02/2021
    ScriptedInteraction ui;
    AnulacaoEmpenho a = nova(1000001, "10.00");
    // The day before the commitment but after both limits set in c, so this one rule is left to
    // refuse it.
    a.DATA = QDate(2021, 2, 9);
    EXPECT_FALSE(gravarAnulacao(banco(), a, true, c));
    EXPECT_EQ(ui.messages(), QStringList{kMsgAnulacaoAntesEmpenho});
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_TRUE(codigos().isEmpty());
}

// The rows the month's import refuses by the annulment's save rules, typed
// in the window: the same messages, nothing stored; a date on the
// commitment's own day is stored.
TEST_F(Anulacoes, TheSaveRulesGiveTheImportsMessages)
{
    empenho(1000001, "100.00", "022021"); // dated 10/02/2021, of organ 02001
    // Each case starts from an annulment that would be accepted and spoils one field, so the
    // message can come from that field alone.
    const struct {
        const char* caso;
        std::function<void(AnulacaoEmpenho&)> muda;
        QString mensagem; // empty: stored
    } casos[] = {
        {"of 0,00", [](AnulacaoEmpenho& a) { a.VALOR = Currency(); },
         msgCampoRecusado(QStringLiteral("Valor da Anulação R$"))},
        {"of another organ than its commitment's", [](AnulacaoEmpenho& a) { a.ORGAO = QStringLiteral("03001"); },
         regras::msgOrgaoDoEmpenho(QStringLiteral("03001"), QStringLiteral("1000001"), QStringLiteral("02001"))},
        {"of an organ of four characters", [](AnulacaoEmpenho& a) { a.ORGAO = QStringLiteral("0200"); },
         msgCampoRecusado(QStringLiteral("Órgão"))},
        {"dated the day before its commitment", [](AnulacaoEmpenho& a) { a.DATA = QDate(2021, 2, 9); },
         kMsgAnulacaoAntesEmpenho},
        {"dated on its commitment's day", [](AnulacaoEmpenho& a) { a.DATA = QDate(2021, 2, 10); }, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ScriptedInteraction ui;
        ui.yes();
        AnulacaoEmpenho a = nova(1000001, "10.00");
        caso.muda(a);
        // Counted per case, since the accepted one leaves its row behind.
        const qsizetype antes = codigos().size();
        EXPECT_EQ(gravarAnulacao(banco(), a, true, c), caso.mensagem.isEmpty());
        EXPECT_EQ(ui.messages(), caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
        EXPECT_EQ(codigos().size(), antes + (caso.mensagem.isEmpty() ? 1 : 0));
    }
}

TEST_F(Anulacoes, DeleteGivesTheAmountBackOnlyWhenTheAppropriationCoversIt)
{
    empenho(1000001, "1000.00", "022021");
    // Inserted directly so that DATACAD is today; otherwise the rule about the day of registration
    // would refuse the delete before the balance was looked at.
    banco().execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                   "LIQUIDADO, MMAA, DATACAD, OPERADOR) values (1000001, 1000001, '02001', '2021', "
                                   "'2021-02-20', 200, 'MOTIVO', 'N', '022021', current_date, '52998224725')"));
    {
        // Law 950: free balance 950 − 1000 + 200 = 150, below the 200 given back.
        dotacao("950.00");
        ScriptedInteraction ui;
        EXPECT_FALSE(excluirAnulacao(banco(), 1000001, c));
        EXPECT_EQ(ui.messages(), QStringList{msgAnulacaoSemSaldoDotacao(dinheiro("150.00"), dinheiro("200.00"))});
        EXPECT_TRUE(lerAnulacao(banco(), 1000001));
    }
    // With 1000 the free balance is 1000 − 1000 + 200 = 200, exactly the amount given back, and
    // that is enough.
    banco().execute(QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = 1000"));
    {
        ScriptedInteraction ui;
        ui.yes();
        EXPECT_TRUE(excluirAnulacao(banco(), 1000001, c));
        EXPECT_FALSE(lerAnulacao(banco(), 1000001));
        // With the annulment gone the commitment takes the whole appropriation again: 1000 − 1000
        // = 0.
        EXPECT_EQ(saldo(QStringLiteral("122021")), Currency());
    }
}

TEST_F(Anulacoes, DeleteOnlyOnTheDayOfRegistrationAndAfterTheFreeze)
{
    empenho(1000001, "1000.00", "022021");
    anulacao(1000001, 1000001, "10.00", "022021"); // dated 01/06/2021, registered that day
    ScriptedInteraction ui;
    EXPECT_FALSE(excluirAnulacao(banco(), 1000001, c));
    // The limit falls on the annulment's own date, which already counts as sent. The row is still
    // not registered today, yet the message is now the one about the TCE, so that test comes
    // first.
    c.dataEnvioTCE = QStringLiteral("01/06/2021");
    EXPECT_FALSE(excluirAnulacao(banco(), 1000001, c));
    EXPECT_EQ(ui.messages(), (QStringList{msgExclusaoSoNoDia(c.dataSessao), kMsgExclusaoAnulacaoTCE}));
    EXPECT_TRUE(lerAnulacao(banco(), 1000001));
}

} // namespace

} // namespace tavrin::test
