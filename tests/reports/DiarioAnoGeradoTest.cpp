// The treasury reports of a whole generated year. The financial diary is
// written to PDF through the launcher's road and read back with poppler:
// its page count and its last total are those the report printed when the
// whole document was laid out before its first page was written, and every
// footer counts every page ("Página: n/N"). The bank balance summary's
// sums are its accounts' ledgers.
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "reports/LancadorRelatorios.h"
#include "reports/execucao/RelatoriosTesouraria.h"
#include "reports/execucao/TQrEmi_Diario_Financeiro.h"
#include "reports/execucao/TQrEmi_Resumo_ContaBancarias.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/ClassificacaoMovimento.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"
#include "report/Render.h"

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

namespace tavrin::test {

// One generated year for the tests of this file.
class DiarioAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new TempProgramFolder;
        const QString caminho = pasta->path() + QStringLiteral("Dados/2021/ANO.FDB");
        ASSERT_TRUE(QDir().mkpath(pasta->path() + QStringLiteral("Dados/2021")));
        {
            // Generated once per build of the test program.
            db::Database b;
            abrirAnoGerado(b, caminho, gerador::ParametrosGeracao::pequeno(7));
            b.disconnect();
        }
        BancoAno().connect(caminho);
        relFinanceiro = new std::shared_ptr<TdmRelFinanceiro>(TdmRelFinanceiro::criar());
    }
    static void TearDownTestSuite()
    {
        delete relFinanceiro;
        BancoAno().disconnect();
        delete pasta;
    }
    static FiltroExecucao ano()
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 1, 1);
        f.fim = QDate(2021, 12, 31);
        f.competencia = Competencia(12, 2021);
        f.escopo = EscopoImpressao::Incorporacoes;
        return f;
    }
    static inline TempProgramFolder* pasta = nullptr;
    static inline std::shared_ptr<TdmRelFinanceiro>* relFinanceiro = nullptr; // the balance functions read through it
};

TEST_F(DiarioAnoGerado, YearToPdfKeepsItsPagesAndItsTotal)
{
    registrarRelatoriosTesouraria();
    ctx().CompetenciaAtual = QStringLiteral("122021");
    ctx().GruposTrabalhoOperador.clear();
    const FiltroExecucao f = ano();
    SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
    ExecucaoRelatorio x{BancoAno(), f, saida, {}};
    LancadorRelatorios().executar(QStringLiteral("RadioButton12"), x);
    ASSERT_EQ(saida.arquivos().size(), 1);
    const QString arquivo = saida.arquivos().front();

    // As the whole document was laid out before its first page was written:
    // every footer names the count of sheets the file really has.
    const int paginas = pdfPages(arquivo);
    ASSERT_GT(paginas, 1);
    const QStringList folhas = pdfText(arquivo).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(folhas.size(), paginas);
    // Every cash row of the year, a commitment's payment (of the year or of
    // restos a pagar) at its gross amount.
    const QString total =
        BancoAno()
            .value(QStringLiteral("select sum(case when RD = 2 and (OE = 1 or (OE = 2 and NEMP_RP is not null)) then "
                                  "VL_EMP else VALOR end) from TBCAIXA where DATAMOV between '2021-01-01' and "
                                  "'2021-12-31'"))
            .asCurrency()
            .format(u"#,##0.00");
    EXPECT_EQ(totalDiario(BancoAno(), SelecaoDiario{f.inicio, f.fim}).format(u"#,##0.00"), total);
    // The last sheet: the last day of movement closing on the period's total,
    // that total under "Total R$" and the footer that counts every page.
    const QString ultima = pdfTextoPlano(folhas.back());
    const QString ultimoDia =
        BancoAno()
            .value(
                QStringLiteral("select max(DATAMOV) from TBCAIXA where DATAMOV between '2021-01-01' and '2021-12-31'"))
            .asDate()
            .toString(QStringLiteral("dd/MM/yyyy"));
    // The last day's band ends the last sheet or, when it filled the one
    // before exactly, that one, with the period's total alone on the last.
    const QString fim = pdfTextoPlano(folhas.size() > 1 ? folhas[folhas.size() - 2] : QString()) + u' ' + ultima;
    EXPECT_TRUE(fim.contains(QStringLiteral("Total até o Dia (%1) R$ ").arg(ultimoDia) + total)) << qPrintable(ultima);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Total R$ ")) && ultima.contains(total)) << qPrintable(ultima);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Página: %1/%1").arg(paginas))) << qPrintable(ultima);
    for (int i = 0; i < paginas - 1; ++i)
        EXPECT_TRUE(pdfTextoPlano(folhas[i]).contains(QStringLiteral("Página: %1/%2").arg(i + 1).arg(paginas)))
            << "folha " << i + 1;
}

// The report layer writes its PDFs itself: the year's diary reads back,
// laid out as printed, exactly as Qt's own PDF writer drew the same pages.
TEST_F(DiarioAnoGerado, YearReadsBackAsQtsPdfWriterDrewIt)
{
    const FiltroExecucao f = ano();
    TQrEmi_Diario_Financeiro relatorio;
    relatorio.frame.dados.tituloRelatorio = QStringLiteral("DIÁRIO FINANCEIRO");
    relatorio.setRows(consultaDiario(BancoAno(), SelecaoDiario{f.inicio, f.fim}));
    report::Document doc = relatorio.prepare();
    doc.numberPages();
    ASSERT_GT(doc.pages.size(), 1u);
    const QString nosso = pasta->path() + QStringLiteral("diario-nosso.pdf");
    const QString qt = pasta->path() + QStringLiteral("diario-qt.pdf");
    ASSERT_TRUE(report::writePdf(doc, nosso));
    {
        QPdfWriter escritor(qt);
        escritor.setResolution(1200);
        ASSERT_TRUE(report::paintDocument(doc, escritor));
    }
    const auto comoImpresso = [](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString esperado = comoImpresso(qt);
    ASSERT_TRUE(esperado.contains(QStringLiteral("Total até o Dia (30/12/2021)")));
    EXPECT_EQ(comoImpresso(nosso), esperado);
}

// The bank balance summary sums the year per account on the server; each
// account's debits and credits are those of its budget-value ledger, movement
// by movement.
TEST_F(DiarioAnoGerado, BalanceSummaryAddsUpEachAccountsLedger)
{
    const FiltroExecucao f = ano();
    const SelecaoResumoContas s{f.inicio, f.fim, QStringLiteral("0"), f.escopo, 0};
    const auto resumo = consultaResumoContas(BancoAno(), s);
    ASSERT_GT(resumo->rowCount(), 1);
    int comMovimento = 0;
    for (int i = 0; i < resumo->rowCount(); ++i) {
        const report::Row linha(resumo.get(), i);
        const int conta = int(linha.integer(QStringLiteral("CODIGO")));
        SelecaoExtratoConta razao;
        razao.contas = {conta};
        razao.inicio = f.inicio;
        razao.fim = f.fim;
        razao.visao = VisaoRazao::Orcamentario;
        const auto movimentos = consultaExtratoConta(BancoAno(), razao);
        Currency debitos, creditos;
        for (int m = 0; m < movimentos->rowCount(); ++m) {
            const LancamentoRazao l = classificarMovimento(movimentoDaLinha(report::Row(movimentos.get(), m)), conta,
                                                           VisaoRazao::Orcamentario);
            (l.debito ? debitos : creditos) += l.valor;
        }
        comMovimento += movimentos->rowCount() > 0;
        EXPECT_EQ(linha.currency(QStringLiteral("DEBITO")), debitos) << "conta " << conta;
        EXPECT_EQ(linha.currency(QStringLiteral("CREDITO")), creditos) << "conta " << conta;
    }
    EXPECT_GT(comMovimento, 1);
}

} // namespace tavrin::test
