// The decree and reallocation windows driven through their controls, offscreen.
#include "MovimentosTeste.h"

#include "execution/Decreto.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/JanelasDecreto.h"
#include "execution/forms/TFrmDecreto.h"
#include "execution/forms/TFrmRemanejamentoRecursos.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/Janela.h"

#include "CalculadoraFalsa.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"
#include "core/forms/QtInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QMessageBox>
#include <QWheelEvent>

#include <functional>

namespace tavrin::test {

namespace {

class JanelasDecreto : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        // A unit outside Paraíba, where the reallocation between fontes is entered.
        ctx().TituloEstado = QStringLiteral("ESTADO DE PERNAMBUCO");
        banco().execute(QStringLiteral("delete from TBLEIS"));
        banco().execute(
            QStringLiteral("insert into TBLEIS (NUMERO, DATA, TIPO, DESCRICAO, DATACAD, VALOR, PERCENTUAL, OPERADOR) "
                           "values ('00012021', '2020-12-20', 0, 'LOA 2021', '2020-12-20', 1000000, 25, 'X')"));
        // The appropriations' fonte in the edition the windows run on (the
        // line panel's fonte list offers only that edition's).
        banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', "
                                       "'RECURSOS ORDINARIOS', 'S', 2) matching (CODIGO, VERSAO)"));
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
        dotacaoComCodigo(2, QStringLiteral("02001"), QStringLiteral("2001"), "0", QStringLiteral("002"));
    }
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    static QStringList titulos(const QAbstractItemModel* m)
    {
        QStringList r;
        for (int c = 0; c < m->columnCount(); ++c)
            r << m->headerData(c, Qt::Horizontal).toString();
        return r;
    }
    // The seven appropriation codes the line panel shows, dot-joined.
    static QString chaves(QWidget* form)
    {
        QStringList r;
        for (const char* nome :
             {"EditOrgao", "EditFuncao", "EditSubFuncao", "EditPrograma", "EditAcao", "EditNDesp", "EditFonte"})
            r << achar<QLineEdit>(form, nome)->text();
        return r.join(QLatin1Char('.'));
    }
    static void digitar(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }
};

TEST_F(JanelasDecreto, TheScreenOpensThemByName)
{
    registrarJanelasDecreto();
    for (const char* nome : {"TFrmDecreto", "TFrmRemanejamentoRecursos", "TFrmRemanejamentoRecursosNDESP"})
        EXPECT_TRUE(janelasExecucao().contains(QString::fromLatin1(nome))) << nome;
    // Level 4 opens nothing (it would block on a modal window otherwise).
    ctx().NivelAcesso = 4;
    janelasExecucao().value(QStringLiteral("TFrmDecreto"))(nullptr);
    janelasExecucao().value(QStringLiteral("TFrmRemanejamentoRecursos"))(nullptr);
}

TEST_F(JanelasDecreto, ALineTypedAndSaved)
{
    ScriptedInteraction ui;
    TFrmDecreto form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cadastro de Decreto"));
    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0001"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
    digitar(achar<QLineEdit>(&form, "EditCodigoReduzido"), QStringLiteral("1"));
    EXPECT_EQ(chaves(&form), QStringLiteral("02001.04.122.0002.2001.3390300000.001"));
    EXPECT_EQ(achar<QLabel>(&form, "lbSaldo")->text(), QStringLiteral("1.000,00"));
    digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("100,00"));
    ui.yes();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR_AD from TBDECRETO where NUMERO = '0001'")).asCurrency(),
              dinheiro("100.00"));
    QAbstractItemModel* linhas = achar<QTableView>(&form, "DBGrid2")->model();
    EXPECT_EQ(linhas->rowCount(), 1);
    EXPECT_TRUE(titulos(linhas).contains(QStringLiteral("Decreto por Op. Crédito R$")));
    achar<QPushButton>(&form, "btnVoltar")->click();
    QAbstractItemModel* decretos = achar<QTableView>(&form, "DBGrid1")->model();
    EXPECT_EQ(decretos->rowCount(), 1);
    EXPECT_EQ(titulos(decretos), (QStringList{"Número", "Ano", "Data", "Valor do Decreto R$", "Nº da LEI"}));
}

// F5 in the reduced-code field opens the appropriation pick even over a
// typed code; the appropriation picked there fills the line.
TEST_F(JanelasDecreto, F5OpensTheAppropriationPickWhateverTheCodeHolds)
{
    ScriptedInteraction ui;
    TFrmDecreto form;
    form.show();
    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0001"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
    auto* codigo = achar<QLineEdit>(&form, "EditCodigoReduzido");
    digitar(codigo, QStringLiteral("1"));
    EXPECT_EQ(chaves(&form), QStringLiteral("02001.04.122.0002.2001.3390300000.001"));
    bool aberta = false;
    quandoAbrir(QStringLiteral("TFrmSelecionarCodReduzido"), [&aberta](QWidget* w) {
        aberta = true;
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditFonte")), QStringLiteral("002"));
        w->findChild<QPushButton*>(QStringLiteral("btnSelecionar"))->click();
    });
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_F5);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(codigo->text(), QStringLiteral("2"));
    EXPECT_EQ(chaves(&form), QStringLiteral("02001.04.122.0002.2001.3390300000.002"));
}

// One line of each credit type through the window: a supplementary credit
// names an existing appropriation by its reduced code; a special or an
// extraordinary credit types the seven codes of an appropriation the budget
// does not have, and the save opens it with the next reduced code and the
// kind chosen in its window; a special credit on an appropriation the
// budget law funds is refused and the line dropped.
TEST_F(JanelasDecreto, EachCreditTypeThroughTheWindow)
{
    const QString nova = QStringLiteral("02001.04.122.0002.2002.3390300000.001");
    const struct {
        const char* nome;
        int tipo;               // index of " Tipo de Decreto "
        const char* letra;      // the type stored
        QString codigoReduzido; // empty: the seven codes typed
        QString chaves;
        const char* coluna; // the credit column moved
        int sequencia;      // the appropriation credited
        const char* ov;     // the kind chosen for a new appropriation
        const char* ad;     // the annulment cover saved
        QString recusa;     // refused: the message, nothing written
    } casos[] = {
        {"suplementar", 0, "S", QStringLiteral("1"), {}, "VL_SUP", 1, nullptr, "100.00", {}},
        {"especial", 2, "E", {}, nova, "VL_ESP", 3, "V", "100.00", {}},
        {"extraordinario", 3, "X", {}, nova, "VL_EXT", 3, "O", "0", {}},
        {"especial sobre a lei",
         2,
         "E",
         {},
         QStringLiteral("02001.04.122.0002.2001.3390300000.001"),
         nullptr,
         0,
         nullptr,
         nullptr,
         kMsgDotacaoJaExistente},
    };
    const char* campos[] = {"EditOrgao", "EditFuncao", "EditSubFuncao", "EditPrograma",
                            "EditAcao",  "EditNDesp",  "EditFonte"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBDECRETO"));
        banco().execute(QStringLiteral("delete from TBLOADESPESAS where SEQUENCIA > 2"));
        banco().execute(QStringLiteral("update TBLOADESPESAS set VL_SUP = 0, VL_ESP = 0, VL_EXT = 0"));
        ScriptedInteraction ui;
        TFrmDecreto form;
        form.show();
        achar<QPushButton>(&form, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0007"));
        digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
        if (!c.codigoReduzido.isEmpty()) {
            digitar(achar<QLineEdit>(&form, "EditCodigoReduzido"), c.codigoReduzido);
            EXPECT_FALSE(achar<QLineEdit>(&form, "EditOrgao")->isEnabled());
        } else {
            const QStringList k = c.chaves.split(QLatin1Char('.'));
            for (int i = 0; i < 7; ++i)
                digitar(achar<QLineEdit>(&form, campos[i]), k[i]);
            // Each code is named by its list.
            EXPECT_EQ(achar<QComboBox>(&form, "LookupAcao")->currentText().left(4), k[4]);
        }
        achar<QComboBox>(&form, "cbTipo")->setCurrentIndex(c.tipo);
        digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("100,00"));
        ui.yes();
        if (c.ov)
            quandoAbrir(QStringLiteral("TFrmCad_AuxiliarTBLOADespesas"), [ov = QString::fromLatin1(c.ov)](QWidget* w) {
                if (ov == QLatin1String("V"))
                    w->findChild<QAbstractButton*>(QStringLiteral("rbVinculado"))->click();
                w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            });
        achar<QPushButton>(&form, "btnGravar")->click();
        if (!c.recusa.isEmpty()) {
            EXPECT_EQ(ui.messages(), QStringList{c.recusa});
            EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBDECRETO")).asInteger(), 0);
            EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLOADESPESAS")).asInteger(), 2);
            // The line is dropped: the panel is back to browsing.
            EXPECT_FALSE(achar<QPushButton>(&form, "btnGravar")->isEnabled());
            continue;
        }
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
        const QString chaves = QStringLiteral("ORGAO || '.' || FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' "
                                              "|| ACAO || '.' || NDESP || '.' || FONTE");
        const QString esperadas =
            c.chaves.isEmpty() ? QStringLiteral("02001.04.122.0002.2001.3390300000.001") : c.chaves;
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select %1 || '|' || TIPO || '|' || VALOR || '|' || VALOR_AD from "
                                            "TBDECRETO")
                                 .arg(chaves))
                      .asString(),
                  esperadas + QLatin1Char('|') + QLatin1String(c.letra) + QStringLiteral("|100.00|") +
                      dinheiro(c.ad).format().replace(QLatin1Char(','), QLatin1Char('.')));
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select %1 || '|' || %2 from TBLOADESPESAS where SEQUENCIA = :s")
                                 .arg(chaves, QLatin1String(c.coluna)),
                             {{"s", c.sequencia}})
                      .asString(),
                  esperadas + QStringLiteral("|100.00"));
        if (c.ov) {
            // The new appropriation: next reduced code, a new CONTROLE (no
            // other of its action), the kind chosen, no law value.
            EXPECT_EQ(banco()
                          .value(QStringLiteral("select CONTROLE || '|' || OV || '|' || FS || '|' || OPERADOR || '|' "
                                                "|| ANOLOA || '|' || coalesce(VL_LEIATUAL, 0) from TBLOADESPESAS "
                                                "where SEQUENCIA = 3"))
                          .asString(),
                      QStringLiteral("000002|%1|F|52998224725|2021|0.00").arg(QString::fromLatin1(c.ov)));
        }
    }
}

// A special or an extraordinary credit typed on an appropriation the budget
// does not have asks, at the save, the new appropriation's kind in
// "Cadastro Ficha Orçamentária" (which starts on Ordinário and Fiscal);
// the kind chosen there, Vinculado and Seguridade here, is the one stored.
TEST_F(JanelasDecreto, ASpecialOrExtraordinaryCreditAsksTheNewAppropriationsKind)
{
    const QStringList nova = QStringLiteral("02001.04.122.0002.2002.3390300000.001").split(QLatin1Char('.'));
    const char* campos[] = {"EditOrgao", "EditFuncao", "EditSubFuncao", "EditPrograma",
                            "EditAcao",  "EditNDesp",  "EditFonte"};
    const struct {
        const char* nome;
        int tipo; // index of " Tipo de Decreto "
        const char* letra;
    } casos[] = {{"especial", 2, "E"}, {"extraordinario", 3, "X"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBDECRETO"));
        banco().execute(QStringLiteral("delete from TBLOADESPESAS where SEQUENCIA > 2"));
        ScriptedInteraction ui;
        TFrmDecreto form;
        form.show();
        achar<QPushButton>(&form, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0008"));
        digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
        for (int i = 0; i < 7; ++i)
            digitar(achar<QLineEdit>(&form, campos[i]), nova[i]);
        achar<QComboBox>(&form, "cbTipo")->setCurrentIndex(c.tipo);
        digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("100,00"));
        ui.yes();
        QString titulo;
        bool marcados = false;
        quandoAbrir(QStringLiteral("TFrmCad_AuxiliarTBLOADespesas"), [&](QWidget* w) {
            titulo = w->windowTitle();
            marcados = w->findChild<QAbstractButton*>(QStringLiteral("rbOrdinário"))->isChecked() &&
                       w->findChild<QAbstractButton*>(QStringLiteral("rbFiscal"))->isChecked();
            w->findChild<QAbstractButton*>(QStringLiteral("rbVinculado"))->click();
            w->findChild<QAbstractButton*>(QStringLiteral("rbSeguridade"))->click();
            w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        achar<QPushButton>(&form, "btnGravar")->click();
        EXPECT_EQ(titulo, QStringLiteral("Cadastro Ficha Orçamentária"));
        EXPECT_TRUE(marcados);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
        EXPECT_EQ(banco().value(QStringLiteral("select TIPO from TBDECRETO")).asString(), QString::fromLatin1(c.letra));
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select OV || FS from TBLOADESPESAS where ACAO = '2002' and SEQUENCIA = 3"))
                      .asString(),
                  QStringLiteral("VS"));
    }
}

// Leaving the fonte with órgão to programa not typed finds the unit's first
// appropriation of that action, nature and fonte; none found: the message
// and the codes cleared.
TEST_F(JanelasDecreto, TheFonteFindsTheAppropriationOfItsAction)
{
    const struct {
        const char* acao;
        QString chaves;
        QStringList mensagens;
    } casos[] = {
        {"2001", QStringLiteral("02001.04.122.0002.2001.3390300000.001"), {}},
        {"2101", QStringLiteral("......"), {kMsgFichaDecretoNaoCadastrada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        ScriptedInteraction ui;
        TFrmDecreto form;
        form.show();
        achar<QPushButton>(&form, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0007"));
        digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
        digitar(achar<QLineEdit>(&form, "EditAcao"), QString::fromLatin1(c.acao));
        digitar(achar<QLineEdit>(&form, "EditNDesp"), QStringLiteral("3390300000"));
        digitar(achar<QLineEdit>(&form, "EditFonte"), QStringLiteral("001"));
        EXPECT_EQ(ui.messages(), c.mensagens);
        EXPECT_EQ(chaves(&form), c.chaves);
        EXPECT_EQ(achar<QLabel>(&form, "lbSaldo")->text(),
                  c.mensagens.isEmpty() ? QStringLiteral("1.000,00") : QStringLiteral("0,00"));
    }
}

// The number as typed: zeros ahead of a longer number dropped down to four
// digits; a number of zeros, or one past four digits, refused as the field
// is left, with its message, and nothing saved.
TEST_F(JanelasDecreto, ANumberTypedLongerIsKeptWholeOrRefusedNeverCut)
{
    const struct {
        const char* digitado;
        const char* gravado;
        QString mensagem;
    } casos[] = {
        {"0000", nullptr, kMsgNumeroDecretoZero},
        {"000000", nullptr, kMsgNumeroDecretoZero},
        {"12345", nullptr, kMsgNumeroDecretoLongo.arg(QStringLiteral("12345"))},
        {"00012", "0012", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ScriptedInteraction ui;
        TFrmDecreto form;
        form.show();
        achar<QPushButton>(&form, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&form, "EditNumero"), QString::fromLatin1(c.digitado));
        digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
        digitar(achar<QLineEdit>(&form, "EditCodigoReduzido"), QStringLiteral("1"));
        digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("100,00"));
        if (c.gravado)
            ui.yes();
        achar<QPushButton>(&form, "btnGravar")->click();
        if (c.gravado) {
            EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
            EXPECT_EQ(banco().value(QStringLiteral("select list(NUMERO) from TBDECRETO")).asString(),
                      QString::fromLatin1(c.gravado));
        } else {
            ASSERT_FALSE(ui.messages().isEmpty());
            EXPECT_EQ(ui.messages().first(), c.mensagem);
            EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBDECRETO")).asInteger(), 0);
        }
    }
}

TEST_F(JanelasDecreto, ReservedNumbersListedUnderTheirTitles)
{
    banco().execute(QStringLiteral("delete from TBRESERVARDECRETO"));
    ScriptedInteraction ui;
    auto dm = TdmFinanceiro::criar();
    TUnitReservarNDecreto janela(*dm);
    digitar(achar<QLineEdit>(&janela, "EditNumero"), QStringLiteral("0123"));
    digitar(achar<QLineEdit>(&janela, "EditEntidade"), QStringLiteral("camara"));
    achar<QPushButton>(&janela, "btnIncluir")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    // The list read again after the reservation keeps its titles.
    QAbstractItemModel* m = achar<QTableView>(&janela, "DBGrid1")->model();
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número Decreto"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Entidade"));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("0123"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("CAMARA"));
}

TEST_F(JanelasDecreto, AReallocationTypedAndSaved)
{
    ScriptedInteraction ui;
    TFrmRemanejamentoRecursos form(false);
    form.show();
    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditAcao"), QStringLiteral("2001"));
    achar<QPushButton>(&form, "btnAcao")->click();
    // The appropriations under these titles only, in the table's order.
    const auto mostrados = [](QTableView* grade) {
        QStringList t = titulos(grade->model());
        t.sort();
        return t;
    };
    QStringList anulacao{"Controle",
                         "Orgão",
                         "Função",
                         "SubFunção",
                         "Programa",
                         "Ação",
                         "Nat.Desp.",
                         "Fonte ",
                         "Valor Orçado R$",
                         "Valor Suplemetado R$",
                         "Valor Créd. Ext. R$",
                         "Valor Créd. Esp. R$",
                         "Valor Anulado R$",
                         "Valor Emp. (mês) R$",
                         "Valor Emp.(até mês ant.) R$",
                         "Valor Recebido R$",
                         "Valor Cedido R$"};
    QStringList suplementacao{"Controle", "Orgão",     "Função", "SubFunção",         "Programa",
                              "Ação",     "Nat.Desp.", "Fonte ", "Valor Recebido R$", "Valor Cedido R$"};
    anulacao.sort();
    suplementacao.sort();
    EXPECT_EQ(mostrados(achar<QTableView>(&form, "DBGridAnulacao")), anulacao);
    EXPECT_EQ(mostrados(achar<QTableView>(&form, "DBGridSuplementacao")), suplementacao);
    EXPECT_EQ(achar<QLabel>(&form, "lbSaldo")->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(achar<QLabel>(&form, "lbDestino")->text(), QStringLiteral("02001-04-122-0002-2001-3390300000-002"));
    digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("400,00"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("18012021"));
    ui.yes();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREMANEJAMENTO")).asInt(), 2);
    EXPECT_EQ(achar<QLabel>(&form, "lbTotal")->text(),
              QStringLiteral("Total do Remanejado nesta Competência - R$ 400,00"));
    // The list: the two lines under the table's titles, the nature dotted; the
    // year, competência, operator and registration date stay out of sight.
    auto* grade = achar<QTableView>(&form, "DBGrid1");
    const QStringList lista = titulos(grade->model());
    EXPECT_EQ(lista, (QStringList{"Código", "Tipo", "Órgão", "Função", "Sub Função", "Programa", "Ação",
                                  "Natureza da Despesa", "Fonte", "Valor", "Data da Operação", "Nº Ofício"}))
        << lista.join('|').toStdString();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(0, int(lista.indexOf(QStringLiteral("Natureza da Despesa")))).data().toString(),
              QStringLiteral("3.3.90.30.00.00"));
}

// F2, from the list as from an entry, or its button, starts the desktop's
// calculator in both reallocation windows; without one, a message says what
// to install.
TEST_F(JanelasDecreto, F2StartsTheCalculatorInTheReallocationWindows)
{
    for (const bool entreElementos : {false, true}) {
        SCOPED_TRACE(entreElementos);
        ScriptedInteraction ui;
        TFrmRemanejamentoRecursos form(entreElementos);
        form.show();
        {
            CalculadoraFalsa calculadora({"galculator"});
            QTest::keyClick(&form, Qt::Key_F2);
            EXPECT_EQ(calculadora.iniciada("galculator"), QStringLiteral("0"));
            QFile::remove(calculadora.caminho("galculator") + QStringLiteral(".iniciado"));
            achar<QPushButton>(&form, "btnIncluir")->click();
            QTest::keyClick(achar<QLineEdit>(&form, "EditAcao"), Qt::Key_F2);
            EXPECT_EQ(calculadora.iniciada("galculator"), QStringLiteral("0"));
            QFile::remove(calculadora.caminho("galculator") + QStringLiteral(".iniciado"));
            achar<QPushButton>(&form, "btnCalculadora")->click();
            EXPECT_EQ(calculadora.iniciada("galculator"), QStringLiteral("0"));
            EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
        }
        CalculadoraFalsa nenhuma;
        QTest::keyClick(achar<QLineEdit>(&form, "EditAcao"), Qt::Key_F2);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().front().startsWith(QStringLiteral("Nenhuma calculadora está instalada")));
    }
}

// A reallocation to another source of the same nature ("Conforme DOTAÇÃO de
// ANULAÇÃO"): the source controls wait for the option; the list offers the
// active sources of the version as "code - description"; a typed source it
// does not offer (no active source of the version) shows none in the list,
// is refused and opens nothing; one picked in the list with the keyboard
// fills the edit, opens the target appropriation and receives the amount.
TEST_F(JanelasDecreto, AReallocationToAnotherSourceTakesOneTheListOffers)
{
    const QString outra =
        banco()
            .value(QStringLiteral("select first 1 CODIGO from TBFONTE where ATIVA = 'S' and VERSAO = 2 and CODIGO not "
                                  "in ('001', '002') order by CODIGO"))
            .asString()
            .trimmed();
    ASSERT_FALSE(outra.isEmpty());
    ScriptedInteraction ui;
    TFrmRemanejamentoRecursos form(false);
    form.show();
    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditAcao"), QStringLiteral("2001"));
    achar<QPushButton>(&form, "btnAcao")->click();
    ASSERT_EQ(achar<QLabel>(&form, "lbSaldo")->text(), QStringLiteral("1.000,00"));
    auto* fonte = achar<QLineEdit>(&form, "EditFonte");
    auto* lista = achar<QComboBox>(&form, "LookupFonte");
    EXPECT_FALSE(fonte->isEnabled() || lista->isEnabled());
    digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("400,00"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("18012021"));
    achar<QRadioButton>(&form, "rbConformeAnulacao")->click();
    ASSERT_TRUE(fonte->isEnabled() && lista->isEnabled());
    QStringList oferecidas;
    for (int i = 0; i < lista->count(); ++i)
        oferecidas << lista->itemText(i);
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("001 - RECURSOS ORDINARIOS"))) << oferecidas.join('|').toStdString();
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("002 - SAUDE"))) << oferecidas.join('|').toStdString();
    const auto ficha = [](const QString& f) {
        return banco()
            .value(QStringLiteral("select count(*) from TBLOADESPESAS where ACAO = '2001' and NDESP = '3390300000' "
                                  "and FONTE = :f"),
                   {{"f", f}})
            .asInt();
    };
    digitar(fonte, QStringLiteral("999"));
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_TRUE(lista->currentText().isEmpty());
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgTodosCampos});
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREMANEJAMENTO")).asInt(), 0);
    EXPECT_EQ(ficha(QStringLiteral("999")), 0);

    // Picked in the list with the keyboard: the edit follows each line.
    ui.clear();
    lista->setFocus();
    const auto descerAte = [lista](const QString& codigo) {
        while (!lista->currentText().startsWith(codigo + QStringLiteral(" - ")) &&
               lista->currentIndex() + 1 < lista->count())
            QTest::keyClick(lista, Qt::Key_Down);
    };
    descerAte(QStringLiteral("002"));
    EXPECT_EQ(fonte->text(), QStringLiteral("002"));
    descerAte(outra);
    EXPECT_EQ(fonte->text(), outra);
    ui.yes();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(ficha(outra), 1);
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select VL_REMANDEB from TBLOADESPESAS where ACAO = '2001' and NDESP = "
                                        "'3390300000' and FONTE = :f"),
                         {{"f", outra}})
                  .asCurrency(),
              dinheiro("400.00"));
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBREMANEJAMENTO where FONTE = :f and TIPO = 'S' "
                                        "and VALOR = 400"),
                         {{"f", outra}})
                  .asInt(),
              1);
}

// A transfer between elements to a new target ("Adicionar"): marking it
// offers the natures of the annulled one's modality and another element and
// the active sources, the first of each to start with; a typed nature of
// the annulled element, of another modality or not registered, or a typed
// source outside the sources, is refused and opens nothing; a nature chosen in the list
// opens the target and receives the amount.
TEST_F(JanelasDecreto, ATransferToANewTargetTakesANatureAndSourceTheListsOffer)
{
    // Natures of the registry: two other elements of the modality, a
    // sub-nature of the annulled element and one of another modality.
    for (const char* n : {"3390390000", "3390360000", "3390300100", "4490520000"})
        banco().execute(
            QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values (:c, 'NATUREZA') matching (CODIGO)"),
            {{"c", QString::fromLatin1(n)}});
    // Another element of the action, so the supplementation list has a row.
    banco().execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000001', '02001', '04', '122', "
                       "'0002', '2001', '3390390000', '001', 0, 0, 'N', 'F', '2021', 3)"));
    const auto primeiro = [](const char* sql) { return banco().value(QString::fromLatin1(sql)).asString().trimmed(); };
    const QString primeiraNatureza = primeiro("select first 1 CODIGO from TBNDESP where substring(CODIGO from 1 for 4) "
                                              "= '3390' and substring(CODIGO from 5 for 2) <> '30' order by CODIGO");
    const QString primeiraFonte =
        primeiro("select first 1 CODIGO from TBFONTE where ATIVA = 'S' and VERSAO = 2 order by CODIGO");
    const QString nova = QStringLiteral("3390360000");
    ASSERT_FALSE(primeiraNatureza.isEmpty() || primeiraFonte.isEmpty());
    ASSERT_EQ(primeiro("select count(*) from TBNDESP where CODIGO = '3390990099'"), QStringLiteral("0"));
    ScriptedInteraction ui;
    TFrmRemanejamentoRecursos form(true);
    form.show();
    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditOficio"), QStringLiteral("0001"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("18012021"));
    digitar(achar<QLineEdit>(&form, "EditAcao"), QStringLiteral("2001"));
    achar<QPushButton>(&form, "btnAcao")->click();
    ASSERT_EQ(achar<QLabel>(&form, "lbSaldo")->text(), QStringLiteral("1.000,00"));
    digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("100,00"));
    achar<QCheckBox>(&form, "cbAdicionar")->click();
    auto* ndesp = achar<QLineEdit>(&form, "EditNDesp");
    auto* fonte = achar<QLineEdit>(&form, "EditFonte");
    auto* naturezas = achar<QComboBox>(&form, "LookupNDesp");
    ASSERT_TRUE(ndesp->isEnabled() && fonte->isEnabled() && naturezas->isEnabled());
    EXPECT_EQ(ndesp->text(), primeiraNatureza);
    EXPECT_EQ(fonte->text(), primeiraFonte);
    EXPECT_TRUE(naturezas->currentText().startsWith(primeiraNatureza + QStringLiteral(" - ")));
    const auto fichas = [] { return banco().value(QStringLiteral("select count(*) from TBLOADESPESAS")).asInt(); };
    const int antes = fichas();

    const struct {
        QString ndesp, fonte;
    } recusados[] = {{QStringLiteral("3390300100"), primeiraFonte},
                     {QStringLiteral("4490520000"), primeiraFonte},
                     {QStringLiteral("3390990099"), primeiraFonte},
                     {primeiraNatureza, QStringLiteral("999")}};
    for (const auto& c : recusados) {
        ui.clear();
        digitar(ndesp, c.ndesp);
        digitar(fonte, c.fonte);
        achar<QPushButton>(&form, "btnGravar")->click();
        EXPECT_EQ(ui.messages(), QStringList{kMsgTodosCampos}) << c.ndesp.toStdString() << '/' << c.fonte.toStdString();
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREMANEJAMENTO")).asInt(), 0);
        EXPECT_EQ(fichas(), antes) << c.ndesp.toStdString() << '/' << c.fonte.toStdString();
    }

    ui.clear();
    digitar(fonte, primeiraFonte);
    int item = -1;
    for (int i = 0; i < naturezas->count(); ++i)
        if (naturezas->itemText(i).startsWith(nova + QStringLiteral(" - ")))
            item = i;
    ASSERT_GE(item, 0);
    naturezas->setCurrentIndex(item);
    emit naturezas->activated(item);
    EXPECT_EQ(ndesp->text(), nova);
    ui.yes();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(fichas(), antes + 1);
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select VL_REMANDEB from TBLOADESPESAS where ACAO = '2001' and NDESP = :n "
                                        "and FONTE = :f and coalesce(VL_LEIATUAL, 0) = 0"),
                         {{"n", nova}, {"f", primeiraFonte}})
                  .asCurrency(),
              dinheiro("100.00"));
}

// The transfer between elements: "Nº Ofício", "Data", "Valor R$" from the top,
// and Enter from a new letter number goes to its date, then to the amount;
// a number already used this month gives its date, and Enter skips to the
// amount.
TEST_F(JanelasDecreto, TheTransferTakesTheLetterItsDateAndThenTheAmount)
{
    ScriptedInteraction ui;
    TFrmRemanejamentoRecursos form(true);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    achar<QPushButton>(&form, "btnIncluir")->click();
    auto* oficio = achar<QLineEdit>(&form, "EditOficio");
    auto* data = achar<QLineEdit>(&form, "EditData");
    auto* valor = achar<QLineEdit>(&form, "EditValor");
    const auto y = [&](QWidget* w) { return w->mapTo(&form, QPoint(0, 0)).y(); };
    EXPECT_LT(y(oficio), y(data));
    EXPECT_LT(y(data), y(valor));

    oficio->setFocus();
    QTest::keyClicks(oficio, QStringLiteral("0007"));
    QTest::keyClick(oficio, Qt::Key_Return);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
    ASSERT_TRUE(data->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), data);
    QTest::keyClicks(data, QStringLiteral("18012021"));
    QTest::keyClick(data, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), valor);

    // A letter of this month already saved: its date, and on to the amount.
    banco().execute(QStringLiteral(
        "insert into TBREMANEJAMENTO (CODIGO, TIPO, OFICIO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
        "ANO, VALOR, DATA, MMAA, DATACAD, OPERADOR) values (90, 'S', '0008', '02001', '04', '122', '0002', '2001', "
        "'3390300000', '001', '2021', 10, '2021-01-20', '012021', '2021-01-20', 'X')"));
    oficio->setFocus();
    oficio->selectAll();
    QTest::keyClicks(oficio, QStringLiteral("0008"));
    QTest::keyClick(oficio, Qt::Key_Return);
    EXPECT_FALSE(data->isEnabled());
    EXPECT_EQ(data->text(), QStringLiteral("20/01/2021"));
    EXPECT_EQ(QApplication::focusWidget(), valor);
}

// Escape over a decree line being typed asks before dropping it, as the
// windows of a record ask: No keeps the window and the line, Yes closes it.
// The list, the lines only looked at (their order changed) and a line saved
// or cancelled close at once.
TEST_F(JanelasDecreto, EscapeOverALineBeingTypedAsksBeforeDroppingIt)
{
    const auto digitarLinha = [](TFrmDecreto& f) {
        achar<QPushButton>(&f, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&f, "EditNumero"), QStringLiteral("0001"));
        digitar(achar<QLineEdit>(&f, "EditData"), QStringLiteral("15012021"));
        digitar(achar<QLineEdit>(&f, "EditCodigoReduzido"), QStringLiteral("1"));
        digitar(achar<QLineEdit>(&f, "EditValor"), QStringLiteral("100,00"));
    };
    struct Caso {
        const char* nome;
        std::function<void(TFrmDecreto&, ScriptedInteraction&)> preparar;
        bool pergunta;
    };
    const std::vector<Caso> casos = {
        {"na lista", [](TFrmDecreto&, ScriptedInteraction&) {}, false},
        {"linha digitada", [&](TFrmDecreto& f, ScriptedInteraction&) { digitarLinha(f); }, true},
        {"linha cancelada",
         [&](TFrmDecreto& f, ScriptedInteraction&) {
             digitarLinha(f);
             achar<QPushButton>(&f, "btnCancelar")->click();
         },
         false},
        {"linha gravada, a ordem escolhida",
         [&](TFrmDecreto& f, ScriptedInteraction& ui) {
             digitarLinha(f);
             ui.yes();
             achar<QPushButton>(&f, "btnGravar")->click();
             ui.clear();
             auto* ordem = achar<QComboBox>(&f, "cbOrdem");
             ordem->setCurrentIndex(4);
             emit ordem->activated(4);
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBDECRETO"));
        ScriptedInteraction ui;
        TFrmDecreto form;
        form.show();
        c.preparar(form, ui);
        QWidget* foco = form.focusWidget() ? form.focusWidget() : &form;
        if (c.pergunta) {
            ui.no();
            QTest::keyClick(foco, Qt::Key_Escape);
            EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
            EXPECT_TRUE(ui.shown().back().defaultNo);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(achar<QLineEdit>(&form, "EditNumero")->text(), QStringLiteral("0001"));
            ui.clear();
            ui.yes();
            QTest::keyClick(foco, Qt::Key_Escape);
            EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
            EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBDECRETO")).asInteger(), 0);
        } else {
            QTest::keyClick(foco, Qt::Key_Escape);
            EXPECT_EQ(ui.questions(), QStringList{});
        }
        EXPECT_FALSE(form.isVisible());
    }
}

// A supplementary line covered by surplus, excess or a credit operation,
// saved through the window: "&Alterar" and "&Gravar" with no key touched
// (the cursor leaving "Valor R$" for the button) keep its cover and move
// nothing. A new value asks the cover again: the sources are emptied, the
// save is refused until they make the value up, and nothing is moved to
// annulment behind the operator's back.
TEST_F(JanelasDecreto, TheCoverStaysWhileTheValueDoes)
{
    banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
    banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA, VL_SUPERAVITI) values ('2021', 10000)"));
    const auto linha = [] {
        return banco()
            .value(QStringLiteral("select VALOR || '|' || VALOR_SF || '|' || VALOR_EA || '|' || VALOR_AD || '|' || "
                                  "VALOR_OC || '|' || (select VL_SUP from TBLOADESPESAS where SEQUENCIA = 1) from "
                                  "TBDECRETO"))
            .asString();
    };
    const struct {
        const char* fonte;
        const char* antes; // VALOR|SF|EA|AD|OC|VL_SUP
        const char* depois;
    } casos[] = {
        {"EditSF", "2100.00|2100.00|0.00|0.00|0.00|2100.00", "2500.00|2500.00|0.00|0.00|0.00|2500.00"},
        {"EditEA", "2100.00|0.00|2100.00|0.00|0.00|2100.00", "2500.00|0.00|2500.00|0.00|0.00|2500.00"},
        {"EditOC", "2100.00|0.00|0.00|0.00|2100.00|2100.00", "2500.00|0.00|0.00|0.00|2500.00|2500.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fonte);
        banco().execute(QStringLiteral("delete from TBDECRETO"));
        banco().execute(QStringLiteral("update TBLOADESPESAS set VL_SUP = 0"));
        ScriptedInteraction ui;
        TFrmDecreto form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        achar<QPushButton>(&form, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0001"));
        digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
        digitar(achar<QLineEdit>(&form, "EditCodigoReduzido"), QStringLiteral("1"));
        auto* valor = achar<QLineEdit>(&form, "EditValor");
        digitar(valor, QStringLiteral("2100,00"));
        digitar(achar<QLineEdit>(&form, c.fonte), QStringLiteral("2100,00"));
        digitar(achar<QLineEdit>(&form, "EditAD"), QStringLiteral("0"));
        auto* gravar = achar<QPushButton>(&form, "btnGravar");
        ui.yes();
        gravar->click();
        ASSERT_EQ(linha(), QString::fromLatin1(c.antes)) << ui.messages().join('|').toStdString();

        // Unchanged: the cursor goes from "Valor R$" to "&Gravar" by the mouse.
        auto* alterar = achar<QPushButton>(&form, "btnAlterar");
        alterar->click();
        ASSERT_EQ(QApplication::focusWidget(), valor);
        ui.yes();
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
        EXPECT_EQ(linha(), QString::fromLatin1(c.antes));

        // A new value: the cover is asked again.
        ui.clear();
        alterar->click();
        digitar(valor, QStringLiteral("2500,00"));
        for (const char* fonte : {"EditSF", "EditEA", "EditAD", "EditOC"})
            EXPECT_EQ(achar<QLineEdit>(&form, fonte)->text(), QStringLiteral("0,00")) << fonte;
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(ui.messages(), QStringList{kMsgOrigemIncorreta});
        EXPECT_EQ(linha(), QString::fromLatin1(c.antes));
        ui.clear();
        digitar(achar<QLineEdit>(&form, c.fonte), QStringLiteral("2500,00"));
        ui.yes();
        gravar->click();
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
        EXPECT_EQ(linha(), QString::fromLatin1(c.depois));
    }
}

// "&Voltar" over a line being typed asks as Escape does, and Enter there
// (the question's default) keeps the line in the panel; "Sim" drops it and
// goes back to the decrees. Nothing typed, it goes back without a word.
TEST_F(JanelasDecreto, TheWayBackAsksBeforeDroppingALine)
{
    ScriptedInteraction ui;
    TFrmDecreto form;
    form.show();
    auto* voltar = achar<QPushButton>(&form, "btnVoltar");
    auto* paginas = achar<QTabWidget>(&form, "PageControl1");
    achar<QPushButton>(&form, "btnIncluir")->click();
    voltar->click();
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(paginas->currentIndex(), 0);

    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0001"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
    digitar(achar<QLineEdit>(&form, "EditCodigoReduzido"), QStringLiteral("1"));
    digitar(achar<QLineEdit>(&form, "EditValor"), QStringLiteral("100,00"));
    ui.no();
    voltar->click();
    EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
    EXPECT_TRUE(ui.shown().back().defaultNo);
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_TRUE(achar<QPushButton>(&form, "btnGravar")->isEnabled());
    EXPECT_EQ(achar<QLineEdit>(&form, "EditValor")->text(), QStringLiteral("100,00"));
    ui.clear();
    ui.yes();
    voltar->click();
    EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBDECRETO")).asInteger(), 0);
}

// Escape over a "Número" or a "Data" the field refuses, the questions shown
// as real dialogs: the discard question comes alone, without the field's
// warning over it; the field is checked when the operator leaves it.
TEST_F(JanelasDecreto, EscapeOverARefusedFieldShowsOneDialogAtATime)
{
    const struct {
        const char* campo;
        const char* digitado;
        QString aviso;
    } casos[] = {
        {"EditNumero", "0000", kMsgNumeroDecretoZero},
        {"EditData", "15032021", kMsgDataDecretoCompetencia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        ScriptedInteraction roteiro;
        TFrmDecreto form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        achar<QPushButton>(&form, "btnIncluir")->click();
        auto* campo = achar<QLineEdit>(&form, c.campo);
        if (campo->objectName() == u"EditData") {
            digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0001"));
            campo->setFocus();
        }
        ASSERT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
        const QString digitado = campo->text();

        QtInteraction dialogos;
        setInteraction(&dialogos);
        QStringList vistas; // each dialog's text, and how many were open with it
        QTimer relogio;
        int esperas = 0;
        QObject::connect(&relogio, &QTimer::timeout, [&vistas, &esperas] {
            // A dialog answered once it has taken the window's place, as a
            // hand would (or after a while, so a test that fails does not hang).
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible() || (QApplication::activeWindow() != caixa && ++esperas < 25))
                return;
            esperas = 0;
            int abertas = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                abertas += qobject_cast<QMessageBox*>(w) && w->isVisible();
            vistas << QStringLiteral("%1 (%2)").arg(caixa->text()).arg(abertas);
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        relogio.start(20);
        QTest::keyClick(campo, Qt::Key_Escape);
        relogio.stop();
        setInteraction(&roteiro);
        EXPECT_EQ(vistas, QStringList{kMsgDescartarAlteracoes + QStringLiteral(" (1)")})
            << vistas.join(u'|').toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(campo->text(), digitado);

        // Back in the window (the offscreen screen has no window manager to
        // give it back the activation), leaving the field checks it.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClick(campo, Qt::Key_Tab);
        EXPECT_EQ(roteiro.messages(), QStringList{c.aviso});
    }
}

// The wheel turned over "Lei" while the cursor is in "Valor R$" leaves the
// law chosen; the line is saved under it.
TEST_F(JanelasDecreto, TheWheelOverTheLawChangesNothing)
{
    banco().execute(
        QStringLiteral("insert into TBLEIS (NUMERO, DATA, TIPO, DESCRICAO, DATACAD, VALOR, PERCENTUAL, OPERADOR) "
                       "values ('00022021', '2021-01-10', 3, 'CREDITO ESPECIAL', '2021-01-10', 0, 0, 'X')"));
    ScriptedInteraction ui;
    TFrmDecreto form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    achar<QPushButton>(&form, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&form, "EditNumero"), QStringLiteral("0001"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("15012021"));
    digitar(achar<QLineEdit>(&form, "EditCodigoReduzido"), QStringLiteral("1"));
    auto* valor = achar<QLineEdit>(&form, "EditValor");
    digitar(valor, QStringLiteral("100,00"));
    auto* lei = achar<QComboBox>(&form, "cbLei");
    ASSERT_EQ(lei->currentData().toString(), QStringLiteral("00012021"));
    ASSERT_EQ(QApplication::focusWidget(), valor);
    for (const int passo : {-120, 120, -120}) {
        const QPointF centro = QRectF(lei->rect()).center();
        QWheelEvent e(centro, QPointF(lei->mapToGlobal(centro.toPoint())), QPoint(), QPoint(0, passo), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lei, &e);
    }
    EXPECT_EQ(lei->currentData().toString(), QStringLiteral("00012021"));
    ui.yes();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_EQ(banco().value(QStringLiteral("select LEI from TBDECRETO")).asString(), QStringLiteral("00012021"));
}

} // namespace

} // namespace tavrin::test
