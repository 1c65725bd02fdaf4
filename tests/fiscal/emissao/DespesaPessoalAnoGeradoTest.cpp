// RGF Anexo I over the small generated year at 12/2021: every line of the
// 2021 edition against its own sum written out here, the window variant
// against the monthly routine in both editions, and the print.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "fiscal/emissao/TQr_Rel_DespesaComPessoal.h"
#include "fiscal/emissao/ValoresRGF.h"
#include "report/Render.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Liquidations less reversals of a month, of group-1 commitments of the
// month or before, of organs of no legislative unit, by element (and fonte).
const QString kSqlLinha = QStringLiteral(R"(
select (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
         where l.MMAA = :m and e.MMAA <= :m and %1)
     - (select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
         where x.MMAA = :m and e.MMAA <= :m and %1)
  from RDB$DATABASE)");
const QString kGrupoEscopo =
    QStringLiteral("substring(e.NDESP from 2 for 1) = '1' and e.ORGAO in (select CODIGO from TBORGAO "
                   "where substring(UND_GESTORA from 1 for 1) not in ('1', 'C')) and ");

// The twelve lines of the 2021 edition, each by its elements.
const char* const kLinhas2021[12] = {
    "substring(e.NDESP from 5 for 2) in ('04','07','10','11','12','13','14','15','16','17','94','96')",
    "substring(e.NDESP from 5 for 2) in ('04','10','11','12','14','15','16','17','94','96')",
    "substring(e.NDESP from 5 for 2) in ('07','13')",
    "substring(e.NDESP from 5 for 2) in ('01','03')",
    "substring(e.NDESP from 5 for 2) = '01'",
    "substring(e.NDESP from 5 for 2) = '03'",
    "substring(e.NDESP from 5 for 2) = '34'",
    "substring(e.NDESP from 5 for 2) = '00'",
    "substring(e.NDESP from 5 for 2) = '94'",
    "substring(e.NDESP from 5 for 2) = '91'",
    "substring(e.NDESP from 5 for 2) = '92'",
    "substring(e.NDESP from 1 for 6) in ('319001', '319003') and e.FONTE in ('410', '420')",
};

class DespesaPessoalAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-pessoal.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().UnidadeGestora = QStringLiteral("201001");
        ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
        BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set LIMITE_PESSOAL_MAX = 54"));
        sessaoRREO().zerar();
        valoresRGF() = {};
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> DespesaPessoalAnoGerado::pasta_;

// The statement of the twelve months printed to PDF and read back; empty when
// the PDF could not be written.
QString textoImpresso(TQr_Rel_DespesaComPessoal_11ED& rel)
{
    rel.frame.dados.subtituloRelatorio = kSubtituloDozeMeses;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pessoal.pdf"));
    if (!report::writePdf(rel.prepare(), pdf))
        return {};
    return pdfText(pdf).simplified();
}

} // namespace

TEST_F(DespesaPessoalAnoGerado, EveryLineEqualsItsOwnSumAndThePrintShowsIt)
{
    // The year's personnel commitments are placed by their element alone: none of the judicial or earlier-year
    // elements whose STN sub-element picks the line (those are the fixture's cases).
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBEMPENHO where substring(NDESP from 2 for 1) = '1' "
                                        "and (substring(NDESP from 5 for 2) in ('91', '92') "
                                        "or substring(NDESP from 1 for 6) = '319192')"))
                  .asInteger(),
              0);
    const QString inicio = BancoAno().value(QStringLiteral("select AN_INICIO from TBINFOR_REORGF")).asString();
    ASSERT_EQ(inicio, "012021");
    ValoresAnexoIII& rcl = sessaoRREO().valores().anexoIII;
    rcl.MesesJanelaRCL = mesesJanelaRCL(inicio);
    rcl.RCLAjustadaPessoal = rcl.ReceitaCorrenteLiquida = dinheiro(QStringLiteral("1000000.00"));

    TQr_Rel_DespesaComPessoal_11ED rel(BancoAno());
    const QString t = textoImpresso(rel);
    ASSERT_FALSE(t.isEmpty());
    const DemonstrativoDespesaPessoal& d = rel.demonstrativo();
    ASSERT_EQ(d.computos.size(), 12u);
    Currency ativo;
    for (std::size_t i = 0; i < 12; ++i) {
        Currency total;
        for (std::size_t k = 0; k < 12; ++k) {
            const QString mes = rcl.MesesJanelaRCL[k];
            const Currency esperado =
                BancoAno()
                    .value(kSqlLinha.arg(kGrupoEscopo + QString::fromLatin1(kLinhas2021[i])), {{"m", mes}})
                    .asCurrency();
            EXPECT_EQ(d.computos[i].meses[k], esperado) << i << " " << mes.toStdString();
            total += d.computos[i].meses[k];
        }
        EXPECT_EQ(d.computos[i].total, total) << i;
        if (!total.isZero())
            EXPECT_TRUE(t.contains(total.format())) << i << " " << total.format().toStdString();
    }
    ativo = d.computos[0].total;
    EXPECT_FALSE(ativo.isZero());
    // The retirees are the sum of their two sub-lines; I, II and III add up.
    EXPECT_EQ(d.computos[3].total, d.computos[4].total + d.computos[5].total);
    EXPECT_EQ(d.bruta.total, d.computos[0].total + d.computos[3].total + d.computos[6].total + d.computos[7].total);
    EXPECT_EQ(d.naoComputada.total,
              d.computos[8].total + d.computos[9].total + d.computos[10].total + d.computos[11].total);
    EXPECT_EQ(d.liquida.total, d.bruta.total - d.naoComputada.total);
    // VIII is III (a), printed and handed on.
    EXPECT_EQ(rel.limites().despesaTotal, d.liquida.total);
    EXPECT_EQ(valoresRGF().DespesaTotalPessoalRGF, d.liquida.total);
    EXPECT_TRUE(t.contains(d.liquida.total.format()));
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(t.contains(QStringLiteral("%1/2021").arg(m, 2, 10, QLatin1Char('0')))) << m;
    for (const char* esperado : {"540.000,00", "513.000,00", "486.000,00", "54,00", "51,30", "48,60"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado;
}

// Emitted at 01/2021 after a session that last worked in 12/2021 (whose
// twelve-month window the parameter row keeps) and a user who saved the
// bimester January-February in the general data, with no limit filled in.
TEST_F(DespesaPessoalAnoGerado, TheWindowIsTheCompetenciasAndTheBimesterTheOneSaved)
{
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_INICIO = '012021', BM_FIM = '022021', "
                                      "AN_INICIO = '012021', AN_FIM = '122021', LIMITE_PESSOAL_MAX = 0"));
    ctx().CompetenciaAtual = QStringLiteral("012021");
    ValoresAnexoIII& rcl = sessaoRREO().valores().anexoIII;
    rcl.MesesJanelaRCL = mesesJanelaRCL(lerParametrosRREO(BancoAno()).texto(QStringLiteral("AN_INICIO")));
    EXPECT_EQ(rcl.MesesJanelaRCL.front(), "022020");
    EXPECT_EQ(rcl.MesesJanelaRCL.back(), "012021");
    rcl.RCLAjustadaPessoal = rcl.ReceitaCorrenteLiquida = dinheiro(QStringLiteral("1000000.00"));
    TQr_Rel_DespesaComPessoal_11ED rel(BancoAno());
    const QString t = textoImpresso(rel);
    ASSERT_FALSE(t.isEmpty());
    // This statement's period caption is "Bimestre :", not the other annexes' "Bimestre:".
    EXPECT_TRUE(t.contains(QStringLiteral("Bimestre : 01/2021 - 02/2021"))) << t.left(600).toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Bimestre:")));
    EXPECT_FALSE(t.contains(QStringLiteral("11/2021")));
    for (const char* mes : {"02/2020", "06/2020", "12/2020", "01/2021"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(mes))) << mes;
    EXPECT_TRUE(t.contains(QStringLiteral("Página : 1/2")));
    // The executive's legal limit stands in for the empty parameter.
    for (const char* esperado : {"540.000,00", "54,00", "51,30", "48,60"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado;
}

TEST_F(DespesaPessoalAnoGerado, TheWindowVariantEqualsTwelveMonthlyCallsInBothEditions)
{
    // A window across two years: the months of 2020 hold only what the registry keeps.
    BancoAno().execute(QStringLiteral(
        "insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, MMAA, VALOR, "
        "VALOR_LIQ) select first 1 ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, '122020', 123.45, 123.45 "
        "from TBEMPENHO where NDESP starting with '319011' and ORGAO in (select CODIGO from TBORGAO "
        "where substring(UND_GESTORA from 1 for 1) not in ('1', 'C'))"));
    const auto meses = mesesJanelaRCL(QStringLiteral("062020"));
    const EscopoDespesaPessoal escopo = EscopoDespesaPessoal::atual(BancoAno());
    for (const EdicaoDespesaPessoal* e : {&edicaoDespesaPessoal2018(), &edicaoDespesaPessoal2021()})
        for (bool sem : {false, true}) {
            SCOPED_TRACE(e->classe.toStdString() + (sem ? " sem" : " com"));
            const auto janela =
                calcularDespesaPessoal(BancoAno(), *e, escopo, sem, meses, CalculoDespesaPessoal::Janela);
            const auto porMes =
                calcularDespesaPessoal(BancoAno(), *e, escopo, sem, meses, CalculoDespesaPessoal::PorMes);
            ASSERT_EQ(janela.computos.size(), e->computos.size());
            for (std::size_t i = 0; i < janela.computos.size(); ++i)
                EXPECT_EQ(janela.computos[i].meses, porMes.computos[i].meses) << i;
            EXPECT_EQ(janela.liquida.meses, porMes.liquida.meses);
            EXPECT_EQ(janela.computos[0].meses[6],
                      sem ? Currency() : dinheiro(QStringLiteral("123.45"))); // December 2020
            // Month by month, each table is read once a month whatever the computations.
            EXPECT_EQ(porMes.consultas, 12 * (sem ? 2 : 3));
        }
}

} // namespace tavrin::test
