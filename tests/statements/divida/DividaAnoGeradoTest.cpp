// The import and Anexo 17 on a generated 2021 year (the generator's small
// preset): the grouped sums give, row by row, what one sum per year, unit
// and kind over the restos a pagar and commitment tables gives, and the
// statement's totals are the register's.
#include "ScriptedInteraction.h"
#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"
#include "core/Currency.h"

#include "GeradorAno.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/divida/AnexosDividaFlutuante.h"
#include "statements/divida/DividaRP.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// One sum per row, the way the register was first filled: through the commitment numbers of the unit's organs.
constexpr auto kPagosRestos = R"(
select sum(iif(c.TPLANCAMENTO = 1, 1, -1) * iif(:p = 'S', c.VL_PG_RPP, c.VL_PG_RPNP)) from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2) and c.NEMP_RP || c.ANO_RP in
       (select NEMP || ANO from TBRESTOSAPG where ANO = :ano and ORGAO in
          (select CODIGO from TBORGAO where UND_GESTORA = :ug)))";
constexpr auto kCanceladosRestos = R"(
select sum(VALOR) from TBCANCEL_RESTOS where LIQUIDADO = :p and NEMP || ANO in
       (select NEMP || ANO from TBRESTOSAPG where ANO = :ano and ORGAO in
          (select CODIGO from TBORGAO where UND_GESTORA = :ug)))";
constexpr auto kEmpenhosUnidade = R"(
select sum(VALOR) from %1 where %2 in (select NEMP from TBEMPENHO where ORGAO in
       (select CODIGO from TBORGAO where UND_GESTORA = :ug)))";
constexpr auto kPagosUnidade = R"(
select sum(iif(TPLANCAMENTO = 1, VL_EMP, -VL_EMP)) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2)
   and NEMP in (select NEMP from TBEMPENHO where ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)))";

class DividaAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        const QString dir = pasta_->path() + QStringLiteral("Dados/2021");
        QDir().mkpath(dir);
        banco_ = std::make_unique<db::Database>();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        abrirAnoGerado(*banco_, dir + QStringLiteral("/DBKVEL.FDB"), gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    static Currency soma(const QString& sql, const db::Params& p) { return banco_->value(sql, p).asCurrency(); }
    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> DividaAnoGerado::pasta_;
std::unique_ptr<db::Database> DividaAnoGerado::banco_;

} // namespace

TEST_F(DividaAnoGerado, TheGroupedImportMatchesOneSumPerRowAndAnexo17ItsTotals)
{
    const int escritas = ImportarDividaRP(*banco_, QStringLiteral("2021"));
    const int unidades =
        banco_
            ->value(QStringLiteral("select count(distinct UND_GESTORA) from TBEMPRESA where UND_GESTORA is not "
                                   "null"))
            .asInt();
    ASSERT_GT(unidades, 0);
    EXPECT_EQ(banco_->value(QStringLiteral("select count(*) from TBDIVIDARP where ANO = '2021'")).asInt(),
              2 * unidades);
    ASSERT_GT(escritas, 2 * unidades) << "the preset carries no restos a pagar";

    db::Query q(*banco_);
    q.setSql(QStringLiteral("select ANO, PROCESSADO, UND_GESTORA, VL_INSCRICAO, VL_PAGAMENTO, VL_CANCELAMENTO from "
                            "TBDIVIDARP"));
    q.open();
    int comparadas = 0;
    for (; !q.eof(); q.next()) {
        const QString ano = q.field(0).asString(), p = q.field(1).asString(), ug = q.field(2).asString();
        const db::Params params{{"ano", ano}, {"p", p}, {"ug", ug}};
        const db::Params unidade{{"ug", ug}};
        if (ano != QLatin1String("2021")) {
            EXPECT_EQ(q.field(4).asCurrency(), soma(QString::fromUtf8(kPagosRestos), params)) << ano.toStdString();
            EXPECT_EQ(q.field(5).asCurrency(), soma(QString::fromUtf8(kCanceladosRestos), params));
        } else {
            const auto porEmpenho = [&](const char* tabela, const char* coluna) {
                return soma(
                    QString::fromUtf8(kEmpenhosUnidade).arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                    unidade);
            };
            const Currency empenhado = soma(QStringLiteral("select sum(VALOR) from TBEMPENHO where ORGAO in (select "
                                                           "CODIGO from TBORGAO where UND_GESTORA = :ug)"),
                                            unidade) -
                                       porEmpenho("TBESTORNOEMP", "EMPENHO");
            const Currency liquidado = porEmpenho("TBLIQUIDACAO", "EMPENHO") - porEmpenho("TBESTORNOLIQ", "EMPENHO");
            const Currency pago = soma(QString::fromUtf8(kPagosUnidade), unidade);
            EXPECT_EQ(q.field(3).asCurrency(), p == QLatin1String("N") ? empenhado - liquidado : liquidado - pago)
                << ug.toStdString() << p.toStdString();
        }
        ++comparadas;
    }
    EXPECT_EQ(comparadas, escritas);

    // Anexo 17 of every unit: its restos totals are the register's.
    QStringList todas;
    q.setSql(QStringLiteral("select distinct UND_GESTORA from TBDIVIDARP"));
    q.open();
    for (; !q.eof(); q.next())
        todas << q.field(0).asString();
    GerarAnexo17_DividaFlutuante(*banco_, kRelAnexo17, todas, QStringLiteral("122021"), QStringLiteral("52998224725"));
    const char* colunas[4] = {"VL_ABERTURA", "VL_INSCRICAO", "VL_PAGAMENTO", "VL_CANCELAMENTO"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            soma(QStringLiteral("select sum(VALOR0%1) from TBREL01 where REL = '419' and TIPO = '0001'").arg(i + 1),
                 {}),
            soma(QStringLiteral("select sum(%1) from TBDIVIDARP").arg(QString::fromLatin1(colunas[i])), {}))
            << colunas[i];
}

} // namespace tavrin::test
