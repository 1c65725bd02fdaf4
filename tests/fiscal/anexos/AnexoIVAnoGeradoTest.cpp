// Anexo IV over the small generated year (12/2021): the capitalised fund's
// realised revenue and committed expense against statements written out
// here, the expense total against its lines, and the values for the
// simplified summary against the lines they come from.
#include "ApoioAnexosTeste.h"
#include "GeradorAno.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoIV_RPPS.h"
#include "fiscal/anexos/TQr_Rel_AnexoIV_Prev.h"
#include "report/DbRowSources.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Receipts of fonte 410 in the accounts of the pension fund's work group,
// codes of STN prefix 1 or 7, net of deductions and reversals.
const QString kSqlReceitaCorrente = QStringLiteral(R"(
select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                         then VALOR
                         when (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1)
                         then -VALOR else 0 end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :c and TPPAGO = '410'
   and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                      (select GRUPO_CONT from TBORGAO where CODIGO = (select first 1 ORGAORPPS from TBINFOR_REORGF)))
   and CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v
                       and (CODIGOSTN starting with '1' or CODIGOSTN starting with '7')))");

// Commitments of fonte 410 of the órgãos of the fund's managing unit, less their annulments.
const QString kSqlEmpenhado = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO e where MMAA <= :c and FONTE = '410' and ORGAO in (%1))
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c and e.FONTE = '410' and e.ORGAO in (%1))
  from RDB$DATABASE)");
const QString kOrgaosRpps =
    QStringLiteral("select CODIGO from TBORGAO where UND_GESTORA = (select UND_GESTORA from TBORGAO where CODIGO = "
                   "(select first 1 ORGAORPPS from TBINFOR_REORGF))");

class AnexoIVAnoGerado : public AnoGeradoFiscal {};

const LinhaAnexo& porSequencia(const ResultadoAnexoIV& r, int seq)
{
    return r.linhas.linhas().at(std::size_t(seq - 1));
}

} // namespace

TEST_F(AnexoIVAnoGerado, FundoEmCapitalizacaoConfereComAsSomas)
{
    const QString c = QStringLiteral("122021");
    const ContextoAnexo ctxAnexo = contexto(c);
    ASSERT_FALSE(ctxAnexo.parametros.texto(QStringLiteral("ORGAORPPS")).isEmpty());
    const ResultadoAnexoIV r = GerarAnexoIV(BancoAno(), ctxAnexo, EdicaoRREO::E2021);
    ASSERT_TRUE(r.construido);
    ASSERT_EQ(r.linhas.tamanho(), 88);

    const Currency receita =
        BancoAno().value(kSqlReceitaCorrente, {{"c", c}, {"v", ctxAnexo.versaoReceita}}).asCurrency();
    EXPECT_FALSE(receita.isZero());
    EXPECT_EQ(porSequencia(r, 1).v(4), receita);
    const Currency empenhado = BancoAno().value(kSqlEmpenhado.arg(kOrgaosRpps), {{"c", c}}).asCurrency();
    EXPECT_FALSE(empenhado.isZero());
    const LinhaAnexo& v = porSequencia(r, 30);
    EXPECT_EQ(v.referencia1, QStringLiteral("V"));
    EXPECT_EQ(v.v(1), empenhado);
    // Restos a pagar (column 5) are decided on each line's own totals.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v.v(k), porSequencia(r, 24).v(k) + porSequencia(r, 27).v(k)) << "coluna " << k + 1;

    const ValoresAnexoIV& s = r.valores;
    EXPECT_EQ(s.ReceitasPrevidenciariasPlanoPrevidenciario, porSequencia(r, 23).v(4));
    EXPECT_EQ(s.DespesasEmpenhadasPlanoPrevidenciario, v.v(1));
    EXPECT_EQ(s.DespesasLiquidadasPlanoPrevidenciario, v.v(2));
    EXPECT_EQ(s.ReceitasPrevidenciariasPlanoFinanceiro, porSequencia(r, 62).v(4));
    EXPECT_EQ(s.DespesasEmpenhadasPlanoFinanceiro, porSequencia(r, 69).v(1));
    EXPECT_EQ(s.DespesasLiquidadasPlanoFinanceiro, porSequencia(r, 69).v(2));

    // The 2020 edition reads the same movements: its line I and total IV agree.
    const ResultadoAnexoIV r2020 = montarAnexoIV(BancoAno(), ctxAnexo, EdicaoRREO::E2020);
    EXPECT_EQ(porSequencia(r2020, 1).v(4), receita);
    EXPECT_EQ(porSequencia(r2020, 33).v(5), porSequencia(r, 23).v(4));
    EXPECT_EQ(porSequencia(r2020, 45).v(2), empenhado);
}

// Every amount the 2021 print shows is the amount of its row, in the
// columns its group's table shows.
TEST_F(AnexoIVAnoGerado, ImpressaoMostraOsValoresDasLinhas)
{
    const ContextoAnexo c = contexto(QStringLiteral("122021"));
    GerarAnexoIV(BancoAno(), c, EdicaoRREO::E2021);
    auto rows = report::queryRows(BancoAno(),
                                  QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 204 and OPERADOR = "
                                                 ":o order by TIPO, SEQUENCIA"),
                                  {{"o", kCpfAnoGerado}});
    TQr_Rel_AnexoIV_Prev_11ED rel(BancoAno(), QStringLiteral("2021"));
    rel.setRows(rows);
    const QString texto = textoImpresso(rel);
    ASSERT_FALSE(texto.isEmpty());
    const auto grupos = LayoutAnexoIV::grupos(true, QStringLiteral("2021"));
    int vistos = 0;
    for (int i = 0; i < rows->rowCount(); ++i) {
        const report::Row linha(rows.get(), i);
        const auto g = grupos.find(linha[QStringLiteral("TIPO")].asString().trimmed());
        ASSERT_NE(g, grupos.end());
        for (int k : g->second.visiveis) {
            const Currency v = linha.currency(QStringLiteral("VALOR%1").arg(k, 2, 10, QLatin1Char('0')));
            if (v.isZero())
                continue;
            EXPECT_TRUE(texto.contains(v.format())) << linha.integer(QStringLiteral("SEQUENCIA")) << " VALOR" << k;
            ++vistos;
        }
    }
    EXPECT_GT(vistos, 0);
}

} // namespace tavrin::test
