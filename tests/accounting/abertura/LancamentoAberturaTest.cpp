// The opening entries on the 2021 fixture: a new entry's fixed columns, the
// group rules and required fields, the fonte detail checks, the default fonte
// and its link in the entry's transaction, two workstations saving at once,
// the list filters and "Corrigir Grupo das Contas ".
#include "AberturaTeste.h"

#include "accounting/abertura/LancamentoAbertura.h"
#include "db/Query.h"
#include "EsperaOutraConexao.h"
#include "treasury/LancamentoContabil.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tavrin::test {

namespace {

// Calls the opening entry functions directly, without a window, and checks the stored rows. The
// helpers build a valid entry and turn a refusal into text that can be compared.
class LancamentosAbertura : public AberturaTeste {
protected:
    // Builds an entry that passes the checks when the accounts do. The fonte is left unset on
    // purpose: tests either fill tpPago themselves or rely on the default that saving supplies.
    static LancamentoAbertura entrada(int debito, int credito, const char* valor = "1000.00")
    {
        LancamentoAbertura l;
        l.codConta = debito;
        l.chave = credito;
        l.fornecedor = kFornecedor;
        l.grupo = 1;
        l.valor = moeda(valor);
        l.historico = historicoAbertura(2021);
        // The detail list's first item, which leaving the fonte selects.
        l.detalheFt = QStringLiteral("0000");
        return l;
    }
    // Returns the refusal's text, or an empty string when f completes. Only RecusaCaixa is caught,
    // so another kind of exception still fails the test instead of passing for a refusal.
    static QString recusa(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const RecusaCaixa& e) {
            return e.texto();
        }
        return {};
    }
};

} // namespace

TEST_F(LancamentosAbertura, ANewEntryIsDatedTheFirstDayOfTheExerciseInAnyCompetencia)
{
    LancamentoAbertura l = entrada(kBanco, kAnteriores);
    l.tpPago = QStringLiteral("001");
    l.detalheFt = QStringLiteral("0000");
    // Only the credit side's attribute is set here. The F expected for the debit side in the
    // joined FP below is therefore not supplied by this test.
    l.atributoCred = QStringLiteral("P");
    const int codigo = gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"));
    db::Query q(banco());
    q.setSql(QStringLiteral("select * from TBCAIXA where CODIGO = :c"));
    q.bind(QStringLiteral("c"), codigo);
    q.open();
    ASSERT_FALSE(q.isEmpty());
    // Trims the text so that padding in fixed-width columns does not affect the comparisons.
    auto s = [&q](const char* c) { return q.field(QLatin1String(c)).asString().trimmed(); };
    EXPECT_EQ(s("MMAA"), QStringLiteral("012021")); // the competência worked is 03/2021
    EXPECT_EQ(q.field(QStringLiteral("DATAMOV")).asDate(), QDate(2021, 1, 1));
    EXPECT_EQ(q.field(QStringLiteral("RD")).asInt(), 0);
    EXPECT_EQ(q.field(QStringLiteral("OE")).asInt(), 0);
    EXPECT_EQ(q.field(QStringLiteral("FT_EXERCICIO")).asInt(), 2);
    EXPECT_EQ(s("DC"), QStringLiteral("-"));
    EXPECT_EQ(s("RETENCAO"), QStringLiteral("N"));
    EXPECT_EQ(q.field(QStringLiteral("TPLANCAMENTO")).asInt(), 1);
    EXPECT_EQ(s("ATRIBUTO_SF_DEB") + s("ATRIBUTO_SF_CRED"), QStringLiteral("FP"));
    EXPECT_EQ(s("HISTORICO"), QStringLiteral("Saldo de abertura de balanço 2021"));
    // The registration date is kept apart from the movement date: DATACAD holds 10 March while
    // DATAMOV holds 1 January.
    EXPECT_EQ(q.field(QStringLiteral("DATACAD")).asDate(), QDate(2021, 3, 10));
    EXPECT_EQ(s("OPERADOR"), QStringLiteral("52998224725"));
    // A bank account as the debit side takes no default fonte and no link.
    EXPECT_EQ(s("TPPAGO"), QStringLiteral("001"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO")), 0);

    // The next entry takes the highest code of any cash row plus one.
    banco().execute(QStringLiteral("update TBCAIXA set CODIGO = 41 where CODIGO = :c"), {{"c", codigo}});
    EXPECT_EQ(gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2")), 42);

    // An alteration keeps code, date and month, and writes FT_EXERCICIO 2 again.
    banco().execute(QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where CODIGO = 42"));
    l.valor = moeda("77.50");
    // The last argument is the code of the row to alter, and the same code comes back. Without it,
    // or with 0 as in the tests below, a new entry is made.
    EXPECT_EQ(gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"), 42), 42);
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR from TBCAIXA where CODIGO = 42")).asCurrency(),
              moeda("77.50"));
    EXPECT_EQ(banco().value(QStringLiteral("select FT_EXERCICIO from TBCAIXA where CODIGO = 42")).asInt(), 2);
    // The result tells whether a row was removed: true the first time, false once code 42 is gone.
    EXPECT_TRUE(excluirLancamentoAbertura(banco(), 42));
    EXPECT_FALSE(excluirLancamentoAbertura(banco(), 42));
}

TEST_F(LancamentosAbertura, GroupRulesAndRequiredFields)
{
    // An empty mensagens means the entry must be accepted and saved; nome only labels a failure.
    struct Caso {
        const char* nome;
        int debito, credito;
        const char* valor;
        QString historico;
        QStringList mensagens;
    };
    const QString h = historicoAbertura(2021);
    // The labels give the account groups as debit/credit. The rule is not simply that both sides
    // share a range: 6/8 is accepted, 5/7 gives two messages, and 3/6 gives only the one for
    // groups 1 to 4. The other refusals show that a five-letter history is too short and that the
    // value must be above zero.
    const std::vector<Caso> casos{
        {"6/8", 106, 108, "10.00", h, {}},
        {"5/6", 105, 106, "10.00", h, {}},
        {"1/2", kBanco, kPessoal, "10.00", h, {}},
        {"3/6", 103, 106, "10.00", h, {kMsgGruposPcasp1a4}},
        {"5/7", 105, 107, "10.00", h, {kMsgGruposPcasp5e6, kMsgGruposPcasp7e8}},
        // The same account: its message alone, even with fields missing.
        {"mesma conta", kBanco, kBanco, "0", QString(), {kMsgMesmaContaDebitoCredito}},
        {"histórico de 5", kBanco, kPessoal, "10.00", QStringLiteral("SALDO"), {kMsgCampoObrigatorio}},
        {"valor zero", kBanco, kPessoal, "0", h, {kMsgCampoObrigatorio}},
        {"valor negativo", kBanco, kPessoal, "-1.00", h, {kMsgCampoObrigatorio}},
        {"sem crédito", kBanco, 0, "10.00", h, {kMsgCampoObrigatorio}},
    };
    for (const Caso& c : casos) {
        LancamentoAbertura l = entrada(c.debito, c.credito, c.valor);
        l.historico = c.historico;
        EXPECT_EQ(checarLancamentoAbertura(banco(), l), c.mensagens) << c.nome;
        // Saving must repeat the check by itself and refuse with the same messages, joined by line
        // breaks. For the accepted cases the joined text is empty, which is also what recusa()
        // returns after a successful save.
        EXPECT_EQ(recusa([&] { gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2")); }),
                  c.mensagens.join(u'\n'))
            << c.nome;
    }
    // The three rows are the three cases without messages, so none of the refused entries was
    // written.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 0")), 3);
    // An unknown creditor or work group is a missing field too.
    LancamentoAbertura l = entrada(kBanco, kPessoal);
    l.grupo = 9;
    EXPECT_EQ(checarLancamentoAbertura(banco(), l), QStringList{kMsgCampoObrigatorio});
    // Rebuilt from scratch so that the creditor is the only thing wrong, not the group changed
    // above.
    l = entrada(kBanco, kPessoal);
    l.fornecedor = QStringLiteral("99999999000199");
    EXPECT_EQ(checarLancamentoAbertura(banco(), l), QStringList{kMsgCampoObrigatorio});
}

// An entry whose fonte has no detail is refused as the import and the
// generator's check refuse it (the opening journal books the detail), and
// nothing is written; with the detail it is saved.
TEST_F(LancamentosAbertura, AnEntryWithoutItsFontesDetailIsRefused)
{
    // Counts are compared with this starting point, so the test does not depend on which cash rows
    // are already there.
    const long long antes = contar(QStringLiteral("select count(*) from TBCAIXA"));
    LancamentoAbertura l = entrada(kBanco, kPessoal);
    l.tpPago = QStringLiteral("001");
    // Undoes the detail that entrada() fills in, leaving a fonte with no detail.
    l.detalheFt.clear();
    EXPECT_EQ(recusa([&] { gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2")); }),
              kMsgInformeDetalheFonteAbertura);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), antes);
    l.detalheFt = QStringLiteral("0000");
    const int codigo = gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), antes + 1);
    // Removes the row this test saved and confirms that the returned code is the one stored.
    EXPECT_TRUE(excluirLancamentoAbertura(banco(), codigo));
}

TEST_F(LancamentosAbertura, TheFonteDetailChecksOfTheExercise)
{
    // Here item is the position in the detail list: 0 is the detail "0000" and -1 means that
    // nothing is selected.
    struct Caso {
        int exercicio;
        const char* fonte;
        int item;
        QStringList mensagens;
    };
    const QString nao410 =
        QStringLiteral("Este Tipo de Detalhe da Fonte não é permitido para as fontes de recursos 410 e 420.");
    const QString so410 =
        QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420.");
    const QString so214 =
        QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 214 e 215.");
    // Item 3 is accepted for 214, draws one message for 100 and two for 410, which is both barred
    // from it and outside 214 and 215. Item 1 works the other way, accepted for 420 and refused
    // for 100. The 2019 cases show that "0000" is refused for 410 yet accepted for 001. The order
    // of the messages matters, since the single-message check returns the first.
    const std::vector<Caso> casos{
        {2021, "410", 3, {nao410, so214}},
        {2021, "214", 3, {}},
        {2021, "100", 3, {so214}},
        {2021, "100", 1, {so410}},
        {2021, "420", 1, {}},
        {2021, "001", -1, {QStringLiteral("Informe o tipo de Detalhe da Fonte!")}},
        {2019,
         "410",
         0,
         {QStringLiteral("Detalhe tipo \"0000\" não é permitido para as fontes de recursos 410 e 420.")}},
        {2019, "001", 0, {}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(checarDetalheFonteTodas(c.exercicio, QString::fromLatin1(c.fonte), c.item), c.mensagens)
            << c.exercicio << ' ' << c.fonte << ' ' << c.item;
        // The other cash forms show the first of them.
        EXPECT_EQ(checarDetalheFonte(c.exercicio, QString::fromLatin1(c.fonte), c.item),
                  c.mensagens.isEmpty() ? QString() : c.mensagens.first());
    }
}

TEST_F(LancamentosAbertura, TheDefaultFonteIsLinkedInTheEntrysTransaction)
{
    struct Caso {
        QString versao, fonte;
    };
    // The default fonte depends on the version: 00 for version 1 and 001 for version 2. The entry
    // carries no fonte, so the value read back is the one chosen while saving.
    for (const Caso& c :
         {Caso{QStringLiteral("1"), QStringLiteral("00")}, Caso{QStringLiteral("2"), QStringLiteral("001")}}) {
        // Clears the links of the previous round, so the single active link counted below comes
        // from this save.
        banco().execute(QStringLiteral("delete from TBTPPAGO"));
        const int codigo =
            gravarLancamentoAbertura(banco(), entrada(kAdiantamento, kAnteriores), operador(), 2021, c.versao);
        db::Query q(banco());
        q.setSql(QStringLiteral("select TPPAGO, DETALHE_FT from TBCAIXA where CODIGO = :c"));
        q.bind(QStringLiteral("c"), codigo);
        q.open();
        EXPECT_EQ(q.field(0).asString().trimmed(), c.fonte);
        EXPECT_EQ(q.field(1).asString(), QStringLiteral("0000"));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO where PCONTAS = %1 and TPPAGO = '%2' and "
                                        "ATIVA = 'S'")
                             .arg(kAdiantamento)
                             .arg(c.fonte)),
                  1);
    }
    // A failure at the entry leaves neither the entry nor the link.
    banco().execute(QStringLiteral("delete from TBTPPAGO"));
    // The rounds above left their entries in TBCAIXA, so the failure is measured against this
    // count and not against zero.
    const long long antes = contar(QStringLiteral("select count(*) from TBCAIXA"));
    // The callback runs during the save, before the entry's row is written. Throwing there must
    // undo the link as well; a link committed on its own would leave one row in TBTPPAGO.
    EXPECT_THROW(gravarLancamentoAbertura(banco(), entrada(kAdiantamento, kAnteriores), operador(), 2021,
                                          QStringLiteral("2"), 0, [] { throw std::runtime_error("falha"); }),
                 std::runtime_error);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), antes);
    // The fontes the debit account offers once linked.
    gravarLancamentoAbertura(banco(), entrada(kAdiantamento, kAnteriores), operador(), 2021, QStringLiteral("2"));
    // Makes sure fonte 001 exists and is active for version 2, whether or not the row is already
    // there.
    banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', "
                                   "'RECURSOS ORDINARIOS', 'S', '2') matching (CODIGO, VERSAO)"));
    EXPECT_EQ(fontesContaAbertura(banco(), kAdiantamento, QStringLiteral("2"), true),
              QStringList{QStringLiteral("001")});
    banco().execute(QStringLiteral("update TBTPPAGO set ATIVA = 'N'"));
    // With the last argument true, only active links count. The link has just been switched off,
    // so the list is empty, while false still returns it.
    EXPECT_TRUE(fontesContaAbertura(banco(), kAdiantamento, QStringLiteral("2"), true).isEmpty());
    EXPECT_EQ(fontesContaAbertura(banco(), kAdiantamento, QStringLiteral("2"), false).size(), 1);
}

TEST_F(LancamentosAbertura, TwoWorkstationsSavingAtOnceGetDifferentCodes)
{
    // A second connection plays the other workstation. Each thread saves through its own
    // connection, so the two saves are separate transactions that can block one another.
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // Both flags are set in the first thread and numerado is polled from the main one, hence
    // atomic. The two codes can be plain integers because they are read only after the threads are
    // joined.
    std::atomic<bool> numerado = false, esperou = false;
    int primeiro = 0, segundo = 0;
    std::thread a([&] {
        primeiro =
            gravarLancamentoAbertura(banco(), entrada(kBanco, kPessoal), operador(), 2021, QStringLiteral("2"), 0, [&] {
                // Holds its code, its row not written yet, until the second save waits on it.
                numerado = true;
                // Keeps the first transaction open until the second connection is seen waiting at
                // the control row, and records whether that happened.
                esperou = esperarOutraConexao(banco(), kTravaLinhaControle);
            });
    });
    // The second save starts only once the first has its code. Started earlier, it could finish
    // first and the two would never meet.
    while (!numerado)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::thread b([&] {
        segundo =
            gravarLancamentoAbertura(segunda, entrada(kBancoFundo, kPessoal), operador(), 2021, QStringLiteral("2"));
    });
    a.join();
    b.join();
    // Without this check the test could pass merely because the saves ran one after the other,
    // which would also give different codes.
    EXPECT_TRUE(esperou);
    EXPECT_GT(primeiro, 0);
    EXPECT_GT(segundo, 0);
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(contar(QStringLiteral("select count(distinct CODIGO) from TBCAIXA where RD = 0")), 2);
}

TEST_F(LancamentosAbertura, TheListFiltersAreBoundAndTheGroupFixWritesTheDebitAccountsGroup)
{
    // Three entries with different accounts on both sides, all saved under group 1, are the data
    // for the filter counts below.
    LancamentoAbertura l = entrada(kBanco, kPessoal);
    gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"));
    l = entrada(kBancoFundo, kAnteriores); // bank of group 2 saved under group 1
    gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"));
    l = entrada(kAdiantamento, kPerdas);
    gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"));
    // Runs the SQL with its parameters bound separately, just as the query function returns them,
    // and gives the number of rows.
    auto linhas = [](const FiltroLancamentoAbertura& f) {
        const ConsultaCaixa c = consultaLancamentosAbertura(f);
        db::Query q(banco());
        q.setSql(c.sql);
        q.bind(c.params);
        q.open();
        return q.recordCount();
    };
    struct Caso {
        const char* nome;
        FiltroLancamentoAbertura filtro;
        int linhas;
    };
    FiltroLancamentoAbertura base;
    // Changes a copy of the empty filter, so a case sets only its own fields and does not affect
    // the others.
    auto com = [&](auto alterar) {
        FiltroLancamentoAbertura f = base;
        alterar(f);
        return f;
    };
    // Group 1 lists all three because the group is filtered as saved, not by the debit account.
    // Credit 21 and debit 11 belong to different entries, so requiring both would give 0; the
    // expected 1 shows that they are not combined. The percent sign and the quoted text find
    // nothing, as they are matched as plain characters and not as a wildcard or as SQL.
    const std::vector<Caso> casos{
        {"todos", base, 3},
        {"grupo 1", com([](auto& f) { f.grupo = 1; }), 3},
        {"grupo 2", com([](auto& f) { f.grupo = 2; }), 0},
        {"crédito", com([](auto& f) { f.contaCredito = QStringLiteral("22"); }), 1},
        {"débito", com([](auto& f) { f.contaDebito = QStringLiteral("10"); }), 1},
        {"crédito antes do débito", com([](auto& f) {
             f.contaCredito = QStringLiteral("21");
             f.contaDebito = QStringLiteral("11");
         }),
         1},
        {"conta contábil 1111", com([](auto& f) { f.contaContabil = QStringLiteral("1111"); }), 2},
        {"conta contábil 2371", com([](auto& f) { f.contaContabil = QStringLiteral("2371"); }), 1},
        {"conta contábil %", com([](auto& f) { f.contaContabil = QStringLiteral("%"); }), 0},
        {"conta contábil com aspa", com([](auto& f) { f.contaContabil = QStringLiteral("1' or '1'='1"); }), 0},
        {"nome", com([](auto& f) { f.nome = QStringLiteral("MUNICIPIO"); }), 3},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(linhas(c.filtro), c.linhas) << c.nome;
    // One value has a letter and the other has ten digits. Both are refused while the query is
    // being built, before any SQL runs. The second would still fit a 32-bit integer, so the
    // refusal does not depend on overflow.
    for (const char* digitado : {"12a", "1234567890"}) {
        FiltroLancamentoAbertura f;
        f.contaDebito = QString::fromLatin1(digitado);
        EXPECT_THROW(consultaLancamentosAbertura(f), RecusaCaixa) << digitado;
    }

    // The fix: each entry takes its debit account's group.
    EXPECT_EQ(corrigirGrupoContasAbertura(banco()), 3);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and TPLANCAMENTO = 2")), 1);
    // Reads the stored group of the entry that debits kBancoFundo, which shows that the one row
    // now in group 2 is the right one.
    EXPECT_EQ(contar(QStringLiteral("select TPLANCAMENTO from TBCAIXA where CODCONTA = %1").arg(kBancoFundo)), 2);
}

} // namespace tavrin::test
