// The rebuild of the trial balance under the journal lock: the refusal while
// another workstation holds the flag, the question, the unit dialog, and the
// flag and the wait form given back on every path.
#include "BalanceteTeste.h"

#include "ScriptedInteraction.h"
#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "execution/ArquivosExternos.h"

namespace tavrin::test {

namespace {

// Drives the whole refresh of the trial balance through callbacks that the fixture replaces with
// recorders: the rebuild of the journal, the wait form and the unit dialog. SetUp posts a small
// journal; a test then scripts the operator's answers and calls atualizar(), and the counters, the
// list of wait calls, the stored report rows and the lock flag tell how far the run went. Answers
// are typed in before the call, since the question is put during it.
class AtualizacaoBalancete : public BalanceteTeste {
protected:
    void SetUp() override
    {
        BalanceteTeste::SetUp();
        // The cash account opens with 1000.00 and pays 200.00 in March, so it closes at 800.00.
        // Three accounts carry postings, which gives three journal balance rows for the one unit.
        par(QStringLiteral("111110100"), QStringLiteral("237110100"), "1000.00", QStringLiteral("002021"));
        par(QStringLiteral("311110101"), QStringLiteral("111110100"), "200.00", QStringLiteral("032021"));
        escritoresContabeis().GerarLancamentosContabeis = [this] {
            ++reconstrucoes_;
            return textoReconstrucao_;
        };
        passos_.espera = [this](bool mostrar) { esperas_ << mostrar; };
        passos_.escolherUnidades = [this]() -> std::optional<QString> {
            ++dialogos_;
            EXPECT_EQ(trava(), QStringLiteral("S")); // the lock is held across the dialog
            return respostaDialogo_;
        };
        passos_.mensagemAtualizacao = kMsgValoresAtualizadosPlano;
    }
    // The writer is held outside the fixture and its lambda captures this, so it must be cleared
    // before the fixture goes; a later call would otherwise run on a destroyed object.
    void TearDown() override { escritoresContabeis().GerarLancamentosContabeis = nullptr; }

    ResultadoAtualizacaoBalancete atualizar()
    {
        return AtualizarBalanceteContabil(banco(), kMarco, ctx().CpfOperador, passos_);
    }
    // Reads the flag as stored in the database: 'S' while a workstation holds the journal, 'N'
    // once it is given back.
    static QString trava() { return banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(); }

    PassosAtualizacaoBalancete passos_;
    int reconstrucoes_ = 0;
    int dialogos_ = 0;
    QString textoReconstrucao_;
    // The dialog answers with quoted codes, blanks included; std::nullopt stands for a dialog that
    // was cancelled.
    std::optional<QString> respostaDialogo_ = QStringLiteral(" '201001' ");
    // One entry for a call of the wait step, true to show the form and false to take it away, so
    // {true, false} means shown once and closed once, in that order.
    QList<bool> esperas_;
};

} // namespace

// After "x" the question is put again, and a lower-case "n" is accepted. Declining skips the
// rebuild of the journal alone: the unit dialog, the 898 rows and the 899 rows still follow.
TEST_F(AtualizacaoBalancete, AnswerNKeepsTheJournalAndStillBuildsTheBalances)
{
    ScriptedInteraction ui;
    ui.type(QStringLiteral("x")).type(QStringLiteral("n"));
    const auto diario = diarioCompleto(banco());
    const auto r = atualizar();
    EXPECT_EQ(r.situacao, SituacaoAtualizacaoBalancete::Atualizado);
    EXPECT_EQ(r.unidades, QStringList{QStringLiteral("201001")});
    // The dialog's text comes back untouched, blanks and quotes included, beside the plain codes
    // taken from it.
    EXPECT_EQ(r.codigosSelecionados, QStringLiteral(" '201001' "));
    EXPECT_EQ(reconstrucoes_, 0);
    EXPECT_EQ(diarioCompleto(banco()), diario);
    EXPECT_EQ(ui.prompts(), (QStringList{kPerguntaAtualizarLancamentos, kPerguntaAtualizarLancamentos}));
    // SetUp gives an update text to show, but it stays unshown when the journal was not rebuilt.
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(relatorio(kRelatorioSaldosDiario).size(), 3u);
    EXPECT_EQ(linha(relatorio(kRelatorioBalancete), QStringLiteral("111110100"))->v[5], moeda("800"));
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(esperas_, (QList<bool>{true, false}));
}

TEST_F(AtualizacaoBalancete, AnswerSRebuildsThroughTheEngineAndShowsItsFailures)
{
    // A refused rebuild never says the values are being updated; asked to,
    // it ends there, before the unit dialog and the balances.
    const struct {
        bool pararNaRecusa;
        SituacaoAtualizacaoBalancete situacao;
        int dialogos;
        std::size_t linhas899;
    } casos[] = {{false, SituacaoAtualizacaoBalancete::Atualizado, 1, 1u},
                 {true, SituacaoAtualizacaoBalancete::Recusado, 0, 0u}};
    QStringList log;
    passos_.registrar = [&log](const QString& linha) { log << linha; };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pararNaRecusa);
        log.clear();
        // Rows left by the first case would make the second look as if it had built its balances,
        // so both start from an empty report table.
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        dialogos_ = reconstrucoes_ = 0;
        esperas_.clear();
        passos_.pararNaRecusa = c.pararNaRecusa;
        ScriptedInteraction ui;
        ui.type(QStringLiteral("s"));
        textoReconstrucao_ = kMsgErrosGeracaoLancamentos + QStringLiteral("\r   * falha\r\r") + kMsgLancamentosMantidos;
        EXPECT_EQ(atualizar().situacao, c.situacao);
        EXPECT_EQ(reconstrucoes_, 1);
        EXPECT_EQ(ui.messages(), QStringList{textoReconstrucao_});
        // A carriage return separates two log lines, and the double one leaves an empty line in
        // the log.
        EXPECT_EQ(log, textoReconstrucao_.split(u'\r'));
        EXPECT_EQ(dialogos_, c.dialogos);
        EXPECT_EQ(linha(relatorio(kRelatorioBalancete), QStringLiteral("111110100")) ? 1u : 0u, c.linhas899);
        EXPECT_EQ(trava(), QStringLiteral("N"));
        EXPECT_EQ(esperas_, (QList<bool>{true, false}));
    }
    // A journal written: its notices, then the caller's text.
    passos_.pararNaRecusa = true;
    ScriptedInteraction ui;
    ui.type(QStringLiteral("s"));
    textoReconstrucao_ = kMsgRestosSemConta + QStringLiteral("\r213110199 - Restos a Pagar de 2019");
    // Stopping on a refusal is still switched on here, so the run must tell this text from a
    // failed rebuild: it counts as a notice, and the balances are built.
    EXPECT_EQ(atualizar().situacao, SituacaoAtualizacaoBalancete::Atualizado);
    EXPECT_EQ(ui.messages(), (QStringList{textoReconstrucao_, kMsgValoresAtualizadosPlano}));
}

TEST_F(AtualizacaoBalancete, AnotherWorkstationHoldingTheLockLeavesTheStoredRows)
{
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {QStringLiteral("201001")},
                                      ctx().CpfOperador);
    const auto antes = relatorio(kRelatorioBalancete);
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "1.00", QStringLiteral("032021"));
    // A second connection to the same database plays the other workstation, so the flag is found
    // set by someone other than the caller.
    db::Database outra;
    outra.connect(banco().connection());
    outra.execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));

    ScriptedInteraction ui;
    EXPECT_EQ(atualizar().situacao, SituacaoAtualizacaoBalancete::Ocupado);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoRelatorio});
    EXPECT_EQ(ui.shown().front().caption, QStringLiteral("TAVRIN"));
    EXPECT_EQ(ui.shown().front().icon, MsgIcon::Error);
    // The counters only grow, so a zero sum means that neither the rebuild nor the dialog was
    // reached.
    EXPECT_EQ(reconstrucoes_ + dialogos_, 0);
    EXPECT_TRUE(esperas_.isEmpty());
    EXPECT_EQ(relatorio(kRelatorioBalancete).size(), antes.size());
    // The refused caller never gives back the other workstation's lock.
    EXPECT_EQ(trava(), QStringLiteral("S"));
}

TEST_F(AtualizacaoBalancete, ACancelledUnitDialogEndsWithTheLockGivenBack)
{
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {QStringLiteral("201001")},
                                      ctx().CpfOperador);
    // Puts the stored rows out of date: a rebuilt cash row would close at 799.00 while the kept
    // one closes at 800.00, so comparing its values shows whether 899 was written again.
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "1.00", QStringLiteral("032021"));
    const auto antes = relatorio(kRelatorioBalancete);
    respostaDialogo_ = std::nullopt;
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    EXPECT_EQ(atualizar().situacao, SituacaoAtualizacaoBalancete::Cancelado);
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(esperas_, (QList<bool>{true, false}));
    const auto depois = relatorio(kRelatorioBalancete);
    ASSERT_EQ(depois.size(), antes.size());
    EXPECT_EQ(linha(depois, QStringLiteral("111110100"))->v, linha(antes, QStringLiteral("111110100"))->v);
}

TEST_F(AtualizacaoBalancete, AFailingTrialBalanceKeepsItsRowsAndGivesTheLockBack)
{
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {QStringLiteral("201001")},
                                      ctx().CpfOperador);
    const auto antes = relatorio(kRelatorioBalancete);
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "1.00", QStringLiteral("032021"));
    // The exception is created before the trigger that names it and dropped after it, because
    // Firebird does not drop an object that another still depends on. The trigger refuses report
    // 899 alone, so the 898 rows can be written and the failure comes late in the run.
    banco().executeRaw(QStringLiteral("create exception E_TESTE_899 'falha de teste'"));
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_899 for TBREL_CONTABIL before insert as begin if "
                                      "(new.RELATORIO = 899) then exception E_TESTE_899; end"));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    EXPECT_THROW(atualizar(), std::exception);
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_899"));
    banco().executeRaw(QStringLiteral("drop exception E_TESTE_899"));
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(esperas_, (QList<bool>{true, false}));
    // The same row count and a cash row still closing at 800.00, not 799.00, show that the failed
    // build left the earlier trial balance whole.
    const auto depois = relatorio(kRelatorioBalancete);
    ASSERT_EQ(depois.size(), antes.size());
    EXPECT_EQ(linha(depois, QStringLiteral("111110100"))->v, linha(antes, QStringLiteral("111110100"))->v);
}

} // namespace tavrin::test
