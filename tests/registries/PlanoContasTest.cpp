// The chart of accounts: the code of a new account, the checks of a save,
// the fontes kept by movements, the revenue code of a revenue account, the
// all-or-nothing delete and the side records.
#include "BancoRegistros.h"
#include "PlanoReferencia.h"

#include "TempProgramFolder.h"

#include "db/Query.h"
#include "db/Script.h"

#include "registries/CadastrarReceitaInexistente.h"
#include "registries/LigacoesConta.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasCadastros.h"
#include "registries/RegrasGravacao.h"
#include "registries/RegrasReceitas.h"
#include "shell/CriacaoBancoAno.h"

#include <QFile>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Holds each test to a small known chart in the 2021 exercise: SetUp trims the shared database to
// six accounts and two revenue codes and sets the session's day. The helpers then build a
// GravacaoConta that passes the checks of a save, so a test spoils one field and knows which rule
// must answer. Saves and deletes go through gravarConta and excluirConta with their answers
// scripted in ui_ beforehand, and the tests then compare the recorded messages and the rows left
// in the tables. An answer has to be queued before the call that asks for it.
class PlanoContas : public BancoRegistros {
protected:
    // The base SetUp runs first because the statements below need its database and session.
    // Whatever a test adds to these tables is removed here at the start of the next one, so the
    // tests can run in any order.
    void SetUp() override
    {
        BancoRegistros::SetUp();
        // The rows that name an account are deleted before the accounts themselves. Codes 10, 11,
        // 20, 30, 40 and 50 stay, which is why later tests count 6 accounts as the untouched
        // chart. The last statement strips those six of bank codes and NREC, so they can never
        // collide with a bank account or a revenue code a test saves.
        for (const char* sql :
             {"delete from TBTPPAGO", "delete from TBRETENCAO_UG", "delete from TBMOVEXERCANT",
              "delete from TBRECEITACONTA", "delete from TBPCONTAS where CODIGO not in (10, 11, 20, 30, 40, 50)",
              "update TBPCONTAS set BANCO = null, AGENCIA = null, CONTA = null, TIPO_CC = null, NREC = null"})
            banco().execute(QString::fromLatin1(sql));
        // Only these two codes, and only in the default version, survive. A test that saves
        // another code therefore starts with no row for it in any version, and counts in TBRECEITA
        // can be exact.
        banco().execute("delete from TBRECEITA where CODIGO not in ('1112500000', '1321000000') or VERSAO <> :v",
                        {{"v", kVersaoReceitaPadrao}});
        // A day inside the 2021 exercise, so a save registers the account on the day itself unless
        // a test moves the session elsewhere.
        ctx().DataSessao = QStringLiteral("15/01/2021");
        // Bank accounts and the chart account of the revenue accounts the budget lacks.
        carregarPlanoReferencia(banco(), {"1111", "113819900"});
        // The lowest code that accepts entries (ESCRITURACAO 'S') under 1111. The order by makes
        // the choice the same on every run. It has to come after the reference accounts are
        // loaded, since it reads them.
        pcasp_ = banco()
                     .value("select first 1 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' "
                            "and CODIGO starting with '1111' order by CODIGO")
                     .asString();
    }

    // A bank account that passes every check of a save. The defaults give the same bank, agency
    // and number each time, so two of them in one managing unit collide: a test that needs several
    // passes its own number or another work group.
    GravacaoConta bancaria(const QString& conta = QStringLiteral("000000012345"), int grupo = 1)
    {
        // The four parts are the mode, the account, the fontes ticked for it and the converter
        // typed by the user. An empty converter leaves the choice of the code to the save, which
        // writes it back into g.conta.CODIGO.
        GravacaoConta g{ModoConta::Inclusao, novaConta(banco()), {"001", "002"}, std::nullopt};
        g.conta.DESCRICAO = QStringLiteral("BANCO DO BRASIL - FPM");
        g.conta.CONTABIL_PCASP = pcasp_;
        g.conta.GRUPOPCASP = QStringLiteral("10100");
        g.conta.BANCO = QStringLiteral("001");
        g.conta.AGENCIA = QStringLiteral("001230");
        g.conta.CONTA = conta;
        g.conta.GRUPO_CONTA = grupo;
        return g;
    }

    // A revenue account made from the bank account above by taking away what only a bank account
    // has. The PCASP account and group stay, because a revenue account is checked for them too.
    // The code in nrec is not checked here, so a test can pass a bad one.
    GravacaoConta receita(const QString& nrec)
    {
        GravacaoConta g = bancaria();
        // Fontes, kind of current account, bank codes and work group are all emptied together with
        // the change of TIPOCONTA to "2". What is left at fault, if anything, is then the revenue
        // code alone.
        g.fontesUsadas.clear();
        g.conta.TIPOCONTA = QStringLiteral("2");
        g.conta.TIPO_CC.reset();
        g.conta.BANCO.clear();
        g.conta.AGENCIA.clear();
        g.conta.CONTA.clear();
        g.conta.GRUPO_CONTA.reset();
        g.conta.NREC = nrec;
        g.conta.DESCRICAO = QStringLiteral("RECEITA NOVA");
        return g;
    }

    // Puts an account straight into the table, past gravarConta and its checks and questions. That
    // lets a test occupy any code it wants, gaps included, without scripting an answer.
    static void contaSimples(int codigo)
    {
        // The code is also used as COD_EXERCANT, as a save does. The row is of kind 3 and has no
        // bank codes, so it takes up a code without ever counting as a repeated bank account.
        banco().execute(
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT) values (:c, '1', 'X', "
            "'S', 0, '0', '1', '3', 0, '2021-01-01', '0', '012021', 0, '52998224725', :c)",
            {{"c", codigo}});
    }

    // An account of the chart that accepts entries, read once per test in SetUp and used by
    // bancaria() and, through it, by receita().
    QString pcasp_;
};

// The rules of a stored account, as every road reads them: the kinds of
// the window's radio group, and a bank account's codes of exactly 3, 6 and
// 12 characters (zeros at the left); another kind keeps no bank codes.
TEST_F(PlanoContas, StoredAccountRules)
{
    // An empty regra marks a row that must pass; the others name the rule, the column and the
    // message expected. Each refused bank row has one code at fault, so the column shows which
    // code was checked. "0012-3" has the right six characters and fails for its dash, while "12"
    // has good characters and fails for its width: the two faults give different messages.
    const struct {
        const char *tipo, *banco, *agencia, *conta, *regra, *coluna;
        QString mensagem;
    } casos[] = {
        {"1", "001", "001234", "000000012345", "", "", {}},
        {"1", "1", "001234", "000000012345", "conta.banco-agencia-conta", "BANCO", kMsgZerosAEsquerda},
        {"1", "0001", "001234", "000000012345", "conta.banco-agencia-conta", "BANCO", kMsgZerosAEsquerda},
        {"1", "001", "12", "000000012345", "conta.banco-agencia-conta", "AGENCIA", kMsgZerosAEsquerda},
        {"1", "001", "001234", "00000012345", "conta.banco-agencia-conta", "CONTA", kMsgZerosAEsquerda},
        // Digits and capital letters only (a check digit "X"), each code at its width.
        {"1", "001", "00123X", "00000001234X", "", "", {}},
        {"1", "0a1", "001234", "000000012345", "conta.banco-agencia-conta", "BANCO",
         msgCodigoBancarioCaracteres(QStringLiteral("BANCO"), QStringLiteral("0a1"))},
        {"1", "001", "0012-3", "000000012345", "conta.banco-agencia-conta", "AGENCIA",
         msgCodigoBancarioCaracteres(QStringLiteral("AGÊNCIA"), QStringLiteral("0012-3"))},
        {"1", "001", "001234", "00000001234x", "conta.banco-agencia-conta", "CONTA",
         msgCodigoBancarioCaracteres(QStringLiteral("CONTA"), QStringLiteral("00000001234x"))},
        {"2", "", "", "", "", "", {}},
        {"7", "", "", "", "", "", {}},
        {"9", "", "", "", "conta.tipo", "TIPOCONTA", msgTipoContaInvalido(QStringLiteral("9"))},
        {"0", "", "", "", "conta.tipo", "TIPOCONTA", msgTipoContaInvalido(QStringLiteral("0"))},
    };
    for (const auto& c : casos) {
        // The row is handed over as plain column values, without a GravacaoConta. This tests the
        // stored-row rules by themselves, apart from the window's save, which words and groups its
        // refusals differently.
        const db::Params linha{{"TIPOCONTA", QString::fromLatin1(c.tipo)},
                               {"BANCO", QString::fromLatin1(c.banco)},
                               {"AGENCIA", QString::fromLatin1(c.agencia)},
                               {"CONTA", QString::fromLatin1(c.conta)}};
        const auto falha = regras::conferirRegras(regras::regrasCadastros(), QStringLiteral("TBPCONTAS"),
                                                  regras::ContextoRegra{banco()}, regras::LinhaRegra(linha));
        SCOPED_TRACE(std::string(c.tipo) + " " + c.banco + " " + c.agencia + " " + c.conta);
        // A row that must pass has no failure to look into, so the loop moves on before falha is
        // dereferenced.
        if (!*c.regra) {
            EXPECT_FALSE(falha);
            continue;
        }
        // An ASSERT and not an EXPECT, because the lines below read through falha and must not run
        // when it is empty.
        ASSERT_TRUE(falha);
        EXPECT_EQ(falha->regra, QString::fromLatin1(c.regra));
        EXPECT_EQ(falha->coluna, QString::fromLatin1(c.coluna));
        EXPECT_EQ(falha->mensagem, c.mensagem);
    }
}

TEST_F(PlanoContas, NewAccountTakesTheFirstFreeCode)
{
    // The code is the lowest gap, not the highest plus one: with 1, 2 and 4 in use the answer is
    // 3, with 1, 2 and 3 it is 4, and with none it is 1.
    struct {
        std::vector<int> usados;
        int esperado;
    } casos[] = {{{}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3}, 4}};
    for (const auto& c : casos) {
        // Codes under 10 are cleared for each round, while the six standing accounts from 10 up
        // remain. They show that higher codes in use do not push the new code up.
        banco().execute("delete from TBPCONTAS where CODIGO < 10");
        for (int codigo : c.usados)
            contaSimples(codigo);
        EXPECT_EQ(proximoCodigoConta(banco()), c.esperado);
    }
    // Through a save: 1, 2 and 4 in use, the new account gets 3 with its fontes.
    banco().execute("delete from TBPCONTAS where CODIGO = 3");
    // The last round left 1, 2 and 3, and 3 has just been deleted, so 3 is the lowest free code
    // the save can take. The checks below also show that COD_EXERCANT follows the code and that
    // MMAA takes the session's month, 012021.
    GravacaoConta g = bancaria();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    EXPECT_EQ(g.conta.CODIGO, 3);
    EXPECT_EQ(contar("select COD_EXERCANT from TBPCONTAS where CODIGO = 3"), 3);
    EXPECT_EQ(fontesDaConta(banco(), 3), (QStringList{"001", "002"}));
    EXPECT_EQ(banco().value("select MMAA from TBPCONTAS where CODIGO = 3").asString(), "012021");
}

// An account saved while the session's day lies outside the exercise is
// registered inside it, in the competência's month: on its last day for a
// day after the exercise, on its first for a day before it; a day of the
// exercise stands, the year's first and last days included.
TEST_F(PlanoContas, AnAccountSavedOnADayOutsideTheExerciseIsRegisteredInItsMonth)
{
    // The month comes from the competência and only the side from the session's day. For
    // 10/03/2026 with 032021 the day is past the exercise, so March's last day is taken,
    // 31/03/2021; for 28/12/2020 with 052021 it is before it, so 01/05/2021. The last row keeps
    // 15/06/2021 though the competência is March, because that day lies in the exercise.
    const struct {
        const char *sessao, *competencia, *datacad;
    } casos[] = {
        {"01/01/2022", "122021", "31/12/2021"}, {"31/12/2021", "122021", "31/12/2021"},
        {"10/03/2026", "032021", "31/03/2021"}, {"31/12/2020", "012021", "01/01/2021"},
        {"01/01/2021", "012021", "01/01/2021"}, {"28/12/2020", "052021", "01/05/2021"},
        {"15/06/2021", "032021", "15/06/2021"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sessao) + " " + c.competencia);
        ctx().DataSessao = QString::fromLatin1(c.sessao);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        // Each round saves one more account and none is deleted, so the number must differ or the
        // second save would be refused as repeated. The counter is padded to four digits after
        // eight zeros: 1 gives "000000000001", the twelve characters a bank account needs.
        GravacaoConta g = bancaria(QStringLiteral("00000000%1").arg(++n, 4, 10, QLatin1Char('0')));
        ui_.clear();
        ui_.yes();
        // On a refusal the recorded messages are printed, which tells which check failed. The
        // ASSERT stops the test, since without a save there is no code to look up below.
        ASSERT_TRUE(gravarConta(banco(), g)) << ui_.messages().join(u'|').toStdString();
        EXPECT_EQ(banco()
                      .value("select DATACAD from TBPCONTAS where CODIGO = :c", {{"c", g.conta.CODIGO}})
                      .asDate()
                      .toString(QStringLiteral("dd/MM/yyyy")),
                  QString::fromLatin1(c.datacad));
    }
}

TEST_F(PlanoContas, TypedConverterAlreadyUsedWritesNothing)
{
    // Takes code 2 before the save asks for it, which brings the chart from 6 accounts to 7. The
    // count after the refusal must still be 7.
    contaSimples(2);
    GravacaoConta g = bancaria();
    // The typed converter is text with zeros at the left and is compared as a number: "00002" is
    // code 2. One that is taken is refused with a message of its own, without the heading of the
    // list of corrections, and the save does not fall back on the next free code.
    g.conversor = QStringLiteral("00002");
    ui_.yes();
    EXPECT_FALSE(gravarConta(banco(), g));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgConversorCadastrado});
    EXPECT_EQ(contar("select count(*) from TBPCONTAS"), 7);
    EXPECT_EQ(contar("select count(*) from TBTPPAGO"), 0);
    // "00000" (or not a number) means 1.
    g.conversor = QStringLiteral("00000");
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    EXPECT_EQ(g.conta.CODIGO, 1);
}

TEST_F(PlanoContas, BankAccountNeedsLeadingZerosAndIsUniquePerManagingUnit)
{
    // Five characters where twelve are needed. No answer is scripted, and the empty list of
    // questions shows that the checks come before the save asks for confirmation.
    GravacaoConta curta = bancaria(QStringLiteral("12345"));
    EXPECT_FALSE(gravarConta(banco(), curta));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes + kMsgZerosAEsquerda + "\r"});
    EXPECT_EQ(ui_.questions(), QStringList{});

    GravacaoConta primeira = bancaria();
    // Clearing drops the earlier warnings. The tests compare the whole list of messages, so a
    // warning left from a previous save would make the next comparison fail.
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), primeira));
    // Same bank, agency, number and kind in the same managing unit.
    GravacaoConta repetida = bancaria();
    // No yes is queued for this save: a repeated account is refused by the checks, before any
    // question.
    ui_.clear();
    EXPECT_FALSE(gravarConta(banco(), repetida));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes + kMsgContaBancariaRepetidaInclusao + "\r"});
    // In another unit (group 3, unit 301001) it is accepted.
    GravacaoConta outraUnidade = bancaria(QStringLiteral("000000012345"), 3);
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(gravarConta(banco(), outraUnidade));
    // Altering the first account does not collide with itself.
    GravacaoConta alteracao{ModoConta::Alteracao, *lerConta(banco(), primeira.conta.CODIGO), {"001"}, std::nullopt};
    alteracao.conta.DESCRICAO = QStringLiteral("BB FPM");
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(gravarConta(banco(), alteracao));
    EXPECT_EQ(
        banco().value("select DESCRICAO from TBPCONTAS where CODIGO = :c", {{"c", primeira.conta.CODIGO}}).asString(),
        "BB FPM");
}

TEST_F(PlanoContas, AFailingStepLeavesTheChartAsItWas)
{
    // A fonte code the column cannot hold fails the last step of the save.
    GravacaoConta g = bancaria();
    // The good fonte stands before the bad one, so by the time "ABCDE" fails the account and the
    // first fonte may already have been written. Finding 6 accounts and no row in TBTPPAGO proves
    // that the whole save was undone, not just its last step.
    g.fontesUsadas = {"001", "ABCDE"};
    ui_.yes();
    EXPECT_FALSE(gravarConta(banco(), g));
    ASSERT_EQ(ui_.messages().size(), 1);
    EXPECT_EQ(contar("select count(*) from TBPCONTAS"), 6);
    EXPECT_EQ(contar("select count(*) from TBTPPAGO"), 0);

    g.fontesUsadas = {"001"};
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    // The same failure on an existing account. Both the description and the fontes are changed, so
    // the two checks at the end show that the old description and the old list {"001"} come back
    // together.
    GravacaoConta alteracao{ModoConta::Alteracao, *lerConta(banco(), g.conta.CODIGO), {"002", "ABCDE"}, std::nullopt};
    alteracao.conta.DESCRICAO = QStringLiteral("OUTRA DESCRICAO");
    ui_.clear();
    ui_.yes();
    EXPECT_FALSE(gravarConta(banco(), alteracao));
    EXPECT_EQ(lerConta(banco(), g.conta.CODIGO)->DESCRICAO, "BANCO DO BRASIL - FPM");
    EXPECT_EQ(fontesDaConta(banco(), g.conta.CODIGO), QStringList{"001"});
}

TEST_F(PlanoContas, EveryFailedCheckIsListedInOneWarning)
{
    // A new account with nothing filled in but a description of two characters, one short of the
    // minimum. The kind of current account is emptied because a new account already brings one.
    GravacaoConta g{ModoConta::Inclusao, novaConta(banco()), {}, std::nullopt};
    g.conta.TIPO_CC.reset();
    g.conta.DESCRICAO = QStringLiteral("AB");
    EXPECT_FALSE(gravarConta(banco(), g));
    // The order of the list is part of the test: the messages are joined in the order of the
    // checks, parted by "\r" and with one more at the end. A new check, or one moved, changes this
    // text. The message about zeros appears because blank bank codes do not have their widths
    // either.
    const QStringList falhas{kMsgInformeTipoContaBancaria, kMsgInformeGrupoConta,   kMsgInformeDescricao,
                             kMsgSelecioneContaPcasp,      kMsgSelecioneGrupoPcasp, kMsgZerosAEsquerda,
                             kMsgInformeTipoContaCorrente, kMsgInformeFontes};
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes + falhas.join("\r") + "\r"});
}

// Each of the chart's save rules is the window's own refusal: the row
// typed with one value at fault is refused with the rule's message alone,
// the one the month's import gives, and nothing is written.
TEST_F(PlanoContas, EachAccountRuleIsTheWindowsRefusal)
{
    // A valid extra-budget account for the rows below. With eight-digit SAGRES codes and a year
    // already in place, it passes both with EXTRAORC 1 and with 4, the value for which the year of
    // the restos is required, so each row spoils just one field.
    const auto extra = [this](int extraorc) {
        GravacaoConta g = receita({});
        g.conta.TIPOCONTA = QStringLiteral("6");
        g.conta.EXTRAORC = extraorc;
        g.conta.SAGRESREC = g.conta.SAGRESDESP = QStringLiteral("10000016");
        g.conta.ANO_RP = QStringLiteral("2020");
        return g;
    };
    // Each account is built by a function called inside the loop, not when the table is made, so
    // novaConta reads the chart as it stands in that round. An empty message marks a row that must
    // be saved.
    const struct {
        const char* caso;
        std::function<GravacaoConta()> conta;
        QString mensagem;
    } casos[] = {
        {"described AB",
         [this] {
             auto g = bancaria();
             g.conta.DESCRICAO = "AB";
             return g;
         },
         kMsgInformeDescricao},
        {"described ABC (accepted)",
         [this] {
             auto g = bancaria();
             g.conta.DESCRICAO = "ABC";
             return g;
         },
         {}},
        {"without its PCASP account",
         [this] {
             auto g = bancaria();
             g.conta.CONTABIL_PCASP.clear();
             return g;
         },
         kMsgSelecioneContaPcasp},
        {"without its PCASP group",
         [this] {
             auto g = bancaria();
             g.conta.GRUPOPCASP.clear();
             return g;
         },
         kMsgSelecioneGrupoPcasp},
        {"a bank account without its work group",
         [this] {
             auto g = bancaria();
             g.conta.GRUPO_CONTA.reset();
             return g;
         },
         kMsgInformeGrupoConta},
        // The window keeps a code's digits and letters only, then holds it to its width.
        {"a bank account numbered 0000-0012345", [this] { return bancaria(QStringLiteral("0000-0012345")); },
         kMsgZerosAEsquerda},
        {"a revenue account of NREC 123", [this] { return receita(QStringLiteral("123")); }, kMsgInformeCodigoReceita},
        {"an extra-budget account of SAGRESREC 123",
         [&extra] {
             auto g = extra(1);
             g.conta.SAGRESREC = "123";
             return g;
         },
         kMsgInformeCodigosExtra},
        {"a restos account without its year",
         [&extra] {
             auto g = extra(4);
             g.conta.ANO_RP = "20";
             return g;
         },
         kMsgInformeAnoRP},
        {"RPEXERCICIO X",
         [this] {
             auto g = bancaria();
             g.conta.RPEXERCICIO = "X";
             return g;
         },
         msgContaEmpenhosAPagar(QStringLiteral("X"))},
    };
    // The count is taken before the save, and a yes is queued in every round, so a row that should
    // be refused cannot pass for refused merely because nobody confirmed it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int antes = contar("select count(*) from TBPCONTAS");
        GravacaoConta g = c.conta();
        ui_.clear();
        ui_.yes();
        EXPECT_EQ(gravarConta(banco(), g), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty()) {
            // The accepted account is removed again, its fontes first. Left in place, its bank,
            // agency and number would make the bank rows after it fail as repeated accounts as
            // well, giving two messages where one is expected.
            banco().execute("delete from TBTPPAGO");
            banco().execute("delete from TBPCONTAS where CODIGO = :c", {{"c", g.conta.CODIGO}});
            continue;
        }
        EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes + c.mensagem + "\r"});
        EXPECT_EQ(contar("select count(*) from TBPCONTAS"), antes);
    }
}

TEST_F(PlanoContas, FonteWithMovementsStaysWhenTakenOutOfTheList)
{
    // Saved with fontes 001 and 002. The movement below uses only 002, so the two differ in
    // nothing but having a movement.
    GravacaoConta g = bancaria();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    Caixa mov;
    mov.codConta = g.conta.CODIGO;
    mov.tpPago = QStringLiteral("002");
    caixa(mov);
    // The new list names 003 alone. 001 has no movement and goes, 002 has one and stays although
    // it was taken out, and 003 comes in, which gives 002 and 003.
    GravacaoConta alteracao{ModoConta::Alteracao, *lerConta(banco(), g.conta.CODIGO), {"003"}, std::nullopt};
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), alteracao));
    EXPECT_EQ(fontesDaConta(banco(), g.conta.CODIGO), (QStringList{"002", "003"}));
}

TEST_F(PlanoContas, RevenueAccountCreatesItsRevenueOnce)
{
    // Registers the nature named by the first eight digits of 1718999900 as one that accepts
    // entries. Without it the save below would be refused for lack of an STN nature.
    banco().execute("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                    "values ('17189999', 'OUTRA', 'S', '2021') matching (CODIGO)");
    GravacaoConta g = receita(QStringLiteral("1718999900"));
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1718999900' and VERSAO = :v and ACEITA = 'S' "
                     "and COVID19 = '0' and CODIGOTCE = '1718999900' and CODIGOSTN = '17189999'",
                     {{"v", kVersaoReceitaPadrao}}),
              1);
    EXPECT_EQ(contar("select count(*) from TBLOARECEITA where CODIGO = '1718999900' and UND_GESTORA = '201001' "
                     "and FONTE = '001' and TIPO_LANC = 1 and ANOLOA = '2021' and VL_PROPOSTA = 0"),
              1);
    // The second call for the same code and version adds nothing, not even a budget row for the
    // other fonte, 002. The call can therefore be repeated freely.
    CadastrarReceitaInexistente(banco(), "1718999900", "OUTRA", "002");
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1718999900'"), 1);
    EXPECT_EQ(contar("select count(*) from TBLOARECEITA where CODIGO = '1718999900'"), 1);
    // A deduction gets a valid deduction kind; another version a row of its own.
    CadastrarReceitaInexistente(banco(), "9111250000", "DEDUCAO", "001");
    EXPECT_EQ(contar("select TIPO_LANC from TBLOARECEITA where CODIGO = '9111250000'"), 5);
    // A revenue is known by code and version together, so under version 1 the code gets a second
    // row in TBRECEITA. The budget row already there is enough, and TBLOARECEITA still has one.
    ctx().VersaoReceita = QStringLiteral("1");
    CadastrarReceitaInexistente(banco(), "1718999900", "OUTRA", "001");
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1718999900'"), 2);
    EXPECT_EQ(contar("select count(*) from TBLOARECEITA where CODIGO = '1718999900'"), 1);
}

// A revenue account's code takes the STN nature the receipts and the
// journal classify it by, in the version in use: a code of that version
// keeps its own; a code only the next LOA's structure holds comes in with
// the nature it has there; a code no version holds with the analytic nature
// its first eight digits name. A code with none (its first eight digits only
// a level of the national list), or one of the version in use left untied
// (even when another version ties it), is refused naming it and where to tie
// it, and nothing is written: the code stays untied.
TEST_F(PlanoContas, ARevenueAccountsCodeTakesItsStnNatureOrIsRefusedNamingIt)
{
    // Version 2 stands for the structure in use and version 3 for the next LOA's. The natures are
    // written first so that the codes tied to them, and those looked up by their first eight
    // digits, find them.
    for (const char* sql : {
             "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
             "values ('16210201', 'TRANSPORTE', 'S', '2021') matching (CODIGO)",
             "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
             "values ('16319901', 'SAUDE', 'S', '2021') matching (CODIGO)",
             "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
             "values ('17180101', 'NIVEL', 'N', '2021') matching (CODIGO)",
             "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1621020100', 'TRANSPORTE', "
             "'16210201', 3)",
             "insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1699990100', 'OUTROS SERVICOS', 2)",
             // Untied in the version in use, tied in the next LOA's.
             "insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1699990200', 'OUTROS SERVICOS', 2)",
             "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1699990200', 'SAUDE', "
             "'16319901', 3)",
         })
        banco().execute(QString::fromLatin1(sql));
    // One row for each way to a nature. 1112500000 has its own in the version in use; 1621020100
    // brings 16210201 from version 3; 1631990100 is in no version and takes 16319901 from its
    // first eight digits. 17180101 is marked 'N', so 1718010100 gets none, and the last two exist
    // in version 2 without a nature, which a tie in version 3 does not make up for.
    const struct {
        const char* codigo;
        const char* stn; // nullptr: refused
    } casos[] = {
        {"1112500000", "1118011101"}, {"1621020100", "16210201"}, {"1631990100", "16319901"},
        {"1718010100", nullptr},      {"1699990100", nullptr},    {"1699990200", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const db::Params p{{"c", QString::fromLatin1(c.codigo)}, {"v", kVersaoReceitaPadrao}};
        // Counted beforehand because the refused codes differ: 1718010100 has no row in the
        // version in use and the two 16999 codes have one each. A refusal must leave that number
        // as it was.
        const int receitasAntes = contar("select count(*) from TBRECEITA where CODIGO = :c and VERSAO = :v", p);
        GravacaoConta g = receita(QString::fromLatin1(c.codigo));
        ui_.clear();
        if (c.stn) {
            ui_.yes();
            ASSERT_TRUE(gravarConta(banco(), g)) << ui_.messages().join(u'|').toStdString();
            EXPECT_EQ(banco().value("select CODIGOSTN from TBRECEITA where CODIGO = :c and VERSAO = :v", p).asString(),
                      QString::fromLatin1(c.stn));
            EXPECT_EQ(contar("select count(*) from TBPCONTAS where NREC = :c", p), 1);
        } else {
            EXPECT_FALSE(gravarConta(banco(), g));
            EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes +
                                                  msgReceitaSemNaturezaStn(QString::fromLatin1(c.codigo), 2) + "\r"});
            // The refusal comes with the other checks, before the save asks anything, so no answer
            // is scripted on this side.
            EXPECT_TRUE(ui_.questions().isEmpty());
            EXPECT_EQ(contar("select count(*) from TBPCONTAS where NREC = :c", p), 0);
            EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = :c and VERSAO = :v", p), receitasAntes);
            EXPECT_EQ(contar("select count(*) from TBLOARECEITA where CODIGO = :c", p), 0);
            EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = :c and VERSAO = :v and CODIGOSTN is "
                             "not null",
                             p),
                      0);
        }
    }
    EXPECT_TRUE(msgReceitaSemNaturezaStn("1718010100", 2).contains(u"1718010100"));
    EXPECT_TRUE(msgReceitaSemNaturezaStn("1718010100", 2).contains(u"\"Receita Orçamentária\""));
}

TEST_F(PlanoContas, RepeatedRevenueCodeNeedsAYes)
{
    // The first use of the code needs a single yes, the confirmation of the save. From the second
    // on there is one more question, about the repeated code.
    GravacaoConta primeira = receita(QStringLiteral("1112500000"));
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), primeira));
    GravacaoConta segunda = receita(QStringLiteral("1112500000"));
    ui_.clear();
    // A no to the repeated code becomes a failed check and is listed in the warning like any
    // other, so the save stops before its own confirmation.
    ui_.no();
    EXPECT_FALSE(gravarConta(banco(), segunda));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes + kMsgOutroCodigoReceita + "\r"});
    ui_.clear();
    // Two answers in order: one accepts the repeated code, the other confirms the save. The same
    // object is used again, since the refused save wrote nothing.
    ui_.yes().yes();
    EXPECT_TRUE(gravarConta(banco(), segunda));
}

TEST_F(PlanoContas, DeleteIsAllOrNothing)
{
    GravacaoConta g = bancaria();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    const int codigo = g.conta.CODIGO;
    // Side records in three tables: the two fontes the save wrote, a retention unit and a
    // MOVEXERCANT row. Each refused delete below must leave exactly 2, 1 and 1 of them.
    banco().execute("insert into TBRETENCAO_UG (PCONTAS, UND_GESTORA) values (:c, '201001')", {{"c", codigo}});
    banco().execute("insert into TBMOVEXERCANT (CODIGO, PCONTAS, MMAA, TIPO) values (1, :c, '012021', 1)",
                    {{"c", codigo}});
    // Referred to only as the counterpart of a transfer.
    Caixa mov;
    // The movement belongs to account 10 and names the new account only in chave. The delete has
    // to look at both columns, or this transfer would lose its other side.
    mov.codConta = 10;
    mov.chave = codigo;
    caixa(mov);
    ui_.clear();
    ui_.yes();
    EXPECT_FALSE(excluirConta(banco(), codigo));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgContaComReferenciaFinanceiro});
    const db::Params p{{"c", codigo}};
    EXPECT_EQ(contar("select count(*) from TBPCONTAS where CODIGO = :c", p), 1);
    EXPECT_EQ(contar("select count(*) from TBTPPAGO where PCONTAS = :c", p), 2);
    EXPECT_EQ(contar("select count(*) from TBRETENCAO_UG where PCONTAS = :c", p), 1);
    EXPECT_EQ(contar("select count(*) from TBMOVEXERCANT where PCONTAS = :c", p), 1);

    // With the movement gone, the check on the cash records passes and the delete goes on to the
    // database.
    banco().execute("delete from TBCAIXA");
    // A reference the database itself refuses: the side rows stay with the account.
    banco().executeRaw("create table TESTE_REF_CONTA (CONTA integer references TBPCONTAS (CODIGO))");
    banco().execute("insert into TESTE_REF_CONTA (CONTA) values (:c)", p);
    ui_.clear();
    ui_.yes();
    EXPECT_FALSE(excluirConta(banco(), codigo));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgContaComReferencia});
    EXPECT_EQ(contar("select count(*) from TBTPPAGO where PCONTAS = :c", p), 2);
    EXPECT_EQ(contar("select count(*) from TBRETENCAO_UG where PCONTAS = :c", p), 1);
    EXPECT_EQ(contar("select count(*) from TBMOVEXERCANT where PCONTAS = :c", p), 1);
    // Dropping the table takes the reference away; with it in place the last delete could not
    // succeed.
    banco().executeRaw("drop table TESTE_REF_CONTA");

    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(excluirConta(banco(), codigo));
    EXPECT_EQ(contar("select count(*) from TBPCONTAS where CODIGO = :c", p), 0);
    EXPECT_EQ(contar("select count(*) from TBMOVEXERCANT where PCONTAS = :c", p), 0);
}

// An account without movements is still kept while a reconciliation item,
// a bank-statement line or an asset names it; its side rows stay with it.
TEST_F(PlanoContas, AnAccountNamedByAReconciliationAStatementLineOrAnAssetStays)
{
    GravacaoConta g = bancaria();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    const int codigo = g.conta.CODIGO;
    const db::Params p{{"c", codigo}};
    // Each statement adds one row that names the account, in a column called PCONTAS or CODCONTA.
    // None of them is a cash movement, so the message is the general one about references.
    const char* const referencias[] = {
        "insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, VALOR, MMAA, DATACAD, OPERADOR) "
        "values (1, :c, 'D', 'CHEQUE NAO COMPENSADO', '2021-01-31', 50, '012021', '2021-01-31', '52998224725')",
        "insert into TBCONFCONCILIACAO (CODCONTA, DOCUMENTO, MMAA, VALOR, DATA) values (:c, '123', '012021', 50, "
        "'2021-01-20')",
        "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, INCORPORA, "
        "OPERADOR, PCONTAS) values (900, 'BEM', 'SEDE', '2021-01-05', '1', '012021', 10, '2021-01-05', 'S', "
        "'52998224725', :c)",
    };
    // The row is removed at the end of each round, so that every refusal has a single cause. Of
    // the assets only number 900, added here, is deleted. After the last round nothing names the
    // account and the delete goes through.
    for (const char* sql : referencias) {
        SCOPED_TRACE(sql);
        banco().execute(QString::fromLatin1(sql), p);
        ui_.clear();
        ui_.yes();
        EXPECT_FALSE(excluirConta(banco(), codigo));
        EXPECT_EQ(ui_.messages(), QStringList{kMsgContaComReferencia});
        EXPECT_EQ(contar("select count(*) from TBPCONTAS where CODIGO = :c", p), 1);
        EXPECT_EQ(contar("select count(*) from TBTPPAGO where PCONTAS = :c", p), 2);
        for (const char* t :
             {"delete from TBCONCILIACAO", "delete from TBCONFCONCILIACAO", "delete from TBBENS where CODIGO = 900"})
            banco().execute(QString::fromLatin1(t));
    }
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(excluirConta(banco(), codigo));
    EXPECT_EQ(contar("select count(*) from TBPCONTAS where CODIGO = :c", p), 0);
}

TEST_F(PlanoContas, SearchesBindTheTypedText)
{
    // A description with an apostrophe, doubled here because it sits inside an SQL text. Typed in
    // the search as O'BRIEN it must be bound as a value: joined into the statement, it would end
    // the text early and the query would not open.
    banco().execute("update TBPCONTAS set DESCRICAO = 'CAIXA O''BRIEN', CONTA = '000000099887' where CODIGO = 11");
    db::Query q(banco());
    q.setSql(kSqlContasPorDescricao);
    q.bind(parametrosBusca("O'BRIEN"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("CODIGO").asInt(), 11);
    q.setSql(kSqlContasPorNumero);
    // Ten of the twelve characters of 000000099887 are typed, so the search by number finds an
    // account from the start of its number.
    q.bind(parametrosBusca("0000000998"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    // Nothing is asserted about the rows; opening each list is enough to show that its SQL is
    // valid against the real tables.
    for (auto s : {SelecaoContas::Todas, SelecaoContas::Bancarias, SelecaoContas::ExtraOrcamentarias,
                   SelecaoContas::Receita, SelecaoContas::Transferencia, SelecaoContas::RestosAPagar}) {
        q.setSql(sqlListaContas(s));
        EXPECT_NO_THROW(q.open());
    }
}

TEST_F(PlanoContas, MissingRevenueAccountsOfTheBudgetAreCreated)
{
    // Two revenues budgeted for unit 201001, neither with an account in the chart, since SetUp
    // emptied every NREC.
    for (const char* codigo : {"1112500000", "1321000000"})
        banco().execute("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) "
                        "values (:c, '2021', '201001', '001', 1, :v)",
                        {{"c", QString::fromLatin1(codigo)}, {"v", kVersaoReceitaPadrao}});
    // Code 1 is taken, so the two new accounts must get 2 and 3, in the order of their revenue
    // codes. A second run finds both accounts and creates none.
    contaSimples(1);
    EXPECT_EQ(CriarContasReceitaLOA(banco()), 2);
    EXPECT_EQ(banco().value("select NREC from TBPCONTAS where CODIGO = 2").asString(), "1112500000");
    EXPECT_EQ(banco().value("select NREC from TBPCONTAS where CODIGO = 3").asString(), "1321000000");
    EXPECT_EQ(CriarContasReceitaLOA(banco()), 0);
    // Offered to a bank account of group 1 until linked.
    auto oferecidas = receitasOferecidas(banco(), 10, 1);
    ASSERT_EQ(oferecidas.size(), 2);
    ui_.yes();
    // The link takes the revenue off the offer, from 2 to 1. Account 30 of group 3 is offered
    // nothing, because the budget rows belong to unit 201001 and that group works for 301001.
    EXPECT_TRUE(relacionarReceita(banco(), 10, oferecidas.first()));
    EXPECT_EQ(receitasOferecidas(banco(), 10, 1).size(), 1);
    EXPECT_TRUE(receitasOferecidas(banco(), 30, 3).isEmpty());
}

// A revenue's link to a bank account stays while the account holds a
// receipt of that revenue; a receipt of it in another account, or of
// another revenue in this one, does not hold it.
TEST_F(PlanoContas, ARevenueLinkStaysWhileTheAccountHoldsAReceiptOfIt)
{
    // The link tested is always account 10 with 1112500000. The first receipt matches both, and
    // each of the others differs in just one of them, so a check that looked at only the account
    // or only the revenue would fail a row.
    const struct {
        const char* nome;
        int conta;
        const char* receita;
        bool fica;
    } casos[] = {
        {"receipt in the account", 10, "1112500000", true},
        {"receipt in another account", 11, "1112500000", false},
        {"another revenue in the account", 10, "1321000000", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Receipts and links are rebuilt each round, because the receipt of the round before could
        // still hold the link and a released link is already gone.
        banco().execute("delete from TBCAIXA");
        banco().execute("delete from TBRECEITACONTA");
        banco().execute("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) "
                        "values (10, '1112500000', '2021', '201001')");
        Caixa receita;
        receita.codConta = c.conta;
        receita.codReceita = QString::fromLatin1(c.receita);
        caixa(receita);
        ui_.clear();
        ui_.yes();
        // The call returns true when the link was removed, the opposite of fica. A removal gives
        // no message, and a refusal gives one and leaves the row.
        EXPECT_EQ(excluirRelacionamentoReceita(banco(), 10, "1112500000", "2021", "201001"), !c.fica);
        EXPECT_EQ(ui_.messages(), c.fica ? QStringList{kMsgRelacionamentoComLancamento} : QStringList{});
        EXPECT_EQ(contar("select count(*) from TBRECEITACONTA where CONTA = 10"), c.fica ? 1 : 0);
    }
}

TEST_F(PlanoContas, RetentionUnitsAndFonteSwitches)
{
    // The units come as the window lists them, code and name, and only the code before the dash is
    // kept. Each call replaces the earlier units: an empty list removes them all and gives the
    // warning, which the first call did not.
    gravarRetencaoUG(banco(), 50, {"201001 - PREFEITURA", "301001 - CAMARA"});
    EXPECT_EQ(unidadesDaRetencao(banco(), 50), (QStringList{"201001", "301001"}));
    gravarRetencaoUG(banco(), 50, {});
    EXPECT_TRUE(unidadesDaRetencao(banco(), 50).isEmpty());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgRetencaoSemUG});

    banco().execute("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S')");
    banco().execute("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '002', 'S')");
    // The first list holds the fontes to switch off and the second, empty here, those to leave
    // active. Both rows start as 'S' and end as 'N'.
    gravarAtivacaoFontes(banco(), 10, {"001 - RECURSOS ORDINARIOS", "002 - MDE"}, {});
    EXPECT_EQ(contar("select count(*) from TBTPPAGO where PCONTAS = 10 and ATIVA = 'N'"), 2);
}

} // namespace

TEST_F(PlanoContas, FonteLockRefusesAWrongOrEmptyAnswer)
{
    const QDate dia(2021, 3, 7);
    // An empty resposta has two meanings: for a bank account the user cancels the question, and
    // for kind 2 no question is expected at all.
    struct {
        const char* tipo;
        std::optional<QString> resposta;
        bool libera;
        QString mensagem;
    } casos[] = {
        {"2", std::nullopt, false, kMsgAtivacaoSoBancaria},
        {"1", QString(), false, kMsgSenhaFontesInvalida},
        {"1", QStringLiteral("08"), false, kMsgSenhaFontesInvalida},
        {"1", std::nullopt, false, kMsgSenhaFontesInvalida}, // cancelled
        {"1", QStringLiteral("07xyz"), true, QString()},
    };
    for (const auto& c : casos) {
        ui_.clear();
        // An answer is scripted only for a bank account. Any other kind is refused with its own
        // message before anything is asked.
        if (QString::fromLatin1(c.tipo) == "1") {
            if (c.resposta)
                ui_.type(*c.resposta);
            else
                ui_.cancel();
        }
        EXPECT_EQ(liberarFontes(QString::fromLatin1(c.tipo), dia), c.libera) << c.tipo;
        EXPECT_EQ(ui_.messages(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    }
    // The window lists a fonte outside the active ones by its code alone.
    banco().execute("delete from TBFONTE where VERSAO = 1 and CODIGO = '001'");
    // The fonte is written anew so that its description is known, whatever the base held. 099 is
    // linked to the account below without being among the active fontes, so it has no name to show
    // after its code.
    banco().execute("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS ORDINARIOS', 'S', 1)");
    banco().execute("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S')");
    banco().execute("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '099', 'N')");
    const QList<FonteConta> fontes = fontesParaAtivacao(banco(), 10);
    ASSERT_EQ(fontes.size(), 2);
    EXPECT_EQ(fontes[0].rotulo, "001 - RECURSOS ORDINARIOS");
    EXPECT_TRUE(fontes[0].ativa);
    EXPECT_EQ(fontes[1].rotulo, "099");
    EXPECT_FALSE(fontes[1].ativa);
}

TEST_F(PlanoContas, TypeRules)
{
    // A bank account changed to a revenue account gives its fontes back to
    // the available list; its tbTPPago rows stay.
    GravacaoConta g = bancaria();
    ui_.yes();
    ASSERT_TRUE(gravarConta(banco(), g));
    GravacaoConta alteracao{ModoConta::Alteracao, *lerConta(banco(), g.conta.CODIGO), {"001", "002"}, std::nullopt};
    alteracao.conta.TIPOCONTA = QStringLiteral("2");
    // Applying the kind changes both arguments: it empties the fields the new kind does not have
    // and clears the list of fontes. What it returns tells the window which fields to open, so it
    // has to run before the fields of the new kind are filled in.
    const CamposConta campos = aplicarTipoConta(alteracao.conta, false, alteracao.fontesUsadas);
    EXPECT_TRUE(alteracao.fontesUsadas.isEmpty());
    EXPECT_FALSE(campos.bancaria);
    EXPECT_FALSE(alteracao.conta.GRUPO_CONTA.has_value());
    alteracao.conta.NREC = QStringLiteral("1112500000");
    ui_.clear();
    ui_.yes();
    // The list of fontes is empty by now, yet the save does not treat that as an order to remove
    // the stored ones: 001 and 002 stay in TBTPPAGO.
    ASSERT_TRUE(gravarConta(banco(), alteracao));
    EXPECT_EQ(fontesDaConta(banco(), g.conta.CODIGO), (QStringList{"001", "002"}));
    EXPECT_FALSE(lerConta(banco(), g.conta.CODIGO)->TIPO_CC.has_value());

    // An extra-budget account cannot be "Não é Extraorçamentária".
    ContaPlano extra = novaConta(banco());
    extra.TIPOCONTA = QStringLiteral("5");
    QStringList semFontes;
    // Called with true, it also sets the starting values of the kind: EXTRAORC 1 and NS "2" for
    // kind 5.
    aplicarTipoConta(extra, true, semFontes);
    EXPECT_EQ(extra.EXTRAORC, 1);
    EXPECT_EQ(extra.NS, "2");
    ui_.clear();
    // A refused value leaves the account as it was, so EXTRAORC remains 1 and is not 0 even for a
    // moment the window could save.
    EXPECT_FALSE(aceitarExtraOrcamentaria(extra, 0));
    EXPECT_EQ(extra.EXTRAORC, 1);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgExtraDiferenteDeZero});
    // The value 4 is accepted, and applying the kind again, now with false, opens the field for
    // the year of the restos, which a save requires for that value.
    EXPECT_TRUE(aceitarExtraOrcamentaria(extra, 4));
    EXPECT_TRUE(aplicarTipoConta(extra, false, semFontes).anoRP);
}

TEST_F(PlanoContas, RetentionTypeOnlyInRioGrandeDoNorte)
{
    // The revenue codes saved below need their STN nature, as any revenue account does.
    banco().execute("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                    "values ('17189999', 'OUTRA', 'S', '2021') matching (CODIGO)");
    banco().execute("delete from TBTIPO_RETENCAO");
    banco().execute("insert into TBTIPO_RETENCAO (CODIGO, DESCRICAO, UF) values (4, 'PENSAO', 'RN')");
    banco().execute("insert into TBTIPO_RETENCAO (CODIGO, DESCRICAO, UF) values (6, 'SINDICATO', 'RN')");
    // The stored type is not the number chosen in RETENCAO: 1 becomes 2, 2 becomes 1, 3 stays 3
    // and 4 becomes 5. Without a retention, or in another state, the column stays null.
    struct {
        const char* estado;
        const char* retencao;
        std::optional<int> tipo;
    } casos[] = {
        {"ESTADO DA PARAIBA", "1", std::nullopt},  {"ESTADO DO RIO GRANDE DO NORTE", "0", std::nullopt},
        {"ESTADO DO RIO GRANDE DO NORTE", "1", 2}, {"ESTADO DO RIO GRANDE DO NORTE", "2", 1},
        {"ESTADO DO RIO GRANDE DO NORTE", "3", 3}, {"ESTADO DO RIO GRANDE DO NORTE", "4", 5},
        {"ESTADO DO RIO GRANDE DO NORTE", "5", 6}, // picked: the second of the state's own types
    };
    int n = 0;
    for (const auto& c : casos) {
        ctx().TituloEstado = QString::fromUtf8(c.estado);
        // A new code each round, 1718999901, 1718999902 and so on. A repeated one would bring a
        // second question that no answer is scripted for, and all of them share the eight digits
        // of the nature registered above.
        GravacaoConta g = receita(QStringLiteral("17189999%1").arg(++n, 2, 10, QLatin1Char('0')));
        g.conta.RETENCAO = QString::fromLatin1(c.retencao);
        ui_.clear();
        // Only retention 5 asks the user to pick a type. The choice is counted from zero, so 1 is
        // the second of the types 4 and 6, which gives 6.
        if (QString::fromLatin1(c.retencao) == "5")
            ui_.choose(1);
        ui_.yes();
        ASSERT_TRUE(gravarConta(banco(), g));
        EXPECT_EQ(lerConta(banco(), g.conta.CODIGO)->TIPO_RETENCAO, c.tipo) << c.retencao;
    }
    // The session outlives the test, so the state's title is emptied and the next test does not
    // inherit Rio Grande do Norte's rule.
    ctx().TituloEstado.clear();
}

// The group proposed for an account: the power of the work group that holds
// it (a bank account's own, else the session's), then the kind of account,
// among the groups a new year ships.
TEST_F(PlanoContas, TheProposedGroupIsThePowerOfTheWorkGroupAndTheKindOfAccount)
{
    // Read from the reference script itself and not typed here, so the codes expected below are
    // checked against the groups that are really shipped.
    QFile grupos(sourceDir() + QStringLiteral("/sql/referencia/TBGRUPOPCASP.sql"));
    ASSERT_TRUE(grupos.open(QIODevice::ReadOnly));
    db::runScriptLines(banco(), QString::fromUtf8(grupos.readAll()));
    // Organs that tie work group 7 to power '1' and group 8 to power '2'. Group 9 is left without
    // an organ here, for the case that falls to the executive.
    for (const char* sql : {"update or insert into TBORGAO (CODIGO, DESCR, PODER, GRUPO_CONT, AUTARQUIA) "
                            "values ('07001', 'CAMARA MUNICIPAL', '1', 7, 'N') matching (CODIGO)",
                            "update or insert into TBORGAO (CODIGO, DESCR, PODER, GRUPO_CONT, AUTARQUIA) "
                            "values ('08001', 'SECRETARIA DE FINANCAS', '2', 8, 'N') matching (CODIGO)"})
        banco().execute(QString::fromLatin1(sql));
    const struct {
        const char* tipo;
        int extraorc;
        std::optional<int> grupoConta;
        int grupoSessao;
        const char* esperado;
    } casos[] = {
        {"1", 0, 7, 8, "10100"},            // the chamber's bank account, whatever the session
        {"1", 0, 8, 7, "20100"},            // the executive's
        {"1", 0, 9, 7, "20100"},            // a work group of no organ of the legislature
        {"2", 0, std::nullopt, 8, "20500"}, // budget revenue, as the upgrade files it
        {"2", 0, std::nullopt, 7, "10500"},
        {"3", 0, std::nullopt, 8, "20300"},
        {"4", 0, std::nullopt, 8, "20400"},
        {"5", 1, std::nullopt, 7, "10600"},
        {"6", 1, std::nullopt, 8, "20700"},
        {"6", 4, std::nullopt, 8, "20800"}, // restos a pagar
        {"7", 0, std::nullopt, 7, "10900"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tipo) + "/" + std::to_string(caso.extraorc));
        ContaPlano c = novaConta(banco());
        c.TIPOCONTA = QString::fromLatin1(caso.tipo);
        c.EXTRAORC = caso.extraorc;
        c.GRUPO_CONTA = caso.grupoConta;
        EXPECT_EQ(grupoPcaspProposto(banco(), c, caso.grupoSessao), QString::fromLatin1(caso.esperado));
    }

    // A new proposal replaces the one before; the group the user chose stays.
    ContaPlano c = novaConta(banco());
    c.GRUPO_CONTA = 8;
    // Remembers the last group proposed, and must be kept from one call to the next. The account's
    // group is replaced only while it still equals this value: 20100 gives way to 10100, but
    // 10200, set by hand, differs from the remembered 10100 and stays.
    QString proposto;
    proporGrupoPcasp(banco(), c, proposto, 8);
    EXPECT_EQ(c.GRUPOPCASP, "20100");
    c.GRUPO_CONTA = 7;
    proporGrupoPcasp(banco(), c, proposto, 8);
    EXPECT_EQ(c.GRUPOPCASP, "10100");
    c.GRUPOPCASP = QStringLiteral("10200");
    c.GRUPO_CONTA = 8;
    proporGrupoPcasp(banco(), c, proposto, 8);
    EXPECT_EQ(c.GRUPOPCASP, "10200");
    // A group the year does not register is not proposed.
    banco().execute("delete from TBGRUPOPCASP where CODIGO = '20500'");
    c.TIPOCONTA = QStringLiteral("2");
    c.GRUPO_CONTA.reset();
    // An empty text, not the nearest group, so the user has to choose one.
    EXPECT_EQ(grupoPcaspProposto(banco(), c, 8), QString());
}

// A 2022 year's chart works in the revenue structure and the fontes of its
// year, whatever versions the session holds (a login leaves the 2018 to 2021
// ones): "Fontes Disponíveis" offers the year's fontes, a level of the 2022
// table is refused naming its version, and an analytic code the 2022 table
// ships is taken as it is, with no second row of another version.
TEST(PlanoContas2022, TheChartWorksInTheRevenueVersionAndFontesOfItsYear)
{
    // The folder is declared before the database so that it is destroyed after it: the file is
    // closed before its folder goes.
    TempProgramFolder pasta;
    db::Database banco;
    CriarBancoAno(banco, pasta.file(QStringLiteral("DBKVEL.FDB")), 2022);
    // A copy of the whole session, put back at the end, because c below is a reference and every
    // assignment changes the session the other tests use.
    const ContextoTrabalho antes = ctx();
    ContextoTrabalho& c = ctx();
    c.AnoExercicio = QStringLiteral("2022");
    c.CompetenciaAtual = QStringLiteral("012022");
    c.DataSessao = QStringLiteral("10/01/2022");
    // The versions left here are deliberately those of the earlier years. The chart has to find
    // version 3 from the year 2022, and a code path that read the session instead would fail the
    // checks below.
    c.VersaoReceita = QString::number(kVersaoReceitaPadrao);
    c.VersaoFonte = QStringLiteral("2");
    c.UnidadeGestora = QStringLiteral("201001");
    c.CpfOperador = QStringLiteral("52998224725");

    // Gives the first column of every row as a list. Comparing whole lists checks the number and
    // the order of the rows too, and trimming keeps blank padding from making equal codes differ.
    auto consulta = [&banco](const char* sql) {
        QStringList r;
        db::Query q(banco);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        for (; !q.eof(); q.next())
            r << q.field(0).asString().trimmed();
        return r;
    };
    QStringList oferecidas;
    for (const auto& [codigo, descricao] : fontesAtivas(banco, false))
        oferecidas << codigo;
    // The whole offer is compared with the table, except the row coded '--'. The two checks after
    // it guard against both lists being empty or both coming from the older fontes.
    EXPECT_EQ(oferecidas, consulta("select CODIGO from TBFONTE where ATIVA = 'S' and VERSAO = 3 and CODIGO <> '--' "
                                   "order by CODIGO"));
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("500")));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("001")));

    auto receita = [&banco](const char* nrec) {
        GravacaoConta g{ModoConta::Inclusao, novaConta(banco), {}, std::nullopt};
        g.conta.TIPOCONTA = QStringLiteral("2");
        g.conta.DESCRICAO = QStringLiteral("FPM");
        g.conta.CONTABIL_PCASP = QStringLiteral("621200000");
        g.conta.GRUPOPCASP = QStringLiteral("10100");
        g.conta.NREC = QString::fromLatin1(nrec);
        return g;
    };
    {
        // Each block has an interaction of its own, so its messages start empty. No yes is
        // scripted, since a level of the table must be refused by the checks.
        ScriptedInteraction ui;
        GravacaoConta g = receita("1100000000");
        EXPECT_FALSE(gravarConta(banco, g));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().front().contains(msgReceitaSintetica(QStringLiteral("1100000000"), 3)))
            << ui.messages().front().toStdString();
    }
    {
        ScriptedInteraction ui;
        ui.yes();
        GravacaoConta g = receita("1711511100");
        ASSERT_TRUE(gravarConta(banco, g)) << ui.messages().join(u'|').toStdString();
        // The list must hold exactly one entry: a second row, made under the session's version,
        // would show as another. The budget row has to carry the same version 3, or it would point
        // to a revenue that does not exist.
        EXPECT_EQ(consulta("select VERSAO || ' ' || CODIGOSTN from TBRECEITA where CODIGO = '1711511100'"),
                  QStringList{QStringLiteral("3 17115111")});
        EXPECT_EQ(consulta("select VERSAO_REC from TBLOARECEITA where CODIGO = '1711511100'"),
                  QStringList{QStringLiteral("3")});
    }
    ctx() = antes;
}
