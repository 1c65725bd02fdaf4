// The balances over a whole generated year's journal: every managing unit's
// journal balances add up, and the trial balance of all units balances by
// nature, with every synthetic row the sum of the posting rows beneath it.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavrin::test {

namespace {

class BalanceteAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const ResultadoGeracao r =
            gerarLancamentosContabeis(*banco_, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    static db::Database& banco() { return *banco_; }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> BalanceteAnoGerado::pasta_;
std::unique_ptr<db::Database> BalanceteAnoGerado::banco_;

} // namespace

TEST_F(BalanceteAnoGerado, EveryUnitsJournalBalancesAddUpAndTheTrialBalanceBalances)
{
    for (int mes : {3, 12}) {
        const Competencia c(mes, 2021);
        GerarBalanceteContabilExercicio(banco(), c, QStringLiteral("52998224725"));
        db::Query q(banco());
        q.setSql(QStringLiteral("select UND_GESTORA, count(*), sum(VALOR01), sum(VALOR02), sum(VALOR03), "
                                "sum(VALOR04), sum(VALOR05), sum(VALOR06) from TBREL_CONTABIL where RELATORIO = 898 "
                                "group by UND_GESTORA"));
        q.open();
        ASSERT_GE(q.recordCount(), 1);
        QStringList unidades;
        Currency movimento;
        for (; !q.eof(); q.next()) {
            movimento += q.field(6).asCurrency();
            const QString ug = q.field(0).asString();
            unidades << ug;
            EXPECT_GT(q.field(1).asInteger(), 0);
            EXPECT_EQ(q.field(2).asCurrency(), q.field(3).asCurrency()) << ug.toStdString() << " " << mes;
            EXPECT_EQ(q.field(4).asCurrency(), q.field(5).asCurrency()) << ug.toStdString() << " " << mes;
            EXPECT_EQ(q.field(6).asCurrency(), q.field(7).asCurrency()) << ug.toStdString() << " " << mes;
        }
        EXPECT_GT(movimento, Currency());

        GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, c, unidades, QStringLiteral("52998224725"));
        db::Query r(banco());
        r.setSql(QStringLiteral(
            "select REFERENCIA1, REFERENCIA2, NIVEL, SIT, VALOR01, VALOR02, VALOR03, VALOR04, "
            "VALOR05, VALOR06, SEQUENCIA from TBREL_CONTABIL where RELATORIO = 899 order by REFERENCIA1, "
            "SEQUENCIA"));
        r.open();
        Currency devedoras, credoras;
        std::map<QString, ValoresBalancete> lancamento, sinteticas;
        std::set<long long> sequencias;
        for (; !r.eof(); r.next()) {
            const QString conta = r.field(0).asString();
            ValoresBalancete v;
            for (int i = 0; i < 6; ++i)
                v[i] = r.field(4 + i).asCurrency();
            sequencias.insert(r.field(10).asInteger());
            EXPECT_EQ(r.field(10).asInteger(), (long long)sequencias.size()); // numbered in print order
            if (r.field(2).isNull())
                continue; // detail rows
            if (r.field(2).asInt() != 9) {
                sinteticas[conta] = v;
                continue;
            }
            lancamento[conta] = v;
            const bool redutora = contaRedutora(conta);
            const bool devedora = r.field(1).asString() == u"D";
            // The closing balance by nature, contra-accounts turned back.
            const ValoresBalancete s = redutora ? ValoresBalancete{-v[0], -v[1], -v[2], -v[3], -v[4], -v[5]} : v;
            EXPECT_EQ(s[5], devedora ? s[0] + s[3] - s[4] : s[0] + s[4] - s[3]) << conta.toStdString();
            (devedora ? devedoras : credoras) += s[5];
        }
        EXPECT_EQ(sequencias.size(), std::size_t(r.recordCount()));
        ASSERT_FALSE(lancamento.empty());
        EXPECT_EQ(devedoras, credoras) << mes;
        EXPECT_FALSE(sinteticas.empty());
        for (const auto& [codigo, v] : sinteticas) {
            const QString prefixo = codigo.left(tamanhoPrefixoConta(codigo));
            ValoresBalancete soma{};
            for (const auto& [conta, w] : lancamento)
                if (conta.startsWith(prefixo))
                    for (int i = 0; i < 6; ++i)
                        soma[i] += w[i];
            EXPECT_EQ(v, soma) << codigo.toStdString();
        }
    }
}

} // namespace tavrin::test
