// Numbering, saving, reversal ceiling and split among fontes of the cash
// entries, on the 2021 fixture (bank account 10, revenue account 20).
#include "TextosTeste.h"
#include "BancoTeste.h"

#include "EsperaOutraConexao.h"
#include "db/Query.h"
#include "treasury/LancamentoCaixa.h"

#include <algorithm>
#include <thread>

namespace tavrin::test {

namespace {

// Drives the cash entry functions against a test database: numbering, saving, splitting,
// reversing, listing and deleting rows of TBCAIXA. SetUp leaves one accepted fonte on account 10
// and no split percentages, so a test that wants a split adds its own. A receipt row built by
// receita goes to gravarLinhasCaixa, which works inside the caller's transaction, or to
// gravarReceita, which is given the connection and the fontes. Concurrency tests open a second
// connection on the same database; where one writer must wait, the order is hold the lock, start
// the thread, see it waiting, commit, join. The rule checks at the end need no fixture.
class LancamentosCaixa : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        // With no percentages left over from the fixture, a receipt is split only when a test
        // inserts them or passes the fontes itself.
        banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
        // The receipts' bank account holds fonte 001 and account 20 collects IPTU,
        // as a receipt's rules ask.
        banco().execute(QStringLiteral("update TBPCONTAS set NREC = '1112500000' where CODIGO = 20"));
        // The fixture's own rows for account 10 go first, so that 001 is the one fonte it accepts
        // and is not listed twice.
        banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 10"));
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S')"));
    }
    // Builds a complete receipt row, as pairs of column name and value, that the saving functions
    // accept as it stands. A tpLancamento of 2 makes it a reversal and a tipoLanRec of 3 a
    // deduction. CODIGO, ID and COMPLEMENTO are absent because the save fills them in, which the
    // tests then read back.
    static LinhaCaixa receita(const char* valor, int tpLancamento = 1, int tipoLanRec = 1,
                              const QString& codReceita = QStringLiteral("1112500000"))
    {
        return {{"CHAVE", 20},
                {"CODCONTA", 10},
                {"TPLANCAMENTO", tpLancamento},
                {"CODRECEITA", codReceita},
                {"DATAMOV", QDate(2021, 1, 15)},
                {"VALOR", dinheiro(QString::fromLatin1(valor))},
                {"RD", 1},
                {"OE", 1},
                {"DC", QStringLiteral("+")},
                {"HISTORICO", QStringLiteral("Receita de teste")},
                {"FORNECEDOR", QStringLiteral("11222333000181")},
                {"RETENCAO", QStringLiteral("N")},
                {"TPPAGO", QStringLiteral("001")},
                {"MMAA", QStringLiteral("012021")},
                {"COMPETENCIA_REF", QStringLiteral("012021")},
                {"DATACAD", QDate(2021, 1, 15)},
                {"OPERADOR", QStringLiteral("52998224725")},
                {"TIPO_LAN_REC", tipoLanRec},
                {"FT_EXERCICIO", 1},
                {"DETALHE_FT", QStringLiteral("0000")}};
    }
    static int linhas()
    {
        return static_cast<int>(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger());
    }
    // Gives one text per row, such as "1 001 33,33", so that code, fonte and value are compared
    // together. The order by CODIGO makes the list comparable with a fixed one, TPPAGO is trimmed
    // of padding, and format() writes a decimal comma.
    static QStringList valoresPorCodigo()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select CODIGO, TPPAGO, VALOR from TBCAIXA order by CODIGO"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.field("CODIGO").asString() + u' ' + q.field("TPPAGO").asString().trimmed() + u' ' +
                     q.field("VALOR").asCurrency().format();
        return r;
    }
};

TEST_F(LancamentosCaixa, CodesFollowTheHighestOfAnyKindAndReversalsCarryTheirComplement)
{
    std::vector<int> codigos;
    // TBCAIXA starts empty, so the first code is 1. The row and its number belong to the
    // transaction that atomically hands over.
    banco().atomically([&](db::Transaction& t) { codigos = gravarLinhasCaixa(banco(), t, {receita("10.00")}); });
    EXPECT_EQ(codigos, std::vector<int>{1});

    Caixa despesa; // an extra-budget expense numbered by another form
    // The gap from 1 to 122 is deliberate: the next code must be 123, one above the highest,
    // although that row is an expense (RD 2, OE 2) and not a receipt. Numbering by kind or by row
    // count would give 2 or 3.
    despesa.codigo = 122;
    despesa.rd = 2;
    despesa.oe = 2;
    caixa(despesa);
    banco().atomically([&](db::Transaction& t) { codigos = gravarLinhasCaixa(banco(), t, {receita("10.00", 2)}); });
    EXPECT_EQ(codigos, std::vector<int>{123});
    // A reversal's complement is its own code padded to five digits and followed by 01: 123
    // becomes 00123 and then 0012301.
    EXPECT_EQ(banco().value(QStringLiteral("select COMPLEMENTO from TBCAIXA where CODIGO = 123")).asString(),
              QStringLiteral("0012301"));
    EXPECT_GT(banco().value(QStringLiteral("select ID from TBCAIXA where CODIGO = 123")).asInteger(), 0);
}

TEST_F(LancamentosCaixa, TwoWorkstationsSavingAtOnceGetDifferentCodes)
{
    caixa(Caixa{}); // CODIGO 1
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // This transaction stays open with row 2 uncommitted, so the second workstation cannot see
    // that row and has to be held back by a lock instead.
    auto primeira = std::make_unique<db::Transaction>(banco());
    EXPECT_EQ(gravarLinhasCaixa(banco(), *primeira, {receita("10.00")}), std::vector<int>{2});

    std::vector<int> daSegunda;
    // The thread uses its own connection and writes only daSegunda, which the test reads after the
    // join; that keeps the two threads from sharing data without synchronisation.
    std::thread outra([&] { daSegunda = gravarReceita(segunda, receita("20.00"), {}); });
    // Committing before the other connection is seen at the control row's lock could let the test
    // pass with no contention at all. EXPECT is used because ASSERT would return from the test
    // with the thread still joinable, and destroying such a std::thread ends the process.
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    primeira->commit();
    outra.join();
    EXPECT_EQ(daSegunda, std::vector<int>{3});
    EXPECT_EQ(linhas(), 3);
}

// Two workstations saving one receipt after another at the same time: every
// save takes the next code, none is repeated and none is skipped.
TEST_F(LancamentosCaixa, TwoWorkstationsSavingManyRowsGetConsecutiveCodes)
{
    caixa(Caixa{}); // CODIGO 1
    db::Database segunda;
    segunda.connect(caminhoBanco());
    constexpr int kPorEstacao = 15;
    std::vector<int> daPrimeira, daSegunda;
    // Both threads run this lambda at once, but each call gets its own connection and its own
    // result vector, and receita builds a new row each time. Passing the same connection or vector
    // to both would break that separation.
    auto gravar = [&](db::Database& b, std::vector<int>& codigos) {
        for (int i = 0; i < kPorEstacao; ++i)
            for (int c : gravarReceita(b, receita("10.00"), {}))
                codigos.push_back(c);
    };
    std::thread outra([&] { gravar(segunda, daSegunda); });
    gravar(banco(), daPrimeira);
    outra.join();
    // These sizes are asserted first so that a short list is reported as such and not as a series
    // of wrong codes further down.
    ASSERT_EQ(daPrimeira.size(), std::size_t(kPorEstacao));
    ASSERT_EQ(daSegunda.size(), std::size_t(kPorEstacao));
    std::vector<int> todos = daPrimeira;
    todos.insert(todos.end(), daSegunda.begin(), daSegunda.end());
    std::sort(todos.begin(), todos.end());
    // Code 1 belongs to the seeded row, so the sorted codes of both stations must run from 2 to 31
    // for 2 x 15 receipts. Element 0 is 2 and element 29 is 31; a repeated or skipped code shifts
    // the values after it.
    for (std::size_t i = 0; i < todos.size(); ++i)
        EXPECT_EQ(todos[i], int(i) + 2);
    // daPrimeira is still in the order of saving, since only the merged copy was sorted. This
    // shows that one station's later receipt never gets a lower code than its earlier one.
    EXPECT_TRUE(std::is_sorted(daPrimeira.begin(), daPrimeira.end()));
    EXPECT_EQ(linhas(), 2 * kPorEstacao + 1);
    EXPECT_EQ(banco().value(QStringLiteral("select count(distinct CODIGO) from TBCAIXA")).asInt(), 2 * kPorEstacao + 1);
}

// This writer never touches the control row, so that lock alone would not hold a receipt back. The
// save must also wait for the lock on the highest row and then read the highest code again: it
// finds 2 and takes 3.
TEST_F(LancamentosCaixa, WriterLockingOnlyTheHighestRowAndACashEntryGetDifferentCodes)
{
    caixa(Caixa{}); // CODIGO 1
    db::Database segunda;
    segunda.connect(caminhoBanco());
    // Another writer numbering under a lock of the highest row only.
    auto pagamento = std::make_unique<db::Transaction>(banco());
    // The lock lasts as long as its transaction, so the select and the insert below must share
    // pagamento. Run outside it, the select would leave row 1 unlocked while code 2 is being
    // written.
    banco().value(QStringLiteral("select first 1 CODIGO from TBCAIXA order by CODIGO desc with lock"), {},
                  pagamento.get());
    banco().execute(QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, VALOR, RD, OE, DC, "
                                   "RETENCAO, MMAA, OPERADOR, DATAMOV, DATACAD, HISTORICO) values (2, 0, 10, 1, 5, 2, "
                                   "1, '-', 'N', '012021', '52998224725', '2021-01-15', '2021-01-15', 'PAGAMENTO')"),
                    {}, pagamento.get());
    std::vector<int> daSegunda;
    std::thread outra([&] { daSegunda = gravarReceita(segunda, receita("20.00"), {}); });
    // The text waited for is the lock on the highest row, not kTravaLinhaControle as in the other
    // tests, because that is where this save is expected to stop.
    EXPECT_TRUE(esperarOutraConexao(banco(), QStringLiteral("order by CODIGO desc with lock")));
    pagamento->commit();
    outra.join();
    EXPECT_EQ(daSegunda, std::vector<int>{3});
}

TEST_F(LancamentosCaixa, SplitGivesEachFonteItsShareAndTheLastTheRest)
{
    struct Caso {
        const char* total;
        std::vector<const char*> percentuais;
        QStringList esperado;
    };
    // In the first case 60% of 100,01 is 60,006, rounded to 60,01, and the last fonte gets the
    // rest, 100,01 - 60,01 = 40,00. In the second, two shares of 33,33 leave 33,34. Giving the
    // rest to the last one keeps the sum equal to the total whatever the rounding did before.
    const std::vector<Caso> casos{
        {"100.01", {"60", "40"}, {"60,01", "40,00"}},
        {"100.00", {"33.33", "33.33", "33.34"}, {"33,33", "33,33", "33,34"}},
    };
    for (const Caso& c : casos) {
        std::vector<Currency> p;
        for (const char* x : c.percentuais)
            p.push_back(dinheiro(QString::fromLatin1(x)));
        QStringList r;
        for (Currency v : distribuirValor(dinheiro(QString::fromLatin1(c.total)), p))
            r << v.format();
        EXPECT_EQ(r, c.esperado) << c.total;
    }
    // A list can be split when it has more than one fonte and the percentages add up to exactly
    // 100: 50 + 49,99 fails by a hundredth, and a single fonte with 100 has nothing to share.
    EXPECT_FALSE(distribuivel({{"001", dinheiro("50")}, {"002", dinheiro("49.99")}}));
    EXPECT_FALSE(distribuivel({{"001", dinheiro("100")}}));
    EXPECT_TRUE(distribuivel({{"001", dinheiro("60")}, {"002", dinheiro("40")}}));
}

TEST_F(LancamentosCaixa, SplitReceiptWritesConsecutiveRowsOrNone)
{
    // SetUp already inserted 001 for this account, so it is removed before the three fontes are
    // written.
    banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 10"));
    for (const char* f : {"001", "002", "003"})
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, :f, 'S')"),
                        {{"f", QString::fromLatin1(f)}});
    banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) values "
                                   "('1112500000', '001', 33.33, 1)"));
    banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) values "
                                   "('1112500000', '002', 33.33, 1)"));
    banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) values "
                                   "('1112500000', '003', 33.34, 1)"));
    const auto fontes = fontesDaReceita(banco(), QStringLiteral("1112500000"), QStringLiteral("1"), 10, true);
    ASSERT_TRUE(distribuivel(fontes));
    // The same revenue and account give no fontes at all when the last argument is false, so a
    // caller passing false gets nothing to split.
    EXPECT_TRUE(fontesDaReceita(banco(), QStringLiteral("1112500000"), QStringLiteral("1"), 10, false).empty());

    // A failure at the second row leaves nothing behind.
    EXPECT_ANY_THROW(gravarReceita(banco(), receita("100.00"), fontes, [](int i) {
        // The callback receives the row's number, counted from 1, and its exception reaches the
        // caller of gravarReceita. Throwing at 2 tests the moment when part of the split has
        // already been handled.
        if (i == 2)
            throw std::runtime_error("falha");
    }));
    EXPECT_EQ(linhas(), 0);

    // The codes start at 1 again, so the failed attempt used up no number.
    EXPECT_EQ(gravarReceita(banco(), receita("100.00"), fontes), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(valoresPorCodigo(), (QStringList{"1 001 33,33", "2 002 33,33", "3 003 33,34"}));

    // A deduction is never split.
    EXPECT_EQ(gravarReceita(banco(), receita("50.00", 1, 3), fontes), std::vector<int>{4});
    // A split reversal: every row carries the complement of the first code.
    EXPECT_EQ(gravarReceita(banco(), receita("30.00", 2), fontes), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where COMPLEMENTO = '0000501'")).asInteger(),
              3);
}

TEST_F(LancamentosCaixa, ReversalCeilingCountsTheSameTypeOnlyAndHoldsAcrossWorkstations)
{
    gravarReceita(banco(), receita("1000.00"), {});
    gravarReceita(banco(), receita("300.00", 2), {});
    // If deductions were counted, these 500,00 would move the ceiling away from 1000,00 - 300,00 =
    // 700,00.
    gravarReceita(banco(), receita("500.00", 1, 3), {}); // a FUNDEB deduction of the same code
    EXPECT_EQ(tetoEstorno(banco(), QStringLiteral("1112500000"), 10, 1), dinheiro("700.00"));
    EXPECT_EQ(mensagemTetoEstorno(dinheiro("700.00")),
              QStringLiteral("Só será permitido estorna esta Receita até o valor de R$ 700,00"));
    try {
        gravarReceita(banco(), receita("800.00", 2), {});
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not swallow it.
        FAIL() << "over the ceiling";
    } catch (const RecusaCaixa& e) {
        EXPECT_EQ(e.texto(), mensagemTetoEstorno(dinheiro("700.00")));
    }

    // Two workstations each reversing 400,00: the second, once the first is
    // committed, finds only 300,00 left.
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto primeira = std::make_unique<db::Transaction>(banco());
    // The ceiling is read inside the first transaction while 700,00 is still left, so a reversal
    // of 400,00 fits at this point.
    ASSERT_LE(dinheiro("400.00"), tetoEstorno(banco(), QStringLiteral("1112500000"), 10, 1, primeira.get()));
    // Taking the next code here, before the thread starts, makes the other save wait at the
    // control row. Without it the second workstation could check its 400,00 against the same
    // 700,00, and both reversals would be accepted.
    proximoCodigoCaixa(banco(), *primeira);
    bool recusada = false;
    std::thread outra([&] {
        try {
            gravarReceita(segunda, receita("400.00", 2), {});
        } catch (const RecusaCaixa&) {
            // The refusal has to be caught inside the thread, since an exception leaving a
            // std::thread's function ends the process. The flag is read only after the join.
            recusada = true;
        }
    });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    // The row is written while the other save waits. After the commit the ceiling is 700,00 -
    // 400,00 = 300,00, and the waiting 400,00 no longer fits.
    gravarLinhasCaixa(banco(), *primeira, {receita("400.00", 2)});
    primeira->commit();
    outra.join();
    EXPECT_TRUE(recusada);
    EXPECT_EQ(tetoEstorno(banco(), QStringLiteral("1112500000"), 10, 1), dinheiro("300.00"));
}

TEST_F(LancamentosCaixa, ListShowsTheWorkGroupsRowsAndFiltersOnTypedTextAsValues)
{
    banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                   "values (2, 'JOSE 50% SILVA', '1', '012021', '2021-01-02', '00012345678909', "
                                   "'52998224725')"));
    // Accounts 11 and 30 must accept fonte 001 as well, because the rows saved below carry it.
    for (const int conta : {11, 30})
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, '001', 'S')"),
                        {{"c", conta}});
    const auto gravar = [](int conta, const char* fornecedor) {
        LinhaCaixa l = receita("10.00");
        definirCampoCaixa(l, QStringLiteral("FORNECEDOR"), QString::fromLatin1(fornecedor));
        // The row is a list of pairs, so the account is replaced by searching for its column name;
        // the other fields stay as receita set them.
        for (auto& [n, v] : l)
            if (n == u"CODCONTA")
                v = conta;
        return gravarReceita(banco(), l, {}).front();
    };
    const int obrien = gravar(10, "11222333000181");
    const int jose = gravar(11, "00012345678909");
    // Another work group's account, saved by an operator of that group.
    ctx().GrupoTrabalho = 3;
    gravar(30, "11222333000181");
    // The context is shared by the code under test, so the group goes back to 1 before the lists
    // are read. The filter names its group separately, in grupoTrabalho.
    ctx().GrupoTrabalho = 1;
    const auto codigos = [](const FiltroListaCaixa& f) {
        const ConsultaCaixa c = consultaListaCaixa(f);
        db::Query q(banco());
        q.setSql(c.sql);
        q.bind(c.params);
        q.open();
        std::vector<int> r;
        for (; !q.eof(); q.next())
            r.push_back(q.field("CODIGO").asInt());
        return r;
    };
    FiltroListaCaixa f;
    f.competencia = QStringLiteral("012021");
    f.grupoTrabalho = 1;
    EXPECT_EQ(codigos(f), (std::vector<int>{obrien, jose}));
    // Part of the number is enough: 123 occurs inside 00012345678909 and nowhere in
    // 11222333000181. Each filter is cleared before the next is set, so one condition is tested at
    // a time.
    f.cpf = QStringLiteral("123");
    EXPECT_EQ(codigos(f), std::vector<int>{jose});
    f.cpf.clear();
    // The apostrophe has to arrive as part of the name; pasted into the SQL text it would close
    // the literal.
    f.nome = QStringLiteral("O'BRIEN");
    EXPECT_EQ(codigos(f), std::vector<int>{obrien});
    // As a wildcard, this % would let the text match JOSE 50% SILVA, so the empty result shows
    // that it was taken literally.
    f.nome = QStringLiteral("JOSE 5%"); // the % is a letter here, not a wildcard
    EXPECT_TRUE(codigos(f).empty());
    f.nome = QStringLiteral("JOSE 50%");
    EXPECT_EQ(codigos(f), std::vector<int>{jose});
    f.nome.clear();
    f.conta = QStringLiteral("11");
    EXPECT_EQ(codigos(f), std::vector<int>{jose});
    // An account that is not a number is refused while the query is being built, before any SQL is
    // run.
    f.conta = QStringLiteral("11 or 1=1");
    EXPECT_THROW(consultaListaCaixa(f), RecusaCaixa);
}

TEST_F(LancamentosCaixa, DeletingRefusesRetentionsAndRowsOfAnotherDay)
{
    Caixa ontem;
    ontem.codigo = 1;
    caixa(ontem); // registered 01/01/2021
    Caixa retencao;
    retencao.codigo = 2;
    retencao.retencao = QStringLiteral("S");
    caixa(retencao);
    EXPECT_EQ(excluirLancamentoCaixa(banco(), 1, 20, QStringLiteral("02/01/2021")),
              QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em "
                             "02/01/2021."));
    // The date given is the row's own, so the retention is the only reason left to refuse. An
    // empty text, as in the next check, means that the row was deleted.
    EXPECT_EQ(excluirLancamentoCaixa(banco(), 2, 20, QStringLiteral("01/01/2021")), kMsgRetencaoExcluir);
    EXPECT_EQ(excluirLancamentoCaixa(banco(), 1, 20, QStringLiteral("01/01/2021")), QString());
    EXPECT_EQ(linhas(), 1);
    // The first 27 characters are exactly the expected text, so the rest of the message is left
    // unchecked.
    EXPECT_EQ(mensagemFontesNaoAceitas({{"003", {}}}).left(27), QStringLiteral("A(s) fonte(s) 003, está(ão)"));
}

// These functions take plain values and return their messages, an empty result meaning accepted,
// so TEST is enough and no database is opened.
TEST(RegrasCaixa, RevenueCodeDateDetailAndDeletionChecks)
{
    const QString tipo1 = QStringLiteral(
        "Para este código de receita, o Tipo de Lançamento da Receita não pode ser: 1 - Lançamento de Receita.");
    // Code 9100000000 is refused as type 1 and accepted as type 3, a deduction. 9990000000 is
    // accepted as type 1, so the leading 9 alone does not decide. 1240000000 depends on the fonte
    // instead: 620 passes and 001 gives one message.
    EXPECT_EQ(checarReceita(QStringLiteral("9100000000"), 1, QStringLiteral("001")), QStringList{tipo1});
    EXPECT_TRUE(checarReceita(QStringLiteral("9100000000"), 3, QStringLiteral("001")).isEmpty());
    EXPECT_TRUE(checarReceita(QStringLiteral("9990000000"), 1, QStringLiteral("001")).isEmpty());
    EXPECT_TRUE(checarReceita(QStringLiteral("1240000000"), 1, QStringLiteral("620")).isEmpty());
    EXPECT_EQ(checarReceita(QStringLiteral("1240000000"), 1, QStringLiteral("001")).size(), 1);

    EXPECT_EQ(checarDataCompetencia(QDate(2021, 2, 1), QStringLiteral("012021")),
              QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: 012021"));
    EXPECT_TRUE(checarDataCompetencia(QDate(2021, 1, 31), QStringLiteral("012021")).isEmpty());
    EXPECT_EQ(checarDataFutura(QDate(2021, 1, 20), QDate(2021, 1, 19)),
              QStringLiteral("A data de lançamento 20/01/2021 não pode ser maior que a data atual 19/01/2021"));

    // The same item, 3, passes with fonte 214 and is refused with 100, so the fonte decides. The
    // year is an argument because the details and their rules depend on it.
    EXPECT_TRUE(checarDetalheFonte(2021, QStringLiteral("214"), 3).isEmpty());
    EXPECT_EQ(checarDetalheFonte(2021, QStringLiteral("100"), 3),
              QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 214 e 215."));
    EXPECT_FALSE(checarDetalheFonte(2019, QStringLiteral("410"), 0).isEmpty());
    EXPECT_EQ(detalheDoItem(2021, 3), QStringLiteral("2100"));

    EXPECT_EQ(checarExclusaoData(QDate(2021, 1, 14), QStringLiteral("15/01/2021")),
              QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em "
                             "15/01/2021."));
    EXPECT_TRUE(checarExclusaoData(QDate(2021, 1, 15), QStringLiteral("15/01/2021")).isEmpty());
}

} // namespace

} // namespace tavrin::test
