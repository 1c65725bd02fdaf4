// The restos-a-pagar windows driven through their controls, offscreen, on
// the 2021 fixture: commitment 100 of 2020 (órgão 02001, work group 1) with
// 500,00 liquidated before the year, bank account 10, the restos accounts 51
// (of 2020) and 52 (of 2019) beside the extra-budget account 50, and the
// ISS withholding account 60 of the managing unit.
#include "BancoTeste.h"

#include "ControlesTeste.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"
#include "core/Mensagens.h"
#include "execution/TelaExecucao.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditDinheiro.h"
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"
#include "treasury/forms/TFrmLiquidacao_RP.h"
#include "treasury/RetencoesPagamento.h"
#include "shell/Selecao.h"
#include "shell/forms/TFrmPesquisaGeral.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace tavrin::test {

namespace {

class JanelasRestos : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        for (const char* t : {"TBLIQUIDACAO_RP", "TBCANCEL_RESTOS"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        // Bank account 10 pays from fonte 100 (its "Fontes Ultilizadas").
        banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 10"));
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '100', 'S')"));
        ctx().NivelAcesso = 1;
        ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().NomeOperador = QStringLiteral("OPERADOR");
        ctx().BloquearSaldo = QStringLiteral("N");
        ctx().VersaoFonte = QStringLiteral("1");
        ctx().TituloEstado = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");
        banco().execute(QStringLiteral(
            "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
            "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_PG_ANT, "
            "VALOR_LIQ_ANT, VALOR_CANC_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (100, '2020', '02001', '04', "
            "'122', '0002', '2001', '3390300000', '100', '006', '2020-06-10', '11222333000181', 'MATERIAL', '2', '0', "
            "'1', '122020', '2020-12-31', 1000, 0, 500, 0, 500, 500, '52998224725')"));
        banco().execute(QStringLiteral("update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (1, 'NOTA "
                                       "FISCAL', 'RN')"));
        // The liability accounts of the restos, each of its year, and a
        // withholding account the retention grid lists.
        const struct {
            int codigo, extra;
            const char *descricao, *anoRP, *tipo, *retencao;
        } contas[] = {{51, 4, "RESTOS A PAGAR 2020", "2020", "6", "0"},
                      {52, 5, "RESTOS A PAGAR 2019", "2019", "6", "0"},
                      {60, 1, "ISS RETIDO", nullptr, "5", "1"}};
        for (const auto& c : contas)
            banco().execute(
                QStringLiteral(
                    "update or insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, "
                    "TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                    "GRUPO_CONTA, ANO_RP, SAGRESREC) values (:codigo, '2222', :descricao, 'S', :extra, 'D', 'A', "
                    ":tipo, 0, '2021-01-01', :retencao, '012021', 0, '52998224725', 0, 1, :ano, :sagres) matching "
                    "(CODIGO)"),
                {{"codigo", c.codigo},
                 {"descricao", QString::fromLatin1(c.descricao)},
                 {"extra", c.extra},
                 {"tipo", QString::fromLatin1(c.tipo)},
                 {"retencao", QString::fromLatin1(c.retencao)},
                 {"ano", c.anoRP ? db::Value(QString::fromLatin1(c.anoRP)) : db::Value()},
                 {"sagres", c.codigo == 60 ? db::Value(QStringLiteral("10000016")) : db::Value()}});
        banco().execute(QStringLiteral("update or insert into TBRETENCAO_UG (PCONTAS, UND_GESTORA) values (60, "
                                       "'201001') matching (PCONTAS, UND_GESTORA)"));
    }

    // Paraíba, with its NF-e document type (2).
    static void emParaiba()
    {
        ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
        banco().execute(QStringLiteral("update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (2, 'NOTA "
                                       "FISCAL ELETRÔNICA (NF-e)', 'PB') matching (CODIGO, UF)"));
    }
};

// An NF-e key of `emitente` (its CNPJ): state and month, the issuer, then
// model, series, number, form, code and check digit.
QString chaveNFe(const char* emitente)
{
    return QStringLiteral("252101") + QString::fromLatin1(emitente) + QStringLiteral("550010000001231123456789");
}

// A key of 11.222.399/0001-50 against commitment 100's creditor.
const QString kMsgEmitenteDe399 = QStringLiteral("C.N.P.J. do credor da NF (11.222.399/0001-50) está divergente do "
                                                 "C.N.P.J. do credor de restos a pagar (11.222.333/0001-81)!");

TEST_F(JanelasRestos, LiquidationOpenedForACommitmentStartsOnItsNextParcelAndClosesAfterTheSave)
{
    ScriptedInteraction ui;
    TFrmLiquidacao_RP janela(100, QStringLiteral("2020"));
    janela.mostrarNota = {};
    EXPECT_EQ(achar<QLineEdit>(janela, "edtParcela")->text(), QStringLiteral("1"));
    EXPECT_EQ(achar<QLabel>(janela, "lbSaldo")->text(), QStringLiteral("500,00"));
    EXPECT_EQ(achar<QLineEdit>(janela, "edtEmpenhoRP")->text(), QStringLiteral("0000100"));
    // The document type is required (the save refuses a liquidation
    // without it), and marked so.
    EXPECT_EQ(legendaDoCampo(achar<QComboBox>(janela, "cbTipoNF")), QStringLiteral("Tipo Documento Fiscal*"));
    if (const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURAS"); !pasta.isEmpty())
        janela.grab().save(pasta + QStringLiteral("/liquidacao-rp.png"));
    digitar(janela, "edtValor", QStringLiteral("600,00"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgLiquidacaoRPSuperior + QStringLiteral("500,00")});
    digitar(janela, "edtData", QStringLiteral("20012021"));
    achar<QComboBox>(janela, "cbTipoNF")->setCurrentIndex(1);
    ui.clear();
    ui.yes().no();
    clicar(janela, "btnGravar");
    EXPECT_EQ(ui.messages(), QStringList{}) << ui.messages().join('|').toStdString();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select VALOR from TBLIQUIDACAO_RP where EMPENHO = 100 and PARCELA = 1"))
                  .asCurrency(),
              dinheiro(QStringLiteral("500.00")));
}

// In Paraíba an NF-e key left in the liquidation window is checked against
// the resto's creditor: a key issued by a company sharing only six of the
// eight digits of the creditor's root is refused naming both CNPJs and
// emptied; a key of the creditor's own branch stays.
TEST_F(JanelasRestos, AnNFeKeyOfAnotherCompanyIsRefusedOnLeavingItInParaiba)
{
    emParaiba();
    ScriptedInteraction ui;
    TFrmLiquidacao_RP janela(100, QStringLiteral("2020"));
    janela.mostrarNota = {};
    auto* tipo = achar<QComboBox>(janela, "cbTipoNF");
    ASSERT_GE(tipo->findData(2), 0);
    tipo->setCurrentIndex(tipo->findData(2));
    const struct {
        QString chave, mensagem;
    } casos[] = {
        {chaveNFe("11222399000150"), kMsgEmitenteDe399},
        {chaveNFe("11222333000272"), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave.toStdString());
        ASSERT_EQ(c.chave.size(), 44);
        ui.clear();
        digitar(janela, "edtChaveNFe", c.chave);
        EXPECT_EQ(ui.messages(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(achar<QLineEdit>(janela, "edtChaveNFe")->text(), c.mensagem.isEmpty() ? c.chave : QString());
    }
}

// The liquidation window opened for commitment 100 from the payment, on the
// screen and active, with the cursor where the window puts it.
std::unique_ptr<TFrmLiquidacao_RP> liquidacaoNaTela()
{
    auto janela = std::make_unique<TFrmLiquidacao_RP>(100, QStringLiteral("2020"));
    janela->mostrarNota = {};
    mostrarAtiva(*janela);
    return janela;
}

const QString kSqlLiquidacoes100 =
    QStringLiteral("select DATA || '|' || coalesce(DATANF, '') || '|' || VALOR || '|' || TIPO_NF || '|' || "
                   "coalesce(CHAVE_NFE, '') from TBLIQUIDACAO_RP where EMPENHO = 100 and ANO = '2020'");

// In Paraíba a key of another company typed and saved at once (Alt+G, the
// key never left) is refused at the save as leaving it would refuse it, and
// nothing is stored; the creditor's own branch then saves.
TEST_F(JanelasRestos, AnNFeKeyOfAnotherCompanySavedWithoutLeavingItIsRefusedInParaiba)
{
    emParaiba();
    ScriptedInteraction ui;
    auto tela = liquidacaoNaTela();
    TFrmLiquidacao_RP& janela = *tela;
    clicarNo(janela, "edtData");
    teclar(QStringLiteral("20012021"));
    auto* tipo = achar<QComboBox>(janela, "cbTipoNF");
    ASSERT_GE(tipo->findData(2), 0);
    tipo->setCurrentIndex(tipo->findData(2));
    clicarNo(janela, "edtChaveNFe");
    teclar(chaveNFe("11222399000150"));
    ui.clear();
    gravarPeloAtalho(ui);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgEmitenteDe399, kMsgInformacoesInvalidas}));
    EXPECT_EQ(ui.questions(), QStringList{});
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLIQUIDACAO_RP")).asInteger(), 0);
    EXPECT_TRUE(janela.isVisible());

    clicarNo(janela, "edtChaveNFe");
    teclar(chaveNFe("11222333000272"));
    ui.clear();
    ui.yes().no();
    gravarPeloAtalho(ui);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(banco().value(kSqlLiquidacoes100).asString(),
              QStringLiteral("2021-01-20||500.00|2|") + chaveNFe("11222333000272"));
}

// A date typed and saved at once (Alt+G, its field never left) is held to
// the rules of leaving it: the liquidation inside the competência 01/2021,
// the invoice not after the liquidation (20/01/2021) nor of a year before
// 2016. Each bound from both sides; a refused one stores nothing, an
// accepted one is stored as typed. The invoice's earlier-month warning
// belongs to leaving the field, not to the save.
TEST_F(JanelasRestos, DatesSavedWithoutLeavingTheirFieldsAreHeldToTheirRules)
{
    const struct {
        const char* data;
        const char* dataNF; // typed last when given
        QStringList mensagens;
        const char* gravada; // DATA|DATANF
    } casos[] = {
        {"31122020", nullptr, {kMsgDataNaCompetenciaRP + QStringLiteral("012021")}, nullptr},
        {"01012021", nullptr, {}, "2021-01-01|"},
        {"31012021", nullptr, {}, "2021-01-31|"},
        {"01022021", nullptr, {kMsgDataNaCompetenciaRP + QStringLiteral("012021")}, nullptr},
        {"20012021", "21012021", {kMsgNotaAposLiquidacaoRP}, nullptr},
        {"20012021", "20012021", {}, "2021-01-20|2021-01-20"},
        {"20012021", "31122015", {kMsgNotaAnoMinimoRP + QStringLiteral("2016")}, nullptr},
        {"20012021", "01012016", {}, "2021-01-20|2016-01-01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + (c.dataNF ? c.dataNF : ""));
        banco().execute(QStringLiteral("delete from TBLIQUIDACAO_RP"));
        ScriptedInteraction ui;
        auto tela = liquidacaoNaTela();
        TFrmLiquidacao_RP& janela = *tela;
        achar<QComboBox>(janela, "cbTipoNF")->setCurrentIndex(1);
        clicarNo(janela, "edtData");
        teclar(QString::fromLatin1(c.data));
        if (c.dataNF) {
            clicarNo(janela, "edtDataNF");
            teclar(QString::fromLatin1(c.dataNF));
        }
        ui.clear();
        if (c.gravada)
            ui.yes().no();
        gravarPeloAtalho(ui);
        if (c.gravada) {
            EXPECT_FALSE(janela.isVisible());
            EXPECT_EQ(ui.messages(), QStringList{});
            EXPECT_EQ(banco().value(kSqlLiquidacoes100).asString(),
                      QString::fromLatin1(c.gravada) + QStringLiteral("|500.00|1|"));
        } else {
            QStringList esperadas = c.mensagens;
            esperadas << kMsgInformacoesInvalidas;
            EXPECT_EQ(ui.messages(), esperadas);
            EXPECT_EQ(ui.questions(), QStringList{});
            EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLIQUIDACAO_RP")).asInteger(), 0);
        }
    }
}

// A liquidation date outside the competência is refused every time the
// operator leaves it, changed or not, and the cursor goes back; going to
// "&Cancelar" from it drops the liquidation without the message.
TEST_F(JanelasRestos, ALiquidationDateIsRefusedAtEveryLeavingButNotOnTheWayToCancel)
{
    ScriptedInteraction ui;
    auto tela = liquidacaoNaTela();
    TFrmLiquidacao_RP& janela = *tela;
    clicarNo(janela, "edtData");
    teclar(QStringLiteral("01022021"));
    for (int vez = 1; vez <= 2; ++vez) {
        ui.clear();
        tabular();
        EXPECT_EQ(ui.messages(), QStringList{kMsgDataNaCompetenciaRP + QStringLiteral("012021")}) << vez;
        EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtData")) << vez;
    }
    ui.clear();
    clicarNo(janela, "btnCancelar");
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLIQUIDACAO_RP")).asInteger(), 0);
}

// In Paraíba the key is checked when the NF-e type is picked after it: a key
// of another company typed under no type passes its field, and picking the
// NF-e type (by the keyboard, in the list) refuses and empties it.
TEST_F(JanelasRestos, PickingTheNFeTypeAfterTheKeyChecksTheKeyInParaiba)
{
    emParaiba();
    ScriptedInteraction ui;
    auto tela = liquidacaoNaTela();
    TFrmLiquidacao_RP& janela = *tela;
    clicarNo(janela, "edtChaveNFe");
    teclar(chaveNFe("11222399000150"));
    clicarNo(janela, "cbTipoNF");
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    auto* tipo = achar<QComboBox>(janela, "cbTipoNF");
    ASSERT_GE(tipo->findData(2), 1);
    while (tipo->currentData().toInt() != 2 && tipo->currentIndex() < tipo->count() - 1)
        QTest::keyClick(tipo, Qt::Key_Down);
    EXPECT_EQ(ui.messages(), QStringList{kMsgEmitenteDe399});
    EXPECT_EQ(achar<QLineEdit>(janela, "edtChaveNFe")->text(), QString());
}

// Commitment 100 loaded, the operator types 101 over its number and presses
// "&Gravar" without passing through the year: nothing is written on 100 (the
// commitment the window had loaded) nor on 101 unseen; the window loads 101,
// as leaving the year does, and the next save liquidates 101's balance.
TEST_F(JanelasRestos, CommitmentNumberChangedAfterLoadingIsLoadedBeforeAnythingIsSaved)
{
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_PG_ANT, "
        "VALOR_LIQ_ANT, VALOR_CANC_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (101, '2020', '02001', '04', "
        "'122', '0002', '2001', '3390300000', '100', '006', '2020-06-10', '11222333000181', 'MATERIAL', '2', '0', "
        "'1', '122020', '2020-12-31', 800, 0, 0, 0, 0, 800, '52998224725')"));
    ScriptedInteraction ui;
    TFrmLiquidacao_RP janela;
    janela.mostrarNota = {};
    mostrarAtiva(janela);
    clicarNo(janela, "btnIncluir");
    clicarNo(janela, "edtEmpenhoRP");
    teclar(QStringLiteral("100"));
    clicarNo(janela, "edtAnoRP");
    teclar(QStringLiteral("2020"));
    tabular();
    EXPECT_EQ(achar<QLabel>(janela, "lbSaldo")->text(), QStringLiteral("500,00"));
    clicarNo(janela, "edtData");
    teclar(QStringLiteral("20012021"));
    achar<QComboBox>(janela, "cbTipoNF")->setCurrentIndex(1);
    clicarNo(janela, "edtEmpenhoRP");
    teclar(QStringLiteral("101"));
    ui.clear();
    clicarNo(janela, "btnGravar");
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLIQUIDACAO_RP")).asInteger(), 0);
    EXPECT_EQ(achar<QLabel>(janela, "lbSaldo")->text(), QStringLiteral("800,00"));
    EXPECT_EQ(achar<QLineEdit>(janela, "edtEmpenhoRP")->text(), QStringLiteral("0000101"));
    ui.yes().no();
    clicarNo(janela, "btnGravar");
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select EMPENHO || '|' || ANO || '|' || PARCELA || '|' || VALOR from "
                                        "TBLIQUIDACAO_RP"))
                  .asString(),
              QStringLiteral("101|2020|1|800.00"))
        << ui.messages().join('|').toStdString();
}

// The loaded commitment's grid: its inscribed value beside each payment or
// reversal up to the competência (account, parcel, 1 payment / 2 reversal,
// amount, date), one line with empty cash columns when it has none.
QStringList linhasMovimentos(QWidget& janela)
{
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grdMovimentosRP"));
    QStringList r;
    if (!grade)
        return {QStringLiteral("sem grade")};
    for (int l = 0; l < grade->rowCount(); ++l) {
        QStringList c;
        for (int k = 0; k < 6; ++k)
            c << (grade->item(l, k) ? grade->item(l, k)->text() : QString());
        r << c.join(u'|');
    }
    return r;
}

TEST_F(JanelasRestos, PaymentAndItsReversalThroughTheWindow)
{
    ScriptedInteraction ui;
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    {
        TEXECaixaDespesaRestosAPagar janela;
        janela.incluir();
        digitar(janela, "edtNumEmpenho", QStringLiteral("100"));
        digitar(janela, "edtAnoEmpenho", QStringLiteral("2020"));
        EXPECT_EQ(achar<QLineEdit>(janela, "edtParcela")->text(), QStringLiteral("1"));
        EXPECT_EQ(achar<EditDinheiro>(janela, "edtValorBruto")->valorOuZero(), dinheiro(QStringLiteral("500.00")));
        EXPECT_EQ(linhasMovimentos(janela), QStringList{"1.000,00|||||"});
        digitar(janela, "edtParcela", QStringLiteral("1"));
        EXPECT_EQ(achar<QLineEdit>(janela, "edtDocumento")->text(), QStringLiteral("RP: 2020-0000100-01"));
        digitar(janela, "edtConta", QStringLiteral("10"));
        digitar(janela, "edtFonte", QStringLiteral("100"));
        digitar(janela, "edtContaRP", QStringLiteral("51"));
        digitar(janela, "edtValorBruto", QStringLiteral("300,00"));
        digitar(janela, "edtValorLiquido", QStringLiteral("300,00"));
        digitar(janela, "edtData", QStringLiteral("20012021"));
        digitar(janela, "edtDebAut", QStringLiteral("123"));
        ui.clear();
        ui.yes();
        janela.gravar();
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select count(*) from TBCAIXA where NEMP_RP = 100 and TPLANCAMENTO = "
                                            "1 and VL_PG_RPP = 300"))
                      .asInteger(),
                  1)
            << ui.messages().join('|').toStdString();

        // An alteration is held to the required fields too, and the refusal
        // names the field: a history must be longer than five characters,
        // its edges' blanks not counted.
        const struct {
            const char* historico;
            bool gravado;
        } historicos[] = {
            {"PAG", false}, {"PAGTO", false}, {"  PAGTO  ", false}, {"PAGTO2", true}, {"PAGAMENTO CORRIGIDO", true},
        };
        QString gravado = historicoPagamentoRP(100, QStringLiteral("2020"));
        bool alterando = false;
        for (const auto& h : historicos) {
            SCOPED_TRACE(h.historico);
            ui.clear();
            if (!alterando)
                janela.alterar();
            alterando = !h.gravado;
            achar<QPlainTextEdit>(janela, "memHistorico")->setPlainText(QString::fromLatin1(h.historico));
            ui.yes();
            janela.gravar();
            if (h.gravado)
                gravado = QString::fromLatin1(h.historico);
            else
                EXPECT_EQ(ui.messages().join('|').toStdString(),
                          (kMsgCamposObrigatoriosRP + QStringLiteral("\nCampo: Histórico")).toStdString());
            EXPECT_EQ(
                banco()
                    .value(QStringLiteral("select HISTORICO from TBCAIXA where NEMP_RP = 100 and TPLANCAMENTO = 1"))
                    .asString()
                    .trimmed()
                    .toStdString(),
                gravado.toStdString())
                << ui.messages().join('|').toStdString();
        }
    }
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    TEXECaixaDespesaRestosAPagar estorno;
    estorno.incluir();
    digitar(estorno, "edtNumEmpenho", QStringLiteral("100"));
    digitar(estorno, "edtAnoEmpenho", QStringLiteral("2020"));
    EXPECT_TRUE(ui.messages().contains(kMsgNumeroParcelaEstorno));
    EXPECT_EQ(linhasMovimentos(estorno), QStringList{"1.000,00|10|1|1|300,00|20/01/2021"});
    if (const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURAS"); !pasta.isEmpty()) {
        estorno.resize(1000, 760);
        estorno.grab().save(pasta + QStringLiteral("/estorno-rp.png"));
    }
    digitar(estorno, "edtParcela", QStringLiteral("1"));
    EXPECT_EQ(achar<EditDinheiro>(estorno, "edtValorBruto")->valorOuZero(), dinheiro(QStringLiteral("300.00")));
    EXPECT_EQ(achar<QLineEdit>(estorno, "edtConta")->text(), QStringLiteral("10"));
    ui.clear();
    ui.yes();
    estorno.gravar();
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBCAIXA where NEMP_RP = 100 and TPLANCAMENTO = 2 "
                                        "and ESTORNO_ID is not null"))
                  .asInteger(),
              1)
        << ui.messages().join('|').toStdString();
}

// The payment window on the screen, a payment started: "&Incluir" pressed
// and commitment `nemp` of 2020 typed and tabbed through, as the operator
// does; the window has filled the parcel and the amounts.
class PagamentoNaTela {
public:
    explicit PagamentoNaTela(int nemp)
    {
        valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
        janela_ = std::make_unique<TEXECaixaDespesaRestosAPagar>();
        mostrarAtiva(*janela_);
        clicarNo(*janela_, "BitBtn3");
        teclar(QString::number(nemp));
        tabular();
        teclar(QStringLiteral("2020"));
        tabular();
    }
    TEXECaixaDespesaRestosAPagar& janela() { return *janela_; }
    QString bruto() { return achar<QLineEdit>(*janela_, "edtValorBruto")->text(); }
    // The fields a payment needs besides the amounts, each reached by the
    // mouse, in an order of the operator's own; `menos` is left as it is.
    void preencherForaDeOrdem(const QString& menos = {}, const QString& data = QStringLiteral("20012021"),
                              const QString& contaRP = QStringLiteral("51"))
    {
        const std::pair<const char*, QString> campos[] = {{"edtData", data},
                                                          {"edtDebAut", QStringLiteral("123")},
                                                          {"edtContaRP", contaRP},
                                                          {"edtConta", QStringLiteral("10")},
                                                          {"edtFonte", QStringLiteral("100")}};
        for (const auto& [nome, texto] : campos)
            if (menos != QLatin1StringView(nome)) {
                clicarNo(*janela_, nome);
                teclar(texto);
            }
    }

private:
    std::unique_ptr<TEXECaixaDespesaRestosAPagar> janela_;
};

const QString kSqlPagamento100 = QStringLiteral(
    "select VL_EMP || '|' || VALOR || '|' || CODCONTA || '|' || CHAVE || '|' || TPPAGO || '|' || DATAMOV || '|' || "
    "DOC_DEBAUT || '|' || PARCELA || '|' || DOC || '|' || VL_PG_RPP from TBCAIXA where NEMP_RP = 100 and ANO_RP = "
    "'2020' and RD = 2 and OE = 2 and TPLANCAMENTO = 1");

// The operator never enters "Valor Bruto": the amount the window filled
// (the 500,00 liquidated and not paid) is checked by the save, as leaving
// the field would, and the payment is stored.
TEST_F(JanelasRestos, PaymentFilledOutOfOrderSavesTheGrossTheWindowFilled)
{
    ScriptedInteraction ui;
    PagamentoNaTela tela(100);
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtParcela"));
    EXPECT_EQ(tela.bruto(), QStringLiteral("500,00"));
    tela.preencherForaDeOrdem();
    ui.yes(); // "Confirmar a Gravação?"
    clicarNo(tela.janela(), "BitBtn5");
    EXPECT_EQ(banco().value(kSqlPagamento100).asString(),
              QStringLiteral("500.00|500.00|10|51|100|2021-01-20|123|1|RP: 2020-0000100-01|500.00"))
        << ui.messages().join('|').toStdString();
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmarGravacao});
}

// Parcels are numbered across the year: with parcel 1 paid in March (200,00
// of the 500,00 liquidated), a payment entered in January or February is
// proposed parcel 2 and at most the 300,00 still liquidated and unpaid; the
// grid shows the March payment, while the totals stay those of the
// competência (nothing paid yet in January). The proposal saves as parcel 2.
TEST_F(JanelasRestos, APaymentOfAnEarlierMonthTakesTheNextFreeParcelOfTheYear)
{
    ScriptedInteraction ui;
    const QString pagamentos = QStringLiteral(
        "select list(PARCELA || '|' || VL_EMP || '|' || MMAA, ',') from (select * from TBCAIXA where NEMP_RP = 100 "
        "and RD = 2 and OE = 2 order by PARCELA)");
    ctx().CompetenciaAtual = QStringLiteral("032021");
    {
        PagamentoNaTela marco(100);
        clicarNo(marco.janela(), "edtValorBruto");
        teclar(QStringLiteral("200,00"));
        marco.preencherForaDeOrdem({}, QStringLiteral("22032021"));
        ui.yes(); // "Confirmar a Gravação?"
        clicarNo(marco.janela(), "BitBtn5");
    }
    ASSERT_EQ(banco().value(pagamentos).asString(), QStringLiteral("1|200.00|032021"))
        << ui.messages().join('|').toStdString();

    for (const char* competencia : {"022021", "012021"}) {
        SCOPED_TRACE(competencia);
        ctx().CompetenciaAtual = QString::fromLatin1(competencia);
        PagamentoNaTela tela(100);
        EXPECT_EQ(achar<QLineEdit>(tela.janela(), "edtParcela")->text(), QStringLiteral("2"));
        EXPECT_EQ(tela.bruto(), QStringLiteral("300,00"));
        EXPECT_EQ(linhasMovimentos(tela.janela()), QStringList{"1.000,00|10|1|1|200,00|22/03/2021"});
        EXPECT_EQ(achar<QLabel>(tela.janela(), "lbValorPago")->text(), QStringLiteral("0,00"));
        EXPECT_EQ(achar<QLabel>(tela.janela(), "lbSaldo")->text(), QStringLiteral("1.000,00"));
    }
    PagamentoNaTela tela(100);
    tela.preencherForaDeOrdem();
    ui.clear();
    ui.yes(); // "Confirmar a Gravação?"
    clicarNo(tela.janela(), "BitBtn5");
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(banco().value(pagamentos).asString(), QStringLiteral("1|200.00|032021,2|300.00|012021"));
}

// The year typed before the number: leaving the year alone finds no
// commitment and sends the cursor to the number; leaving the number then
// loads the commitment, and the payment goes through.
TEST_F(JanelasRestos, CommitmentYearTypedBeforeItsNumberLoadsWhenTheNumberIsLeft)
{
    ScriptedInteraction ui;
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    TEXECaixaDespesaRestosAPagar janela;
    mostrarAtiva(janela);
    clicarNo(janela, "BitBtn3");
    clicarNo(janela, "edtAnoEmpenho");
    teclar(QStringLiteral("2020"));
    clicarNo(janela, "edtData");
    EXPECT_EQ(ui.messages(), QStringList{kMsgRPNaoCadastradoGrupo});
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtNumEmpenho"));
    teclar(QStringLiteral("100"));
    tabular();
    EXPECT_EQ(achar<QLineEdit>(janela, "edtValorBruto")->text(), QStringLiteral("500,00"));
    EXPECT_EQ(achar<QLineEdit>(janela, "edtParcela")->text(), QStringLiteral("1"));
    const std::pair<const char*, const char*> campos[] = {
        {"edtContaRP", "51"}, {"edtConta", "10"}, {"edtFonte", "100"}, {"edtDebAut", "123"}, {"edtData", "20012021"}};
    for (const auto& [nome, texto] : campos) {
        clicarNo(janela, nome);
        teclar(QString::fromLatin1(texto));
    }
    ui.clear();
    ui.yes();
    clicarNo(janela, "BitBtn5");
    EXPECT_EQ(banco().value(kSqlPagamento100).asString().toStdString(),
              "500.00|500.00|10|51|100|2021-01-20|123|1|RP: 2020-0000100-01|500.00")
        << ui.messages().join('|').toStdString();
}

// Each leaving of "Valor Bruto" checks it, typed or as the window left it:
// a commitment with nothing liquidated gets 0,00, refused every time the
// operator passes by; an amount over the balance is cut to it on leaving and
// the cursor stays there.
TEST_F(JanelasRestos, GrossIsCheckedEveryTimeItIsLeft)
{
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_PG_ANT, "
        "VALOR_LIQ_ANT, VALOR_CANC_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (101, '2020', '02001', '04', "
        "'122', '0002', '2001', '3390300000', '100', '006', '2020-06-10', '11222333000181', 'MATERIAL', '2', '0', "
        "'1', '122020', '2020-12-31', 800, 0, 0, 0, 0, 800, '52998224725')"));
    ScriptedInteraction ui;
    {
        PagamentoNaTela tela(101);
        EXPECT_EQ(tela.bruto(), QStringLiteral("0,00"));
        clicarNo(tela.janela(), "edtValorBruto");
        for (int vez = 1; vez <= 2; ++vez) {
            ui.clear();
            tabular();
            EXPECT_EQ(ui.messages(), QStringList{kMsgValorDeveSerPositivo}) << vez;
            EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtValorBruto")) << vez;
        }
    }
    PagamentoNaTela tela(100);
    clicarNo(tela.janela(), "edtValorBruto");
    const struct {
        const char* digitado;
        QString mensagens;
        const char* fica;
    } casos[] = {
        {"1.000,01", kMsgParcelaMaiorSaldoRP, "1.000,00"}, // over the balance by a cent
        {"500,00", QString(), "500,00"},                   // the liquidated amount not paid
    };
    for (const auto& c : casos) {
        ui.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        teclar(QString::fromLatin1(c.digitado));
        tabular();
        EXPECT_EQ(ui.messages().join('|').toStdString(), c.mensagens.toStdString()) << c.digitado;
        EXPECT_EQ(tela.bruto(), QString::fromLatin1(c.fica)) << c.digitado;
        if (!c.mensagens.isEmpty()) {
            EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtValorBruto")) << c.digitado;
        }
    }
}

// A gross over the liquidated amount asks for a liquidation; after it, the
// operator leaves the same amount as it is and the payment goes through.
TEST_F(JanelasRestos, GrossLeftUnchangedAfterTheLiquidationItAskedForIsCheckedAgain)
{
    ScriptedInteraction ui;
    PagamentoNaTela tela(100);
    clicarNo(tela.janela(), "edtValorBruto");
    teclar(QStringLiteral("600,00"));
    quandoAbrir(QStringLiteral("TFrmLiquidacao_RP"), [](QWidget* w) {
        static_cast<TFrmLiquidacao_RP*>(w)->mostrarNota = {};
        digitar(*w, "edtValor", QStringLiteral("100,00"));
        digitar(*w, "edtData", QStringLiteral("20012021"));
        achar<QComboBox>(*w, "cbTipoNF")->setCurrentIndex(1);
        clicar(*w, "btnGravar");
    });
    ui.yes().yes().no(); // liquidate now; save the liquidation; no guide
    tabular();
    EXPECT_EQ(ui.questions(), (QStringList{kMsgLiquidarAgora, kMsgConfirmarGravacao, kMsgImprimirGuiaLiquidacao}));
    // The liquidation window closed: the payment's is the operator's again.
    mostrarAtiva(tela.janela());
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtValorBruto"));
    EXPECT_EQ(achar<QLabel>(tela.janela(), "lbValorLiquidado")->text(), QStringLiteral("600,00"));
    ui.clear();
    tabular();
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    tela.preencherForaDeOrdem();
    ui.yes();
    clicarNo(tela.janela(), "BitBtn5");
    EXPECT_EQ(banco().value(kSqlPagamento100).asString(),
              QStringLiteral("600.00|600.00|10|51|100|2021-01-20|123|1|RP: 2020-0000100-01|500.00"))
        << ui.messages().join('|').toStdString();
}

// "&Cancelar" drops the entry at once: the field it is pressed from is not
// checked, nothing is asked and nothing stored.
TEST_F(JanelasRestos, CancelDropsThePaymentWithoutCheckingTheFieldLeft)
{
    ScriptedInteraction ui;
    PagamentoNaTela tela(100);
    tela.preencherForaDeOrdem(QStringLiteral("edtConta"));
    clicarNo(tela.janela(), "edtValorBruto");
    teclar(QStringLiteral("2.000,00"));
    ui.clear();
    clicarNo(tela.janela(), "BitBtn8");
    EXPECT_EQ(ui.shown().size(), 0u) << ui.messages().join('|').toStdString();
    EXPECT_TRUE(achar<QPushButton>(tela.janela(), "BitBtn3")->isVisible());
    EXPECT_FALSE(achar<QPushButton>(tela.janela(), "BitBtn5")->isVisible());
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 0);
}

// A payment missing a required field is refused naming the first one in the
// window's order, and the cursor goes there.
TEST_F(JanelasRestos, RequiredFieldRefusalNamesTheFieldAndGoesToIt)
{
    const struct {
        const char* vazio;
        const char* legenda;
    } casos[] = {
        {"edtConta", "Conta"},
        {"edtContaRP", "Conta RP"},
        {"edtData", "Data"},
        {"edtDebAut", "Deb. Automatico"},
    };
    for (const auto& c : casos) {
        ScriptedInteraction ui;
        PagamentoNaTela tela(100);
        tela.preencherForaDeOrdem(QString::fromLatin1(c.vazio));
        ui.clear();
        clicarNo(tela.janela(), "BitBtn5");
        EXPECT_EQ(ui.messages(),
                  QStringList{kMsgCamposObrigatoriosRP + QStringLiteral("\nCampo: ") + QString::fromUtf8(c.legenda)})
            << c.vazio;
        EXPECT_EQ(nomeDoFoco(), QString::fromLatin1(c.vazio));
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 0) << c.vazio;
    }
}

// The gross, net and withheld amounts of commitment 100's payment, and the
// withholding rows under its code.
const QString kSqlValoresPagamento100 = QStringLiteral(
    "select c.VL_EMP || '|' || c.VALOR || '|' || coalesce((select list(r.CHAVE || ':' || r.VALOR) from TBCAIXA r "
    "where r.CODIGO = c.CODIGO and r.RETENCAO = 'S'), '') from TBCAIXA c where c.NEMP_RP = 100 and c.RD = 2 and "
    "c.OE = 2 and c.TPLANCAMENTO = 1");

// However the amounts are filled, the net the operator typed is what is
// paid: below the gross, the save opens the withholding grid with the
// difference, as leaving the fields in order does; equal to it, the save
// goes straight to its question. The gross as the commitment filled it is
// 500,00 (the liquidated amount not paid).
TEST_F(JanelasRestos, TheNetTypedIsPaidWhateverOrderTheAmountsWereFilledIn)
{
    const struct {
        const char* nome;
        const char* bruto; // typed (and left) before the net; null: never entered
        const char* liquido;
        const char* saldoGrade; // the grid's "Saldo" as it opens; null: no grid
        const char* gravado;
    } casos[] = {
        {"net typed without leaving the gross", nullptr, "450,00", "50,00", "500.00|450.00|60:50.00"},
        {"gross left first", "480,00", "450,00", "30,00", "480.00|450.00|60:30.00"},
        {"net equal to the gross", nullptr, "500,00", nullptr, "500.00|500.00|"},
        {"a cent below the gross", nullptr, "499,99", "0,01", "500.00|499.99|60:0.01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        // The bank account holds what it pays: the net left warns of nothing.
        caixa(Caixa{.valor = QStringLiteral("10000.00")});
        ScriptedInteraction ui;
        PagamentoNaTela tela(100);
        tela.preencherForaDeOrdem();
        if (c.bruto) {
            clicarNo(tela.janela(), "edtValorBruto");
            teclar(QString::fromLatin1(c.bruto));
        }
        clicarNo(tela.janela(), "edtValorLiquido");
        teclar(QString::fromLatin1(c.liquido));
        QString saldo;
        if (c.saldoGrade)
            quandoAbrir(QStringLiteral("TFormStringGrid"), [&saldo](QWidget* w) {
                saldo = achar<QLineEdit>(*w, "edtSaldo")->text();
                auto* grade = achar<QTableWidget>(*w, "StringGrid1");
                for (int l = 0; l < grade->rowCount(); ++l)
                    if (grade->item(l, 0)->text() == u"00060")
                        grade->item(l, 3)->setText(saldo);
                clicar(*w, "btnSair");
            });
        ui.clear();
        ui.yes(); // "Confirmar a Gravação?"
        clicarNo(tela.janela(), "BitBtn5");
        EXPECT_EQ(saldo, c.saldoGrade ? QString::fromLatin1(c.saldoGrade) : QString());
        EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmarGravacao});
        EXPECT_EQ(ui.messages(), QStringList{});
        EXPECT_EQ(banco().value(kSqlValoresPagamento100).asString(), QString::fromLatin1(c.gravado));
    }
}

// A net below the gross asks for the withholding grid. With no withholding
// account linked to the managing unit the grid would have no line to fill:
// the save says so and where to link them, and the payment stays on its
// window with nothing saved and the cursor on the net, so the net equal to
// the gross then saves. A grid that opens anyway is recorded and dropped,
// so the test fails instead of waiting on it.
TEST_F(JanelasRestos, WithNoWithholdingAccountLinkedTheSaveGoesBackToThePaymentUnsaved)
{
    banco().execute(QStringLiteral("delete from TBRETENCAO_UG"));
    caixa(Caixa{.valor = QStringLiteral("10000.00")});
    ScriptedInteraction ui;
    PagamentoNaTela tela(100);
    tela.preencherForaDeOrdem();
    clicarNo(tela.janela(), "edtValorLiquido");
    teclar(QStringLiteral("450,00"));
    bool gradeAberta = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&gradeAberta] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            w && w->objectName() == u"TFormStringGrid") {
            gradeAberta = true;
            w->QDialog::done(QDialog::Rejected);
        }
    });
    vigia.start(10);
    ui.clear();
    clicarNo(tela.janela(), "BitBtn5");
    vigia.stop();
    EXPECT_FALSE(gradeAberta);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemContasRetencao.arg(QStringLiteral("201001"))});
    EXPECT_EQ(ui.questions(), QStringList{});
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtValorLiquido"));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where NEMP_RP is not null")).asInteger(), 0);

    teclar(QStringLiteral("500,00"));
    ui.clear();
    ui.yes(); // "Confirmar a Gravação?"
    clicarNo(tela.janela(), "BitBtn5");
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(banco().value(kSqlValoresPagamento100).asString(), QStringLiteral("500.00|500.00|"));
}

// The grid left with a wrong sum, by "Sair" and by Esc: each asks whether
// to drop the withholding, naming what is left to spread (50,00 between
// gross and net, 10,00 typed: 40,00); No keeps the grid, Yes goes back to
// the payment with nothing saved and the cursor on the net.
TEST_F(JanelasRestos, TheWithholdingGridCanBeLeftWithAWrongSumAndNothingIsSaved)
{
    caixa(Caixa{.valor = QStringLiteral("10000.00")});
    const QString pergunta = kPerguntaAbandonarRetencoes.arg(
        QStringLiteral("Soma dos valores inválido.\nFaltam 40,00 a distribuir entre as retenções."));
    for (const bool pelaTeclaEsc : {false, true}) {
        SCOPED_TRACE(pelaTeclaEsc ? "Esc" : "Sair");
        ScriptedInteraction ui;
        PagamentoNaTela tela(100);
        tela.preencherForaDeOrdem();
        clicarNo(tela.janela(), "edtValorLiquido");
        teclar(QStringLiteral("450,00"));
        bool ficouAberta = false, saiu = false;
        quandoAbrir(QStringLiteral("TFormStringGrid"), [&](QWidget* w) {
            auto* grade = achar<QTableWidget>(*w, "StringGrid1");
            for (int l = 0; l < grade->rowCount(); ++l)
                if (grade->item(l, 0)->text() == u"00060")
                    grade->item(l, 3)->setText(QStringLiteral("10,00"));
            auto sair = [&] {
                if (pelaTeclaEsc)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    clicar(*w, "btnSair");
            };
            ui.no();
            sair();
            ficouAberta = w->isVisible();
            ui.yes();
            sair();
            // A grid that still holds the user is dropped, so the test
            // fails instead of waiting on it.
            saiu = !w->isVisible();
            if (!saiu)
                static_cast<QDialog*>(w)->QDialog::done(QDialog::Rejected);
        });
        ui.clear();
        clicarNo(tela.janela(), "BitBtn5");
        EXPECT_TRUE(ficouAberta);
        EXPECT_TRUE(saiu);
        EXPECT_EQ(ui.questions(), (QStringList{pergunta, pergunta}));
        EXPECT_EQ(ui.messages(), QStringList{});
        // The window's cursor, which it takes again as the grid closes.
        ASSERT_TRUE(tela.janela().focusWidget());
        EXPECT_EQ(tela.janela().focusWidget()->objectName(), QStringLiteral("edtValorLiquido"));
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where NEMP_RP is not null")).asInteger(),
                  0);
    }
}

// "Conta RP" takes the liability accounts of the resto's own year only:
// another year's restos account, an extra-budget account that is no restos
// account and a code not in the chart are refused naming them and the
// year's accounts, the cursor back on the field and nothing stored; the
// resto's own account is stored. F1 there lists the year's accounts alone.
TEST_F(JanelasRestos, ContaRPOfAnotherYearIsRefusedAndTheRestosOwnAccepted)
{
    const QString contas2020 =
        kMsgContasRPDoAno.arg(QStringLiteral("2020"), QStringLiteral("00051 - RESTOS A PAGAR 2020"));
    const struct {
        const char* conta;
        QString recusa;
    } casos[] = {
        {"52", kMsgContaRPOutroAno.arg(QStringLiteral("00052 - RESTOS A PAGAR 2019"), QStringLiteral("2020"),
                                       QStringLiteral("2019"))},
        {"50", kMsgContaRPNaoRestos.arg(QStringLiteral("00050 - CONTA"))},
        {"99", kMsgContaRPNaoCadastrada.arg(QStringLiteral("00099"))},
        {"51", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conta);
        ScriptedInteraction ui;
        PagamentoNaTela tela(100);
        tela.preencherForaDeOrdem({}, QStringLiteral("20012021"), QString::fromLatin1(c.conta));
        ui.clear();
        if (c.recusa.isEmpty())
            ui.yes(); // "Confirmar a Gravação?"
        clicarNo(tela.janela(), "BitBtn5");
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(ui.messages(), QStringList{});
            EXPECT_EQ(banco().value(QStringLiteral("select CHAVE from TBCAIXA where NEMP_RP = 100")).asInt(), 51);
        } else {
            EXPECT_EQ(ui.messages(), QStringList{c.recusa + u'\r' + contas2020});
            EXPECT_EQ(ui.questions(), QStringList{});
            EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtContaRP"));
            EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 0);
        }
    }

    // F1 on the field: the accounts of 2020 alone, the one picked put there.
    banco().execute(QStringLiteral("delete from TBCAIXA"));
    ScriptedInteraction ui;
    PagamentoNaTela tela(100);
    QStringList oferecidas;
    quandoAbrir(QStringLiteral("TFrmPesquisaGeral"), [&oferecidas](QWidget* w) {
        auto* pesquisa = static_cast<TFrmPesquisaGeral*>(w);
        db::Dataset& lista = pesquisa->lista();
        for (lista.first(); !lista.eof(); lista.next())
            oferecidas << lista.value(QStringLiteral("CODIGO")).asString();
        lista.first();
        lista.edit();
        lista.setValue(kCampoSelecionado, true);
        lista.post();
        pesquisa->botaoSelecionar()->click();
    });
    clicarNo(tela.janela(), "edtContaRP");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(oferecidas, QStringList{QStringLiteral("51")});
    EXPECT_EQ(achar<QLineEdit>(tela.janela(), "edtContaRP")->text().toInt(), 51);
}

// A parcel is reversed from the month it was paid on: in an earlier
// competência the reversal window lists the later month's payment in its
// grid but has no such parcel to reverse, as it has none never paid.
// Parcel 1 is paid in January (300,00), parcel 2 in March (200,00).
TEST_F(JanelasRestos, AParcelIsReversedOnlyFromTheMonthItWasPaidOn)
{
    ScriptedInteraction ui;
    const struct {
        const char *competencia, *data, *bruto;
    } pagamentos[] = {{"012021", "20012021", "300,00"}, {"032021", "22032021", "200,00"}};
    for (const auto& p : pagamentos) {
        ctx().CompetenciaAtual = QString::fromLatin1(p.competencia);
        PagamentoNaTela tela(100);
        clicarNo(tela.janela(), "edtValorBruto");
        teclar(QString::fromLatin1(p.bruto));
        tela.preencherForaDeOrdem({}, QString::fromLatin1(p.data));
        ui.yes(); // "Confirmar a Gravação?"
        clicarNo(tela.janela(), "BitBtn5");
    }
    ASSERT_EQ(banco()
                  .value(QStringLiteral("select list(PARCELA || '|' || VL_EMP || '|' || MMAA, ',') from (select * "
                                        "from TBCAIXA where NEMP_RP = 100 and RD = 2 and OE = 2 order by PARCELA)"))
                  .asString(),
              QStringLiteral("1|300.00|012021,2|200.00|032021"))
        << ui.messages().join('|').toStdString();

    const struct {
        const char* competencia;
        int parcela;
        const char* estornado; // the paid parcel's gross the window takes; none: refused
    } casos[] = {
        {"012021", 1, "300.00"}, {"012021", 2, nullptr},  {"022021", 2, nullptr}, {"032021", 2, "200.00"},
        {"042021", 2, "200.00"}, {"032021", 1, "300.00"}, {"032021", 3, nullptr},
    };
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.competencia) + " parcela " + std::to_string(c.parcela));
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        TEXECaixaDespesaRestosAPagar estorno;
        estorno.incluir();
        digitar(estorno, "edtNumEmpenho", QStringLiteral("100"));
        digitar(estorno, "edtAnoEmpenho", QStringLiteral("2020"));
        EXPECT_EQ(linhasMovimentos(estorno),
                  (QStringList{"1.000,00|10|1|1|300,00|20/01/2021", "1.000,00|10|2|1|200,00|22/03/2021"}));
        ui.clear();
        digitar(estorno, "edtParcela", QString::number(c.parcela));
        EXPECT_EQ(ui.messages().join(u'|').toStdString(),
                  c.estornado ? std::string() : kMsgParcelaNaoLocalizadaRP.toStdString());
        EXPECT_EQ(achar<EditDinheiro>(estorno, "edtValorBruto")->valorOuZero(),
                  c.estornado ? dinheiro(QString::fromLatin1(c.estornado)) : Currency());
    }
}

// The list's "Consultas" find a restos payment by its commitment, number and
// year together: the same number of two years is told apart, and neither the
// number alone nor the code of the restos account finds a payment by that
// account. With the two not both typed, "Cheque" and else "Deb. Aut." find the
// payments by their documents. Commitment 100 is paid in 2020 (account 51,
// automatic debit 123) and in 2019 (account 52, cheque 000777).
TEST_F(JanelasRestos, TheListFindsAPaymentByItsCommitmentsNumberAndYearTogether)
{
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_PG_ANT, "
        "VALOR_LIQ_ANT, VALOR_CANC_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (100, '2019', '02001', '04', "
        "'122', '0002', '2001', '3390300000', '100', '006', '2019-06-10', '11222333000181', 'MATERIAL', '2', '0', "
        "'1', '122019', '2019-12-31', 800, 0, 400, 0, 400, 400, '52998224725')"));
    ScriptedInteraction ui;
    {
        PagamentoNaTela tela(100);
        tela.preencherForaDeOrdem();
        ui.yes(); // "Confirmar a Gravação?"
        clicarNo(tela.janela(), "BitBtn5");
    }
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
    TEXECaixaDespesaRestosAPagar janela;
    mostrarAtiva(janela);
    janela.incluir();
    digitar(janela, "edtNumEmpenho", QStringLiteral("100"));
    digitar(janela, "edtAnoEmpenho", QStringLiteral("2019"));
    digitar(janela, "edtParcela", QStringLiteral("1"));
    digitar(janela, "edtConta", QStringLiteral("10"));
    digitar(janela, "edtFonte", QStringLiteral("100"));
    digitar(janela, "edtContaRP", QStringLiteral("52"));
    digitar(janela, "edtValorBruto", QStringLiteral("200,00"));
    digitar(janela, "edtValorLiquido", QStringLiteral("200,00"));
    digitar(janela, "edtData", QStringLiteral("21012021"));
    digitar(janela, "edtCheque", QStringLiteral("000777"));
    ui.yes(); // "Confirmar a Gravação?"
    janela.gravar();
    ASSERT_EQ(banco()
                  .value(QStringLiteral("select list(NEMP_RP || '/' || ANO_RP || ':' || CHAVE, ' ') from (select * "
                                        "from TBCAIXA where RD = 2 and OE = 2 order by ANO_RP)"))
                  .asString(),
              QStringLiteral("100/2019:52 100/2020:51"))
        << ui.messages().join('|').toStdString();

    // The commitments the list shows, by number and year.
    const auto listados = [&janela] {
        QStringList r;
        db::Dataset& l = janela.lista();
        for (l.first(); !l.eof(); l.next())
            r << l.value(QStringLiteral("NEMP_RP")).asString() + u'/' + l.value(QStringLiteral("ANO_RP")).asString();
        return r;
    };
    const struct {
        const char *numero, *ano, *cheque, *debAut;
        QStringList listados;
    } casos[] = {
        {"100", "2019", "", "", {"100/2019"}},
        {"100", "2020", "", "", {"100/2020"}},
        {"100", "2018", "", "", {}},
        // The code of 2020's restos account is no commitment's number.
        {"51", "2020", "", "", {}},
        // The number without its year: the cheque finds the payment.
        {"100", "", "000777", "", {"100/2019"}},
        {"", "", "", "123", {"100/2020"}},
        {"", "", "000777", "123", {"100/2019"}},
        {"", "2020", "", "", {"100/2020", "100/2019"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + "/" + c.ano + " " + c.cheque + " " + c.debAut);
        for (const auto& [nome, texto] : {std::pair{"MaskEdit2", c.numero}, std::pair{"MaskEditAno", c.ano},
                                          std::pair{"MaskEditCheque", c.cheque}, std::pair{"MaskEditDebAut", c.debAut}})
            achar<QLineEdit>(janela, nome)->setText(QString::fromLatin1(texto));
        ui.clear();
        clicar(janela, "BitBtn1");
        EXPECT_EQ(ui.messages(), QStringList{});
        EXPECT_EQ(listados(), c.listados);
    }
    // "&Incluir" starts with the search empty.
    janela.incluir();
    for (const char* nome : {"MaskEdit2", "MaskEditAno", "MaskEditCheque", "MaskEditDebAut"})
        EXPECT_TRUE(achar<QLineEdit>(janela, nome)->text().isEmpty()) << nome;
}

} // namespace

} // namespace tavrin::test
