// Commitments on the 2021 fixture: the number block of work group 1 (órgão
// 02001), the balance check of the save, the collected rules, the
// appropriation lookup and the contract limit. The races use a second
// connection that saves in a thread while this one holds a transaction.
#include "MovimentosTeste.h"

#include "core/CamposGravacao.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/ListasEmpenho.h"
#include "execution/RegrasExecucao.h"
#include "execution/TabelaRegrasGravacao.h"
#include "kit/CampoRecusado.h"
#include "registries/CadastroObra.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/Registry.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tavrin::test {

namespace {

namespace r = regra_empenho;

// CNPJ of the session's entity. The payroll test registers a creditor under it and expects the
// lookup to pick that creditor, and the schedule test writes the same digits as a literal in
// TBEMPRESA, so the two have to change together.
const QString kEntidade = QStringLiteral("08999111000100");

// The scripted answerer for two saving threads at once.
class InteracaoEntreThreads : public ScriptedInteraction {
public:
    // Takes the lock before handing over to the base, because two saving threads report through
    // one object. The scripted answers are queued before the threads start and the messages read
    // after they are joined, so those calls need no lock here.
    void message(const QString& caption, const QString& text, MsgIcon icon) override
    {
        std::lock_guard<std::mutex> trava(mutex_);
        ScriptedInteraction::message(caption, text, icon);
    }
    // Holds the same lock as message(), so two saves asking at once take their scripted answers
    // one after the other. std::mutex is not recursive: a base question() that called the
    // overridden message() would block on itself.
    bool question(const QString& caption, const QString& text) override
    {
        std::lock_guard<std::mutex> trava(mutex_);
        return ScriptedInteraction::question(caption, text);
    }

private:
    // One mutex for both overrides, since messages and questions are recorded in the same base
    // object.
    std::mutex mutex_;
};

class Empenhos : public ExecucaoTeste {
protected:
    // Brings the database and the session to the state the tests count from: no procurements, one
    // creditor, no schedule control, February 2021 and two appropriations. The base fixture goes
    // first, because the rest changes what it has set up.
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        // Amendments, contracts and winners are deleted before TBLICITACAO, the order any foreign
        // key to the procurement would need. TBAUTOR_EMPENHO and TBSUBELEMENTO_STN must be empty
        // too: a schedule limit or a list of national sub-elements left there would change what
        // the save accepts.
        for (const char* t : {"TBADITIVOLICI", "TBCONTRATO", "TBLICIFORNEC", "TBLICITACAO", "TBAUTOR_EMPENHO",
                              "TBRECIBO", "TBSUBELEMENTO_STN"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Tests insert creditors of their own under CODIGO 2 and 3, so a row left by an earlier
        // one would stand in their way. Creditor 1 of the base fixture stays.
        banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO <> 1"));
        // With the control on and no row in TBAUTOR_EMPENHO the schedule limit is zero and even
        // 0.01 is refused, so it is off unless a test turns it on.
        banco().execute(QStringLiteral("update TBEMPRESA set CONTROLE_EMPENHO = 'N'"));
        // A competência is month and year as MMYYYY. The default date of novo(), 15/02/2021, lies
        // in this one; a test that changes it has to give its commitments a date of the new month.
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().CnpjEntidade = kEntidade;
        // Permission 1 lets the history be copied and proposed from earlier commitments. With 0
        // the copy is refused and the proposal is the standard text, as the last test checks.
        ctx().PermissaoOperador = 1;
        // The 1000.00 here is the figure the balance tests count from, for example 1000 - 100 - 50
        // = 850, or two saves of 600 of which one fits. Changing it means reworking them.
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
        // An organ of work group 3, while the session works in group 1. The lookup test needs it
        // to see an appropriation refused for its group rather than for being absent.
        dotacaoComCodigo(4, QStringLiteral("03001"), QStringLiteral("2001"), "90.00");
        // The sub-element a user registered for element 30 (other elements have none here).
        banco().execute(QStringLiteral("update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) "
                                       "values ('30', '099', 'OUTROS') matching (COD_ELEMENTO, COD_SUBELEMENTO)"));
    }

    // Builds a commitment that the save accepts as it stands, so a test changes the one field it
    // is about and knows any message comes from that. NEMP is left unset for the save to give, and
    // the classification fields name the appropriation of code 1.
    static Empenho novo(const char* valor, const QDate& data = QDate(2021, 2, 15))
    {
        Empenho e;
        e.DATA = data;
        e.FORNECEDOR = QStringLiteral("11222333000181");
        e.ORGAO = QStringLiteral("02001");
        e.FUNCAO = QStringLiteral("04");
        e.SUBFUNCAO = QStringLiteral("122");
        e.PROGRAMA = QStringLiteral("0002");
        e.ACAO = QStringLiteral("2001");
        // The rules read the parts of this code by position: the third and fourth digits are the
        // modality and the fifth and sixth the element. Here they are 90 and 30, so SUBELEMENTO
        // below must be one registered for element 30.
        e.NDESP = QStringLiteral("3390300000");
        e.FONTE = QStringLiteral("001");
        e.ANOLOA = QStringLiteral("2021");
        e.SUBELEMENTO = QStringLiteral("099");
        // Accepted because SetUp empties TBSUBELEMENTO_STN and a code passes while there is no
        // list to check it against. Once a test inserts a list for the nature, the code has to be
        // an active one of that list.
        e.SUBELEMENTO_STN = QStringLiteral("01");
        e.DETALHE_FT = QStringLiteral("0000");
        e.TPCREDOR = 2;
        e.TPSERVICO = 1;
        e.VALOR = dinheiro(QString::fromLatin1(valor));
        // The text has 36 characters and is filled with X up to 120, which puts it over the 100
        // the history rule asks for and under the 255 it allows.
        e.HISTORICO = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE ").leftJustified(120, QLatin1Char('X'));
        return e;
    }
    // State that goes with novo(): the creditor type given here is 2, the same as its TPCREDOR.
    // Tests that need a typed number or the creditor before an alteration set those fields on the
    // result.
    static EstadoEmpenho estado()
    {
        EstadoEmpenho s;
        s.tipoCredorFornecedor = 2;
        return s;
    }
    // One save answered "yes"; the number or 0.
    static int gravar(Empenho e, EstadoEmpenho s = estado(), db::Database& b = banco())
    {
        // The answerer lives for this one save, with a single yes queued. The messages of a
        // refusal are gone when the helper returns, so a test that checks them builds its own
        // ScriptedInteraction and calls GravacaoEmpenho directly.
        ScriptedInteraction ui;
        ui.yes();
        GravacaoEmpenho g(b, ContextoEmpenho::atual());
        // A refused save gives no value and becomes 0. That cannot be taken for a number, as the
        // lowest one given is 1, the first of work group 0.
        return g.gravar(e, s).value_or(0);
    }
    // Counts the whole table, whatever the work group, month or year. It reads through this test's
    // own connection, so a row another connection has not committed is not in the count.
    static int quantos() { return int(banco().value(QStringLiteral("select count(*) from TBEMPENHO")).asInteger()); }
    // A procurement of modality 01 and unit 201001 registered as its
    // windows register it: homologated on `homologacao`, won by the
    // creditor on a contract of `valor` valid to `vigencia`, with an
    // amendment valid to `aditivo` when one is given.
    static void licitacaoRegistrada(const char* numero, const QDate& homologacao, const char* valor,
                                    const QDate& vigencia, const QDate& aditivo = {})
    {
        // Two answers are queued ahead for the whole run of register calls below, which share this
        // answerer.
        ScriptedInteraction ui;
        ui.yes().yes();
        DadosLicitacao d;
        d.NUMERO = QString::fromLatin1(numero);
        d.TIPOLICI = QStringLiteral("01");
        d.UND_GESTORA = QStringLiteral("201001");
        d.DESCRICAO = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE");
        d.DTHOMOLOG = homologacao;
        d.QTPROPOSTAS = 2;
        d.OBJETOLICI = 2;
        d.VALOR = dinheiro(QString::fromLatin1(valor));
        // A failed ASSERT in a helper leaves the helper but not the test that called it. The
        // register's messages are therefore put in the failure text, since the test goes on and
        // fails again later for want of the procurement.
        ASSERT_TRUE(gravarLicitacao(banco(), d, ModoCadastro::Incluir)) << ui.messages().join(u'|').toStdString();
        // Read after the save, because the call has no argument and returns whichever procurement
        // is selected at that moment. The winner and the amendment below are attached to it.
        const LicitacaoSelecionada lic = licitacaoSelecionada();
        ASSERT_TRUE(
            incluirParticipante(banco(), lic, QStringLiteral("11222333000181"),
                                {QStringLiteral("000000000001"), vigencia, dinheiro(QString::fromLatin1(valor)), {}}));
        // A default QDate is not valid, so leaving the argument out means no amendment. The
        // amendment is given with a value of zero: it moves the last valid day and leaves the
        // contract's value as it was.
        if (aditivo.isValid())
            ASSERT_TRUE(gravarAditivo(banco(), lic, QStringLiteral("11222333000181"),
                                      {QStringLiteral("00000001"), aditivo, Currency()}, ModoCadastro::Incluir));
    }
    // A work as its register's maintenance tab takes it: of the unit 201001,
    // on the works-in-progress account, budgeted at 5.000,00.
    static DadosObra obra(const QString& numero, const QDate& cadastro, const QString& descricao,
                          const QString& localizacao)
    {
        // The fields that are the same for the works of these tests are fixed here, and the caller
        // gives what tells them apart. The deadline is MMYYYY like a competência, here December
        // 2021.
        DadosObra d;
        d.NUMERO = numero;
        d.DTCADASTRO = cadastro;
        d.DESCRICAO = descricao;
        d.LOCALIZACAO = localizacao;
        d.TIPO = QStringLiteral("15");
        d.PRAZOCONC = QStringLiteral("122021");
        d.VLORCADO = dinheiro("5000.00");
        // The register takes an account of the chart, and this small year has none. A test
        // therefore has to insert kContaObrasImportadas in TBCONTABIL_PCASP before it saves a work
        // built here.
        d.CONTABIL_PCASP = kContaObrasImportadas;
        d.UND_GESTORA = QStringLiteral("201001");
        d.GERAR_INFO = QStringLiteral("N");
        return d;
    }
    // A procurement is named by three fields together: modality, number and managing unit. The
    // modality and unit are those licitacaoRegistrada() stores, so the number alone chooses among
    // the ones a test registers.
    static Empenho naLicitacao(const char* numero, const char* valor, const QDate& data = QDate(2021, 2, 15))
    {
        Empenho e = novo(valor, data);
        e.TPLICI = QStringLiteral("01");
        e.NUMEROLICI = QString::fromLatin1(numero);
        e.UND_GESTORA_LICI = QStringLiteral("201001");
        return e;
    }
    // The text the save shows for broken rules: the heading, the rules separated by a carriage
    // return and one more after the last. Rules A and B give heading + "A\rB\r". Their order
    // matters, as the tests compare the whole string.
    static QString erros(const QStringList& regras) { return kMsgErrosEmpenho + regras.join(QLatin1Char('\r')) + "\r"; }
};

TEST_F(Empenhos, NumbersFollowTheHighestOfTheWorkGroupsBlock)
{
    // The block of group 1 runs from 1000001 to 1999999. With the table empty the first number is
    // the group times 1,000,000 plus 1; 1000000 itself is outside, as the typed numbers test
    // shows.
    EXPECT_EQ(gravar(novo("10.00")), 1000001);
    EXPECT_EQ(gravar(novo("10.00")), 1000002);
    // The highest of the block given in a later month still counts; other
    // groups' blocks do not.
    empenho(1000050, "10.00", QStringLiteral("042021"));
    // Were the maximum taken over the whole table, this row of group 2 would make the next number
    // 2000071. The save is expected to go on from 1000050 to 1000051.
    empenho(2000070, "10.00", QStringLiteral("022021"));
    EXPECT_EQ(gravar(novo("10.00")), 1000051);
    // A refused save consumes no number.
    EXPECT_EQ(gravar(novo("5000.00")), 0);
    // Follows 1000051 directly: the 5000.00 before it went over the balance of 1000.00 and left no
    // gap in the numbers.
    EXPECT_EQ(gravar(novo("10.00")), 1000052);

    // Group 0 has the block that starts at 1. The rows from 1000001 up already stored lie outside
    // it, so they do not push its first number up.
    ctx().GrupoTrabalho = 0;
    EXPECT_EQ(gravar(novo("10.00")), 1);
    // The block is never left for the next group's.
    ctx().GrupoTrabalho = 3;
    // The last number of group 3's block. One more would be 4000000, which belongs to group 4, so
    // the save has to stop here instead of adding 1.
    empenho(3999999, "1.00", QStringLiteral("012021"));
    ScriptedInteraction ui;
    ui.yes();
    Empenho e = novo("10.00");
    EstadoEmpenho s = estado();
    EXPECT_FALSE(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s));
    // The cause comes first and the general refusal after it. The exact list also shows that the
    // save ended there, without going on to another number.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgFaixaEsgotada, kMsgEmpenhoInvalido}));
    // Looks for the very number a plain maximum plus one would have given, to show that nothing
    // was stored in the next group's block.
    EXPECT_FALSE(lerEmpenho(banco(), 4000000));
}

TEST_F(Empenhos, SavedRowCarriesTheStamps)
{
    // Longer than what is kept: NOME_EMITENTE is expected to hold "MARIA DAS DORES", the first 15
    // characters.
    ctx().NomeOperador = QStringLiteral("MARIA DAS DORES DA SILVA");
    const int n = gravar(novo("10.00"));
    const auto e = lerEmpenho(banco(), n);
    ASSERT_TRUE(e);
    // The operator stamp is the CPF of the session in the base fixture. novo() does not set
    // OPERADOR, so the value can have come from the save alone.
    EXPECT_EQ(e->OPERADOR, QStringLiteral("52998224725"));
    EXPECT_EQ(e->NOME_EMITENTE, QStringLiteral("MARIA DAS DORES"));
    // The month stamp is the session's competência as set in SetUp, in the MMYYYY form in which
    // the other tests pass it to their helpers.
    EXPECT_EQ(e->MMAA, QStringLiteral("022021"));
    // DATACAD is the day on which the row was saved, taken from the clock, and not the
    // commitment's own DATA of 15/02/2021.
    EXPECT_EQ(e->DATACAD, QDate::currentDate());
    // No procurement at all: stored without modality.
    EXPECT_TRUE(e->TPLICI.isEmpty());
    EXPECT_TRUE(e->NUMEROLICI.isEmpty());
}

TEST_F(Empenhos, AnAlterationKeepsValueAndNumberAndPaymentsFollowTheCreditor)
{
    const int n = gravar(novo("100.00"));
    // A payment of the commitment just saved. TBCAIXA keeps a creditor of its own, which the
    // alteration has to bring along, or payment and commitment would name different creditors.
    caixa({.codigo = 1, .valor = QStringLiteral("100.00"), .nemp = n});
    // Gives the payment the creditor the commitment starts with, so that the check at the end can
    // pass only if the alteration changed the payment row.
    banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181'"));
    // The creditor the commitment is moved to, registered so that the alteration names an existing
    // one.
    banco().execute(
        QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                       "values (3, 'OUTRO LTDA', '2', '012021', '2021-01-02', '99888777000166', '52998224725')"));
    // Starts from the stored row, so the number and the other saved fields are there, and then
    // changes three of them as an operator would.
    Empenho e = *lerEmpenho(banco(), n);
    e.FORNECEDOR = QStringLiteral("99888777000166");
    e.VALOR = dinheiro("999.00"); // the value of a saved commitment does not change
    e.HISTORICO = QString(120, QLatin1Char('A'));
    EstadoEmpenho s = estado();
    // The state keeps the creditor the commitment had when it was opened. Since the commitment
    // itself already holds the new one, this is what shows that the creditor has changed.
    s.fornecedorOriginal = QStringLiteral("11222333000181");
    // Another operator than the one who saved, to show that an alteration stamps the row again
    // with whoever made it.
    ctx().CpfOperador = QStringLiteral("11144477735");
    ScriptedInteraction ui;
    ui.yes();
    ASSERT_TRUE(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).alterar(e, s));
    // Read back from the table rather than from the object passed in, where 999.00 was typed. The
    // stored value must still be the 100.00 of the first save.
    const Empenho lido = *lerEmpenho(banco(), n);
    EXPECT_EQ(lido.VALOR, dinheiro("100.00"));
    EXPECT_EQ(lido.HISTORICO, QString(120, QLatin1Char('A')));
    EXPECT_EQ(lido.OPERADOR, QStringLiteral("11144477735"));
    // The payment is found by the commitment number, which stays the same, and must carry the new
    // creditor.
    EXPECT_EQ(banco().value(QStringLiteral("select FORNECEDOR from TBCAIXA where NEMP = :n"), {{"n", n}}).asString(),
              QStringLiteral("99888777000166"));
}

TEST_F(Empenhos, DateAndHistoryChecksOnLeavingTheField)
{
    // Today is passed in, so the case of a date in the future gives the same result on whatever
    // day the test runs.
    const QDate hoje(2021, 2, 20);
    // An empty message means the date is accepted. With processing on 10/02, sending on 12/02 and
    // today on 20/02, the 9th is too early, the 21st a day too late, the 12th still within what
    // was sent and the 13th the first free day.
    const struct {
        QDate data;
        QString mensagem;
    } casos[] = {
        {QDate(), kMsgDataEmpenhoInvalida},
        {QDate(2021, 3, 1), kMsgDataForaDaCompetencia},
        // Before the processing date and after the sending: only the first is said.
        {QDate(2021, 2, 9),
         QStringLiteral("A data do empenho 09/02/2021 é inferior a data de processamento 10/02/2021")},
        {QDate(2021, 2, 21),
         QStringLiteral("A data do empenho 21/02/2021 não pode ser maior que a data atual 20/02/2021")},
        {QDate(2021, 2, 12), kMsgDataJaEnviadaTCE},
        {QDate(2021, 2, 13), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data.toString().toStdString());
        ScriptedInteraction ui;
        // The two dates of the session go in as dd/MM/yyyy text, the form the context holds them
        // in. The result must be true exactly when no message is expected.
        EXPECT_EQ(sairDataEmpenho(c.data, ContextoEmpenho::atual(), "10/02/2021", "12/02/2021", hoje),
                  c.mensagem.isEmpty());
        EXPECT_EQ(ui.messages(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    ScriptedInteraction ui;
    // The two lengths stand on each side of the bound and share one answerer. A single message,
    // naming 99, shows that 100 characters are accepted without a word.
    sairHistoricoEmpenho(QString(100, QLatin1Char('H')));
    sairHistoricoEmpenho(QString(99, QLatin1Char('H')));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Histórico menor do que 100 caracateres: Quant. Digitada: 99")});
    // An alteration only after the date of the sending.
    Empenho e = novo("1.00", QDate(2021, 2, 12));
    // The day of the sending itself is closed, and the day after it is open: the same bound the
    // date field applies to 12/02 and 13/02.
    EXPECT_FALSE(alteracaoPermitida(e, "12/02/2021"));
    e.DATA = QDate(2021, 2, 13);
    EXPECT_TRUE(alteracaoPermitida(e, "12/02/2021"));
}

TEST_F(Empenhos, TypedNumbersStayInTheBlockAndTheMonthWindow)
{
    // March is the current month, with 1000010 stored in February and 1000020 in April. A number
    // typed for March has to lie between them, so that numbers and months keep the same order.
    ctx().CompetenciaAtual = QStringLiteral("032021");
    empenho(1000010, "1.00", QStringLiteral("022021"));
    empenho(1000020, "1.00", QStringLiteral("042021"));
    // The rule's text ends with the current competência and a full stop, so the expected message
    // is put together the same way.
    const QString mes = r::kForaDaCompetencia + QStringLiteral("032021.");
    // The cases run in order against the same table: 1000015 is stored by the last but one and
    // found taken by the last. 1000000 and 2000001 lie just outside the block of group 1, while
    // 1000009 and 1000021 are in the block but on the wrong side of the neighbouring months.
    const struct {
        const char* digitado;
        QStringList mensagens;
        int gravado;
    } casos[] = {
        {"12A", {erros({r::kNumeroInteiro})}, 0},
        {"1000000", {erros({r::kForaDaFaixa})}, 0},
        {"2000001", {erros({r::kForaDaFaixa})}, 0},
        {"1000009", {erros({mes})}, 0},
        {"1000021", {erros({mes})}, 0},
        {"1000015", {}, 1000015},
        {"1000015", {kMsgEmpenhoJaCadastrado, kMsgEmpenhoInvalido}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ScriptedInteraction ui;
        ui.yes();
        // The date moves to March with the competência; the default of novo() is in February and
        // would be refused before the number mattered.
        Empenho e = novo("10.00", QDate(2021, 3, 10));
        EstadoEmpenho s = estado();
        // This flag makes the save take the typed text instead of the next free number. The text
        // is passed as written, which is how "12A" can reach the rule about whole numbers.
        s.numeroPeloUsuario = true;
        s.numeroDigitado = QString::fromLatin1(c.digitado);
        // 0 is expected for the refused cases and the typed number itself for the accepted one,
        // not the next after the highest stored, which would be 1000021.
        EXPECT_EQ(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s).value_or(0), c.gravado);
        EXPECT_EQ(ui.messages(), c.mensagens);
    }
}

TEST_F(Empenhos, ValueIsCheckedAgainstTheYearBalanceAtTheSave)
{
    // 100 committed in January and 50 in April: 900 free up to February,
    // 850 over the year.
    empenho(1000001, "100.00", QStringLiteral("012021"));
    // Committed in April, after the month of the save. It is counted in the check of the balance
    // but not in the balance written on the row, and that is how the two figures are told apart.
    empenho(1000002, "50.00", QStringLiteral("042021"));
    // Asked up to December: 1000 - 100 - 50 = 850. A failure here means the helpers built another
    // balance, so the test ends before the save is judged.
    ASSERT_EQ(saldo(QStringLiteral("122021"), QStringLiteral("15/02/2021")), dinheiro("850.00"));
    {
        ScriptedInteraction ui;
        ui.yes();
        // One cent over the 850.00 of the year, though well within the 900.00 free up to February.
        // A save that looked at its own month alone would accept it and leave April's commitment
        // without cover.
        Empenho e = novo("850.01");
        EstadoEmpenho s = estado();
        GravacaoEmpenho g(banco(), ContextoEmpenho::atual());
        EXPECT_FALSE(g.gravar(e, s));
        EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoFichaInsuficiente});
        // The saver keeps the balance it compared with, so a caller can show the figure that
        // caused the refusal.
        EXPECT_EQ(g.saldoFicha(), dinheiro("850.00"));
        EXPECT_EQ(quantos(), 2);
    }
    const int n = gravar(novo("850.00"));
    ASSERT_EQ(n, 1000003);
    // The row is stamped with the balance up to its own month, 1000 - 100 = 900, and not with the
    // 850 that decided whether it fitted.
    EXPECT_EQ(lerEmpenho(banco(), n)->VL_SDFICHA, dinheiro("900.00"));
}

TEST_F(Empenhos, RulesAreCollectedInOneMessageBeforeAnyQuestion)
{
    ScriptedInteraction ui;
    // The first of three broken rules: a zero value, no sub-element, and a history one character
    // short of 100. No answer is queued, because nothing should be asked.
    Empenho e = novo("0.00");
    e.HISTORICO = QString(99, QLatin1Char('H'));
    e.SUBELEMENTO.clear();
    EstadoEmpenho s = estado();
    EXPECT_FALSE(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s));
    // One message holds the three rules, in the order the check runs through them. Leaving the
    // first fault to hide the others would make the operator start the save three times.
    EXPECT_EQ(ui.messages(), QStringList{erros({r::kValorZero, r::kSubelemento, r::kHistorico})});
    // The confirmation comes after the rules, so a commitment that cannot be stored does not ask
    // the operator to confirm it.
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(quantos(), 0);
}

// A save started with a field still focused: every value its exit refuses is
// refused by the save too, with the same message, and nothing is stored.
TEST_F(Empenhos, TheSaveChecksEveryFieldItself)
{
    // The lower bound for the last case, dated 09/02. The other cases keep 15/02 or fail on their
    // own date.
    ctx().DataProcessamento = QStringLiteral("10/02/2021");
    // Gives nature 339030 a list with the one code 01. With the table empty, as SetUp leaves it,
    // the code 07 below would have nothing to be checked against.
    banco().execute(QStringLiteral("insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) values "
                                   "('01', '339030', 'COMBUSTÍVEIS', 'S', '2021')"));
    // Raw currency counts ten-thousandths: 10 is 0.001 and 10050 is 1.005, so both have a third
    // decimal that would be lost if stored in cents. Messages wrapped in erros() come from the
    // collected rules; the date messages are expected bare, without that heading.
    const struct {
        const char* caso;
        std::function<void(Empenho&)> muda;
        QString mensagem;
    } casos[] = {
        {"sub-element not of the element", [](Empenho& e) { e.SUBELEMENTO = "ZZZ"; }, erros({r::kSubelemento})},
        {"sub-element of another element", [](Empenho& e) { e.SUBELEMENTO = "100"; }, erros({r::kSubelemento})},
        {"STN sub-element not of the nature", [](Empenho& e) { e.SUBELEMENTO_STN = "07"; },
         erros({r::kSubelementoStn})},
        {"sub-element no code of an element without a list",
         [](Empenho& e) {
             // No sub-element is registered for element 36. A well-formed code would pass there,
             // as 099 does for other elements in the tests below, but ZZZ is no code and must
             // still be refused.
             e.NDESP = "3390360000";
             e.SUBELEMENTO = "ZZZ";
         },
         erros({r::kSubelemento})},
        {"three decimals", [](Empenho& e) { e.VALOR = Currency::fromRaw(10); }, erros({kMsgValorCasasDecimais})},
        {"three decimals over a real", [](Empenho& e) { e.VALOR = Currency::fromRaw(10050); },
         erros({kMsgValorCasasDecimais})},
        {"date of the next year", [](Empenho& e) { e.DATA = QDate(2022, 2, 15); }, kMsgDataForaDaCompetencia},
        {"date of another month", [](Empenho& e) { e.DATA = QDate(2021, 3, 1); }, kMsgDataForaDaCompetencia},
        {"no date", [](Empenho& e) { e.DATA = QDate(); }, kMsgDataEmpenhoInvalida},
        {"date before the processing", [](Empenho& e) { e.DATA = QDate(2021, 2, 9); },
         QStringLiteral("A data do empenho 09/02/2021 é inferior a data de processamento 10/02/2021")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        ui.yes();
        Empenho e = novo("10.00");
        // Starts from a commitment that would be stored and changes one thing, so the single
        // message expected below can be laid to that change.
        c.muda(e);
        EstadoEmpenho s = estado();
        EXPECT_FALSE(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s));
        EXPECT_EQ(ui.messages(), QStringList{c.mensagem});
        // Nothing may be stored by any case, so the count stays at zero through the whole loop.
        EXPECT_EQ(quantos(), 0);
    }
    // The value exit refuses what the save refuses.
    ScriptedInteraction ui;
    Empenho e = novo("10.00");
    e.VALOR = Currency::fromRaw(10);
    DotacaoEscolhida d;
    // A balance far above the value, set by hand without a lookup, so that the third decimal is
    // the one reason left for the exit to send the operator back.
    d.saldoFicha = dinheiro("1000.00");
    // The empty last argument is the callback that opens a supplementation. It is not needed here,
    // because the decimals are refused before the balance comes into question.
    EXPECT_EQ(sairValorEmpenho(banco(), ContextoEmpenho::atual(), e, estado(), d, {}), SaidaValor::VoltaAoValor);
    EXPECT_EQ(ui.messages(), QStringList{kMsgValorCasasDecimais});
    // The same row with sound values is stored.
    EXPECT_EQ(gravar(novo("10.00")), 1000001);
}

TEST_F(Empenhos, RulesOfNatureAndProcurement)
{
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    // The rules are expected in the order the check finds them, and an empty list means accepted.
    // Cases come in pairs where a rule has an exception or a bound, one that meets the rule and
    // one just outside it.
    const struct {
        const char* caso;
        std::function<void(Empenho&, EstadoEmpenho&)> muda;
        QStringList regras;
    } casos[] = {
        {"element 39 to a person",
         [](Empenho& e, EstadoEmpenho&) {
             // Element 39 with creditor type 1, a person, breaks the rule for that element. The
             // next case has the same nature and creditor type and is accepted because of its kind
             // of goal.
             e.NDESP = "3390390000";
             e.TPCREDOR = 1;
         },
         {r::kElemento39}},
        {"element 39 advance",
         [](Empenho& e, EstadoEmpenho&) {
             e.NDESP = "3390390000";
             e.TPCREDOR = 1;
             // Kind of goal 8, the advance, lifts the rule that the case before has just shown.
             // Dropping this exception would refuse advances made to a person.
             e.TPMETA = "8";
         },
         {}},
        {"works without works",
         [](Empenho& e, EstadoEmpenho&) {
             // Element 51 has to name a work. Assets are switched off here, so the missing work is
             // the one fault left.
             e.NDESP = "4490510000";
             e.BENS = "N";
         },
         {r::kObra}},
        {"assets without asset", [](Empenho& e, EstadoEmpenho&) { e.NDESP = "4490520000"; }, {r::kBens}},
        {"debt element", [](Empenho& e, EstadoEmpenho&) { e.NDESP = "4690710000"; }, {r::kDividaConsolidada}},
        {"debt 91 exempt",
         [](Empenho& e, EstadoEmpenho&) {
             e.NDESP = "3390910000";
             // Element 91 is one of those that can ask for a debt, but sub-element 05 takes it
             // out. A test further down shows the same element refused when it names a debt that
             // is not registered.
             e.SUBELEMENTO_STN = "05";
         },
         {}},
        {"number without modality",
         [](Empenho& e, EstadoEmpenho&) {
             // Number and modality are needed together: this case gives the number alone, the next
             // one the modality alone, and each is told which of the two is lacking.
             e.NUMEROLICI = "000012021";
             e.TPLICI.clear();
         },
         {r::kTipoLicitacao}},
        {"modality without number", [](Empenho& e, EstadoEmpenho&) { e.TPLICI = "01"; }, {r::kNumeroLicitacao}},
        {"no source detail nor STN",
         [](Empenho& e, EstadoEmpenho&) {
             // Two fields are emptied at once, and both rules are expected, the source detail
             // before the national sub-element.
             e.DETALHE_FT.clear();
             e.SUBELEMENTO_STN.clear();
         },
         {r::kDetalheFonte, r::kSubelementoStn}},
        {"100 thousand without procurement",
         [](Empenho& e, EstadoEmpenho&) { e.VALOR = Currency::fromUnits(100000); },
         {r::kValor100Mil}},
        {"a cent under 100 thousand without procurement",
         [](Empenho& e, EstadoEmpenho&) { e.VALOR = dinheiro("99999.99"); },
         {}},
        {"reference competência of element 13",
         [](Empenho& e, EstadoEmpenho&) {
             e.NDESP = "3190130000";
             // Four digits are not enough: the reference month has to be MMYYYY, so 0121 is
             // refused and 012021 in the next case accepted.
             e.MMAAFOLHA = "0121";
         },
         {r::kCompetenciaReferencia}},
        {"reference competência of element 13 given",
         [](Empenho& e, EstadoEmpenho&) {
             e.NDESP = "3190130000";
             e.MMAAFOLHA = "012021";
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        Empenho e = novo("10.00");
        EstadoEmpenho s = estado();
        c.muda(e, s);
        // The rules are called directly, with no save. They leave the appropriation's balance out:
        // 99,999.99 comes back with no rule broken although 1000.00 is free, because the balance
        // is a check of the save itself.
        EXPECT_EQ(regrasEmpenho(banco(), ContextoEmpenho::atual(), e, s), c.regras);
    }
}

// The rows the month's import refuses by the commitment's save rules, typed
// in the window: the same messages, nothing stored; each bound holds on the
// day (or the character) and refuses past it.
TEST_F(Empenhos, TheSaveRulesGiveTheImportsMessages)
{
    // Early enough for the dates of 09/02 and 10/02 used below, so that the agreement's rule is
    // what decides them and not the processing date.
    ctx().DataProcessamento = QStringLiteral("01/02/2021");
    // An agreement celebrated on 10/02 and in force to 20/02.
    banco().execute(QStringLiteral(
        "insert into TBCONVENIO (NUMERO, DT_CELEBRACAO, DT_PUBLICACAO, DT_VIRGENCIA, VALOR_CONV, VALOR_CONTRA, "
        "CONCEDENTE, CONVENENTE, OBJETIVO, JUSTIFICATIVA, SITUACAO) values ('00012021', '2021-02-10', '2021-02-10', "
        "'2021-02-20', 1000, 0, 'UNIAO', 'MUNICIPIO', 'PAVIMENTACAO', 'CONVENIO DE PAVIMENTACAO', 1)"));
    // A contract valid to 20/02.
    licitacaoRegistrada("000012021", {2021, 2, 1}, "10000.00", {2021, 2, 20});
    // The label the history rule puts at the head of its message, asterisk and final space
    // included. The complement has a label of its own, written out in its case.
    const QString historico = QStringLiteral("Historico do Empenho* ");
    // Builds the text of a required field left empty from the field's caption and the common
    // heading. The caption is read as UTF-8, since the source literal may hold accents.
    const auto obrigatorio = [](const char* legenda) {
        return msgCampoRecusado(QString::fromUtf8(legenda), kMsgCamposObrigatoriosEmpenho);
    };
    // Each bound is tried on both sides: 99 and 100 characters, 255 and 256, the day before an
    // agreement and its first day, its last day and the day after. The accepted cases come to
    // 140.00 in all, so the appropriation's 1000.00 does not run out on the way.
    const struct {
        const char* caso;
        std::function<void(Empenho&)> muda;
        QString mensagem; // empty: stored
    } casos[] = {
        {"a history of 99 characters", [](Empenho& e) { e.HISTORICO = QString(99, u'H'); }, erros({r::kHistorico})},
        {"a history of 100 characters", [](Empenho& e) { e.HISTORICO = QString(100, u'H'); }, {}},
        {"a history of 255 characters", [](Empenho& e) { e.HISTORICO = QString(255, u'H'); }, {}},
        {"a history of 256 characters", [](Empenho& e) { e.HISTORICO = QString(256, u'H'); },
         erros({regras::msgHistoricoLongo(historico, 256)})},
        {"a complement of 256 characters", [](Empenho& e) { e.COMP_HISTORICO = QString(256, u'C'); },
         erros({regras::msgHistoricoLongo(QStringLiteral("Complemento do Historico do Empenho "), 256)})},
        {"detail 0000 of a pension source", [](Empenho& e) { e.FONTE = QStringLiteral("410"); },
         erros({regras::kMsgDetalheNaoPermitidoRpps})},
        {"a pension detail of source 001", [](Empenho& e) { e.DETALHE_FT = QStringLiteral("1111"); },
         erros({regras::kMsgDetalheSoRpps})},
        {"no kind of goal", [](Empenho& e) { e.TPMETA.clear(); }, obrigatorio("Tipo de Meta*")},
        {"a kind of service not registered", [](Empenho& e) { e.TPSERVICO = 9999; }, kMsgTipoServicoNaoCadastrado},
        {"an agreement celebrated the day after",
         [](Empenho& e) {
             e.CONVENIO = QStringLiteral("00012021");
             e.DATA = QDate(2021, 2, 9);
         },
         erros({r::kConvenioCelebracao})},
        {"an agreement celebrated on the day",
         [](Empenho& e) {
             e.CONVENIO = QStringLiteral("00012021");
             e.DATA = QDate(2021, 2, 10);
         },
         {}},
        {"an agreement on its last day",
         [](Empenho& e) {
             e.CONVENIO = QStringLiteral("00012021");
             e.DATA = QDate(2021, 2, 20);
         },
         {}},
        {"an agreement the day after its last",
         [](Empenho& e) {
             e.CONVENIO = QStringLiteral("00012021");
             e.DATA = QDate(2021, 2, 21);
         },
         erros({r::kConvenioVigencia})},
        {"a contract on its last day",
         [](Empenho& e) { e = naLicitacao("000012021", "100.00", QDate(2021, 2, 20)); },
         {}},
        {"a contract the day after its last",
         [](Empenho& e) { e = naLicitacao("000012021", "100.00", QDate(2021, 2, 21)); },
         erros({msgVigenciaContrato(QStringLiteral("000012021"), QStringLiteral("01"))})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        ui.yes();
        Empenho e = novo("10.00");
        // Most cases change one field; the two contract cases replace the whole commitment by one
        // made on the procurement.
        c.muda(e);
        EstadoEmpenho s = estado();
        // Accepted cases leave their row behind, so the check below is made against the count
        // before this save and not against a fixed number.
        const int antes = quantos();
        const auto numero = GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s);
        // Whether it was stored and whether there was a message must agree: a save that stored the
        // row and still complained would fail here or on the next line.
        EXPECT_EQ(numero.has_value(), c.mensagem.isEmpty());
        EXPECT_EQ(ui.messages(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(quantos(), antes + (numero ? 1 : 0));
    }
}

// The detail of a source by the exercise: up to 2019 only "0000" of a
// pension source is refused; from 2020 the pension details go with the
// pension sources alone and the COVID-19 detail with 214 and 215.
TEST(DetalheFonteEmpenho, EachDetailOfEachSourceByTheExercise)
{
    // An empty refusal means accepted. The pair 410 with 0000 is tried in both years and is
    // refused with a different message in each, while 001 with 0000 passes in both, so the year
    // changes the rule for pension sources and not for ordinary ones.
    const struct {
        const char *fonte, *detalhe;
        int exercicio;
        QString recusa;
    } casos[] = {
        {"410", "0000", 2019, regras::kMsgDetalheZerosRpps},
        {"420", "0131", 2019, {}},
        {"001", "0000", 2019, {}},
        {"410", "0000", 2020, regras::kMsgDetalheNaoPermitidoRpps},
        {"410", "2100", 2020, regras::kMsgDetalheNaoPermitidoRpps},
        {"420", "1121", 2020, {}},
        {"001", "1111", 2020, regras::kMsgDetalheSoRpps},
        {"001", "0000", 2020, {}},
        {"001", "2100", 2021, regras::kMsgDetalheSoCovid},
        {"214", "2100", 2021, {}},
        {"215", "2100", 2021, {}},
        {"001", "", 2021, regras::kMsgInformeDetalheFonte},
    };
    // The function takes texts and a year and returns the message, so this test needs neither the
    // database nor the fixture. The three inputs are printed on failure, as there is no trace in
    // the loop.
    for (const auto& c : casos)
        EXPECT_EQ(regras::recusaDetalheFonte(QString::fromLatin1(c.fonte), QString::fromLatin1(c.detalhe), c.exercicio),
                  c.recusa)
            << c.fonte << " " << c.detalhe << " " << c.exercicio;
}

// The history's 100 characters hold for the rows of the years the window
// asks them: a row of the year before keeps a shorter one, never an empty one.
TEST_F(Empenhos, TheHistorysLengthHoldsByTheRowsYear)
{
    // The context says 2021 for the four cases, while the row's own date changes. If the rule
    // looked at the context's year, the row of 50 characters from the year before would be
    // refused.
    const regras::ContextoRegra contexto{banco(), nullptr, 2021, 2};
    // The dates are the last day without the 100-character rule and the first day with it. The
    // empty history of the earlier year shows that leaving the length free does not make the field
    // optional.
    const struct {
        QDate data;
        qsizetype tamanho;
        bool recusado;
    } casos[] = {
        {QDate(regras::kPrimeiroAnoHistoricoLongo - 1, 12, 31), 50, false},
        {QDate(regras::kPrimeiroAnoHistoricoLongo - 1, 12, 31), 0, true},
        {QDate(regras::kPrimeiroAnoHistoricoLongo, 1, 1), 99, true},
        {QDate(regras::kPrimeiroAnoHistoricoLongo, 1, 1), 100, false},
    };
    for (const auto& c : casos) {
        // Just the two fields the rule reads are given, with no commitment behind them, in the
        // form of a row that LinhaRegra wraps.
        const db::Params campos{{QStringLiteral("DATA"), c.data},
                                {QStringLiteral("HISTORICO"), QString(c.tamanho, u'H')}};
        // The rule is found by its key in the execution rules and returns a message when it
        // refuses, so having a value means refused.
        EXPECT_EQ(
            regras::conferirRegraExecucao(QStringLiteral("empenho.historico"), contexto, regras::LinhaRegra(campos))
                .has_value(),
            c.recusado)
            << c.data.toString(Qt::ISODate).toStdString() << " " << c.tamanho;
    }
}

// The save refuses, naming the element, a commitment the journal would book
// against a debt, a work or an asset that is not registered: the journal has
// no account for it. A registered row, a consortium transfer (modality 71)
// and a judgment of a sub-element that is no debt save.
TEST_F(Empenhos, TheDebtWorkOrAssetTheJournalBooksMustBeRegistered)
{
    // Written as "update or insert" with a matching key, because works and assets remain after a
    // test: a second run finds the row and updates it instead of failing on a duplicate.
    banco().execute(QStringLiteral(
        "update or insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, "
        "SITUACAO, PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR) values ('99012021', '2021-01-04', 'PAVIMENTACAO', "
        "'CENTRO', '15', '1', '1', '1', '122021', '012021', '2021-01-04', 'S', 'IMPO') matching (NUMERO)"));
    // Asset 9901 is the registered one. The cases use 9902 for one that does not exist, so no row
    // with that code may be added here.
    banco().execute(QStringLiteral(
        "update or insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, "
        "INCORPORA, OPERADOR) values (9901, 'MESA', 'SALA', '2021-01-05', '1', '012021', 10, '2021-01-05', 'S', "
        "'IMPO') matching (CODIGO)"));
    // The account the debt below points to, inserted before it because this small year has no
    // chart of accounts.
    banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values ('222110101', 'EMPRESTIMOS', 'DIVIDA', 'S', "
                                   "'C', '2018', 'N') matching (CODIGO)"));
    // A managing unit of the debt alone, taken away again at the end.
    banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11444777000161', "
                                   "'999901', '10131')"));
    // Debt 31 is the registered one, and 77 in the cases has no row. It belongs to a unit made for
    // this test, which is why both rows are taken away at the end.
    banco().execute(QStringLiteral(
        "update or insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, "
        "CONTABIL_PCASP, VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, "
        "INDICE_ATUALIZACAO, FORNECEDOR, TIPO) values (31, '999901', 'PARC-31', '2019-05-01', '2019', 'PARCELAMENTO', "
        "'222110101', 0, 0, 0, 0, 0, 0, '11222333000181', 3) matching (ID_DIVIDA)"));
    // Each case names one work, asset or debt, or none. In the last one the third and fourth
    // digits are 71, a consortium transfer, which asks for no debt although the element is 75, the
    // same that the first case refuses.
    const struct {
        const char* caso;
        const char* ndesp;
        const char* sub;
        const char* obra; // "" none
        int bem;          // 0 none
        int divida;       // 0 none
        QStringList regras;
    } casos[] = {
        {"amortisation 75 without debt", "4690750000", "099", "", 0, 0, {r::dividaNaoInformada(QStringLiteral("75"))}},
        {"amortisation 75 with a debt not registered",
         "4690750000",
         "099",
         "",
         0,
         77,
         {r::dividaNaoCadastrada(QStringLiteral("75"), 77)}},
        {"amortisation 75 with its debt", "4690750000", "099", "", 0, 31, {}},
        {"principal 71 with a debt not registered",
         "4690710000",
         "099",
         "",
         0,
         77,
         {r::dividaNaoCadastrada(QStringLiteral("71"), 77)}},
        {"judgment with a debt not registered",
         "3390910000",
         "099",
         "",
         0,
         77,
         {r::dividaNaoCadastrada(QStringLiteral("91"), 77)}},
        {"work not registered",
         "4490510000",
         "099",
         "00999999",
         0,
         0,
         {r::obraNaoCadastrada(QStringLiteral("51"), QStringLiteral("00999999"))}},
        {"work as a service not registered",
         "3390390000",
         "044",
         "00999999",
         0,
         0,
         {r::obraNaoCadastrada(QStringLiteral("39"), QStringLiteral("00999999"))}},
        {"registered work", "4490510000", "099", "99012021", 0, 0, {}},
        {"asset not registered", "4490520000", "099", "", 9902, 0, {r::bemNaoCadastrado(QStringLiteral("52"), 9902)}},
        {"real estate not registered",
         "4590610000",
         "099",
         "",
         9902,
         0,
         {r::bemNaoCadastrado(QStringLiteral("61"), 9902)}},
        {"registered asset", "4490520000", "099", "", 9901, 0, {}},
        {"consortium transfer of an amortisation", "4671750000", "099", "", 0, 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        Empenho e = novo("10.00");
        e.NDESP = QString::fromLatin1(c.ndesp);
        e.SUBELEMENTO = QString::fromLatin1(c.sub);
        // Looks at the first character of the text: an empty one means no work, so the flag and
        // the number always agree with each other.
        e.OBRA = *c.obra ? QStringLiteral("S") : QStringLiteral("N");
        e.NUMEROOBRA = QString::fromLatin1(c.obra);
        e.BENS = c.bem ? QStringLiteral("S") : QStringLiteral("N");
        // With no asset the field is left unset. Writing 0 would turn "none" into the number of an
        // asset to be looked up.
        if (c.bem)
            e.NUMEROBENS = c.bem;
        // Unset when there is none, for the same reason: 0 would be taken as the identifier of a
        // debt.
        if (c.divida)
            e.DIVIDACONSOLIDADA = c.divida;
        EstadoEmpenho s = estado();
        // The rules are asked for and nothing is saved, so the cases do not change each other's
        // starting point and no balance is needed for the natures used.
        EXPECT_EQ(regrasEmpenho(banco(), ContextoEmpenho::atual(), e, s), c.regras);
    }
    // The debt goes before the unit it belongs to.
    banco().execute(QStringLiteral("delete from TBDIVIDACONSOLIDADA where ID_DIVIDA = 31"));
    banco().execute(QStringLiteral("delete from TBEMPRESA where UND_GESTORA = '999901'"));
}

TEST_F(Empenhos, TwoWorkstationsSavingAtOnceGetDifferentNumbers)
{
    db::Database segunda;
    // A connection of its own to the same database file. Transactions of one connection in two
    // threads would not show what two workstations see of each other.
    segunda.connect(caminhoBanco());
    // The other workstation took 1000001 and has not committed yet.
    auto outra = std::make_unique<db::Transaction>(banco());
    Empenho primeiro = novo("10.00");
    primeiro.NEMP = 1000001;
    primeiro.MMAA = QStringLiteral("022021");
    primeiro.DATACAD = QDate(2021, 2, 15);
    primeiro.OPERADOR = QStringLiteral("52998224725");
    primeiro.TPLICI.clear();
    db::Query q(banco(), outra.get());
    // Runs in the open transaction, so the number 1000001 is taken in the database while other
    // connections cannot see the row yet.
    q.setSql(QStringLiteral(
        "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
        "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
        "DATACAD, ANOLOA, OPERADOR) values (1000001, '2021-02-15', '11222333000181', '02001', '04', '122', "
        "'0002', '2001', '3390300000', '001', '099', 2, 1, '1', '7', 10, 1000, 'N', 'N', '022021', "
        "'2021-02-15', '2021', '52998224725')"));
    q.exec();
    // -1 stands for a save that has not returned, 0 for one refused and a positive number for one
    // stored. The three have to differ for the check made while the thread waits.
    std::atomic<int> numero{-1};
    std::atomic<int> tentativas{0};
    std::thread estacao([&] {
        ScriptedInteraction ui;
        ui.yes();
        Empenho e = novo("10.00");
        EstadoEmpenho s = estado();
        GravacaoEmpenho g(segunda, ContextoEmpenho::atual());
        // Nothing committed is visible, so the save tries 1000001 and waits on the key the other
        // transaction holds. After the commit the number is a duplicate, and the save has to take
        // the next one instead of reporting an error.
        numero = g.gravar(e, s).value_or(0);
        tentativas = g.novasTentativas();
    });
    // Waiting on the number the other one holds.
    EXPECT_TRUE(esperarOutraConexao(banco(), QStringLiteral("insert into TBEMPENHO")));
    // Still running: it has neither failed on the taken number nor gone past it. This has to be
    // read before the commit below lets it go on.
    EXPECT_EQ(numero.load(), -1);
    // The commit must come before the join. The thread is waiting on this transaction, and joining
    // first would leave each waiting for the other.
    outra->commit();
    estacao.join();
    EXPECT_EQ(numero.load(), 1000002);
    // At least one new try, and not exactly one, since how often the save has to repeat depends on
    // the timing of the two connections.
    EXPECT_GE(tentativas.load(), 1);
    EXPECT_TRUE(lerEmpenho(banco(), 1000001));
    // Both rows are there, so the second try added a commitment and did not replace the first.
    EXPECT_TRUE(lerEmpenho(banco(), 1000002));
}

TEST_F(Empenhos, TwoWorkstationsCannotTogetherExceedTheBalance)
{
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // One result per thread, with the same meaning as before: -1 not finished, 0 refused,
    // otherwise the number.
    std::atomic<int> numeros[2] = {-1, -1};
    std::atomic<int> recusas{0};
    std::vector<std::thread> estacoes;
    // Each thread gets a connection for itself; the main thread does not use banco() again until
    // both are joined.
    db::Database* conexoes[2] = {&banco(), &segunda};
    // Both save 60 % of the 1000 free at the same moment.
    InteracaoEntreThreads ui;
    ui.yes().yes();
    // Counts the threads that are ready and serves as the starting gate for both saves.
    std::atomic<int> prontos{0};
    for (int i = 0; i < 2; ++i)
        estacoes.emplace_back([&, i] {
            // The saver, the commitment and the state are built before the gate, so that as little
            // as possible separates the two calls to gravar().
            GravacaoEmpenho g(*conexoes[i], ContextoEmpenho::atual());
            Empenho e = novo("600.00");
            EstadoEmpenho s = estado();
            ++prontos;
            // Each thread waits here until the other has arrived. Without it the first could
            // finish before the second starts, and the test would pass without any race.
            while (prontos.load() < 2)
                std::this_thread::yield();
            numeros[i] = g.gravar(e, s).value_or(0);
        });
    for (auto& t : estacoes)
        t.join();
    // A result left at -1 would not count as a refusal, so the expectation of exactly one refusal
    // also catches a thread that did not get its answer.
    for (auto& n : numeros)
        recusas += n.load() == 0 ? 1 : 0;
    // 600 + 600 is 1200 against 1000 free, so one save has to lose. Which one is left open, as it
    // depends on who takes the appropriation first.
    EXPECT_EQ(recusas.load(), 1);
    EXPECT_EQ(quantos(), 1);
    // The loser is told that the balance is short, the ordinary message, and not a database error
    // about a lock or a conflict.
    EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoFichaInsuficiente});
}

TEST_F(Empenhos, ASaveWaitsForTheOneHoldingTheAppropriation)
{
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto outra = std::make_unique<db::Transaction>(banco());
    db::Query trava(banco(), outra.get());
    // "with lock" makes Firebird lock the row itself until the transaction ends. The save is
    // expected to begin by reading the same appropriation in this way, and that makes this row the
    // place where saves queue up.
    trava.setSql(QStringLiteral("select ANOLOA from TBLOADESPESAS where SEQUENCIA = 1 with lock"));
    trava.open();
    db::Query insere(banco(), outra.get());
    // 600 of the 1000 free, stored but not committed, so the other connection cannot take it into
    // account yet.
    insere.setSql(QStringLiteral(
        "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
        "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, "
        "MMAA, DATACAD, ANOLOA, OPERADOR) values (1000001, '2021-02-15', '11222333000181', '02001', "
        "'04', '122', '0002', '2001', '3390300000', '001', '099', 2, 1, '1', '7', 600, 1000, 'N', "
        "'N', '022021', '2021-02-15', '2021', '52998224725')"));
    insere.exec();
    std::atomic<int> numero{-1};
    // Created here and used by the thread. This thread reads its messages after the join, so the
    // plain answerer without a lock is enough.
    ScriptedInteraction ui;
    ui.yes();
    std::thread estacao([&] {
        GravacaoEmpenho g(segunda, ContextoEmpenho::atual());
        Empenho e = novo("600.00");
        EstadoEmpenho s = estado();
        // The save has to read the balance after it gets the lock. Read before, it would still be
        // 1000 and another 600 would pass; read after, it is 1000 - 600 = 400 and the save is
        // refused.
        numero = g.gravar(e, s).value_or(0);
    });
    // Waits until the other connection is seen in the statement on the appropriation, so the check
    // below meets a save that is really blocked and not one that has yet to start.
    EXPECT_TRUE(esperarOutraConexao(banco(), QStringLiteral("select ANOLOA from TBLOADESPESAS")));
    EXPECT_EQ(numero.load(), -1);
    // Releases the lock and makes the 600 visible in one step, before the join for which the
    // thread needs it.
    outra->commit();
    estacao.join();
    EXPECT_EQ(numero.load(), 0);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoFichaInsuficiente});
    // The one row is the one inserted here by hand.
    EXPECT_EQ(quantos(), 1);
}

// A work or an asset and a commitment naming it, saved and deleted at the
// same moment on two workstations, in both orders: neither a commitment
// naming a row that is gone nor a row deleted under a commitment. The work
// and the asset are registered through their registers' own saves.
TEST_F(Empenhos, AWorkOrAssetIsNeverDeletedUnderACommitmentBeingSaved)
{
    // The two natures, works and equipment, need a nature row and an appropriation of their own,
    // as the fixture has none for elements 51 and 52. The 1000 on each covers the commitments of
    // 100.00 made below.
    for (const char* ndesp : {"4490510000", "4490520000"}) {
        banco().execute(
            QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values (:c, 'NATUREZA') matching (CODIGO)"),
            {{"c", QString::fromLatin1(ndesp)}});
        // The sixth character of the code tells the two apart: 4490510000 gets the sequence 11 and
        // 4490520000 the sequence 12, so they do not collide with each other or with the codes 1
        // and 4 of SetUp.
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000001', '02001', "
                           "'04', '122', '0002', '2001', :nd, '001', 1000, 1000, 'N', 'F', '2021', :seq)"),
            {{"nd", QString::fromLatin1(ndesp)}, {"seq", ndesp[5] == '1' ? 11 : 12}});
    }
    // The chart's accounts the two registers offer (this small year has no chart).
    const QString conta = QStringLiteral("123110101");
    // One account for the asset and one for the work. The registers save against these, so the
    // loop has to run before either of the two registering functions is called.
    for (const auto& [codigo, descricao] :
         {std::pair{conta, "MAQUINAS E EQUIPAMENTOS"}, std::pair{kContaObrasImportadas, "OBRAS EM ANDAMENTO"}})
        banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, "
                                       "ESCRITURACAO, NATUREZA, ANO_CRIACAO, RPPS) values (:c, :d, 'BENS', 'S', 'D', "
                                       "'2018', 'N') matching (CODIGO)"),
                        {{"c", codigo}, {"d", QString::fromLatin1(descricao)}});
    // Works and assets outlive a test here: the ones this test registers go at its end.
    int ultimaObra = 900;
    // Holds the asset register open on the row registered last. The asset's delete acts on that
    // current row, so the register has to outlive the function that fills it.
    std::unique_ptr<Registry> bens;
    QStringList obras, codigosBens;
    // Runs the clean-up in its destructor, so it happens also when an ASSERT leaves the test half
    // way. It is declared after the lists and the register it uses, and is therefore destroyed
    // before them.
    struct AoSair {
        std::function<void()> f;
        ~AoSair() { f(); }
    } limpeza{[&] {
        // The register is closed first, so it no longer holds on to a row. Then the commitments go
        // before the works and assets they name.
        bens.reset();
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        for (const QString& n : obras)
            banco().execute(QStringLiteral("delete from TBOBRA where NUMERO = :n"), {{"n", n}});
        for (const QString& n : codigosBens)
            banco().execute(QStringLiteral("delete from TBBENS where CODIGO = :n"), {{"n", n.toInt()}});
    }};
    // Registers one row through its register; its key.
    auto cadastrarObra = [&]() {
        ScriptedInteraction ui;
        ui.yes();
        // The counter is padded to four digits and followed by the year: the first call gives 0901
        // and 2021, so 09012021. Each call makes a new number, because one case can need two works
        // at once.
        const DadosObra d =
            obra(QStringLiteral("%1").arg(++ultimaObra, 4, 10, QLatin1Char('0')) + QStringLiteral("2021"),
                 QDate(2021, 2, 1), QStringLiteral("PAVIMENTACAO DA RUA A"), QStringLiteral("CENTRO"));
        EXPECT_TRUE(gravarObra(banco(), d, ModoCadastro::Incluir)) << ui.messages().join(" | ").toStdString();
        // Noted after the save for the clean-up at the end of the test.
        obras << d.NUMERO;
        return d.NUMERO;
    };
    auto cadastrarBem = [&]() {
        ScriptedInteraction ui;
        ui.yes();
        // Replaces the register of the previous asset, which is closed by this. The row it had
        // open stays in the table and is found again by its code.
        bens = std::make_unique<Registry>(registroBens());
        bens->abrir();
        // Puts the register into insertion; the fields are set after this and stored by gravar().
        // The test would have no new row to set them on if the order were changed.
        EXPECT_TRUE(bens->incluir());
        bens->definir(QStringLiteral("DESCRICAO"), QStringLiteral("RETROESCAVADEIRA"));
        bens->definir(QStringLiteral("LOTACAO"), QStringLiteral("SECRETARIA DE OBRAS"));
        bens->definir(QStringLiteral("DTAQUISICAO"), QDate(2021, 2, 1));
        bens->definir(QStringLiteral("VALOR"), dinheiro("300.00"));
        bens->definir(QStringLiteral("CONTABIL_PCASP"), conta);
        EXPECT_TRUE(bens->gravar()) << ui.messages().join(" | ").toStdString();
        // The code is not set by the test, so it is read from the register after the save. It is
        // trimmed because it is used later as a key and turned into a number.
        codigosBens << bens->valor(QStringLiteral("CODIGO")).asString().trimmed();
        return codigosBens.last();
    };
    // What differs between a work and an asset is put in functions, so that the same two orders of
    // events run for both. Deleting a work uses the key it is given, while deleting an asset
    // ignores it and takes the row open in the register, which must be the last one registered.
    const struct Caso {
        const char* caso;
        const char* ndesp;
        std::function<QString()> cadastrar;
        QString tabela, coluna;                      // the register row
        std::function<bool(const QString&)> excluir; // the register's delete, answered yes (on banco())
        std::function<QString(const QString&)> recusaSave;
        QString recusaExclusao;
    } casos[] = {
        {"work", "4490510000", cadastrarObra, QStringLiteral("TBOBRA"), QStringLiteral("NUMERO"),
         [](const QString& n) { return excluirObra(banco(), n); },
         [](const QString& n) { return r::obraNaoCadastrada(QStringLiteral("51"), n); }, kMsgObraReferenciada},
        {"asset", "4490520000", cadastrarBem, QStringLiteral("TBBENS"), QStringLiteral("CODIGO"),
         [&](const QString&) { return bens->excluir(); },
         [](const QString& n) { return r::bemNaoCadastrado(QStringLiteral("52"), n.toInt()); }, kMsgBemReferenciado},
    };
    // Three connections with fixed parts: the second saves, the third holds transactions open and
    // watches the others, and banco() registers, deletes and counts. Being declared after the
    // clean-up object, these two are closed before it deletes the rows.
    db::Database segunda, terceira;
    segunda.connect(caminhoBanco());
    terceira.connect(caminhoBanco());
    // A commitment that names the row under test, by number for a work and by code for an asset,
    // with the matching flag set. The value of 100.00 fits the appropriations inserted above.
    auto comando = [](const Caso& c, const QString& chave) {
        Empenho e = novo("100.00");
        e.NDESP = QString::fromLatin1(c.ndesp);
        if (c.tabela == u"TBOBRA") {
            e.OBRA = QStringLiteral("S");
            e.NUMEROOBRA = chave;
        } else {
            e.BENS = QStringLiteral("S");
            e.NUMEROBENS = chave.toInt();
        }
        return e;
    };
    // Counts the register's rows with this key: 1 while the work or asset exists, 0 once it is
    // deleted.
    auto linhas = [](const Caso& c, const QString& chave) {
        return banco()
            .value(QStringLiteral("select count(*) from %1 where %2 = :k").arg(c.tabela, c.coluna), {{"k", chave}})
            .asInteger();
    };
    // Counts commitments by the column that names the work or the asset. Together with linhas() it
    // shows the state that must not occur, a commitment naming a row that is gone.
    auto empenhosQueNomeiam = [](const Caso& c, const QString& chave) {
        return banco()
            .value(QStringLiteral("select count(*) from TBEMPENHO where %1 = :k")
                       .arg(c.tabela == u"TBOBRA" ? QStringLiteral("NUMEROOBRA") : QStringLiteral("NUMEROBENS")),
                   {{"k", chave}})
            .asInteger();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            // The save first: it holds the row while a third workstation
            // keeps it waiting on the number it takes; the delete, answered
            // yes meanwhile, waits on the row, then sees the commitment.
            const QString chave = c.cadastrar();
            // Takes the next number in an open transaction, to stop the save at its insert. By
            // then it has already locked the work or asset, which is the moment the delete has to
            // meet.
            auto numeroOcupado = std::make_unique<db::Transaction>(terceira);
            db::Query q(terceira, numeroOcupado.get());
            q.setSql(QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
                "DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-02-15', '11222333000181', '02001', '04', '122', "
                "'0002', '2001', '3390300000', '001', '099', 2, 1, '1', '7', 10, 1000, 'N', 'N', '022021', "
                "'2021-02-15', '2021', '52998224725')"));
            // Works out the number the save is going to try: the highest in the block of group 1
            // plus 1, or 1000001 when there is none. If it were another number, the save would not
            // wait and the scene would not come about.
            const qint64 proximo = banco()
                                       .value(QStringLiteral("select coalesce(max(NEMP), 1000000) + 1 from TBEMPENHO "
                                                             "where NEMP between 1000001 and 1999999"))
                                       .asInteger();
            q.bind(QStringLiteral("nemp"), proximo);
            q.exec();
            // One yes for the save and one for the delete, which share this answerer from two
            // threads.
            InteracaoEntreThreads ui;
            ui.yes().yes();
            std::atomic<int> numero{-1};
            std::thread salva([&] {
                GravacaoEmpenho g(segunda, ContextoEmpenho::atual());
                Empenho e = comando(c, chave);
                EstadoEmpenho s = estado();
                numero = g.gravar(e, s).value_or(0);
            });
            // The save must be waiting at its insert before the delete starts. Were the delete
            // first, this would be the other order, tested further down.
            ASSERT_TRUE(esperarOutraConexao(terceira, QStringLiteral("insert into TBEMPENHO")));
            std::atomic<int> excluiu{-1};
            // The delete runs on banco() in its own thread, so the main thread watches through the
            // third connection, which is free.
            std::thread exclui([&] { excluiu = c.excluir(chave) ? 1 : 0; });
            EXPECT_TRUE(esperarOutraConexao(terceira, c.tabela));
            // The delete has neither gone through nor refused: it waits for the row the save
            // holds.
            EXPECT_EQ(excluiu.load(), -1);
            // Frees the number without using it, so the save ends and commits. The delete then
            // gets the row, finds the commitment that names it and has to refuse.
            numeroOcupado->rollback();
            salva.join();
            exclui.join();
            // The save succeeds. The exact number is left open, as the outcome of the wait is not
            // the subject here.
            EXPECT_GT(numero.load(), 0);
            EXPECT_EQ(excluiu.load(), 0);
            // One message, from the delete. The save that was kept waiting has nothing to report.
            EXPECT_EQ(ui.messages(), QStringList{c.recusaExclusao});
            EXPECT_EQ(linhas(c, chave), 1);
            EXPECT_EQ(empenhosQueNomeiam(c, chave), 1);
        }
        for (const bool alteracao : {false, true}) {
            // The delete first (another workstation's, not yet committed):
            // a new commitment naming the row, or an alteration moving one
            // to it, waits on the row, then finds it gone and says so.
            SCOPED_TRACE(alteracao ? "alteration" : "new commitment");
            QString anterior;
            int existente = 0;
            if (alteracao) {
                anterior = c.cadastrar();
                // The commitment to be altered names another work or asset, registered just
                // before, so the alteration is a move from one existing row to the row being
                // deleted.
                existente = gravar(comando(c, anterior));
                ASSERT_GT(existente, 0);
            }
            // A second row, the one that is deleted. For assets this also moves the register to
            // it, while the earlier asset stays in the table.
            const QString chave = c.cadastrar();
            auto exclusao = std::make_unique<db::Transaction>(terceira);
            db::Query q(terceira, exclusao.get());
            q.setSql(QStringLiteral("delete from %1 where %2 = :k").arg(c.tabela, c.coluna));
            q.bind(QStringLiteral("k"), chave);
            // The statement must hit exactly the one row. With none deleted there would be no
            // lock, and the save would not wait.
            ASSERT_EQ(q.exec(), 1);
            InteracaoEntreThreads ui;
            ui.yes();
            std::atomic<int> gravou{-1};
            std::thread salva([&] {
                GravacaoEmpenho g(segunda, ContextoEmpenho::atual());
                EstadoEmpenho s = estado();
                if (alteracao) {
                    // Read through the connection that alters it. If the row were not found, an
                    // empty commitment would be passed on and the checks after the join would
                    // fail.
                    Empenho e = lerEmpenho(segunda, existente).value_or(Empenho{});
                    const Empenho outro = comando(c, chave);
                    // Both fields are copied from a commitment made for the new row. Just one of
                    // them is filled in it, the one that belongs to this case.
                    e.NUMEROOBRA = outro.NUMEROOBRA;
                    e.NUMEROBENS = outro.NUMEROBENS;
                    gravou = g.alterar(e, s) ? 1 : 0;
                } else {
                    Empenho e = comando(c, chave);
                    gravou = g.gravar(e, s).value_or(0) > 0 ? 1 : 0;
                }
            });
            EXPECT_TRUE(esperarOutraConexao(terceira, c.tabela));
            // The save has not decided yet. Reading the row without waiting would still have shown
            // it, and the commitment would have been stored for a row about to disappear.
            EXPECT_EQ(gravou.load(), -1);
            // Makes the delete final, so the waiting save finds no row when it gets its turn.
            exclusao->commit();
            salva.join();
            EXPECT_EQ(gravou.load(), 0);
            // The refusal is the ordinary rule for a row that is not registered, with its key,
            // under the heading of the collected rules. The operator sees the same text as for a
            // number typed wrong.
            EXPECT_EQ(ui.messages(), QStringList{erros({c.recusaSave(chave)})});
            EXPECT_EQ(linhas(c, chave), 0);
            EXPECT_EQ(empenhosQueNomeiam(c, chave), 0);
            if (alteracao)
                EXPECT_EQ(empenhosQueNomeiam(c, anterior), 1);
        }
    }
}

// A creditor's proposal fills only what the operator has not written: an
// empty box, or one still holding the previous creditor's proposal as it was.
TEST(HistoricoEmpenho, TheProposalNeverTakesTheOperatorsText)
{
    // The proposal last applied, from the creditor chosen before. Text in the boxes that equals it
    // was put there by the program and may be replaced.
    const HistoricoProposto anterior{QStringLiteral("SERVICOS DO CREDOR A"), QStringLiteral("CONTRATO A")};
    const HistoricoProposto novo{QStringLiteral("SERVICOS DO CREDOR B"), QStringLiteral("CONTRATO B")};
    // The two boxes are judged apart: in the fourth case the history is the operator's and stays,
    // while the complement changes. In the fifth the old proposal has been added to, and that
    // makes it the operator's text. Blanks alone count as empty.
    const struct {
        const char *historico, *complemento; // in the row when the creditor is chosen
        const char *ficaHistorico, *ficaComplemento;
    } casos[] = {
        {"", "", "SERVICOS DO CREDOR B", "CONTRATO B"},
        {"   ", "", "SERVICOS DO CREDOR B", "CONTRATO B"},
        {"SERVICOS DO CREDOR A", "CONTRATO A", "SERVICOS DO CREDOR B", "CONTRATO B"},
        {"PINTURA DA ESCOLA", "CONTRATO A", "PINTURA DA ESCOLA", "CONTRATO B"},
        {"SERVICOS DO CREDOR A - PINTURA", "NOTA 12", "SERVICOS DO CREDOR A - PINTURA", "NOTA 12"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.historico);
        Empenho e;
        e.HISTORICO = QString::fromLatin1(c.historico);
        e.COMP_HISTORICO = QString::fromLatin1(c.complemento);
        // A copy for each case, because the call also writes the new proposal into it.
        HistoricoProposto ultimo = anterior;
        aplicarHistoricoProposto(e, novo, ultimo);
        EXPECT_EQ(e.HISTORICO, QString::fromLatin1(c.ficaHistorico));
        EXPECT_EQ(e.COMP_HISTORICO, QString::fromLatin1(c.ficaComplemento));
        // The new proposal is remembered even when the box kept the operator's text, so the next
        // change of creditor is compared with the latest proposal and not with an older one.
        EXPECT_EQ(ultimo.historico, novo.historico);
    }
}

TEST_F(Empenhos, LookupRefusesAnotherWorkGroupsOrganAndAnotherYear)
{
    // Code 4 exists but belongs to the organ of another group, and 99 does not exist. Each has its
    // own message, so the operator can tell a wrong code from one he may not use.
    for (const char* codigo : {"4", "99"}) {
        SCOPED_TRACE(codigo);
        ScriptedInteraction ui;
        // Comes with organ and sub-element filled in. The checks at the end of the loop therefore
        // show that a failed lookup clears them, and no part of an earlier choice remains in the
        // commitment.
        Empenho e = novo("10.00");
        EstadoEmpenho s = estado();
        const DotacaoEscolhida d = localizarDotacao(banco(), ContextoEmpenho::atual(), e, s, BuscaDotacao::PorCodigo,
                                                    QString::fromLatin1(codigo));
        EXPECT_FALSE(d.localizada);
        // Both groups named: the organ's (03001 forms group 3) and the session's.
        EXPECT_EQ(ui.messages(),
                  QStringList{QString::fromLatin1(codigo) == u"4"
                                  ? msgGrupoOrgaoDiferente(QStringLiteral("3 - CAMARA MUNICIPAL"),
                                                           QStringLiteral("1 - SECRETARIA DE ADMINISTRACAO"))
                                  : kMsgFichaEmpenhoNaoLocalizada});
        EXPECT_TRUE(e.ORGAO.isEmpty());
        EXPECT_TRUE(e.SUBELEMENTO.isEmpty());
    }
    ScriptedInteraction ui;
    Empenho e = novo("10.00");
    // Emptied first, so that the organ found afterwards must come from the appropriation looked
    // up.
    e.ORGAO.clear();
    EstadoEmpenho s = estado();
    const DotacaoEscolhida d = localizarDotacao(banco(), ContextoEmpenho::atual(), e, s, BuscaDotacao::PorCodigo, "1");
    ASSERT_TRUE(d.localizada);
    EXPECT_EQ(e.ORGAO, QStringLiteral("02001"));
    EXPECT_EQ(d.saldoFicha, dinheiro("1000.00"));
    // The seven parts of the classification joined by hyphens, from organ to source, in the order
    // organ, function, subfunction, programme, action, nature, source.
    EXPECT_EQ(d.textoDotacao, QStringLiteral("02001-04-122-0002-2001-3390300000-001"));
    EXPECT_EQ(e.DETALHE_FT, QStringLiteral("0000"));
}

TEST_F(Empenhos, PersonnelNatureMakesTheEntityThePayrollCreditor)
{
    // An appropriation of nature 3190110000, personnel, under the sequence 9 that the lookup is
    // given.
    banco().execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000009', '02001', '04', '122', "
                       "'0002', '2001', '3190110000', '001', 500, 500, 'N', 'F', '2021', 9)"));
    // The entity has to exist as a creditor, found by its CNPJ, for the lookup to give its name.
    banco().execute(
        QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                       "values (2, 'PREFEITURA MUNICIPAL', '2', '012021', '2021-01-02', :cnpj, '52998224725')"),
        {{"cnpj", kEntidade}});
    ScriptedInteraction ui;
    Empenho e = novo("10.00");
    // Emptied so that the creditor expected below can have come from the lookup alone.
    e.FORNECEDOR.clear();
    EstadoEmpenho s = estado();
    const DotacaoEscolhida d = localizarDotacao(banco(), ContextoEmpenho::atual(), e, s, BuscaDotacao::PorCodigo, "9");
    ASSERT_TRUE(d.localizada);
    // The creditor type the message asks for stands on a line of its own.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Para Empenhar Despesas de Pessoal, o TIPO DE CREDOR deverá "
                                                        "ser: \r\rFOLHA DE PAGAMENTO. Junto com o CNPJ da Entidade.")});
    // The message informs and does not stop the lookup: the appropriation is located and the
    // fields are filled in all the same.
    EXPECT_EQ(ui.shown().front().icon, MsgIcon::Warning);
    // Changed by the lookup from the 2 of novo() to 3, the payroll type the message asks for.
    EXPECT_EQ(e.TPCREDOR, 3);
    EXPECT_EQ(e.FORNECEDOR, kEntidade);
    EXPECT_EQ(d.nomeFornecedor, QStringLiteral("PREFEITURA MUNICIPAL"));
    EXPECT_EQ(e.TPMETA, QStringLiteral("6"));
    EXPECT_TRUE(d.competenciaReferencia);
    // The need for a reference month is told twice: in the result of the lookup and in the state
    // that goes on to the save.
    EXPECT_TRUE(s.competenciaReferenciaHabilitada);
}

TEST_F(Empenhos, ScheduleControlWithoutAuthorisationRefusesEveryValue)
{
    // Turns the control on for the row the unit already has; the next statement makes sure that
    // there is also one under the entity's CNPJ.
    banco().execute(QStringLiteral("update TBEMPRESA set CONTROLE_EMPENHO = 'S' where UND_GESTORA = '201001'"));
    banco().execute(QStringLiteral("update or insert into TBEMPRESA (CNPJ, UND_GESTORA, CONTROLE_EMPENHO) "
                                   "values ('08999111000100', '201001', 'S') matching (CNPJ)"));
    ScriptedInteraction ui;
    // The smallest value there is. If even this is refused, the limit is truly zero and not merely
    // low.
    Empenho e = novo("0.01");
    EstadoEmpenho s = estado();
    const DotacaoEscolhida d = localizarDotacao(banco(), ContextoEmpenho::atual(), e, s, BuscaDotacao::PorCodigo, "1");
    ASSERT_TRUE(d.controleCronograma);
    // Control on and no authorisation row means a limit of zero, not the absence of a limit.
    EXPECT_EQ(d.limiteCronograma, Currency());
    EXPECT_FALSE(cabeNoCronograma(banco(), ContextoEmpenho::atual(), e, d));
    EXPECT_EQ(ui.messages(), QStringList{kMsgCronogramaExcedido});
    // With a limit for February the value passes up to it.
    banco().execute(
        QStringLiteral("insert into TBAUTOR_EMPENHO (UND_GESTORA, ORGAO, NDESP, TIPO_RECURSO, VALOR01, VALOR02, "
                       "VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08, VALOR09, VALOR10, VALOR11, VALOR12) "
                       "values ('201001', '02001', '33', 1, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    // Looked up again, because the earlier result keeps the limit it was read with. The
    // competência is 022021, so the limit comes from VALOR02, 100, and not from January's 0.
    const DotacaoEscolhida com =
        localizarDotacao(banco(), ContextoEmpenho::atual(), e, s, BuscaDotacao::PorCodigo, "1");
    // Exactly the limit passes and a cent more does not. The value is tested against the limit of
    // the month, not against the 1000.00 of the appropriation.
    e.VALOR = dinheiro("100.00");
    EXPECT_TRUE(cabeNoCronograma(banco(), ContextoEmpenho::atual(), e, com));
    e.VALOR = dinheiro("100.01");
    EXPECT_FALSE(cabeNoCronograma(banco(), ContextoEmpenho::atual(), e, com));
}

TEST_F(Empenhos, ContractWithAmendmentLimitsTheValue)
{
    banco().execute(
        QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, QTPROPOSTAS, "
                       "OBJETOLICI, VALOR, MMAA, DATACAD, OPERADOR) values ('000012021', '01', '201001', "
                       "'MATERIAL', '2021-01-05', 1, 2, 10000, '012021', '2021-01-05', '52998224725')"));
    // The contract of the winner: 10,000.00, valid to 30/06. The amendment inserted next adds
    // 2,000.00 and moves the end to 31/12.
    banco().execute(QStringLiteral("insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, VALOR, DATA, FORNECEDOR, "
                                   "VALOR_ANO_ANTERIOR) values ('000012021', '01', '201001', 10000, '2021-06-30', "
                                   "'11222333000181', 0)"));
    banco().execute(
        QStringLiteral("insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, "
                       "VALOR, DATACAD, OPERADOR) values ('00000001', '000012021', '01', '201001', "
                       "'11222333000181', '2021-12-31', 2000, '2021-01-05', '52998224725')"));
    // An appropriation with far more than the contract, used for the save at the end. The contract
    // is then what refuses the value and not the appropriation's balance.
    dotacaoComCodigo(2, QStringLiteral("02001"), QStringLiteral("1002"), "50000.00", QStringLiteral("002"));
    empenho(1000001, "11500.00", QStringLiteral("012021"));
    // Has no condition, so it ties the rows stored so far to the procurement. That is why it is
    // run again after the next commitment is added.
    banco().execute(
        QStringLiteral("update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '01', UND_GESTORA_LICI = '201001'"));
    auto comLicitacao = [](const char* valor) {
        Empenho e = novo(valor);
        e.NUMEROLICI = QStringLiteral("000012021");
        e.TPLICI = QStringLiteral("01");
        e.UND_GESTORA_LICI = QStringLiteral("201001");
        return e;
    };
    const auto c = contratoLicitacao(banco(), ContextoEmpenho::atual(), comLicitacao("1.00"));
    ASSERT_TRUE(c);
    // 10,000.00 of the contract plus 2,000.00 of the amendment.
    EXPECT_EQ(c->valorContrato, dinheiro("12000.00"));
    EXPECT_EQ(c->totalEmpenhado, dinheiro("11500.00"));
    // The end of the amendment, later than the contract's own 30/06.
    EXPECT_EQ(c->vigencia, QDate(2021, 12, 31));
    {
        ScriptedInteraction ui;
        // 11,500 + 600 = 12,100, which is 100 over the 12,000 of contract and amendment.
        Empenho e = comLicitacao("600.00");
        EXPECT_FALSE(valorCabeNaLicitacao(banco(), ContextoEmpenho::atual(), e));
        // A value that does not fit is taken out of the commitment, so the object has to be given
        // its value again before another try.
        EXPECT_EQ(e.VALOR, Currency());
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral(
                                     "O somatório dos EMPENHOS da licitação: 000012021 modalidade: 01\rpara o "
                                     "FORNECEDOR: O'BRIEN COMERCIO LTDA\rexcedeu o valor do contrato/aditivo!\r\r"
                                     "Valor deste Empenho: R$ 600,00\rValor Empenhado: R$ 11.500,00\r"
                                     "Valor Contrato/Aditivo: R$ 12.000,00")});
        // 11,500 + 500 = 12,000, exactly the contract: the bound itself fits.
        Empenho cabe = comLicitacao("500.00");
        EXPECT_TRUE(valorCabeNaLicitacao(banco(), ContextoEmpenho::atual(), cabe));
    }
    // Made again at the save: the contract filled up after the value was typed.
    Empenho e = comLicitacao("500.00");
    // Action and source together choose the large appropriation inserted above.
    e.ACAO = QStringLiteral("1002");
    e.FONTE = QStringLiteral("002");
    // One real more on the procurement, 11,501 in all. The 500.00 that fitted a moment ago would
    // now make 12,001.
    empenho(1000002, "1.00", QStringLiteral("022021"));
    banco().execute(
        QStringLiteral("update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '01', UND_GESTORA_LICI = '201001'"));
    ScriptedInteraction ui;
    ui.yes();
    EstadoEmpenho s = estado();
    EXPECT_FALSE(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s));
    EXPECT_EQ(ui.messages().size(), 1);
    // Refused before the confirmation is asked, so the yes that was queued is not used.
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(quantos(), 2);
    // 11,501 + 499 = 12,000, which fits. Setting the value is needed in any case, as the refusal
    // clears it.
    e.VALOR = dinheiro("499.00");
    ui.clear();
    ui.yes();
    EXPECT_EQ(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(e, s).value_or(0), 1000003);
    EXPECT_EQ(ui.messages(), QStringList());
}

// The procurement-number exit: the winners, the homologation date, the
// contract's and amendments' validity (element 92 excepted), another unit's
// procurement; and the works' budgeted value against what it has committed.
TEST_F(Empenhos, ProcurementNumberExitChecksWinnerHomologationValidityAndUnit)
{
    // A second managing unit, needed for the procurement that belongs to another unit than the
    // session's.
    banco().execute(QStringLiteral("update or insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values "
                                   "('11222333000272', 'FUNDO', '201002') matching (CNPJ)"));
    // number, unit, homologation, contract date (null: none), amendment validity (null: none)
    const struct {
        const char *numero, *unidade, *homologacao, *contrato, *aditivo;
    } licitacoes[] = {{"000012021", "201001", "2021-01-05", "2021-06-30", "2021-12-31"},
                      {"000032021", "201001", "2021-01-05", "2021-02-20", nullptr},
                      {"000042021", "201002", "2021-01-05", nullptr, nullptr},
                      {"000052021", "201001", "2021-01-05", nullptr, nullptr}}; // no winner
    for (const auto& l : licitacoes) {
        // A null pointer in the table becomes an empty db::Value and is stored as null. That gives
        // a contract without a date, for which no validity can be checked.
        const db::Params p{
            {"n", QString::fromLatin1(l.numero)},
            {"ug", QString::fromLatin1(l.unidade)},
            {"h", QDate::fromString(QString::fromLatin1(l.homologacao), Qt::ISODate)},
            {"c",
             l.contrato ? db::Value(QDate::fromString(QString::fromLatin1(l.contrato), Qt::ISODate)) : db::Value()},
            {"a", l.aditivo ? db::Value(QDate::fromString(QString::fromLatin1(l.aditivo), Qt::ISODate)) : db::Value()}};
        banco().execute(QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, "
                                       "QTPROPOSTAS, OBJETOLICI, VALOR, MMAA, DATACAD, OPERADOR) values (:n, '01', "
                                       ":ug, 'MATERIAL', :h, 1, 2, 10000, '012021', :h, '52998224725')"),
                        p);
        // This one is registered but has no winner, for the case that expects the message about
        // it.
        if (QString::fromLatin1(l.numero) == u"000052021")
            continue;
        banco().execute(QStringLiteral("insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, VALOR, DATA, "
                                       "FORNECEDOR, VALOR_ANO_ANTERIOR) values (:n, '01', :ug, 10000, :c, "
                                       "'11222333000181', 0)"),
                        p);
        if (l.aditivo)
            banco().execute(QStringLiteral("insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, "
                                           "FORNECEDOR, DATA, VALOR, DATACAD, OPERADOR) values ('00000001', :n, '01', "
                                           ":ug, '11222333000181', :a, 2000, :h, '52998224725')"),
                            p);
    }
    // Commitments of 11,500.00 on the first procurement, which leave it 10,000 + 2,000 - 11,500 =
    // 500.00. The others keep their full 10,000.00.
    empenho(1000001, "11500.00", QStringLiteral("012021"));
    banco().execute(
        QStringLiteral("update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '01', UND_GESTORA_LICI = '201001'"));

    using S = SaidaNumeroLicitacao;
    // The text is compared letter for letter with what the exit shows, so it has to change
    // together with it. Ten days are those from 10/02 to 20/02.
    const QString falta10 = QStringLiteral("Falta(am) 10 dia(as) para o prazo de vigência do Contrato/Aditivo desta "
                                           "licitaçõa vencer. Comunique ao setor responsável pelas licitações.");
    // The first procurement ends on 31/12 by its amendment, 324 days from 10/02, and gets no
    // warning. Element 92 may go on after the end of the contract: on 25/02 it is accepted and
    // told 5 days, the distance from 20/02, counted without a sign.
    const struct {
        const char *numero, *unidade, *ndesp;
        QDate data;
        S saida;
        const char* saldo;
        QStringList mensagens;
    } casos[] = {
        // Fewer than 9 characters: nothing checked.
        {"00001202", "201001", "3390300000", {2021, 2, 10}, S::SemConferencia, "0.00", {}},
        // Contract 10,000.00 + amendment 2,000.00 - 11,500.00 committed.
        {"000012021", "201001", "3390300000", {2021, 2, 10}, S::Aceita, "500.00", {}},
        {"000052021", "201001", "3390300000", {2021, 2, 10}, S::SemLicitacao, "0.00", {kMsgSemVencedor}},
        {"000012021", "201001", "3390300000", {2021, 1, 4}, S::SemLicitacao, "0.00", {kMsgAntesHomologacao}},
        {"000032021", "201001", "3390300000", {2021, 2, 10}, S::Aceita, "10000.00", {falta10}},
        {"000032021",
         "201001",
         "3390300000",
         {2021, 2, 25},
         S::Encerra,
         "10000.00",
         {kMsgVigenciaExcedida + QStringLiteral("000032021 modalidade: 01.")}},
        {"000032021",
         "201001",
         "3390920000",
         {2021, 2, 25},
         S::Aceita,
         "10000.00",
         {QString(falta10).replace(QStringLiteral("10 dia"), QStringLiteral("5 dia"))}},
        // No contract date: no validity; another unit's procurement is warned of.
        {"000042021", "201002", "3390300000", {2021, 2, 10}, S::Aceita, "10000.00", {kMsgOutraUnidadeLicitacao}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " " + c.ndesp + " " + c.data.toString().toStdString());
        ScriptedInteraction ui;
        Empenho e = novo("100.00", c.data);
        e.NDESP = QString::fromLatin1(c.ndesp);
        e.TPLICI = QStringLiteral("01");
        e.NUMEROLICI = QString::fromLatin1(c.numero);
        e.UND_GESTORA_LICI = QString::fromLatin1(c.unidade);
        // Starts at a value no case expects. The 0.00 of some cases therefore shows that the exit
        // sets the balance also when it checks nothing or finds no procurement.
        Currency saldo = dinheiro("1.00");
        EXPECT_EQ(sairNumeroLicitacao(banco(), ContextoEmpenho::atual(), e, saldo), c.saida);
        EXPECT_EQ(saldo, dinheiro(QString::fromLatin1(c.saldo)));
        EXPECT_EQ(ui.messages(), c.mensagens);
        // Falling back to no procurement means modality 09 with number and unit emptied. Leaving a
        // number there would later be read as a procurement without its modality.
        if (c.saida == S::SemLicitacao)
            EXPECT_TRUE(e.TPLICI == u"09" && e.NUMEROLICI.isEmpty() && e.UND_GESTORA_LICI.isEmpty());
    }
}

// The limit days of the procurement-number exit, each on the day before,
// the day itself and the day after: a commitment dated before the
// homologation falls back to no procurement, one dated on it or after goes
// on; one dated on the last day of the contract's validity, or of its
// amendment's when the contract has one, goes on (told it has 0 days left),
// one dated the day after ends the entry.
TEST_F(Empenhos, TheProcurementsLimitDaysHoldOnTheDayAndEndTheDayAfter)
{
    // Procurement 1: homologated on 10/02, contract valid to 20/02.
    licitacaoRegistrada("000012021", {2021, 2, 10}, "10000.00", {2021, 2, 20});
    // Procurement 2: contract valid to 05/02 only, its amendment to 20/02.
    licitacaoRegistrada("000022021", {2021, 2, 1}, "10000.00", {2021, 2, 5}, {2021, 2, 20});
    // Procurement 3: homologated on 22/02, contract valid to 31/12.
    licitacaoRegistrada("000032021", {2021, 2, 22}, "10000.00", {2021, 12, 31});
    // The warning with the number of days put in, so the cases can name the day count alone.
    const auto falta = [](int dias) {
        return QStringLiteral("Falta(am) %1 dia(as) para o prazo de vigência do Contrato/Aditivo desta licitaçõa "
                              "vencer. Comunique ao setor responsável pelas licitações.")
            .arg(dias);
    };
    // The end of the message names number and modality; the procurements of this test all have
    // modality 01.
    const auto excede = [](const char* numero) {
        return kMsgVigenciaExcedida + QString::fromLatin1(numero) + QStringLiteral(" modalidade: 01.");
    };
    using S = SaidaNumeroLicitacao;
    // The days are counted up to the end in force: for procurement 2 on 06/02 the contract ended
    // the day before, but the amendment runs to 20/02 and leaves 14. Procurement 3 ends in
    // December, too far off for a warning, so its cases show the homologation day alone.
    const struct {
        const char* numero;
        QDate data;
        S saida;
        QStringList mensagens;
    } casos[] = {
        // The homologation day.
        {"000012021", {2021, 2, 9}, S::SemLicitacao, {kMsgAntesHomologacao}},
        {"000012021", {2021, 2, 10}, S::Aceita, {falta(10)}},
        {"000012021", {2021, 2, 11}, S::Aceita, {falta(9)}},
        {"000032021", {2021, 2, 21}, S::SemLicitacao, {kMsgAntesHomologacao}},
        {"000032021", {2021, 2, 22}, S::Aceita, {}},
        {"000032021", {2021, 2, 23}, S::Aceita, {}},
        // The contract's last valid day.
        {"000012021", {2021, 2, 19}, S::Aceita, {falta(1)}},
        {"000012021", {2021, 2, 20}, S::Aceita, {falta(0)}},
        {"000012021", {2021, 2, 21}, S::Encerra, {excede("000012021")}},
        // The amendment's last valid day, past the contract's own.
        {"000022021", {2021, 2, 6}, S::Aceita, {falta(14)}},
        {"000022021", {2021, 2, 19}, S::Aceita, {falta(1)}},
        {"000022021", {2021, 2, 20}, S::Aceita, {falta(0)}},
        {"000022021", {2021, 2, 21}, S::Encerra, {excede("000022021")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " " + c.data.toString(Qt::ISODate).toStdString());
        ScriptedInteraction ui;
        Empenho e = naLicitacao(c.numero, "100.00", c.data);
        Currency saldo;
        EXPECT_EQ(sairNumeroLicitacao(banco(), ContextoEmpenho::atual(), e, saldo), c.saida);
        EXPECT_EQ(ui.messages(), c.mensagens);
        // The balance is the whole contract, as nothing is committed on it, and it is given also
        // when the exit ends the entry. With no procurement it stays at zero.
        EXPECT_EQ(saldo, c.saida == S::SemLicitacao ? Currency() : dinheiro("10000.00"));
        if (c.saida == S::SemLicitacao)
            EXPECT_TRUE(e.TPLICI == u"09" && e.NUMEROLICI.isEmpty() && e.UND_GESTORA_LICI.isEmpty());
        else
            EXPECT_EQ(e.NUMEROLICI, QString::fromLatin1(c.numero));
    }
}

// What a procurement has left ("Saldo da Licitação R$") is its contract less
// what its commitments hold net of their annulments up to the competência:
// contract 1.000,00, a commitment of 700,00 annulled by 200,00 in February
// and by 50,00 in March leaves 500,00 in February and 550,00 in March. A
// value under or at what is left fits; a cent more is refused with the
// excess message, at the value's exit and at the save.
TEST_F(Empenhos, TheProcurementsBalanceGivesBackItsAnnulments)
{
    licitacaoRegistrada("000012021", {2021, 1, 5}, "1000.00", {2021, 12, 31});
    // Saved through the real save and not inserted by hand, because the annulments below are made
    // on this commitment by number.
    ASSERT_EQ(gravar(naLicitacao("000012021", "700.00")), 1000001);
    // The annulment works with the session's date, which is set to today as dd/MM/yyyy. The
    // processing and sending dates are emptied next, so that they set no bound on the annulments
    // dated 20/02 and 05/03.
    ctx().DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    ctx().DataProcessamento.clear();
    ctx().DataEnvioTCE.clear();
    // Makes one annulment as its window does: choose the commitment, then give date and value,
    // then save. The competência is changed first, because the context below is read from the
    // session at that moment.
    const auto anular = [](const char* competencia, const QDate& data, const char* valor) {
        ctx().CompetenciaAtual = QString::fromLatin1(competencia);
        const ContextoAnulacao c = ContextoAnulacao::atual();
        ScriptedInteraction ui;
        ui.yes();
        AnulacaoEmpenho a;
        a.EMPENHO = 1000001;
        SaldosAnulacao s;
        // Choosing comes before the date and the value are set, as it prepares the annulment for
        // this commitment and may write its fields.
        ASSERT_TRUE(escolherEmpenhoAnulacao(banco(), a, true, c, s));
        a.DATA = data;
        a.VALOR = dinheiro(QString::fromLatin1(valor));
        ASSERT_TRUE(gravarAnulacao(banco(), a, true, c)) << ui.messages().join(u'|').toStdString();
    };
    anular("022021", {2021, 2, 20}, "200.00");
    anular("032021", {2021, 3, 5}, "50.00");
    // Two places are left open, the value typed and the total committed. The contract's 1.000,00
    // is the same in every case.
    const QString excesso = QStringLiteral("O somatório dos EMPENHOS da licitação: 000012021 modalidade: 01\rpara o "
                                           "FORNECEDOR: O'BRIEN COMERCIO LTDA\rexcedeu o valor do contrato/aditivo!"
                                           "\r\rValor deste Empenho: R$ %1\rValor Empenhado: R$ %2\r"
                                           "Valor Contrato/Aditivo: R$ 1.000,00");
    // In February the commitment holds 700 - 200 = 500, in March 700 - 250 = 450. That leaves 500
    // and 550 of the contract, and each is tried with a cent less, the exact sum and a cent more.
    const struct {
        const char *competencia, *saldo, *valor;
        bool cabe;
        const char* empenhado;
    } casos[] = {
        {"022021", "500.00", "499.99", true, "500,00"},  {"022021", "500.00", "500.00", true, "500,00"},
        {"022021", "500.00", "500.01", false, "500,00"}, {"032021", "550.00", "549.99", true, "450,00"},
        {"032021", "550.00", "550.00", true, "450,00"},  {"032021", "550.00", "550.01", false, "450,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.competencia) + " " + c.valor);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        // The 25th of the competência's month, taken from its first two digits. It lies after both
        // annulments, so the month of the session is what decides which of them count.
        const QDate dia = QDate(2021, QString::fromLatin1(c.competencia).left(2).toInt(), 25);
        ScriptedInteraction ui;
        Empenho e = naLicitacao("000012021", c.valor, dia);
        Currency saldo;
        EXPECT_EQ(sairNumeroLicitacao(banco(), ContextoEmpenho::atual(), e, saldo), SaidaNumeroLicitacao::Aceita);
        EXPECT_EQ(saldo, dinheiro(QString::fromLatin1(c.saldo)));
        EXPECT_EQ(valorCabeNaLicitacao(banco(), ContextoEmpenho::atual(), e), c.cabe);
        // A value that fits is kept as typed; one that does not is set to zero.
        EXPECT_EQ(e.VALOR, c.cabe ? dinheiro(QString::fromLatin1(c.valor)) : Currency());
        const QString valorTexto = dinheiro(QString::fromLatin1(c.valor)).format();
        EXPECT_EQ(ui.messages(),
                  c.cabe ? QStringList() : QStringList{excesso.arg(valorTexto, QString::fromLatin1(c.empenhado))});
    }
    // The save makes the same check: a cent over is refused, the balance itself is saved.
    ctx().CompetenciaAtual = QStringLiteral("022021");
    // The competência is back in February, where 500.00 is left although March already has another
    // annulment. The refused save leaves the one commitment, and the next one gets the number
    // right after it.
    EXPECT_EQ(gravar(naLicitacao("000012021", "500.01", {2021, 2, 25})), 0);
    EXPECT_EQ(quantos(), 1);
    EXPECT_EQ(gravar(naLicitacao("000012021", "500.00", {2021, 2, 25})), 1000002);
}

// An alteration that moves a commitment to a creditor whose contract on the
// procurement cannot take its value ends, as "&Cancelar" does, after the
// excess; a value that fits, the same creditor, or an insertion go on.
TEST_F(Empenhos, AnAlterationToACreditorWhoseContractCannotTakeItEnds)
{
    banco().execute(QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, "
                                   "QTPROPOSTAS, OBJETOLICI, VALOR, MMAA, DATACAD, OPERADOR) values ('000012021', "
                                   "'01', '201001', 'MATERIAL', '2021-01-05', 1, 2, 10000, '012021', '2021-01-05', "
                                   "'52998224725')"));
    // The contract is 1,000.00 although the procurement is worth 10,000.00. The limit per creditor
    // comes from this row and not from the procurement.
    banco().execute(QStringLiteral("insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, VALOR, DATA, FORNECEDOR, "
                                   "VALOR_ANO_ANTERIOR) values ('000012021', '01', '201001', 1000, '2021-12-31', "
                                   "'11222333000181', 0)"));
    // 700,00 of the contract's 1.000,00 committed already to that creditor.
    empenho(1000001, "700.00", QStringLiteral("012021"));
    banco().execute(
        QStringLiteral("update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '01', UND_GESTORA_LICI = '201001'"));
    // Only the start of the message is held here; its end, with the three amounts, is compared
    // apart.
    const QString excesso = QStringLiteral("O somatório dos EMPENHOS da licitação: 000012021 modalidade: 01");
    using S = SaidaNumeroLicitacao;
    // With 700 committed, 300.00 fills the contract exactly and 300.01 goes a cent over. The same
    // excess ends the alteration only when the creditor was another one before: the two last cases
    // have it too and are let through at this exit.
    const struct {
        const char* nome;
        bool inclusao;
        const char* original;
        const char* valor;
        S saida;
        int mensagens;
    } casos[] = {
        {"another creditor, past the contract", false, "00052998224725", "300.01", S::Encerra, 2},
        {"another creditor, within the contract", false, "00052998224725", "300.00", S::Aceita, 0},
        {"the same creditor", false, "11222333000181", "300.01", S::Aceita, 0},
        {"an insertion", true, "", "300.01", S::Aceita, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedInteraction ui;
        Empenho e = novo(c.valor);
        e.TPLICI = QStringLiteral("01");
        e.NUMEROLICI = QStringLiteral("000012021");
        e.UND_GESTORA_LICI = QStringLiteral("201001");
        EstadoEmpenho estado;
        // Tells an insertion from an alteration. For an insertion there is no earlier creditor, so
        // nothing was moved and the exit goes on.
        estado.inclusao = c.inclusao;
        estado.fornecedorOriginal = QString::fromLatin1(c.original);
        Currency saldo;
        // The state is an optional last argument. The other tests of this exit leave it out and
        // get the checks that do not depend on what the commitment was before.
        EXPECT_EQ(sairNumeroLicitacao(banco(), ContextoEmpenho::atual(), e, saldo, &estado), c.saida);
        // 1,000 - 700 = 300, given in the four cases, also in the one that ends the entry.
        EXPECT_EQ(saldo, dinheiro("300.00"));
        // An ASSERT, since the messages are taken by position below and a missing one would be
        // read past the end of the list.
        ASSERT_EQ(ui.messages().size(), c.mensagens) << ui.messages().join(u'|').toStdString();
        if (c.mensagens) {
            EXPECT_TRUE(ui.messages().at(0).startsWith(excesso)) << ui.messages().at(0).toStdString();
            EXPECT_TRUE(ui.messages().at(0).endsWith(
                QStringLiteral("Valor deste Empenho: R$ 300,01\rValor Empenhado: R$ 700,00\rValor Contrato/Aditivo: "
                               "R$ 1.000,00")))
                << ui.messages().at(0).toStdString();
            // The second message tells that the alteration ends, after the first has given the
            // reason.
            EXPECT_EQ(ui.messages().at(1),
                      QStringLiteral("O Sistema encerrará o processo de Alteração deste Empenho."));
        }
    }
}

// The creditor's procurements: those whose contract or newest amendment is
// in force at the processing date are told on choosing it (the legislative
// unit's apart from the others'); the modality and unit chosen fill the
// number list with what it won, homologated by the end of the month, and the
// legislative unit and the others never use each other's procurements.
TEST_F(Empenhos, TheCreditorsProcurementsAreToldListedAndKeptToTheirUnit)
{
    // number, modality, unit, homologation, winner, contract validity, amendment validity
    const struct {
        // Each row differs from the first in one respect that one of the two parts below must
        // notice: a late homologation, an ended contract with or without an amendment, another
        // unit, another winner.
        const char *numero, *tipo, *unidade, *homologacao, *vencedor, *contrato, *aditivo;
    } licitacoes[] = {
        {"000012021", "01", "201001", "2021-01-05", "11222333000181", "2021-06-30", nullptr},
        {"000022021", "01", "201001", "2021-03-10", "11222333000181", "2021-12-31", nullptr}, // after February
        {"000032021", "10", "201001", "2021-01-05", "11222333000181", "2021-01-20", "2021-05-31"},
        {"000042021", "10", "201001", "2021-01-05", "11222333000181", "2021-01-20", nullptr}, // expired
        {"000052021", "01", "101001", "2021-01-05", "11222333000181", "2021-12-31", nullptr}, // the chamber's
        {"000062021", "01", "201001", "2021-01-05", "99888777000166", "2021-12-31", nullptr}, // another's win
        {"000072021", "01", "201002", "2021-01-05", "11222333000181", "2021-12-31", nullptr}, // a fund's
    };
    // A null pointer gives a null date, used for the procurements without an amendment.
    auto data = [](const char* d) {
        return d ? db::Value(QDate::fromString(QString::fromLatin1(d), Qt::ISODate)) : db::Value();
    };
    for (const auto& l : licitacoes) {
        const db::Params p{{"n", QString::fromLatin1(l.numero)},
                           {"t", QString::fromLatin1(l.tipo)},
                           {"ug", QString::fromLatin1(l.unidade)},
                           {"h", data(l.homologacao)},
                           {"f", QString::fromLatin1(l.vencedor)},
                           {"c", data(l.contrato)},
                           {"a", data(l.aditivo)}};
        // The description is built from the number, so the list can be checked to carry the text
        // that belongs to each procurement.
        banco().execute(QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, "
                                       "QTPROPOSTAS, OBJETOLICI, VALOR, MMAA, DATACAD, OPERADOR) values (:n, :t, :ug, "
                                       "'OBJETO ' || :n, :h, 1, 2, 10000, '012021', :h, '52998224725')"),
                        p);
        banco().execute(QStringLiteral("insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, VALOR, DATA, "
                                       "FORNECEDOR, VALOR_ANO_ANTERIOR) values (:n, :t, :ug, 10000, :c, :f, 0)"),
                        p);
        if (l.aditivo)
            banco().execute(QStringLiteral("insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, "
                                           "FORNECEDOR, DATA, VALOR, DATACAD, OPERADOR) values ('00000001', :n, :t, "
                                           ":ug, :f, :a, 1000, :h, '52998224725')"),
                            p);
    }
    const auto linha = [](const char* numero, const char* tipo) {
        return QStringLiteral("Licitação: %1 Modalidade: %2").arg(QLatin1String(numero), QLatin1String(tipo));
    };
    // Told on choosing the creditor: unit, processing date, lines.
    const struct {
        const char *unidade, *processamento;
        QStringList linhas;
    } avisos[] = {
        {"201001",
         "01/02/2021",
         {linha("000012021", "01"), linha("000022021", "01"), linha("000032021", "10"), linha("000072021", "01")}},
        {"201001",
         "",
         {linha("000012021", "01"), linha("000022021", "01"), linha("000032021", "10"), linha("000042021", "10"),
          linha("000072021", "01")}},
        {"101001", "01/02/2021", {linha("000052021", "01")}},
        {"101001", "01/01/2022", {}},
    };
    // The first part tries several processing dates. The fixture's own is kept here and put back
    // before the second part, which is not about it.
    const QString processamentoAntes = ctx().DataProcessamento;
    // On 01/02 number 4 is left out, as its contract ended on 20/01, while number 3 with the same
    // contract is told because its amendment runs to 31/05. With no processing date nothing counts
    // as ended. Number 2 is told although homologated in March: this notice does not look at that.
    for (const auto& a : avisos) {
        SCOPED_TRACE(std::string(a.unidade) + " " + a.processamento);
        ctx().UnidadeGestora = QString::fromLatin1(a.unidade);
        ctx().DataProcessamento = QString::fromLatin1(a.processamento);
        ScriptedInteraction ui;
        Empenho e = novo("100.00");
        // Starts from "no procurement". When there are some to tell, the modality is emptied so
        // that the operator has to choose; when there are none, 09 stays.
        e.TPLICI = QStringLiteral("09");
        EXPECT_EQ(avisarLicitacoesDoFornecedor(banco(), ContextoEmpenho::atual(), e), !a.linhas.isEmpty());
        EXPECT_EQ(ui.messages(), a.linhas.isEmpty() ? QStringList()
                                                    : QStringList{kMsgHaLicitacoesFornecedor +
                                                                  a.linhas.join(QLatin1Char('\r')) + u'\r'});
        EXPECT_EQ(e.TPLICI, a.linhas.isEmpty() ? QStringLiteral("09") : QString());
    }
    ctx().DataProcessamento = processamentoAntes;

    // The unit of the procurement chosen: operator's unit, modality, unit
    // chosen; the outcome, the number list, the message, the unit left.
    using S = SaidaUnidadeLicitacao;
    // The number list goes by the homologation and not by the validity: number 2, homologated in
    // March, is left out in February, while number 4 is listed although its contract has ended. A
    // refused unit is replaced by the operator's own.
    const struct {
        const char *operador, *tipo, *unidade;
        S saida;
        QStringList numeros;
        QString mensagem;
        const char* unidadeDepois;
    } casos[] = {
        {"201001", "01", "201001", S::ComLicitacoes, {"000012021"}, {}, "201001"},
        {"201001", "10", "201001", S::ComLicitacoes, {"000032021", "000042021"}, {}, "201001"},
        {"201001", "01", "201002", S::ComLicitacoes, {"000072021"}, {}, "201002"},
        {"201001", "01", "101001", S::Recusada, {}, kMsgLicitacaoDaCamaraNaUnidade, "201001"},
        {"101001", "01", "201001", S::Recusada, {}, kMsgLicitacaoOutraUnidadeNaCamara, "101001"},
        {"101001", "01", "102001", S::Recusada, {}, kMsgLicitacaoOutraUnidadeNaCamara, "101001"},
        {"101001", "01", "101001", S::ComLicitacoes, {"000052021"}, {}, "101001"},
        {"201001", "02", "201001", S::SemLicitacao, {}, kMsgSemLicitacaoParaFornecedor, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.operador) + " " + c.tipo + " " + c.unidade);
        ctx().UnidadeGestora = QString::fromLatin1(c.operador);
        ScriptedInteraction ui;
        Empenho e = novo("100.00");
        e.TPLICI = QString::fromLatin1(c.tipo);
        e.UND_GESTORA_LICI = QString::fromLatin1(c.unidade);
        // A number left from an earlier choice. When the creditor has won nothing under the
        // modality it must be emptied together with it.
        e.NUMEROLICI = QStringLiteral("000099999");
        std::vector<LicitacaoDoEmpenho> lista;
        EXPECT_EQ(sairUnidadeLicitacao(banco(), ContextoEmpenho::atual(), e, lista), c.saida);
        QStringList numeros;
        for (const LicitacaoDoEmpenho& l : lista) {
            numeros << l.numero;
            // Checks that number and description of an item come from the same procurement.
            EXPECT_EQ(l.descricao, QStringLiteral("OBJETO ") + l.numero);
        }
        EXPECT_EQ(numeros, c.numeros);
        EXPECT_EQ(ui.messages(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(e.UND_GESTORA_LICI, QString::fromLatin1(c.unidadeDepois));
        if (c.saida == S::SemLicitacao)
            EXPECT_TRUE(e.TPLICI == u"09" && e.NUMEROLICI.isEmpty());
        else
            EXPECT_EQ(e.TPLICI, QString::fromLatin1(c.tipo));
    }
}

// The commitment's works list offers the works registered up to the
// competência's month, that month's own included, and none registered in a
// later month.
TEST_F(Empenhos, TheWorksListOffersTheWorksRegisteredUpToTheCompetenciasMonth)
{
    const QStringList numeros{QStringLiteral("08012021"), QStringLiteral("08022021"), QStringLiteral("08032021")};
    // Deletes the three works when the test ends, also after a failed ASSERT, because works remain
    // in the database from one test to the next.
    struct AoSair {
        QStringList numeros;
        ~AoSair()
        {
            for (const QString& n : numeros)
                banco().execute(QStringLiteral("delete from TBOBRA where NUMERO = :n"), {{"n", n}});
        }
    } limpeza{numeros};
    // The chart's account the register offers (this small year has no chart).
    banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'OBRAS EM ANDAMENTO', 'BENS', 'S', 'D', "
                                   "'2018', 'N') matching (CODIGO)"),
                    {{"c", kContaObrasImportadas}});
    // One work registered through its register in each of January, February and March.
    for (int mes = 1; mes <= 3; ++mes) {
        // The work takes its month from the session, so the competência is set before each save:
        // 012021, 022021, 032021.
        ctx().CompetenciaAtual = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + QStringLiteral("2021");
        ScriptedInteraction ui;
        ui.yes();
        ASSERT_TRUE(gravarObra(banco(),
                               obra(numeros[mes - 1], QDate(2021, mes, 10),
                                    QStringLiteral("PAVIMENTACAO DA RUA ") + QString::number(mes),
                                    QStringLiteral("BAIRRO ") + QString::number(mes)),
                               ModoCadastro::Incluir))
            << ui.messages().join(u'|').toStdString();
    }
    // Makes sure of the ground for the cases below: each work carries the month in which it was
    // registered. The rows are put in order inside the derived table, so the joined text comes out
    // by number.
    ASSERT_EQ(banco()
                  .value(QStringLiteral("select list(MMAA, ' ') from (select MMAA from TBOBRA where NUMERO starting "
                                        "with '080' order by NUMERO)"))
                  .asString(),
              QStringLiteral("012021 022021 032021"));
    // December 2020 must offer nothing. Compared as text, 122020 is greater than 012021 and would
    // offer January's work, so the month has to be compared by year first.
    const struct {
        const char* competencia;
        QStringList oferecidas;
    } casos[] = {
        {"122020", {}},
        {"012021", {"08012021 - BAIRRO 1"}},
        {"022021", {"08012021 - BAIRRO 1", "08022021 - BAIRRO 2"}},
        {"032021", {"08012021 - BAIRRO 1", "08022021 - BAIRRO 2", "08032021 - BAIRRO 3"}},
        {"122021", {"08012021 - BAIRRO 1", "08022021 - BAIRRO 2", "08032021 - BAIRRO 3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia);
        QStringList oferecidas;
        // Other tests may leave works of their own in the table. Only the numbers beginning with
        // 080 are looked at, which are the three registered here.
        for (const ItemListaEmpenho& i : listaObrasEmpenho(banco(), QString::fromLatin1(c.competencia)))
            if (i.chave.asString().startsWith(u"080"))
                oferecidas << i.texto;
        EXPECT_EQ(oferecidas, c.oferecidas);
    }
}

// An inactive national sub-element (ATIVA 'N', as a new year ships the
// "00" of a nature that has finer ones) is never offered, neither among the
// nature's own nor among those of the prefix tried when the nature has no
// active one; the save refuses it as one the nature does not offer.
TEST_F(Empenhos, AnInactiveNationalSubElementIsNeitherOfferedNorSaved)
{
    // The inactive ones have descriptions beginning with AAA, so they would stand first in a list
    // ordered by description if they were not left out.
    const struct {
        const char *ndesp, *subelemento, *descricao, *ativa;
    } linhas[] = {
        {"339030", "00", "AAA SEM DETALHAMENTO", "N"}, {"339030", "01", "COMBUSTIVEIS", "S"},
        {"339030", "02", "GAS ENGARRAFADO", "S"},      {"449052", "00", "AAA SEM DETALHAMENTO", "N"},
        {"449051", "91", "OBRAS EM ANDAMENTO", "S"},   {"449051", "99", "AAA OUTRAS OBRAS", "N"},
        {"319011", "00", "AAA SEM DETALHAMENTO", "N"},
    };
    for (const auto& l : linhas)
        banco().execute(QStringLiteral("insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) "
                                       "values (:s, :n, :d, :a, '2021')"),
                        {{"s", QString::fromLatin1(l.subelemento)},
                         {"n", QString::fromLatin1(l.ndesp)},
                         {"d", QString::fromLatin1(l.descricao)},
                         {"a", QString::fromLatin1(l.ativa)}});
    // The prefix is shortened until something active is found: 449052 finds 91 of 449051 under
    // 4490, and 319011 goes down to 3 and finds the two of 339030.
    const struct {
        const char* natureza;
        QStringList oferecidos;
    } casos[] = {
        // The nature's own active ones, by description.
        {"339030", {"01", "02"}},
        // None active of its own: those of its first four characters.
        {"449052", {"91"}},
        // None active of its own nor under "3190" or "31": those under "3".
        {"319011", {"01", "02"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.natureza);
        // The plain list of codes and the window's list are asked for separately and must agree,
        // or the window could offer a code that the other does not know.
        EXPECT_EQ(subelementosStn(banco(), QString::fromLatin1(c.natureza)), c.oferecidos);
        QStringList lista;
        for (const ItemListaEmpenho& i : listaSubelementosStnEmpenho(banco(), QString::fromLatin1(c.natureza)))
            lista << i.chave.asString();
        EXPECT_EQ(lista, c.oferecidos);
    }
    Empenho inativo = novo("10.00");
    // Code 00 exists for nature 339030 but is inactive. The save refuses it with the same rule as
    // a code that is not in the list at all.
    inativo.SUBELEMENTO_STN = QStringLiteral("00");
    ScriptedInteraction ui;
    ui.yes();
    EstadoEmpenho s = estado();
    EXPECT_FALSE(GravacaoEmpenho(banco(), ContextoEmpenho::atual()).gravar(inativo, s));
    EXPECT_EQ(ui.messages(), QStringList{erros({r::kSubelementoStn})});
    EXPECT_EQ(quantos(), 0);
    Empenho ativo = novo("10.00");
    // An active code of the same nature is stored, so the refusal before came from the inactive
    // mark and not from the list being there.
    ativo.SUBELEMENTO_STN = QStringLiteral("02");
    EXPECT_EQ(gravar(ativo), 1000001);
}

TEST_F(Empenhos, AWorkBeyondItsBudgetedValueIsWarned)
{
    // VLEMPANT holds what earlier years committed on the work. It is taken off the budgeted value
    // before this year's commitments are compared.
    banco().execute(QStringLiteral(
        "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
        "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR, VLORCADO, VLEMPANT) values ('00012021', '2021-01-10', "
        "'ESCOLA', 'RUA A', '01', '1', '1', '1', '120', '012021', '2021-01-10', 'S', '52998224725', 1000, 200)"));
    empenho(1000001, "500.00", QStringLiteral("012021"));
    banco().execute(QStringLiteral("update TBEMPENHO set NUMEROOBRA = '00012021'"));
    // Gives back 100.00 of the 500.00 committed. Without it a new 400.00 would make 900 and be
    // warned of; with it the sum is 800, exactly what is left.
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("012021"));
    // Budgeted 1,000.00 - 200.00 of earlier years = 800.00; committed 500.00 - 100.00 = 400.00.
    for (const auto& [valor, cabe] : {std::pair{"400.00", true}, std::pair{"400.01", false}}) {
        ScriptedInteraction ui;
        Empenho e = novo(valor);
        e.NUMEROOBRA = QStringLiteral("00012021");
        // The check answers whether the value fits and shows the two amounts, budget left and
        // committed, when it does not.
        EXPECT_EQ(obraCabeNoOrcado(banco(), e), cabe) << valor;
        EXPECT_EQ(ui.messages(),
                  cabe ? QStringList{}
                       : QStringList{kMsgObraExcedeOrcado + QStringLiteral("800,00\rValor Empenhado R$ 400,00")});
    }
}

TEST_F(Empenhos, ValueExitOffersASupplementationAndWatchesTheLimitWithoutProcurement)
{
    ScriptedInteraction ui;
    Empenho e = novo("600.00");
    EstadoEmpenho s = estado();
    // Looked up once and used in both halves: the exit changes the balance in this object when a
    // supplementation is made.
    DotacaoEscolhida d = localizarDotacao(banco(), ContextoEmpenho::atual(), e, s, BuscaDotacao::PorCodigo, "1");
    // Beyond the balance: the question, and the balance read again after the decree.
    e.VALOR = dinheiro("1000.01");
    int decretos = 0;
    ui.yes();
    // The callback stands for the window in which the decree is entered. It runs after the yes,
    // and the exit then reads the balance again from the database.
    EXPECT_EQ(sairValorEmpenho(banco(), ContextoEmpenho::atual(), e, s, d,
                               [&] {
                                   ++decretos;
                                   // A supplementation of 500.00 to appropriation 1, dated in the
                                   // current month so that the new balance counts it.
                                   decreto("1", "S", "500.00", QDate(2021, 2, 1), "022021");
                               }),
              SaidaValor::VoltaAoValor);
    EXPECT_EQ(decretos, 1);
    // 1,000 + 500 = 1,500, so the value of 1,000.01 would now fit. The exit still sends the
    // operator back to the value, to be confirmed against the new balance.
    EXPECT_EQ(d.saldoFicha, dinheiro("1500.00"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoDotacaoInsuficiente});
    EXPECT_EQ(ui.questions(), QStringList{kMsgDesejaSuplementar});
    // 49,500.00 already committed without procurement: 600.00 passes the
    // limit, which is said and the value kept.
    ui.clear();
    // Given directly in the state instead of being committed row by row: 49,500 + 600 = 50,100.
    s.totalSemLicitacao = dinheiro("49500.00");
    e.VALOR = dinheiro("600.00");
    // This limit is told and the entry goes on. It differs from the 100,000.00 without
    // procurement, which the rules of the save refuse.
    EXPECT_EQ(sairValorEmpenho(banco(), ContextoEmpenho::atual(), e, s, d, {}), SaidaValor::Segue);
    EXPECT_EQ(ui.messages(), QStringList{kMsgExcedeu50});
    EXPECT_EQ(e.VALOR, dinheiro("600.00"));
}

TEST_F(Empenhos, HistoryProposalAndCopyFollowThePermission)
{
    empenho(1000007, "1.00", QStringLiteral("012021"));
    // A history of two lines. The proposal is expected to join them with one space, while the copy
    // further down keeps the line break as it was stored.
    banco().execute(QStringLiteral("update TBEMPENHO set HISTORICO = :h"),
                    {{"h", QStringLiteral("LINHA UM\r\nLINHA DOIS")}});
    EXPECT_EQ(historicoProposto(banco(), ContextoEmpenho::atual(), QStringLiteral("11222333000181")).historico,
              QStringLiteral("LINHA UM LINHA DOIS"));
    {
        ScriptedInteraction ui;
        // Two answers for two calls. The first holds more than a number and must find no
        // commitment: put into the statement as it stands, its condition would match any row.
        ui.type(QStringLiteral("1000007 or 1=1")).type(QStringLiteral("1000007"));
        Empenho e = novo("1.00");
        EXPECT_FALSE(copiarHistorico(banco(), ContextoEmpenho::atual(), e));
        EXPECT_EQ(ui.messages(), QStringList{kMsgEmpenhoNaoLocalizado});
        EXPECT_TRUE(copiarHistorico(banco(), ContextoEmpenho::atual(), e));
        EXPECT_EQ(e.HISTORICO, QStringLiteral("LINHA UM\r\nLINHA DOIS"));
    }
    // Without the permission the proposal no longer shows the text of an earlier commitment but
    // the standard one.
    ctx().PermissaoOperador = 0;
    EXPECT_EQ(historicoProposto(banco(), ContextoEmpenho::atual(), QStringLiteral("11222333000181")).historico,
              kHistoricoPadrao);
    ScriptedInteraction ui;
    Empenho e = novo("1.00");
    EXPECT_FALSE(copiarHistorico(banco(), ContextoEmpenho::atual(), e));
    // Refused before the number is asked for, so the operator is not led to type something that
    // would not be used.
    EXPECT_TRUE(ui.prompts().isEmpty());
}

} // namespace

} // namespace tavrin::test
