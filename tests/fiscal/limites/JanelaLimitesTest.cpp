// The "Limites Legais" window driven offscreen: nothing selected emits
// nothing, a PDF run names its file and clears the selection, statement 07
// runs the RGF Anexo I steps, and the ribbon opens the window by its class
// name for level 1 only.
#include "LimitesTeste.h"
#include "ScriptedInteraction.h"

#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "fiscal/emissao/ValoresRGF.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/limites/forms/TFrmRelatoriosConferencia.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class JanelaLimites : public LimitesTeste {
protected:
    void SetUp() override
    {
        LimitesTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("062021");
        ctx().CaminhoGeracao = dir_.path();
        ctx().NivelAcesso = 1;
        ctx().UnidadeGestora = QStringLiteral("201001");
        banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
        banco().execute(QStringLiteral(
            "insert into TBINFOR_REORGF (ANO_ATUA, ANO_ANTERIOR, BM_INICIO, BM_FIM, AN_INICIO, AN_FIM, ORGAORPPS) "
            "values ('2021', '2020', '052021', '062021', '072020', '062021', '04001')"));
        for (int codigo : {kRelatorioAnexoIII, kRelatorioAnexoVIII, kRelatorioAnexoXII})
            construtores_[{codigo, EdicaoRREO::E2021}] = [this, codigo](db::Database&, const ContextoAnexo&,
                                                                        EdicaoRREO) { construidos_ << codigo; };
        TabelasReoRgf t;
        t.construtores = &construtores_;
        tabelasEmissaoReoRgf() = t;
        sessaoRREO().zerar();
        valoresRGF() = {};
        modulo_ = TdmRelFinanceiro::criar();
    }
    void TearDown() override
    {
        tabelasEmissaoReoRgf() = {};
        ctx().CaminhoGeracao.clear();
    }
    static void clicar(QWidget* w, const char* nome)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_TRUE(b) << nome;
        b->click();
    }
    QStringList arquivos() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir_;
    std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> construtores_;
    QList<int> construidos_;
    std::shared_ptr<TdmRelFinanceiro> modulo_;
};

} // namespace

TEST_F(JanelaLimites, NadaSelecionadoNadaEmitido)
{
    ScriptedInteraction ui;
    TFrmRelatoriosConferencia janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Limites Legais"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("06/2021"));
    janela.emissao().valoresGrafico.ValorGrafico1 = dinheiro(QStringLiteral("1.00"));
    janela.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    clicar(&janela, "BitBtn1");
    clicar(&janela, "BitBtn7");
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_TRUE(construidos_.isEmpty());
    EXPECT_TRUE(janela.emissao().saidas.empty());
    EXPECT_TRUE(janela.emissao().valoresGrafico.ValorGrafico1.isZero());
    EXPECT_TRUE(ctx().ImprimirDataHora);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(JanelaLimites, PdfComONomeDoTituloEACompetenciaEDesmarca)
{
    ScriptedInteraction ui;
    linhaAnexo(203, 1, QStringLiteral("1"), QStringLiteral("TOTAL01"), QStringLiteral("1000000.00"));
    TFrmRelatoriosConferencia janela;
    janela.radio(3)->setChecked(true);
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("Receita Corrente Líquida_062021.pdf")});
    EXPECT_EQ(janela.pastaPDF(), dir_.path());
    EXPECT_EQ(construidos_, QList<int>{kRelatorioAnexoIII});
    EXPECT_FALSE(janela.radio(3)->isChecked());
    // Right after, the button finds nothing selected.
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(construidos_.size(), 1);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(JanelaLimites, SemPastaDeGeracaoPerguntaAPasta)
{
    ScriptedInteraction ui;
    ctx().CaminhoGeracao.clear();
    ui.type(dir_.path());
    TFrmRelatoriosConferencia janela;
    janela.radio(1)->setChecked(true);
    clicar(&janela, "BitBtn1");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, Shown::Folder);
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("Local de geração do arquivo"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("Execução Orçamentária_062021.pdf")});
}

TEST_F(JanelaLimites, DespesaComPessoalPassaPelasEtapasDoAnexoI)
{
    ScriptedInteraction ui;
    ui.no();
    TFrmRelatoriosConferencia janela;
    janela.radio(7)->setChecked(true);
    clicar(&janela, "BitBtn1");
    EXPECT_EQ(construidos_, QList<int>{kRelatorioAnexoIII});
    EXPECT_EQ(ui.questions(), QStringList{kMsgTrajetoria});
    EXPECT_EQ(valoresRGF().OrgaoRPPS, QStringLiteral("04001"));
    const auto& meses = sessaoRREO().valores().anexoIII.MesesJanelaRCL;
    EXPECT_EQ(meses.front(), QStringLiteral("072020"));
    EXPECT_EQ(meses.back(), QStringLiteral("062021"));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL_062021.pdf")});
    EXPECT_FALSE(janela.radio(7)->isChecked());
}

TEST_F(JanelaLimites, AFaixaAbreAJanelaSoNoNivel1)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelaRelatoriosConferencia(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmRelatoriosConferencia")));
    QString aberta;
    QTimer fechar;
    fechar.setInterval(10);
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TFrmRelatoriosConferencia*>(QApplication::activeModalWidget())) {
            aberta = w->windowTitle();
            w->reject();
        }
    });
    fechar.start();
    principal.executarAcao(QStringLiteral("ActionLimitesLegais"));
    EXPECT_EQ(aberta, QStringLiteral("Limites Legais"));
    aberta.clear();
    ctx().NivelAcesso = 2;
    principal.executarAcao(QStringLiteral("ActionLimitesLegais"));
    fechar.stop();
    EXPECT_TRUE(aberta.isEmpty());
}

} // namespace tavrin::test
