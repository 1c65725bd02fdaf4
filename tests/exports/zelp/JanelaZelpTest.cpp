// The ZELP window offscreen: registered for the ribbon's "Exportar ZELP",
// the export disabled until a connection test with a fresh installation's
// account succeeds, nothing asked, "Importar" and a load that is not the first inert, then the load with both gauges full; a
// screenshot of the window after it.
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"
#include "ZelpTeste.h"

#include "db/Database.h"
#include "exports/forms/RegistroJanelasExportacao.h"
#include "exports/forms/TFrmZELP.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tavrin::test {

using JanelaZelp = AnoGeradoZelp;

TEST_F(JanelaZelp, TestThenExportFromTheWindow)
{
    {
        TFrmPrincipal principal;
        registrarJanelasExportacao(principal);
        EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmZELP")));
    }
    ScriptedInteraction ui;
    // A fresh installation connects with the ZELP's own account. Then the
    // confirmation of "Importar", of a load that is not the first and of
    // the export.
    ui.yes().yes().yes();
    TFrmZELP janela(nullptr, fabrica());
    quandoAbrir(QStringLiteral("TFrmZELP"), [](QWidget* w) {
        auto botao = [w](const char* nome) { return w->findChild<QPushButton*>(QString::fromLatin1(nome)); };
        auto* log = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label12"))->text(), BancoAno().connection());
        // The unit's own municipality is offered.
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), kIbgeZelpTeste);
        EXPECT_FALSE(botao("BitBtn2")->isEnabled());
        botao("BitBtn1")->click();
        EXPECT_TRUE(botao("BitBtn2")->isEnabled());
        EXPECT_FALSE(botao("BitBtn1")->isEnabled());
        EXPECT_TRUE(log->toPlainText().endsWith(QStringLiteral("### CONEXÃO COM O ZELP OK! ###")))
            << log->toPlainText().toStdString();
        EXPECT_FALSE(log->toPlainText().contains(kSenhaPadraoZelpTeste));

        auto* acao = w->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        acao->setCurrentIndex(1);
        EXPECT_EQ(botao("BitBtn2")->text(), QStringLiteral("Importar"));
        botao("BitBtn2")->click();
        EXPECT_EQ(log->toPlainText(), kMsgImportacaoZelpIndisponivel);
        acao->setCurrentIndex(0);
        auto* carga = w->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        carga->setCurrentIndex(1);
        botao("BitBtn2")->click();
        EXPECT_EQ(log->toPlainText(), kMsgSoPrimeiraCargaZelp);
        carga->setCurrentIndex(0);
        botao("BitBtn2")->click();
        for (const char* g : {"Gauge1", "Gauge2"}) {
            auto* b = w->findChild<QProgressBar*>(QString::fromLatin1(g));
            EXPECT_GT(b->value(), 0) << g;
            EXPECT_EQ(b->value(), b->maximum()) << g;
        }
        EXPECT_EQ(w->findChild<QProgressBar*>(QStringLiteral("Gauge2"))->maximum(), 9);
        EXPECT_TRUE(log->toPlainText().endsWith(QStringLiteral("### FIM DA EXPORTAÇÃO ###")));
        w->grab().save(QDir::tempPath() + QStringLiteral("/TFrmZELP.png"));
        botao("BitBtn5")->click();
    });
    janela.exibir();

    ASSERT_EQ(ui.shown().size(), 5u);
    EXPECT_EQ(ui.shown()[0].text, QStringLiteral("Conexão com o ZELP OK!"));
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(ui.shown()[1].text, QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(ui.shown()[3].text, QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(ui.shown()[4].text, QStringLiteral("Fim da Exportação!"));
    EXPECT_GT(contarZelp(QStringLiteral("LOADespesa")), 0);
}

} // namespace tavrin::test
