// "XML (PPA/LOA)" through the window over the small generated year: every
// writer runs and writes its file, and the success message comes only then;
// a failing writer has its own message and the next one still runs.
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "exports/siai/RemessasXML_2020.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace tavrin::test {

TEST_F(SiaiAnoGerado, XmlPlanningButtonRunsEveryWriterWithItsMessage)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    TFrmSiaiRN janela(BancoAno());
    janela.show();
    escolherPastaECodigoSiai(janela, ui, dir.path());
    ui.clear();
    QPushButton* xml = janela.findChild<QPushButton*>(QStringLiteral("BitBtnXML"));
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->isEnabled());
    QTest::mouseClick(xml, Qt::LeftButton);

    const QStringList mensagens = ui.messages();
    EXPECT_EQ(mensagens, QStringList{kMsgRemessasSucesso});
    const std::pair<const char*, QString> arquivos[] = {
        {"loa.xml", kMsgErroLoaXml},
        {"ppa.xml", kMsgErroPpaXml},
        {"ldo.xml", kMsgErroLdoXml},
        {"creditos_especiais.xml", kMsgErroCreditosEspeciaisXml},
        {"creditos_extraordinarios.xml", kMsgErroCreditosExtraordinariosXml},
        {"creditos_suplementar.xml", kMsgErroCreditosSuplementarXml},
    };
    for (const auto& [arquivo, erro] : arquivos)
        EXPECT_NE(QDir(dir.path()).exists(QString::fromLatin1(arquivo)), mensagens.contains(erro)) << arquivo;
    EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("loa.xml")));
    EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("ldo.xml")));

    const QString foto = qEnvironmentVariable("TAVRIN_FOTO_SIAI_XML");
    if (!foto.isEmpty())
        janela.grab().save(foto);
}

} // namespace tavrin::test

namespace tavrin::test {

TEST(SiaiRemessasXMLRun, AFailingWriterHasItsMessageAndTheNextStillRuns)
{
    QStringList escritos;
    auto escreve = [&](const char* nome) { return [&escritos, nome] { escritos << QString::fromLatin1(nome); }; };
    const std::vector<EscritorRemessa> escritores = {
        {kMsgErroLoaXml, escreve("loa")},
        {kMsgErroPpaXml, [] { throw std::runtime_error("ppa"); }},
        {kMsgErroLdoXml, {}},
        {kMsgErroCreditosEspeciaisXml, escreve("especiais")},
    };
    EXPECT_EQ(gerarRemessasXML(escritores), (QStringList{kMsgErroPpaXml, kMsgErroLdoXml}));
    EXPECT_EQ(escritos, (QStringList{QStringLiteral("loa"), QStringLiteral("especiais")}));
    EXPECT_TRUE(gerarRemessasXML({{kMsgErroLoaXml, escreve("loa")}}).isEmpty());
}

} // namespace tavrin::test
