// The GED and MANAD windows, offscreen, reached from the execution screen's
// "Arquivos Externos" page: the GED set of March written after a folder the
// dialog had to ask for twice, the screen's shared restos-a-pagar and query
// modules still working after the window closed; the MANAD window refusing
// a short name, then writing its file; a screenshot of each window.
#include "GovernoTeste.h"
#include "QuandoAbrir.h"

#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Dataset.h"
#include "execution/TdmConsultas.h"
#include "execution/forms/TTelaExecucao.h"
#include "exports/forms/RegistroJanelasExportacao.h"
#include "exports/forms/TFrmGerarMANAD.h"
#include "exports/governo/GeradorGed.h"
#include "exports/governo/GeradorManad.h"
#include "exports/governo/LeiauteGed.h"
#include "kit/forms/EditMascara.h"
#include "shell/forms/TFrmPrincipal.h"
#include "treasury/TdmRestoAPagar.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavrin::test {

namespace {

using JanelasGedManad = AnoGeradoGoverno;

} // namespace

TEST_F(JanelasGedManad, GedThenManadFromTheExecutionScreen)
{
    ctx().NivelAcesso = 1;
    ctx().ModoTelaExecucao = 8;
    ctx().AnoExercicio = QStringLiteral("2021");
    TFrmPrincipal principal;
    registrarJanelasExportacao(principal);
    const auto restos = TdmRestoAPagar::criar();
    const auto consultas = TdmConsultas::criar();
    const QString ged = pastaArquivos(QStringLiteral("ged-janela"));
    const QString manad = pastaArquivos(QStringLiteral("manad-janela"));
    ScriptedInteraction ui;
    ui.type(ged + QStringLiteral("/nao-existe")).type(ged).type(manad);

    TTelaExecucao tela;
    tela.show();
    auto abrir = [&tela](const char* legenda) { abrirArquivoExterno(tela, legenda); };
    quandoAbrir(QStringLiteral("TFrmGerarGED"), [](QWidget* w) {
        auto* mes = w->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        EXPECT_EQ(mes->count(), 12);
        EXPECT_EQ(mes->currentText(), QStringLiteral("102021"));
        mes->setCurrentIndex(2);
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        fotografar(w, QStringLiteral("TFrmGerarGED"));
        w->findChild<QPushButton*>(QStringLiteral("SpeedButton5"))->click();
        w->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    abrir("Gerar Arquivos para o GED (Sistema de Gerenciamento de Documentos)");
    EXPECT_EQ(QDir(ged).entryList({QStringLiteral("201001032021*.txt")}, QDir::Files).size(), 27);
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("102021"));
    // The screen's shared modules are the same and still read.
    EXPECT_EQ(TdmRestoAPagar::criar(), restos);
    EXPECT_EQ(TdmConsultas::criar(), consultas);
    restos->cdsTBCancel_Restos.open();
    EXPECT_GT(restos->cdsTBCancel_Restos.recordCount(), 0);

    quandoAbrir(QStringLiteral("TFrmGerarMANAD"), [](QWidget* w) {
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        w->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("ANA"));
        w->findChild<EditMascara*>(QStringLiteral("MaskEdit1"))->definirValor(QStringLiteral("52998224725"));
        w->findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(QStringLiteral("CONTADORA"));
        w->findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("83 3222-1234"));
        w->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("01010"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click(); // a name of 3 characters
        w->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("ANA MARIA"));
        fotografar(w, QStringLiteral("TFrmGerarMANAD"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
        EXPECT_TRUE(w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                        ->toPlainText()
                        .contains(QStringLiteral("Arquivo gerado com Sucesso")));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn12"))->click();
    });
    abrir("MANAD");
    EXPECT_EQ(tela.janelasAbertas(), (QStringList{QStringLiteral("TFrmGerarGED"), QStringLiteral("TFrmGerarMANAD")}));
    // March's set has files without a record (no annulment in the month...): the success names them.
    QStringList vazios;
    for (const ArquivoGed& a : arquivosGed())
        if (const QFileInfo f(QDir(ged).filePath(QStringLiteral("201001032021") + a.nome)); f.size() == 0)
            vazios << f.fileName();
    EXPECT_FALSE(vazios.isEmpty());
    EXPECT_EQ(ui.messages(),
              (QStringList{QStringLiteral("Informe um local válido"),
                           kMsgGedGerado + QStringLiteral("\rSem registros na competência (arquivo vazio): ") +
                               vazios.join(QStringLiteral(", ")),
                           kMsgManadInvalidas, kMsgManadGerado}));
    EXPECT_TRUE(QFileInfo::exists(QDir(manad).filePath(QStringLiteral("MANAD2021.txt"))));
}

TEST_F(JanelasGedManad, AnInvalidCpfIsRefusedWhenLeavingItsBox)
{
    ScriptedInteraction ui;
    TFrmGerarMANAD f;
    f.show();
    auto* cpf = f.findChild<EditMascara*>(QStringLiteral("MaskEdit1"));
    auto sair = [cpf] {
        QFocusEvent saida(QEvent::FocusOut);
        QApplication::sendEvent(cpf, &saida);
    };
    sair(); // nothing typed: no message
    cpf->definirValor(QStringLiteral("52998224725"));
    sair();
    cpf->definirValor(QStringLiteral("52998224724"));
    sair();
    EXPECT_EQ(ui.messages(), QStringList{kMsgManadCpfInvalido});
    EXPECT_TRUE(cpf->vazio());
}

} // namespace tavrin::test
