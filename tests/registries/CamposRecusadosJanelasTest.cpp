// What a registry window does with a field it cannot take, driven through
// its controls as the operator types and clicks: a money field whose text
// is no amount, the works' completion term, the procurement's value and
// object.
#include "BancoLicitacoes.h"

#include "kit/CampoRecusado.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "registries/CadastroObra.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/forms/RegistryForm.h"
#include "registries/forms/TFrmCadParticipanteLicitacao.h"
#include "registries/forms/TFrmLicitacao.h"
#include "core/CamposGravacao.h"
#include "registries/forms/TFrmObras.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tavrin;
using test::BancoLicitacoes;

namespace {

const QString kParticipante = QStringLiteral("00052998224725");

void mostrarJanela(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The cursor put in the edit, what it held selected, the text typed over it.
void digitarNoCampo(QLineEdit* e, const QString& texto)
{
    ASSERT_TRUE(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// A click with the mouse, as the operator gives it: through the program's
// application, whose guard shows what the handler refused.
void clicarComMouse(QWidget* janela, const char* nome)
{
    auto* b = janela->findChild<QPushButton*>(QString::fromLatin1(nome));
    ASSERT_TRUE(b) << nome;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
}

QString recusaDoValor(const QString& texto, const char* campo)
{
    return kMsgValorIlegivel.arg(texto) + QStringLiteral("\nCampo: ") + QString::fromUtf8(campo);
}

// A window open on a record ready to be saved but for its money field.
struct JanelaComValor {
    std::unique_ptr<QDialog> janela;
    EditDinheiro* valor = nullptr;
};

} // namespace

// Each window refuses a money field whose text is no amount naming the field
// (as the window captions it), leaves the cursor there and writes nothing;
// the same record with a readable amount is saved with exactly that amount.
TEST_F(BancoLicitacoes, AMoneyFieldThatCannotBeReadIsRefusedNamingItAndNothingIsStored)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000072021", "01", {2021, 2, 5}, "9000.00", "AQUISICAO DE PNEUS", 2),
                                ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    ASSERT_TRUE(incluirParticipante(banco(), lic, kParticipante,
                                    {"000000000001", {2021, 6, 30}, test::dinheiro("3000.00"), {}}));
    banco().execute(QStringLiteral("delete from TBBENS"));
    banco().execute(QStringLiteral(
        "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, INCORPORA, "
        "OPERADOR, CONTABIL_PCASP) values (1, 'MESA', 'SALA', '2021-01-05', '1', '012021', 10, '2021-01-05', 'S', "
        "'52998224725', '123219999')"));
    ui_.clear();

    const struct {
        const char* janela;
        const char* campo; // the caption the window shows beside the field
        std::function<JanelaComValor()> abrir;
        const char* gravado; // the amount saved, by SQL over the table the window writes
    } casos[] = {
        {"amendment", "Valor do Aditivo",
         [&lic] {
             auto* j = new TFrmCadAditivoLicitacao(banco(), lic, kParticipante, QStringLiteral("MARIA"));
             mostrarJanela(*j);
             clicarComMouse(j, "btnIncluir");
             digitarNoCampo(j->findChild<QLineEdit*>("edNumeroAditivo"), QStringLiteral("00000001"));
             digitarNoCampo(j->findChild<QLineEdit*>("edDataAditivo"), QStringLiteral("01092021"));
             return JanelaComValor{std::unique_ptr<QDialog>(j), j->findChild<EditDinheiro*>("edValorAditivo")};
         },
         "select VALOR from TBADITIVOLICI where LICITACAO = '000072021' and NUMERO = '00000001'"},
        {"works", "Valor Orçado da Obra - R$",
         [] {
             auto* j = new TFrmObras(banco());
             mostrarJanela(*j);
             clicarComMouse(j, "btnIncluir");
             digitarNoCampo(j->findChild<QLineEdit*>("edNumeroObra"), QStringLiteral("00072021"));
             digitarNoCampo(j->findChild<QLineEdit*>("edDataCadastro"), QStringLiteral("04012021"));
             digitarNoCampo(j->findChild<QLineEdit*>("edDescricaoObra"), QStringLiteral("PRACA DO CENTRO"));
             digitarNoCampo(j->findChild<QLineEdit*>("edLocalizacao"), QStringLiteral("CENTRO"));
             digitarNoCampo(j->findChild<QLineEdit*>("edPrazoConclusao"), QStringLiteral("122021"));
             digitarNoCampo(j->findChild<QLineEdit*>("edDataInicio"), QStringLiteral("04012021"));
             j->findChild<QComboBox*>("cbContaPCASP")->setCurrentIndex(0);
             return JanelaComValor{std::unique_ptr<QDialog>(j), j->findChild<EditDinheiro*>("edValorOrcado")};
         },
         "select VLORCADO from TBOBRA where NUMERO = '00072021'"},
        {"asset", "Valor",
         [] {
             auto* j = new RegistryForm(registroBens());
             mostrarJanela(*j);
             j->botao(QStringLiteral("btnAlterar"))->click();
             return JanelaComValor{std::unique_ptr<QDialog>(j),
                                   qobject_cast<EditDinheiro*>(j->entrada(QStringLiteral("VALOR")))};
         },
         "select VALOR from TBBENS where CODIGO = 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        const db::Value antes = banco().value(QString::fromLatin1(c.gravado));
        for (const QString& ilegivel :
             {QStringLiteral("5000,000,00"), QStringLiteral("5.00,00"), QStringLiteral("R$")}) {
            SCOPED_TRACE(ilegivel.toStdString());
            ui_.clear();
            JanelaComValor j = c.abrir();
            ASSERT_TRUE(j.valor);
            digitarNoCampo(j.valor, ilegivel);
            QTest::keyClick(j.valor, Qt::Key_Tab);
            // Leaving the field marks the text it cannot read.
            EXPECT_EQ(j.valor->palette().color(QPalette::Text), QColor(Qt::red));
            ui_.yes().yes();
            clicarComMouse(j.janela.get(), "btnGravar");
            EXPECT_EQ(ui_.messages(), QStringList{recusaDoValor(ilegivel, c.campo)});
            EXPECT_EQ(QApplication::focusWidget(), j.valor);
            EXPECT_EQ(banco().value(QString::fromLatin1(c.gravado)), antes);
            j.janela->hide();
        }
        ui_.clear();
        JanelaComValor j = c.abrir();
        digitarNoCampo(j.valor, QStringLiteral("5.000,00"));
        QTest::keyClick(j.valor, Qt::Key_Tab);
        EXPECT_NE(j.valor->palette().color(QPalette::Text), QColor(Qt::red));
        ui_.yes().yes().yes();
        clicarComMouse(j.janela.get(), "btnGravar");
        EXPECT_EQ(banco().value(QString::fromLatin1(c.gravado)).asCurrency(), test::dinheiro("5000.00"))
            << ui_.messages().join(u'|').toStdString();
        j.janela->hide();
    }
}

// "Prazo de Conclusão" shows its month and year slots (MM/AAAA) and keeps
// the six digits MMAAAA; a term not typed whole is refused naming the field,
// with the cursor on it, and nothing is written.
TEST_F(BancoLicitacoes, TheWorksCompletionTermShowsItsFormAndItsRefusalNamesIt)
{
    TFrmObras o(banco());
    mostrarJanela(o);
    clicarComMouse(&o, "btnIncluir");
    auto* prazo = o.findChild<EditMascara*>("edPrazoConclusao");
    ASSERT_TRUE(prazo);
    EXPECT_EQ(prazo->displayText(), QStringLiteral("__/____"));
    EXPECT_TRUE(prazo->toolTip().contains(QStringLiteral("MMAAAA")));
    digitarNoCampo(o.findChild<QLineEdit*>("edNumeroObra"), QStringLiteral("00082021"));
    digitarNoCampo(o.findChild<QLineEdit*>("edDataCadastro"), QStringLiteral("04012021"));
    digitarNoCampo(o.findChild<QLineEdit*>("edDescricaoObra"), QStringLiteral("PONTE DO RIO"));
    digitarNoCampo(o.findChild<QLineEdit*>("edLocalizacao"), QStringLiteral("ZONA RURAL"));
    digitarNoCampo(o.findChild<QLineEdit*>("edDataInicio"), QStringLiteral("04012021"));
    digitarNoCampo(o.findChild<QLineEdit*>("edValorOrcado"), QStringLiteral("5.000,00"));
    o.findChild<QComboBox*>("cbContaPCASP")->setCurrentIndex(0);
    // Five digits, one short of the term, then the six.
    digitarNoCampo(prazo, QStringLiteral("12202"));
    EXPECT_EQ(prazo->displayText(), QStringLiteral("12/202_"));
    ui_.clear();
    ui_.yes();
    clicarComMouse(&o, "btnGravar");
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas + QStringLiteral("\nCampo: Prazo de Conclusão")});
    EXPECT_EQ(QApplication::focusWidget(), prazo);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBOBRA where NUMERO = '00082021'")), 0);
    digitarNoCampo(prazo, QStringLiteral("122021"));
    EXPECT_EQ(prazo->text(), QStringLiteral("12/2021"));
    ui_.clear();
    ui_.yes();
    clicarComMouse(&o, "btnGravar");
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(u'|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBOBRA where NUMERO = '00082021' and PRAZOCONC = '122021'")),
              1);
    // Altered, the window shows the stored term in its slots.
    o.findChild<QPushButton*>("btnAlterar")->click();
    EXPECT_EQ(prazo->text(), QStringLiteral("12/2021"));
}

// The procurement keeps what its columns hold, never a value cut or
// rounded: "Valor Licitado" with a third decimal and a "Descrição do Objeto
// Licitado" past its 120 characters are each refused naming the field, the
// cursor on it, nothing written; two decimals and 120 characters are stored
// exactly as typed.
TEST_F(BancoLicitacoes, TheProcurementRefusesAValueOrAnObjectItsColumnsWouldChange)
{
    TFrmLicitacao f(banco());
    mostrarJanela(f);
    clicarComMouse(&f, "btnIncluir");
    digitarNoCampo(f.findChild<QLineEdit*>("edNumeroLicitacao"), QStringLiteral("000092021"));
    f.findChild<QComboBox*>("cbModalidade")->setCurrentIndex(10);
    digitarNoCampo(f.findChild<QLineEdit*>("edDataHomologacao"), QStringLiteral("05012021"));
    digitarNoCampo(f.findChild<QLineEdit*>("edPropostas"), QStringLiteral("2"));
    auto* objeto = f.findChild<QLineEdit*>("edDescricaoObjeto");
    auto* valor = f.findChild<EditDinheiro*>("edValorLicitado");
    ASSERT_TRUE(objeto && valor);
    const QString gravada = QStringLiteral("select count(*) from TBLICITACAO where NUMERO = '000092021'");

    const struct {
        const char* caso;
        QString objeto, valor;
        QLineEdit* campo; // where the refusal leaves the cursor
        QString recusa;
    } casos[] = {
        {"a third decimal", QStringLiteral("MERENDA ESCOLAR"), QStringLiteral("12,345"), valor,
         msgCampoRecusado(kRotulosLicitacao[7], kMsgValorCasasDecimais)},
        {"an object of 121 characters", QString(121, u'M'), QStringLiteral("12,34"), objeto,
         msgCampoRecusado(kRotulosLicitacao[3], kMsgTextoAlemDoCampo.arg(121).arg(120))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        digitarNoCampo(valor, c.valor);
        digitarNoCampo(objeto, c.objeto);
        ui_.clear();
        ui_.yes();
        clicarComMouse(&f, "btnGravar");
        EXPECT_EQ(ui_.messages(), QStringList{c.recusa});
        EXPECT_EQ(QApplication::focusWidget(), c.campo);
        EXPECT_EQ(objeto->text(), c.objeto); // what was typed stays, whole
        EXPECT_EQ(contar(gravada), 0);
    }

    digitarNoCampo(valor, QStringLiteral("12,34"));
    digitarNoCampo(objeto, QString(120, u'M'));
    ui_.clear();
    ui_.yes();
    // The participants window opens after the save; close it at once.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TFrmCadParticipanteLicitacao")
                static_cast<QDialog*>(w)->accept();
    });
    clicarComMouse(&f, "btnGravar");
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(u'|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR from TBLICITACAO where NUMERO = '000092021'")).asCurrency(),
              test::dinheiro("12.34"));
    EXPECT_EQ(banco().value(QStringLiteral("select DESCRICAO from TBLICITACAO where NUMERO = '000092021'")).asString(),
              QString(120, u'M'));
}
