// The financial diary of a whole generated year written to PDF through the
// launcher's road, read back with poppler: its page count and its last
// total are those the report printed before pages were written as they were
// laid out, and the last page's footer counts every page ("Página: N/N").
#include "GeradorAno.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "reports/LancadorRelatorios.h"
#include "reports/execucao/RelatoriosTesouraria.h"
#include "reports/execucao/TQrEmi_Diario_Financeiro.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tavrin::test {

TEST(DiarioAnoGerado, YearToPdfKeepsItsPagesAndItsTotal)
{
    TempProgramFolder pasta;
    const QString caminho = pasta.path() + QStringLiteral("Dados/2021/ANO.FDB");
    ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/2021")));
    {
        db::Database b;
        CriarBancoAno(b, caminho, 2021);
        gerador::gerarAno(b, gerador::ParametrosGeracao::pequeno(7));
        b.disconnect();
    }
    BancoAno().connect(caminho);
    registrarRelatoriosTesouraria();
    ctx().CompetenciaAtual = QStringLiteral("122021");
    ctx().GruposTrabalhoOperador.clear();

    FiltroExecucao f;
    f.inicio = QDate(2021, 1, 1);
    f.fim = QDate(2021, 12, 31);
    f.competencia = Competencia(12, 2021);
    f.escopo = EscopoImpressao::Incorporacoes;
    SaidaRelatorio saida(Destino::Pdf, pasta.path(), f.competencia.mmaaaa());
    ExecucaoRelatorio x{BancoAno(), f, saida, {}};
    LancadorRelatorios().executar(QStringLiteral("RadioButton12"), x);
    ASSERT_EQ(saida.arquivos().size(), 1);
    const QString arquivo = saida.arquivos().front();

    // As the whole document was laid out before its first page was written.
    const int paginas = 29;
    EXPECT_EQ(pdfPages(arquivo), paginas);
    const QStringList folhas = pdfText(arquivo).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(folhas.size(), paginas);
    const QString total = QStringLiteral("4.256.901,28");
    EXPECT_EQ(totalDiario(BancoAno(), SelecaoDiario{f.inicio, f.fim}).format(u"#,##0.00"), total);
    // The last sheet: the period's total under "Total R$" and the footer that counts every page.
    const QString ultima = pdfTextoPlano(folhas.back());
    EXPECT_TRUE(ultima.contains(QStringLiteral("Total R$"))) << qPrintable(ultima);
    EXPECT_TRUE(ultima.contains(total)) << qPrintable(ultima);
    EXPECT_TRUE(ultima.contains(QStringLiteral("Página: %1/%1").arg(paginas))) << qPrintable(ultima);
    // The last day of movement closes on the page before.
    EXPECT_TRUE(pdfTextoPlano(folhas[paginas - 2]).contains(QStringLiteral("Total até o Dia (30/12/2021) R$")));
    for (int i = 0; i < paginas - 1; ++i)
        EXPECT_TRUE(pdfTextoPlano(folhas[i]).contains(QStringLiteral("Página: %1/%2").arg(i + 1).arg(paginas)))
            << "folha " << i + 1;
    BancoAno().disconnect();
}

} // namespace tavrin::test
