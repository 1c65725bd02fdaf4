// The floating-debt register: the import's rows from the restos a pagar and
// the year's commitments, its one transaction (a failure keeps the earlier
// rows, two connections leave one set), and the window driven offscreen:
// the import's question, the save refusals and the search by year.
#include "DividaTeste.h"
#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"

#include "core/Mensagens.h"
#include "db/DbError.h"
#include "shell/Bancos.h"
#include "statements/divida/DividaRP.h"
#include "shell/forms/TFrmPrincipal.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"
#include "statements/divida/forms/TFrmDividaRP.h"

#include "kit/forms/GradeDataset.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

namespace tavrin::test {

namespace {

class DividaRP : public DividaTeste {
protected:
    void SetUp() override
    {
        DividaTeste::SetUp();
        // 201001: restos of 2020 (processed 100, not processed 50) with payments, a reversal and cancellations;
        // 2018 with nothing left. 301001: 2019 whose not-processed total is negative.
        restos(1, QStringLiteral("2020"), QStringLiteral("02001"), QStringLiteral("100.00"), QStringLiteral("50.00"));
        restos(3, QStringLiteral("2018"), QStringLiteral("02001"), QStringLiteral("0.00"), QStringLiteral("0.00"));
        restos(2, QStringLiteral("2019"), QStringLiteral("03001"), QStringLiteral("80.00"), QStringLiteral("-30.00"));
        pagamentoRestos(101, 1, 1, QStringLiteral("2020"), QStringLiteral("20.00"), QStringLiteral("5.00"));
        pagamentoRestos(102, 2, 1, QStringLiteral("2020"), QStringLiteral("3.00"), QStringLiteral("0.00"));
        cancelamentoRestos(1, 1, QStringLiteral("2020"), QStringLiteral("S"), QStringLiteral("7.00"));
        cancelamentoRestos(2, 1, QStringLiteral("2020"), QStringLiteral("N"), QStringLiteral("4.00"));
        // The year: committed 500 less 50 annulled, liquidated 300 less 20 reversed, paid 200 less 10 reversed.
        empenho(10, QStringLiteral("500.00"), QStringLiteral("032021"));
        anulacao(1, 10, QStringLiteral("50.00"), QStringLiteral("062021"));
        liquidacao(1, 10, QStringLiteral("300.00"), QStringLiteral("032021"));
        banco().execute(QStringLiteral("update TBLIQUIDACAO set PARCELA = 1"));
        estornoLiquidacao(1, 10, QStringLiteral("20.00"), QStringLiteral("042021"));
        Caixa pago;
        pago.codigo = 201;
        pago.rd = 2;
        pago.nemp = 10;
        pago.vlEmp = QStringLiteral("200.00");
        caixa(pago);
        pago.codigo = 202;
        pago.tpLancamento = 2;
        pago.vlEmp = QStringLiteral("10.00");
        caixa(pago);
    }
    static QStringList esperadas()
    {
        return {QStringLiteral("2021|N|201001|0.00|170.00|0.00|0.00"),
                QStringLiteral("2021|S|201001|0.00|90.00|0.00|0.00"),
                QStringLiteral("2021|N|301001|0.00|0.00|0.00|0.00"),
                QStringLiteral("2021|S|301001|0.00|0.00|0.00|0.00"),
                QStringLiteral("2021|N|401001|0.00|0.00|0.00|0.00"),
                QStringLiteral("2021|S|401001|0.00|0.00|0.00|0.00"),
                QStringLiteral("2020|N|201001|50.00|0.00|5.00|4.00"),
                QStringLiteral("2020|S|201001|100.00|0.00|17.00|7.00"),
                QStringLiteral("2019|S|301001|50.00|0.00|0.00|0.00")};
    }
    template <class T>
    static T* achar(QWidget& w, const char* nome)
    {
        T* r = w.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
};

} // namespace

TEST_F(DividaRP, TheImportWritesTheCarriedRestosAndEveryUnitsInscriptionsAndTwiceGivesTheSameRows)
{
    registro(QStringLiteral("201001"), QStringLiteral("2015"), QStringLiteral("S"), QStringLiteral("9.00"));
    EXPECT_EQ(ImportarDividaRP(banco(), QStringLiteral("2021")), 9);
    // The row typed by hand is gone; 2018 (both totals zero) gives no row; 2019 is netted into one processed row.
    EXPECT_EQ(linhasRegistro(), esperadas());
    EXPECT_EQ(ImportarDividaRP(banco(), QStringLiteral("2021")), 9);
    EXPECT_EQ(linhasRegistro(), esperadas());
}

TEST_F(DividaRP, AFailureAtTheThirdInsertLeavesTheEarlierRows)
{
    registro(QStringLiteral("201001"), QStringLiteral("2015"), QStringLiteral("S"), QStringLiteral("9.00"));
    const QStringList antes = linhasRegistro();
    int tentativas = 0;
    EXPECT_THROW(ImportarDividaRP(banco(), QStringLiteral("2021"),
                                  [&](int n) {
                                      if (n == 3) {
                                          ++tentativas;
                                          throw std::runtime_error("falha simulada");
                                      }
                                  }),
                 std::runtime_error);
    EXPECT_EQ(tentativas, 1);
    EXPECT_EQ(linhasRegistro(), antes);
}

TEST_F(DividaRP, TwoConnectionsImportingTogetherLeaveOneSet)
{
    registro(QStringLiteral("201001"), QStringLiteral("2015"), QStringLiteral("S"), QStringLiteral("9.00"));
    db::Database outra;
    outra.connect(caminhoBanco());
    std::atomic<bool> comecar{false};
    bool esperou = false;
    std::thread segunda;
    int primeira = 0;
    QString falhaSegunda;
    // The first import stops inside its transaction, after its delete, while the second one runs.
    primeira = ImportarDividaRP(banco(), QStringLiteral("2021"), [&](int n) {
        if (n == 1 && !comecar.exchange(true)) {
            segunda = std::thread([&] {
                try {
                    ImportarDividaRP(outra, QStringLiteral("2021"));
                } catch (const std::exception& e) {
                    falhaSegunda = QString::fromUtf8(e.what());
                }
            });
            esperou = esperarOutraConexao(banco(), QStringLiteral("delete from TBDIVIDARP"));
        }
    });
    segunda.join();
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(falhaSegunda.isEmpty()) << falhaSegunda.toStdString();
    EXPECT_EQ(primeira, 9);
    EXPECT_EQ(linhasRegistro(), esperadas());
    outra.disconnect();
}

TEST_F(DividaRP, TheWindowImportsOnlyAfterSimAndRefusesBadSaves)
{
    ScriptedInteraction ui;
    registro(QStringLiteral("201001"), QStringLiteral("2015"), QStringLiteral("S"), QStringLiteral("9.00"));
    TFrmDividaRP f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Dívida Flutuante de Restos a Pagar");
    EXPECT_EQ(f.abas()->tabText(0), "Dívida de Restos a Pagar");
    EXPECT_EQ(f.grade()->model()->headerData(2, Qt::Horizontal).toString(), "Exerc. Anterior");

    // "Não" changes nothing.
    ui.no();
    QPushButton* importar = f.botao(QStringLiteral("SpeedButton1"));
    ASSERT_NE(importar, nullptr);
    EXPECT_EQ(importar->text(), "Importar Informaçõe");
    importar->click();
    EXPECT_EQ(ui.questions(), QStringList{kMsgImportarDividaRP});
    EXPECT_EQ(linhasRegistro(), QStringList{QStringLiteral("2015|S|201001|9.00|0.00|0.00|0.00")});
    ui.yes();
    importar->click();
    EXPECT_EQ(linhasRegistro(), esperadas());
    EXPECT_EQ(f.registro().dados().recordCount(), 9);

    // The search by year.
    auto* busca = achar<QLineEdit>(f, "edBuscaCodigo");
    QTest::keyClicks(busca, "2019");
    achar<QAbstractButton>(f, "btnBuscaCodigo")->click();
    EXPECT_EQ(f.registro().texto("ANO"), "2019");
    busca->clear();
    QTest::keyClicks(busca, "2017");
    achar<QAbstractButton>(f, "btnBuscaCodigo")->click();
    EXPECT_EQ(ui.messages().back(), kMsgAnoDividaRPNaoCadastrado);

    // A new row starts with zeros and "Não"; letters in the year do nothing; three digits are refused.
    f.botao(QStringLiteral("btnIncluir"))->click();
    EXPECT_TRUE(f.abas()->isTabVisible(1));
    EXPECT_EQ(f.registro().texto("PROCESSADO"), "N");
    EXPECT_EQ(f.registro().valor("VL_ABERTURA").asCurrency(), Currency());
    auto* ano = qobject_cast<QLineEdit*>(f.entrada(QStringLiteral("ANO")));
    ASSERT_NE(ano, nullptr);
    QTest::keyClicks(ano, "2a0b2");
    EXPECT_EQ(ano->text(), "202");
    f.registro().definir(QStringLiteral("UND_GESTORA"), QStringLiteral("301001"));
    f.botao(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(ui.messages().back(), kMsgInformacoesInvalidas);
    EXPECT_TRUE(f.abas()->isTabVisible(1));

    // The same unit, year and kind as a row already there.
    ano->clear();
    QTest::keyClicks(ano, "2019");
    f.registro().definir(QStringLiteral("PROCESSADO"), QStringLiteral("S"));
    ASSERT_EQ(f.registro().texto("UND_GESTORA"), "301001");
    ASSERT_FALSE(f.registro().valor("VL_PAGAMENTO").isNull());
    ui.yes();
    f.botao(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(ui.messages().back(), kMsgDividaRPJaCadastrada);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDIVIDARP")), 9);

    // Another year saves.
    ano->clear();
    QTest::keyClicks(ano, "2016");
    f.registro().definir(QStringLiteral("VL_ABERTURA"), dinheiro(QStringLiteral("12.50")));
    ui.yes();
    f.botao(QStringLiteral("btnGravar"))->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDIVIDARP where ANO = '2016' and UND_GESTORA = "
                                    "'301001' and PROCESSADO = 'S' and VL_ABERTURA = 12.50")),
              1);

    // Altered into the key of another row: the duplicate text, nothing written.
    registro(QStringLiteral("201001"), QStringLiteral("2016"), QStringLiteral("N"), QStringLiteral("1.00"));
    f.registro().recarregar();
    ASSERT_TRUE(f.registro().localizar(QStringLiteral("2016")));
    ASSERT_EQ(f.registro().texto("UND_GESTORA"), "201001");
    f.botao(QStringLiteral("btnAlterar"))->click();
    f.registro().definir(QStringLiteral("UND_GESTORA"), QStringLiteral("301001"));
    f.registro().definir(QStringLiteral("PROCESSADO"), QStringLiteral("S"));
    ui.yes();
    f.botao(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(ui.messages().back(), kMsgDividaRPJaCadastrada);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDIVIDARP where ANO = '2016' and UND_GESTORA = "
                                    "'201001' and PROCESSADO = 'N'")),
              1);
    f.botao(QStringLiteral("btnSairManutencao"))->click();
    f.reject();
}

TEST_F(DividaRP, TheAnnualBalanceOpensTheRegisterWhichIsRegisteredByItsClassName)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasDividaRP(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmDividaRP")));

    TFrmBalancoAnual balanco;
    ASSERT_TRUE(balanco.registroDividaRP);
    QString aberta;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TFrmDividaRP*>(QApplication::activeModalWidget())) {
            aberta = w->windowTitle();
            w->reject();
        }
    });
    balanco.registroDividaRP();
    EXPECT_EQ(aberta, kCaptionDividaRP);
}

} // namespace tavrin::test
