// The payment reports and the expense summaries of the launcher on the small
// 2021 fixture, printed as PDF files in a temporary folder and read back, or
// laid out and read from the page.
#include "BancoTeste.h"

#include "db/Query.h"
#include "reports/LancadorRelatorios.h"
#include "reports/execucao/RelatoriosDespesa.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/TQr_Emi_DespesaMensalFornecedorMedia.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoDespesa.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoServico.h"
#include "reports/execucao/TQr_Emi_Rel_DespOrcPorConta.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoEmpenhosNoMes.h"
#include "reports/execucao/TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada.h"
#include "reports/execucao/TQrEmi_Funcao.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

class RelatoriosDespesa : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBFONTE"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        registrarRelatoriosExecucao();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().GruposTrabalhoOperador.clear();
        ctx().VersaoFonte = QStringLiteral("2");
        // The fonte 001 in two versions: only the current one describes it.
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values "
                                       "('001', 'RECURSOS ORDINARIOS', 'S', 2)"));
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values "
                                       "('001', 'FONTE ANTIGA', 'S', 1)"));
        pasta = std::make_unique<QTemporaryDir>();
    }

    static FiltroExecucao filtroAno(EscopoImpressao escopo = EscopoImpressao::Incorporacoes)
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 1, 1);
        f.fim = QDate(2021, 12, 31);
        f.competencia = Competencia(12, 2021);
        f.escopo = escopo;
        f.grupoTrabalho = 1;
        return f;
    }

    QString texto(const QString& botao, const FiltroExecucao& f, DialogosRelatorio dialogos = {})
    {
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
        return saida.arquivos().size() == 1 ? pdfTextoPlano(pdfText(saida.arquivos()[0])) : QString();
    }

    // Lays the report of `botao` out and hands it to `ler` (nothing when no report ran).
    void disposto(const QString& botao, const FiltroExecucao& f,
                  const std::function<void(report::Report&, const report::Document&)>& ler,
                  DialogosRelatorio dialogos = {})
    {
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        saida.enviar = [&ler](report::Report& r, Destino, const QString&) { ler(r, r.prepare()); };
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
    }

    static void liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa, bool estorno = false)
    {
        banco().execute(QStringLiteral("insert into %1 (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                                       "DATACAD, OPERADOR) values (:c, :nemp, :c, '2021', :data, :valor, '02001', "
                                       ":mmaa, :data, '1')")
                            .arg(estorno ? QStringLiteral("TBESTORNOLIQ") : QStringLiteral("TBLIQUIDACAO")),
                        {{"c", codigo},
                         {"nemp", nemp},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 12)},
                         {"valor", dinheiro(valor)},
                         {"mmaa", mmaa}});
    }
    // A budget payment (tpl 1) or its reversal (tpl 2) of `nemp`, gross `valor`, by the fixture's creditor.
    static void pagamento(int codigo, int nemp, const QString& valor, int tpl, const QString& mmaa, int dia = 20)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.dc = QStringLiteral("-");
        c.tpLancamento = tpl;
        c.valor = valor;
        c.vlEmp = valor;
        c.nemp = nemp;
        c.mmaa = mmaa;
        c.data = QDate(2021, mmaa.left(2).toInt(), dia);
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181', DOC_DEBAUT = 'DEB' || "
                                       "CODIGO where CODIGO = :c"),
                        {{"c", codigo}});
    }

    std::unique_ptr<QTemporaryDir> pasta;
};

} // namespace

TEST_F(RelatoriosDespesa, PaymentAndReversalBySourceOnlyReversalsAndGrandTotal)
{
    empenho(1000001, QStringLiteral("5000.00"), QStringLiteral("032021"));
    empenho(1000002, QStringLiteral("800.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '03001' where NEMP = 1000002"));
    pagamento(1, 1000001, QStringLiteral("1000.00"), 1, QStringLiteral("042021"));
    pagamento(2, 1000001, QStringLiteral("1000.00"), 2, QStringLiteral("042021"), 21);
    pagamento(3, 1000002, QStringLiteral("300.00"), 1, QStringLiteral("052021"));
    banco().execute(QStringLiteral("update TBCAIXA set CHEQUE = '123456' where CODIGO = 3"));
    banco().execute(QStringLiteral("update TBPCONTAS set CONTA = '55501-2' where CODIGO = 10"));
    {
        ScriptedInteraction ui;
        ui.no();
        Currency total;
        QString linhas;
        disposto(QStringLiteral("RadioButton17"), filtroAno(), [&](report::Report& r, const report::Document& doc) {
            total = dynamic_cast<TQr_Emi_Rel_PagamentoEmpenhosNoMes&>(r).totalGeral();
            for (const auto& p : doc.pages)
                for (const auto& op : p.ops)
                    linhas += op.text + QLatin1Char('|');
        });
        EXPECT_EQ(ui.questions(), QStringList{kMsgEspecificarFontePagamento});
        const Currency soma =
            banco()
                .value(QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) from "
                                      "TBCAIXA where RD = 2 and OE = 1 and DATAMOV between '2021-01-01' and "
                                      "'2021-12-31'"))
                .asCurrency();
        EXPECT_EQ(total, soma);
        EXPECT_EQ(total, dinheiro(QStringLiteral("300.00")));
        // No órgão or ação bands; the source of the current version.
        EXPECT_FALSE(linhas.contains(QStringLiteral("Total do Orgão")));
        EXPECT_FALSE(linhas.contains(QStringLiteral("Total da Ação")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("001 - RECURSOS ORDINARIOS")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("|N|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("|S|")));
        // Cheque: account and cheque; otherwise the debit document.
        EXPECT_TRUE(linhas.contains(QStringLiteral("55501-2 - 123456")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("55501-2 - DEB1")));
    }
    {
        // One source: 1.000,00 and its reversal, total 0,00.
        ScriptedInteraction ui;
        ui.yes().type(QStringLiteral("01")).type(QStringLiteral("001"));
        banco().execute(QStringLiteral("update TBCAIXA set TPPAGO = '002' where CODIGO = 3"));
        const QString t = texto(QStringLiteral("RadioButton17"), filtroAno());
        EXPECT_EQ(ui.prompts(), (QStringList{kPromptCodigoFonte, kPromptCodigoFonte}));
        EXPECT_TRUE(t.contains(QStringLiteral("Total da Fonte 001 R$ 0,00"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$ 0,00")));
        EXPECT_FALSE(t.contains(QStringLiteral("300,00")));
    }
    {
        // Cancel at the fonte ends the run.
        ScriptedInteraction ui;
        ui.yes().cancel();
        EXPECT_TRUE(texto(QStringLiteral("RadioButton17"), filtroAno()).isEmpty());
    }
    {
        ScriptedInteraction ui;
        ui.no();
        FiltroExecucao f = filtroAno();
        f.soEstorno = true;
        const QString t = texto(QStringLiteral("RadioButton17"), f);
        EXPECT_TRUE(t.contains(kTituloEstornoPagamentoFonte));
        EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$ -1.000,00"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("300,00")));
    }
}

TEST_F(RelatoriosDespesa, PaymentsByOrgaoFieldFilterAndCreditorType)
{
    empenho(1000001, QStringLiteral("5000.00"), QStringLiteral("032021"));
    empenho(1000002, QStringLiteral("800.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '03001', TPCREDOR = 1 where NEMP = 1000002"));
    pagamento(1, 1000001, QStringLiteral("1000.00"), 1, QStringLiteral("042021"));
    pagamento(3, 1000002, QStringLiteral("300.00"), 1, QStringLiteral("052021"));
    {
        ScriptedInteraction ui;
        ui.yes();
        DialogosRelatorio d;
        d.escolherCampo = [] { return filtroDaSelecao(0, QStringLiteral("02001")); };
        const QString t = texto(QStringLiteral("RadioButton41"), filtroAno(), d);
        EXPECT_TRUE(t.contains(kTituloPagamentoOrgao));
        EXPECT_TRUE(t.contains(QStringLiteral("Total do Orgão 02001 R$ 1.000,00"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Total da Ação 2001 R$ 1.000,00")));
        EXPECT_FALSE(t.contains(QStringLiteral("03001")));
    }
    {
        // "1": creditor type 1 only, under every scope; an answer outside the list is asked again.
        for (EscopoImpressao e :
             {EscopoImpressao::Incorporacoes, EscopoImpressao::GrupoTrabalho, EscopoImpressao::UG}) {
            ScriptedInteraction ui;
            ui.type(QStringLiteral("7")).type(QStringLiteral("1"));
            const QString t = texto(QStringLiteral("RadioButton18"), filtroAno(e));
            EXPECT_EQ(ui.prompts().size(), 2);
            EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$ 300,00"))) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("1.000,00")));
        }
        ScriptedInteraction ui;
        ui.type(QStringLiteral("0"));
        FiltroExecucao f = filtroAno();
        f.conta = QStringLiteral("10");
        EXPECT_TRUE(texto(QStringLiteral("RadioButton18"), f).contains(QStringLiteral("Total Geral R$ 1.300,00")));
        ui.cancel();
        EXPECT_TRUE(texto(QStringLiteral("RadioButton18"), f).isEmpty());
    }
}

TEST_F(RelatoriosDespesa, SummaryByNatureMonthUpToMonthAndTwoMonths)
{
    banco().execute(QStringLiteral("insert into TBNDESP (CODIGO, DESCR) values ('3000000000', 'DESPESAS CORRENTES')"));
    empenho(1000001, QStringLiteral("500.00"), QStringLiteral("052021"));
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("052021"));
    liquidacao(1, 1000001, QStringLiteral("200.00"), QStringLiteral("042021"));
    pagamento(1, 1000001, QStringLiteral("150.00"), 1, QStringLiteral("052021"));
    pagamento(2, 1000001, QStringLiteral("50.00"), 2, QStringLiteral("052021"));
    empenho(1000002, QStringLiteral("70.00"), QStringLiteral("012021"), QStringLiteral("3190110000"));
    FiltroExecucao f = filtroAno();
    f.competencia = Competencia(5, 2021);
    NoveValores total{};
    QString linha;
    disposto(QStringLiteral("RadioButton28"), f, [&](report::Report& r, const report::Document& doc) {
        total = dynamic_cast<TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada&>(r).totalGeral();
        for (const auto& p : doc.pages)
            for (const auto& op : p.ops)
                linha += op.text + QLatin1Char('|');
    });
    // 3390300000: committed 400 in every column; liquidated in April: up to the month and two-month only;
    // paid 150 - 50 in the month.
    EXPECT_TRUE(linha.contains(QStringLiteral("400,00|400,00|400,00|0,00|200,00|200,00|100,00|100,00|100,00")))
        << linha.toStdString();
    // The category is registered, the group "33" is not.
    EXPECT_TRUE(linha.contains(QStringLiteral("3000000000|DESPESAS CORRENTES|400,00|470,00")));
    EXPECT_TRUE(linha.contains(QStringLiteral("3300000000|  ") + kMsgCadastreElemento));
    EXPECT_EQ(total[1], dinheiro(QStringLiteral("470.00")));
    EXPECT_EQ(total[0], dinheiro(QStringLiteral("400.00")));
    EXPECT_EQ(inicioBimestre(QStringLiteral("012021")), QStringLiteral("002021"));
    EXPECT_EQ(inicioBimestre(QStringLiteral("122021")), QStringLiteral("112021"));
}

TEST_F(RelatoriosDespesa, ConsolidatedByOrgaoSourceKeepsPaymentsAndReversalsApart)
{
    empenho(1000001, QStringLiteral("5000.00"), QStringLiteral("012021"));
    pagamento(1, 1000001, QStringLiteral("800.00"), 1, QStringLiteral("042021"));
    pagamento(2, 1000001, QStringLiteral("800.00"), 2, QStringLiteral("042021"), 22);
    pagamento(3, 1000001, QStringLiteral("150.00"), 1, QStringLiteral("022021"));
    // Paid from a fonte registered only in the earlier version: it still counts, under that version's name.
    banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values "
                                   "('007', 'FONTE SO DA VERSAO 1', 'S', 1)"));
    pagamento(4, 1000001, QStringLiteral("30.00"), 1, QStringLiteral("042021"));
    banco().execute(QStringLiteral("update TBCAIXA set TPPAGO = '007' where CODIGO = 4"));
    FiltroExecucao f = filtroAno();
    f.inicio = QDate(2021, 4, 1);
    f.fim = QDate(2021, 4, 30);
    {
        ScriptedInteraction ui;
        ui.no().no();
        TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::Quatro total{};
        QString linhas;
        disposto(QStringLiteral("RadioButton31"), f, [&](report::Report& r, const report::Document& doc) {
            total = dynamic_cast<TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp&>(r).totalGeral();
            for (const auto& p : doc.pages)
                for (const auto& op : p.ops)
                    linhas += op.text + QLatin1Char('|');
        });
        EXPECT_EQ(ui.questions(), (QStringList{kMsgEspecificarOrgao, kMsgAgruparConta}));
        // Paid 800 in the period and 950 to date; reversed 800 in both; the fonte 001 counted once.
        EXPECT_TRUE(linhas.contains(QStringLiteral("MATERIAL DE CONSUMO|800,00||950,00||"))) << linhas.toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("MATERIAL DE CONSUMO||800,00||800,00|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Total da Fonte ( 001) - R$")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("FONTE SO DA VERSAO 1"))) << linhas.toStdString();
        EXPECT_FALSE(linhas.contains(QStringLiteral("FONTE ANTIGA")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Total do Órgão (02001) - R$")));
        EXPECT_FALSE(linhas.contains(QStringLiteral("Total da Conta")));
        const TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp::Quatro esperado{
            dinheiro(QStringLiteral("830.00")), dinheiro(QStringLiteral("800.00")), dinheiro(QStringLiteral("980.00")),
            dinheiro(QStringLiteral("800.00"))};
        EXPECT_EQ(total, esperado);
    }
    {
        // One órgão, asked until five characters; the account group.
        ScriptedInteraction ui;
        ui.yes().type(QStringLiteral("0200")).type(QStringLiteral("03001")).yes();
        EXPECT_TRUE(texto(QStringLiteral("RadioButton31"), f).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
        EXPECT_EQ(ui.prompts().size(), 2);
        ui.yes().type(QStringLiteral("02001")).yes();
        const QString t = texto(QStringLiteral("RadioButton31"), f);
        EXPECT_TRUE(t.contains(QStringLiteral("Total da Conta (00010) - R$"))) << t.toStdString();
        // A cancelled órgão box asks again.
        ui.yes().cancel().type(QStringLiteral("02001")).no();
        EXPECT_TRUE(texto(QStringLiteral("RadioButton31"), f).contains(QStringLiteral("Total do Órgão (02001) - R$")));
        EXPECT_EQ(ui.pending(), 0u);
    }
}

TEST_F(RelatoriosDespesa, ConsolidatedByServiceTypeRestosAndScope)
{
    banco().execute(QStringLiteral("delete from TBTPSERVICODESP"));
    {
        // No service type registered: the no-movement page.
        ScriptedInteraction ui;
        EXPECT_TRUE(texto(QStringLiteral("RadioButton23"), filtroAno()).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
    }
    banco().execute(QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values "
                                   "(1, 'SERVICOS DE TERCEIROS', '2021-01-01', '1')"));
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("112021"));
    empenho(1000002, QStringLiteral("500.00"), QStringLiteral("122021"));
    empenho(4000001, QStringLiteral("300.00"), QStringLiteral("122021"));
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '04001' where NEMP = 4000001"));
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("122021"));
    pagamento(1, 1000001, QStringLiteral("400.00"), 1, QStringLiteral("112021"));
    pagamento(2, 1000002, QStringLiteral("200.00"), 1, QStringLiteral("122021"));
    pagamento(3, 1000002, QStringLiteral("50.00"), 2, QStringLiteral("122021"));
    ScriptedInteraction ui;
    TQr_Emi_Rel_ConsolidadoTipoServico::Cinco total{};
    QString linhas;
    disposto(QStringLiteral("RadioButton23"), filtroAno(), [&](report::Report& r, const report::Document& doc) {
        total = dynamic_cast<TQr_Emi_Rel_ConsolidadoTipoServico&>(r).totalGeral();
        for (const auto& p : doc.pages)
            for (const auto& op : p.ops)
                linhas += op.text + QLatin1Char('|');
    });
    // 02001: committed 1500 - 100, paid 400 + 150; in the month 500 - 100 and 150.
    EXPECT_TRUE(linhas.contains(QStringLiteral("|1.400,00|550,00|400,00|150,00|850,00|04001|")))
        << linhas.toStdString();
    const TQr_Emi_Rel_ConsolidadoTipoServico::Cinco esperado{
        dinheiro(QStringLiteral("1700.00")), dinheiro(QStringLiteral("550.00")), dinheiro(QStringLiteral("700.00")),
        dinheiro(QStringLiteral("150.00")), dinheiro(QStringLiteral("1150.00"))};
    EXPECT_EQ(total, esperado);
    EXPECT_EQ(total[4], total[0] - total[1]);
    // UG: the incorporated body's commitments are neither grouped nor summed.
    disposto(QStringLiteral("RadioButton23"), filtroAno(EscopoImpressao::UG),
             [&](report::Report& r, const report::Document& doc) {
                 total = dynamic_cast<TQr_Emi_Rel_ConsolidadoTipoServico&>(r).totalGeral();
                 EXPECT_EQ(doc.pages[0].findText(QStringLiteral("INSTITUTO DE PREVIDENCIA")), nullptr);
             });
    EXPECT_EQ(total[0], dinheiro(QStringLiteral("1400.00")));
    // A competência without commitments prints the frame with zeros.
    FiltroExecucao f = filtroAno();
    f.competencia = Competencia(1, 2021);
    total[0] = dinheiro(QStringLiteral("1.00"));
    int paginas = 0;
    disposto(QStringLiteral("RadioButton23"), f, [&](report::Report& r, const report::Document& doc) {
        total = dynamic_cast<TQr_Emi_Rel_ConsolidadoTipoServico&>(r).totalGeral();
        paginas = int(doc.pages.size());
    });
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(total, TQr_Emi_Rel_ConsolidadoTipoServico::Cinco{});
}

TEST_F(RelatoriosDespesa, CommittedByFunctionOneDecimalAndCarriedOverOnly)
{
    banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')"));
    banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('12', 'EDUCACAO')"));
    empenho(1000001, QStringLiteral("1234.56"), QStringLiteral("032021"));
    // Paid after the period: still counted, the period selects commitments.
    pagamento(1, 1000001, QStringLiteral("1000.00"), 1, QStringLiteral("092021"));
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values "
        "(1000009, '2020', '02001', '10', '122', '0002', '2001', '3390300000', '001', '00', '2020-05-05', "
        "'11222333000181', 'RESTO', '2', '1', '1', '002021', '2021-01-01', 300, 200, '1')"));
    Caixa c;
    c.codigo = 9;
    c.rd = 2;
    c.oe = 2;
    c.dc = QStringLiteral("-");
    c.vlEmp = QStringLiteral("120.00");
    c.valor = QStringLiteral("120.00");
    caixa(c);
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 1000009, ANO_RP = '2020' where CODIGO = 9"));
    FiltroExecucao f = filtroAno();
    f.inicio = QDate(2021, 3, 1);
    f.fim = QDate(2021, 3, 31);
    TQrEmi_Funcao::Seis total{};
    QString linhas;
    disposto(QStringLiteral("RadioButton29"), f, [&](report::Report& r, const report::Document& doc) {
        total = dynamic_cast<TQrEmi_Funcao&>(r).totalGeral();
        for (const auto& p : doc.pages)
            for (const auto& op : p.ops)
                linhas += op.text + QLatin1Char('|');
    });
    EXPECT_TRUE(linhas.contains(QStringLiteral("|1.234,6|0,0|1.000,0|0,0|0,0|0,0|"))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("SAUDE|0,0|0,0|0,0|500,0|0,0|120,0|")));
    // A function without amounts takes no room.
    EXPECT_FALSE(linhas.contains(QStringLiteral("EDUCACAO")));
    EXPECT_EQ(total[0], dinheiro(QStringLiteral("1234.56")));
    EXPECT_EQ(total[3], dinheiro(QStringLiteral("500.00")));
}

TEST_F(RelatoriosDespesa, ExpenseBySupplierMonthColumnsProcurementAndSupplier)
{
    banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO = 2"));
    banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                   "values (2, 'ZETA SERVICOS', '2', '012021', '2021-01-02', '99888777000166', '1')"));
    empenho(1000001, QStringLiteral("10000.00"), QStringLiteral("022021"));
    pagamento(1, 1000001, QStringLiteral("10000.00"), 1, QStringLiteral("052021"));
    empenho(1000002, QStringLiteral("3000.00"), QStringLiteral("052021"));
    anulacao(1, 1000002, QStringLiteral("2000.00"), QStringLiteral("052021"));
    empenho(1000003, QStringLiteral("45000.00"), QStringLiteral("012021"), QStringLiteral("3190110000"));
    empenho(1000004, QStringLiteral("600.00"), QStringLiteral("012021"));
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '99888777000166' where NEMP = 1000004"));
    FiltroExecucao f = filtroAno();
    f.competencia = Competencia(5, 2021);
    {
        ScriptedInteraction ui;
        ui.type(QStringLiteral("x")).type(QStringLiteral("t")).type(QStringLiteral("n"));
        TQr_Emi_Rel_ConsolidadoTipoDespesa::Cinco total{};
        QString linhas;
        disposto(QStringLiteral("RadioButton30"), f, [&](report::Report& r, const report::Document& doc) {
            total = dynamic_cast<TQr_Emi_Rel_ConsolidadoTipoDespesa&>(r).totalGeral();
            for (const auto& p : doc.pages)
                for (const auto& op : p.ops)
                    linhas += op.text + QLatin1Char('|');
        });
        EXPECT_EQ(ui.prompts(),
                  (QStringList{kPromptDespesaLicitada, kPromptDespesaLicitada, kPromptFiltrarFornecedorSN}));
        // 3390300000 of the fixture's supplier: 1000001 of February paid in May counts up to the month only;
        // 1000002 of May annulled by 2.000,00 in May lowers both committed columns.
        EXPECT_TRUE(linhas.contains(QStringLiteral("|1.000,00|11.000,00|0,00|10.000,00|1.000,00|")))
            << linhas.toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("COMPETÊNCIA: 05/2021")));
        EXPECT_EQ(total[1], dinheiro(QStringLiteral("56600.00")));
        EXPECT_EQ(total[4], total[1] - total[3]);
    }
    {
        // Not procured of suppliers above 50.000,00, never natures beginning with 31.
        ScriptedInteraction ui;
        ui.type(QStringLiteral("N")).type(QStringLiteral("s")).type(QStringLiteral("N"));
        const QString t = texto(QStringLiteral("RadioButton30"), f);
        EXPECT_TRUE(t.contains(QStringLiteral("DESPESA NÃO LICITADA - COMPETÊNCIA: 05/2021")));
        EXPECT_TRUE(t.contains(QStringLiteral("O'BRIEN COMERCIO LTDA")));
        EXPECT_FALSE(t.contains(QStringLiteral("ZETA SERVICOS")));
        EXPECT_FALSE(t.contains(QStringLiteral("3190110000")));
        EXPECT_TRUE(t.contains(QStringLiteral("3390300000")));
    }
    {
        // One supplier, the commitments listed under the line; giving up the pick ends the run.
        ScriptedInteraction ui;
        ui.type(QStringLiteral("T")).type(QStringLiteral("S"));
        DialogosRelatorio d;
        d.escolherFornecedor = [] { return std::optional<QString>(QStringLiteral("99888777000166")); };
        FiltroExecucao g = f;
        g.detalhar = true;
        const QString t = texto(QStringLiteral("RadioButton30"), g, d);
        EXPECT_TRUE(t.contains(QStringLiteral("ZETA SERVICOS")));
        EXPECT_FALSE(t.contains(QStringLiteral("O'BRIEN")));
        EXPECT_TRUE(t.contains(QStringLiteral("1000004")));
        ui.type(QStringLiteral("T")).type(QStringLiteral("S"));
        d.escolherFornecedor = [] { return std::optional<QString>(); };
        EXPECT_TRUE(texto(QStringLiteral("RadioButton30"), g, d).isEmpty());
    }
}

TEST_F(RelatoriosDespesa, MonthlyExpenseBySupplierAverageOverMonthsElapsed)
{
    empenho(1000001, QStringLiteral("5000.00"), QStringLiteral("012021"));
    pagamento(1, 1000001, QStringLiteral("1200.00"), 1, QStringLiteral("012021"));
    pagamento(2, 1000001, QStringLiteral("1000.00"), 1, QStringLiteral("032021"));
    pagamento(3, 1000001, QStringLiteral("1000.00"), 2, QStringLiteral("032021"), 25);
    // After the competência: counts in the year's net payments (1.400,00), not in the months.
    pagamento(4, 1000001, QStringLiteral("200.00"), 1, QStringLiteral("052021"));
    FiltroExecucao f = filtroAno();
    f.competencia = Competencia(4, 2021);
    ctx().CompetenciaAtual = QStringLiteral("042021");
    {
        // An order outside the list and a threshold that is no amount or negative are asked again.
        ScriptedInteraction ui;
        ui.type(QStringLiteral("3"))
            .type(QStringLiteral("1"))
            .type(QStringLiteral("abc"))
            .type(QStringLiteral("-5"))
            .type(QStringLiteral("1.234,56"));
        QString linhas;
        std::array<Currency, 3> total{};
        disposto(QStringLiteral("RadioButton50"), f, [&](report::Report& r, const report::Document& doc) {
            total = dynamic_cast<TQr_Emi_DespesaMensalFornecedorMedia&>(r).totalGeral();
            for (const auto& p : doc.pages)
                for (const auto& op : p.ops)
                    linhas += op.text + QLatin1Char('|');
        });
        EXPECT_EQ(ui.prompts().size(), 5);
        EXPECT_TRUE(linhas.contains(QStringLiteral("R$1.234,56"))) << linhas.toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Média (Total/04)")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("11.222.333/0001-81")));
        // Paid: 1.200,00 in January, a payment reversed in March gives 0,00; average over four months.
        EXPECT_TRUE(
            linhas.contains(QStringLiteral("Paga|1.200,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                                           "1.200,00|300,00|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Empenhada|5.000,00|0,00|")));
        EXPECT_EQ(total[2], dinheiro(QStringLiteral("1200.00")));
    }
    {
        ScriptedInteraction ui;
        ui.type(QStringLiteral("2")).type(QStringLiteral("0"));
        f.competencia = Competencia(1, 2021);
        ctx().CompetenciaAtual = QStringLiteral("012021");
        QString linhas;
        disposto(QStringLiteral("RadioButton50"), f, [&](report::Report&, const report::Document& doc) {
            for (const auto& p : doc.pages)
                for (const auto& op : p.ops)
                    linhas += op.text + QLatin1Char('|');
        });
        EXPECT_TRUE(linhas.contains(QStringLiteral("Média (Total/01)")));
        // Only January: the average is the total.
        EXPECT_TRUE(linhas.contains(QStringLiteral("|0,00|1.200,00|1.200,00|"))) << linhas.toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Paga|1.200,00|0,00|")));
        // Above the net payments of the year: no supplier.
        ui.type(QStringLiteral("1")).type(QStringLiteral("1400"));
        const QString vazio = texto(QStringLiteral("RadioButton50"), f);
        EXPECT_TRUE(vazio.contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
        EXPECT_TRUE(vazio.contains(QStringLiteral("COM DESPESAS PAGAS ACIMA DE R$1.400,00")));
        ui.cancel();
        EXPECT_TRUE(texto(QStringLiteral("RadioButton50"), f).isEmpty());
    }
}

TEST_F(RelatoriosDespesa, BudgetExpenseByAccountGrossAndNetAndReversalsOnly)
{
    empenho(1000001, QStringLiteral("5000.00"), QStringLiteral("012021"));
    pagamento(1, 1000001, QStringLiteral("1000.00"), 1, QStringLiteral("042021"));
    banco().execute(QStringLiteral("update TBCAIXA set VALOR = 900 where CODIGO = 1"));
    pagamento(2, 1000001, QStringLiteral("300.00"), 2, QStringLiteral("042021"), 22);
    pagamento(3, 1000001, QStringLiteral("70.00"), 1, QStringLiteral("042021"), 23);
    banco().execute(QStringLiteral("update TBCAIXA set CODCONTA = 11 where CODIGO = 3"));
    FiltroExecucao f = filtroAno();
    {
        ScriptedInteraction ui;
        EXPECT_TRUE(texto(QStringLiteral("RadioButton27"), f).isEmpty());
        EXPECT_EQ(ui.messages(), QStringList{kMsgInformeConta});
    }
    f.conta = QStringLiteral("10");
    ScriptedInteraction ui;
    TQr_Emi_Rel_DespOrcPorConta::Dois total{};
    QString linhas;
    disposto(QStringLiteral("RadioButton27"), f, [&](report::Report& r, const report::Document& doc) {
        total = dynamic_cast<TQr_Emi_Rel_DespOrcPorConta&>(r).totalUltimaConta();
        for (const auto& p : doc.pages)
            for (const auto& op : p.ops)
                linhas += op.text + QLatin1Char('|');
    });
    EXPECT_TRUE(linhas.contains(QStringLiteral("|Ordinária|Não|1.000,00|900,00|"))) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("|Estorno|Não|300,00|300,00|")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("70,00")));
    EXPECT_EQ(total, (TQr_Emi_Rel_DespOrcPorConta::Dois{dinheiro(QStringLiteral("1300.00")),
                                                        dinheiro(QStringLiteral("1200.00"))}));
    f.soEstorno = true;
    disposto(QStringLiteral("RadioButton27"), f, [&](report::Report& r, const report::Document&) {
        total = dynamic_cast<TQr_Emi_Rel_DespOrcPorConta&>(r).totalUltimaConta();
    });
    EXPECT_EQ(total, (TQr_Emi_Rel_DespOrcPorConta::Dois{dinheiro(QStringLiteral("300.00")),
                                                        dinheiro(QStringLiteral("300.00"))}));
    EXPECT_EQ(tipoDespesaConta(1, 3), QStringLiteral("Dedução"));
    EXPECT_EQ(tipoDespesaConta(1, 0), QString());
}

} // namespace tavrin::test
