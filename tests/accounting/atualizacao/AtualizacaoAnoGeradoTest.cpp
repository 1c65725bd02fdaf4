// The monthly run over the small generated year: every movement reaches
// both of its accounts, so the totals balance; a run depends only on its
// competência, not on what ran before; the statement's bank rows hold each
// bank account's money.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "core/Competencia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tavrin::test {

namespace {

// The generated year is built once for the whole suite and every test runs on the same database,
// so a test finds the totals that an earlier one left. Each test therefore starts with its own run
// and compares only what that run wrote.
class AtualizacaoAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        // BancoAno() is one connection shared by the whole process. An earlier suite may have left
        // it open on another database, so it is closed before the generated year is opened.
        if (BancoAno().connected())
            BancoAno().disconnect();
        // The 7 is the generator's seed. The last test opens this same path with this same seed to
        // put the year back, so the two places must change together.
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-atualizacao.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        // The database file lies inside the temporary folder, so the connection has to let go of
        // it before the folder object is destroyed.
        BancoAno().disconnect();
        pasta_.reset();
    }

    // One run in the competência; its log.
    static QStringList rodar(const QString& competencia)
    {
        QStringList log;
        // The 0 is the scope index and the 1 the work group. The log lambda holds a reference to
        // the local list, which is valid because executar() finishes before the list is returned.
        atualizacao::AtualizacaoMensal run(BancoAno(), {competencia, 0, 1, {}}, [&log](const QString& l) { log << l; });
        const auto r = run.executar();
        // A failed run is recorded with EXPECT because gtest's ASSERT macros return without a
        // value and cannot be used in a function that returns the log.
        EXPECT_TRUE(r.concluida) << r.mensagem.toStdString();
        return log;
    }

    // Every total the run writes, as text, row by row; the free balance of
    // the commitments up to the month (a run reads no later one).
    static QStringList totais(int mes = 12)
    {
        QStringList linhas;
        // Each query has a fixed order, so two equal states give two equal lists and a plain list
        // comparison is enough. TBREL01 is sorted by all eleven selected columns, which leaves no
        // tie between differing rows. The marker in TBNOTAS is not part of the snapshot.
        for (const char* sql :
             {"select CODIGO, VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, BIMESTRECRE, "
              "VCANCELAMENTODEB, VCANCELAMENTOCRED from TBPCONTAS order by CODIGO",
              "select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, VL_SUP, VL_ANU, VL_ESP, VL_EXT, "
              "VL_REMANDEB, VL_REMANCRED, VL_VEMES, VL_VEATMES, VL_VEBIM, VL_LIQEMPMES, VL_LIQEMPATEMES, "
              "VL_LIQEMPBIM, VL_VPEMES, VL_VPEATMES, VL_VPEBIM from TBLOADESPESAS order by 1, 2, 3, 4, 5, 6, 7, 8",
              "select CODIGO, VALORLEI, VALORMES, VALORATMES, VALORBIM from TBRECFOR order by CODIGO",
              "select NEMP, VL_SDFICHA from TBEMPENHO where extract(month from DATA) <= :mes order by NEMP",
              "select CODCONTA, VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, BIMESTRECRE, "
              "VCANCELAMENTODEB, VCANCELAMENTOCRED from TBCONTABIL order by CODCONTA",
              "select CODCONTA, VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, BIMESTRECRE, "
              "VCANCELAMENTODEB, VCANCELAMENTOCRED from TBCONTABILRPPS order by CODCONTA",
              "select CODIGO, REL, VALORLEI, VALORMOV, VLEMPMES, VLEMPATEMES, VLLIQMES, VLLIQATEMES, VLLIQBIM, "
              "VLPGMES, VLPGATEMES, VLPGBIM from TBDESPFOR order by CODIGO",
              "select REL, SIT, TIPO, REFERENCIA2, DESC0, DESC1, ORGAO, NDESP, VALOR01, VALOR02, OPERADOR from TBREL01 "
              "order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11"}) {
            db::Query q(BancoAno());
            q.setSql(QString::fromLatin1(sql));
            // Just the commitments query names :mes, so the month is bound there and nowhere else.
            if (q.sql().contains(QLatin1String(":mes")))
                q.bind(QStringLiteral("mes"), mes);
            q.open();
            for (; !q.eof(); q.next()) {
                QStringList campos;
                for (std::size_t i = 0; i < q.columns().size(); ++i)
                    campos << q.field(int(i)).asString();
                // A row becomes one text with its fields joined by semicolons. Rows of all the
                // tables go into the same flat list, in the order of the queries above.
                linhas << campos.join(u';');
            }
        }
        return linhas;
    }

    // Owned by the suite rather than by a test: created in SetUpTestSuite, released in
    // TearDownTestSuite, and used by the last test for a second database file.
    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> AtualizacaoAnoGerado::pasta_;

} // namespace

// The steps' own error lines and the double entry are checked for a month early in the year and
// for the last one. December runs on the tables March has just filled, so leftovers of March would
// show in its sums.
TEST_F(AtualizacaoAnoGerado, NoStepFailsAndTheTotalsBalance)
{
    for (const QString& competencia : {QStringLiteral("032021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const QStringList log = rodar(competencia);
        // Comparing with an empty list, instead of testing for emptiness, makes gtest print the
        // offending log lines when there are some.
        EXPECT_EQ(log.filter(QStringLiteral("ERRO")), QStringList());
        EXPECT_GT(BancoAno().value(QStringLiteral("select count(*) from TBRECFOR")).asInt(), 0);
        // Debit and credit are summed over the whole chart of accounts for the month, the earlier
        // months, the two-month period and the opening. A movement that reached just one of its
        // accounts makes one of these pairs differ.
        for (const char* par : {"sum(DEBITO), sum(CREDITO)", "sum(VALORANTD), sum(VALORANTC)",
                                "sum(BIMESTREDEB), sum(BIMESTRECRE)", "sum(VANOD), sum(VANOC)"}) {
            db::Query q(BancoAno());
            q.setSql(QStringLiteral("select %1 from TBPCONTAS").arg(QLatin1String(par)));
            q.open();
            EXPECT_EQ(q.field(0).asCurrency(), q.field(1).asCurrency()) << par;
        }
    }
    // Equal sums would also come from a run that posted nothing, as zero equals zero. A positive
    // debit total, here December's, rules that out.
    EXPECT_GT(BancoAno().value(QStringLiteral("select sum(DEBITO) from TBPCONTAS")).asCurrency(), Currency());
}

// The sequence is March, March again, May, March. The second March run shows that totals are
// rebuilt and not added to the previous ones; the last one shows that nothing of May survives in
// them.
TEST_F(AtualizacaoAnoGerado, ARunDependsOnlyOnItsCompetencia)
{
    rodar(QStringLiteral("032021"));
    // The free balances are read up to March because the May run also writes those of April and
    // May commitments, which a later March run leaves as they are. With the default of 12 the last
    // comparison would see them.
    const QStringList uma = totais(3);
    rodar(QStringLiteral("032021"));
    EXPECT_EQ(totais(3), uma);
    rodar(QStringLiteral("052021"));
    // May has to change the tables, otherwise the return to March below would be equal without
    // proving anything.
    EXPECT_NE(totais(3), uma);
    rodar(QStringLiteral("032021"));
    EXPECT_EQ(totais(3), uma);
}

// Two summaries are recomputed from their sources after one March run: the expense summary from
// the appropriations, and the accounting accounts from the chart of accounts they are rolled up
// from.
TEST_F(AtualizacaoAnoGerado, TheSummariesAddUpToTheAppropriationsAndTheAccounts)
{
    rodar(QStringLiteral("032021"));
    auto valor = [](const char* sql) { return BancoAno().value(QString::fromLatin1(sql)).asCurrency(); };
    // The categories of the expense summary against the appropriations.
    const struct {
        // Each pair holds an expression over TBDESPFOR and the one over TBLOADESPESAS that must
        // give the same sum. Month and earlier months are added together, so the pairs compare the
        // year up to the competência.
        const char *resumo, *dotacoes;
    } somas[] = {
        {"VLEMPMES + VLEMPATEMES", "VL_VEMES + VL_VEATMES"},
        {"VLLIQMES + VLLIQATEMES", "VL_LIQEMPMES + VL_LIQEMPATEMES"},
        {"VLPGMES + VLPGATEMES", "VL_VPEMES + VL_VPEATMES"},
        {"VALORLEI", "VL_LEIATUAL"},
    };
    for (const auto& s : somas) {
        SCOPED_TRACE(s.resumo);
        // The summary repeats an amount at every level of the expense nature, so only codes with
        // nine zeros after the first digit are summed. An appropriation of 100 fills four rows
        // with 100 each; without the filter it would count as 400.
        const Currency resumo =
            BancoAno()
                .value(QStringLiteral("select sum(%1) from TBDESPFOR where REL = '200' and substring(CODIGO from 2 "
                                      "for 9) = '000000000'")
                           .arg(QLatin1String(s.resumo)))
                .asCurrency();
        EXPECT_EQ(resumo, BancoAno()
                              .value(QStringLiteral("select sum(%1) from TBLOADESPESAS where ANOLOA = '2021'")
                                         .arg(QLatin1String(s.dotacoes)))
                              .asCurrency());
        // Zero on both sides would pass the equality, so every pair must also have money in it.
        EXPECT_GT(resumo, Currency());
    }

    // Each accounting account holds the sum of the accounts it is a level
    // of (11, 9, 7, 5, 4, 3, 2 or 1 characters), but for the budget law the
    // expense summary posts to its two control accounts after the roll-up.
    const Currency lei = valor("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021'");
    // The names stand in the order in which both queries below select the columns. The same index
    // therefore serves v, the expected sums and the failure text.
    const char* const colunas[] = {"VANOD",     "VANOC",       "DEBITO",      "CREDITO",          "VALORANTD",
                                   "VALORANTC", "BIMESTREDEB", "BIMESTRECRE", "VCANCELAMENTODEB", "VCANCELAMENTOCRED"};
    // Expected totals by accounting code padded to 11 characters, each with ten sums indexed like
    // colunas.
    std::map<QString, std::vector<Currency>> esperado;
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select CODCONTA, NREC, VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, "
                            "BIMESTRECRE, VCANCELAMENTODEB, VCANCELAMENTOCRED from TBPCONTAS"));
    q.open();
    int contasComValor = 0;
    for (; !q.eof(); q.next()) {
        std::vector<Currency> v;
        // Fields 0 and 1 are CODCONTA and NREC, so the ten amounts begin at field 2.
        for (int i = 0; i < 10; ++i)
            v.push_back(q.field(2 + i).asCurrency());
        // Index 4 is VALORANTD and index 5, used for the other control account below, is
        // VALORANTC. The budget law is already in these two accounts but was posted after the
        // roll-up, so it is taken out before their amounts go up the levels.
        if (q.field(1).asString() == u"4055000000")
            v[4] -= lei;
        if (q.field(1).asString() == u"4455000000")
            v[5] -= lei;
        // The bool from any_of adds 1 for an account with at least one amount other than zero, and
        // 0 otherwise.
        contasComValor += std::any_of(v.begin(), v.end(), [](Currency c) { return !c.isZero(); });
        const QString codigo = q.field(0).asString().trimmed();
        // A set is needed because shorter cuts can pad back to the same code. For 11111010100 the
        // cuts at 11 and at 9 characters both give 11111010100, while 7 gives 11111010000. Without
        // the set the account's own amount would be added to itself twice.
        std::set<QString> niveis;
        for (int n : {11, 9, 7, 5, 4, 3, 2, 1})
            niveis.insert(codigo.left(n).leftJustified(11, u'0'));
        for (const QString& n : niveis) {
            auto& soma = esperado[n];
            // The first visit to a level makes ten zero sums; on later visits the size is already
            // 10 and the sums stay as they are.
            soma.resize(10);
            for (int i = 0; i < 10; ++i)
                soma[std::size_t(i)] += v[std::size_t(i)];
        }
    }
    // The comparison below means something only if enough accounts carry money, so the test stops
    // here when ten or fewer do.
    ASSERT_GT(contasComValor, 10);
    q.setSql(QStringLiteral("select CODCONTA, VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, "
                            "BIMESTRECRE, VCANCELAMENTODEB, VCANCELAMENTOCRED from TBCONTABIL"));
    q.open();
    int comValor = 0;
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed();
        const auto it = esperado.find(codigo);
        for (int i = 0; i < 10; ++i) {
            // An accounting account that no account of the chart rolls up to must hold zero in all
            // ten columns, so a leftover of an earlier run is caught too.
            const Currency e = it == esperado.end() ? Currency() : it->second[std::size_t(i)];
            EXPECT_EQ(q.field(1 + i).asCurrency(), e) << codigo.toStdString() << ' ' << colunas[i];
            comValor += !e.isZero();
        }
    }
    EXPECT_GT(comValor, 0);
}

// The revenue summary per code and month against the budget receipts
// summed here: a revenue entry and a deduction's reversal add, a deduction
// and a revenue's reversal subtract, on the code and each of its levels
// (8, 6, 4, 3, 2 and 1 digits, padded with zeros).
TEST_F(AtualizacaoAnoGerado, TheRevenueSummaryNetsReversalsAndDeductionsPerCodeAndMonth)
{
    // Both the search for a month and the expected sums append this same filter, so they read the
    // same set of budget receipts.
    const QString receitas = QStringLiteral(" from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA is not null");
    // The latest month before December with a reversed revenue is chosen, so that the run meets
    // amounts of both signs. MMAA starts with the month, so within one year its text order is the
    // calendar order: '032021' comes before '122021'.
    const QString mesDeEstorno = BancoAno()
                                     .value(QStringLiteral("select max(MMAA)") + receitas +
                                            QStringLiteral(" and TPLANCAMENTO = 2 and "
                                                           "TIPO_LAN_REC = 1 and MMAA < '122021'"))
                                     .asString();
    ASSERT_FALSE(mesDeEstorno.isEmpty()) << "the generated year reverses no revenue";

    for (const QString& competencia : {mesDeEstorno, QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const int mes = competencia.left(2).toInt();
        rodar(competencia);
        struct Valores {
            Currency mes, ateMes, bimestre;
            // The defaulted comparison also supplies the != used below to recognise a row with
            // nothing collected.
            bool operator==(const Valores&) const = default;
        };
        std::map<QString, Valores> esperado;
        db::Query q(BancoAno());
        // The sign depends on both columns. A revenue of 300,00 adds 300, a deduction of 50,00
        // brings the net to 250, and the reversal of that deduction brings it back to 300.
        q.setSql(QStringLiteral("select CODRECEITA, substring(MMAA from 1 for 2), sum(case when (TPLANCAMENTO = 1 and "
                                "TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR else -VALOR "
                                "end)") +
                 receitas + QStringLiteral(" and MMAA <= :c group by 1, 2"));
        q.bind(QStringLiteral("c"), competencia);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed();
            const int m = q.field(1).asString().toInt();
            const Currency v = q.field(2).asCurrency();
            // As with the accounting codes, equal levels must count once. 1112500100 cut at 10 and
            // at 8 digits gives the same code, so it has six distinct levels and not seven.
            std::set<QString> niveis;
            for (int n : {10, 8, 6, 4, 3, 2, 1})
                niveis.insert(codigo.left(n).leftJustified(10, u'0'));
            for (const QString& nivel : niveis) {
                Valores& e = esperado[nivel];
                e.ateMes += v;
                if (m == mes)
                    e.mes += v;
                // The two-month figure is the chosen month and the one before it, not a fixed
                // calendar pair: a run of March takes in February.
                if (m == mes || m == mes - 1)
                    e.bimestre += v;
            }
        }
        ASSERT_FALSE(esperado.empty());
        std::map<QString, Valores> gravado;
        q.setSql(QStringLiteral("select CODIGO, VALORMES, VALORATMES, VALORBIM from TBRECFOR"));
        q.open();
        for (; !q.eof(); q.next()) {
            const Valores v{q.field(1).asCurrency(), q.field(2).asCurrency(), q.field(3).asCurrency()};
            // A forecast's row without receipts holds nothing collected.
            if (v != Valores{} || esperado.count(q.field(0).asString().trimmed()))
                gravado[q.field(0).asString().trimmed()] = v;
        }
        for (const auto& [codigo, e] : esperado) {
            const auto g = gravado.find(codigo);
            // This one is an ASSERT because the iterator is dereferenced right after it.
            ASSERT_NE(g, gravado.end()) << codigo.toStdString();
            EXPECT_EQ(g->second.mes, e.mes) << codigo.toStdString() << " VALORMES";
            EXPECT_EQ(g->second.ateMes, e.ateMes) << codigo.toStdString() << " VALORATMES";
            EXPECT_EQ(g->second.bimestre, e.bimestre) << codigo.toStdString() << " VALORBIM";
        }
        // Each expected code was found above, so equal sizes mean that the summary holds no
        // further code with money.
        EXPECT_EQ(gravado.size(), esperado.size());
    }
}

// The trigger refuses every insert into TBDESPFOR, so the run fails after it has started its work.
// The totals of the last good run must then stand in all the tables of the snapshot, not just in
// the refused one.
TEST_F(AtualizacaoAnoGerado, AFailingWriteOfTheExpenseSummaryLeavesEveryTableAsBefore)
{
    rodar(QStringLiteral("032021"));
    const QStringList antes = totais(3);
    // The constructor and destructor tie the trigger to this scope, so it is dropped even when the
    // test ends early. The exception is created first and dropped last because the trigger depends
    // on it.
    struct Gatilho {
        Gatilho()
        {
            BancoAno().executeRaw(QStringLiteral("create exception EX_TESTE_DESPFOR 'Resumo bloqueado'"));
            BancoAno().executeRaw(QStringLiteral("create trigger TG_TESTE_DESPFOR for TBDESPFOR before insert as "
                                                 "begin exception EX_TESTE_DESPFOR; end"));
        }
        ~Gatilho()
        {
            BancoAno().executeRaw(QStringLiteral("drop trigger TG_TESTE_DESPFOR"));
            BancoAno().executeRaw(QStringLiteral("drop exception EX_TESTE_DESPFOR"));
        }
    } gatilho;
    // May differs from the March state kept in antes, so any table the failed run managed to
    // change for good would show in the comparison.
    atualizacao::AtualizacaoMensal run(BancoAno(), {QStringLiteral("052021"), 0, 1, {}});
    const auto r = run.executar();
    EXPECT_FALSE(r.concluida);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Resumo bloqueado"))) << r.mensagem.toStdString();
    EXPECT_EQ(totais(3), antes);
}

} // namespace tavrin::test

namespace tavrin::test {

// The financial statement's bank rows hold each bank account's money: before
// the month and at the start of the year (128, "004"), at the month's end
// (129, "009"). Expected: typed SQL over the cash rows, each by what it does
// to the bank (receipts in, deductions and payments out, net of what the
// payment withheld, transfers out of CODCONTA into CHAVE, the opening and
// manual entries debiting CODCONTA), reversals the other way.
TEST_F(AtualizacaoAnoGerado, TheStatementsBankRowsHoldEachAccountsMoney)
{
    // The first matching branch decides, so the order matters. Openings, manual entries and
    // transfers are settled first because they affect both accounts: a transfer of 70 is -70 for
    // CODCONTA and +70 for CHAVE. What remains counts just for CODCONTA, and a withheld row counts
    // zero. The %1 takes the condition on the period.
    const QString efeito = QStringLiteral(R"(
select sum(case
  when RD in (0, 4) and CODCONTA = :conta then VALOR
  when RD in (0, 4) then -VALOR
  when RD = 3 and CODCONTA = :conta then -VALOR
  when RD = 3 then VALOR
  when CODCONTA <> :conta or RETENCAO = 'S' then 0
  when RD = 1 and OE = 1 then iif((TPLANCAMENTO = 1 and TIPO_LAN_REC <= 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1),
                                  VALOR, -VALOR)
  when RD = 1 then iif(TPLANCAMENTO = 1, VALOR, -VALOR)
  when RD = 2 then iif(TPLANCAMENTO = 1, -VALOR, VALOR)
  else 0 end)
from TBCAIXA
where (CODCONTA = :conta or CHAVE = :conta) and not (RD = 4 and OE = 5) and %1)");
    // Balance of one account over the rows that meet the condition. The default date is invalid
    // and is not bound, so a condition without :antes is called without a date.
    auto saldo = [&](int conta, const QString& condicao, const QDate& antes = {}) {
        db::Query q(BancoAno());
        q.setSql(efeito.arg(condicao));
        q.bind(QStringLiteral("conta"), conta);
        if (antes.isValid())
            q.bind(QStringLiteral("antes"), antes);
        q.open();
        return q.field(0).asCurrency();
    };
    // Runs one month and checks every bank row it wrote. It uses EXPECT throughout, so a mismatch
    // does not keep the test from reaching the reopening of the suite's year at its end.
    auto conferir = [&](int mes) {
        SCOPED_TRACE(mes);
        const Competencia c(mes, 2021);
        rodar(c.mmaaaa());
        // The registered bank accounts active or moved up to the month.
        const long long bancos =
            BancoAno()
                .value(QStringLiteral("select count(*) from TBPCONTAS p where p.TIPOCONTA = '1' and p.CONTA is not "
                                      "null and (p.CA = '1' or exists (select 1 from TBCAIXA c where c.MMAA <= :c "
                                      "and (c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)))"),
                       {{QStringLiteral("c"), c.mmaaaa()}})
                .asInteger();
        EXPECT_GT(bancos, 0);
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select REL, SIT, REFERENCIA2, VALOR01, VALOR02 from TBREL01 where (REL = '128' and "
                                "SIT = '004') or (REL = '129' and SIT = '009') order by 1, 3"));
        q.open();
        // Each bank account has exactly two rows, one with its balance before the month and one
        // with its balance at the end.
        EXPECT_EQ(q.recordCount(), 2 * bancos);
        Currency movimento;
        for (; !q.eof(); q.next()) {
            // REFERENCIA2 begins with the account's number followed by a hyphen; the part before
            // the first hyphen is the number.
            const int conta = q.field(2).asString().section(u'-', 0, 0).toInt();
            SCOPED_TRACE(q.field(2).asString().toStdString());
            const Currency abertura = saldo(conta, QStringLiteral("RD = 0"));
            if (q.field(1).asString() == u"004") {
                // Opening rows count whatever their date, and other rows up to the day before the
                // month. The parentheses are needed because the condition is appended after an
                // "and".
                EXPECT_EQ(q.field(3).asCurrency(),
                          saldo(conta, QStringLiteral("(RD = 0 or DATAMOV < :antes)"), c.primeiroDia()));
                EXPECT_EQ(q.field(4).asCurrency(), abertura);
            } else {
                // The limit is the first day of the next month, excluded, so the whole last day of
                // the month is in. For December it is the first of January of 2022.
                const Currency fim =
                    saldo(conta, QStringLiteral("(RD = 0 or DATAMOV < :antes)"), c.seguinte().primeiroDia());
                EXPECT_EQ(q.field(3).asCurrency(), fim);
                EXPECT_EQ(q.field(4).asCurrency(), fim);
                movimento += fim - abertura;
            }
        }
        // At least some money must have moved since the opening, otherwise the closing rows would
        // merely repeat the opening ones.
        EXPECT_NE(movimento, Currency());
    };
    conferir(3);
    conferir(12);
    // Another seed's year, then this suite's year back where it was.
    BancoAno().disconnect();
    abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-semente13.fdb"),
                   gerador::ParametrosGeracao::pequeno(13));
    conferir(12);
    // Tests of this suite expect BancoAno() on the seed 7 year, and gtest may run them in another
    // order, so this test has to give it back.
    BancoAno().disconnect();
    abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-atualizacao.fdb"),
                   gerador::ParametrosGeracao::pequeno(7));
}

} // namespace tavrin::test
