// The emission window and the execution screen's "Limites Legais" route
// driven offscreen with the recording stand-ins: opening, the linked Anexo
// I boxes, a run that fails midway, the PDF folder question, the ribbon.
#include "EmissaoTeste.h"

#include "execution/IndicesLegais.h"
#include "execution/forms/TTelaExecucao.h"
#include "fiscal/emissao/forms/TFrmRelatoriosReoRgf.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <cstdlib>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace tavrin::test {

namespace {

class JanelaReoRgf : public EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        tabelasEmissaoReoRgf() = tabelas_;
    }
    static void clicar(QWidget* w, const char* nome)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_TRUE(b) << nome;
        b->click();
    }
    static bool esperaVisivel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFrmEspera*>(w) && w->isVisible())
                return true;
        return false;
    }
};

} // namespace

TEST_F(JanelaReoRgf, OpeningShowsTheCompetenciaZeroesTheTotalsAndRunsTheCurrentNetRevenue)
{
    ScriptedInteraction ui;
    valoresRGF().DespesaTotalPessoalRGF = dinheiro(QStringLiteral("1.00"));
    valoresRGF().DisponibilidadeCaixaRGF = dinheiro(QStringLiteral("1.00"));
    valoresRGF().RestosPagarNaoProcessadosRGF = dinheiro(QStringLiteral("1.00"));
    TFrmRelatoriosReoRgf janela;
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Emissão dos Relatórios do RREO e RGF"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "03/2021");
    EXPECT_EQ(janela.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 0);
    EXPECT_TRUE(valoresRGF().DespesaTotalPessoalRGF.isZero());
    EXPECT_TRUE(valoresRGF().DisponibilidadeCaixaRGF.isZero());
    EXPECT_TRUE(valoresRGF().RestosPagarNaoProcessadosRGF.isZero());
    const std::vector<std::pair<int, EdicaoRREO>> rcl{{203, EdicaoRREO::E2021}};
    EXPECT_EQ(gravado_.construtores, rcl);
    EXPECT_EQ(gravado_.inicios, QStringList{QStringLiteral("042020")});
    EXPECT_FALSE(esperaVisivel());

    // The two halves of Anexo I move together.
    QCheckBox* receita = janela.caixa(QStringLiteral("CheckBox1"));
    QCheckBox* despesa = janela.caixa(QStringLiteral("CheckBox2"));
    QTest::mouseClick(despesa, Qt::LeftButton, {}, QPoint(5, despesa->height() / 2));
    EXPECT_TRUE(receita->isChecked() && despesa->isChecked());
    QTest::mouseClick(receita, Qt::LeftButton, {}, QPoint(5, receita->height() / 2));
    EXPECT_FALSE(receita->isChecked() || despesa->isChecked());
    EXPECT_EQ(janela.findChildren<QCheckBox*>().size(), 23);
    // Every tab passes the layout checks ("Nota" beside many boxes is named by its box).
    auto* abas = janela.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < abas->count(); ++i) {
        abas->setCurrentIndex(i);
        EXPECT_EQ(conferirLeiaute(&janela), QStringList()) << i;
    }
    const auto links =
        janela.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label(1[89]|2[0-3]|[3-9]|1[0-7])$")));
    EXPECT_EQ(links.size(), 20); // 14 of the RREO (Anexo V has no row), 6 of the RGF
    // A picture of the RREO tab, to look at (TAVRIN_ARQUIVOS_TESTE, when set).
    if (const QByteArray pasta = qgetenv("TAVRIN_ARQUIVOS_TESTE"); !pasta.isEmpty()) {
        abas->setCurrentIndex(0);
        janela.grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(QStringLiteral("rreo-rgf.png")));
    }
    // No link lies over the legend of a box ("... - (Anual)") nor past its
    // tab, and each stands on the row of the box whose annex it opens.
    for (QLabel* link : links) {
        ASSERT_TRUE(link->buddy()) << link->objectName().toStdString() << " stands on no annex's row";
        EXPECT_LE(std::abs(link->geometry().top() - link->buddy()->geometry().top()), 2)
            << link->objectName().toStdString();
        QWidget* pagina = link->parentWidget();
        EXPECT_LE(link->geometry().right(), pagina->width()) << link->objectName().toStdString();
        for (QCheckBox* c : pagina->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(link->geometry().intersects(c->geometry()))
                << link->objectName().toStdString() << " sobre " << c->text().toStdString();
    }
}

TEST_F(JanelaReoRgf, AFailingItemStopsTheRunLeavesItAndTheLaterItemsTickedAndGivesTheControlsBack)
{
    ScriptedInteraction ui;
    TFrmRelatoriosReoRgf janela;
    janela.show();
    gravado_ = {};
    gravado_.falharEm = 203;
    for (const char* c : {"CheckBox3", "CheckBox4", "CheckBox22", "CheckBox12"})
        janela.caixa(QString::fromLatin1(c))->setChecked(true);
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Falha no demonstrativo 203.")});
    EXPECT_FALSE(janela.caixa(QStringLiteral("CheckBox3"))->isChecked());
    for (const char* c : {"CheckBox4", "CheckBox22", "CheckBox12"})
        EXPECT_TRUE(janela.caixa(QString::fromLatin1(c))->isChecked()) << c;
    for (QCheckBox* c : janela.findChildren<QCheckBox*>())
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(esperaVisivel());
    // Anexo II printed before the failure (no rows: the page without movement).
    EXPECT_TRUE(QFileInfo::exists(
        arquivo(QStringLiteral("Demonstrativo da Execução das Despesas Por Função-Subfunção_032021.pdf"))));
    EXPECT_TRUE(ui.questions().isEmpty());
}

TEST_F(JanelaReoRgf, WithoutAGenerationFolderThePdfAsksForOneAndACancelEmitsNothing)
{
    ScriptedInteraction ui;
    ctx().CaminhoGeracao.clear();
    TFrmRelatoriosReoRgf janela;
    janela.show();
    janela.caixa(QStringLiteral("CheckBox12"))->setChecked(true);
    ui.cancel();
    clicar(&janela, "BitBtn1");
    EXPECT_TRUE(janela.caixa(QStringLiteral("CheckBox12"))->isChecked());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    // Under terminal service the dialog starts at the client's drives.
    ctx().TerminalService = true;
    ui.type(dir_.path()).yes();
    clicar(&janela, "BitBtn1");
    ctx().TerminalService = false;
    EXPECT_FALSE(janela.caixa(QStringLiteral("CheckBox12"))->isChecked());
    EXPECT_TRUE(QFileInfo::exists(arquivo(QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA_032021.pdf"))));
    QStringList inicios;
    for (const Shown& s : ui.shown())
        if (s.kind == Shown::Folder) {
            inicios << s.start;
            EXPECT_EQ(s.caption, QStringLiteral("Local de geração do arquivo"));
        }
    EXPECT_EQ(inicios, (QStringList{QString(), QStringLiteral("\\\\TSCLIENT\\")}));
}

TEST_F(JanelaReoRgf, TheRibbonOpensTheFormByItsClassName)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelaRelatoriosReoRgf(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmRelatoriosReoRgf")));
    QString aberta;
    // The opening shows the wait form first: the form is closed once it is the modal window.
    QTimer fechar;
    fechar.setInterval(10);
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TFrmRelatoriosReoRgf*>(QApplication::activeModalWidget())) {
            aberta = w->windowTitle();
            w->reject();
            fechar.stop();
        }
    });
    fechar.start();
    principal.executarAcao(QStringLiteral("Impressão"));
    fechar.stop();
    EXPECT_EQ(aberta, QStringLiteral("Emissão dos Relatórios do RREO e RGF"));
}

TEST_F(JanelaReoRgf, TheExecutionScreenRoutedToLimitesLegaisRunsTheCurrentNetRevenueOnce)
{
    ScriptedInteraction ui;
    geradoresIndicesLegais().ReceitaCorrenteLiquida = nullptr;
    ligarIndicesLegaisReoRgf();
    ctx().ModoTelaExecucao = 6;
    {
        TTelaExecucao tela;
        EXPECT_EQ(gravado_.construtores, (std::vector<std::pair<int, EdicaoRREO>>{{203, EdicaoRREO::E2021}}));
        EXPECT_EQ(gravado_.inicios, QStringList{QStringLiteral("042020")});
    }
    // Another route runs nothing.
    gravado_ = {};
    ctx().ModoTelaExecucao = 2;
    {
        TTelaExecucao tela;
    }
    EXPECT_TRUE(gravado_.construtores.empty());
    ctx().ModoTelaExecucao = 0;
    geradoresIndicesLegais().ReceitaCorrenteLiquida = nullptr;
}

} // namespace tavrin::test
