// The SEFIP and DIRF windows, offscreen, reached from the execution screen's
// "Arquivos Externos" page: the DIRF window opened and closed, then the
// SEFIP window from the same screen writing December's file after a folder
// the dialog had to ask for twice, the working competência left as it was;
// the DIRF window's run with the base question; a screenshot of each window.
#include "GovernoTeste.h"
#include "QuandoAbrir.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "exports/forms/RegistroJanelasExportacao.h"
#include "exports/forms/TFrmGerarDIRF.h"
#include "exports/forms/TFrmGerarMANAD.h"
#include "exports/forms/TFrmGerarSEFIP.h"
#include "exports/governo/GeradorDirf.h"
#include "exports/governo/GeradorManad.h"
#include "exports/governo/GeradorSefip.h"
#include "kit/forms/EditMascara.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "shell/BancoAnoUnidade.h"
#include "shell/Bancos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace tavrin::test {

namespace {

using JanelasGoverno = AnoGeradoGoverno;

} // namespace

TEST_F(JanelasGoverno, DirfClosedThenSefipFromTheSameScreenWritesItsFile)
{
    ctx().NivelAcesso = 1;
    ctx().ModoTelaExecucao = 8;
    TFrmPrincipal principal;
    registrarJanelasExportacao(principal);
    ScriptedInteraction ui;
    const QString naoExiste = pastaArquivos() + QStringLiteral("/nao-existe");
    ui.type(naoExiste).type(pastaArquivos()).no();

    TTelaExecucao tela;
    tela.show();
    auto abrir = [&tela](const char* legenda) { abrirArquivoExterno(tela, legenda); };
    quandoAbrir(QStringLiteral("TFrmGerarDIRF"), [](QWidget* w) {
        fotografar(w, QStringLiteral("TFrmGerarDIRF"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn12"))->click();
    });
    abrir("DIRF - Declaração de Imposto Retido na Fonte");
    quandoAbrir(QStringLiteral("TFrmGerarSEFIP"), [](QWidget* w) {
        w->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(11);
        w->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        fotografar(w, QStringLiteral("TFrmGerarSEFIP"));
        w->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
        w->findChild<QPushButton*>(QStringLiteral("BitBtn12"))->click();
    });
    abrir("SEFIP - Prestadores de Serviços");
    EXPECT_EQ(tela.janelasAbertas(), (QStringList{QStringLiteral("TFrmGerarDIRF"), QStringLiteral("TFrmGerarSEFIP")}));
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("Informe um local válido"), kMsgSefipGerado}));
    EXPECT_EQ(ui.questions(), QStringList{kPerguntaConferenciaArquivos});
    // The month chosen went to the file; the working competência stayed.
    EXPECT_EQ(lerArquivo(QDir(pastaArquivos()).filePath(kNomeArquivoSefip)).mid(291, 6), QByteArray("202112"));
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("102021"));
}

TEST_F(JanelasGoverno, TheDirfWindowAsksForTheBaseOfEverySupplierAndPrintsItsSummary)
{
    ScriptedInteraction ui;
    ui.type(QStringLiteral("s")).yes();
    TFrmGerarDIRF f;
    int impressos = 0;
    f.visualizar = [&impressos](report::Report& r) {
        ++impressos;
        EXPECT_EQ(r.documentName, QStringLiteral("Resumo da Geração da DIRF"));
    };
    f.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(pastaArquivos());
    f.findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QString::number(kConversorIrrf));
    f.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QString::number(kConversorInss));
    for (QRadioButton* b : f.findChildren<QRadioButton*>())
        if (b->text() == kItemTodosFornecedoresDirf)
            b->setChecked(true);
    f.show();
    fotografar(&f, QStringLiteral("TFrmGerarDIRF-preenchida"));
    f.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    EXPECT_EQ(ui.prompts(), QStringList{kPerguntaBaseCalculoDirf});
    EXPECT_EQ(ui.messages(), QStringList{kMsgDirfGerada});
    EXPECT_EQ(impressos, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(pastaArquivos()).filePath(QStringLiteral("DIRF2021.txt"))));
}

// An installation whose folder is not the executable's: each window that
// writes a file offers the installation's folder, never the executable's.
TEST_F(JanelasGoverno, EachWindowOffersTheInstallationsFolder)
{
    TempProgramFolder instalacao; // the installation's folder while it lives
    ASSERT_NE(QDir(instalacao.path()).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    const auto pasta = [](QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(); };
    TFrmGerarDIRF dirf;
    TFrmGerarSEFIP sefip;
    TFrmGerarMANAD manad;
    for (QWidget* w : std::initializer_list<QWidget*>{&dirf, &sefip, &manad})
        EXPECT_EQ(pasta(*w), instalacao.path()) << w->metaObject()->className();
}

namespace {

// "Gerar" of SEFIP, DIRF and MANAD, each window filled as the operator
// would: the messages they give, in that order.
QStringList gerarNasTresJanelas(const QString& pasta)
{
    ScriptedInteraction ui;
    {
        TFrmGerarSEFIP f;
        f.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(pasta);
        f.show();
        f.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    }
    {
        TFrmGerarDIRF f;
        f.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(pasta);
        f.findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QString::number(kConversorIrrf));
        f.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QString::number(kConversorInss));
        f.show();
        f.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    }
    {
        TFrmGerarMANAD f;
        f.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(pasta);
        f.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("ANA MARIA"));
        f.findChild<EditMascara*>(QStringLiteral("MaskEdit1"))->definirValor(QStringLiteral("52998224725"));
        f.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(QStringLiteral("CONTADORA"));
        f.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("83 3222-1234"));
        f.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("01010"));
        f.show();
        f.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    }
    return ui.messages();
}

// Each of the three refused with `linha` under its own heading; no double
// blank, no file.
void recusadasComALinha(const QStringList& mensagens, const QString& linha, const QString& pasta)
{
    ASSERT_EQ(mensagens.size(), 3) << mensagens.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(mensagens[0], kMsgSefipNaoGerado + u'\r' + linha);
    EXPECT_TRUE(mensagens[1].startsWith(kMsgDirfNaoGerada + u'\r' + linha)) << mensagens[1].toStdString();
    EXPECT_EQ(mensagens[2], kMsgManadNaoGerado + u'\r' + linha);
    for (const QString& m : mensagens)
        EXPECT_FALSE(m.contains(QStringLiteral("  "))) << m.toStdString();
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

} // namespace

// A unit whose managing unit was never registered (the session holds no
// code): "Gerar" of SEFIP, DIRF and MANAD each refuse naming the unit and
// where its managing unit is registered; no blank code, no double blank,
// no file.
TEST_F(JanelasGoverno, AManagingUnitNeverRegisteredIsNamedWithWhereToRegisterIt)
{
    ctx().UnidadeGestora.clear();
    const QString linha = QStringLiteral("\"01 PREFEITURA MUNICIPAL DE SAO BENTO DO ORIENTE\" não tem unidade gestora "
                                         "cadastrada: cadastre-a em Tabelas → \"Informações da Unidade Gestora\".");
    recusadasComALinha(gerarNasTresJanelas(pastaArquivos()), linha, pastaArquivos());
}

// A fresh installation's year: its one managing unit has the body's name
// but neither code nor CNPJ, and "Informações da Unidade Gestora" lists it.
// The three refusals name that unit and what it lacks.
TEST_F(JanelasGoverno, AManagingUnitWithoutCodeAndCnpjIsNamedWithWhatItLacks)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("2021/DBKVEL.FDB"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
    CriarBancoAnoUnidade(arquivo, 2021,
                         {QStringLiteral("Prefeitura Municipal de Patos"), QStringLiteral("Patos"),
                          QStringLiteral("PARAÍBA"), QStringLiteral("01")},
                         QStringLiteral("52998224725"));
    BancoAno().disconnect();
    BancoAno().connect(arquivo);
    ctx().UnidadeGestora.clear();
    ctx().NomeEntidade = QStringLiteral("01-PATOS");
    const QString linha = QStringLiteral(
        "A unidade gestora \"PREFEITURA MUNICIPAL DE PATOS\" de \"01-PATOS\" está cadastrada sem o código da "
        "unidade gestora e sem o C.N.P.J.: informe-os em Tabelas → \"Informações da Unidade Gestora\".");
    recusadasComALinha(gerarNasTresJanelas(pastaArquivos()), linha, pastaArquivos());
    BancoAno().disconnect();
}

} // namespace tavrin::test
