// The "Financeiro Patrimonial" button of the execution screen's update tab,
// driven offscreen: refused by another workstation's lock it previews the
// stored rows; a unit dialog left without a choice prints nothing; the
// journal rebuilt by the engine names the restos left without their year's
// account, and a refused rebuild ends there, in the box and in the page's log.
#include "BalanceteTeste.h"

#include "ScriptedInteraction.h"
#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/balancete/forms/RegistroFinanceiroPatrimonial.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "execution/ArquivosExternos.h"
#include "execution/forms/TTelaExecucao.h"
#include "report/forms/ReportPreview.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tavrin::test {

namespace {

// Runs `dirigir` on the modal window named `nome` once it shows (a failure
// when it never does, unless it is not `esperada`).
QPointer<QTimer> quandoAbrir(const QString& nome, std::function<void(QWidget*)> dirigir, bool esperada = true)
{
    auto* t = new QTimer;
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, nome, dirigir, tentativas, esperada] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome && w->isVisible()) {
            t->stop();
            t->deleteLater();
            dirigir(w);
            return;
        }
        if (++*tentativas > 1000) {
            t->stop();
            t->deleteLater();
            if (esperada)
                ADD_FAILURE() << "a janela " << nome.toStdString() << " não abriu";
        }
    });
    t->start(10);
    return t;
}

class JanelaFinanceiroPatrimonial : public BalanceteTeste {
protected:
    void SetUp() override
    {
        BalanceteTeste::SetUp();
        registrarFinanceiroPatrimonial();
        ctx().ModoTelaExecucao = 3;
        par(QStringLiteral("111110100"), QStringLiteral("237110100"), "1000.00", QStringLiteral("002021"));
        GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
        GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {QStringLiteral("201001")},
                                          ctx().CpfOperador);
    }
    void TearDown() override { financeiroPatrimonial() = nullptr; }
};

// The journal rebuilt by the engine over a processed resto of 2019 in organ
// `orgao`, of a 2021 whose organ 02001 answers to unit 201001 and whose
// chart has no restos account (the fixture empties it).
class JanelaReconstrucao : public JanelaFinanceiroPatrimonial {
protected:
    void SetUp() override
    {
        JanelaFinanceiroPatrimonial::SetUp();
        registrarLancamentosContabeis(banco());
        for (const char* t : {"TBRESTOSAPG", "TBORGAO", "TBEMPRESA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, "
                                       "UND_GESTORA, INCORPORADO) values ('02001', 'ADMINISTRACAO', 1, 'N', '2', "
                                       "'201001', 'N')"));
        banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values "
                                       "('11222333000181', '201001', '10131')"));
    }
    void TearDown() override
    {
        escritoresContabeis().GerarLancamentosContabeis = nullptr;
        for (const char* t : {"TBRESTOSAPG", "TBORGAO", "TBEMPRESA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        JanelaFinanceiroPatrimonial::TearDown();
    }
    static void resto(const QString& orgao)
    {
        banco().execute(
            QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, "
                           "DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR, SUBELEMENTO_STN, DETALHE_FT) values (15, "
                           "'2019', :orgao, '04', '122', '0002', '2001', '3390390000', '001', '001', '2019-12-10', "
                           "'11222333000181', 'RESTO', '2', '7', '1', '012021', '2021-01-04', 15356.37, 0, "
                           "'52998224725', '01', '0131')"),
            {{"orgao", orgao}});
    }
    // Clicks "Financeiro Patrimonial" answering "S", leaves the unit dialog
    // (when it opens) without a choice; answers the page's log.
    QStringList reconstruir(ScriptedInteraction& ui, bool& dialogo, bool& impresso)
    {
        ui.type(QStringLiteral("S"));
        TTelaExecucao tela;
        QPointer<QTimer> vigiaDialogo = quandoAbrir(
            QStringLiteral("TFrmSelecaoGenerica"),
            [&dialogo](QWidget* w) {
                dialogo = true;
                static_cast<TFrmSelecaoGenerica*>(w)->botaoCancelar()->click();
            },
            false);
        QPointer<QTimer> vigiaImpressao = quandoAbrir(
            QStringLiteral("ReportPreview"),
            [&impresso](QWidget* w) {
                impresso = true;
                w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
            },
            false);
        tela.findChild<QPushButton*>(QStringLiteral("SpeedButton4"))->click();
        delete vigiaDialogo.data();
        delete vigiaImpressao.data();
        return tela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText().split(u'\n');
    }
};

} // namespace

TEST_F(JanelaFinanceiroPatrimonial, RefusedByAnotherLockItPreviewsTheStoredRows)
{
    db::Database outra;
    outra.connect(banco().connection());
    outra.execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));
    ScriptedInteraction ui;
    ctx().CodigosSelecionados = QStringLiteral(" '201001' ");
    TTelaExecucao tela;
    auto* botao = tela.findChild<QPushButton*>(QStringLiteral("SpeedButton4"));
    ASSERT_TRUE(botao);
    EXPECT_EQ(botao->text(), QStringLiteral("Financeiro Patrimonial"));
    ASSERT_TRUE(botao->isEnabled());
    QStringList textos;
    quandoAbrir(QStringLiteral("ReportPreview"), [&textos](QWidget* w) {
        for (const auto& p : static_cast<report::ReportPreview*>(w)->document().pages)
            textos << p.texts();
        w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
    });
    botao->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoRelatorio});
    EXPECT_TRUE(textos.contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL (UG 201001)")))
        << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Página: 1/1")));
    EXPECT_TRUE(textos.contains(QString(10, u' ') + QStringLiteral("CAIXA"))) << textos.join(u'|').toStdString();
}

TEST_F(JanelaFinanceiroPatrimonial, ACancelledUnitDialogPrintsNothingAndGivesTheLockBack)
{
    par(QStringLiteral("311110101"), QStringLiteral("111110100"), "1.00", QStringLiteral("032021"));
    const auto antes = relatorio(kRelatorioBalancete);
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    TTelaExecucao tela;
    bool dialogo = false;
    quandoAbrir(QStringLiteral("TFrmSelecaoGenerica"), [&dialogo](QWidget* w) {
        dialogo = true;
        static_cast<TFrmSelecaoGenerica*>(w)->botaoCancelar()->click();
    });
    bool impresso = false;
    QPointer<QTimer> vigia = quandoAbrir(
        QStringLiteral("ReportPreview"),
        [&impresso](QWidget* w) {
            impresso = true;
            w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
        },
        false);
    tela.findChild<QPushButton*>(QStringLiteral("SpeedButton4"))->click();
    EXPECT_TRUE(dialogo);
    EXPECT_FALSE(impresso);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
    EXPECT_EQ(relatorio(kRelatorioBalancete).size(), antes.size());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    delete vigia.data();
}

TEST_F(JanelaReconstrucao, RestosOfAYearWithoutItsAccountAreNamedInTheBoxAndTheLog)
{
    resto(QStringLiteral("02001"));
    ScriptedInteraction ui;
    bool dialogo = false, impresso = false;
    const QStringList log = reconstruir(ui, dialogo, impresso);
    const QString linha = QStringLiteral("213110199 - Restos a Pagar de 2019");
    ASSERT_EQ(ui.messages().size(), 2) << ui.messages().join(u'|').toStdString();
    EXPECT_TRUE(ui.messages()[0].startsWith(kMsgRestosSemConta)) << ui.messages()[0].toStdString();
    EXPECT_TRUE(ui.messages()[0].split(u'\r').contains(linha)) << ui.messages()[0].toStdString();
    EXPECT_EQ(ui.messages()[1], kMsgValoresAtualizadosPlano);
    EXPECT_TRUE(log.contains(kMsgRestosSemConta)) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(linha)) << log.join(u'|').toStdString();
    // The journal is written: the liability opened in month 00 under no
    // restos account, the line the notice answers for.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where CONTABIL = '213110199' and MMAA = "
                                    "'002021' and DC = 2 and VALOR = 15356.37 and PCONTAS_EXTRA is null")),
              1);
    EXPECT_TRUE(dialogo);
    EXPECT_FALSE(impresso);
}

TEST_F(JanelaReconstrucao, ARefusedRebuildSaysWhereToRegisterTheOrganAndUpdatesAndPrintsNothing)
{
    resto(QStringLiteral("01001"));
    const auto antes = relatorio(kRelatorioBalancete);
    const long long linhas = contar(QStringLiteral("select count(*) from TBLANCONTABIL"));
    ScriptedInteraction ui;
    bool dialogo = false, impresso = false;
    const QStringList log = reconstruir(ui, dialogo, impresso);
    ASSERT_EQ(ui.messages().size(), 1) << ui.messages().join(u'|').toStdString();
    const QStringList falha = ui.messages()[0].split(u'\r');
    EXPECT_EQ(falha.front(), kMsgErrosGeracaoLancamentos);
    EXPECT_TRUE(falha.contains(kMsgLancamentosMantidos));
    EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral(
        "TBRESTOSAPG NEMP 15 ANO 2019: órgão 01001 não encontrado (o órgão e a sua Unidade Gestora se cadastram em "
        "Tabelas → Tabelas → \"Poder e Unidade Orçamentária\")")))
        << ui.messages()[0].toStdString();
    EXPECT_EQ(log, falha);
    EXPECT_FALSE(dialogo);
    EXPECT_FALSE(impresso);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL")), linhas);
    EXPECT_EQ(relatorio(kRelatorioBalancete).size(), antes.size());
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
}

} // namespace tavrin::test
