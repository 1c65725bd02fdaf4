// The MCASP update of the annual balance: the lock (refusal, cancel,
// failures, two workstations at once), the previous year's trial balances,
// the statements replaced whole or not at all, and the messages.
#include "DemonstracoesTeste.h"

#include "ScriptedInteraction.h"
#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "statements/dcasp/AtualizacaoMCASP.h"

#include <QFile>
#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>

namespace tavrin::test {

namespace {

const Competencia kDezembro(12, 2021);

// Runs the whole update against a real database, with the user's part replaced: the steps in
// passos_ record what they are asked, and ScriptedInteraction answers the questions and keeps the
// messages. The tests compare those records, the lock flag and the rows of TBREL_CONTABIL.
class AtualizacaoMCASP : public DemonstracoesTeste {
protected:
    void SetUp() override
    {
        DemonstracoesTeste::SetUp();
        receita("1000.00");
        // Goes into the 2020 database and not the current one. Its 77.00 differs from the 1000.00
        // of 2021, so a mix-up of the two years would show in realizado().
        LinhaJournal anterior;
        anterior.conta = QStringLiteral("621200000");
        anterior.dc = 2;
        anterior.valor = dinheiro("77.00");
        anterior.mmaa = QStringLiteral("052020");
        anterior.referencia = QStringLiteral("1112500100");
        lancarPar(anterior, &banco2020());
        // Replaces the journal rebuild with a stub that counts its calls and answers with the text
        // a test chose. The journal itself stays as the test wrote it.
        escritoresContabeis().GerarLancamentosContabeis = [this] {
            ++reconstrucoes_;
            return textoReconstrucao_;
        };
        passos_.espera = [this](bool mostrar) { esperas_ << mostrar; };
        passos_.escolherUnidades = [this]() -> std::optional<QString> {
            ++dialogos_;
            // The lock must already be held when the units are chosen, otherwise two users could
            // both get as far as the dialog.
            EXPECT_EQ(trava(), QStringLiteral("S"));
            EXPECT_TRUE(esperas_.isEmpty()); // chosen before the wait form and the question
            return resposta_;
        };
        passos_.desmarcar = [this] { ++desmarcados_; };
    }
    // The stub captures this fixture, while the set of writers outlives it. Left in place, it
    // would later be called on a destroyed object.
    void TearDown() override { escritoresContabeis().GerarLancamentosContabeis = nullptr; }

    static void receita(const char* valor)
    {
        LinhaJournal l;
        l.conta = QStringLiteral("621200000");
        l.dc = 2;
        l.valor = dinheiro(valor);
        l.referencia = QStringLiteral("1112500100");
        lancarPar(l);
    }
    SituacaoAtualizacaoMCASP atualizar()
    {
        return AtualizarInformacoesMCASP(banco(), kDezembro, ctx().CpfOperador, passos_);
    }
    // Reads the realised revenue from the stored statement. Minus one cent stands for "no
    // statement", so an empty statement can't be taken for a revenue of zero.
    static Currency realizado()
    {
        const auto ls = linhas(kRelatorioBalancoOrcamentario);
        return ls.empty() ? Currency::fromCents(-1) : *linha(ls, QStringLiteral("1000000000")).v[4];
    }
    static long long contar(int relatorio)
    {
        return banco()
            .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = :r"), {{"r", relatorio}})
            .asInteger();
    }
    // The rows of relatorio 1 to 5 of a first update, and one row standing
    // for each of the other statements.
    void primeiraAtualizacao()
    {
        ScriptedInteraction ui;
        // "N" declines the journal rebuild, so reconstrucoes_ stays at zero after this.
        ui.type(QStringLiteral("N"));
        ASSERT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Atualizado);
        for (int r = 2; r <= 5; ++r)
            banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA) values (:r, 1)"),
                            {{"r", r}});
        // From here the stored statement says 1000.00 while the journal adds up to 1001.00. A
        // later test reads 1000.00 as "not rewritten" and 1001.00 as "rewritten".
        receita("1.00"); // what a new update would add
        // The unit dialog expects esperas_ to be empty, and the tests count calls from zero, so
        // the traces of this first update are removed.
        esperas_.clear();
        dialogos_ = desmarcados_ = 0;
    }
    std::vector<long long> linhas1a5()
    {
        std::vector<long long> n;
        for (int r = 1; r <= 5; ++r)
            n.push_back(contar(r));
        return n;
    }

    PassosAtualizacaoMCASP passos_;
    // The units come as quoted text ready for an SQL list. No value at all means that the user
    // cancelled.
    std::optional<QString> resposta_ = QStringLiteral(" '201001' ");
    int reconstrucoes_ = 0, dialogos_ = 0, desmarcados_ = 0;
    // Empty means that the rebuild had nothing to report.
    QString textoReconstrucao_;
    // True when the wait form is shown and false when it is hidden, in order of the calls.
    QList<bool> esperas_;
};

} // namespace

TEST_F(AtualizacaoMCASP, AnUpdateRebuildsBothYearsBalancesAndTheStatements)
{
    ScriptedInteraction ui;
    // "x" is not an answer, so the question is asked again, and a lower-case "s" is accepted. That
    // is why two prompts are expected for a single rebuild.
    ui.type(QStringLiteral("x")).type(QStringLiteral("s"));
    textoReconstrucao_ = QStringLiteral("O Sistema encontrou erros na geração dos seguintes Lançamentos Contábeis:");
    EXPECT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Atualizado);
    EXPECT_EQ(reconstrucoes_, 1);
    EXPECT_EQ(ui.prompts(), (QStringList{kPerguntaAtualizarLancamentos, kPerguntaAtualizarLancamentos}));
    // The rebuild's failures are gathered and shown before the end.
    EXPECT_EQ(ui.messages(), (QStringList{textoReconstrucao_ + u'\r', kMsgAtualizacaoConcluida}));
    EXPECT_EQ(ui.shown().back().icon, MsgIcon::Question);
    EXPECT_EQ(ui.shown().back().caption, QStringLiteral("TAVRIN"));
    EXPECT_EQ(esperas_, (QList<bool>{true, false}));
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(desmarcados_, 1);
    EXPECT_EQ(realizado(), dinheiro("1000.00"));
    EXPECT_EQ(linhas(kRelatorioBalancoOrcamentario).size(), 69u);
    EXPECT_GT(contar(kRelatorioSaldosDiario), 0);
    EXPECT_GT(contar(kRelatorioBalancete), 0);
    // The previous year's journal, from the database beside this one.
    const auto anterior = linhas(kRelatorioSaldosDiarioAnterior);
    ASSERT_FALSE(anterior.empty());
    EXPECT_GT(contar(kRelatorioBalanceteAnterior), 0);
}

TEST_F(AtualizacaoMCASP, WithoutThePreviousYearItsBalancesAreEmptyAndTheStatementsSucceed)
{
    const QString caminho = banco2020().connection();
    // The connection is closed before the database is renamed and opened again afterwards, as the
    // tests that follow use it too.
    banco2020().disconnect();
    ASSERT_TRUE(QFile::rename(caminho, caminho + QStringLiteral(".fora")));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    // The result is kept and checked only after the database is back in its place, so a failed
    // check can't leave the other tests without it.
    const auto situacao = atualizar();
    QFile::rename(caminho + QStringLiteral(".fora"), caminho);
    banco2020().connect(caminho);
    EXPECT_EQ(situacao, SituacaoAtualizacaoMCASP::Atualizado);
    EXPECT_EQ(ui.messages(), QStringList{kMsgAtualizacaoConcluida});
    EXPECT_EQ(contar(kRelatorioSaldosDiarioAnterior), 0);
    EXPECT_EQ(contar(kRelatorioBalanceteAnterior), 0);
    EXPECT_EQ(linhas(kRelatorioBalancoOrcamentario).size(), 69u);
}

TEST_F(AtualizacaoMCASP, AnotherWorkstationHoldingTheLockIsRefusedAndNothingIsRebuilt)
{
    primeiraAtualizacao();
    const auto antes = linhas1a5();
    // A separate connection plays the other workstation by setting the lock flag directly.
    db::Database outra;
    outra.connect(banco().connection());
    outra.execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));
    ScriptedInteraction ui;
    EXPECT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Ocupado);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoRelatorios});
    EXPECT_EQ(ui.shown().front().icon, MsgIcon::Error);
    // Even a refusal runs this step, so the caller's screen doesn't keep the option marked.
    EXPECT_EQ(desmarcados_, 1);
    EXPECT_EQ(dialogos_ + reconstrucoes_, 0);
    EXPECT_TRUE(esperas_.isEmpty());
    EXPECT_EQ(linhas1a5(), antes);
    EXPECT_EQ(realizado(), dinheiro("1000.00"));
    EXPECT_EQ(trava(), QStringLiteral("S")); // the other workstation's lock stays
    // Nor does the engine run for a caller without the lock.
    TravaPlanoContas semTrava(banco());
    EXPECT_FALSE(semTrava.obtida());
    // The engine asks for proof of the lock and not just for the caller's word: given a lock
    // object that was not obtained, it throws before touching any row.
    EXPECT_THROW(GerarDemonstracoesDCASP(banco(), semTrava, {kDezembro, " '201001' ", ctx().CpfOperador}),
                 std::logic_error);
    EXPECT_EQ(linhas1a5(), antes);
}

// The lock is taken before the dialog opens, so a cancel has to release it. The wait form and the
// question come later and must not appear.
TEST_F(AtualizacaoMCASP, ACancelledUnitChoiceGivesTheLockBackAndRebuildsNothing)
{
    primeiraAtualizacao();
    const auto antes = linhas1a5();
    resposta_ = std::nullopt;
    ScriptedInteraction ui;
    EXPECT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Cancelado);
    EXPECT_TRUE(ui.prompts().isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(esperas_.isEmpty());
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(desmarcados_, 1);
    EXPECT_EQ(linhas1a5(), antes);
    EXPECT_EQ(realizado(), dinheiro("1000.00"));
}

TEST_F(AtualizacaoMCASP, AFailingTrialBalanceLeavesTheStatementsAndGivesEverythingBack)
{
    primeiraAtualizacao();
    const auto antes = linhas1a5();
    banco().executeRaw(QStringLiteral("create exception E_TESTE_899 'falha de teste'"));
    // Makes the database itself reject one kind of row, so the update fails partway with a genuine
    // database error and not a simulated one.
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_899 for TBREL_CONTABIL before insert as begin if "
                                      "(new.RELATORIO = 899) then exception E_TESTE_899; end"));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    const auto situacao = atualizar();
    // The trigger goes first because it depends on the exception. Both are removed before the
    // checks, so that a failed one can't leave them behind for the next test.
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_899"));
    banco().executeRaw(QStringLiteral("drop exception E_TESTE_899"));
    EXPECT_EQ(situacao, SituacaoAtualizacaoMCASP::Falhou);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("falha de teste")));
    EXPECT_EQ(trava(), QStringLiteral("N"));
    // The wait form was shown and must be hidden again even though the update failed.
    EXPECT_EQ(esperas_, (QList<bool>{true, false}));
    EXPECT_EQ(desmarcados_, 1);
    EXPECT_EQ(linhas1a5(), antes);
    EXPECT_EQ(realizado(), dinheiro("1000.00"));
}

// A unit without a journal line: the user is told to answer S only when he
// did not; after a rebuild, that the journal holds nothing of the unit, and
// why when the rebuild failed (its failures come first).
TEST_F(AtualizacaoMCASP, AUnitWithoutMovementIsAdvisedToRebuildTheJournalOnlyWhenItWasNotRebuilt)
{
    resposta_ = QStringLiteral(" '209999' ");
    const QString falha = kMsgErrosGeracaoLancamentos + QStringLiteral("\r   * Liquidações de 032021");
    const QString receitas = kMsgReceitasSemBancoVpa + QStringLiteral("\r1112500100 - 10,00");
    // The third case shows that not every text from the rebuild is a failure: revenue without a
    // bank is reported first, but the advice stays the one for a journal that was rebuilt. Only
    // the text of generation errors leads to the last advice.
    const struct {
        const char* resposta;
        QString reconstrucao;
        QString antes; // what the rebuild answered, shown first
        const QString& aviso;
    } casos[] = {
        {"N", {}, {}, kMsgDemonstracoesSemLancamentos},
        {"S", {}, {}, kMsgDemonstracoesSemLancamentosGerados},
        {"S", receitas, receitas + u'\r', kMsgDemonstracoesSemLancamentosGerados},
        {"S", falha, falha + u'\r', kMsgDemonstracoesGeracaoFalhou},
    };
    for (const auto& c : casos) {
        ScriptedInteraction ui;
        ui.type(QString::fromLatin1(c.resposta));
        textoReconstrucao_ = c.reconstrucao;
        // The update of the case before left its true and false here, and the unit dialog expects
        // the list to be empty.
        esperas_.clear();
        EXPECT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Atualizado) << c.resposta;
        const QString aviso = c.aviso.arg(QStringLiteral("UG 209999"), QStringLiteral("12/2021")) + u'\r';
        // The rebuild's text and the advice arrive joined in one message, each closed by a
        // carriage return, followed by the closing message.
        EXPECT_EQ(ui.messages(), (QStringList{c.antes + aviso, kMsgAtualizacaoConcluida}))
            << c.resposta << " " << c.reconstrucao.toStdString();
        if (QString::fromLatin1(c.resposta) == u"S")
            EXPECT_FALSE(ui.messages().join(u' ').contains(QStringLiteral("Responda S")));
        EXPECT_EQ(contar(kRelatorioBalancoOrcamentario), 0);
    }
    // Three of the four cases answer "S".
    EXPECT_EQ(reconstrucoes_, 3);
}

// A failure is forced at a chosen stage of one statement. That statement must end up with no rows
// and be named in a warning, while the update as a whole still finishes and releases the lock.
TEST_F(AtualizacaoMCASP, AFailedStatementIsLeftWithoutRowsAndNamedWhileTheOthersComplete)
{
    primeiraAtualizacao();
    struct Caso {
        int relatorio;
        QString grupo;
        EtapaDemonstracao etapa;
        QString falhas;
    };
    const Caso casos[] = {
        {kRelatorioBalancoFinanceiro, {}, EtapaDemonstracao::Gravando, QStringLiteral("Erro no Balanço Financeiro\r")},
        {kRelatorioBalancoOrcamentario, QStringLiteral("despesas"), EtapaDemonstracao::Linhas,
         QStringLiteral("Erro no Balanço Orçamentpario\r")},
        {kRelatorioBalancoOrcamentario,
         {},
         EtapaDemonstracao::Gravando,
         QStringLiteral("Erro no Balanço Orçamentpario\r")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.falhas.toStdString());
        // The hook of the previous case must go before primeiraAtualizacao() may run below, or it
        // would break that update too.
        passos_.gancho = {};
        esperas_.clear();
        // The second case leaves the budget statement empty, so the third needs a fresh one.
        // Otherwise, finding no rows at its end would prove nothing.
        if (contar(kRelatorioBalancoOrcamentario) == 0)
            primeiraAtualizacao();
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA) values (2, 1)"));
        passos_.gancho = [&caso](int relatorio, EtapaDemonstracao etapa, const QString& grupo) {
            // Stage and group must both match, so the failure strikes once while lines are being
            // built in one case and while they are being written in the others.
            if (relatorio == caso.relatorio && etapa == caso.etapa && grupo == caso.grupo)
                throw std::runtime_error("falha forçada");
        };
        ScriptedInteraction ui;
        ui.type(QStringLiteral("N"));
        EXPECT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Atualizado);
        EXPECT_EQ(ui.messages(), (QStringList{caso.falhas, kMsgAtualizacaoConcluida}));
        for (const Shown& s : ui.shown())
            if (s.text == caso.falhas) {
                EXPECT_EQ(s.icon, MsgIcon::Warning);
                EXPECT_EQ(s.caption, QStringLiteral("TAVRIN"));
            }
        EXPECT_EQ(contar(caso.relatorio), 0);
        // Checked only when another statement failed: the 1001.00 shows that the budget statement
        // was rebuilt in the same update.
        if (caso.relatorio != kRelatorioBalancoOrcamentario)
            EXPECT_EQ(realizado(), dinheiro("1001.00"));
        EXPECT_EQ(trava(), QStringLiteral("N"));
    }
}

TEST_F(AtualizacaoMCASP, AReaderSeesThePreviousStatementWhileTheNewOneIsBeingWritten)
{
    primeiraAtualizacao();
    // The reader needs its own connection, since the updating one could see its own unfinished
    // changes.
    db::Database leitor;
    leitor.connect(banco().connection());
    std::vector<LinhaLida> vistas;
    passos_.gancho = [&](int relatorio, EtapaDemonstracao etapa, const QString&) {
        // Runs in the middle of the replacement. The reader must find all 69 old lines with
        // 1000.00, neither an empty statement nor a partly written one.
        if (relatorio == kRelatorioBalancoOrcamentario && etapa == EtapaDemonstracao::Gravando)
            vistas = linhas(kRelatorioBalancoOrcamentario, &leitor);
    };
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    EXPECT_EQ(atualizar(), SituacaoAtualizacaoMCASP::Atualizado);
    ASSERT_EQ(vistas.size(), 69u);
    EXPECT_EQ(*linha(vistas, QStringLiteral("1000000000")).v[4], dinheiro("1000.00"));
    EXPECT_EQ(realizado(), dinheiro("1001.00"));
}

TEST_F(AtualizacaoMCASP, TwoWorkstationsStartingTogetherRunOneUpdate)
{
    ScriptedInteraction ui;
    // Two answers are ready, but only the workstation that gets the lock asks the question.
    ui.type(QStringLiteral("N")).type(QStringLiteral("N"));
    // Holds each thread until both are connected, so that they reach the lock as close together as
    // possible.
    std::barrier largada(2);
    std::atomic<int> atualizados = 0, ocupados = 0;
    auto estacao = [&] {
        db::Database propria;
        propria.connect(banco().connection());
        // Each thread has its own steps. Those of the fixture write to shared counters and lists
        // that nothing protects from two threads at once.
        PassosAtualizacaoMCASP p;
        p.escolherUnidades = [] { return std::optional<QString>(QStringLiteral(" '201001' ")); };
        largada.arrive_and_wait();
        const auto s = AtualizarInformacoesMCASP(propria, kDezembro, ctx().CpfOperador, p);
        (s == SituacaoAtualizacaoMCASP::Atualizado ? atualizados : ocupados)++;
    };
    std::thread a(estacao), b(estacao);
    a.join();
    b.join();
    EXPECT_EQ(atualizados, 1);
    // This counter takes any result other than Atualizado, so the check of the refusal message
    // below is what confirms that the second workstation was turned away.
    EXPECT_EQ(ocupados, 1);
    EXPECT_TRUE(ui.messages().contains(kMsgSemPermissaoRelatorios));
    EXPECT_EQ(trava(), QStringLiteral("N"));
    const auto ls = linhas(kRelatorioBalancoOrcamentario);
    ASSERT_EQ(ls.size(), 69u);
    // Sequences from 1 to 69 without a gap or a repeat show that only one update wrote the
    // statement. Two mixed runs would repeat numbers.
    for (std::size_t i = 0; i < ls.size(); ++i)
        EXPECT_EQ(ls[i].sequencia, int(i + 1));
    EXPECT_EQ(realizado(), dinheiro("1000.00"));
}

} // namespace tavrin::test
