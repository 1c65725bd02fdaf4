// The two management charts on a fixture year: the month's net commitments
// and revenue, the code choices of chart 1, chart 2's series against the
// balance functions, and the print read back. Windows offscreen.
#include "BancoTeste.h"

#include "report/Render.h"
#include "report/forms/ChartView.h"
#include "reports/forms/TGraficoEvolucaoReceitaDespesa.h"
#include "reports/forms/TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar.h"
#include "reports/graficos/GraficosGerenciais.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/forms/TFrmPrincipal.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QChart>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Each test starts with the competência at March 2021, so the charts run from January to March and
// figures are expected per month in that order.
class Graficos : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().GruposTrabalhoOperador.clear();
        // Kept for its lifetime alone, as no test reads it. A shared_ptr<void> remembers how to
        // destroy the object it was made from, so the fixture needs no typed member.
        modulo_ = TdmRelFinanceiro::criar();
    }
    // Reads the competência at the moment of the call, so a change to ctx() has to come before it.
    ContextoGrafico contexto() const { return {ctx().CompetenciaAtual, QStringLiteral("1"), {}}; }
    // March: 500,00 committed, 50,00 annulled, paid 200,00 and a payment reversed by 100,00.
    static void despesaDeMarco()
    {
        // Leaves a net commitment of 500 - 50 = 450,00 and, with the cash rows below, 450 - (200 -
        // 100) = 350,00 still to pay.
        empenho(1000001, "500.00", "032021");
        anulacao(1, 1000001, "50.00", "032021");
        // Type 1 is the payment and type 2 its reversal. They get codes 11 and 12, clear of the
        // low codes the tests give to their revenue rows.
        for (int tp : {1, 2}) {
            Caixa c;
            c.codigo = 10 + tp;
            c.rd = 2;
            c.dc = QStringLiteral("-");
            c.tpLancamento = tp;
            c.nemp = 1000001;
            c.vlEmp = tp == 1 ? QStringLiteral("200.00") : QStringLiteral("100.00");
            // Gross and net are equal, so these payments carry no retention.
            c.valor = c.vlEmp;
            c.mmaa = QStringLiteral("032021");
            c.data = QDate(2021, 3, 20);
            caixa(c);
        }
    }
    // Inserts a cash row of revenue: tp 1 enters and tp 2 reverses it, while tipoLanRec tells
    // plain revenue (1) from a deduction (3), as the tests use them.
    static void receita(int codigo, int tp, int tipoLanRec, const QString& valor, const QString& mmaa,
                        const QString& codReceita = QStringLiteral("1112500000"))
    {
        Caixa c;
        c.codigo = codigo;
        c.tpLancamento = tp;
        c.tipoLanRec = tipoLanRec;
        c.valor = valor;
        c.mmaa = mmaa;
        // The day is always the 5th and the month comes from the first two digits: "022021" gives
        // 5 February. The year stays 2021 whatever mmaa says, so pass months of 2021.
        c.data = QDate(2021, mmaa.left(2).toInt(), 5);
        c.codReceita = codReceita;
        caixa(c);
    }
    std::shared_ptr<void> modulo_;
};

TEST_F(Graficos, TheMonthsExpenseIsItsCommitmentsLessTheirAnnulments)
{
    despesaDeMarco();
    // Another month and another expense code, which shows that amounts land in their own month and
    // that the chart adds up all codes.
    empenho(1000002, "80.00", "012021", QStringLiteral("3190110000"));
    const DadosReceitaDespesa d = graficoReceitaDespesa(banco(), contexto());
    EXPECT_EQ(d.titulo, kTituloComparativoArrecadado);
    EXPECT_EQ(d.meses, (QStringList{"01/2021", "02/2021", "03/2021"}));
    // February has no movement but keeps its place with zero. March is 450,00 because payments and
    // their reversals do not touch the commitment.
    EXPECT_EQ(d.despesa, (std::vector<Currency>{dinheiro("80.00"), Currency(), dinheiro("450.00")}));
    const report::ChartSpec s = especificacaoReceitaDespesa(d);
    EXPECT_EQ(s.axisYTitle, QStringLiteral("VALORES R$"));
    EXPECT_EQ(s.axisXTitle, QStringLiteral("PERÍODO POR COMPETÊNCIA"));
    EXPECT_EQ(s.legendTitle, QStringLiteral("Valores Mês/Ano"));
    ASSERT_EQ(s.series.size(), 2u);
    // The series are found by position: revenue first and expense second.
    EXPECT_EQ(s.series[1].name, QStringLiteral("DESPESA"));
}

TEST_F(Graficos, RevenueNetsCancellationsDeductionsAndTheirReversals)
{
    receita(1, 1, 1, "1000.00", "012021");
    // January nets to 1000 - 100 = 900,00.
    receita(2, 2, 1, "100.00", "012021"); // cancellation
    // A code with deduction rows only: a deduction and a reversal of part of it.
    receita(3, 1, 3, "300.00", "022021", QStringLiteral("1321000000"));
    // The deduction counts against revenue and its reversal gives part back: -(300 - 40) =
    // -260,00. A month may therefore be negative.
    receita(4, 2, 3, "40.00", "022021", QStringLiteral("1321000000"));
    // An account of the incorporated body does not count.
    Caixa fora;
    fora.codigo = 5;
    fora.codConta = 40;
    fora.valor = QStringLiteral("999.00");
    caixa(fora);
    const DadosReceitaDespesa d = graficoReceitaDespesa(banco(), contexto());
    EXPECT_EQ(d.receita, (std::vector<Currency>{dinheiro("900.00"), dinheiro("-260.00"), Currency()}));
    // One row per revenue code, not per cash row: four counted entries make two rows, and the
    // account left out adds none.
    EXPECT_EQ(d.receitas->rowCount(), 2);
}

TEST_F(Graficos, ACodeShowsItsOwnSeriesAndAnUnknownFirstDigitEmptiesTheExpense)
{
    despesaDeMarco();
    receita(1, 1, 1, "1000.00", "012021");
    TGraficoEvolucaoReceitaDespesa janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Grafico das Receitas e Despesas "));
    auto* codigo = janela.findChild<QLineEdit*>(QStringLiteral("edCodigo"));
    codigo->setText(QStringLiteral("3390300000"));
    janela.findChild<QPushButton*>(QStringLiteral("btCodigo"))->click();
    // A reference into the window, so later choices change what it shows.
    const DadosReceitaDespesa& d = janela.dados();
    EXPECT_EQ(d.titulo, QStringLiteral("Totalização da Despesa 3390300000-MATERIAL DE CONSUMO"));
    EXPECT_FALSE(d.mostraReceita);
    EXPECT_TRUE(d.mostraDespesa);
    // The last month is March, so the filter by code keeps the annulment in the account: 500 - 50.
    EXPECT_EQ(d.despesa.back(), dinheiro("450.00"));
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("grdDespesas"))->rowCount(), 1);
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("grdReceitas"))->rowCount(), 0);
    // The field is emptied once the code is taken, so each new search has to type its code again.
    EXPECT_TRUE(codigo->text().isEmpty());

    // Back to the whole budget, then a code beginning with 5.
    janela.receitaEDespesa();
    // Coming back to the whole budget gives a different title from the one the window opens with.
    EXPECT_EQ(janela.dados().titulo, kTituloComparativoMensal);
    // Copied before the next click, because dados() would otherwise be compared with itself.
    const std::vector<Currency> receita = janela.dados().receita;
    codigo->setText(QStringLiteral("5000000000"));
    janela.findChild<QPushButton*>(QStringLiteral("btCodigo"))->click();
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("grdDespesas"))->rowCount(), 0);
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("grdReceitas"))->rowCount(), 0);
    EXPECT_FALSE(janela.dados().mostraDespesa);
    // A code that starts with 5 empties both tables and hides the expense, but the revenue series
    // and the title stay as they were.
    EXPECT_EQ(janela.dados().receita, receita);
    EXPECT_EQ(janela.dados().titulo, kTituloComparativoMensal);

    // A revenue group of two digits.
    auto* grupo = janela.findChild<QLineEdit*>(QStringLiteral("edGrupo"));
    grupo->setText(QStringLiteral("11"));
    janela.findChild<QPushButton*>(QStringLiteral("btGrupo"))->click();
    EXPECT_EQ(janela.dados().titulo, QStringLiteral("Totalização da Receita 11"));
    // The group is a prefix: "11" takes in code 1112500000, whose 1000,00 fall in January, the
    // first month.
    EXPECT_EQ(janela.dados().receita.front(), dinheiro("1000.00"));
}

// Opening and showing the revenue and expense chart writes no warning of
// Qt's, on a year without movement (every bar zero) as on one with.
TEST_F(Graficos, TheChartOpensWithoutQtsWarnings)
{
    // Qt's handler is a plain function pointer, so the lambda can capture nothing and needs a
    // variable of static storage. It is cleared because it survives a repeated run.
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler antes =
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& m) {
            // The offscreen platform's notes on what it cannot do are no fault of the window's.
            if (tipo != QtDebugMsg && tipo != QtInfoMsg && !m.startsWith(QLatin1String("This plugin does not support")))
                avisos << m;
        });
    // The empty year has to come first: the rows added on the second turn stay in the database.
    for (const bool movimento : {false, true}) {
        if (movimento) {
            despesaDeMarco();
            receita(1, 1, 1, "1000.00", "012021");
        }
        // A new window on each turn, so that the chart is built again from the data of that
        // moment.
        TGraficoEvolucaoReceitaDespesa janela;
        janela.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Draws the window into an image, so that warnings raised while painting are caught as
        // well.
        janela.grab();
        QApplication::processEvents();
    }
    // The former handler goes back before the check, so nothing after this point is still
    // collected in the list.
    qInstallMessageHandler(antes);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Graficos, AvailabilityHasOneBarPerMonthFromTheBalanceFunctions)
{
    despesaDeMarco();
    receita(1, 1, 1, "1000.00", "012021");
    const DadosDisponibilidade d = graficoDisponibilidade(contexto());
    // The months are in MMAAAA form here, without the slash of the other chart, and are handed as
    // they are to the balance functions below.
    EXPECT_EQ(d.meses, (QStringList{"012021", "022021", "032021"}));
    for (int m = 0; m < 3; ++m) {
        const QString mes = d.meses[m];
        // Each series is compared with the function it stands for, month by month, so the order of
        // the four series is checked along with the amounts.
        EXPECT_EQ(d.series[0][std::size_t(m)], CalcularSaldoBancos(mes, 2, {}));
        EXPECT_EQ(d.series[1][std::size_t(m)], CalcularEmpenhosAPagar(mes, 2));
        EXPECT_EQ(d.series[2][std::size_t(m)], CalcularRestosPagarProcessadosAPagar(mes, 2));
        EXPECT_EQ(d.series[3][std::size_t(m)], CalcularSaldoExtraOrcamentario(mes, 2));
    }
    // A fixed figure, so that the test does not rest on the functions alone: 500 - 50 - (200 -
    // 100) = 350,00.
    EXPECT_EQ(d.series[1][2], dinheiro("350.00"));
    EXPECT_EQ(d.series[0][0], dinheiro("1000.00"));
    const report::ChartSpec s = especificacaoDisponibilidade(d);
    ASSERT_EQ(s.series.size(), 4u);
    // The space at the end is part of the series name, and the comparison is exact.
    EXPECT_EQ(s.series[2].name, QStringLiteral("RESTOS A PAGAR "));
    EXPECT_EQ(s.series[2].alpha, 206); // 19 % transparent
    EXPECT_EQ(s.series[0].alpha, 255);
}

TEST_F(Graficos, PrintIsALandscapePageWithTheChartAndTheSignaturesAndLeavesNoFile)
{
    despesaDeMarco();
    ctx().NomeGestor = QStringLiteral("MARIA GESTORA");
    ctx().NomeContador = QStringLiteral("JOAO CONTADOR");
    ctx().CrcContador = QStringLiteral("PB-1234");
    // Taken before the window exists and compared after printing, so a temporary image left in the
    // program's folder would show up.
    const QStringList antes = QDir(ctx().PastaPrograma).entryList(QDir::Files);
    TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar janela;
    EXPECT_EQ(janela.grafico()->chart()->series().size(), 1); // the bar sets of one bar series
    // The legend stands at the left of the bars under its title.
    const QLegend* legenda = janela.grafico()->chart()->legend();
    EXPECT_EQ(legenda->alignment(), Qt::AlignLeft);
    QStringList textos;
    // The legend's children are of several kinds. The cast keeps the simple text items, among
    // which just the title is expected.
    for (QGraphicsItem* item : legenda->childItems())
        if (const auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            textos << t->text();
    EXPECT_EQ(textos, QStringList{QStringLiteral("Valores Mês/Ano")});
    QTemporaryDir pasta;
    report::Document doc;
    // The report is prepared once and kept outside the callback: the checks on page and drawing
    // use the document, those on wording use the PDF made from it.
    janela.enviar = [&](report::Report& r) {
        doc = r.prepare();
        report::writePdf(doc, pasta.filePath("grafico.pdf"));
    };
    janela.findChild<QPushButton*>(QStringLiteral("btImprimir"))->click();
    // Fatal on failure, as the lines below read the first page.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].orientation, QPageLayout::Landscape);
    bool imagem = false;
    // The chart is drawn as an image. The minimum width of 200 keeps a small picture from being
    // taken for it.
    for (const auto& op : doc.pages[0].ops)
        imagem |= op.kind == report::DrawOp::Kind::Image && !op.image.isNull() && op.rect.width() > 200;
    EXPECT_TRUE(imagem);
    const QString texto = pdfText(pasta.filePath("grafico.pdf"));
    for (const char* t : {"Evolução de Disponibilidade de Caixa com Obrigações Financeiras", "Competência: 03/2021",
                          "MARIA GESTORA", "GESTOR", "JOAO CONTADOR", "CRC: PB-1234", "CONTADOR"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(QDir(ctx().PastaPrograma).entryList(QDir::Files), antes);

    // Chart 1 prints its current title.
    TGraficoEvolucaoReceitaDespesa um;
    QString titulo;
    // The prepared text is enough for the title, so this part writes no PDF.
    um.enviar = [&](report::Report& r) { titulo = r.prepare().allText(); };
    um.findChild<QPushButton*>(QStringLiteral("btImprimir"))->click();
    EXPECT_TRUE(titulo.contains(kTituloComparativoArrecadado));
}

TEST_F(Graficos, TheRibbonOpensBothCharts)
{
    TFrmPrincipal principal;
    // The charts have a registration of their own, separate from that of the grids, and the ribbon
    // finds nothing before it runs.
    registrarJanelasGraficos(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TGraficoEvolucaoReceitaDespesa")));
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar")));
}

} // namespace

} // namespace tavrin::test
