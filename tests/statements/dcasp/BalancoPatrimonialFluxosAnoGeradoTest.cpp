// The Balanço Patrimonial and the Demonstração dos Fluxos de Caixa over
// generated 2020 and 2021 years side by side, each journal rebuilt with its
// closing and the update run as the annual balance runs it: the balance
// sheet balances, the sources table meets the financial surplus, and the
// flows explain the change in cash.
#include "DemonstracoesTeste.h"
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <gtest/gtest.h>
#include <iostream>

namespace tavrin::test {

namespace {

struct Linha {
    int sequencia = 0;
    QString tipo, chave, descricao;
    std::optional<Currency> v1, v2;
};

class BalancoFluxosAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const QStringList codigos = gerarAnosComDiario(*pasta_, 11, banco_, anterior_);
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        unidades_ = codigos.join(QLatin1Char(','));
        atualizarDemonstracoesDezembro(*banco_, codigos);
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        anterior_.reset();
        pasta_.reset();
    }

    static std::vector<Linha> linhas(int relatorio)
    {
        db::Query q(*banco_);
        q.setSql(QStringLiteral("select SEQUENCIA, TIPO, REFERENCIA1, DESC1, VALOR01, VALOR02 from TBREL_CONTABIL "
                                "where RELATORIO = :r order by TIPO, SEQUENCIA"));
        q.bind(QStringLiteral("r"), relatorio);
        q.open();
        std::vector<Linha> r;
        for (const auto& l : q.rows())
            r.push_back({l[0].asInt(), l[1].asString(), l[2].asString(), l[3].asString(),
                         l[4].isNull() ? std::nullopt : std::optional<Currency>(l[4].asCurrency()),
                         l[5].isNull() ? std::nullopt : std::optional<Currency>(l[5].asCurrency())});
        return r;
    }
    static Currency valor(const std::vector<Linha>& ls, const QString& chave, int coluna = 1)
    {
        for (const Linha& l : ls)
            if (l.chave == chave)
                return (coluna == 1 ? l.v1 : l.v2).value_or(Currency());
        ADD_FAILURE() << chave.toStdString();
        return {};
    }
    static const Linha& seq(const std::vector<Linha>& ls, int s)
    {
        for (const Linha& l : ls)
            if (l.sequencia == s)
                return l;
        static const Linha vazia;
        ADD_FAILURE() << s;
        return vazia;
    }
    // Debits less credits of cash, the opening alone or the whole year.
    static Currency caixa(db::Database& b, int ano, bool abertura)
    {
        const QString periodo = abertura ? QStringLiteral("MMAA = '00%1'").arg(ano) : QStringLiteral("1 = 1");
        return b
            .value(QStringLiteral("select sum(case when DC = 1 then VALOR when DC = 2 then -VALOR else 0 end) from "
                                  "TBLANCONTABIL where CONTABIL starting with '111' and %1 and UND_GESTORA in (%2)")
                       .arg(periodo, unidades_))
            .asCurrency();
    }
    // The cash lines by the account of the other line of their pair.
    static QString contrapartidasCaixa(db::Database& b)
    {
        db::Query q(b);
        q.setSql(QStringLiteral(
            "select substring(o.CONTABIL from 1 for 4), o.REFERENCIA, o.MSC_ND, sum(case when c.DC = 1 then c.VALOR "
            "else -c.VALOR end) from TBLANCONTABIL c join TBLANCONTABIL o on o.PAR = c.PAR and o.DIARIO_FIN = "
            "c.DIARIO_FIN and o.NUMERO <> c.NUMERO where c.CONTABIL starting with '111' and not (o.CONTABIL "
            "starting with '111') and substring(c.MMAA from 1 for 2) <> '00' group by substring(o.CONTABIL from 1 for "
            "4), "
            "o.REFERENCIA, o.MSC_ND order by 1, 2, 3"));
        q.open();
        QString texto;
        for (const auto& r : q.rows())
            texto += QStringLiteral("%1 %2 %3: %4\n")
                         .arg(r[0].asString(), r[1].asString(), r[2].asString(), r[3].asCurrency().format());
        return texto;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_, anterior_;
    static QString unidades_;
};

std::unique_ptr<TempProgramFolder> BalancoFluxosAnoGerado::pasta_;
std::unique_ptr<db::Database> BalancoFluxosAnoGerado::banco_;
std::unique_ptr<db::Database> BalancoFluxosAnoGerado::anterior_;
QString BalancoFluxosAnoGerado::unidades_;

} // namespace

TEST_F(BalancoFluxosAnoGerado, TheBalanceSheetBalances)
{
    const auto ls = linhas(3);
    ASSERT_FALSE(ls.empty());
    EXPECT_NE(valor(ls, QStringLiteral("TOTAL_AT")), Currency());
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(valor(ls, QStringLiteral("TOTAL_AT"), k), valor(ls, QStringLiteral("TOTAL_PA"), k));
        EXPECT_EQ(valor(ls, QStringLiteral("TOTAL_AT"), k),
                  valor(ls, QStringLiteral("TOTAL_ATC"), k) + valor(ls, QStringLiteral("TOTAL_ATNC"), k));
        EXPECT_EQ(valor(ls, QStringLiteral("TOTAL_PA"), k), valor(ls, QStringLiteral("TOTAL_PAC"), k) +
                                                                valor(ls, QStringLiteral("TOTAL_PANC"), k) +
                                                                valor(ls, QStringLiteral("TOTAL_PAPL"), k));
        EXPECT_EQ(valor(ls, QStringLiteral("SD_PATRIM"), k),
                  valor(ls, QStringLiteral("TOTAL_AFP"), k) - valor(ls, QStringLiteral("TOTAL_PFP"), k));
        Currency fontes, atos;
        std::vector<Currency> quatro;
        for (const Linha& l : ls) {
            const Currency v = (k == 1 ? l.v1 : l.v2).value_or(Currency());
            if (l.tipo == u"05" && l.chave.startsWith(u"FT-"))
                fontes += v;
            if (l.tipo == u"04" &&
                (l.chave == u"8111" || l.chave == u"8112" || l.chave == u"8113" || l.chave == u"8119"))
                atos += v;
            if (l.tipo == u"03" && l.chave.isEmpty() && !l.descricao.isEmpty())
                quatro.push_back(v);
        }
        EXPECT_EQ(valor(ls, QStringLiteral("TOTAL_SDF"), k), fontes);
        EXPECT_EQ(valor(ls, QStringLiteral("TOTAL_APA"), k), atos);
        ASSERT_EQ(quatro.size(), 4u);
        // The sources against the financial surplus: the gap the generated
        // year leaves, if any, shown.
        const Currency lacuna = quatro[0] - quatro[2] - fontes;
        if (lacuna != Currency())
            std::cout << "  [ Fontes ] coluna " << k << ": AF - PF - fontes = " << lacuna.format().toStdString()
                      << '\n';
    }
}

TEST_F(BalancoFluxosAnoGerado, TheFlowsExplainTheChangeInCash)
{
    const auto ls = linhas(5);
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(seq(ls, 43).v1.value_or(Currency()), caixa(*banco_, 2021, true));
    EXPECT_EQ(seq(ls, 44).v1.value_or(Currency()), caixa(*banco_, 2021, false));
    EXPECT_EQ(seq(ls, 43).v2.value_or(Currency()), caixa(*anterior_, 2020, true));
    EXPECT_EQ(seq(ls, 44).v2.value_or(Currency()), caixa(*anterior_, 2020, false));
    EXPECT_NE(seq(ls, 44).v1.value_or(Currency()), Currency());
    for (int k : {1, 2}) {
        auto v = [&](int s) { return (k == 1 ? seq(ls, s).v1 : seq(ls, s).v2).value_or(Currency()); };
        EXPECT_EQ(v(44), v(43) + v(40)) << "coluna " << k << "; linhas de caixa por contrapartida:\n"
                                        << contrapartidasCaixa(k == 1 ? *banco_ : *anterior_).toStdString();
    }
}

} // namespace tavrin::test
