// The chart window and the event register driven through their controls.
#include "BancoRegistros.h"
#include "PlanoReferencia.h"
#include "QuandoAbrir.h"

#include "kit/CampoRecusado.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/Janela.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaDupla.h"
#include "registries/CadastrarReceitaInexistente.h"
#include "registries/EventosContabeis.h"
#include "db/forms/DatasetModel.h"
#include "registries/forms/TFrmCadReceitaConta.h"
#include "registries/forms/TFrmPContas.h"
#include "registries/forms/TFrm_Cad_EventosContabeis.h"
#include "registries/LigacoesConta.h"
#include "registries/RegrasReceitas.h"
#include "registries/forms/TFrmExibirCodigoRecDes_Extra.h"
#include "ScriptedInteraction.h"
#include "registries/forms/TFrmExibirGrupoPCASP.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QScreen>
#include <QTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class JanelaPlano : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute("delete from TBTPPAGO");
        banco().execute("delete from TBPCONTAS where CODIGO not in (10, 11, 20, 30, 40, 50)");
        banco().execute("delete from TBFONTE where VERSAO = 1 and CODIGO in ('001', '002')");
        banco().execute(
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS ORDINARIOS', 'S', 1)");
        banco().execute("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('002', 'MDE', 'S', 1)");
        carregarPlanoReferencia(banco(), {"1111"});
        ctx().DataSessao = QStringLiteral("15/01/2021");
        banco().execute("delete from TBGRUPOPCASP where CODIGO = '10100'");
        banco().execute("insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values ('10100', 'GRUPO')");
    }
    template <typename T>
    static T* filho(QWidget& w, const char* nome)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
};

TEST_F(JanelaPlano, NewBankAccountThroughTheControls)
{
    TFrmPContas f(banco());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), kCaptionPlanoContas);
    auto* abas = filho<QTabWidget>(f, "PageControl1");
    EXPECT_EQ(abas->count(), 1);
    filho<QPushButton>(f, "btnIncluir")->click();
    ASSERT_EQ(abas->count(), 2);
    EXPECT_EQ(abas->tabText(0), "Expecificação da Conta");
    filho<QLineEdit>(f, "edDescricaoConta")->setText("BANCO DO BRASIL");
    auto* contabil = filho<ComboLookup>(f, "cbContabilPCASP");
    contabil->definirChave(QStringLiteral("111110100"));
    // Each bank code's edit shows its length, zeros at the left.
    for (const auto& [nome, vazio] :
         {std::pair{"edBanco", "000"}, {"edAgencia", "000000"}, {"edConta", "000000000000"}})
        EXPECT_EQ(filho<QLineEdit>(f, nome)->placeholderText(), QString::fromLatin1(vazio)) << nome;
    filho<QLineEdit>(f, "edBanco")->setText("001");
    filho<QLineEdit>(f, "edAgencia")->setText("001234");
    filho<QLineEdit>(f, "edConta")->setText("000000055555");
    // The work group of the Câmara: the group proposed is the legislature's bank group.
    banco().execute("update or insert into TBORGAO (CODIGO, DESCR, PODER, GRUPO_CONT, AUTARQUIA) "
                    "values ('07001', 'CAMARA MUNICIPAL', '1', 7, 'N') matching (CODIGO)");
    auto* grupo = filho<ComboLookup>(f, "cbGrupoPCASP");
    auto* grupoConta = filho<QLineEdit>(f, "edGrupoConta");
    grupoConta->setFocus();
    QTest::keyClicks(grupoConta, "7");
    QTest::keyClick(grupoConta, Qt::Key_Return);
    EXPECT_EQ(grupo->chave().asString(), "10100");
    auto* fontes = filho<ListaDupla>(f, "lstFontes");
    ASSERT_EQ(fontes->disponiveis()->count(), 2);
    fontes->botaoIncluirTodos()->click();
    // Without a PCASP group the save is refused with the one warning.
    grupo->definirChave(db::Value());
    filho<QPushButton>(f, "btnGravar")->click();
    ASSERT_EQ(ui_.messages().size(), 1);
    EXPECT_TRUE(ui_.messages().first().contains(kMsgSelecioneGrupoPcasp));
    EXPECT_EQ(abas->count(), 2);
    // With the group the account is written with both fontes and the list comes back.
    grupo->definirChave(QStringLiteral("10100"));
    ui_.clear();
    ui_.yes();
    // A bank account goes on to the revenues it collects.
    QString aberta;
    quandoAbrir(QStringLiteral("TFrmCadReceitaConta"), [&aberta](QWidget* w) {
        aberta = w->objectName();
        w->close();
    });
    filho<QPushButton>(f, "btnGravar")->click();
    EXPECT_EQ(aberta, "TFrmCadReceitaConta");
    EXPECT_EQ(ui_.questions(), QStringList{kMsgConfirmarGravacaoConta});
    EXPECT_EQ(abas->count(), 1);
    EXPECT_EQ(contar("select count(*) from TBPCONTAS where CODIGO = 1 and CONTA = '000000055555' and GRUPO_CONTA = 7 "
                     "and GRUPOPCASP = '10100'"),
              1);
    EXPECT_EQ(contar("select count(*) from TBTPPAGO where PCONTAS = 1"), 2);
    EXPECT_EQ(f.contas().value("CODIGO").asInt(), 1);
}

// A description typed past the 50 characters of its column is never cut:
// leaving it names the field with both counts and the cursor goes back; the
// save is refused naming it and no account is written.
TEST_F(JanelaPlano, ADescriptionLongerThanItsColumnIsNamedNeverCut)
{
    TFrmPContas f(banco());
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const int antes = contar("select count(*) from TBPCONTAS");
    filho<QPushButton>(f, "btnIncluir")->click();
    auto* descricao = filho<QLineEdit>(f, "edDescricaoConta");
    const QString longa = QStringLiteral("BANCO DO BRASIL - CONTA MOVIMENTO DO FUNDO MUNICIPAL DE SAUDE");
    ASSERT_EQ(longa.size(), 61);
    descricao->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(descricao, longa);
    ui_.clear();
    QTest::keyClick(descricao, Qt::Key_Tab);
    const QString recusa = kMsgTextoAlemDoCampo.arg(61).arg(50) + QStringLiteral("\nCampo: Descrição");
    EXPECT_EQ(ui_.messages(), QStringList{recusa});
    EXPECT_TRUE(descricao->hasFocus());
    EXPECT_EQ(descricao->text(), longa);
    ui_.clear();
    ui_.yes();
    QTest::mouseClick(filho<QPushButton>(f, "btnGravar"), Qt::LeftButton);
    EXPECT_EQ(ui_.messages(), QStringList{recusa});
    EXPECT_EQ(descricao->text(), longa);
    EXPECT_EQ(contar("select count(*) from TBPCONTAS"), antes);
}

// A revenue account typed on a code of the next LOA's structure, which the
// revenue registry of a 2021 year lists once the control row names LOA 2022:
// the save brings the code into the structure the receipts use with the
// nature it has there, so the journal can place its receipts. A code that no
// structure ties to a nature is refused naming it and where to tie it; the
// account stays in the window and nothing is written.
TEST_F(JanelaPlano, ARevenueAccountOnACodeOfTheOtherStructure)
{
    banco().execute("update TBNOTAS set ANOLOA = '2022'");
    banco().execute("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                    "values ('16210201', 'TRANSPORTE', 'S', '2021') matching (CODIGO)");
    banco().execute("delete from TBRECEITA where CODIGO in ('1621020100', '1621020500')");
    banco().execute("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1621020100', 'TRANSPORTE', "
                    "'16210201', 3)");
    banco().execute("insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1621020500', 'TRANSPORTE - MULTAS', 3)");
    const struct {
        const char* codigo;
        const char* stn; // nullptr: refused
    } casos[] = {{"1621020500", nullptr}, {"1621020100", "16210201"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        TFrmPContas f(banco());
        f.show();
        filho<QPushButton>(f, "btnIncluir")->click();
        filho<QLineEdit>(f, "edDescricaoConta")->setText("TRANSPORTE DE PASSAGEIROS");
        filho<ComboLookup>(f, "cbContabilPCASP")->definirChave(QStringLiteral("111110100"));
        filho<GrupoRadio>(f, "rgTipoConta")->botao(1)->click();
        filho<QPushButton>(f, "btnContinuar")->click();
        auto* receita = filho<QLineEdit>(f, "edReceita");
        receita->setFocus();
        QTest::keyClicks(receita, codigo);
        filho<ComboLookup>(f, "cbGrupoPCASP")->definirChave(QStringLiteral("10100"));
        ui_.clear();
        if (c.stn)
            ui_.yes();
        filho<QPushButton>(f, "btnGravar")->click();
        QApplication::processEvents();
        const db::Params p{{"c", codigo}};
        if (c.stn) {
            EXPECT_EQ(ui_.questions(), QStringList{kMsgConfirmarGravacaoConta})
                << ui_.messages().join(u'|').toStdString();
            EXPECT_EQ(contar("select count(*) from TBPCONTAS where NREC = :c and TIPOCONTA = '2'", p), 1);
            EXPECT_EQ(banco().value("select CODIGOSTN from TBRECEITA where CODIGO = :c and VERSAO = 2", p).asString(),
                      QString::fromLatin1(c.stn));
            // Named as its nature, not as the account's own text.
            EXPECT_EQ(banco().value("select DESCR from TBRECEITA where CODIGO = :c and VERSAO = 2", p).asString(),
                      QStringLiteral("TRANSPORTE"));
        } else {
            ASSERT_EQ(ui_.messages().size(), 1);
            EXPECT_TRUE(ui_.messages().first().contains(msgReceitaSemNaturezaStn(codigo, kVersaoReceitaPadrao)))
                << ui_.messages().first().toStdString();
            EXPECT_TRUE(ui_.questions().isEmpty());
            EXPECT_EQ(filho<QLineEdit>(f, "edReceita")->text(), codigo);
            EXPECT_EQ(contar("select count(*) from TBPCONTAS where NREC = :c", p), 0);
            EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = :c and VERSAO = 2", p), 0);
        }
    }
    banco().execute("update TBNOTAS set ANOLOA = '2021'");
}

// A revenue account on a synthetic level of the revenue table, or on a
// code tied to a level of the national table, is refused naming the code and
// that it takes no posting; the account stays in the window and nothing is
// written.
TEST_F(JanelaPlano, ARevenueAccountOnASyntheticLevelIsRefusedNamingIt)
{
    for (const char* sql : {
             "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('16300000', "
             "'Serviços e Atividades Referentes à Saúde', 'N', '2021') matching (CODIGO)",
             "update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values ('1630000000', "
             "'Serviços e Atividades Referentes à Saúde', '16300000', 'N', 2) matching (CODIGO, VERSAO)",
             "update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values ('1630000100', "
             "'SERVICOS DE SAUDE', '16300000', 'S', 2) matching (CODIGO, VERSAO)",
         })
        banco().execute(QString::fromUtf8(sql));
    const struct {
        const char* codigo;
        QString mensagem;
    } casos[] = {
        {"1630000000", msgReceitaSintetica(QStringLiteral("1630000000"), 2)},
        {"1630000100", msgReceitaNaturezaSintetica(QStringLiteral("1630000100"), QStringLiteral("16300000"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        TFrmPContas f(banco());
        f.show();
        filho<QPushButton>(f, "btnIncluir")->click();
        filho<QLineEdit>(f, "edDescricaoConta")->setText("SERVICOS DE SAUDE");
        filho<ComboLookup>(f, "cbContabilPCASP")->definirChave(QStringLiteral("111110100"));
        filho<GrupoRadio>(f, "rgTipoConta")->botao(1)->click();
        filho<QPushButton>(f, "btnContinuar")->click();
        auto* receita = filho<QLineEdit>(f, "edReceita");
        receita->setFocus();
        QTest::keyClicks(receita, codigo);
        filho<ComboLookup>(f, "cbGrupoPCASP")->definirChave(QStringLiteral("10100"));
        ui_.clear();
        filho<QPushButton>(f, "btnGravar")->click();
        QApplication::processEvents();
        EXPECT_EQ(ui_.messages(), QStringList{kMsgCorrijaInformacoes + c.mensagem + "\r"});
        EXPECT_TRUE(c.mensagem.contains(codigo));
        EXPECT_TRUE(ui_.questions().isEmpty());
        EXPECT_EQ(filho<QLineEdit>(f, "edReceita")->text(), codigo);
        EXPECT_EQ(contar("select count(*) from TBPCONTAS where NREC = :c", {{"c", codigo}}), 0);
        EXPECT_EQ(contar("select count(*) from TBLOARECEITA where CODIGO = :c", {{"c", codigo}}), 0);
    }
    banco().execute("delete from TBRECEITA where CODIGO in ('1630000000', '1630000100')");
}

// The converter typed by the user: the box opens on "00000" when ticked; a
// number in use is refused and writes nothing; a free one numbers the account.
TEST_F(JanelaPlano, TheConverterTypedInTheWindowNumbersTheAccount)
{
    TFrmPContas f(banco());
    f.show();
    filho<QPushButton>(f, "btnIncluir")->click();
    filho<QLineEdit>(f, "edDescricaoConta")->setText("BANCO DO BRASIL");
    filho<ComboLookup>(f, "cbContabilPCASP")->definirChave(QStringLiteral("111110100"));
    filho<QLineEdit>(f, "edBanco")->setText("001");
    filho<QLineEdit>(f, "edAgencia")->setText("001234");
    filho<QLineEdit>(f, "edConta")->setText("000000055555");
    filho<QLineEdit>(f, "edGrupoConta")->setText("7");
    filho<ComboLookup>(f, "cbGrupoPCASP")->definirChave(QStringLiteral("10100"));
    filho<ListaDupla>(f, "lstFontes")->botaoIncluirTodos()->click();
    auto* conversor = filho<QLineEdit>(f, "edConversor");
    EXPECT_FALSE(conversor->isEnabled());
    filho<QCheckBox>(f, "chkConversor")->setChecked(true);
    EXPECT_TRUE(conversor->isEnabled());
    EXPECT_EQ(conversor->text(), "00000");
    conversor->setText("00010");
    ui_.yes();
    filho<QPushButton>(f, "btnGravar")->click();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgConversorCadastrado});
    EXPECT_EQ(contar("select count(*) from TBPCONTAS where CONTA = '000000055555'"), 0);
    EXPECT_EQ(contar("select count(*) from TBTPPAGO"), 0);
    ui_.clear();
    conversor->setText("00007");
    ui_.yes();
    quandoAbrir(QStringLiteral("TFrmCadReceitaConta"), [](QWidget* w) { w->close(); });
    filho<QPushButton>(f, "btnGravar")->click();
    EXPECT_EQ(contar("select CODIGO from TBPCONTAS where CONTA = '000000055555'"), 7);
    EXPECT_EQ(contar("select count(*) from TBTPPAGO where PCONTAS = 7"), 2);
}

// The revenues of a bank account under their headings, the code laid out
// 9.9.9.9.99.9.9.99.
TEST_F(JanelaPlano, TheAccountRevenuesShowTheirHeadings)
{
    banco().execute("delete from TBRECEITACONTA");
    banco().execute("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) values (10, '1112500100', "
                    "'2021', '201001')");
    TFrmCadReceitaConta f(banco(), 10, 2, QStringLiteral("Cód. Reduzido: 00010"));
    auto* grade = filho<QTableView>(f, "DBGrid1");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    QStringList titulos, linha;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        linha << grade->model()->index(0, c).data().toString().trimmed();
    }
    EXPECT_EQ(titulos, QStringList({"Conv. Conta", "Receita", "Ano", "Unid. Gestora"}));
    EXPECT_EQ(linha.at(1), "1.1.1.2.50.0.1.00");
}

// "Data de cadastro" is a masked date: digits typed fill it; one that is no
// date is refused by the save, named, and nothing is written; the next
// "Incluir" starts with the box unticked and the date locked again.
TEST_F(JanelaPlano, TheRegistrationDateIsTypedAndAnUnreadableOneIsRefused)
{
    TFrmPContas f(banco());
    f.show();
    QApplication::processEvents();
    const int antes = contar("select count(*) from TBPCONTAS");
    filho<QPushButton>(f, "btnIncluir")->click();
    auto* marcar = filho<QCheckBox>(f, "chkAlterarData");
    auto* data = filho<QLineEdit>(f, "edDataCad");
    EXPECT_FALSE(data->isEnabled());
    marcar->setChecked(true);
    ASSERT_TRUE(data->isEnabled());
    const struct {
        const char* digitos;
        const char* texto;
    } casos[] = {{"01012021", "01/01/2021"}, {"31022021", "31/02/2021"}, {"0101", "01/01/"}};
    for (const auto& c : casos) {
        data->setFocus();
        data->selectAll();
        QTest::keyClicks(data, QString::fromLatin1(c.digitos));
        EXPECT_EQ(data->text().trimmed(), QString::fromLatin1(c.texto)) << c.digitos;
    }
    ui_.clear();
    filho<QPushButton>(f, "btnGravar")->click();
    ASSERT_EQ(ui_.messages().size(), 1);
    EXPECT_TRUE(
        ui_.messages().first().startsWith(QStringLiteral("A Data de cadastro \"01/01/\" não é uma data válida")))
        << ui_.messages().first().toStdString();
    EXPECT_EQ(contar("select count(*) from TBPCONTAS"), antes);
    EXPECT_EQ(filho<QTabWidget>(f, "PageControl1")->count(), 2);
    ui_.yes();
    f.findChild<QPushButton*>(QStringLiteral("btnSairDetalhe"))->click();
    filho<QPushButton>(f, "btnIncluir")->click();
    EXPECT_FALSE(marcar->isChecked());
    EXPECT_FALSE(data->isEnabled());
}

// The list titles its columns with captions, not with the columns' names;
// the window grown by the account's pages on "Incluir" still lies on the
// screen where it stood at its right edge; Escape over the account being
// entered asks before dropping it.
TEST_F(JanelaPlano, TheAccountWindowOnTheScreenTitledAndAskingOnEscape)
{
    TFrmPContas f(banco());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QStringList titulos;
    auto* grade = filho<QTableView>(f, "DBGrid1");
    for (int i = 0; i < grade->model()->columnCount(); ++i)
        titulos << grade->model()->headerData(i, Qt::Horizontal).toString();
    for (const char* titulo : {"Receita Extra (SAGRES)", "Despesa Extra (SAGRES)", "Débito no Ano", "Tipo da Conta"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(titulo))) << titulo;
    // The registry's own titles, column by column.
    const std::pair<const char*, const char*> doRegistro[] = {
        {"CODIGO", "Código"},
        {"CODCONTA", "Código Contábil"},
        {"CONTABIL_PCASP", "Contábil PCASP"},
        {"GRUPOPCASP", "Grupo"},
        {"EXTRAORC", "Ex. Orç."},
        {"CA", "Ativa"},
        {"GRUPO_CONTA", "Grupo"},
        {"TRANSFERENCIA", "Transf."},
        {"NREC", "Código/Receita"},
        {"FUNCAO", "Cód. Função"},
        {"MMAA", "Compet."},
        {"CODCONTARPPS", "Código Contábil RPPS"},
        {"COD_EXERCANT", "Cód. Red. Exerc. Anterior"},
        {"TIPO_CC", "Tipo C.C."},
        {"CONVENIO", "Nº Convênio"},
    };
    const auto* modelo = qobject_cast<const db::DatasetModel*>(grade->model());
    ASSERT_NE(modelo, nullptr);
    QMap<QString, QString> porCampo;
    for (int i = 0; i < modelo->columnCount(); ++i)
        porCampo[modelo->dataset().fieldAt(modelo->fieldOfColumn(i)).name.toUpper()] = titulos[i];
    for (const auto& [campo, titulo] : doRegistro)
        EXPECT_EQ(porCampo.value(QString::fromLatin1(campo)), QString::fromUtf8(titulo)) << campo;
    for (const char* nome : {"Sagresrec", "Sagresdesp", "Vanod", "Vanoc", "Tipoconta", "Valorantc"})
        EXPECT_FALSE(titulos.contains(QString::fromLatin1(nome))) << nome;

    // The account's pages joining the tabs leave the window inside the screen, at a size it holds.
    filho<QPushButton>(f, "btnIncluir")->click();
    QApplication::processEvents();
    for (const QString& p : conferirLeiaute(&f))
        EXPECT_FALSE(p.contains(QStringLiteral("além da tela")) || p.contains(QStringLiteral("janela maior")))
            << p.toStdString();

    filho<QLineEdit>(f, "edDescricaoConta")->setText("BANCO DO BRASIL");
    ui_.no();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(ui_.questions(), QStringList{kMsgDescartarAlteracoes});
    EXPECT_TRUE(ui_.shown().back().defaultNo);
    EXPECT_TRUE(f.isVisible());
    // "&Sair" of "Detalhamento" asks as Escape does: No (Enter) keeps the
    // account being typed, Yes drops it and goes back to the list.
    auto* abas = filho<QTabWidget>(f, "PageControl1");
    abas->setCurrentIndex(1);
    const int antes = contar("select count(*) from TBPCONTAS");
    ui_.no();
    filho<QPushButton>(f, "btnSairDetalhe")->click();
    EXPECT_EQ(ui_.questions(), QStringList(2, kMsgDescartarAlteracoes));
    EXPECT_TRUE(ui_.shown().back().defaultNo);
    EXPECT_EQ(abas->count(), 2);
    EXPECT_EQ(filho<QLineEdit>(f, "edDescricaoConta")->text(), QStringLiteral("BANCO DO BRASIL"));
    ui_.yes();
    filho<QPushButton>(f, "btnSairDetalhe")->click();
    EXPECT_EQ(ui_.questions(), QStringList(3, kMsgDescartarAlteracoes));
    EXPECT_EQ(abas->count(), 1);
    EXPECT_EQ(contar("select count(*) from TBPCONTAS"), antes);
    // On the list Escape closes at once.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(ui_.questions().size(), 3);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(JanelaPlano, EventRegisterIsConsultedOnly)
{
    TFrm_Cad_EventosContabeis f(banco());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), kCaptionEventosContabeis);
    EXPECT_FALSE(filho<QPushButton>(f, "btnIncluir")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(f, "btnExcluir")->isEnabled());
    filho<QLineEdit>(f, "edEvento")->setText("abc");
    filho<QPushButton>(f, "btnBuscar")->click();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgEventoNaoLocalizado});

    // The rule grid reads as the register: its captions, the accounts in the PCASP mask.
    const QAbstractItemModel* m = filho<QTableView>(f, "DBGrid1")->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos,
              (QStringList{"Código", "Evento", "Conta de Débito", "Conta Crédito", "Referência", "Evento Padrão"}));
    ASSERT_GT(m->rowCount(), 0);
    const QRegularExpression conta(QStringLiteral("^\\d\\.\\d\\.\\d\\.\\d\\.\\d\\.\\d\\d\\.\\d\\d$"));
    for (int c : {2, 3})
        EXPECT_TRUE(conta.match(m->data(m->index(0, c)).toString()).hasMatch())
            << m->data(m->index(0, c)).toString().toStdString();
    EXPECT_EQ(m->data(m->index(0, 0)).toString().size(), 6);
}

TEST_F(JanelaPlano, ExtraBudgetCodeAndGroupLookups)
{
    banco().execute("delete from TBRECDESP_EXTRA");
    for (const char* c : {"11110000", "11120000", "21110000"})
        banco().execute("insert into TBRECDESP_EXTRA (CODIGO, DESCR, TIPO) values (:c, 'X', :t)",
                        {{"c", QString::fromLatin1(c)}, {"t", c[0] == '1' ? 1 : 2}});
    TFrmExibirCodigoRecDes_Extra extra(banco(), 1, "11120000");
    EXPECT_EQ(extra.codigos().recordCount(), 2);
    extra.codigos().first();
    extra.reject(); // the close button answers the current row too
    EXPECT_EQ(extra.selecionado(), "11110000");

    // A code of the court's table the year lacks is added in the look-up and
    // left current; a wrong code or a repeated one adds nothing.
    {
        ScriptedInteraction s;
        TFrmExibirCodigoRecDes_Extra nova(banco(), 1, "");
        struct Caso {
            const char* codigo;
            const char* descricao;
            QString recusa;
        };
        const Caso casos[] = {
            {"1112", "INSS", kMsgCodigoExtraInvalido},
            {"1112000A", "INSS", kMsgCodigoExtraInvalido},
            {"11130000", "", kMsgDescricaoExtraInvalida},
            {"11130000", "INSS - CONTRIBUICAO DO SEGURADO", QString()},
            {"11130000", "DE NOVO", kMsgCodigoExtraCadastrado.arg("11130000", "INSS - CONTRIBUICAO DO SEGURADO")},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            s.clear();
            s.type(QString::fromLatin1(c.codigo)).type(QString::fromLatin1(c.descricao));
            filho<QPushButton>(nova, "btnIncluirCodigo")->click();
            EXPECT_EQ(s.messages(), c.recusa.isEmpty() ? QStringList{} : QStringList{c.recusa});
        }
        EXPECT_EQ(contar("select count(*) from TBRECDESP_EXTRA where TIPO = 1"), 3);
        EXPECT_EQ(contar("select count(*) from TBRECDESP_EXTRA where CODIGO = '11130000' and TIPO = 2"), 0);
        EXPECT_EQ(nova.codigos().recordCount(), 3);
        nova.accept();
        EXPECT_EQ(nova.selecionado(), "11130000");
    }

    TFrmExibirGrupoPCASP grupos(banco());
    const int todos = grupos.grupos().recordCount();
    filho<QLineEdit>(grupos, "edPorCodigo")->setText("101");
    EXPECT_EQ(grupos.grupos().recordCount(),
              contar("select count(*) from TBGRUPOPCASP where CODIGO starting with '101'"));
    EXPECT_GE(todos, grupos.grupos().recordCount());
    // The groups are titled as their table's fields, after a search too.
    EXPECT_EQ(grupos.grupos().field("DESCRICAO").label(), QStringLiteral("Descricção"));
    EXPECT_EQ(grupos.grupos().field("CODIGO").label(), QStringLiteral("Código"));
}

} // namespace
