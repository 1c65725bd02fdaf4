// The MSC through the windows, offscreen: the execution screen's
// "Arquivos Externos" page writes the file with the registered writers.
#include "MscTeste.h"

#include "accounting/msc/ArquivoMSC.h"
#include "core/Contexto.h"
#include "execution/ArquivosExternos.h"
#include "execution/forms/TTelaExecucao.h"

#include "ScriptedInteraction.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <QFileInfo>

namespace tavrin::test {

namespace {

using JanelaMsc = MscTeste;

TEST_F(JanelaMsc, ExecutionScreenWritesTheMonthsMsc)
{
    ctx().NivelAcesso = 1;
    ctx().ModoTelaExecucao = 8;
    ctx().CaminhoGeracao = saida.path();
    const QString f = arquivo("SiconfiMSC_032021.csv");
    const auto gerar = [] {
        TTelaExecucao tela;
        tela.show();
        QRadioButton* item = tela.item(AbaExecucao::ArquivosExternos, QStringLiteral("MSC SICONFI - .CSV"));
        ASSERT_TRUE(item);
        item->setChecked(true);
        QTest::mouseClick(tela.botaoOk(AbaExecucao::ArquivosExternos), Qt::LeftButton);
    };

    // No line of the listed powers: no file, and no success.
    ScriptedInteraction ui;
    ui.type("N");
    gerar();
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgMscSemMovimento.arg("03/2021")}));
    EXPECT_FALSE(QFileInfo::exists(f));

    diarioExemplo();
    ui.clear();
    ui.type("N");
    gerar();
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgMscConcluida}));
    EXPECT_EQ(verificarArquivoMSC(f), QStringList{});
    EXPECT_GT(linhasArquivo(f).size(), 10);
    ctx().CaminhoGeracao.clear();
}

} // namespace

} // namespace tavrin::test
