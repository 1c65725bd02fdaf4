// The execution screen's own routines driven through its controls,
// offscreen: the renumbering start edit, the legal-index boxes and the
// statements folder of the SAGRES tab.
#include "MovimentosTeste.h"

#include "execution/ArquivosExternos.h"
#include "execution/IndicesLegais.h"
#include "execution/RotinasDiversas.h"
#include "execution/forms/TTelaExecucao.h"

#include "ScriptedInteraction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace tavrin::test {

namespace {

class TelaRotinas : public ExecucaoTeste {
protected:
    // The context set here is shared state that a screen reads when it is built, so it comes after
    // the base set-up, and a test that wants one particular tab sets ModoTelaExecucao before
    // constructing TTelaExecucao.
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        ctx().NivelAcesso = 1;
        ctx().CompetenciaAtual = QStringLiteral("052021");
    }
    template <class T>
    static T* achar(QWidget* w, const QString& nome)
    {
        // A missing child is recorded as a failure under its name, but null still comes back and
        // the test goes on, so the edit lookups follow it with ASSERT_TRUE before typing or
        // reading.
        T* r = w->findChild<T*>(nome);
        EXPECT_TRUE(r) << nome.toStdString();
        return r;
    }
};

TEST_F(TelaRotinas, RenumberingStartTakesDigitsAndIsChecked)
{
    ctx().ModoTelaExecucao = 9;
    TTelaExecucao tela;
    tela.show();
    QLineEdit* inicio = achar<QLineEdit>(&tela, "Edit2");
    ASSERT_TRUE(inicio);
    // keyClicks sends one key at a time, so the letter is dropped as it is typed and the digit
    // after it still arrives: "12a3" leaves "123".
    QTest::keyClicks(inicio, "12a3");
    EXPECT_EQ(inicio->text(), "123");
    tela.item(AbaExecucao::Rotinas, itensAba(AbaExecucao::Rotinas)[1].legenda)->setChecked(true);
    // The script has to exist before the click, because the messages are raised while the click is
    // being handled.
    ScriptedInteraction ui;
    QTest::mouseClick(tela.botaoOk(AbaExecucao::Rotinas), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), QStringList{kMsgInicioEmpenho + "1000000"});
    // The refused start value ends the routine early enough that the memo has not been brought
    // into view.
    EXPECT_FALSE(achar<QPlainTextEdit>(&tela, "Memo2")->isVisible());
}

TEST_F(TelaRotinas, IndexBoxesRunTogetherAndAreClearedAfter)
{
    ctx().ModoTelaExecucao = 6;
    TTelaExecucao tela;
    tela.show();
    QList<QCheckBox*> caixas;
    // The boxes are found by caption among all check boxes of the screen. The size check below
    // matters: with no match, the last loop would have nothing to test and would pass.
    for (QCheckBox* c : tela.findChildren<QCheckBox*>())
        if (c->text() == kIndiceSus || c->text() == kIndiceMde) {
            c->setChecked(true);
            caixas << c;
        }
    ASSERT_EQ(caixas.size(), 2);
    ScriptedInteraction ui;
    QTest::mouseClick(tela.botaoOk(AbaExecucao::IndicesLegais), Qt::LeftButton);
    // One click gives one message for each ticked box, and comparing whole lists makes the order,
    // MDE before SUS, part of the rule.
    EXPECT_EQ(ui.messages(),
              (QStringList{"Não há Receita/Depesa com EDUCAÇÃO - MDE.", "Não há Receita/Depesa com SAÚDE - SUS."}));
    for (QCheckBox* c : caixas)
        EXPECT_FALSE(c->isChecked());
}

TEST_F(TelaRotinas, StatementsFolderButton)
{
    ctx().ModoTelaExecucao = 5;
    ctx().PastaExtratos = QStringLiteral("/extratos");
    TTelaExecucao tela;
    tela.show();
    QLineEdit* pasta = achar<QLineEdit>(&tela, "Edit1");
    ASSERT_TRUE(pasta);
    EXPECT_EQ(pasta->text(), "/extratos");
    QTemporaryDir existe;
    ScriptedInteraction ui;
    // The three answers are used up in order by the three clicks: a path that does not exist gives
    // the message, the cancel gives none, and the existing folder ends up in the edit. One message
    // in all therefore also shows that cancelling is silent.
    ui.type("/nao/existe").cancel().type(existe.path());
    QPushButton* escolher = achar<QPushButton>(&tela, "btnPastaExtratos");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(escolher, Qt::LeftButton);
    EXPECT_EQ(ui.messages(), QStringList{"Informe um local válido"});
    EXPECT_EQ(pasta->text(), existe.path());
    EXPECT_EQ(tela.logica().abaVisivel(), AbaExecucao::Sagres);
}

// The two incorporation imports say, in their hint, which one fits.
TEST_F(TelaRotinas, TheIncorporationImportsCarryTheirHints)
{
    TTelaExecucao tela;
    const struct {
        const char* item;
        const char* dica;
    } casos[] = {
        {"Importar Arquivos de Incorporação (RREO / RGF / Balanço Anual)",
         "Ultilizar para importar incorporações provenientes de outra base de dados."},
        {"Importar/Exportar Arquivos de Incorporações DIGITADAS", "Ultilizar quando as incoporações foram digitadas."},
        {"SEFIP - Prestadores de Serviços", ""},
    };
    // The SEFIP case expects an empty tooltip, which shows that the hints belong to the two import
    // items and are not given to the whole tab.
    for (const auto& c : casos) {
        QRadioButton* r = tela.item(AbaExecucao::ArquivosExternos, QString::fromUtf8(c.item));
        ASSERT_NE(r, nullptr) << c.item;
        EXPECT_EQ(r->toolTip(), QString::fromUtf8(c.dica)) << c.item;
    }
}

TEST_F(TelaRotinas, FailingWriterIsToldAndTheLockGivenBack)
{
    ctx().ModoTelaExecucao = 8;
    QTemporaryDir saida;
    ctx().CaminhoGeracao = saida.path();
    // The lock column gets a known value first, so the check at the end does not depend on what
    // the set-up left there.
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    EscritoresContabeis& e = escritoresContabeis();
    // The writers are shared by the whole program, so the destructor resets them even when an
    // assertion leaves the test early. Otherwise the throwing writer would reach later tests.
    const struct Restaurar {
        ~Restaurar() { escritoresContabeis() = {}; }
    } restaurar;
    // Only this writer fails; the validation and the CSV writer succeed, so the failure message
    // can have no other source among the three.
    e.GerarLancamentosContabeis = []() -> QString { throw std::runtime_error("falha do diario"); };
    e.ValidarInformacoesComplementaresMSC = [] { return true; };
    e.GerarMSCCsv = [](const QString&, const QString&, const QString&) { return true; };
    TTelaExecucao tela;
    tela.show();
    tela.item(AbaExecucao::ArquivosExternos, QStringLiteral("MSC SICONFI - .CSV"))->setChecked(true);
    ScriptedInteraction ui;
    ui.type("S");
    QTest::mouseClick(tela.botaoOk(AbaExecucao::ArquivosExternos), Qt::LeftButton);
    // The text of the exception arrives as an ordinary message after the first one, so the
    // exception does not escape from the click handler.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, "falha do diario"}));
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), "N");
}

} // namespace

} // namespace tavrin::test
