// The Balanço Financeiro over hand-written 2021 and 2020 journals: the
// budget rows and their resource split, the restos a pagar estimated
// before December, the detail rows of bank accounts, years of restos a
// pagar and extra-budget accounts in both exercises, the totals, and a
// failing builder that leaves no rows.
#include "DemonstracoesTeste.h"

#include "db/Query.h"
#include "execution/TravaPlanoContas.h"
#include "statements/dcasp/BalancoFinanceiro.h"

namespace tavrin::test {

namespace {

// One stored row of the statement. The amounts are optional so that a NULL column, as on the
// unused side of a bank detail row, stays distinct from a stored zero.
struct LinhaBF {
    QString referencia1, referencia2, desc1, desc2;
    std::array<std::optional<Currency>, 4> v;
};

// A journal line with what the Balanço Financeiro reads besides the
// accounts: bank and extra-budget account, kind and resource.
struct Lancamento {
    // The tests fill this aggregate by position, so moving or inserting a member silently shifts
    // their values. The defaults describe a credit (dc 2) of March 2021 in unit 201001; month 00,
    // as in "002021", marks an opening balance.
    QString conta;
    int dc = 2;
    const char* valor = "0";
    QString mmaa = QStringLiteral("032021");
    std::optional<int> pcontas, pcontasExtra;
    std::optional<QString> fonte, referencia;
    int tipo = 1;
    int tpMovimento = 2;
    QString ug = QStringLiteral("201001");
};

// Fixture that writes accounts and journal lines by hand, generates the statements and reads
// report 2 back. A test calls lancar, then gerarBF, then linhasBF, and looks rows up with bf or
// counts them with contar.
class BalancoFinanceiro : public DemonstracoesTeste {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base one of the same name, so the base setup has to be called
        // explicitly, before conta inserts into banco().
        DemonstracoesTeste::SetUpTestSuite();
        // Current accounts: a legislative bank account (previous code
        // 88001), a current account whose previous code only the previous
        // journal uses, two extra-budget accounts.
        conta(990001, "BANCO DO BRASIL ÁGUA", "1", "10000", 88001);
        // Lines of the 2020 journal name accounts by their old code, here 88002, which the last
        // argument stores in COD_EXERCANT. No 2021 line uses 990002, so its row can come from the
        // previous year alone.
        conta(990002, "CONTA PREVIA DO EXERCÍCIO", "1", "30000", 88002);
        conta(990003, "CONSIGNAÇÕES INSS", "2", "", 88003);
        conta(990004, "DEPÓSITO JUDICIAL", "2", "", 0);
        // Group 20000 belongs to neither power: its cash must show in the overall balance but in
        // neither SD LEGISLA nor SD EXCUTIV. Group 20100 on the next line is the executive's.
        conta(990005, "CX", "1", "20000", 0);
        conta(990006, "BANCO DO BRASIL PREFEITURA", "1", "20100", 0);
        conta(990007, "REPASSE CONCEDIDO", "7", "20900", 0);
        conta(990008, "REPASSE RECEBIDO", "7", "10900", 0);
    }
    // Inserts one chart account; anterior is its code in the previous year and grupo its
    // GRUPOPCASP. The description is read as UTF-8 because of its accents, and an account without
    // a group gets NULL there.
    static void conta(int codigo, const char* descricao, const char* tipo, const char* grupo, int anterior)
    {
        banco().execute(
            QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, "
                           "TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                           "GRUPOPCASP) values (:codigo, '11111', :descricao, 'S', 0, 'D', 'A', :tipo, 0, "
                           "'2021-01-01', 'N', '012021', 0, '52998224725', :anterior, :grupo)"),
            {{"codigo", codigo},
             {"descricao", QString::fromUtf8(descricao)},
             {"tipo", QString::fromLatin1(tipo)},
             {"anterior", anterior},
             {"grupo", *grupo ? db::Value(QString::fromLatin1(grupo)) : db::Value()}});
    }

    // Writes the lines in one transaction, to the 2021 database unless another is given. DATA and
    // PAR are the same for each line, even in the 2020 journal, so the period of a line is told by
    // MMAA.
    static void lancar(const std::vector<Lancamento>& ls, db::Database* em = nullptr)
    {
        // The counter is shared by all calls and both databases, so NUMERO never repeats within a
        // run.
        static long long numero = 500000;
        db::Database& b = em ? *em : banco();
        b.atomically([&](db::Transaction& t) {
            for (const Lancamento& l : ls) {
                // An absent optional is bound as NULL, which is how a line says that it names no
                // account, resource or reference.
                auto opcional = [](const auto& o) { return o ? db::Value(*o) : db::Value(); };
                b.execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, "
                                         "HISTORICO, REFERENCIA, DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, PCONTAS, "
                                         "PCONTAS_EXTRA, MSC_FR) values (:numero, :conta, '2021-01-01', :tipo, :tp, "
                                         "'LANCAMENTO DE TESTE', :referencia, :dc, :valor, '2', :mmaa, 1, :ug, "
                                         ":pcontas, :extra, :fonte)"),
                          {{"numero", ++numero},
                           {"conta", l.conta},
                           {"tipo", l.tipo},
                           {"tp", l.tpMovimento},
                           {"referencia", opcional(l.referencia)},
                           {"dc", l.dc},
                           {"valor", dinheiro(l.valor)},
                           {"mmaa", l.mmaa},
                           {"ug", l.ug},
                           {"pcontas", opcional(l.pcontas)},
                           {"extra", opcional(l.pcontasExtra)},
                           {"fonte", opcional(l.fonte)}},
                          &t);
            }
        });
    }

    // The statements with the 2020 database beside (or without it).
    static QString gerarBF(const Competencia& c, bool comAnterior = true, const GanchoDemonstracao& gancho = {})
    {
        // The chart-of-accounts lock is taken first because the generator requires it as an
        // argument, and it is held until the generation returns.
        TravaPlanoContas trava(banco());
        EXPECT_TRUE(trava.obtida());
        // The result is the failure text, so an empty string means success. The unit list holds
        // 201001 and 201002; a line of another unit, such as 201009, lies outside it. Without the
        // previous year a null database is passed.
        return GerarDemonstracoesDCASP(banco(), trava,
                                       {c, QStringLiteral(" '201001' , '201002' "), ctx().CpfOperador,
                                        comAnterior ? &banco2020() : nullptr, gancho})
            .falhas;
    }

    // Returns the rows in statement order, which the tests on the first row, the last row and the
    // sequence of groups rely on.
    static std::vector<LinhaBF> linhasBF()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select REFERENCIA1, REFERENCIA2, DESC1, DESC2, VALOR01, VALOR02, VALOR03, VALOR04 "
                                "from TBREL_CONTABIL where RELATORIO = 2 order by TIPO, SEQUENCIA"));
        q.open();
        std::vector<LinhaBF> r;
        for (const auto& l : q.rows()) {
            LinhaBF b{l[0].asString(), l[1].asString(), l[2].asString(), l[3].asString(), {}};
            // NULL columns are left as empty optionals instead of being read as zero.
            for (int k = 0; k < 4; ++k)
                if (!l[4 + k].isNull())
                    b.v[k] = l[4 + k].asCurrency();
            r.push_back(b);
        }
        return r;
    }
    // Detail rows share one REFERENCIA1, so telling them apart takes referencia2; left null, it is
    // not compared and the first row with the key is returned. The result refers into ls, or to a
    // static empty row after a recorded failure, so ls must outlive it.
    static const LinhaBF& bf(const std::vector<LinhaBF>& ls, const char* chave, const QString& referencia2 = {})
    {
        for (const LinhaBF& l : ls)
            if (l.referencia1 == QLatin1String(chave) && (referencia2.isNull() || l.referencia2 == referencia2))
                return l;
        static const LinhaBF vazia;
        ADD_FAILURE() << "linha ausente: " << chave << " " << referencia2.toStdString();
        return vazia;
    }
    static int contar(const std::vector<LinhaBF>& ls, const char* chave)
    {
        return int(std::count_if(ls.begin(), ls.end(),
                                 [chave](const LinhaBF& l) { return l.referencia1 == QLatin1String(chave); }));
    }
};

// Reads NULL as zero, for sums and totals. Where NULL and zero must be told apart, the tests
// compare the optional itself.
Currency c(const std::optional<Currency>& v)
{
    return v.value_or(Currency());
}

// The budget lines of the part cases: revenue 500,00 less a deduction of
// 50,00, commitments of 1.000,00 of which 400,00 paid, resources 1450,
// 1470, none and 1001.
std::vector<Lancamento> orcamento()
{
    // Revenue is 300 + 150 + 50 - 50 = 450. The deduction carries resource 1001 and makes the
    // ordinary part -50, while the other three lines, including the one without a resource, make
    // the earmarked part 500. Commitments are 600 + 400 = 1000, the 400 on 622130400 being the
    // paid share.
    return {
        {QStringLiteral("621200000"), 2, "300", QStringLiteral("032021"), {}, {}, QStringLiteral("1450000000")},
        {QStringLiteral("621200000"), 2, "150", QStringLiteral("032021"), {}, {}, QStringLiteral("1470000000")},
        {QStringLiteral("621200000"), 2, "50", QStringLiteral("032021")},
        {QStringLiteral("621310100"), 1, "50", QStringLiteral("032021"), {}, {}, QStringLiteral("1001000000")},
        {QStringLiteral("622130100"), 2, "600", QStringLiteral("032021"), {}, {}, QStringLiteral("1001000000")},
        {QStringLiteral("622130400"), 2, "400", QStringLiteral("032021"), {}, {}, QStringLiteral("1001000000")},
    };
}

} // namespace

TEST_F(BalancoFinanceiro, BudgetRowsSplitByResourceAndTheEstimateOfRestosAPagar)
{
    lancar(orcamento());
    struct Caso {
        Competencia competencia;
        const char* estimativa;
    };
    // Before December the unpaid commitments count as restos a pagar still to be inscribed: 1000 -
    // 400 = 600 in March. In December the estimate is 0. Both passes use the same journal, so the
    // estimate is the difference between them.
    for (const Caso& k : {Caso{Competencia(3, 2021), "600"}, Caso{Competencia(12, 2021), "0"}}) {
        SCOPED_TRACE(k.competencia.mmaaaa().toStdString());
        // The rule is checked directly as well as through the generated rows, so a failure shows
        // whether the calculation or its placement is at fault.
        EXPECT_EQ(InscricaoRPEstimada(k.competencia, dinheiro("1000"), dinheiro("400")), dinheiro(k.estimativa));
        ASSERT_EQ(gerarBF(k.competencia), QString());
        const auto ls = linhasBF();
        ASSERT_EQ(ls.front().referencia1, QStringLiteral("RDO"));
        EXPECT_EQ(ls.front().desc1, QStringLiteral("RECEITA ORÇAMENTÁRIA (I)"));
        EXPECT_EQ(ls.front().desc2, QStringLiteral("DESPESA ORÇAMENTÁRIA (VI)"));
        EXPECT_EQ(c(bf(ls, "RDO").v[0]), dinheiro("450"));
        EXPECT_EQ(c(bf(ls, "RDO").v[2]), dinheiro("1000"));
        EXPECT_EQ(c(bf(ls, "RDO-ORD").v[0]), dinheiro("-50"));
        EXPECT_EQ(c(bf(ls, "RDO-VIN").v[0]), dinheiro("500"));
        EXPECT_EQ(c(bf(ls, "RDO-ORD").v[0]) + c(bf(ls, "RDO-VIN").v[0]), c(bf(ls, "RDO").v[0]));
        // The 300 of resource 1450 lands in this row. The 150 of resource 1470 and the 50 without
        // a resource count in RDO-VIN but in none of the five rows checked next.
        EXPECT_EQ(c(bf(ls, "RDO-VIN_4").v[0]), dinheiro("300"));
        for (const char* chave : {"RDO-VIN_1", "RDO-VIN_2", "RDO-VIN_3", "RDO-VIN_5", "RDO-VIN_6"})
            EXPECT_EQ(c(bf(ls, chave).v[0]), Currency()) << chave;
        EXPECT_EQ(bf(ls, "RDO-VIN_1").desc1, QStringLiteral("        Recursos Vinculados à Educação"));
        // The estimate goes to the left current column of RD EXTRA and RDE RPNP only.
        const Currency e = dinheiro(k.estimativa);
        EXPECT_EQ(c(bf(ls, "RD EXTRA").v[0]), e);
        EXPECT_EQ(c(bf(ls, "RDE RPNP").v[0]), e);
        // The estimate concerns unprocessed restos a pagar, so the processed row stays at zero.
        EXPECT_EQ(c(bf(ls, "RDE RPP").v[0]), Currency());
        EXPECT_EQ(c(bf(ls, "RD EXTRA").v[1]), Currency());
        // Receipts plus the opening balance meet payments plus the closing balance.
        const LinhaBF& total = bf(ls, "TOTAL");
        EXPECT_EQ(total.desc1, QStringLiteral("TOTAL (V) = (I+II+III+IV)"));
        // This journal has no cash lines, so the two sides are not equal here: March gives 450 +
        // 600 = 1050 against 1000. What the loop below proves is that each column's total is the
        // sum of its four groups.
        EXPECT_EQ(c(total.v[0]), dinheiro("450") + e);
        EXPECT_EQ(c(total.v[2]), dinheiro("1000"));
        for (int k2 = 0; k2 < 4; ++k2)
            EXPECT_EQ(c(total.v[k2]), c(bf(ls, "RDO").v[k2]) + c(bf(ls, "RDT").v[k2]) + c(bf(ls, "RD EXTRA").v[k2]) +
                                          c(bf(ls, "SALDO A-S").v[k2]))
                << k2;
        EXPECT_EQ(ls.back().referencia1, QStringLiteral("TOTAL"));
        // Nine budget rows (RDO, RDO-ORD, RDO-VIN and its six parts) plus fourteen for the other
        // groups, balances and total make 23; nothing in this journal calls for a detail row. The
        // count also holds on the second pass, so a new generation replaces the earlier rows.
        EXPECT_EQ(ls.size(), 23u);
    }
}

TEST_F(BalancoFinanceiro, DetailRowsOfBankAccountsYearsAndExtraBudgetAccounts)
{
    // Each line feeds one kind of detail row: PCONTAS for bank accounts, PCONTAS_EXTRA for
    // extra-budget accounts, and the first four digits of REFERENCIA for the year of restos a
    // pagar.
    lancar({
        // The bank account's first line receives (4511); its later 3511 line does not change the side.
        {QStringLiteral("451100000"), 2, "100", QStringLiteral("022021"), 990001},
        {QStringLiteral("351100000"), 1, "30", QStringLiteral("032021"), 990001},
        {QStringLiteral("218810000"), 2, "70", QStringLiteral("032021"), {}, 990003},
        // A transfer's receivable, naming no account of the chart.
        {QStringLiteral("113829900"), 1, "20", QStringLiteral("032021")},
        // Restos a pagar of 2019 paid by a unit outside the list.
        {QStringLiteral("631400000"),
         2,
         "40",
         QStringLiteral("032021"),
         {},
         {},
         {},
         QStringLiteral("2019000001"),
         1,
         2,
         QStringLiteral("201009")},
        {QStringLiteral("631400000"), 2, "25", QStringLiteral("032021"), {}, {}, {}, QStringLiteral("2020000001")},
        // Cash at the opening and a bank balance of the legislature.
        {QStringLiteral("111110100"), 1, "10", QStringLiteral("002021"), 990005},
        {QStringLiteral("111110200"), 1, "90", QStringLiteral("032021"), 990001},
    });
    // The 2020 journal names accounts by their old codes: 88001 and 88002 lead to accounts of the
    // 2021 chart, while 77001 and 77002 lead to none.
    lancar(
        {
            {QStringLiteral("451100000"), 2, "250", QStringLiteral("052020"), 88002},
            {QStringLiteral("451100000"), 2, "5", QStringLiteral("052020"), 88001},
            {QStringLiteral("218810000"), 2, "15", QStringLiteral("062020"), {}, 77001},
            {QStringLiteral("218810000"), 2, "5", QStringLiteral("062020"), {}, 77002},
            {QStringLiteral("632200000"), 2, "8", QStringLiteral("062020"), {}, {}, {}, QStringLiteral("2018000001")},
        },
        &banco2020());
    ASSERT_EQ(gerarBF(Competencia(12, 2021)), QString());
    const auto ls = linhasBF();

    // One row for 990001, used in both years, and one for 990002, used in 2020 alone. Both are
    // keyed by the old code.
    ASSERT_EQ(contar(ls, "RDT-DETAL"), 2);
    const LinhaBF& bancoAtual = bf(ls, "RDT-DETAL", QStringLiteral("88001"));
    EXPECT_EQ(bancoAtual.desc1, QStringLiteral("    Banco do brasil água"));
    EXPECT_EQ(bancoAtual.desc2, QStringLiteral("    -"));
    // The account sits on the receipts side, so the row shows 100 there and NULL on the payments
    // side. The 30 on 351100000 is missing from the row but still counts in the payments total of
    // RDT checked below.
    EXPECT_EQ(bancoAtual.v[0], dinheiro("100"));
    EXPECT_EQ(bancoAtual.v[1], dinheiro("5"));
    EXPECT_FALSE(bancoAtual.v[2]);
    EXPECT_FALSE(bancoAtual.v[3]);
    const LinhaBF& soAnterior = bf(ls, "RDT-DETAL", QStringLiteral("88002"));
    EXPECT_EQ(soAnterior.desc1, QStringLiteral("    Conta previa do exercício"));
    // An account that moved only in 2020 has a stored zero in the current column, not NULL.
    EXPECT_EQ(soAnterior.v[0], Currency());
    EXPECT_EQ(soAnterior.v[1], dinheiro("250"));
    EXPECT_EQ(c(bf(ls, "RDT").v[0]), dinheiro("100"));
    EXPECT_EQ(c(bf(ls, "RDT").v[2]), dinheiro("30"));
    // Both 2020 receipts are counted: 250 + 5 = 255.
    EXPECT_EQ(c(bf(ls, "RDT").v[1]), dinheiro("255"));

    // The years of restos a pagar: every unit's years listed, amounts of the units chosen.
    ASSERT_EQ(contar(ls, "RDE-RPNP-D"), 2);
    const LinhaBF& rp2019 = bf(ls, "RDE-RPNP-D", QStringLiteral("2019"));
    EXPECT_EQ(rp2019.desc2, QStringLiteral("        R.P. Não Processados 2019"));
    EXPECT_EQ(rp2019.desc1, QStringLiteral("        -"));
    // Unit 201009 is not in the list, so its payment of 40 gives the year 2019 a row but no
    // amount.
    EXPECT_EQ(rp2019.v[2], Currency());
    EXPECT_EQ(bf(ls, "RDE-RPNP-D", QStringLiteral("2020")).v[2], dinheiro("25"));
    // The processed row for 2018 comes from the 2020 journal alone, hence zero in the current
    // column and 8 in the previous one.
    const LinhaBF& rpp2018 = bf(ls, "RDE-RPP-D", QStringLiteral("2018"));
    EXPECT_EQ(rpp2018.v[2], Currency());
    EXPECT_EQ(rpp2018.v[3], dinheiro("8"));

    // Extra-budget accounts: none for the transfer's receivable; the previous ones without a twin share one row.
    ASSERT_EQ(contar(ls, "RDE-DETAL"), 2);
    // Extra-budget rows are keyed by the current code, 990003, unlike the bank rows above. Account
    // 990004 has no lines and gets no row.
    const LinhaBF& consignacao = bf(ls, "RDE-DETAL", QStringLiteral("990003"));
    EXPECT_EQ(consignacao.desc1, QStringLiteral("    Consignações inss"));
    EXPECT_EQ(consignacao.v[0], dinheiro("70"));
    EXPECT_EQ(consignacao.v[2], Currency());
    // Old codes 77001 and 77002 match no COD_EXERCANT, so they lead to a single row under key 0
    // with a fixed description; the amount checked is the 15 of 77001.
    const LinhaBF& semTwin = bf(ls, "RDE-DETAL", QStringLiteral("0"));
    EXPECT_EQ(semTwin.desc1, QStringLiteral("    Código do exercício anterior não relacionado no Plano de Contas"));
    EXPECT_EQ(semTwin.v[0], Currency());
    EXPECT_EQ(semTwin.v[1], dinheiro("15"));

    // Row order: each group under its headline, previous-only rows after the current ones.
    QStringList ordem;
    // Consecutive rows with the same key collapse into one entry, so the order can be checked
    // whatever the number of detail rows.
    for (const LinhaBF& l : ls)
        if (ordem.isEmpty() || ordem.back() != l.referencia1)
            ordem << l.referencia1;
    // The slice skips the nine budget rows and covers the next nine keys, from RDT to SALDO A-S.
    EXPECT_EQ(ordem.mid(9, 9),
              (QStringList{QStringLiteral("RDT"), QStringLiteral("RDT-DETAL"), QStringLiteral("RD EXTRA"),
                           QStringLiteral("RDE RPNP"), QStringLiteral("RDE-RPNP-D"), QStringLiteral("RDE RPP"),
                           QStringLiteral("RDE-RPP-D"), QStringLiteral("RDE-DETAL"), QStringLiteral("SALDO A-S")}));

    // Balances: SALDO A-S = CEC + DRVV; the legislature's cash plus its banks.
    EXPECT_EQ(c(bf(ls, "SALDO A-S").v[0]), dinheiro("10"));
    // The closing balance adds the movement to the opening: 10 + 90 = 100. The 90 belongs to bank
    // 990001 and so to the legislature.
    EXPECT_EQ(c(bf(ls, "SALDO A-S").v[2]), dinheiro("100"));
    EXPECT_EQ(c(bf(ls, "SD LEGISLA").v[2]), dinheiro("90"));
    EXPECT_EQ(c(bf(ls, "SD BANCO L").v[2]), dinheiro("90"));
    // The cash account of group 20000 is neither the legislature's nor the executive's.
    EXPECT_EQ(c(bf(ls, "SALDO CEC").v[0]), dinheiro("10"));
    EXPECT_EQ(c(bf(ls, "SD EXCUTIV").v[0]), Currency());
    EXPECT_EQ(c(bf(ls, "SD CAIXA E").v[0]), Currency());
    EXPECT_EQ(c(bf(ls, "SD CAIXA L").v[0]), Currency());
    // These two sums must hold in all four columns. SD LEGISLA plus SD EXCUTIV is not compared
    // with SALDO CEC, because the 10 of group 20000 belongs to neither.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c(bf(ls, "SALDO A-S").v[k]), c(bf(ls, "SALDO CEC").v[k]) + c(bf(ls, "SALDO DRVV").v[k]));
        EXPECT_EQ(c(bf(ls, "SD LEGISLA").v[k]), c(bf(ls, "SD CAIXA L").v[k]) + c(bf(ls, "SD BANCO L").v[k]));
    }

    // Without the 2020 database: no previous-only rows, every previous column 0.
    ASSERT_EQ(gerarBF(Competencia(12, 2021), false), QString());
    const auto sem = linhasBF();
    // What remains is the row of 990001 here and that of 990003 below. The 2018 row of processed
    // restos a pagar goes too, since just the 2020 journal had it.
    EXPECT_EQ(contar(sem, "RDT-DETAL"), 1);
    EXPECT_EQ(contar(sem, "RDE-DETAL"), 1);
    EXPECT_EQ(contar(sem, "RDE-RPP-D"), 0);
    for (const LinhaBF& l : sem) {
        EXPECT_EQ(c(l.v[1]), Currency()) << l.referencia1.toStdString();
        EXPECT_EQ(c(l.v[3]), Currency()) << l.referencia1.toStdString();
    }
}

// Each power's cash is what its bank accounts hold, however the money
// moved between them: a line between two bank accounts counts for its own
// (PCONTAS) alone, one beside a non-bank account for its bank. Legislative
// bank 990001 opens with 500,00, the executive's 990006 with 300,00.
TEST_F(BalancoFinanceiro, EachPowersCashIsWhatItsBankAccountsHold)
{
    const QString caixa = QStringLiteral("111111900");
    const int leg = 990001, exe = 990006, cx = 990005;
    // Builds both halves of a transfer: a debit on the receiving bank and a credit on the paying
    // one, each naming the other as extra account. Counting the extra account too would apply
    // every transfer twice.
    auto transferencia = [&](int de, int para, const char* valor) {
        return std::vector<Lancamento>{{caixa, 1, valor, QStringLiteral("032021"), para, de},
                                       {caixa, 2, valor, QStringLiteral("032021"), de, para}};
    };
    // Expected values are the openings of 500 and 300 plus the movement. A grant of 70 gives 500 +
    // 70 = 570 and 300 - 70 = 230, its 3511 and 4511 lines not being cash. A debit of 50 on a
    // non-bank account counts for the bank in the extra account, 300 + 50 = 350. A transfer of 40
    // from 990005 raises the legislature alone.
    const struct {
        const char* nome;
        std::vector<Lancamento> linhas;
        const char *legislativo, *executivo;
    } casos[] = {
        {"bank to bank, legislature to executive", transferencia(leg, exe, "100"), "400", "400"},
        {"bank to bank, executive to legislature", transferencia(exe, leg, "60"), "560", "240"},
        {"granted by the executive, received by the legislature",
         {{caixa, 2, "70", QStringLiteral("032021"), exe, 990007},
          {QStringLiteral("351120200"), 1, "70", QStringLiteral("032021"), 990007, exe},
          {caixa, 1, "70", QStringLiteral("032021"), leg, 990008},
          {QStringLiteral("451120200"), 2, "70", QStringLiteral("032021"), 990008, leg}},
         "570",
         "230"},
        {"a cash line whose bank stands in the extra account only",
         {{caixa, 1, "50", QStringLiteral("032021"), 990003, exe}},
         "500",
         "350"},
        {"from a bank of neither power into the legislature's", transferencia(cx, leg, "40"), "540", "300"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from an empty journal; otherwise the lines of earlier cases would add
        // to its balances.
        banco().execute(QStringLiteral("delete from TBLANCONTABIL"));
        std::vector<Lancamento> linhas = {{caixa, 1, "500", QStringLiteral("002021"), leg},
                                          {caixa, 1, "300", QStringLiteral("002021"), exe}};
        linhas.insert(linhas.end(), caso.linhas.begin(), caso.linhas.end());
        lancar(linhas);
        ASSERT_EQ(gerarBF(Competencia(12, 2021), false), QString());
        const auto ls = linhasBF();
        // Column 2 holds the closing balance, which the case changes. Column 0, checked below,
        // holds the opening and must stay at 500 and 300 in each case.
        EXPECT_EQ(c(bf(ls, "SD LEGISLA").v[2]), dinheiro(caso.legislativo));
        EXPECT_EQ(c(bf(ls, "SD EXCUTIV").v[2]), dinheiro(caso.executivo));
        EXPECT_EQ(c(bf(ls, "SD LEGISLA").v[0]), dinheiro("500"));
        EXPECT_EQ(c(bf(ls, "SD EXCUTIV").v[0]), dinheiro("300"));
    }
}

TEST_F(BalancoFinanceiro, AFailingBuilderLeavesTheStatementWithoutRows)
{
    lancar(orcamento());
    // A first good generation puts rows in place, so the empty result at the end shows that the
    // failed run also removed the earlier ones.
    ASSERT_EQ(gerarBF(Competencia(12, 2021)), QString());
    ASSERT_FALSE(linhasBF().empty());
    // The hook throws on reaching the transfers group of this report, whatever the stage, and lets
    // the other reports go on.
    const QString falhas = gerarBF(Competencia(12, 2021), true, [](int relatorio, EtapaDemonstracao, const QString& g) {
        if (relatorio == kRelatorioBalancoFinanceiro && g == QLatin1String("Transferencias"))
            throw std::runtime_error("falha no meio");
    });
    // The exception does not reach the caller: it comes back as text in the failure string, with
    // this statement's own error message.
    EXPECT_TRUE(falhas.contains(kErroBalancoFinanceiro)) << falhas.toStdString();
    EXPECT_TRUE(linhasBF().empty());
}

TEST(LegendaBalancoFinanceiro, FirstCharacterKeptAndTheRestLowerCased)
{
    // The accented capital inside the text must be lowered as well, Ú to ú, while the leading Á
    // stays.
    EXPECT_EQ(legendaContaBalancoFinanceiro(QStringLiteral("ÁGUA E ESGOTO ÚNICO")),
              QStringLiteral("Água e esgoto único"));
    // The two-letter name BB is left as it is, whereas CAIXA below is lowered after its first
    // letter.
    EXPECT_EQ(legendaContaBalancoFinanceiro(QStringLiteral("BB")), QStringLiteral("BB"));
    EXPECT_EQ(legendaContaBalancoFinanceiro(QStringLiteral("CAIXA")), QStringLiteral("Caixa"));
}

} // namespace tavrin::test
