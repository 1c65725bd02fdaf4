// The processed restos a pagar still payable, month by month, on the small
// generated year: the amount carried over, less the cancellations of the
// restos that hold a processed amount and the payments of processed restos
// up to each month, each read here on its own.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"

#include "GeradorAno.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"

namespace tavrin::test {

namespace {

class RestosProcessadosAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(11));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override { rel_ = TdmRelFinanceiro::criar(); }
    void TearDown() override { rel_.reset(); }
    static Currency soma(const QString& sql, const QString& competencia)
    {
        return BancoAno().value(sql, {{QStringLiteral("m"), competencia}}).asCurrency();
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    std::shared_ptr<TdmRelFinanceiro> rel_;
};

std::unique_ptr<TempProgramFolder> RestosProcessadosAnoGerado::pasta_;

} // namespace

TEST_F(RestosProcessadosAnoGerado, EachMonthIsTheCarriedAmountLessCancellationsAndPayments)
{
    // A cancellation of a restos without a processed amount is left out; the
    // year's cancellation repeated on a restos holding one is taken.
    db::Query r(BancoAno());
    r.setSql(QStringLiteral("select first 1 NEMP, ANO, ORGAO from TBRESTOSAPG where VALOR_RP_P > 0 "
                            "order by NEMP, ANO"));
    r.open();
    ASSERT_FALSE(r.eof()) << "no restos of the generated year holds a processed amount";
    BancoAno().execute(
        QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, HISTORICO, "
                       "MMAA, DATACAD, OPERADOR) select first 1 NUMERO_EST + 1000, :nemp, :ano, :orgao, DATA, 'N', "
                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR from TBCANCEL_RESTOS order by NUMERO_EST desc"),
        {{QStringLiteral("nemp"), r.field(0)},
         {QStringLiteral("ano"), r.field(1)},
         {QStringLiteral("orgao"), r.field(2)}});
    const QString cancelados =
        QStringLiteral("select sum(VALOR) from TBCANCEL_RESTOS where MMAA <= :m and NEMP || ANO in (select NEMP || "
                       "ANO from TBRESTOSAPG where coalesce(VALOR_RP_P, 0) > 0.00)");
    ASSERT_GT(soma(cancelados, QStringLiteral("122021")), Currency()) << "the generated year cancels no restos";
    ASSERT_LT(
        soma(cancelados, QStringLiteral("122021")),
        soma(QStringLiteral("select sum(VALOR) from TBCANCEL_RESTOS where MMAA <= :m"), QStringLiteral("122021")));
    const Currency carregado = BancoAno().value(QStringLiteral("select sum(VALOR_RP_P) from TBRESTOSAPG")).asCurrency();
    QStringList meses;
    std::vector<Currency> esperados;
    for (int m = 1; m <= 12; ++m) {
        const QString c = QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(2021);
        meses << c;
        esperados.push_back(
            carregado - soma(cancelados, c) -
            soma(QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VL_PG_RPP else -VL_PG_RPP end) from "
                                "TBCAIXA where TPLANCAMENTO in (1, 2) and MMAA <= :m and RD = 2 and OE = 2 and "
                                "NEMP_RP is not null"),
                 c));
    }
    EXPECT_EQ(RestosPagarProcessadosAPagarPorMes(meses, 0), esperados);
    EXPECT_EQ(CalcularRestosPagarProcessadosAPagar(QStringLiteral("062021"), 0), esperados[5]);
}

} // namespace tavrin::test
