// Anexo VIII of 2021 over the small generated year of 2021 (12/2021): the
// tax revenue of line 1 and the professionals' pay of line 13 against sums
// written out here, the VAAT lines the generator feeds, the totals against
// the rows they add up, and the 2021 print drawing every column its group
// shows.
#include "ConferenciaAno.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_MDE_AnexoVIII.h"
#include "report/DbRowSources.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace tavrin::test {

namespace {

const QString kCpf2021 = QStringLiteral("52998224725");

// Kind-1 receipts less their reversals up to the competência: IPTU, ITBI, ISS and IRRF.
const QString kSqlImpostos2021 = QStringLiteral(R"(
select coalesce(sum(case when c.TPLANCAMENTO = 1 then c.VALOR else -c.VALOR end), 0)
  from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TIPO_LAN_REC = 1 and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia
   and (r.CODIGOSTN starting with '1118011' or r.CODIGOSTN starting with '1118014'
        or r.CODIGOSTN starting with '1118023' or r.CODIGOSTN starting with '1113'))");
// Liquidations less reversals of the personnel expense of education paid
// from fontes 112, 114 and 118, modality 71 left out.
const QString kSqlProfissionais = QStringLiteral(R"(
select coalesce((select sum(l.VALOR) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
                  where l.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
                    and e.NDESP starting with '31' and substring(e.NDESP from 3 for 2) <> '71'
                    and e.FONTE in ('112', '114', '118')), 0)
     - coalesce((select sum(x.VALOR) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
                  where x.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
                    and e.NDESP starting with '31' and substring(e.NDESP from 3 for 2) <> '71'
                    and e.FONTE in ('112', '114', '118')), 0)
  from RDB$DATABASE)");
// The FUNDEB deductions of the five transfers and the transfers themselves.
const QString kSqlTransferencias = QStringLiteral(R"(
select coalesce(sum(case when c.TPLANCAMENTO = 1 then c.VALOR else -c.VALOR end), 0)
  from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TIPO_LAN_REC = :tipo and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia
   and (r.CODIGOSTN starting with '17180121' or r.CODIGOSTN starting with '17280111'
        or r.CODIGOSTN starting with '17280131' or r.CODIGOSTN starting with '17180151'
        or r.CODIGOSTN starting with '17280121'))");

class AnexoVIII2021AnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(13);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-anexo-viii-2021.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ctx().CpfOperador = kCpf2021;
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
        BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = '122021'"));
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> AnexoVIII2021AnoGerado::pasta_;

} // namespace

TEST_F(AnexoVIII2021AnoGerado, LinesEqualIndependentSums)
{
    // The VAAT, modality-71 and restos rows the generator adds keep the year consistent.
    const gerador::ResultadoConferencia conferencia = gerador::conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(conferencia.ok()) << conferencia.falhas.join(u'\n').toStdString();
    const db::Params periodo{{"competencia", ctx().CompetenciaAtual}, {"versao", gerador::kVersaoReceitaFiscal}};
    const ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(BancoAno(), contextoAnexoAtual(BancoAno()), EdicaoRREO::E2021);
    const LinhasAnexo& ls = r.linhas;
    ASSERT_EQ(ls.tamanho(), 108);
    auto v = [&ls](const char* ref, int k) { return ls.achar(QString::fromLatin1(ref)).v(k - 1); };

    const Currency impostos = BancoAno().value(kSqlImpostos2021, periodo).asCurrency();
    EXPECT_FALSE(impostos.isZero());
    EXPECT_EQ(v("1", 6), impostos);
    // Year end: line 13's VALOR02 is the liquidated pay, VALOR01 what line 19 applies.
    const Currency profissionais =
        BancoAno().value(kSqlProfissionais, {{"competencia", ctx().CompetenciaAtual}}).asCurrency();
    EXPECT_FALSE(profissionais.isZero());
    EXPECT_EQ(v("13", 2), profissionais);
    EXPECT_EQ(v("19", 3), v("13", 1));
    EXPECT_EQ(r.valores.ValorMDEAnexoVIII_2021[0], v("19", 4));
    // The generated year meets the FUNDEB's 70 % and the education minimum.
    EXPECT_GE(r.valores.ValorMDEAnexoVIII_2021[1], Currency::fromUnits(70));
    EXPECT_GE(r.valores.PercentualMDEAnexoVIII, Currency::fromUnits(25));

    // Line 4 is the deduction as recorded; how near it is to 20 % of the
    // transfers is the data's business, reported and not asserted.
    db::Params deducao = periodo;
    deducao.emplace_back(QStringLiteral("tipo"), 3);
    EXPECT_EQ(v("4", 6), BancoAno().value(kSqlTransferencias, deducao).asCurrency());
    db::Params receita = periodo;
    receita.emplace_back(QStringLiteral("tipo"), 1);
    const Currency transferencias = BancoAno().value(kSqlTransferencias, receita).asCurrency();
    std::cout << "linha 4: " << v("4", 6).format().toStdString() << " = "
              << (transferencias.isZero() ? std::string("-")
                                          : v("4", 6).percentOf(transferencias).format().toStdString())
              << " % das transferências (" << transferencias.format().toStdString() << ")\n";

    // The VAAT resources the generator writes reach lines 6.3, 16 to 18, 20 and 21.
    EXPECT_FALSE(v("6.3", 6).isZero());
    EXPECT_FALSE(v("6.3.2", 6).isZero());
    EXPECT_FALSE(v("17", 1).isZero());
    EXPECT_FALSE(v("18", 1).isZero());
    EXPECT_FALSE(v("20", 6).isZero());
    EXPECT_FALSE(v("21", 6).isZero());
    EXPECT_FALSE(v("34", 1).isZero());
    EXPECT_FALSE(v("34", 4).isZero());

    for (int k : {3, 6})
        EXPECT_EQ(v("3", k), v("1", k) + v("2", k)) << k;
    for (int k : {1, 2, 3, 4, 6}) {
        EXPECT_EQ(v("12", k), v("10", k) + v("11", k)) << k;
        EXPECT_EQ(v("26", k), v("24", k) + v("25", k)) << k;
        EXPECT_EQ(v("34", k), v("34.1", k) + v("34.2", k) + v("34.3", k)) << k;
    }
    EXPECT_EQ(v("32", 6), v("27", 6) - v("28", 6) - v("29", 6) - v("30", 6) - v("31", 6));
    EXPECT_EQ(v("33", 6), v("32", 6).percentOf(v("3", 6)).rounded(2));
    EXPECT_EQ(r.valores.TotalMDELimiteAnexoVIII, v("33", 4));
    for (int k : {3, 6})
        EXPECT_EQ(v("54", k), v("51", k) + v("52", k) - v("53", k)) << k;
}

// The 2021 print of the generated rows: every amount drawn is one of its
// row's columns that the group prints, and every such column is drawn.
TEST_F(AnexoVIII2021AnoGerado, PrintShowsTheRowsAmountsByGroup)
{
    GerarRREO_AnexoVIII_MDE(BancoAno(), contextoAnexoAtual(BancoAno()), EdicaoRREO::E2021);
    const auto linhas = report::queryRows(
        BancoAno(),
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 207 and OPERADOR = :o order by SEQUENCIA, TIPO"),
        {{"o", kCpf2021}});
    auto colunas = [](int t) -> std::vector<int> {
        switch (t) {
        case 1:
        case 2:
        case 13:
        case 16:
            return {3, 6};
        case 3:
        case 10:
            return {6};
        case 6:
        case 7:
            return {2, 3, 4, 6};
        case 8:
            return {1, 2, 3, 4, 5, 6};
        case 11:
            return {3, 4, 6};
        default:
            return {1, 2, 3, 4, 6};
        }
    };
    std::multiset<std::pair<QString, std::int64_t>> esperados, desenhados;
    const int tipo = linhas->columnIndex(QStringLiteral("TIPO"));
    for (int i = 0; i < linhas->rowCount(); ++i)
        for (int k : colunas(linhas->value(i, tipo).asString().trimmed().toInt())) {
            const QString coluna = QStringLiteral("VALOR%1").arg(k, 2, 10, QLatin1Char('0'));
            esperados.insert({coluna, linhas->value(i, linhas->columnIndex(coluna)).asCurrency().raw()});
        }
    TQr_Rel_BalOrc_MDE_AnexoVIII_11ED rel(BancoAno());
    rel.setRows(linhas);
    for (const report::Page& p : rel.prepare().pages)
        for (const report::DrawOp& op : p.ops)
            if (op.name.startsWith(u"VALOR") && op.amount())
                desenhados.insert({op.name, op.amount()->raw()});
    EXPECT_EQ(linhas->rowCount(), 108);
    EXPECT_TRUE(esperados == desenhados);
}

} // namespace tavrin::test
