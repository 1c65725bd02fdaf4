// The creditor window and the debt's windows driven through their controls:
// a person typed and saved, the level-6 operator's buttons, the interest
// entry's buttons, the debt's and the interest's account by code and by F1.
#include "BancoCredores.h"

#include "db/Query.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/CadastroFornecedor.h"
#include "registries/forms/TFrmFornecedor.h"
#include "registries/forms/RegistryForm.h"
#include "registries/forms/TFrmJurosDivida.h"
#include "kit/CampoRecusado.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditMascara.h"
#include "shell/forms/TFrmContabilPCASP.h"

#include "QuandoAbrir.h"

#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class JanelaCredor : public BancoCredores {};

// Types `texto` into the edit key by key, as a keyboard (or an input method,
// for a character no key has) sends it.
void digitar(QWidget* campo, const QString& texto)
{
    for (uint c : texto.toUcs4()) {
        const QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        QKeyEvent aperta(QEvent::KeyPress, c < 128 ? int(QChar(c).toUpper().unicode()) : 0, Qt::NoModifier, t);
        QApplication::sendEvent(campo, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, c < 128 ? int(QChar(c).toUpper().unicode()) : 0, Qt::NoModifier, t);
        QApplication::sendEvent(campo, &solta);
    }
}

TEST_F(JanelaCredor, APersonTypedInTheWindowIsSavedWithThe000Prefix)
{
    TFrmFornecedor janela;
    auto* abas = janela.findChild<QTabWidget*>("PageControl1");
    ASSERT_TRUE(abas);
    EXPECT_TRUE(abas->isTabVisible(0));
    EXPECT_FALSE(abas->isTabVisible(1));
    janela.findChild<QPushButton*>("btnIncluir")->click();
    EXPECT_TRUE(abas->isTabVisible(1));
    EXPECT_FALSE(abas->isTabVisible(0));
    QTest::keyClicks(janela.findChild<QLineEdit*>("edNOME"), "jose");
    janela.findChild<EditMascara*>("edCPF")->definirValor("52998224725");
    ui_.yes();
    janela.findChild<QPushButton*>("btnGravar")->click();
    EXPECT_TRUE(abas->isTabVisible(0)) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(banco().value("select CPFCNPJ from TBFORNEC where NOME = 'JOSE'").asString(), "00052998224725");
}

// Laid out as a careful desktop form: the state chosen from the list, short
// fields short, and the captions of each section in one column.
TEST_F(JanelaCredor, TheMaintenanceTabIsLaidOutByWhatEachFieldHolds)
{
    TFrmFornecedor janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.findChild<QPushButton*>("btnIncluir")->click();
    QApplication::processEvents();

    auto* uf = janela.findChild<QComboBox*>("cbUF");
    ASSERT_TRUE(uf);
    EXPECT_FALSE(uf->isEditable());
    const int pb = uf->findText("PB");
    ASSERT_GE(pb, 0);
    EXPECT_EQ(uf->count(), 27); // none chosen, then the 26 states

    auto largura = [&](const char* nome) { return janela.findChild<QWidget*>(nome)->width(); };
    for (const char* curto : {"edCEP", "edNUMERO", "edTELEFONE"})
        EXPECT_LT(largura(curto), largura("edNOME")) << curto;

    int secoes = 0;
    QWidget* manutencao = janela.findChild<QTabWidget*>("PageControl1")->widget(1);
    for (QGroupBox* g : manutencao->findChildren<QGroupBox*>()) {
        QList<QLabel*> rotulos;
        for (QLabel* l : g->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy())
                rotulos << l;
        if (rotulos.size() < 2)
            continue;
        ++secoes;
        for (QLabel* l : rotulos)
            EXPECT_EQ(l->x(), rotulos[0]->x()) << g->title().toStdString() << ": " << l->text().toStdString();
    }
    EXPECT_EQ(secoes, 4);

    // The state chosen in the list is what the creditor keeps.
    QTest::keyClicks(janela.findChild<QLineEdit*>("edNOME"), "maria");
    janela.findChild<EditMascara*>("edCPF")->definirValor("52998224725");
    uf->setCurrentIndex(pb);
    emit uf->activated(pb);
    ui_.yes();
    janela.findChild<QPushButton*>("btnGravar")->click();
    EXPECT_EQ(banco().value("select UF from TBFORNEC where NOME = 'MARIA'").asString(), "PB")
        << ui_.messages().join(" | ").toStdString();
}

TEST_F(JanelaCredor, LevelSixCannotChangeNorIssueReceipts)
{
    ctx().NivelAcesso = 6;
    TFrmFornecedor janela;
    for (const char* b : {"btnIncluir", "btnAlterar", "btnExcluir", "btnRecibo"})
        EXPECT_FALSE(janela.findChild<QPushButton*>(b)->isEnabled()) << b;
    EXPECT_TRUE(janela.findChild<QPushButton*>("btnSair")->isEnabled());
}

TEST_F(JanelaCredor, TheInterestWindowLocksTheListWhileAnEntryIsEdited)
{
    divida(4, 9);
    dividaSelecionada() = {4, "PARCELAMENTO"};
    TFrmJurosDivida janela;
    auto* incluir = janela.findChild<QPushButton*>("btnIncluir");
    auto* gravar = janela.findChild<QPushButton*>("btnGravar");
    EXPECT_FALSE(gravar->isEnabled());
    incluir->click();
    EXPECT_FALSE(incluir->isEnabled());
    EXPECT_TRUE(gravar->isEnabled());
    EXPECT_EQ(janela.findChild<QLineEdit*>("edMMAA")->text(), "012021");
    janela.findChild<QPushButton*>("btnCancelar")->click();
    EXPECT_TRUE(incluir->isEnabled());
}

// An entry typed in the interest window is listed under the captions of
// its inputs, the identifier in three digits and the amount in "#,##0.00";
// the debt (in the title) and the stamps are not listed.
TEST_F(JanelaCredor, TheInterestListShowsTheEntriesUnderTheirCaptions)
{
    divida(4, 9);
    dividaSelecionada() = {4, "PARCELAMENTO"};
    TFrmJurosDivida janela;
    janela.findChild<QPushButton*>("btnIncluir")->click();
    auto* valor = janela.findChild<QLineEdit*>("edValor");
    valor->selectAll();
    QTest::keyClicks(valor, "1.234,50");
    emit valor->editingFinished();
    auto* conta = janela.findChild<QComboBox*>("cbConta");
    ASSERT_GT(conta->count(), 0);
    conta->setCurrentIndex(0);
    emit conta->activated(0);
    ui_.yes();
    janela.findChild<QPushButton*>("btnGravar")->click();
    ASSERT_EQ(contar("select count(*) from TBJUROS_DIVIDA where ID_DIVIDA = 4 and VALOR = 1234.50"), 1)
        << ui_.messages().join(" | ").toStdString();
    auto* grade = janela.findChild<QTableView*>("gridJuros");
    ASSERT_TRUE(grade);
    QStringList titulos, linha;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        linha << grade->model()->index(0, c).data().toString();
    }
    EXPECT_EQ(titulos, QStringList({"Identificador", "Mês e ano (mmaaaa)", "Valor R$", "Conta de VPA/VPD"}));
    ASSERT_EQ(linha.size(), 4);
    EXPECT_EQ(linha.mid(0, 3), QStringList({"001", "012021", "1.234,50"}));
}

// F1 in an account list: the chart's pick window, the account typed in its
// code search and the window closed; the account then current is the answer.
void escolherNoPlanoComF1(QComboBox* conta, const QString& codigo)
{
    bool aberta = false;
    quandoAbrir(QStringLiteral("TFrmContabilPCASP"), [&](QWidget* w) {
        aberta = true;
        auto* plano = static_cast<TFrmContabilPCASP*>(w);
        QTest::keyClicks(plano->codigo(), codigo);
        for (QPushButton* b : plano->findChildren<QPushButton*>())
            if (b->text() == u"&Fechar")
                b->click();
    });
    conta->setFocus();
    QTest::keyClick(conta, Qt::Key_F1);
    EXPECT_TRUE(aberta);
}

// The debt's account lists each bookable asset or liability account by its
// code; F1 in it opens the chart and brings back the account picked there,
// and an account the list does not offer is named and refused.
TEST_F(JanelaCredor, TheDebtsAccountShowsCodesAndF1PicksItFromTheChart)
{
    RegistryForm janela(registroDividaConsolidada());
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.findChild<QPushButton*>("btnIncluir")->click();
    auto* conta = janela.findChild<QComboBox*>("edCONTABIL_PCASP");
    ASSERT_TRUE(conta);
    QStringList contas;
    db::Query q(banco());
    q.setSql("select CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' and CODIGO < '300000000' order by CODIGO");
    for (q.open(); !q.eof(); q.next())
        contas << q.field(0).asString().trimmed();
    ASSERT_GE(contas.size(), 2);
    ASSERT_EQ(conta->count(), contas.size());
    for (int i = 0; i < contas.size(); ++i)
        EXPECT_TRUE(conta->itemText(i).startsWith(contas[i] + " - ")) << conta->itemText(i).toStdString();

    const QString escolhida = contas.last();
    escolherNoPlanoComF1(conta, escolhida);
    EXPECT_EQ(janela.registro().texto("CONTABIL_PCASP"), escolhida);
    EXPECT_TRUE(conta->currentText().startsWith(escolhida + " - "));
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(" | ").toStdString();

    // An interest account is no debt's: named, and the debt keeps its account.
    escolherNoPlanoComF1(conta, "341110101");
    EXPECT_EQ(ui_.messages(), QStringList{msgCodigoForaDaLista("341110101", "Contábil (PCASP) - F1")});
    EXPECT_EQ(janela.registro().texto("CONTABIL_PCASP"), escolhida);
}

// The interest entry's account the same way: listed by code, picked with F1
// and saved; an account outside the interest list is refused by name.
TEST_F(JanelaCredor, TheInterestsAccountIsPickedWithF1AndSaved)
{
    divida(4, 9);
    dividaSelecionada() = {4, "PARCELAMENTO"};
    TFrmJurosDivida janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.findChild<QPushButton*>("btnIncluir")->click();
    auto* conta = janela.findChild<QComboBox*>("cbConta");
    ASSERT_GT(conta->count(), 0);
    for (int i = 0; i < conta->count(); ++i)
        EXPECT_TRUE(QRegularExpression("^[0-9]{9} - ").match(conta->itemText(i)).hasMatch())
            << conta->itemText(i).toStdString();

    escolherNoPlanoComF1(conta, "123110101");
    EXPECT_EQ(ui_.messages(), QStringList{msgCodigoForaDaLista("123110101", kRotuloContaJuros)});
    EXPECT_EQ(conta->currentIndex(), -1);
    ui_.clear();

    escolherNoPlanoComF1(conta, "443910170");
    EXPECT_TRUE(conta->currentText().startsWith("443910170 - ")) << conta->currentText().toStdString();
    // The cursor back in the account (the window's focus, whichever window is active).
    EXPECT_EQ(janela.focusWidget(), conta);
    auto* valor = janela.findChild<QLineEdit*>("edValor");
    valor->selectAll();
    QTest::keyClicks(valor, "80,00");
    emit valor->editingFinished();
    ui_.yes();
    janela.findChild<QPushButton*>("btnGravar")->click();
    EXPECT_EQ(banco().value("select CONTABIL_PCASP from TBJUROS_DIVIDA where ID_DIVIDA = 4").asString().trimmed(),
              "443910170")
        << ui_.messages().join(" | ").toStdString();
}

// A name typed past the 80 characters the column holds is never cut, nor
// its emoji dropped: leaving the field names it with both counts and sends
// the cursor back, the save is refused naming it and writes nothing; 80
// characters with the emoji (81 UTF-16 units) are saved as typed.
TEST_F(JanelaCredor, ANameLongerThanItsFieldIsNamedAndKeptWholeNeverCut)
{
    TFrmFornecedor janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.findChild<QPushButton*>("btnIncluir")->click();
    auto* nome = janela.findChild<QLineEdit*>("edNOME");
    ASSERT_TRUE(nome);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");               // one character, two UTF-16 units
    const QString longo = QStringLiteral("JOSE ") + emoji + QString(89, u'A'); // 95 characters
    nome->setFocus(Qt::TabFocusReason);
    digitar(nome, longo);
    EXPECT_EQ(nome->text(), longo);
    ui_.clear();
    QTest::keyClick(nome, Qt::Key_Tab);
    const QString recusa = kMsgTextoAlemDoCampo.arg(95).arg(80) + QStringLiteral("\nCampo: Nome");
    EXPECT_EQ(ui_.messages(), QStringList{recusa});
    EXPECT_TRUE(nome->hasFocus());
    EXPECT_EQ(nome->text(), longo);
    janela.findChild<EditMascara*>("edCPF")->definirValor("52998224725");
    ui_.clear();
    ui_.yes();
    QTest::mouseClick(janela.findChild<QPushButton*>("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(ui_.messages(), QStringList{recusa});
    EXPECT_EQ(nome->text(), longo);
    EXPECT_EQ(contar("select count(*) from TBFORNEC where CPFCNPJ = '00052998224725'"), 0);

    // Shortened to the field's 80 characters, the emoji among them.
    const QString cabe = QStringLiteral("JOSE ") + emoji + QString(74, u'A');
    ASSERT_EQ(cabe.size(), 81);
    nome->setFocus(Qt::TabFocusReason);
    nome->selectAll();
    digitar(nome, cabe);
    ui_.clear();
    ui_.yes();
    QTest::mouseClick(janela.findChild<QPushButton*>("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(banco().value("select NOME from TBFORNEC where CPFCNPJ = '00052998224725'").asString(), cabe)
        << ui_.messages().join(" | ").toStdString();
}

// The CEP's mask takes digits only: "ab123" typed leaves 123 of the eight
// digits, which the save refuses naming the field, cursor on it, nothing
// written; seven digits likewise; the eight are kept; none at all is no CEP.
TEST_F(JanelaCredor, ACepTypedInPartIsRefusedNamingItNeverStoredCut)
{
    TFrmFornecedor janela;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.findChild<QPushButton*>("btnIncluir")->click();
    auto* nome = janela.findChild<QLineEdit*>("edNOME");
    nome->setFocus(Qt::TabFocusReason);
    digitar(nome, QStringLiteral("MARIA DO CEP"));
    janela.findChild<EditMascara*>("edCPF")->definirValor("52998224725");
    auto* cep = janela.findChild<EditMascara*>("edCEP");
    ASSERT_TRUE(cep);
    const QString recusa = kMsgCepIncompleto + QStringLiteral("\nCampo: CEP");
    const QString gravado = QStringLiteral("select CEP from TBFORNEC where CPFCNPJ = '00052998224725'");
    for (const char* digitado : {"ab123", "5800000"}) {
        SCOPED_TRACE(digitado);
        cep->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cep, Qt::Key_A, Qt::ControlModifier); // what the box holds is typed over
        QTest::keyClick(cep, Qt::Key_Backspace);
        digitar(cep, QString::fromLatin1(digitado));
        ui_.clear();
        ui_.yes();
        QTest::mouseClick(janela.findChild<QPushButton*>("btnGravar"), Qt::LeftButton);
        EXPECT_EQ(ui_.messages(), QStringList{recusa}) << ui_.messages().join(" | ").toStdString();
        EXPECT_TRUE(cep->hasFocus());
        EXPECT_EQ(contar("select count(*) from TBFORNEC where CPFCNPJ = '00052998224725'"), 0);
    }
    cep->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cep, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cep, Qt::Key_Backspace);
    digitar(cep, QStringLiteral("58000123"));
    ui_.clear();
    ui_.yes();
    QTest::mouseClick(janela.findChild<QPushButton*>("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(banco().value(gravado).asString().trimmed(), QStringLiteral("58000123"))
        << ui_.messages().join(" | ").toStdString();
}

// The list shows each creditor's document in its type's mask: a person's
// CPF (kept after "000") whose fourteen digits also pass as a CNPJ still
// reads as a CPF; a company's as a CNPJ.
TEST_F(JanelaCredor, TheListShowsAPersonsCpfInTheCpfMask)
{
    credor(801, QStringLiteral("MARIA PESSOA"), QStringLiteral("00000371796679"), QStringLiteral("1"));
    credor(802, QStringLiteral("ALFA EMPRESA"), QStringLiteral("11444777000161"), QStringLiteral("2"));
    credor(803, QStringLiteral("JOAO PESSOA"), QStringLiteral("00052998224725"), QStringLiteral("1"));
    TFrmFornecedor janela;
    auto* grade = janela.findChild<QTableView*>("gridFornecedores");
    ASSERT_TRUE(grade);
    int colNome = -1, colDoc = -1;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
        if (titulo == QLatin1String("Nome"))
            colNome = c;
        if (titulo.contains(QLatin1String("CPF")))
            colDoc = c;
    }
    ASSERT_GE(colNome, 0);
    ASSERT_GE(colDoc, 0);
    QMap<QString, QString> documentos;
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        documentos.insert(grade->model()->index(r, colNome).data().toString(),
                          grade->model()->index(r, colDoc).data().toString());
    EXPECT_EQ(documentos.value("MARIA PESSOA"), "003.717.966-79");
    EXPECT_EQ(documentos.value("ALFA EMPRESA"), "11.444.777/0001-61");
    EXPECT_EQ(documentos.value("JOAO PESSOA"), "529.982.247-25");
}

// Every field the debt's save refuses when left empty carries the "*" of a
// required field in its caption, and the window passes the layout check
// (which asserts the "*" of every field the registry declares required).
TEST_F(JanelaCredor, TheDebtsRequiredFieldsCarryTheStar)
{
    RegistryForm f(registroDividaConsolidada());
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.botao("btnIncluir")->click();
    QApplication::processEvents();
    for (const QString& p : conferirLeiaute(&f))
        ADD_FAILURE() << p.toStdString();
    auto legenda = [&f](const QString& campo) {
        for (QLabel* l : f.findChildren<QLabel*>())
            if (l->buddy() == f.entrada(campo))
                return l->text();
        return QString();
    };
    // The save's refusals of an empty field, in the window's order.
    const char* exigidos[] = {"NUMERO",          "ANO",        "DATA",
                              "ORIGEM",          "TIPO",       "CONTABIL_PCASP",
                              "VALOR_PRINCIPAL", "FORNECEDOR", "NUMERO_PARCELAS",
                              "DIA_VENCIMENTO",  "DESCRICAO",  "UND_GESTORA"};
    for (const char* campo : exigidos) {
        const QString rotulo = legenda(QString::fromLatin1(campo));
        EXPECT_TRUE(rotulo.endsWith(u'*')) << campo << ": \"" << rotulo.toStdString() << '"';
        EXPECT_TRUE(f.entrada(QString::fromLatin1(campo))->property(kPropriedadeObrigatorio).toBool()) << campo;
    }
    // The values the save takes at zero are not required.
    for (const char* campo : {"VALOR_ENTE", "VALOR_SEGURADO", "VALOR_ACRESCIMOS", "VALOR_CANCELADO"})
        EXPECT_FALSE(legenda(QString::fromLatin1(campo)).endsWith(u'*')) << campo;
    // The refusal names the field without its star.
    f.registro().definir(QStringLiteral("NUMERO"), QString());
    ui_.clear();
    f.botao("btnGravar")->click();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDividaInvalida + QStringLiteral("\nCampo: Nº Termo Parcelamento")});
    ui_.yes();
    f.botao("btnSairManutencao")->click();
    f.reject();
}

} // namespace
