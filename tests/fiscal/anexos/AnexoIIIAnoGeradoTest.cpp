// Anexo III over the small generated year (06/2021): line by line against
// the statement's own sums written out here, one statement per month.
#include "ApoioAnexosTeste.h"
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// P - N of an ordinary line in one month, as the statement sums it.
const QString kSqlMesCaixa = QStringLiteral(R"(
select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 3)
                         then VALOR
                         when (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 1 and TIPO_LAN_REC > 3)
                         then -VALOR else 0 end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA = :mmaa
   and CODRECEITA in (select CODIGO from TBRECEITA where CODIGOSTN starting with :prefixo))");
// The earlier year's table is summed without an entry type, so nothing is reversed here: kind 1
// adds, kinds above 3 subtract, and kind 3 counts as zero, as it does in kSqlMesCaixa.
const QString kSqlMesAnterior = QStringLiteral(R"(
select coalesce(sum(case when TIPO_LAN_REC = 1 then VALOR when TIPO_LAN_REC > 3 then -VALOR else 0 end), 0)
  from TBRECEITAEXERCANT
 where MMAA = :mmaa and RECEITA in (select CODIGO from TBRECEITA where CODIGOSTN starting with :prefixo))");

class AnexoIIIAnoGerado : public AnoGeradoFiscal {
protected:
    static Currency mes(const QString& prefixo, const QString& mmaa)
    {
        // The window crosses two years, so the month key picks the source: "032021" is summed from
        // TBCAIXA and "072020" from TBRECEITAEXERCANT.
        return BancoAno()
            .value(mmaa.endsWith(u"2021") ? kSqlMesCaixa : kSqlMesAnterior, {{"mmaa", mmaa}, {"prefixo", prefixo}})
            .asCurrency();
    }
};

} // namespace

TEST_F(AnexoIIIAnoGerado, LinesEqualTheirOwnSums)
{
    // The year is checked for consistency first, so that a difference further down points at the
    // annex and not at the generated data.
    EXPECT_TRUE(gerador::conferirAno(BancoAno(), 2021).ok());
    ctx().CpfOperador = kCpfAnoGerado;
    ctx().CompetenciaAtual = QStringLiteral("062021");
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    const ContextoAnexo c = contextoAnexoAtual(BancoAno());
    const QString inicio = Competencia(6, 2021).periodosFiscais().AN_INICIO;
    const ResultadoAnexoIII r = GerarAnexoIII(BancoAno(), c, EdicaoRREO::E2021, inicio);
    const auto& meses = r.valores.MesesJanelaRCL;
    // With the window starting in 072020, index 5 is 122020 and index 8 is 032021. This pins the
    // start before the months are used as keys.
    ASSERT_EQ(meses[8], u"032021");

    // Every month of three lines, among them 032021 of line 3 (IPTU).
    for (const char* prefixo : {"1118011", "1118023", "1321"}) {
        const LinhaAnexo& l = r.linhas.achar(QString::fromLatin1(prefixo));
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(l.v(k), mes(QString::fromLatin1(prefixo), meses[std::size_t(k)])) << prefixo << " " << k;
        // Without this, a line with no movement would pass by comparing zero with zero in every
        // month.
        EXPECT_FALSE(l.t(0).isZero()) << prefixo;
    }
    Currency receitas;
    for (const QString& m : meses)
        receitas += mes(QStringLiteral("1"), m);
    EXPECT_EQ(r.linhas.achar(QStringLiteral("1")).t(0), receitas);
    EXPECT_FALSE(r.linhas.achar(QStringLiteral("DED")).t(0).isZero());
    EXPECT_FALSE(r.valores.EmendasIndividuais.isZero());
    EXPECT_FALSE(r.valores.EmendasBancada.isZero());
    // The 2021 edition writes 33 rows for each operator, whether or not a line has a value.
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 203 and OPERADOR = :o"),
                         {{"o", kCpfAnoGerado}})
                  .asInt(),
              33);
}

} // namespace tavrin::test
