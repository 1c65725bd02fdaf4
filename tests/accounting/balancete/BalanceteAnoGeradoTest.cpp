// The balances over a whole generated year's journal: every managing unit's
// journal balances add up, and the trial balance of all units balances by
// nature, with every synthetic row the sum of the posting rows beneath it and
// the bank and extra-budget detail rows the whole of the account they detail.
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
#include <optional>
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

namespace tavrin::test {

// Beneath the cash accounts every bank account has a row with its own
// movements, each PCASP group of banks a row with the sum of its banks, and
// together the banks hold the whole account: no line of the account is lost
// to a bank missing from the registry or from its group. The same for the
// extra-budget accounts beneath 213110199. Expected figures: typed SQL over
// the journal of the units chosen, in March and December.
void conferirDetalhes(db::Database& banco)
{
    const QString operador = QStringLiteral("52998224725");
    for (int mes : {3, 12}) {
        const Competencia c(mes, 2021);
        const QString fim = c.mmaaaa();
        GerarBalanceteContabilExercicio(banco, c, operador);
        QStringList unidades;
        {
            db::Query u(banco);
            u.setSql(QStringLiteral("select distinct UND_GESTORA from TBREL_CONTABIL where RELATORIO = 898"));
            u.open();
            for (; !u.eof(); u.next())
                unidades << u.field(0).asString();
        }
        ASSERT_FALSE(unidades.isEmpty());
        GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, c, unidades, operador);

        // Debits less credits of a debit-nature account (the cash accounts),
        // credits less debits of a credit-nature one (213110199), by detail
        // key, as (opening, month debits, month credits, year debits, year
        // credits, closing).
        auto esperado = [&](const QString& conta, const QString& chave, bool devedora) {
            db::Query q(banco);
            q.setSql(QStringLiteral(
                         "select %1, "
                         "sum(iif(DC = 1 and MMAA starting with '00', VALOR, 0)), "
                         "sum(iif(DC = 2 and MMAA starting with '00', VALOR, 0)), "
                         "sum(iif(DC = 1 and MMAA = :fim, VALOR, 0)), sum(iif(DC = 2 and MMAA = :fim, VALOR, 0)), "
                         "sum(iif(DC = 1 and not MMAA starting with '00', VALOR, 0)), "
                         "sum(iif(DC = 2 and not MMAA starting with '00', VALOR, 0)) "
                         "from TBLANCONTABIL where CONTABIL starting with :conta and MMAA <= :fim "
                         "and not HISTORICO starting with 'Encer' group by 1")
                         .arg(chave));
            q.bind(QStringLiteral("conta"), conta);
            q.bind(QStringLiteral("fim"), fim);
            q.open();
            std::map<long long, ValoresBalancete> r;
            for (; !q.eof(); q.next()) {
                const Currency d0 = q.field(1).asCurrency(), c0 = q.field(2).asCurrency();
                const Currency d = q.field(5).asCurrency(), k = q.field(6).asCurrency();
                const Currency abertura = devedora ? d0 - c0 : c0 - d0;
                r[q.field(0).isNull() ? 0 : q.field(0).asInteger()] = {abertura,
                                                                       q.field(3).asCurrency(),
                                                                       q.field(4).asCurrency(),
                                                                       d,
                                                                       k,
                                                                       devedora ? abertura + d - k : abertura + k - d};
            }
            return r;
        };
        auto somar = [](ValoresBalancete& a, const ValoresBalancete& b) {
            for (int i = 0; i < 6; ++i)
                a[i] += b[i];
        };
        // The detail rows of 899 beneath an account or prefix: key (SIT) ->
        // values, the group rows (SIT empty) by description, and the sum of
        // the posting rows they detail.
        struct Detalhe {
            std::map<long long, ValoresBalancete> porChave;
            std::map<QString, ValoresBalancete> grupos;
            std::optional<ValoresBalancete> conta;
        };
        auto detalhe = [&](const QString& conta) {
            db::Query q(banco);
            q.setSql(QStringLiteral("select SIT, DESC1, NIVEL, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06 "
                                    "from TBREL_CONTABIL where RELATORIO = 899 and REFERENCIA1 starting with :conta"));
            q.bind(QStringLiteral("conta"), conta);
            q.open();
            Detalhe d;
            for (; !q.eof(); q.next()) {
                ValoresBalancete v;
                for (int i = 0; i < 6; ++i)
                    v[i] = q.field(3 + i).asCurrency();
                if (!q.field(2).isNull()) {
                    if (q.field(2).asInt() != 9)
                        continue; // a synthetic account
                    if (!d.conta)
                        d.conta = ValoresBalancete{};
                    somar(*d.conta, v);
                } else if (q.field(0).isNull() || q.field(0).asString().trimmed().isEmpty())
                    d.grupos[q.field(1).asString()] = v;
                else
                    d.porChave[q.field(0).asString().toLongLong()] = v;
            }
            return d;
        };

        int contasComDetalhe = 0;
        // The cash and single accounts, and the prefix of the pension fund's
        // accounts (one block beneath all of them).
        for (const QString& conta :
             {QStringLiteral("111110100"), QStringLiteral("111110200"), QStringLiteral("1111106")}) {
            const auto bancos = esperado(conta, QStringLiteral("PCONTAS"), true);
            const Detalhe d = detalhe(conta);
            if (bancos.empty()) {
                EXPECT_TRUE(d.porChave.empty() && d.grupos.empty()) << conta.toStdString();
                continue;
            }
            ++contasComDetalhe;
            ASSERT_TRUE(d.conta) << conta.toStdString() << " " << mes;
            ValoresBalancete total{};
            for (const auto& [codigo, v] : bancos)
                somar(total, v);
            EXPECT_EQ(*d.conta, total) << "the banks hold the whole " << conta.toStdString() << " " << mes;
            EXPECT_EQ(d.porChave, bancos) << conta.toStdString() << " " << mes;
            // Each group row sums the banks of its group.
            db::Query g(banco);
            g.setSql(QStringLiteral("select p.CODIGO, g.DESCRICAO from TBPCONTAS p "
                                    "join TBGRUPOPCASP g on g.CODIGO = p.GRUPOPCASP where p.TIPOCONTA = '1'"));
            g.open();
            std::map<QString, ValoresBalancete> grupos;
            for (; !g.eof(); g.next()) {
                const auto b = bancos.find(g.field(0).asInteger());
                if (b != bancos.end())
                    somar(grupos[g.field(1).asString()], b->second);
            }
            EXPECT_EQ(d.grupos, grupos) << conta.toStdString() << " " << mes;
        }
        EXPECT_GT(contasComDetalhe, 0) << mes;

        const QString fornecedores = QStringLiteral("213110199");
        const auto extras = esperado(fornecedores, QStringLiteral("PCONTAS_EXTRA"), false);
        const Detalhe d = detalhe(fornecedores);
        if (extras.empty()) {
            EXPECT_TRUE(d.porChave.empty()) << mes;
            continue;
        }
        ASSERT_TRUE(d.conta) << mes;
        ValoresBalancete total{};
        for (const auto& [codigo, v] : extras)
            somar(total, v);
        EXPECT_EQ(*d.conta, total) << mes;
        EXPECT_EQ(d.porChave, extras) << mes;
    }
}

TEST_F(BalanceteAnoGerado, DetailRowsBeneathTheCashAndExtraAccountsAddUpToTheirAccount)
{
    conferirDetalhes(banco());
    // Another seed: other banks, groups and extra-budget accounts.
    db::Database outro;
    abrirAnoGerado(outro, pasta_->path() + QStringLiteral("ano-gerado-semente13.fdb"),
                   gerador::ParametrosGeracao::pequeno(13));
    const ResultadoGeracao r = gerarLancamentosContabeis(outro, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    conferirDetalhes(outro);
}

} // namespace tavrin::test
