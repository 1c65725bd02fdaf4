// The Balanço Financeiro and the DVP over generated 2020 and 2021 years,
// each with the journal the engine rebuilds up to December (year-end
// inscription and closing included), through the MCASP update: receipts
// plus the opening balance meet payments plus the closing balance at
// 12/2021 and at 03/2021, the groups add up, and the DVP's result is the
// one the closing carried into equity.
#include "CaixaTesourariaTeste.h"
#include "DemonstracoesTeste.h"
#include "DiarioTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/dcasp/AtualizacaoMCASP.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

namespace tavrin::test {

namespace {

using Valores = std::array<Currency, 4>;
using Linhas = std::vector<std::pair<QString, Valores>>;

// Suite fixture that generates the two years once and keeps the statement rows in memory, so the
// tests below are comparisons over static snapshots. SetUpTestSuite drives it: atualizar runs the
// MCASP update for a competência, ler copies the rows of one report, and v looks a row up by its
// key. The report query has no period filter, so each snapshot has to be taken before the next
// update runs.
class BalancoFinanceiroAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const QStringList codigos = gerarAnosComDiario(*pasta_, 7, banco_, anterior_);
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        // Codes are joined with spaced commas and padded with a space at both ends: A and B give "
        // A , B ". The update receives this text through escolherUnidades.
        lista_ = u' ' + codigos.join(QStringLiteral(" , ")) + u' ';
        atualizar(Competencia(1, 2021));
        bpJaneiro_ = ler(3);
        atualizar(Competencia(3, 2021));
        marco_ = ler(2);
        // December runs last and its DVP (report 4) is read at once, because the DVP test compares
        // it with the closing entry. Report 2 is the Balanço Financeiro and report 3 the balance
        // sheet.
        atualizar(Competencia(12, 2021));
        dezembro_ = ler(2);
        dvp_ = ler(4);
        bpDezembro_ = ler(3);
    }
    static void TearDownTestSuite()
    {
        // These statics would otherwise live until the program ends. The databases are released
        // before the folder object that was handed to their generator.
        banco_.reset();
        anterior_.reset();
        pasta_.reset();
    }
    // ASSERT macros need a void function and leave just this one on failure, so SetUpTestSuite
    // still goes on to its next read after a failed update.
    static void atualizar(const Competencia& c)
    {
        ctx().CompetenciaAtual = c.mmaaaa();
        ScriptedInteraction ui;
        // One answer is queued for the update's prompts and escolherUnidades supplies the units,
        // so no user is needed. The message list must then hold the completion message and nothing
        // else.
        ui.type(QStringLiteral("N"));
        PassosAtualizacaoMCASP passos;
        passos.escolherUnidades = [] { return std::optional<QString>(lista_); };
        ASSERT_EQ(AtualizarInformacoesMCASP(*banco_, c, ctx().CpfOperador, passos),
                  SituacaoAtualizacaoMCASP::Atualizado);
        ASSERT_EQ(ui.messages(), QStringList{kMsgAtualizacaoConcluida});
    }
    static Linhas ler(int relatorio)
    {
        db::Query l(*banco_);
        l.setSql(QStringLiteral("select REFERENCIA1, VALOR01, VALOR02, VALOR03, VALOR04, SIT from TBREL_CONTABIL "
                                "where RELATORIO = :r order by TIPO, SEQUENCIA"));
        l.bind(QStringLiteral("r"), relatorio);
        l.open();
        Linhas r;
        for (const auto& row : l.rows()) {
            Valores v;
            for (int k = 0; k < 4; ++k)
                v[k] = row[1 + k].asCurrency();
            // The DVP's leaf accounts are marked by their situation.
            QString chave = row[0].asString();
            // The suffix keeps a leaf apart from a fixed row with the same REFERENCIA1: key
            // 411110000 with situation 00000 becomes 411110000/folha. Lookups by plain key skip
            // the leaves, and the DVP test can add them up alone.
            if (relatorio == 4 && row[5].asString() == QLatin1String("00000"))
                chave += QStringLiteral("/folha");
            r.emplace_back(chave, v);
        }
        return r;
    }
    // The first row with the key wins. A hit refers into ls, which must outlive the result; a miss
    // records a nonfatal failure and returns zeros from a static, so the reference stays valid.
    static const Valores& v(const Linhas& ls, const char* chave)
    {
        for (const auto& [k, w] : ls)
            if (k == QLatin1String(chave))
                return w;
        static const Valores vazio{};
        ADD_FAILURE() << chave;
        return vazio;
    }
    // On a miss: the cash lines of the period whose counterpart account no
    // fixed row of the statement reads, grouped by that account.
    static std::string semContrapartida(const Competencia& c)
    {
        db::Query q(*banco_);
        // Here d is the cash line and o any other line of the same PAR and MMAA; counterparts that
        // are cash themselves or start with a listed prefix are dropped. DC is not looked at, so
        // the sums are gross amounts. MMAA is compared as text with the month first, which orders
        // months correctly only within one year; '002021' is the opening, left out by the strict
        // comparison.
        q.setSql(QStringLiteral(R"(
select o.CONTABIL, o.TPMOVIMENTO, o.TIPO, sum(d.VALOR) from TBLANCONTABIL d
  join TBLANCONTABIL o on o.PAR = d.PAR and o.MMAA = d.MMAA and o.NUMERO <> d.NUMERO
 where (substring(d.CONTABIL from 1 for 3) = '111' or substring(d.CONTABIL from 1 for 4) = '1135'
        or substring(d.CONTABIL from 1 for 7) = '1212106')
   and d.MMAA > '002021' and d.MMAA <= :fim
   and not (substring(o.CONTABIL from 1 for 3) = '111' or substring(o.CONTABIL from 1 for 4) = '1135'
        or substring(o.CONTABIL from 1 for 7) = '1212106')
   and substring(o.CONTABIL from 1 for 4) not in ('3511', '3512', '3571', '4511', '4512', '4571', '1132', '1138',
                                                  '1212', '2188', '6213')
 group by 1, 2, 3)"));
        q.bind(QStringLiteral("fim"), c.mmaaaa());
        q.open();
        std::string r;
        for (const auto& l : q.rows())
            r += (l[0].asString() + QStringLiteral(" tp %1 tipo %2: ").arg(l[1].asInt()).arg(l[2].asInt()) +
                  l[3].asCurrency().format() + u'\n')
                     .toStdString();
        return r;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_, anterior_;
    // Static so that the captureless lambda in atualizar can read it.
    static QString lista_;
    static Linhas marco_, dezembro_, dvp_, bpJaneiro_, bpDezembro_;
};

std::unique_ptr<TempProgramFolder> BalancoFinanceiroAnoGerado::pasta_;
std::unique_ptr<db::Database> BalancoFinanceiroAnoGerado::banco_;
std::unique_ptr<db::Database> BalancoFinanceiroAnoGerado::anterior_;
QString BalancoFinanceiroAnoGerado::lista_;
Linhas BalancoFinanceiroAnoGerado::marco_;
Linhas BalancoFinanceiroAnoGerado::dezembro_;
Linhas BalancoFinanceiroAnoGerado::dvp_;
Linhas BalancoFinanceiroAnoGerado::bpJaneiro_;
Linhas BalancoFinanceiroAnoGerado::bpDezembro_;

} // namespace

TEST_F(BalancoFinanceiroAnoGerado, ReceiptsAndOpeningMeetPaymentsAndClosing)
{
    using Caso = std::pair<Competencia, const Linhas*>;
    // Columns 0 and 1 are the receipts side for the current and previous year, 2 and 3 the
    // payments side. Total 0 therefore has to match total 2, and total 1 total 3.
    for (const auto& [competencia, ls] :
         {Caso{Competencia(3, 2021), &marco_}, Caso{Competencia(12, 2021), &dezembro_}}) {
        SCOPED_TRACE(competencia.mmaaaa().toStdString());
        ASSERT_FALSE(ls->empty());
        const Valores& total = v(*ls, "TOTAL");
        // Without this check a statement full of zeros would pass the equalities below.
        EXPECT_GT(total[0], Currency());
        // The streamed query runs only when the comparison fails, so a passing test does not pay
        // for it.
        EXPECT_EQ(total[0], total[2]) << semContrapartida(competencia);
        EXPECT_EQ(total[1], total[3]);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // The same sum holds on both sides because SALDO A-S carries the opening balance in
            // columns 0 and 1 and the closing balance in 2 and 3.
            EXPECT_EQ(total[k], v(*ls, "RDO")[k] + v(*ls, "RDT")[k] + v(*ls, "RD EXTRA")[k] + v(*ls, "SALDO A-S")[k]);
            EXPECT_EQ(v(*ls, "SALDO A-S")[k], v(*ls, "SALDO CEC")[k] + v(*ls, "SALDO DRVV")[k]);
            EXPECT_EQ(v(*ls, "SD LEGISLA")[k], v(*ls, "SD CAIXA L")[k] + v(*ls, "SD BANCO L")[k]);
            EXPECT_EQ(v(*ls, "SD EXCUTIV")[k], v(*ls, "SD CAIXA E")[k] + v(*ls, "SD BANCO E")[k]);
            EXPECT_EQ(v(*ls, "SD LEGISLA")[k] + v(*ls, "SD EXCUTIV")[k], v(*ls, "SALDO CEC")[k]);
            EXPECT_EQ(v(*ls, "RDO-ORD")[k] + v(*ls, "RDO-VIN")[k], v(*ls, "RDO")[k]);
        }
    }
    // The generated year has bank-account transfers and extra-budget accounts.
    EXPECT_TRUE(std::any_of(dezembro_.begin(), dezembro_.end(),
                            [](const auto& l) { return l.first == QLatin1String("RDE-DETAL"); }));
}

TEST_F(BalancoFinanceiroAnoGerado, TheDvpResultIsWhatTheClosingCarriedIntoEquity)
{
    const Valores& tvpa = v(dvp_, "TVPA");
    const Valores& tvpd = v(dvp_, "TVPD");
    EXPECT_GT(tvpa[0], Currency());
    // The total of increases must also agree with the row of the root account 400000000.
    EXPECT_EQ(tvpa[0], v(dvp_, "400000000")[0]);
    EXPECT_EQ(v(dvp_, "RES_PATRIM")[0], tvpa[0] - tvpd[0]);
    EXPECT_EQ(v(dvp_, "RES_PATRIM")[1], tvpa[1] - tvpd[1]);
    // Leaves are summed by the first digit of their account, 4 for increases and 3 for decreases.
    // Adding leaves alone avoids counting a parent together with its children.
    Currency folhas4, folhas3;
    for (const auto& [chave, w] : dvp_) {
        if (chave.endsWith(QLatin1String("/folha")) && chave.startsWith(u'4'))
            folhas4 += w[0];
        if (chave.endsWith(QLatin1String("/folha")) && chave.startsWith(u'3'))
            folhas3 += w[0];
    }
    EXPECT_EQ(folhas4, tvpa[0]);
    EXPECT_EQ(folhas3, tvpd[0]);
    // Credits (DC 2) less debits on the equity account, taken from closing movements (TPMOVIMENTO
    // 3), so a surplus comes out positive like RES_PATRIM.
    const Currency fechamento =
        banco_
            ->value(QStringLiteral("select sum(case when DC = 2 then VALOR else -VALOR end) from TBLANCONTABIL where "
                                   "CONTABIL = '237110100' and TPMOVIMENTO = 3"))
            .asCurrency();
    EXPECT_EQ(v(dvp_, "RES_PATRIM")[0], fechamento);
}

// The cash of the Câmara's bank accounts is the legislature's, the rest the
// executive's: each side what the treasury's rows leave in the bank accounts
// of its work groups, at the opening and up to the competência.
TEST_F(BalancoFinanceiroAnoGerado, TheCashSplitsBetweenThePowersAsTheirBankAccountsHoldIt)
{
    using Caso = std::pair<Competencia, const Linhas*>;
    for (const auto& [competencia, ls] :
         {Caso{Competencia(3, 2021), &marco_}, Caso{Competencia(12, 2021), &dezembro_}}) {
        SCOPED_TRACE(competencia.mmaaaa().toStdString());
        // The cut-off is the first day of the following month: 03/2021 gives 2021-04-01 and
        // 12/2021 gives 2022-01-01. The opening is asked for in the same way, with 2021-01-01.
        const QDate ate = QDate(2021, competencia.mes(), 1).addMonths(1);
        for (const auto& [chave, bancos] :
             {std::pair{"SD LEGISLA", kBancosDoLegislativo}, std::pair{"SD EXCUTIV", kBancosDoExecutivo}}) {
            SCOPED_TRACE(chave);
            // A power with no cash would make the two equalities below prove nothing.
            EXPECT_GT(caixaDaTesouraria(*banco_, ate, bancos), Currency());
            EXPECT_EQ(v(*ls, chave)[0], caixaDaTesouraria(*banco_, QDate(2021, 1, 1), bancos));
            EXPECT_EQ(v(*ls, chave)[2], caixaDaTesouraria(*banco_, ate, bancos));
        }
    }
}

// The balance sheet balances in January, before the closing carries the
// result into the net equity, and in December after it.
TEST_F(BalancoFinanceiroAnoGerado, TheBalanceSheetBalancesInJanuaryAndInDecember)
{
    for (const Linhas* ls : {&bpJaneiro_, &bpDezembro_}) {
        SCOPED_TRACE(ls == &bpJaneiro_ ? "01/2021" : "12/2021");
        EXPECT_GT(v(*ls, "TOTAL_AT")[0], Currency());
        // Column 0 is the current year and column 1 the previous one; assets must equal the
        // liabilities side in both, and that side must equal its three parts.
        for (int k : {0, 1}) {
            EXPECT_EQ(v(*ls, "TOTAL_AT")[k], v(*ls, "TOTAL_PA")[k]) << k;
            EXPECT_EQ(v(*ls, "TOTAL_PA")[k], v(*ls, "TOTAL_PAC")[k] + v(*ls, "TOTAL_PANC")[k] + v(*ls, "TOTAL_PAPL")[k])
                << k;
        }
    }
}

} // namespace tavrin::test
