// Anexo VI over the small generated year at 06/2021 and 12/2021: its
// revenue and expense totals against Anexo I and against sums written out
// here, and the print of its rows read back against the rows written.
#include "ApoioAnexosTeste.h"
#include "GeradorAno.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/AnexoVI_Resultados.h"
#include "fiscal/anexos/TQr_Rel_ResulPrimario_AnexoVI.h"
#include "report/Page.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Net receipts of the revenues whose national code begins with :a or :b
// (1 and 7: the current ones, intra-budget included; 2 and 8: capital).
const QString kSqlReceitasPorCategoria = QStringLiteral(R"(
select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                         then VALOR
                         when (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1)
                         then -VALOR else 0 end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :c
   and CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v
                       and (CODIGOSTN starting with :a or CODIGOSTN starting with :b)))");
// Gross payments, less their reversals, of the current-expense commitments.
const QString kSqlPagoCorrente = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VL_EMP when TPLANCAMENTO = 2 then -VL_EMP else 0 end), 0)
  from TBCAIXA
 where RD = 2 and OE = 1 and MMAA <= :c
   and NEMP in (select NEMP from TBEMPENHO where substring(NDESP from 1 for 1) = '3' and MMAA <= :c))");

// Commitments of the category up to the competência less their annulments up to it.
const QString kSqlEmpenhadoCategoria = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c and substring(NDESP from 1 for 1) = :k)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c and substring(e.NDESP from 1 for 1) = :k)
  from RDB$DATABASE)");

// The consolidated debt registered up to the day, less what was cancelled,
// plus the interest booked as a liability and less that booked as an asset,
// less the liquidations of the commitments and restos that name a debt, plus
// the liquidations of those commitments reversed.
const QString kSqlDividaConsolidada = QStringLiteral(R"(
select (select coalesce(sum(VALOR_PRINCIPAL - VALOR_CANCELADO), 0) from TBDIVIDACONSOLIDADA where DATA <= :dia)
     + (select coalesce(sum(iif(CONTABIL_PCASP starting with '3', VALOR, -VALOR)), 0) from TBJUROS_DIVIDA
         where CONTABIL_PCASP starting with '3' or CONTABIL_PCASP starting with '4')
     - (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
         where e.DIVIDACONSOLIDADA is not null)
     + (select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
         where e.DIVIDACONSOLIDADA is not null)
     - (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO_RP l join TBRESTOSAPG r on r.NEMP = l.EMPENHO
         and r.ANO = l.ANO where r.DIVIDACONSOLIDADA is not null)
  from RDB$DATABASE)");

// The amounts printed on the line of the caption, left to right.
std::vector<Currency> valoresNaLinha(const report::Document& d, const QString& legenda)
{
    for (const report::Page& p : d.pages) {
        const report::DrawOp* linha = p.findText(legenda);
        if (!linha)
            continue;
        std::vector<const report::DrawOp*> ops;
        for (const report::DrawOp& o : p.ops)
            if (o.amount() && qAbs(o.rect.center().y() - linha->rect.center().y()) < 1)
                ops.push_back(&o);
        std::sort(ops.begin(), ops.end(),
                  [](const report::DrawOp* a, const report::DrawOp* b) { return a->rect.left() < b->rect.left(); });
        std::vector<Currency> v;
        for (const report::DrawOp* o : ops)
            v.push_back(*o->amount());
        return v;
    }
    ADD_FAILURE() << "sem a legenda " << legenda.toStdString();
    return {};
}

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
            .value(kSqlReceitasPorCategoria,
                   {{"c", competencia}, {"v", gerador::kVersaoReceitaFiscal}, {"a", "1"}, {"b", "7"}})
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

// December, with the twelve months closed: the rows written against sums
// written out here, and every amount the print shows on the total lines
// is the amount of the row written, column by column.
TEST_F(AnexoVIAnoGerado, DecemberPrintShowsTheRowsWritten)
{
    const QString competencia = QStringLiteral("122021");
    GerarAnexoVI(BancoAno(), contexto(competencia), EdicaoRREO::E2021);
    const std::vector<LinhaGravada> ls =
        linhasGravadas(BancoAno(), kRelatorioAnexoVI, kCpfAnoGerado, QStringLiteral("SEQUENCIA"));
    ASSERT_EQ(ls.size(), 84u);

    const db::Params p{{"c", competencia}, {"v", gerador::kVersaoReceitaFiscal}};
    const auto receita = [&](const char* a, const char* b) {
        db::Params q = p;
        q.push_back({"a", QString::fromLatin1(a)});
        q.push_back({"b", QString::fromLatin1(b)});
        return BancoAno().value(kSqlReceitasPorCategoria, q).asCurrency();
    };
    const Currency correntes = receita("1", "7"), capital = receita("2", "8");
    EXPECT_FALSE(correntes.isZero());
    EXPECT_FALSE(capital.isZero());
    EXPECT_EQ(acharLinha(ls, QStringLiteral("I")).c(7), correntes);
    EXPECT_EQ(acharLinha(ls, QStringLiteral("V")).c(7), capital);
    const auto empenhado = [&](const char* categoria) {
        return BancoAno()
            .value(kSqlEmpenhadoCategoria, {{"c", competencia}, {"k", QString::fromLatin1(categoria)}})
            .asCurrency();
    };
    EXPECT_FALSE(empenhado("3").isZero());
    EXPECT_FALSE(empenhado("4").isZero());
    EXPECT_EQ(acharLinha(ls, QStringLiteral("XIII")).c(2), empenhado("3"));
    EXPECT_EQ(acharLinha(ls, QStringLiteral("XVI")).c(2), empenhado("4"));
    EXPECT_EQ(acharLinha(ls, QStringLiteral("XIII")).c(4),
              BancoAno().value(kSqlPagoCorrente, {{"c", competencia}}).asCurrency());

    TQr_Rel_ResulPrimario_AnexoVI rel(BancoAno(), competencia);
    rel.setRows(consultaAnexoVI(BancoAno(), kCpfAnoGerado));
    const report::Document d = rel.prepare();
    const QString texto = textoImpresso(d);
    for (const char* ref : {"XII", "XXIII", "XXIV"}) {
        SCOPED_TRACE(ref);
        const LinhaGravada& l = acharLinha(ls, QString::fromLatin1(ref));
        std::vector<Currency> gravados;
        for (int k = 1; k <= 7; ++k)
            if (!l.nulo(k))
                gravados.push_back(l.c(k));
        ASSERT_FALSE(gravados.empty());
        EXPECT_EQ(valoresNaLinha(d, l.desc.trimmed()), gravados);
        for (const Currency& v : gravados)
            EXPECT_TRUE(texto.contains(v.format(u"#,##0.00"))) << v.format(u"#,##0.00").toStdString();
    }
}

// The consolidated debt at the year's end: the liquidations of the debt's
// commitments lower it and their reversals give it back (the generated year
// reverses part of one), against the sum written out here.
TEST_F(AnexoVIAnoGerado, DebtAtTheYearsEndTakesBackTheReversedLiquidations)
{
    ASSERT_GT(BancoAno()
                  .value(QStringLiteral("select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x join TBEMPENHO e on "
                                        "e.NEMP = x.EMPENHO where e.DIVIDACONSOLIDADA is not null"))
                  .asCurrency(),
              Currency());
    const QString competencia = QStringLiteral("122021");
    const ResultadoAnexoVI r = GerarAnexoVI(BancoAno(), contexto(competencia), EdicaoRREO::E2021);
    const Currency esperado = BancoAno().value(kSqlDividaConsolidada, {{"dia", QDate(2021, 12, 31)}}).asCurrency();
    EXPECT_GT(esperado, Currency());
    EXPECT_EQ(r.linhas.achar(QStringLiteral("XXVIII")).v(6), esperado);
}

} // namespace tavrin::test
