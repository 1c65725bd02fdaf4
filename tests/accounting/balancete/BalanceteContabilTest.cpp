// The journal balances (898/798) and the PCASP trial balance (899/799) over
// hand-made journals; where the rows differ on purpose from the way the
// routine was first described, each test shows that way's figure on the same
// fixture before the figure built here.
#include "BalanceteTeste.h"

#include "ScriptedInteraction.h"
#include "shell/Bancos.h"

#include <QDir>
#include <set>

namespace tavrin::test {

namespace {

// Checks the two stages of the balances against figures worked out by hand. A test posts journal
// lines, runs GerarBalanceteContabilExercicio to total them by account and unit into 898, then
// GerarBalanceteContabilConsolidado to turn the 898 rows of the chosen units into the 899 trial
// balance, and reads the rows back by account and SIT. The order matters: the second stage works
// from the rows the first has stored, so a posting made after the first stage needs both run
// again. The earlier year follows the same path through 798 and 799.
const QString kUg = QStringLiteral("201001");
// A second unit whose code sorts after 201001; the test of the row order relies on that.
const QString kCamara = QStringLiteral("301001");

// The six places depend on the report. In 898 and 798 they are opening debits, opening credits,
// month debits, month credits, year debits and year credits; in 899 and 799 they are the opening
// balance, month debits, month credits, year debits, year credits and the closing balance.
ValoresBalancete valores(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f)
{
    return {moeda(a), moeda(b), moeda(c), moeda(d), moeda(e), moeda(f)};
}

} // namespace

using BalanceteContabil = BalanceteTeste;

// A posting of month 00 is an opening and goes to the first pair of columns alone. One of the
// competência goes to both the month and the year, and one of an earlier month to the year alone.
TEST_F(BalanceteContabil, JournalBalancesSplitOpeningMonthAndYearByAccountAndUnit)
{
    par(QStringLiteral("111110100"), QStringLiteral("237110100"), "1000.00", QStringLiteral("002021"));
    par(QStringLiteral("311110101"), QStringLiteral("211110101"), "200.00", QStringLiteral("032021"));
    par(QStringLiteral("111110100"), QStringLiteral("621200000"), "300.00", QStringLiteral("022021"), kCamara);
    // Closing lines never count, whatever their month; months after the competência neither.
    Lancamento encerramento{QStringLiteral("311110101"), 2, "50.00", QStringLiteral("022021")};
    // The wording of HISTORICO is what marks a closing line. Were it counted, 311110101 would show
    // a credit of 50.00 for the year and, from the second posting in month 00, another as its
    // opening.
    encerramento.historico = QStringLiteral("Encerramento do Exercício");
    lancar(encerramento);
    encerramento.mmaa = QStringLiteral("002021");
    lancar(encerramento);
    // April lies after the March competência; counted by mistake, it would raise the year's debits
    // of 311110101 from 200.00 to 270.00.
    par(QStringLiteral("311110101"), QStringLiteral("211110101"), "70.00", QStringLiteral("042021"));

    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    const auto r = relatorio(kRelatorioSaldosDiario);
    // Four accounts have lines in the first unit and two in the second. The cash account appears
    // in both and keeps a row for either, since 898 does not merge units.
    ASSERT_EQ(r.size(), 6u);
    const auto abertura = linha(r, QStringLiteral("111110100"), kSitContaEscrituracao, kUg);
    ASSERT_TRUE(abertura);
    EXPECT_EQ(abertura->v, valores("1000", "0", "0", "0", "0", "0"));
    EXPECT_EQ(abertura->tipo, QStringLiteral("1"));
    EXPECT_EQ(abertura->referencia2, QStringLiteral("D"));
    EXPECT_EQ(abertura->desc1, QStringLiteral("CAIXA"));
    const auto camara = linha(r, QStringLiteral("111110100"), kSitContaEscrituracao, kCamara);
    ASSERT_TRUE(camara);
    // The 300.00 of February is in the year's debits but not in those of March, and the opening of
    // the other unit does not leak into this row.
    EXPECT_EQ(camara->v, valores("0", "0", "0", "0", "300", "0"));
    EXPECT_EQ(camara->sequencia, abertura->sequencia + 1); // unit order inside the account
    const auto mes = linha(r, QStringLiteral("311110101"));
    ASSERT_TRUE(mes);
    // The March 200.00 stands in both the month and the year column; these are two views of one
    // posting and must not be added together.
    EXPECT_EQ(mes->v, valores("0", "0", "200", "0", "200", "0"));
    EXPECT_EQ(linha(r, QStringLiteral("211110101"))->v, valores("0", "0", "0", "200", "0", "200"));
    // SEQUENCIA runs in account, unit order.
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].sequencia, int(i) + 1) << r[i].referencia1.toStdString();
}

// A journal line whose account is not in the chart still gets its row, so its amount is not lost
// from the totals; just the texts taken from the chart stay empty.
TEST_F(BalanceteContabil, AnAccountMissingFromTheChartKeepsAnEmptyNatureAndDescription)
{
    par(QStringLiteral("999999999"), QStringLiteral("111110100"), "10.00", QStringLiteral("012021"));
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    const auto l = linha(relatorio(kRelatorioSaldosDiario), QStringLiteral("999999999"));
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->referencia2.isEmpty());
    EXPECT_TRUE(l->desc1.isEmpty());
    // Without a nature it is reckoned as a credit account in the trial balance.
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador);
    // The January debit of 10.00 is outside the month columns. Reckoned as a credit account, the
    // closing is opening plus credits less debits: 0 + 0 - 10 = -10.00.
    EXPECT_EQ(linha(relatorio(kRelatorioBalancete), QStringLiteral("999999999"))->v,
              valores("0", "0", "0", "10", "0", "-10"));
}

// The earlier year is read from its own database file, in a folder named after the year under the
// data folder. Its period runs to December whatever month is asked for.
TEST_F(BalanceteContabil, PreviousYearBalancesCoverTheWholeEarlierYearOrNothing)
{
    QDir().mkpath(pastaDados() + QStringLiteral("2020"));
    {
        db::Database anterior;
        abrirCopiaBancoComReferencia(anterior, pastaDados() + QStringLiteral("2020/DBKVEL.FDB"));
        // The copied database may bring a journal of its own, so it is emptied for the three
        // postings below to be the whole year.
        anterior.execute(QStringLiteral("delete from TBLANCONTABIL"));
        par(QStringLiteral("111110100"), QStringLiteral("237110100"), "1000.00", QStringLiteral("002020"), kUg,
            &anterior);
        par(QStringLiteral("111110100"), QStringLiteral("621200000"), "40.00", QStringLiteral("052020"), kUg,
            &anterior);
        par(QStringLiteral("111110100"), QStringLiteral("621200000"), "7.00", QStringLiteral("122020"), kUg, &anterior);
        // The current year's journal is not read.
        par(QStringLiteral("111110100"), QStringLiteral("621200000"), "5.00", QStringLiteral("012021"));
    }
    // The month asked for changes nothing: the month column holds December's 7.00 and the year
    // column 40.00 + 7.00 = 47.00, even when January is requested. The 5.00 of January 2021 would
    // show here if the current journal were read.
    for (int mes : {1, 3, 12}) {
        ScriptedInteraction ui;
        GerarBalanceteContabilExercicioAnterior(banco(), Competencia(mes, 2021), ctx().CpfOperador);
        const auto r = relatorio(kRelatorioSaldosDiarioAnterior);
        ASSERT_EQ(r.size(), 3u) << mes;
        EXPECT_EQ(linha(r, QStringLiteral("111110100"))->v, valores("1000", "0", "7", "0", "47", "0")) << mes;
        EXPECT_EQ(linha(r, QStringLiteral("111110100"))->desc1, QStringLiteral("CAIXA"));
        EXPECT_TRUE(ui.shown().empty());
    }

    // No previous year: an empty 798, and no message.
    QFile::remove(pastaDados() + QStringLiteral("2020/DBKVEL.FDB"));
    ScriptedInteraction ui;
    // The rows stored by the loop above are still there at this point, so an empty 798 afterwards
    // also shows that old figures are cleared when the year's file is gone.
    GerarBalanceteContabilExercicioAnterior(banco(), kMarco, ctx().CpfOperador);
    EXPECT_TRUE(relatorio(kRelatorioSaldosDiarioAnterior).empty());
    EXPECT_TRUE(ui.shown().empty());
    // 799 from an empty 798 has no row either.
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalanceteAnterior, kMarco, {kUg}, ctx().CpfOperador);
    EXPECT_TRUE(relatorio(kRelatorioBalanceteAnterior).empty());
}

// Follows one cash account from its postings to its trial balance row, then up through the
// synthetic accounts, over two units merged into one set of rows.
TEST_F(BalanceteContabil, PostingRowsAreBalancesByNatureWithContraAccountsNegative)
{
    // 123810101 is a contra-account of the assets: its credit opening has to print negative so
    // that it lowers the class it belongs to.
    par(QStringLiteral("111110100"), QStringLiteral("123810101"), "500.00", QStringLiteral("002021"));
    par(QStringLiteral("111110100"), QStringLiteral("237110100"), "1000.00", QStringLiteral("002021"));
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "200.00", QStringLiteral("032021"));
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "30.00", QStringLiteral("022021"));
    // The same account in two chosen units makes one row; a unit not chosen adds nothing.
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "5.00", QStringLiteral("032021"), kCamara);
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "999.00", QStringLiteral("032021"),
        QStringLiteral("401001"));
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    // The last code in the list has no postings, which is allowed and adds nothing; 401001 has
    // postings but is not in the list, so its 999.00 stays out.
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg, kCamara, QStringLiteral("999999")},
                                      ctx().CpfOperador);
    const auto r = relatorio(kRelatorioBalancete);

    const auto caixa = linha(r, QStringLiteral("111110100"));
    ASSERT_TRUE(caixa);
    // Opening 500.00 + 1000.00 = 1500.00; March credits 200.00 + 5.00 = 205.00 over both units;
    // year credits 205.00 + 30.00 = 235.00; closing 1500.00 - 235.00 = 1265.00.
    EXPECT_EQ(caixa->v, valores("1500", "0", "205", "0", "235", "1265"));
    EXPECT_EQ(caixa->nivel, 9);
    EXPECT_TRUE(caixa->ug.isEmpty());
    EXPECT_EQ(linha(r, QStringLiteral("311110101"))->v, valores("0", "205", "0", "235", "0", "235"));
    // Contra-account with an opening credit of 500,00.
    EXPECT_EQ(linha(r, QStringLiteral("123810101"))->v, valores("-500", "0", "0", "0", "0", "-500"));
    // Every posting row: closing = opening + debits - credits ("D"), opening + credits - debits otherwise.
    for (const auto& l : r) {
        // Detail rows have no level and synthetic ones a level below 9, so both are passed over.
        // Contra-accounts are left out because their printed signs are turned and the formula
        // below would not hold for them.
        if (l.nivel != 9 || contaRedutora(l.referencia1))
            continue;
        const Currency esperado = l.referencia2 == u"D" ? l.v[0] + l.v[3] - l.v[4] : l.v[0] + l.v[4] - l.v[3];
        EXPECT_EQ(l.v[5], esperado) << l.referencia1.toStdString();
    }

    // Synthetic rows: the sums of the posting rows under their prefix.
    const auto depreciacao = linha(r, QStringLiteral("123810100"), QString());
    ASSERT_TRUE(depreciacao);
    EXPECT_EQ(depreciacao->nivel, 7);
    EXPECT_EQ(depreciacao->v, valores("-500", "0", "0", "0", "0", "-500"));
    const auto ativo = linha(r, QStringLiteral("100000000"), QString());
    ASSERT_TRUE(ativo);
    EXPECT_EQ(ativo->nivel, 1);
    // The contra-account is netted within the class: 1500.00 - 500.00 = 1000.00 at the opening and
    // 1265.00 - 500.00 = 765.00 at the closing.
    EXPECT_EQ(ativo->v, valores("1000", "0", "205", "0", "235", "765"));
    EXPECT_EQ(linha(r, QStringLiteral("110000000"), QString())->nivel, 2);
    EXPECT_EQ(linha(r, QStringLiteral("111000000"), QString())->nivel, 3);
    EXPECT_EQ(linha(r, QStringLiteral("111100000"), QString())->nivel, 4);
    EXPECT_EQ(linha(r, QStringLiteral("111110000"), QString())->nivel, 5);
    EXPECT_EQ(linha(r, QStringLiteral("111110000"), QString())->referencia2, QStringLiteral("D"));
    // A synthetic account with nothing beneath has no row.
    EXPECT_FALSE(linha(r, QStringLiteral("400000000"), QString()));
    EXPECT_FALSE(linha(r, QStringLiteral("111110600"), QString()));

    // A set drops repeated values, so it is as large as the list of rows only when no sequence
    // number was given twice.
    std::set<int> sequencias;
    for (const auto& l : r)
        sequencias.insert(l.sequencia);
    EXPECT_EQ(sequencias.size(), r.size());

    // 799 from 798: the same rules, without detail rows.
    banco().execute(QStringLiteral("update TBREL_CONTABIL set RELATORIO = 798 where RELATORIO = 898"));
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalanceteAnterior, kMarco, {kUg, kCamara}, ctx().CpfOperador);
    const auto anterior = relatorio(kRelatorioBalanceteAnterior);
    EXPECT_EQ(linha(anterior, QStringLiteral("111110100"))->v, caixa->v);
    EXPECT_EQ(anterior.size(), r.size());
}

// The accumulated results (237, of mixed nature) print their balance as the
// net equity holds it: a surplus positive, a deficit negative, so that the
// liabilities and net equity (class 2) sum to the assets (class 1). Read as a
// contra-account, the surplus of 215.520,00 beside a liability of 150.000,00
// printed class 2 at -65.520,00 against assets of 365.520,00, and a deficit
// was added to it. The valuation adjustments of assets and liabilities
// (2341, 2342) are of either balance too, and print alike.
TEST_F(BalanceteContabil, AccumulatedResultsKeepTheirSignSoClassTwoEqualsClassOne)
{
    // Amounts are posted without a sign, with the side given apart, while the expected balances
    // are signed with credit positive. In all four cases the liabilities and equity add up to the
    // assets: for the third, 150000.00 + 10000.00 - 80000.00 + 20000.00 = 100000.00.
    const struct {
        const char* nome;
        const char* ativo;
        const char* passivo;
        const char* valorResultado; // the opening line of 237110200
        int ladoResultado;          // 2 credit (a surplus), 1 debit (a deficit)
        const char* resultado;      // its balance, credit positive
        // The opening balances of 234110000 and 234210000, credit positive.
        const char* ajusteAtivos = "0";
        const char* ajustePassivos = "0";
    } casos[] = {
        {"superavit", "365520.00", "150000.00", "215520.00", 2, "215520"},
        {"deficit", "100000.00", "150000.00", "50000.00", 1, "-50000"},
        {"ajustes devedor e credor", "100000.00", "150000.00", "10000.00", 2, "10000", "-80000", "20000"},
        {"ajustes credor e devedor", "300000.00", "150000.00", "5000.00", 1, "-5000", "170000", "-15000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database; without this the openings of one would be added to the
        // next.
        banco().execute(QStringLiteral("delete from TBLANCONTABIL"));
        const Currency resultado = moeda(c.resultado);
        lancar({QStringLiteral("111110100"), 1, c.ativo, QStringLiteral("002021")});
        lancar({QStringLiteral("213110101"), 2, c.passivo, QStringLiteral("002021")});
        lancar({QStringLiteral("237110200"), c.ladoResultado, c.valorResultado, QStringLiteral("002021")});
        for (const auto& [conta, saldo] : {std::pair{"234110000", c.ajusteAtivos}, {"234210000", c.ajustePassivos}}) {
            const Currency v = moeda(saldo);
            // A zero adjustment gets no journal line, and so no row later. Otherwise the sign
            // picks the side, credit for a positive and debit for a negative balance, and the
            // minus is skipped so that the posted amount is positive.
            if (v != Currency())
                lancar({QString::fromLatin1(conta), v > Currency() ? 2 : 1, saldo[0] == '-' ? saldo + 1 : saldo,
                        QStringLiteral("002021")});
        }
        // An adjustment of a previous exercise in the year: 237 debited, cash credited.
        par(QStringLiteral("237110300"), QStringLiteral("111110100"), "20.00", QStringLiteral("022021"));
        GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
        GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador);
        const auto r = relatorio(kRelatorioBalancete);

        const auto ativo = linha(r, QStringLiteral("100000000"), QString());
        const auto passivoPl = linha(r, QStringLiteral("200000000"), QString());
        ASSERT_TRUE(ativo && passivoPl);
        EXPECT_EQ(ativo->v[0], moeda(c.ativo));
        EXPECT_EQ(passivoPl->v[0], ativo->v[0]);
        // The equality has to survive movement too: the 20.00 debited to 237110300 lowers class 2
        // by as much as the credit lowers the cash in class 1.
        EXPECT_EQ(passivoPl->v[5], ativo->v[5]);
        EXPECT_EQ(ativo->v[5], moeda(c.ativo) - moeda("20.00"));
        EXPECT_EQ(linha(r, QStringLiteral("237110200"))->v, valores(c.resultado, "0", "0", "0", "0", c.resultado));
        EXPECT_EQ(linha(r, QStringLiteral("237110300"))->v, valores("0", "0", "0", "20", "0", "-20"));
        // The synthetic row nets the carried result with the year's adjustment: 215520.00 - 20.00
        // = 215500.00 for the surplus, -50000.00 - 20.00 = -50020.00 for the deficit.
        EXPECT_EQ(linha(r, QStringLiteral("237000000"), QString())->v[5], resultado - moeda("20.00"));
        // The same condition as when posting: an account with a zero balance was given no line, so
        // there is no row to read for it.
        for (const auto& [conta, saldo] : {std::pair{"234110000", c.ajusteAtivos}, {"234210000", c.ajustePassivos}})
            if (moeda(saldo) != Currency())
                EXPECT_EQ(linha(r, QString::fromLatin1(conta))->v, valores(saldo, "0", "0", "0", "0", saldo)) << conta;
        // As a contra-account the result would have been turned over.
        EXPECT_NE(moeda(c.passivo) - resultado, ativo->v[0]);
    }
}

// Detail rows split a cash account by bank and by group of banks. They explain the account's own
// row and must agree with it over the same units, without being added to anything above it.
TEST_F(BalanceteContabil, BankRowsUnderACashAccountAddUpToItOverTheChosenUnits)
{
    grupoPcasp(QStringLiteral("00001"), QStringLiteral("BANCO DO BRASIL"));
    contaBancaria(7, QStringLiteral("00001"), QStringLiteral("BB AGENCIA 7"));
    contaBancaria(8, QStringLiteral("00001"), QStringLiteral("BB AGENCIA 8"));
    // One line is reused and altered between postings, so bank, month and unit carry over unless
    // they are set again.
    Lancamento l{QStringLiteral("111110200"), 1, "1000.00", QStringLiteral("002021")};
    l.pcontas = 7;
    lancar(l);
    lancar({QStringLiteral("237110100"), 2, "1000.00", QStringLiteral("002021")});
    l.valor = "250.00";
    l.mmaa = QStringLiteral("032021");
    l.pcontas = 8;
    lancar(l);
    lancar({QStringLiteral("621200000"), 2, "250.00", QStringLiteral("032021")});
    // A unit that was not chosen.
    l.valor = "400.00";
    l.mmaa = QStringLiteral("022021");
    l.pcontas = 7;
    l.ug = kCamara;
    lancar(l);
    lancar({QStringLiteral("621200000"), 2, "400.00", QStringLiteral("022021"), kCamara});

    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador);
    const auto r = relatorio(kRelatorioBalancete);

    // The group row summed over every managing unit, as first described.
    const Currency grupoTodasUnidades =
        banco()
            .value(QStringLiteral("select sum(VALOR) from TBLANCONTABIL where DC = 1 and MMAA > '002021' and MMAA <= "
                                  "'032021' and substring(CONTABIL from 1 for 9) = '111110200' and PCONTAS in "
                                  "(select CODIGO from TBPCONTAS where GRUPOPCASP = '00001' and TIPOCONTA = '1')"))
            .asCurrency();
    // 250.00 of the chosen unit plus 400.00 of the other one. The group row must show 250.00 in
    // the year's debits, or it would disagree with its own banks.
    EXPECT_EQ(grupoTodasUnidades, moeda("650"));

    // The SIT tells the rows of one account apart: the default finds the account's own row, an
    // empty one the group row, and a bank code padded to five digits the row of that bank.
    const auto conta = linha(r, QStringLiteral("111110200"));
    const auto grupo = linha(r, QStringLiteral("111110200"), QString());
    const auto banco7 = linha(r, QStringLiteral("111110200"), QStringLiteral("00007"));
    const auto banco8 = linha(r, QStringLiteral("111110200"), QStringLiteral("00008"));
    ASSERT_TRUE(conta && grupo && banco7 && banco8);
    EXPECT_EQ(conta->v, valores("1000", "250", "0", "250", "0", "1250"));
    EXPECT_EQ(grupo->v, conta->v); // over the chosen unit only, like the bank rows
    EXPECT_EQ(grupo->desc1, QStringLiteral("BANCO DO BRASIL"));
    EXPECT_FALSE(grupo->nivel);
    // Bank 7 holds the opening 1000.00 and bank 8 the 250.00 of March, which together make the
    // account's closing balance of 1250.00. The 400.00 that bank 7 received in the other unit is
    // absent.
    EXPECT_EQ(banco7->v, valores("1000", "0", "0", "0", "0", "1000"));
    EXPECT_EQ(banco7->desc1, QStringLiteral("BB AGENCIA 7"));
    EXPECT_EQ(banco8->v, valores("0", "250", "0", "250", "0", "250"));
    EXPECT_EQ(banco8->referencia2, QStringLiteral("D"));
    // One group row, then its bank rows, right after the account's row.
    EXPECT_EQ(grupo->sequencia, conta->sequencia + 1);
    EXPECT_EQ(banco7->sequencia, conta->sequencia + 2);
    EXPECT_EQ(banco8->sequencia, conta->sequencia + 3);
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const auto& x) { return x.referencia1 == u"111110200"; }), 4);
    // The synthetic rows count the posting row alone.
    EXPECT_EQ(linha(r, QStringLiteral("111110000"), QString())->v, conta->v);
}

// The accounts beginning with 1111106 share a single block of detail rows, stored under that
// seven-digit prefix instead of a full account code, because the banks are totalled over all of
// them together.
TEST_F(BalanceteContabil, TheRppsSingleAccountBlockIsWrittenOnceAfterItsLastPostingAccount)
{
    grupoPcasp(QStringLiteral("00002"), QStringLiteral("BANCOS DO RPPS"));
    contaBancaria(9, QStringLiteral("00002"), QStringLiteral("RPPS REPARTICAO"));
    contaBancaria(10, QStringLiteral("00002"), QStringLiteral("RPPS CAPITALIZACAO"));
    for (auto [conta, codigo, valor] : {std::tuple{"111110602", 9, "100.00"}, std::tuple{"111110603", 10, "50.00"}}) {
        Lancamento l{QString::fromLatin1(conta), 1, valor, QStringLiteral("032021")};
        l.pcontas = codigo;
        lancar(l);
        lancar({QStringLiteral("621200000"), 2, valor, QStringLiteral("032021")});
    }
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    // As first described the block follows each of these posting accounts.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 898 and REFERENCIA1 "
                                    "starting with '1111106'")),
              2);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador);
    const auto r = relatorio(kRelatorioBalancete);
    std::vector<LinhaRelatorio> bloco;
    for (const auto& l : r)
        if (l.referencia1 == u"1111106")
            bloco.push_back(l);
    // One group row and two bank rows; a block repeated after both posting accounts would make
    // six.
    ASSERT_EQ(bloco.size(), 3u);
    EXPECT_TRUE(bloco[0].sit.isEmpty());
    EXPECT_EQ(bloco[0].desc1, QStringLiteral("BANCOS DO RPPS"));
    // 100.00 posted to 111110602 and 50.00 posted to 111110603 meet in one group row, although
    // they belong to different accounts.
    EXPECT_EQ(bloco[0].v, valores("0", "150", "0", "150", "0", "150"));
    EXPECT_EQ(bloco[1].sit, QStringLiteral("00009"));
    EXPECT_EQ(bloco[2].sit, QStringLiteral("00010"));
    EXPECT_EQ(bloco[1].sequencia, bloco[0].sequencia + 1);
    EXPECT_EQ(bloco[2].sequencia, bloco[0].sequencia + 2);
    // Every number once, running in print order.
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].sequencia, int(i) + 1) << r[i].referencia1.toStdString();
    // The synthetic account 111110600 covers the same prefix as the block, so the two totals,
    // reached by different roads, have to agree at 150.00.
    EXPECT_EQ(linha(r, QStringLiteral("111110600"), QString())->v, bloco[0].v);
}

// 213110199 is split by extra-budget account, and lines that name none are gathered in a row of
// their own, so that the detail rows still add up to the account.
TEST_F(BalanceteContabil, ExtraBudgetRowsByExtraAccountAreNotCountedAgainBySyntheticRows)
{
    // A liability without an extra-budget account, and a payment line whose
    // REFERENCIA holds the commitment's year and nature.
    lancar({QStringLiteral("311110101"), 1, "300.00", QStringLiteral("022021")});
    lancar({QStringLiteral("213110199"), 2, "300.00", QStringLiteral("022021")});
    Lancamento pagamento{QStringLiteral("213110199"), 2, "120.00", QStringLiteral("032021")};
    pagamento.pcontasExtra = 50;
    pagamento.referencia = QStringLiteral("2021339030");
    lancar(pagamento);
    lancar({QStringLiteral("311110101"), 1, "120.00", QStringLiteral("032021")});
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador);
    const auto r = relatorio(kRelatorioBalancete);

    const auto conta = linha(r, QStringLiteral("213110199"));
    ASSERT_TRUE(conta);
    // March brings 120.00, and the year 300.00 + 120.00 = 420.00, all of it credit.
    EXPECT_EQ(conta->v, valores("0", "0", "120", "0", "420", "420"));
    std::vector<LinhaRelatorio> extra;
    // The detail row without an extra-budget account has the same account and the same SIT as the
    // posting row, so the sequence number is what sets them apart here.
    for (const auto& l : r)
        if (l.referencia1 == u"213110199" && l.sequencia != conta->sequencia)
            extra.push_back(l);
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0].sit, kSitContaEscrituracao);
    // With no extra-budget account to name, the parentheses of the description stay empty; the row
    // of account 50 shows its number there.
    EXPECT_EQ(extra[0].desc1, QStringLiteral("DEMAIS FORNECEDORES A PAGAR ()"));
    EXPECT_EQ(extra[0].v, valores("0", "0", "0", "0", "300", "300"));
    EXPECT_EQ(extra[1].sit, QStringLiteral("00050"));
    EXPECT_EQ(extra[1].desc1, QStringLiteral("DEMAIS FORNECEDORES A PAGAR (50)"));
    EXPECT_EQ(extra[1].sequencia, conta->sequencia + 2);

    // Summed by REFERENCIA, as first described, the payment is lost.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select coalesce(sum(VALOR), 0) from TBLANCONTABIL where CONTABIL = "
                                        "'213110199' and substring(REFERENCIA from 1 for 4) = '50'"))
                  .asCurrency(),
              Currency());
    EXPECT_EQ(extra[1].v, valores("0", "0", "120", "0", "120", "120"));

    // Summed over every row with SIT "00000", the row without extra account counts twice.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select sum(VALOR06) from TBREL_CONTABIL where RELATORIO = 899 and SIT = "
                                        "'00000' and REFERENCIA1 like '2131101%'"))
                  .asCurrency(),
              moeda("720"));
    // The synthetic row must hold 420.00. Picking the rows to add by their SIT alone would give
    // 420.00 + 300.00 = 720.00, since the first detail row carries the same SIT as the account.
    const auto sintetica = linha(r, QStringLiteral("213110100"), QString());
    ASSERT_TRUE(sintetica);
    EXPECT_EQ(sintetica->v, conta->v);
    EXPECT_EQ(linha(r, QStringLiteral("200000000"), QString())->v[5], moeda("420"));
}

// A rebuild replaces a report as a whole or not at all. Three builds are made to fail in turn, for
// 898, 899 and 798, and the rows stored before must outlast the error, which reaches the caller.
TEST_F(BalanceteContabil, AFailedRebuildKeepsTheRowsItHad)
{
    par(QStringLiteral("111110100"), QStringLiteral("237110100"), "10.00", QStringLiteral("002021"));
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador);
    const auto antes898 = relatorio(kRelatorioSaldosDiario).size();
    const auto antes899 = relatorio(kRelatorioBalancete).size();
    // Brings in an account that had no row yet, so a build that succeeds is one row longer and can
    // be told from a kept report by its size.
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "1.00", QStringLiteral("032021"));
    banco().executeRaw(QStringLiteral("create exception E_TESTE_BALANCETE 'falha de teste'"));
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_BALANCETE for TBREL_CONTABIL before insert as begin "
                                      "if (new.REFERENCIA1 = '311110101' and new.RELATORIO = 898) then exception "
                                      "E_TESTE_BALANCETE; end"));
    EXPECT_THROW(GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador), std::exception);
    EXPECT_EQ(relatorio(kRelatorioSaldosDiario).size(), antes898);
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_BALANCETE"));
    // With the trigger gone the same call succeeds and stores the row of 311110101 in 898. The
    // next trigger depends on it: the 899 build has to reach that account in order to fail.
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_BALANCETE for TBREL_CONTABIL before insert as begin "
                                      "if (new.REFERENCIA1 = '311110101' and new.RELATORIO = 899) then exception "
                                      "E_TESTE_BALANCETE; end"));
    EXPECT_THROW(GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {kUg}, ctx().CpfOperador),
                 std::exception);
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_BALANCETE"));
    // A previous year that is there but fails reaches the caller too, its rows kept.
    {
        db::Database anterior;
        anterior.connect(banco().connection());
        GerarBalanceteContabilExercicioAnterior(banco(), &anterior, kMarco, ctx().CpfOperador);
        // Marks the stored rows, since a rebuild from the same journal would give the same count
        // and figures; a row written anew would carry another description.
        banco().execute(QStringLiteral("update TBREL_CONTABIL set DESC1 = 'ANTERIOR' where RELATORIO = 798"));
        banco().executeRaw(QStringLiteral("create trigger T_TESTE_BALANCETE for TBREL_CONTABIL before insert as begin "
                                          "if (new.RELATORIO = 798) then exception E_TESTE_BALANCETE; end"));
        EXPECT_THROW(GerarBalanceteContabilExercicioAnterior(banco(), &anterior, kMarco, ctx().CpfOperador),
                     std::exception);
        banco().executeRaw(QStringLiteral("drop trigger T_TESTE_BALANCETE"));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 798 and DESC1 <> "
                                        "'ANTERIOR'")),
                  0);
        // The count before this one would also be zero for an emptied report, so the marked rows
        // must be shown to exist as well.
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 798")), 0);
    }
    // The exception serves the three triggers in turn and can be dropped once the last of them is
    // gone.
    banco().executeRaw(QStringLiteral("drop exception E_TESTE_BALANCETE"));
    // 898 was rebuilt once with success and gained the new account, while 899 had no successful
    // build after that posting and keeps its old size.
    EXPECT_EQ(relatorio(kRelatorioSaldosDiario).size(), antes898 + 1);
    EXPECT_EQ(relatorio(kRelatorioBalancete).size(), antes899);
}

// The first five digits are a level each and the last four form two pairs. Zeros are cut by whole
// pairs, so 111110600 gives the prefix 1111106, while 111110020 keeps all nine digits because its
// last pair is not 00.
TEST(PrefixoConta, LevelsOfTheChartCodes)
{
    const struct {
        const char* codigo;
        int tamanho;
    } casos[] = {{"100000000", 1}, {"110000000", 2}, {"111000000", 3}, {"111100000", 4},
                 {"111110000", 5}, {"111110600", 7}, {"111110602", 9}, {"111110020", 9}};
    for (const auto& c : casos)
        EXPECT_EQ(tamanhoPrefixoConta(QString::fromLatin1(c.codigo)), c.tamanho) << c.codigo;
    // The class alone does not settle what a contra-account is: 227210598 is one and 227310100 is
    // not, and 821110100 is one while 822110100 is not. The accounts under 237, 2341 and 2342
    // count as ordinary ones, which lets their balance print with either sign.
    const struct {
        const char* conta;
        bool redutora;
    } contas[] = {{"123810101", true},  {"112910000", true},  {"227210598", true},  {"237110100", false},
                  {"234110000", false}, {"234210000", false}, {"821110100", true},  {"213110199", false},
                  {"111110100", false}, {"822110100", false}, {"227310100", false}, {"311110101", false}};
    for (const auto& c : contas)
        EXPECT_EQ(contaRedutora(QString::fromLatin1(c.conta)), c.redutora) << c.conta;
}

} // namespace tavrin::test
