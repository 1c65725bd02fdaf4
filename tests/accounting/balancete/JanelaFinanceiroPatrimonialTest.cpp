// The "Financeiro Patrimonial" button of the execution screen's update tab,
// driven offscreen: refused by another workstation's lock it previews the
// stored rows; a unit dialog left without a choice prints nothing.
#include "BalanceteTeste.h"

#include "ScriptedInteraction.h"
#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/balancete/forms/RegistroFinanceiroPatrimonial.h"
#include "execution/forms/TTelaExecucao.h"
#include "report/forms/ReportPreview.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

#include <QApplication>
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

} // namespace tavrin::test
