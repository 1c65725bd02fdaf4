// The restos-a-pagar windows driven through their controls, offscreen, on
// the 2021 fixture: commitment 100 of 2020 (órgão 02001, work group 1) with
// 500,00 liquidated before the year, bank account 10, liability account 50.
#include "BancoTeste.h"

#include "ControlesTeste.h"
#include "ScriptedInteraction.h"
#include "execution/TelaExecucao.h"
#include "kit/forms/EditDinheiro.h"
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"
#include "treasury/forms/TFrmLiquidacao_RP.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace tavrin::test {

namespace {

class JanelasRestos : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        for (const char* t : {"TBLIQUIDACAO_RP", "TBCANCEL_RESTOS"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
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
    }
};

TEST_F(JanelasRestos, LiquidationOpenedForACommitmentStartsOnItsNextParcelAndClosesAfterTheSave)
{
    ScriptedInteraction ui;
    TFrmLiquidacao_RP janela(100, QStringLiteral("2020"));
    janela.mostrarNota = {};
    EXPECT_EQ(achar<QLineEdit>(janela, "edtParcela")->text(), QStringLiteral("1"));
    EXPECT_EQ(achar<QLabel>(janela, "lbSaldo")->text(), QStringLiteral("500,00"));
    EXPECT_EQ(achar<QLineEdit>(janela, "edtEmpenhoRP")->text(), QStringLiteral("0000100"));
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
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    banco().execute(QStringLiteral("update or insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (2, 'NOTA FISCAL "
                                   "ELETRÔNICA (NF-e)', 'PB') matching (CODIGO, UF)"));
    ScriptedInteraction ui;
    TFrmLiquidacao_RP janela(100, QStringLiteral("2020"));
    janela.mostrarNota = {};
    auto* tipo = achar<QComboBox>(janela, "cbTipoNF");
    ASSERT_GE(tipo->findData(2), 0);
    tipo->setCurrentIndex(tipo->findData(2));
    // State and month, the issuer, then model, series, number, form, code and check digit.
    const auto chave = [](const char* emitente) {
        return QStringLiteral("252101") + QString::fromLatin1(emitente) + QStringLiteral("550010000001231123456789");
    };
    const struct {
        QString chave, mensagem;
    } casos[] = {
        {chave("11222399000150"), QStringLiteral("C.N.P.J. do credor da NF (11.222.399/0001-50) está divergente do "
                                                 "C.N.P.J. do credor de restos a pagar (11.222.333/0001-81)!")},
        {chave("11222333000272"), {}},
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
        digitar(janela, "edtContaRP", QStringLiteral("50"));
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

        // An alteration is held to the required fields too.
        ui.clear();
        janela.alterar();
        achar<QPlainTextEdit>(janela, "memHistorico")->setPlainText(QStringLiteral("PAG"));
        ui.yes();
        janela.gravar();
        EXPECT_EQ(ui.messages(), QStringList{kMsgCamposObrigatoriosRP});
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select HISTORICO from TBCAIXA where NEMP_RP = 100 and TPLANCAMENTO = 1"))
                      .asString()
                      .trimmed(),
                  historicoPagamentoRP(100, QStringLiteral("2020")));
        ui.clear();
        achar<QPlainTextEdit>(janela, "memHistorico")->setPlainText(QStringLiteral("PAGAMENTO CORRIGIDO"));
        ui.yes();
        janela.gravar();
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select HISTORICO from TBCAIXA where NEMP_RP = 100 and TPLANCAMENTO = 1"))
                      .asString()
                      .trimmed(),
                  QStringLiteral("PAGAMENTO CORRIGIDO"))
            << ui.messages().join('|').toStdString();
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

} // namespace

} // namespace tavrin::test
