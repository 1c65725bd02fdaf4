// Every budget-execution layout of the package over the small generated
// year: each query runs, each layout prints to a PDF, and the totals agree
// with the movement tables.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"
#include "accounting/layouts/execucao/FuncaoSubfuncaoPrograma.h"
#include "accounting/layouts/execucao/TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeBens.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"
#include "accounting/layouts/execucao/TQr_Emi_Exe_Convenios.h"
#include "accounting/layouts/execucao/TQr_Emi_RelacaoDosEmpenhosOrdemAlfa.h"
#include "accounting/layouts/execucao/TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid.h"
#include "core/Contexto.h"
#include "report/DbRowSources.h"
#include "report/Render.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/ConferenciaContratosALiquidar.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

const QString kCompetencia = QStringLiteral("062021");
const QString kCpfOperador = QStringLiteral("52998224725");

class LayoutsAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-layouts.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override { ctx().CompetenciaAtual = kCompetencia; }

    // Written to a PDF and read back: its page count.
    static int imprimir(report::Report& r, const QString& nome)
    {
        const QString arquivo = pasta_->path() + nome + QStringLiteral(".pdf");
        EXPECT_TRUE(report::writePdf(r.prepare(), arquivo)) << nome.toStdString();
        EXPECT_FALSE(pdfText(arquivo).isEmpty()) << nome.toStdString();
        return pdfPages(arquivo);
    }
    static Currency valor(const char* sql)
    {
        return BancoAno().value(QString::fromLatin1(sql), {{QStringLiteral("c"), kCompetencia}}).asCurrency();
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> LayoutsAnoGerado::pasta_;

} // namespace

TEST_F(LayoutsAnoGerado, EveryLayoutPrintsAndItsTotalsAgreeWithTheMovements)
{
    db::Database& b = BancoAno();
    {
        TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral rel(false);
        rel.setDados(consultaAnexoIII(b, {kCompetencia, {}, VarianteAnexoIII::Geral, {}}));
        EXPECT_GT(imprimir(rel, QStringLiteral("anexo3")), 1);
        EXPECT_EQ(rel.totalGeral()[0], valor("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021'"));
        EXPECT_EQ(rel.totalGeral()[7], valor("select sum(VALOR) from TBEMPENHO where MMAA <= :c") -
                                           valor("select sum(VALOR) from TBESTORNOEMP where MMAA <= :c"));
        TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral liq(true);
        liq.setDados(consultaAnexoIII(b, {kCompetencia, {}, VarianteAnexoIII::Liquidada, {}}));
        imprimir(liq, QStringLiteral("anexo3-liquidada"));
        EXPECT_EQ(liq.totalGeral()[9], valor("select sum(VALOR) from TBLIQUIDACAO where MMAA <= :c") -
                                           valor("select sum(VALOR) from TBESTORNOLIQ where MMAA <= :c"));
    }
    {
        GerarFuncaoSubfuncaoPrograma(b, 1, QStringLiteral("132"), 1, kCompetencia, kCpfOperador);
        TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma rel;
        rel.setRows(consultaFuncaoSubfuncaoPrograma(b, QStringLiteral("132"), kCpfOperador));
        imprimir(rel, QStringLiteral("funcao"));
        EXPECT_GT(rel.total()[3], Currency());
    }
    {
        TQr_Emi_DemonstrativoDeObras obras;
        obras.setRows(consultaDemonstrativoDeObras(b, kCompetencia, std::nullopt));
        imprimir(obras, QStringLiteral("obras"));
        TQr_Emi_DemonstrativoDeBens bens;
        bens.setRows(consultaDemonstrativoDeBens(b, kCompetencia, {}));
        imprimir(bens, QStringLiteral("bens"));
        TQr_Emi_Exe_Convenios convenios;
        convenios.setRows(consultaConvenios(b, kCompetencia, {}));
        imprimir(convenios, QStringLiteral("convenios"));
    }
    {
        TQr_Emi_RelacaoDosEmpenhosOrdemAlfa alfa;
        alfa.setRows(consultaEmpenhosOrdemAlfa(b, kCompetencia, {}));
        imprimir(alfa, QStringLiteral("alfa"));
        EXPECT_EQ(alfa.total()[0], valor("select sum(VALOR) from TBEMPENHO where MMAA = :c"));
        TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento conf(kCompetencia);
        conf.setRows(consultaConferenciaEmpenhos(b, kCompetencia, false));
        imprimir(conf, QStringLiteral("conferencia"));
        EXPECT_EQ(conf.totalGeral()[3],
                  valor("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1 and "
                        "NEMP in (select NEMP from TBEMPENHO where MMAA <= :c) and MMAA <= :c"));
    }
    {
        QStringList ugs;
        const auto unidades = report::queryRows(b, QStringLiteral("select distinct UND_GESTORA from TBORGAO "
                                                                  "where UND_GESTORA is not null"));
        for (int i = 0; i < unidades->rowCount(); ++i)
            ugs << unidades->value(i, 0).asString().trimmed();
        GerarConferenciaContratosALiquidar(b, kCompetencia, kCpfOperador, ugs);
        TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid rel;
        rel.setRows(consultaContratosALiquidar(b, kCpfOperador));
        imprimir(rel, QStringLiteral("contratos"));
    }
}

} // namespace tavrin::test
