// The SIAI window of 2020 with box 14 ticked: the two XML files of annex 14
// written into the chosen folder, and a unit code the court has no
// jurisdictional code for refused by name with no file.
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"

#include "exports/forms/TFrmSiaiRN.h"
#include "exports/siai/Anexo14XML_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "shell/Bancos.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tavrin::test {

TEST_F(SiaiAnoGerado, TheWindowOf2020WritesTheAnnex14XMLPair)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    TFrmSiaiRN janela(BancoAno());
    janela.show();
    ui.type(dir.path());
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QLineEdit* codigo = janela.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    ASSERT_NE(codigo, nullptr);
    QPushButton* gerar = janela.findChild<QPushButton*>(QStringLiteral("BitBtn3"));
    ASSERT_NE(gerar, nullptr);

    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("x999"));
    janela.caixa(QStringLiteral("CheckBox14"))->setChecked(true);
    ui.clear();
    QTest::mouseClick(gerar, Qt::LeftButton);
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages().at(1).contains(QStringLiteral("\"X999\""))) << ui.messages().at(1).toStdString();
    EXPECT_TRUE(janela.caixa(QStringLiteral("CheckBox14"))->isChecked());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("p038"));
    janela.grab().save(QStringLiteral("/tmp/siai-janela-anexo14-xml.png"));
    ui.clear();
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSiaiAguarde, kMsgSiaiSucesso}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("372_062020_Anexo14.xml"),
                           QStringLiteral("372_062020_Anexo14DadosComplementares.xml")}));
    EXPECT_FALSE(janela.caixa(QStringLiteral("CheckBox14"))->isChecked());
}

} // namespace tavrin::test
