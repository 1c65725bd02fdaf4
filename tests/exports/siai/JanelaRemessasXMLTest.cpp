// "XML (PPA/LOA)" through the window over the small generated year: every
// writer runs and writes its file, and the success message comes only then;
// a failing writer has its own message and the next one still runs.
#include "PastaArquivosTeste.h"
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "exports/siai/LoaXML_2020.h"
#include "exports/siai/RemessasXML_2020.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <stdexcept>
#include <unistd.h>

namespace tavrin::test {

// The generated year's LOA year (TBNOTAS.ANOLOA) is the next one, without a
// proposal yet; its own year's budget stands for the proposal, and the year
// comes back afterwards.
struct AnoLoaComProposta {
    QString antes = BancoAno().value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
    AnoLoaComProposta() { BancoAno().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2020'")); }
    ~AnoLoaComProposta() { BancoAno().execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", antes}}); }
};

TEST_F(SiaiAnoGerado, XmlPlanningButtonRunsEveryWriterWithItsMessage)
{
    AnoLoaComProposta anoLoa;
    ScriptedInteraction ui;
    PastaArquivosTeste dir(QStringLiteral("siai"), QStringLiteral("remessas-janela"));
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

// What a run could not write is named, never followed by the success: the
// manager's CPF the envelope needs, a LOA year without proposal, a folder
// that cannot be written.
TEST_F(SiaiAnoGerado, XmlPlanningButtonNamesWhatItCouldNotWrite)
{
    db::Database& b = BancoAno();
    AnoLoaComProposta anoLoa;
    const QString cpf =
        b.value(QStringLiteral("select CPF_GESTOR from TBEMPRESA where UND_GESTORA = '201001'")).asString();
    ASSERT_FALSE(cpf.trimmed().isEmpty()); // the generated unit has its manager's CPF, as a user types it
    struct Caso {
        const char* nome;
        QString sql, desfazer; // the missing data, and back
        bool pastaProtegida;
        QStringList esperadas; // each the beginning of a message (a writer's reason may follow)
        QStringList arquivos;  // written
    };
    const QStringList todos{QStringLiteral("creditos_especiais.xml"), QStringLiteral("creditos_extraordinarios.xml"),
                            QStringLiteral("creditos_suplementar.xml"), QStringLiteral("ldo.xml"),
                            QStringLiteral("ppa.xml")};
    const Caso casos[] = {
        {"sem CPF do gestor",
         QStringLiteral("update TBEMPRESA set CPF_GESTOR = null where UND_GESTORA = '201001'"),
         QStringLiteral("update TBEMPRESA set CPF_GESTOR = '%1' where UND_GESTORA = '201001'").arg(cpf),
         false,
         {kMsgRemessaSemCpfGestor},
         {}},
        {"sem proposta",
         QStringLiteral("update TBNOTAS set ANOLOA = '2031'"),
         QStringLiteral("update TBNOTAS set ANOLOA = '2020'"),
         false,
         {kMsgErroLoaXml + u'\r' + kMsgLoaSemProposta.arg(QStringLiteral("2031"))},
         todos},
        {"pasta protegida",
         {},
         {},
         true,
         {kMsgErroLoaXml, kMsgErroPpaXml, kMsgErroLdoXml, kMsgErroCreditosEspeciaisXml,
          kMsgErroCreditosExtraordinariosXml, kMsgErroCreditosSuplementarXml},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.sql.isEmpty())
            b.execute(c.sql);
        ScriptedInteraction ui;
        QTemporaryDir dir;
        // Root writes in any folder: a folder of a read-only file system stands for it.
        const QString pasta = c.pastaProtegida && geteuid() == 0 ? QStringLiteral("/proc") : dir.path();
        if (c.pastaProtegida)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        {
            TFrmSiaiRN janela(BancoAno());
            janela.show();
            escolherPastaECodigoSiai(janela, ui, pasta);
            ui.clear();
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BitBtnXML")), Qt::LeftButton);
        }
        const QStringList mensagens = ui.messages();
        for (const QString& m : c.esperadas)
            EXPECT_TRUE(
                std::any_of(mensagens.begin(), mensagens.end(), [&](const QString& x) { return x.startsWith(m); }))
                << m.toStdString() << "\n"
                << mensagens.join(u'\n').toStdString();
        EXPECT_EQ(mensagens.size(), c.esperadas.size());
        EXPECT_FALSE(mensagens.contains(kMsgRemessasSucesso));
        EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name), c.arquivos);
        if (c.pastaProtegida)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!c.desfazer.isEmpty())
            b.execute(c.desfazer);
    }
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
