// The update tab of the execution screen driven offscreen: the scope item
// and the "Atualizar" button reach the run through its registration.
#include "AtualizacaoTeste.h"

#include "ScriptedInteraction.h"
#include "accounting/atualizacao/forms/RegistroAtualizacao.h"
#include "execution/forms/TTelaExecucao.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tavrin::test {

TEST_F(AtualizacaoTeste, UpdateTabRunsTheScopeChosenAndShowsTheLog)
{
    registrarAtualizacaoMensal();
    ScriptedInteraction ui;
    ctx().ModoTelaExecucao = 3;
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().GrupoTrabalho = 1;
    TTelaExecucao tela;
    auto* botao = tela.findChild<QPushButton*>(QStringLiteral("SpeedButton3"));
    auto* memo = tela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* escopo = tela.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    ASSERT_TRUE(botao && memo && escopo && tela.findChild<QProgressBar*>(QStringLiteral("Gauge1")));
    EXPECT_EQ(botao->text(), QStringLiteral("Atualizar"));
    ASSERT_TRUE(botao->isEnabled());
    memo->setPlainText(QStringLiteral("linha de outra atualização"));
    escopo->setCurrentIndex(2);
    botao->click();
    EXPECT_EQ(marcadorGravado(), 98);
    EXPECT_EQ(ctx().UltimaAtualizacao, 98);
    const QStringList texto = memo->toPlainText().split(u'\n');
    EXPECT_EQ(texto.value(0), QStringLiteral("Abertura das Contas Patrimoniais - OK"));
    EXPECT_EQ(texto.constLast(), QStringLiteral("Demonstrativo Financeiro - OK"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Atualização Concluida.")});
    // The gauge reads 100% once the update is done.
    auto* gauge = tela.findChild<QProgressBar*>(QStringLiteral("Gauge1"));
    EXPECT_EQ(gauge->value(), gauge->maximum());
    EXPECT_EQ(gauge->text(), QStringLiteral("100%"));
    EXPECT_TRUE(botao->isEnabled());
    EXPECT_TRUE(escopo->isEnabled());
}

} // namespace tavrin::test
