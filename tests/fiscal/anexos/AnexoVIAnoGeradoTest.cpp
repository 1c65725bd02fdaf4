// Anexo VI over the small generated year at 06/2021: its revenue and
// expense totals against Anexo I and against sums written out here, and
// the print of its rows.
#include "ApoioAnexosTeste.h"
#include "GeradorAno.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/AnexoVI_Resultados.h"
#include "fiscal/anexos/TQr_Rel_ResulPrimario_AnexoVI.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Net receipts of the current revenues, intra-budget ones included.
const QString kSqlReceitasCorrentes = QStringLiteral(R"(
select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                         then VALOR
                         when (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1)
                         then -VALOR else 0 end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :c
   and CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v
                       and (CODIGOSTN starting with '1' or CODIGOSTN starting with '7')))");
// Gross payments, less their reversals, of the current-expense commitments.
const QString kSqlPagoCorrente = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VL_EMP when TPLANCAMENTO = 2 then -VL_EMP else 0 end), 0)
  from TBCAIXA
 where RD = 2 and OE = 1 and MMAA <= :c
   and NEMP in (select NEMP from TBEMPENHO where substring(NDESP from 1 for 1) = '3' and MMAA <= :c))");

class AnexoVIAnoGerado : public AnoGeradoFiscal {
protected:
    // The bimester and the twelve months both end at the competência.
    static ContextoAnexo contexto(const QString& competencia) { return AnoGeradoFiscal::contexto(competencia, true); }
};

} // namespace

TEST_F(AnexoVIAnoGerado, TotalsAgreeWithAnexoIAndWithTheirSums)
{
    const QString competencia = QStringLiteral("062021");
    const ContextoAnexo c = contexto(competencia);
    const ResultadoAnexoVI r = GerarAnexoVI(BancoAno(), c, EdicaoRREO::E2021);
    const LinhasAnexo& ls = r.linhas;
    ASSERT_EQ(ls.tamanho(), 84);

    const ResultadoAnexoIReceita receita = montarAnexoIReceita(BancoAno(), c, EdicaoRREO::E2021);
    EXPECT_EQ(ls.achar(QStringLiteral("I")).v(6) + ls.achar(QStringLiteral("V")).v(6),
              receita.linhas.achar(QStringLiteral("0000000000")).v(4) +
                  receita.linhas.achar(QStringLiteral("8888888888")).v(4));
    const ResultadoAnexoIDespesa despesa = montarAnexoIDespesa(BancoAno(), c, EdicaoRREO::E2021);
    EXPECT_EQ(ls.achar(QStringLiteral("XIII")).v(1) + ls.achar(QStringLiteral("XVI")).v(1) +
                  ls.achar(QStringLiteral("XXII")).v(1),
              despesa.linhas.achar(QStringLiteral("XII")).v(3));

    const Currency correntes =
        BancoAno()
            .value(kSqlReceitasCorrentes, {{"c", competencia}, {"v", gerador::kVersaoReceitaFiscal}})
            .asCurrency();
    EXPECT_FALSE(correntes.isZero());
    EXPECT_EQ(ls.achar(QStringLiteral("I")).v(6), correntes);
    const Currency pago = BancoAno().value(kSqlPagoCorrente, {{"c", competencia}}).asCurrency();
    EXPECT_FALSE(pago.isZero());
    EXPECT_EQ(ls.achar(QStringLiteral("XIII")).v(3), pago);
    EXPECT_EQ(r.valores.ResultadoPrimarioAnexoVI, ls.achar(QStringLiteral("XXIV")).v(6));

    TQr_Rel_ResulPrimario_AnexoVI rel(BancoAno(), competencia);
    rel.setRows(consultaAnexoVI(BancoAno(), kCpfAnoGerado));
    const QString texto = textoImpresso(rel);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(ls.achar(QStringLiteral("XXIV")).v(6).format(u"#,##0.00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(ls.achar(QStringLiteral("I")).v(6).format(u"#,##0.00")));
}

} // namespace tavrin::test
