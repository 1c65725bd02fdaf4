// The SIAI window offscreen over the small generated year 2020: the folder
// dialog, the unit code refused by name, "Gerar" writing the ticked annexes
// and naming a box without a file, the two tick buttons, the regeneration
// question, the date warning, and the ribbon's command opening it.
#include "LeituraSiai.h"
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "exports/forms/RegistroJanelasExportacao.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace tavrin::test {

namespace {

template <class W>
W* achar(QWidget& janela, const char* nome)
{
    W* w = janela.findChild<W*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

} // namespace

TEST_F(SiaiAnoGerado, TheWindowWritesTheTickedAnnexesAndSaysWhatItDid)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    TFrmSiaiRN janela(BancoAno());
    janela.show();
    for (const QString& p : conferirLeiaute(&janela))
        ADD_FAILURE() << p.toStdString();
    EXPECT_EQ(janela.windowTitle(), kCaptionSiai);
    EXPECT_EQ(achar<QLabel>(janela, "Label5")->text(), QStringLiteral("032020"));
    QLineEdit* codigo = achar<QLineEdit>(janela, "Edit2");
    EXPECT_EQ(codigo->text(), QStringLiteral("201001"));
    EXPECT_EQ(achar<GrupoRadio>(janela, "RadioGroup2")->indice(), 2);

    ui.type(QStringLiteral("/nao/existe")).type(dir.path());
    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSiaiPastaInvalida});
    EXPECT_EQ(achar<QLineEdit>(janela, "Edit1")->text(), dir.path());

    // The managing unit's six characters are refused by the box's name.
    ui.clear();
    janela.caixa(QStringLiteral("CheckBox3"))->setChecked(true);
    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSiaiAguarde, kMsgCodigoUnidadeSiai}));
    EXPECT_TRUE(janela.caixa(QStringLiteral("CheckBox3"))->isChecked());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A quote is no letter of a unit code: refused before any file.
    ui.clear();
    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("p'38"));
    EXPECT_EQ(codigo->text(), QStringLiteral("P'38"));
    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSiaiAguarde, kMsgCodigoUnidadeSiai}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    ui.clear();
    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("p038"));
    janela.caixa(QStringLiteral("CheckBox7"))->setChecked(true);
    janela.caixa(QStringLiteral("CheckBox29"))->setChecked(true);
    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgSiaiAguarde, kMsgSiaiSucesso,
                           kMsgSiaiSemGerador.arg(2020).arg(QStringLiteral("29 - Demonstrativo de Metas Anuais"))}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("A03_202003.TXT"), QStringLiteral("A07_202003.TXT")}));
    for (const char* nome : {"CheckBox3", "CheckBox7", "CheckBox29"})
        EXPECT_FALSE(janela.caixa(QString::fromLatin1(nome))->isChecked()) << nome;
    EXPECT_EQ(achar<QProgressBar>(janela, "Gauge2")->value(), 0);

    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn4"), Qt::LeftButton);
    int marcadas = 0;
    for (QCheckBox* c : janela.findChildren<QCheckBox*>())
        marcadas += c->isChecked() && c->objectName() != QStringLiteral("CheckBox1");
    EXPECT_EQ(marcadas, 23);
    EXPECT_TRUE(janela.caixa(QStringLiteral("CheckBox26"))->isChecked());
    EXPECT_FALSE(janela.caixa(QStringLiteral("CheckBox26"))->isEnabled());
    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn5"), Qt::LeftButton);
    for (QCheckBox* c : janela.findChildren<QCheckBox*>())
        EXPECT_EQ(c->isChecked(), c->objectName() == QStringLiteral("CheckBox1")) << c->objectName().toStdString();

    // Regeneration asks first; No keeps "Original".
    ui.clear();
    ui.no();
    GrupoRadio* tipo = achar<GrupoRadio>(janela, "RadioGroup1");
    QTest::mouseClick(tipo->botao(1), Qt::LeftButton);
    EXPECT_EQ(ui.questions(), QStringList{kMsgSiaiRegeracao});
    EXPECT_EQ(tipo->indice(), 0);

    QDateEdit* de = achar<QDateEdit>(janela, "DateTimePicker1");
    de->setDate(QDate(2020, 5, 31));
    emit de->editingFinished();
    EXPECT_EQ(ui.messages(), QStringList{kMsgSiaiDataFora});

    janela.caixa(QStringLiteral("CheckBox3"))->setChecked(true);
    janela.grab().save(QStringLiteral("/tmp/siai-janela.png"));
}

TEST_F(SiaiAnoGerado, TheWindowOf2019WritesAnnex14AndItsPeople)
{
    ctx().AnoExercicio = QStringLiteral("2019");
    ScriptedInteraction ui;
    QTemporaryDir dir;
    TFrmSiaiRN janela(BancoAno());
    janela.show();
    escolherPastaECodigoSiai(janela, ui, dir.path());
    janela.caixa(QStringLiteral("CheckBox14"))->setChecked(true);
    janela.grab().save(QStringLiteral("/tmp/siai-janela-a14.png"));
    ui.clear();
    QTest::mouseClick(achar<QPushButton>(janela, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSiaiAguarde, kMsgSiaiSucesso}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("A14_202003.TXT"), QStringLiteral("PES_202003.TXT")}));
    EXPECT_FALSE(janela.caixa(QStringLiteral("CheckBox14"))->isChecked());
    const QStringList a14 = linhasArquivo(dir.filePath(QStringLiteral("A14_202003.TXT")));
    ASSERT_FALSE(a14.isEmpty());
    EXPECT_TRUE(a14.front().startsWith(QStringLiteral("00A14_202003202003O"))) << a14.front().toStdString();
    EXPECT_EQ(a14.front().mid(37, 4), QStringLiteral("P038"));
}

TEST_F(SiaiAnoGerado, TheRibbonsCommandOpensTheWindow)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasExportacao(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmSiaiRN")));
    QString aberta;
    QTimer fechar;
    fechar.setInterval(10);
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TFrmSiaiRN*>(QApplication::activeModalWidget())) {
            aberta = w->windowTitle();
            w->reject();
        }
    });
    fechar.start();
    principal.executarAcao(QStringLiteral("Action1"));
    fechar.stop();
    EXPECT_EQ(aberta, kCaptionSiai);
}

} // namespace tavrin::test
