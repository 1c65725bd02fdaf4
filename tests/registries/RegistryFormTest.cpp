// The registry window driven through its controls: captions, the two tabs,
// insert and save, a refused delete. With TAVRIN_CAPTURA set to a folder, the
// tabs are also saved as pictures for a person to look at.
#include "BancoRegistros.h"
#include "DigitacaoRegistro.h"

#include "kit/CampoRecusado.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/CadastroGrupoFolha.h"
#include "registries/CadastroPrograma.h"
#include "registries/CadastroReceita.h"
#include "registries/RegistrosPlano.h"
#include "registries/RegrasCadastros.h"
#include "shell/CadastroEmpresa.h"
#include "registries/forms/TFrmInfomarFonteReceita.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/forms/RegistryForm.h"
#include "kit/forms/GrupoRadio.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <tuple>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Janela : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute(QStringLiteral("delete from TBFUNCAO where CODIGO <> '04'"));
    }
    static void capturar(QWidget& w, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURA");
        if (!pasta.isEmpty())
            w.grab().save(pasta + QLatin1Char('/') + QString::fromLatin1(nome));
    }
};

TEST_F(Janela, FuncaoThroughItsControls)
{
    RegistryForm f(registroFuncao());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Cadastro de Função");
    EXPECT_EQ(f.abas()->tabText(0), "Função");
    EXPECT_EQ(f.abas()->tabText(1), "Manutenção");
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_FALSE(f.abas()->isTabVisible(1));
    for (const char* b : {"btnIncluir", "btnAlterar", "btnExcluir", "btnSair"})
        ASSERT_NE(f.botao(QString::fromLatin1(b)), nullptr) << b;
    EXPECT_EQ(f.botao("btnIncluir")->text(), "&Incluir");
    EXPECT_EQ(f.grade()->model()->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(f.grade()->model()->columnCount(), 2);
    capturar(f, "funcao-lista.png");

    f.botao("btnIncluir")->click();
    EXPECT_FALSE(f.abas()->isTabVisible(0));
    EXPECT_TRUE(f.abas()->isTabVisible(1));
    auto* codigo = qobject_cast<QLineEdit*>(f.entrada("CODIGO"));
    auto* descr = qobject_cast<QLineEdit*>(f.entrada("DESCR"));
    ASSERT_TRUE(codigo && descr);
    EXPECT_TRUE(codigo->isEnabled());
    QTest::keyClicks(codigo, "1a0"); // digits only
    EXPECT_EQ(codigo->text(), "10");
    QTest::keyClicks(descr, "saude");
    EXPECT_EQ(descr->text(), "SAUDE");
    capturar(f, "funcao-manutencao.png");
    ui_.yes();
    f.botao("btnGravar")->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_EQ(contar("select count(*) from TBFUNCAO where CODIGO = '10' and DESCR = 'SAUDE'"), 1);

    f.registro().localizar(QStringLiteral("10"));
    f.botao("btnAlterar")->click();
    EXPECT_FALSE(f.entrada("CODIGO")->isEnabled());
    f.botao("btnSairManutencao")->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));

    dotacao(QStringLiteral("1.00"));
    f.registro().localizar(QStringLiteral("04"));
    ui_.yes();
    f.botao("btnExcluir")->click();
    EXPECT_EQ(ui_.messages().back(),
              "Não foi possível excluir esta função porque já existe referência para ela no sistema!");
    EXPECT_EQ(f.registro().texto("CODIGO"), "04");
    f.reject();
    EXPECT_EQ(f.registro().dados().commandText(), f.registro().dados().defaultCommandText());
}

TEST_F(Janela, EveryRichRegistryBuilds)
{
    programaSelecionado() = {QStringLiteral("0002"), QStringLiteral("GESTAO")};
    for (auto def : {registroOrgao(), registroPrograma()}) {
        RegistryForm f(def);
        f.show();
        QApplication::processEvents();
        f.botao("btnIncluir")->click();
        EXPECT_TRUE(f.abas()->isTabVisible(1));
        if (def.classe == "TOrgaoNovo") {
            EXPECT_FALSE(f.entrada("DATACAD")->isEnabled());
            capturar(f, "orgao-manutencao.png");
        }
        f.botao("btnSairManutencao")->click();
        f.reject();
    }
}

TEST_F(Janela, RevenueSplitThroughItsDialog)
{
    banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('901', '902')"));
    banco().execute(QStringLiteral(
        "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('901', 'RECURSOS PROPRIOS', 'S', 1)"));
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2021'"));
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '1112500100'"));
    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO, ACEITA) "
                                   "values ('1112500100', 'IPTU PRINCIPAL', '1118011101', :v, 'S')"),
                    {{"v", kVersaoReceitaPadrao}});
    ctx().CompetenciaAtual = QStringLiteral("122021");
    RegistryForm f(registroReceita());
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.registro().localizar(QStringLiteral("1112500100")));
    f.botao("btnAlterar")->click();
    ASSERT_TRUE(f.botao("btnIncluirFonte")->isEnabled());
    capturar(f, "receita-manutencao.png");
    bool viu = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmInfomarFonteReceita*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        viu = true;
        d->fonte()->definirChave(QStringLiteral("901"));
        d->percentual()->definirValor(Currency::fromCents(10000));
        d->gravar();
    });
    f.botao("btnIncluirFonte")->click();
    EXPECT_TRUE(viu);
    EXPECT_EQ(percentualComprometido(f.registro()), Currency::fromCents(10000));
    ui_.yes();
    f.botao("btnGravar")->click();
    EXPECT_EQ(
        contar(
            "select count(*) from TBRECEITAFONTE where RECEITA = '1112500100' and FONTE = '901' and PERCENTUAL = 100"),
        1)
        << ui_.messages().join(" | ").toStdString();
    f.reject();
    banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '1112500100'"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO = '901'"));
}

// Every registry with an exit hook, through its window: the input with the
// hook typed and left with Tab (a radio option chosen), another input
// clicked and typed into, the save. The hook never calls the cursor back to
// an input it accepted, so both values reach the table.
TEST_F(Janela, ExitHooksLeaveTheCursorWhereTheOperatorSendsIt)
{
    ctx().CompetenciaAtual = QStringLiteral("122021");
    ctx().UnidadeGestora = QStringLiteral("201001");
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2021'"));
    if (contar(QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = '201001'")) == 0)
        banco().execute(QStringLiteral(
            "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', 'PREFEITURA', '201001')"));
    if (contar(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = '222110101'")) == 0)
        banco().execute(QStringLiteral("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                       "NATUREZA, ANO_CRIACAO, RPPS) values ('222110101', 'DIVIDA', 'F', 'S', 'C', "
                                       "'2021', 'N')"));
    const QString credor =
        banco().value(QStringLiteral("select first 1 CPFCNPJ from TBFORNEC order by CODIGO")).asString().trimmed();
    const auto apagar = [] {
        for (const char* sql :
             {"delete from TBRECEITA where CODIGO = '1112500100'",
              "delete from TBGRUPOFOLHA where CODIGO = '0000000007'", "delete from TBORGAO where CODIGO = '09001'",
              "delete from TBLEIS where NUMERO = '00012021'", "delete from TBDIVIDACONSOLIDADA where NUMERO = 'T-77'"})
            banco().execute(QString::fromLatin1(sql));
    };
    apagar();
    const auto digitar = [](const char* nome, const char* texto) {
        return
            [nome, texto](RegistryForm& f) { digitarESair(f, QString::fromLatin1(nome), QString::fromLatin1(texto)); };
    };
    const struct {
        const char* registro;
        std::function<RegistryDef()> def;
        std::function<void(RegistryForm&)> primeiro; // the input whose hook runs
        const char *segundo, *texto;                 // the input clicked next
        std::function<void(Registry&)> completar;    // the other required columns
        const char* gravado;                         // count(*) of the row saved
    } casos[] = {
        {"TTBReceitaNovo", registroReceita, digitar("CODIGO", "1112500100"), "DESCR", "IPTU",
         [](Registry& r) { r.definir("CODIGOSTN", "1112500100"); },
         "select count(*) from TBRECEITA where CODIGO = '1112500100' and DESCR = 'IPTU'"},
        {"TFrmCAD_AgrupamentoFolhaPagamento", registroGrupoFolha, digitar("CODIGO", "7"), "DESCRICAO", "SECRETARIA",
         [](Registry& r) { r.definir("UND_GESTORA", "201001"); },
         "select count(*) from TBGRUPOFOLHA where CODIGO = '0000000007' and DESCRICAO = 'SECRETARIA'"},
        {"TOrgaoNovo", registroOrgao, digitar("CPF", "52998224725"), "DESCR", "SECRETARIA DE OBRAS",
         [](Registry& r) {
             r.definir("CODIGO", "09001");
             r.definir("RESPONSAVEL", "JOSE DA SILVA");
         },
         "select count(*) from TBORGAO where CODIGO = '09001' and CPF = '52998224725' and DESCR = "
         "'SECRETARIA DE OBRAS'"},
        {"TFrmCadLeis", registroLeis,
         [](RegistryForm& f) {
             auto* tipo = qobject_cast<GrupoRadio*>(f.entrada(QStringLiteral("TIPO")));
             ASSERT_NE(tipo, nullptr);
             // On its round mark, as an operator clicks it.
             QTest::mouseClick(tipo->botao(4), Qt::LeftButton, {}, QPoint(8, tipo->botao(4)->height() / 2));
             EXPECT_EQ(tipo->indice(), 4);
         },
         "DESCRICAO", "ABERTURA DE CREDITO",
         [](Registry& r) {
             r.definir("NUMERO", "00012021");
             r.definir("DATA", QDate(2021, 3, 1));
         },
         "select count(*) from TBLEIS where NUMERO = '00012021' and TIPO = 4 and DESCRICAO = 'ABERTURA DE CREDITO'"},
        {"TFrmCadDividaConsolidada", registroDividaConsolidada, digitar("ANO", "2020"), "ORIGEM", "PARCELAMENTO INSS",
         [credor](Registry& r) {
             r.definir("NUMERO", "T-77");
             r.definir("DATA", QDate(2021, 1, 10));
             r.definir("VALOR_PRINCIPAL", Currency::fromUnits(5000));
             r.definir("CONTABIL_PCASP", "222110101");
             r.definir("FORNECEDOR", credor);
             r.definir("UND_GESTORA", "201001");
         },
         "select count(*) from TBDIVIDACONSOLIDADA where NUMERO = 'T-77' and ANO = '2020' and ORIGEM = "
         "'PARCELAMENTO INSS'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        RegistryForm f(c.def());
        mostrarAtiva(f);
        f.botao("btnIncluir")->click();
        QApplication::processEvents();
        c.primeiro(f);
        clicarEDigitar(f, QString::fromLatin1(c.segundo), QString::fromLatin1(c.texto));
        c.completar(f.registro());
        ui_.yes().yes(); // the save, and a same-kind question where one comes
        f.botao("btnGravar")->click();
        EXPECT_EQ(contar(QString::fromLatin1(c.gravado)), 1) << ui_.messages().join(" | ").toStdString();
        f.reject();
        ui_.clear();
    }
    apagar();
}

// "Incluir" leaves the cursor in the code (also where the window's own
// preparation of the new record ticks a box): the keys typed next are the
// code, and it is stored.
TEST_F(Janela, TheCodeTypedRightAfterIncluirIsStored)
{
    ctx().UnidadeGestora = QStringLiteral("201001");
    const struct {
        std::function<RegistryDef()> def;
        const char* codigo;
        std::function<void(Registry&)> completar;
        const char* gravado;
        const char* apagar;
    } casos[] = {
        {registroOrgao, "09002",
         [](Registry& r) {
             r.definir("DESCR", "SECRETARIA DE SAUDE");
             r.definir("RESPONSAVEL", "JOSE DA SILVA");
             r.definir("CPF", "52998224725");
         },
         "select count(*) from TBORGAO where CODIGO = '09002' and DESCR = 'SECRETARIA DE SAUDE'",
         "delete from TBORGAO where CODIGO = '09002'"},
        {registroServicoDesp, "77", [](Registry& r) { r.definir("DESCRICAO", "LOCACAO"); },
         "select count(*) from TBTPSERVICODESP where CODIGO = 77 and DESCRICAO = 'LOCACAO'",
         "delete from TBTPSERVICODESP where CODIGO = 77"},
    };
    for (const auto& c : casos) {
        const RegistryDef def = c.def();
        SCOPED_TRACE(def.classe.toStdString());
        banco().execute(QString::fromLatin1(c.apagar));
        RegistryForm f(def);
        mostrarAtiva(f);
        f.botao("btnIncluir")->click();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f.entrada(def.codigo));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.codigo));
        c.completar(f.registro());
        ui_.yes();
        f.botao("btnGravar")->click();
        EXPECT_EQ(contar(QString::fromLatin1(c.gravado)), 1) << ui_.messages().join(" | ").toStdString();
        f.reject();
        ui_.clear();
        banco().execute(QString::fromLatin1(c.apagar));
    }
}

// A hook that refuses the value says why and calls the cursor back to it.
TEST_F(Janela, ARefusedValueCallsTheCursorBack)
{
    RegistryForm f(registroOrgao());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    digitarESair(f, QStringLiteral("CPF"), QStringLiteral("52998224726"), false);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCpfInvalido});
    // What was typed is still there: leaving asks before dropping it.
    ui_.yes();
    f.botao("btnSairManutencao")->click();
    EXPECT_EQ(ui_.questions(), QStringList{kMsgDescartarAlteracoes});
    f.reject();
}

// The organ's work group carries its note on its own row, to the right of
// the input.
TEST_F(Janela, TheOrgansAccountingGroupShowsItsNoteBesideIt)
{
    RegistryForm f(registroOrgao());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    QWidget* grupo = f.entrada(QStringLiteral("GRUPO_CONT"));
    auto* nota = f.findChild<QLabel*>(QStringLiteral("lblNotaGRUPO_CONT"));
    ASSERT_TRUE(grupo);
    ASSERT_TRUE(nota);
    EXPECT_EQ(nota->text(), QStringLiteral("Obs.: Agrupe as Unidades Orçamentárias para fins contábeis. "));
    EXPECT_TRUE(nota->isVisible());
    const QRect g(grupo->mapTo(&f, QPoint()), grupo->size()), n(nota->mapTo(&f, QPoint()), nota->size());
    EXPECT_GE(n.left(), g.right());
    EXPECT_TRUE(n.top() < g.bottom() && g.top() < n.bottom()) << "on the input's row";
    f.botao("btnSairManutencao")->click();
    f.reject();
}

// The law's number shows the eight characters it takes, with its format
// beside it; a number too short is refused naming the field, with the
// cursor in it.
TEST_F(Janela, TheLawNumberShowsItsEightCharactersAndIsNamedWhenRefused)
{
    RegistryForm f(registroLeis());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    auto* numero = qobject_cast<QLineEdit*>(f.entrada(QStringLiteral("NUMERO")));
    ASSERT_TRUE(numero);
    auto* nota = f.findChild<QLabel*>(QStringLiteral("lblNotaNUMERO"));
    ASSERT_TRUE(nota);
    EXPECT_EQ(nota->text(), QStringLiteral("nnnnAAAA"));
    // The budget law's amount and its supplementation share share one box;
    // the other fields stand outside it.
    for (const char* coluna : {"VALOR", "PERCENTUAL", "NUMERO"}) {
        const QGroupBox* caixa = nullptr;
        for (QWidget* w = f.entrada(QString::fromLatin1(coluna)); w && !caixa; w = w->parentWidget())
            caixa = qobject_cast<QGroupBox*>(w);
        EXPECT_EQ(caixa ? caixa->title() : QString(),
                  qstrcmp(coluna, "NUMERO") ? QStringLiteral("Lei Orçamentária (Autorização Legal) ") : QString())
            << coluna;
    }
    EXPECT_GE(numero->contentsRect().width() - 8, numero->fontMetrics().horizontalAdvance(QStringLiteral("00012021")));
    numero->setFocus();
    QTest::keyClicks(numero, QStringLiteral("1234"));
    f.registro().definir(QStringLiteral("DATA"), QDate(2021, 1, 2));
    f.registro().definir(QStringLiteral("DESCRICAO"), QStringLiteral("LEI DO ORCAMENTO"));
    f.botao("btnGravar")->click();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas + "\nCampo: Número"});
    EXPECT_EQ(QApplication::focusWidget(), numero);
    ui_.yes();
    f.botao("btnSairManutencao")->click();
    f.reject();
}

// A date that does not exist typed into a registry's date (the law's
// 31/02/2021, a month left blank) is never cleared: leaving the field names
// it and the text typed, the cursor goes back, the save is refused naming it
// and nothing is stored; the date typed right is stored.
TEST_F(Janela, ALawDateThatDoesNotExistIsNamedAndKeptToMend)
{
    RegistryForm f(registroLeis());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    QApplication::processEvents();
    clicarEDigitar(f, QStringLiteral("NUMERO"), QStringLiteral("00122021"));
    f.registro().definir(QStringLiteral("DESCRICAO"), QStringLiteral("LEI DE TESTE"));
    auto* data = qobject_cast<QLineEdit*>(f.entrada(QStringLiteral("DATA")));
    ASSERT_TRUE(data);
    for (const auto& [digitos, texto] :
         {std::pair{"31022021", "31/02/2021"}, std::pair{"00000000", "00/00/0000"}, std::pair{"1502", "15/02/"}}) {
        SCOPED_TRACE(digitos);
        ui_.clear();
        digitarESair(f, QStringLiteral("DATA"), QString::fromLatin1(digitos), false);
        const QString recusa =
            kMsgDataDigitadaInvalida.arg(QString::fromLatin1(texto)) + QStringLiteral("\nCampo: Data");
        EXPECT_EQ(ui_.messages(), QStringList{recusa});
        EXPECT_EQ(data->text(), QString::fromLatin1(texto));
        ui_.clear();
        QTest::mouseClick(f.botao("btnGravar"), Qt::LeftButton);
        EXPECT_EQ(ui_.messages(), QStringList{recusa});
        EXPECT_EQ(data->text(), QString::fromLatin1(texto));
        EXPECT_EQ(QApplication::focusWidget(), data);
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLEIS where NUMERO = '00122021'")), 0);
    ui_.clear();
    digitarESair(f, QStringLiteral("DATA"), QStringLiteral("28022021"));
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(" | ").toStdString();
    ui_.yes();
    QTest::mouseClick(f.botao("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLEIS where NUMERO = '00122021' and DATA = '2021-02-28'")),
              1)
        << ui_.messages().join(" | ").toStdString();
    f.reject();
}

// The action's "Código*" of a wrong length lets the cursor go on, so what
// is typed next lands in the next field; the save names the code, what it
// takes and what was typed, with the cursor back on it, and stores nothing;
// four characters are saved.
TEST_F(Janela, AnActionCodeOfTheWrongLengthIsNamedAtTheSaveNotHeldOnLeaving)
{
    RegistryForm f(registroAcao());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    QApplication::processEvents();
    const struct {
        const char* codigo;
        QString recusa;
    } casos[] = {
        {"10011", kMsgTextoAlemDoCampo.arg(5).arg(4) + QStringLiteral("\nCampo: Código")},
        {"100", msgCampoRecusado(kRotuloCodigoAcao, msgCodigoComprimento(3, 4, false))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        ui_.clear();
        digitarESair(f, QStringLiteral("CODIGO"), QString::fromLatin1(c.codigo));
        EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(" | ").toStdString();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CONSTRUCAO DE ESCOLA"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(f.entrada(QStringLiteral("CODIGO")))->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(f.registro().texto(QStringLiteral("DESCR")), QStringLiteral("CONSTRUCAO DE ESCOLA"));
        clicarEDigitar(f, QStringLiteral("MEDIDA"), QStringLiteral("UNIDADE"));
        clicarEDigitar(f, QStringLiteral("DESCRICAOMETA"), QStringLiteral("ESCOLAS"));
        ui_.clear();
        ui_.yes();
        QTest::mouseClick(f.botao("btnGravar"), Qt::LeftButton);
        EXPECT_EQ(ui_.messages(), QStringList{c.recusa});
        EXPECT_EQ(QApplication::focusWidget(), f.entrada(QStringLiteral("CODIGO")));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBACAO where DESCR = 'CONSTRUCAO DE ESCOLA'")), 0);
    }
    digitarESair(f, QStringLiteral("CODIGO"), QStringLiteral("1011"));
    ui_.clear();
    ui_.yes();
    QTest::mouseClick(f.botao("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBACAO where CODIGO = '1011' and DESCR = 'CONSTRUCAO DE "
                                    "ESCOLA'")),
              1)
        << ui_.messages().join(" | ").toStdString();
    f.reject();
}

// A budget law holds no negative amount and lets decrees annul at most the
// whole budget: a value of -10,00 and percentages past 100 (100,01, 150,
// 1.000.000) are each refused naming the field, the cursor on it, nothing
// stored; 100 % is stored.
TEST_F(Janela, ALawOfNegativeValueOrAShareAboveTheWholeBudgetIsRefused)
{
    RegistryForm f(registroLeis());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    QApplication::processEvents();
    clicarEDigitar(f, QStringLiteral("NUMERO"), QStringLiteral("00342021"));
    digitarESair(f, QStringLiteral("DATA"), QStringLiteral("04012021"));
    clicarEDigitar(f, QStringLiteral("DESCRICAO"), QStringLiteral("ORCAMENTO DE 2021"));
    QRadioButton* loa = nullptr;
    for (QRadioButton* r : f.entrada(QStringLiteral("TIPO"))->findChildren<QRadioButton*>())
        if (r->text() == kTiposLei[0])
            loa = r;
    ASSERT_TRUE(loa);
    loa->click();
    ASSERT_TRUE(f.entrada(QStringLiteral("VALOR"))->isEnabled());
    const struct {
        const char *valor, *percentual;
        const char* campo; // the column whose input the cursor is sent to
        QString recusa;
    } casos[] = {
        {"-10,00", "10,00", "VALOR", msgValorNegativo(kCampoValorLei, QStringLiteral("-10,00"))},
        {"1.000,00", "100,01", "PERCENTUAL",
         msgCampoRecusado(kCampoPercentualLei, kMsgPercentualLeiForaDoLimite.arg(QStringLiteral("100,01")))},
        {"1.000,00", "150,00", "PERCENTUAL",
         msgCampoRecusado(kCampoPercentualLei, kMsgPercentualLeiForaDoLimite.arg(QStringLiteral("150,00")))},
        {"1.000,00", "1.000.000,00", "PERCENTUAL",
         msgCampoRecusado(kCampoPercentualLei, kMsgPercentualLeiForaDoLimite.arg(QStringLiteral("1.000.000,00")))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.percentual);
        clicarEDigitar(f, QStringLiteral("VALOR"), QString::fromLatin1(c.valor));
        clicarEDigitar(f, QStringLiteral("PERCENTUAL"), QString::fromLatin1(c.percentual));
        ui_.clear();
        ui_.yes();
        QTest::mouseClick(f.botao("btnGravar"), Qt::LeftButton);
        EXPECT_EQ(ui_.messages(), QStringList{c.recusa});
        EXPECT_EQ(QApplication::focusWidget(), f.entrada(QString::fromLatin1(c.campo)));
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLEIS where NUMERO = '00342021'")), 0);
    }
    clicarEDigitar(f, QStringLiteral("VALOR"), QStringLiteral("1.000,00"));
    clicarEDigitar(f, QStringLiteral("PERCENTUAL"), QStringLiteral("100,00"));
    ui_.clear();
    ui_.yes();
    QTest::mouseClick(f.botao("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLEIS where NUMERO = '00342021' and TIPO = 0 and "
                                    "VALOR = 1000 and PERCENTUAL = 100")),
              1)
        << ui_.messages().join(" | ").toStdString();
    f.reject();
}

// The debt window refuses a save with its creditor left empty naming that
// field, and puts the cursor in it.
TEST_F(Janela, TheDebtsRefusalNamesTheFieldLeftEmpty)
{
    if (contar(QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = '201001'")) == 0)
        banco().execute(QStringLiteral(
            "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', 'PREFEITURA', '201001')"));
    RegistryForm f(registroDividaConsolidada());
    mostrarAtiva(f);
    f.botao("btnIncluir")->click();
    QApplication::processEvents();
    digitarESair(f, QStringLiteral("NUMERO"), QStringLiteral("T-88"));
    clicarEDigitar(f, QStringLiteral("ORIGEM"), QStringLiteral("PARCELAMENTO INSS"));
    clicarEDigitar(f, QStringLiteral("VALOR_PRINCIPAL"), QStringLiteral("5000,00"));
    f.registro().definir(QStringLiteral("DATA"), QDate(2021, 1, 10));
    f.registro().definir(QStringLiteral("CONTABIL_PCASP"),
                         banco()
                             .value(QStringLiteral("select first 1 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = "
                                                   "'S' and CODIGO starting with '2' order by CODIGO"))
                             .asString());
    f.registro().definir(QStringLiteral("UND_GESTORA"), QStringLiteral("201001"));
    f.botao("btnGravar")->click();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDividaInvalida + QStringLiteral("\nCampo: Credor da Dívida")});
    EXPECT_EQ(QApplication::focusWidget(), f.entrada(QStringLiteral("FORNECEDOR")));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDIVIDACONSOLIDADA where NUMERO = 'T-88'")), 0);
    ui_.yes();
    f.botao("btnSairManutencao")->click();
    f.reject();
}

// The agreements list is searched by number, by grantor and by grantee, any
// part of the name in any case, as the text is typed.
TEST_F(Janela, AgreementsAreSearchedByNumberGrantorAndGrantee)
{
    {
        Registry r(registroConvenio());
        r.abrir();
        for (auto [numero, concedente, convenente] : {std::tuple{"CV01", "MINISTERIO DA SAUDE", "PREFEITURA DE SOUSA"},
                                                      {"CV02", "GOVERNO DO ESTADO", "FUNDO MUNICIPAL DE SAUDE"}}) {
            r.incluir();
            r.definir("NUMERO", numero);
            for (const char* d : {"DT_CELEBRACAO", "DT_PUBLICACAO", "DT_VIRGENCIA"})
                r.definir(d, QDate(2021, 3, 1));
            r.definir("VALOR_CONV", Currency::fromUnits(1000));
            r.definir("VALOR_CONTRA", Currency());
            r.definir("CONCEDENTE", concedente);
            r.definir("CONVENENTE", convenente);
            r.definir("OBJETIVO", "REFORMA DO POSTO");
            r.definir("JUSTIFICATIVA", "NECESSIDADE");
            ui_.yes();
            ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
        }
    }
    RegistryForm f(registroConvenio());
    f.show();
    QApplication::processEvents();
    QStringList rotulos;
    for (auto* l : f.findChildren<QLabel*>())
        rotulos << l->text();
    for (const char* r : {"Por Número", "Por Concedente", "Por Convenente"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(r))) << r;
    EXPECT_FALSE(rotulos.contains(QStringLiteral("Por Descrição")));
    const struct {
        const char *caixa, *texto;
        QStringList numeros;
    } casos[] = {
        {"edPorConcedente", "saude", {"CV01"}},        {"edPorConcedente", "", {"CV02", "CV01"}},
        {"edPorConvenente", "SAUDE", {"CV02"}},        {"edPorConvenente", "sousa", {"CV01"}},
        {"edPorConvenente", "municipal de", {"CV02"}}, {"edPorConcedente", "CAMARA", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.texto);
        auto* caixa = f.findChild<QLineEdit*>(QString::fromLatin1(c.caixa));
        ASSERT_TRUE(caixa);
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, QString::fromUtf8(c.texto));
        QStringList achados;
        db::Dataset& d = f.registro().dados();
        for (d.first(); !d.eof(); d.next())
            achados << d.value("NUMERO").asString().trimmed();
        EXPECT_EQ(achados, c.numeros);
    }
    // "Por Número" over the whole list stands on the agreement, or says it
    // is not there.
    auto* concedente = f.findChild<QLineEdit*>(QStringLiteral("edPorConcedente"));
    concedente->selectAll();
    QTest::keyClick(concedente, Qt::Key_Delete);
    auto* numero = f.findChild<QLineEdit*>(QStringLiteral("edBuscaCodigo"));
    auto* procurar = f.findChild<QToolButton*>(QStringLiteral("btnBuscaCodigo"));
    ASSERT_TRUE(numero && procurar);
    for (auto [texto, achado] : {std::pair{"cv02", true}, {"CV09", false}}) {
        numero->setFocus();
        numero->selectAll();
        QTest::keyClicks(numero, QString::fromLatin1(texto));
        ui_.clear();
        procurar->click();
        if (achado) {
            EXPECT_TRUE(ui_.messages().isEmpty());
            EXPECT_EQ(f.registro().dados().value("NUMERO").asString().trimmed(), "CV02");
        } else {
            EXPECT_EQ(ui_.messages(), QStringList{kMsgNumeroNaoCadastrado});
        }
    }
}

// A new asset's code, given at the save, is hidden with its caption on
// "&Incluir"; "&Alterar" shows the saved code, which cannot be changed.
TEST_F(Janela, TheAssetCodeIsHiddenOnIncludeAndShownLockedOnAlter)
{
    banco().execute("insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, "
                    "INCORPORA, OPERADOR) values (1, 'MESA', 'SALA', '2021-01-05', '1', '012021', 10, '2021-01-05', "
                    "'S', '52998224725')");
    RegistryForm f(registroBens());
    f.show();
    QApplication::processEvents();
    QWidget* codigo = f.entrada(QStringLiteral("CODIGO"));
    ASSERT_TRUE(codigo);
    auto legenda = [&f] {
        for (auto* l : f.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Código") && l->parentWidget()->objectName() == QStringLiteral("pnCampos"))
                return l;
        return static_cast<QLabel*>(nullptr);
    };
    ASSERT_TRUE(legenda());
    f.botao(QStringLiteral("btnIncluir"))->click();
    EXPECT_FALSE(codigo->isVisible());
    EXPECT_FALSE(legenda()->isVisible());
    f.botao(QStringLiteral("btnSairManutencao"))->click();
    f.botao(QStringLiteral("btnAlterar"))->click();
    EXPECT_TRUE(codigo->isVisible());
    EXPECT_TRUE(legenda()->isVisible());
    EXPECT_FALSE(codigo->isEnabled());
}

// The debt's identifier reads in its tab as the list shows it: four digits,
// zeros at the left.
TEST_F(Janela, TheDebtsIdentifierShowsItsFourDigits)
{
    if (contar(QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = '201001'")) == 0)
        banco().execute(QStringLiteral(
            "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('11222333000181', 'PREFEITURA', '201001')"));
    banco().execute(QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                   "OPERADOR) values (990, 'CREDOR', '2', '012021', '2021-01-02', '11222333000181', "
                                   "'52998224725') matching (CPFCNPJ)"));
    banco().execute(QStringLiteral(
        "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
        "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
        "FORNECEDOR, NUMERO_PARCELAS, DIA_VENCIMENTO, DESCRICAO, TIPO) select 4, '201001', 'T-04', '2021-01-10', "
        "'2021', 'PARCELAMENTO INSS', min(CODIGO), 100, 0, 0, 0, 0, 0, '11222333000181', 1, 10, 'DIVIDA', 1 from "
        "TBCONTABIL_PCASP where ESCRITURACAO = 'S' and CODIGO starting with '2'"));
    RegistryForm f(registroDividaConsolidada());
    mostrarAtiva(f);
    ASSERT_TRUE(f.registro().localizar(db::Value(4)));
    f.botao("btnAlterar")->click();
    QApplication::processEvents();
    auto* identificador = qobject_cast<QLineEdit*>(f.entrada(QStringLiteral("ID_DIVIDA")));
    ASSERT_TRUE(identificador);
    EXPECT_EQ(identificador->text(), QStringLiteral("0004"));
    ui_.yes();
    f.botao("btnSairManutencao")->click();
    f.reject();
}

} // namespace
