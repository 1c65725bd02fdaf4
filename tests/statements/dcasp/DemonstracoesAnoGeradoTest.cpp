// The update over generated 2020 and 2021 years side by side, each with the
// journal the engine rebuilds from it: the Balanço Orçamentário balances,
// its subtotals add up, and its budget and execution totals equal the
// operational tables' sums.
#include "DemonstracoesTeste.h"
#include "DiarioTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/balancete/BalanceteContabil.h"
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

using Valores = std::array<std::optional<Currency>, 6>;

class DemonstracoesAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const QStringList codigos = gerarAnosComDiario(*pasta_, 7, banco_, anterior_);
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        lista_ = u' ' + codigos.join(QStringLiteral(" , ")) + u' ';
        ScriptedInteraction ui;
        ui.type(QStringLiteral("N"));
        PassosAtualizacaoMCASP passos;
        passos.escolherUnidades = [] { return std::optional<QString>(lista_); };
        ASSERT_EQ(AtualizarInformacoesMCASP(*banco_, Competencia(12, 2021), ctx().CpfOperador, passos),
                  SituacaoAtualizacaoMCASP::Atualizado);
        ASSERT_EQ(ui.messages(), QStringList{kMsgAtualizacaoConcluida});
        db::Query l(*banco_);
        l.setSql(QStringLiteral("select REFERENCIA1, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06 "
                                "from TBREL_CONTABIL where RELATORIO = 1 order by TIPO, SEQUENCIA"));
        l.open();
        for (; !l.eof(); l.next()) {
            Valores v;
            for (int k = 0; k < 6; ++k)
                if (!l.field(2 + k).isNull())
                    v[k] = l.field(2 + k).asCurrency();
            linhas_.push_back({l.field(0).asString(), v});
        }
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        anterior_.reset();
        pasta_.reset();
    }
    static const Valores& v(const char* chave)
    {
        for (const auto& [k, v] : linhas_)
            if (k == QLatin1String(chave))
                return v;
        static const Valores vazio;
        ADD_FAILURE() << chave;
        return vazio;
    }
    static Currency soma(const QString& sql) { return banco_->value(sql).asCurrency(); }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_, anterior_;
    static QString lista_;
    static std::vector<std::pair<QString, Valores>> linhas_;
};

std::unique_ptr<TempProgramFolder> DemonstracoesAnoGerado::pasta_;
std::unique_ptr<db::Database> DemonstracoesAnoGerado::banco_;
std::unique_ptr<db::Database> DemonstracoesAnoGerado::anterior_;
QString DemonstracoesAnoGerado::lista_;
std::vector<std::pair<QString, Valores>> DemonstracoesAnoGerado::linhas_;

Currency c(const std::optional<Currency>& v)
{
    return v.value_or(Currency());
}

} // namespace

TEST_F(DemonstracoesAnoGerado, TheStatementBalancesAndItsSubtotalsAddUp)
{
    ASSERT_EQ(linhas_.size(), 69u);
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        EXPECT_EQ(linhas_[i].first.isEmpty(), false);
    EXPECT_GT(c(v("1000000000")[4]), Currency());
    EXPECT_GT(c(v("3000000000")[2]), Currency());
    EXPECT_EQ(c(v("TOTAL VII")[4]), c(v("TOTAL XV")[2]));
    for (int k : {1, 3, 4, 5}) {
        EXPECT_EQ(c(v("TOTAL III")[k]), c(v("1000000000")[k]) + c(v("2000000000")[k])) << k;
        EXPECT_EQ(c(v("TOTAL V")[k]), c(v("TOTAL III")[k]) + c(v("O.C. IV")[k])) << k;
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(c(v("TOTAL XI")[k]), c(v("3000000000")[k]) + c(v("4000000000")[k]) + c(v("9990000000")[k])) << k;
    for (const auto& [chave, w] : linhas_) {
        SCOPED_TRACE(chave.toStdString());
        const bool receita = chave.size() == 10 && chave[0].isDigit() && chave < QLatin1String("3") &&
                             chave != QLatin1String("9999000000");
        const bool despesa = chave.size() == 10 && chave[0].isDigit() && chave >= QLatin1String("3");
        if (receita)
            EXPECT_EQ(c(w[5]), c(w[4]) - c(w[3]));
        if (despesa)
            EXPECT_EQ(c(w[5]), c(w[1]) - c(w[2]));
        if (chave.startsWith(QLatin1String("RPNP")) || chave == QLatin1String("TOTALRPNP"))
            EXPECT_EQ(c(w[5]), c(w[0]) + c(w[1]) - c(w[3]) - c(w[4]));
        if (chave.startsWith(QLatin1String("RPP")) || chave == QLatin1String("TOTALRPP"))
            EXPECT_EQ(c(w[5]), c(w[0]) + c(w[1]) - c(w[3]) - c(w[4]));
    }
}

TEST_F(DemonstracoesAnoGerado, BudgetAndExecutionTotalsEqualTheOperationalTables)
{
    const Currency lei = soma(QStringLiteral(
        "select sum(VL_LEIATUAL) soma_valor from TBLOADESPESAS where ANOLOA = '2021' and not (NDESP starting with "
        "'999999' and SUBFUNCAO = '997')"));
    EXPECT_GT(lei, Currency());
    EXPECT_EQ(c(v("TOTAL XI")[0]), lei);
    const Currency empenhado = soma(QStringLiteral("select sum(VALOR) soma_valor from TBEMPENHO")) -
                               soma(QStringLiteral("select sum(VALOR) soma_valor from TBESTORNOEMP"));
    EXPECT_GT(empenhado, Currency());
    EXPECT_EQ(c(v("TOTAL XI")[2]), empenhado);
    const Currency pago =
        soma(
            QStringLiteral("select sum(VL_EMP) soma_valor from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1")) -
        soma(
            QStringLiteral("select sum(VL_EMP) soma_valor from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO <> 1"));
    EXPECT_GT(pago, Currency());
    EXPECT_EQ(c(v("TOTAL XI")[4]), pago);
    // The previous year's trial balances come from the generated 2020.
    EXPECT_GT(banco_->value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 798")).asInteger(),
              0);
    EXPECT_GT(banco_->value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 799")).asInteger(),
              0);
}

} // namespace tavrin::test
