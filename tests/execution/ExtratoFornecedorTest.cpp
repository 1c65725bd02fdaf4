// The supplier statement's totals on the 2021 fixture, for a creditor
// '11222333000181' with commitment 1 and its movements.
#include "MovimentosTeste.h"

#include "db/Database.h"
#include "db/Query.h"
#include "execution/ExtratoFornecedor.h"
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedor.h"
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado.h"
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedorRP.h"
#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"
#include "report/Render.h"

#include <QProcess>
#include <QTemporaryDir>
#include <tuple>

namespace tavrin::test {

namespace {

// Text laid out as on the page, one printed line per line.
QString textoDaPaginaExtrato(const QString& pdf)
{
    // The final "-" sends the text to standard output and -layout keeps the columns of a row side
    // by side. simplified() then folds runs of spaces and line breaks into single spaces, so an
    // expected string can span several columns.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds. If the tool cannot be started the text is empty, and the checks on
    // the page then fail.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Checks the statement's figures twice, as totals from the query functions and as text in the
// printed PDF. Tests add movements after SetUp, build a ParametrosExtrato with parametros, pass
// the resulting rows to a report and read the page back through textoDaPaginaExtrato.
class ExtratoFornecedorTeste : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Emptied before the base set-up, with reversals ahead of the liquidations they refer to.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBCANCEL_RESTOS", "TBLIQUIDACAO_RP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        banco().execute(
            QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                           "OPERADOR) values (2, 'MARIA DA SILVA', '1', '012021', '2021-01-02', "
                           "'00052998224725', '52998224725') matching (CODIGO)"));
    }
    // tpLancamento 1 is a payment and 2 the reversal of one; both are stored with a positive
    // amount, so the statement has to subtract the second kind. Account 10 belongs to work group
    // 1, the group that parametros asks for.
    static void pagamento(int codigo, const char* valor, int tpLancamento, int conta = 10)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.tpLancamento = tpLancamento;
        c.codConta = conta;
        c.valor = QString::fromLatin1(valor);
        c.vlEmp = QString::fromLatin1(valor);
        c.nemp = 1;
        c.data = QDate(2021, 3, 5);
        caixa(c);
        // Puts the entry under the creditor; codigo must be unique, since it selects the row to
        // change.
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181' where CODIGO = :c"),
                        {{"c", codigo}});
    }
    // Commitment 1 of 1.000,00 with 100,00 annulled, liquidated 600,00 with
    // 50,00 reversed, paid 400,00 with 100,00 reversed and 70,00 paid from an
    // account of work group 3.
    static void movimentos()
    {
        empenho(1, QStringLiteral("1000.00"), QStringLiteral("022021"));
        anulacao(1, 1, QStringLiteral("100.00"), QStringLiteral("062021"));
        banco().execute(QStringLiteral(
            "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, "
            "OPERADOR) values (1, 1, 1, '2021', '2021-03-01', 600, '02001', '032021', '2021-03-01', '1')"));
        banco().execute(
            QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, "
                           "MOTIVO, DATACAD, OPERADOR) values (1, 1, '02001', 1, 1, '2021-03-02', 50, '032021', 'X', "
                           "'2021-03-02', '1')"));
        pagamento(1, "400.00", 1);
        pagamento(2, "100.00", 2);
        pagamento(3, "70.00", 1, 30); // from an account of work group 3
    }
    static ParametrosExtrato parametros(bool todos)
    {
        ParametrosExtrato p;
        p.fornecedor = QStringLiteral("11222333000181");
        p.inicio = QDate(2021, 1, 1);
        p.fim = QDate(2021, 12, 31);
        p.todosGrupos = todos;
        p.grupoTrabalho = 1;
        return p;
    }
};

// Committed is 1000 - 100 = 900, liquidated 600 - 50 = 550 and paid 400 - 100 = 300, since the 70
// came from another group's account. What is left to pay is measured against the commitment, 900 -
// 300 = 600, not against the liquidated 550.
TEST_F(ExtratoFornecedorTeste, TotalsNetOfAnnulmentsAndReversals)
{
    movimentos();

    TotaisExtrato t = totaisExtratoFornecedor(banco(), parametros(false));
    EXPECT_EQ(t.empenhado, dinheiro("900"));
    EXPECT_EQ(t.liquidado, dinheiro("550"));
    EXPECT_EQ(t.pago, dinheiro("300"));
    EXPECT_EQ(t.aPagar(), dinheiro("600"));
    // With all groups the 70 counts as well: 400 - 100 + 70 = 370.
    EXPECT_EQ(totaisExtratoFornecedor(banco(), parametros(true)).pago, dinheiro("370"));

    ParametrosExtrato f = parametros(false);
    // The commitment is classified 3390300000, so this filter matches nothing and the total must
    // be zero, not an error.
    f.filtro = FiltroExtrato{QStringLiteral("NDESP"), QStringLiteral("3190")};
    EXPECT_EQ(totaisExtratoFornecedor(banco(), f).empenhado, Currency());
}

// The search takes the 11 digits as typed although the column holds 14 with leading zeros. The
// creditor type in the second argument of documentoCredor chooses the mask: 1 for an individual, 2
// for a company.
TEST_F(ExtratoFornecedorTeste, CpfSearchAndDocumentOfAnIndividual)
{
    db::Query q(banco());
    q.setSql(sqlBuscaFornecedor(true));
    q.bind(QStringLiteral("digitos"), QStringLiteral("52998224725"));
    q.open();
    // Stops the test when nothing was found, because the fields below need a current row.
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(documentoCredor(q.field(2).asString(), q.field(3).asString()), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(documentoCredor(QStringLiteral("11222333000181"), QStringLiteral("2")),
              QStringLiteral("11.222.333/0001-81"));
}

TEST_F(ExtratoFornecedorTeste, BudgetStatementsAsPdf)
{
    movimentos();
    const ParametrosExtrato p = parametros(false);
    const QString favorecido = linhaFavorecido(QStringLiteral("O'BRIEN COMERCIO LTDA"), p.fornecedor);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("extrato.pdf"));
    TQr_Emi_Rel_ExtraDespesaFornecedor rel(p.inicio, p.fim, favorecido, true);
    rel.setRows(linhasExtrato(banco(), p, ListaExtrato::Empenhos));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    QString texto = textoDaPaginaExtrato(pdf);
    // The commitment's line prints the gross 1.000,00, while the total line prints 900,00, already
    // net of the annulment. The 600,00 to pay is net in both.
    for (const char* esperado : {"Extrato das Despesas Empenhadas", "Período: 01/01/2021 até 31/12/2021",
                                 "Favorecido: O'BRIEN COMERCIO LTDA - CPF/CNPJ: 11222333000181",
                                 "0000001 02001 3390300000 2001 001 10/02/2021 1.000,00 550,00 300,00 600,00",
                                 "Histórico:", "Total R$ 900,00 550,00 300,00 600,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // Same period and payee as above; the fifth argument is false for commitments of the year and
    // true for carried-over ones. The PDF is written over the previous one, which has been read by
    // now.
    TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado det(
        QStringLiteral("Extrato das Despesas Empenhadas por Fornecedor - Detalhado"), p.inicio, p.fim, favorecido,
        false, true);
    // Although p still asks for work group 1, the 70 is included here: payments are 400 + 70 =
    // 470, less the 100 reversed gives 370, and 1000 - 100 - 370 leaves 530 to pay. The S after a
    // date marks the reversal, N an ordinary payment.
    det.setRows(linhasExtrato(banco(), p, ListaExtrato::Detalhado));
    ASSERT_TRUE(report::writePdf(det.prepare(), pdf));
    texto = textoDaPaginaExtrato(pdf);
    // The detailed statement lists every payment of the commitment, whatever the account.
    for (const char* esperado :
         {"Extrato das Despesas Empenhadas por Fornecedor - Detalhado", "E M P E N H O", "P A G A M E N T O",
          "Licitação: Sem Licitação", "05/03/2021 N", "05/03/2021 S", "Valor Total do Pagamento R$ 370,00",
          "Valor Total a Pagar R$ 530,00", "Total dos Empenhos R$ 1.000,00", "Total das Anulações de Empenho R$ 100,00",
          "Total das Liquidações R$ 600,00", "Total dos Estornos de Liquidações R$ 50,00",
          "Total dos Pagamentos R$ 470,00", "Total dos Estornos de Pagamentos R$ 100,00",
          "Saldo a Pagar (Emp - Est - (Pg - EstPg)) R$ 530,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(ExtratoFornecedorTeste, WithheldTaxesOfTheWorkGroupAsPdf)
{
    empenho(1, QStringLiteral("1000.00"), QStringLiteral("022021"));
    for (auto [codigo, conta, valor] : {std::tuple{8, 10, "25.00"}, std::tuple{9, 30, "15.00"}}) {
        Caixa c;
        c.codigo = codigo;
        c.codConta = conta;
        // No date is set, so the 15/01/2021 expected on the page is the helper's default.
        c.valor = QString::fromLatin1(valor);
        c.nemp = 1;
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181' where CODIGO = :c"),
                        {{"c", codigo}});
    }
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("impostos.pdf"));
    TQr_Emi_Rel_ImpostosRecolhidos rel(true);
    // The title is not a constructor argument here, so it has to be in place before prepare() lays
    // out the page.
    rel.frame.dados.tituloRelatorio = QStringLiteral("IMPOSTOS RECOLHIDOS");
    rel.setRows(consultaImpostosRecolhidos(banco(), QStringLiteral("11222333000181"), false, 1));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString texto = textoDaPaginaExtrato(pdf);
    for (const char* esperado : {"IMPOSTOS RECOLHIDOS", "O'BRIEN COMERCIO LTDA - CPF/CNPJ: 11222333000181",
                                 "000008 CONTA- 1 15/01/2021", "25,00", "Total Recolhido R$ 25,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(consultaImpostosRecolhidos(banco(), QStringLiteral("11222333000181"), true, 1)->rowCount(), 2);
}

TEST_F(ExtratoFornecedorTeste, CarriedOverStatementCountsTheValueOnceAndSumsTheCancellations)
{
    // A commitment of 2020 with 1000 committed, 100 cancelled, 700 liquidated and 200 paid before
    // the turn of the year. That carries over 700 - 200 = 500 liquidated and 1000 - 100 - 700 =
    // 200 not yet liquidated, 700 together.
    banco().execute(QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA,
                         FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR, VALOR_EMP,
                         VALOR_CANC_ANT, VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_RP_P, VALOR_RP_NP)
values (7, '2020', '02001', '04', '122', '0002', '2001', '3390300000', '001', '001', '2020-06-01', '00052998224725',
        'MATERIAL', '1', '0', '1', '012021', '2021-01-05', '1', 1000, 100, 700, 200, 500, 200))"));
    // Two cancellations of the same commitment, 50 and 30. Joining them row by row would count the
    // carried value twice, as 1400; the right figure is 700 - 80 = 620.
    for (auto [numero, valor] : {std::pair{1, 50}, std::pair{2, 30}})
        banco().execute(
            QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, "
                           "HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, 7, '2020', '02001', '2021-03-01', 'N', :v, "
                           "'X', '032021', '2021-03-01', '1')"),
            {{"n", numero}, {"v", valor}});
    Caixa c;
    c.rd = 2;
    c.oe = 2;
    c.valor = c.vlEmp = QStringLiteral("100.00");
    c.data = QDate(2021, 3, 5);
    caixa(c);
    // The payment is tied to the carried-over commitment by number and year together, because the
    // number alone does not identify it across years. Code 1 is the helper's default, as none was
    // set above.
    banco().execute(QStringLiteral(
        "update TBCAIXA set NEMP_RP = 7, ANO_RP = '2020', FORNECEDOR = '00052998224725' where CODIGO = 1"));

    ParametrosExtrato p = parametros(false);
    p.fornecedor = QStringLiteral("00052998224725");
    // Switches the same functions from the year's commitments to the carried-over ones; without
    // it, commitment 7 of 2020 would not be in the totals.
    p.restosAPagar = true;
    const TotaisExtrato t = totaisExtratoFornecedor(banco(), p);
    EXPECT_EQ(t.empenhado, dinheiro("620"));
    EXPECT_EQ(t.pago, dinheiro("100"));
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("rp.pdf"));
    // Needs no period in its constructor, unlike the statement of the year; the dates in p still
    // limit the rows.
    TQr_Emi_Rel_ExtraDespesaFornecedorRP rel(linhaFavorecido(QStringLiteral("MARIA DA SILVA"), p.fornecedor), false);
    rel.setRows(linhasExtrato(banco(), p, ListaExtrato::Empenhos));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString texto = textoDaPaginaExtrato(pdf);
    for (const char* esperado :
         {"Extrato das Despesas Inscritas em Restos a Pagar", "Favorecido: MARIA DA SILVA - CPF/CNPJ: 00052998224725",
          "2020 / 0000007 02001 3390300000 2001 001 01/06/2020 620,00 100,00", "Total R$ 620,00 100,00",
          "Saldo a Pagar R$ 520,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // The detailed statement of the carried-over commitment, with its payment.
    TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado det(
        QStringLiteral("Extrato das Despesas de Restos a Pagar por Fornecedor - Detalhado"), p.inicio, p.fim,
        linhaFavorecido(QStringLiteral("MARIA DA SILVA"), p.fornecedor), true, false);
    // Here the carried value and the cancellations are printed apart, 700,00 and 80,00, where the
    // summary shows 620,00. Both end at the same balance: 700 - 80 - 100 = 520.
    det.setRows(linhasExtrato(banco(), p, ListaExtrato::Detalhado));
    ASSERT_TRUE(report::writePdf(det.prepare(), pdf));
    const QString detalhado = textoDaPaginaExtrato(pdf);
    for (const char* esperado :
         {"0000007/2020", "Licitação: Sem Licitação", "05/03/2021 N", "Valor Total do Pagamento R$ 100,00",
          "Total dos Empenhos R$ 700,00", "Total das Anulações de Empenho R$ 80,00", "Total das Liquidações R$ 700,00",
          "Saldo a Pagar (Emp - Est - (Pg - EstPg)) R$ 520,00"})
        EXPECT_TRUE(detalhado.contains(QString::fromUtf8(esperado))) << esperado << "\n" << detalhado.toStdString();
}

// The position in the dialog's list selects the column, for example 0 for ORGAO and 5 for NDESP.
// With nothing selected (-1), or with a field but no value, there is no filter at all, so the
// statement is not narrowed. This needs no database, hence the plain TEST.
TEST(FiltroExtrato, TheFieldOfTheSelectionDialog)
{
    EXPECT_EQ(filtroDaSelecao(5, QStringLiteral("3390"))->campo, QStringLiteral("NDESP"));
    EXPECT_EQ(filtroDaSelecao(0, QStringLiteral("02001"))->campo, QStringLiteral("ORGAO"));
    EXPECT_FALSE(filtroDaSelecao(-1, QStringLiteral("1")));
    EXPECT_FALSE(filtroDaSelecao(2, QString()));
}

} // namespace

} // namespace tavrin::test
