// The two execution queries of the treasury: budget-line balances and
// commitments by service type (with its statement read back from a PDF).
#include "BancoTeste.h"

#include "PdfTools.h"
#include "report/Render.h"
#include "treasury/consultas/EmpenhosTipoServico.h"
#include "treasury/consultas/SaldoFichas.h"

#include <QProcess>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

class ConsultasTesouraria : public BancoAnoTeste {
protected:
    // GoogleTest calls only this override, so the base SetUp must be called explicitly. It runs
    // last and therefore starts with both tables already empty.
    void SetUp() override
    {
        for (const char* t : {"TBLIQUIDACAO", "TBTPSERVICODESP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
    }
    // Records a cash entry against commitment nemp, with the same amount in valor and vlEmp. The
    // tests below expect tpLancamento 1 to add to the amount paid and 2 to take from it. mmaa is
    // derived from the date, so the default 01/02/2021 gives "022021" and the two cannot disagree.
    static void pagamento(int codigo, int nemp, const char* valor, int tpLancamento = 1, QDate data = {2021, 2, 1})
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.dc = QStringLiteral("-");
        c.nemp = nemp;
        c.valor = c.vlEmp = QString::fromLatin1(valor);
        c.tpLancamento = tpLancamento;
        c.data = data;
        c.mmaa = data.toString(QStringLiteral("MMyyyy"));
        caixa(c);
    }
    // Needs the pdftotext program on the path. The final "-" sends the text to standard output,
    // and -layout keeps the cells of a printed row on one line. simplified() then shrinks each run
    // of spaces and line breaks to one space, which is why the expected strings have single spaces
    // between columns.
    static QString textoPdf(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
};

// Checks the figures of a budget line first without movements, then with a commitment, annulment,
// liquidation, payment, payment reversal and decree spread over the year, and last the filters on
// the loaded lines.
TEST_F(ConsultasTesouraria, BudgetLineFiguresOverTheWholeYear)
{
    dotacao(QStringLiteral("1000.00"));
    dotacao(QStringLiteral("500.00"), QStringLiteral("3190110000"));
    // A line of another managing unit's organ is listed too: the consultation
    // covers the whole exercise, whatever unit or work group holds a line;
    // a line of another year is not.
    banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                   "NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values ('000002', '03001', "
                                   "'04', '122', '0002', '2001', '3390300000', '001', 9, 9, 'N', 'F', '2021')"));
    banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                   "NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values ('000003', '03001', "
                                   "'04', '122', '0002', '2001', '3390300000', '001', 7, 7, 'N', 'F', '2022')"));
    SaldoFichas fichas;
    fichas.carregar(banco(), 2021);
    // An ASSERT, because the lines below index the list and must not run if it is shorter. The
    // order is not that of insertion: 3190110000, added second, comes first, then 3390300000 of
    // organ 02001, then organ 03001.
    ASSERT_EQ(fichas.linhas().size(), 3u);
    EXPECT_EQ(fichas.linhas()[2].ORGAO, QStringLiteral("03001"));
    EXPECT_EQ(figurasFicha(fichas.linhas()[2]).saldo, dinheiro("9.00"));
    // Without commitments: the balance is the authorised value.
    FigurasFicha f = figurasFicha(fichas.linhas()[1]);
    EXPECT_EQ(f.saldo, dinheiro("1000.00"));
    EXPECT_EQ(f.autorizada, dinheiro("1000.00"));
    EXPECT_EQ(f.empenhada, Currency());
    EXPECT_EQ(f.paga, Currency());

    empenho(1, QStringLiteral("300.00"), QStringLiteral("012021"));
    anulacao(1, 1, QStringLiteral("50.00"), QStringLiteral("062021"));
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, "
                                   "DATACAD, OPERADOR) values (1, 1, '2021', '2021-12-20', 120, '02001', '122021', "
                                   "'2021-12-20', '1')"));
    pagamento(1, 1, "100.00");
    // A reversal of 20.00 in November against the payment of 100.00 in February, which leaves
    // 80.00 paid.
    pagamento(2, 1, "20.00", 2, QDate(2021, 11, 3));
    banco().execute(
        QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                       "ACAO, NDESP, FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, "
                       "DATACAD, LEI, OPERADOR) values ('0001', '2021', '2021-03-01', '02001', '04', '122', "
                       "'0002', '2001', '3390300000', '001', 'S', 200, 0, 0, 0, 0, '032021', '2021-03-01', "
                       "'1', '1')"));
    // figurasFicha receives only the row, so the lines are loaded again to take in the movements
    // inserted since the first load.
    fichas.carregar(banco(), 2021);
    const LinhaFicha& l = fichas.linhas()[1];
    EXPECT_EQ(l.NDESP, QStringLiteral("3390300000"));
    EXPECT_EQ(l.VL_PAG, Currency()); // the grid's columns stay 0,00
    f = figurasFicha(l);
    // Authorised is 1000 + 200 from the decree = 1200; committed is 300 - 50 = 250; paid is 100 -
    // 20 = 80. What is left to pay starts from the commitment, not the liquidation: 250 - 80 =
    // 170. The balance is 1200 - 250 = 950.
    EXPECT_EQ(f.autorizada, dinheiro("1200.00"));
    EXPECT_EQ(f.empenhada, dinheiro("250.00"));
    EXPECT_EQ(f.liquidada, dinheiro("120.00"));
    EXPECT_EQ(f.paga, dinheiro("80.00"));
    EXPECT_EQ(f.aPagar, dinheiro("170.00"));
    EXPECT_EQ(f.saldo, dinheiro("950.00"));
    ASSERT_EQ(decretosDaFicha(banco(), l).size(), 1u);
    const DescricoesFicha d = descricoesFicha(banco(), l, QStringLiteral("1"));
    EXPECT_EQ(d.orgao, QStringLiteral("SECRETARIA DE ADMINISTRACAO"));
    EXPECT_EQ(d.natureza, QStringLiteral("MATERIAL DE CONSUMO"));
    // The decree names 3390300000, so the 3190110000 line must not pick it up.
    EXPECT_TRUE(decretosDaFicha(banco(), fichas.linhas()[0]).empty());

    // Filters: exact equality on the chosen code; an empty text shows no line.
    const struct {
        FiltroFicha filtro;
        const char* texto;
        size_t linhas;
    } casos[] = {{FiltroFicha::Natureza, "3190110000", 1}, {FiltroFicha::Natureza, "319011", 0},
                 {FiltroFicha::Orgao, "02001", 2},         {FiltroFicha::Orgao, "03001", 1},
                 {FiltroFicha::Acao, "2001", 3},           {FiltroFicha::Acao, "", 0}};
    for (const auto& c : casos) {
        fichas.filtrar(c.filtro, QString::fromLatin1(c.texto));
        EXPECT_EQ(fichas.linhas().size(), c.linhas) << c.texto;
    }
    fichas.todos();
    EXPECT_EQ(fichas.linhas().size(), 3u);
}

TEST_F(ConsultasTesouraria, ServiceTypeCountsACommitmentOnceAndThePrintOnlyThePeriodsAnnulments)
{
    banco().execute(
        QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values (1, 'FORNECIMENTO "
                       "D''AGUA', '2021-01-01', '1')"));
    banco().execute(QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values (2, "
                                   "'LIMPEZA 100%', '2021-01-01', '1')"));
    EXPECT_EQ(tiposServico(banco()).size(), 2u);
    // The search text is matched from the start of the description and taken literally. "%" finds
    // nothing, although as an SQL wildcard it would return both types, and the apostrophe in "D'A"
    // must not break the statement. An empty text lists everything, and the codes are compared in
    // order.
    const struct {
        const char* busca;
        std::vector<int> codigos;
    } buscas[] = {{"FORNECIMENTO D'A", {1}}, {"LIMPEZA 100%", {2}}, {"%", {}}, {"", {1, 2}}};
    for (const auto& b : buscas) {
        std::vector<int> achados;
        for (const TipoServico& t : tiposServico(banco(), QString::fromUtf8(b.busca)))
            achados.push_back(t.CODIGO);
        EXPECT_EQ(achados, b.codigos) << b.busca;
    }

    empenho(1, QStringLiteral("1000.00"), QStringLiteral("012021")); // type 1, 10/01/2021
    empenho(2, QStringLiteral("400.00"), QStringLiteral("022021"));
    empenho(3, QStringLiteral("70.00"), QStringLiteral("052021"));      // outside the interval
    anulacao(1, 1, QStringLiteral("100.00"), QStringLiteral("062021")); // after the interval
    // Dated 20/01/2021, inside the interval, unlike the annulment of 100.00 above. This pair is
    // what separates the query's totals from the printed ones.
    banco().execute(
        QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                       "LIQUIDADO, MMAA, DATACAD, OPERADOR) values (2, 1, '02001', '2021', '2021-01-20', 30, "
                       "'X', 'N', '012021', '2021-01-20', '1')"));
    pagamento(1, 1, "200.00");
    pagamento(2, 1, "200.00");
    pagamento(3, 1, "200.00", 1, QDate(2021, 7, 1)); // paid after the interval: counts
    pagamento(4, 1, "50.00", 2);

    const QDate inicio(2021, 1, 1), fim(2021, 3, 31);
    const ConsultaTipoServico c = consultarTipoServico(banco(), 1, inicio, fim);
    EXPECT_EQ(c.empenhos.size(), 2u);
    EXPECT_EQ(c.pagamentos.size(), 4u);
    // The query takes off both annulments of commitment 1, even the one after the interval: 100 +
    // 30 = 130. Its 1000.00 counts once although it has four cash entries. Paid is 3 x 200 - 50 =
    // 550, leaving 1270 - 550 = 720.
    EXPECT_EQ(c.totalEmpenhado, dinheiro("1270.00")); // 1000 - 130 + 400
    EXPECT_EQ(c.totalPago, dinheiro("550.00"));
    EXPECT_EQ(c.valorAPagar, dinheiro("720.00"));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("servico.pdf"));
    // The callback gets a preparer, and p() yields the report that is written to the PDF. An
    // ASSERT inside a lambda ends only the lambda, not the test, so after a failed write the text
    // checks below still run.
    imprimirExtratoTipoServico(banco(), {1, QStringLiteral("FORNECIMENTO D'AGUA")}, inicio, fim,
                               [&](const report::Preparer& p) { ASSERT_TRUE(report::writePdf(p(), pdf)); });
    const QString texto = textoPdf(pdf);
    // The print takes off only the annulment of 30.00: 1000 - 30 = 970,00 on the commitment's row,
    // and 1400 - 30 - (600 - 50) = 820,00 to pay, against 720.00 in the query.
    for (const char* esperado :
         {"DESPESA POR TIPO DE SERVIÇO: FORNECIMENTO D'AGUA", "PERÍODO: 01/01/2021 à 31/03/2021",
          "Favorecido: O'BRIEN COMERCIO LTDA", "0000001 10/01/2021 02001.2001.3390300000.001 970,00",
          "Valor Empenhado R$ 1.400,00", "Valor Estornado do Empenho R$ 30,00", "Valor do Pagamento R$ 600,00",
          "Valor do Estorno de Pagamento R$ 50,00", "Saldo a Pagar R$ 820,00", "Total Geral do Serviço R$ 820,00",
          "* OBS: Empenhado - Estornado"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Commitment 1 is printed once for each of its four cash entries, while commitment 2, which
    // has none, still gets one row.
    EXPECT_EQ(texto.count(QStringLiteral("0000001 10/01/2021")), 4);
    EXPECT_EQ(texto.count(QStringLiteral("0000002 10/02/2021 02001.2001.3390300000.001 400,00")), 1);

    // No commitment in the interval: the empty-report page.
    imprimirExtratoTipoServico(banco(), {2, QStringLiteral("LIMPEZA")}, inicio, fim,
                               [&](const report::Preparer& p) { ASSERT_TRUE(report::writePdf(p(), pdf)); });
    // The second print reuses the same path, so this reads the new file; texto still holds the
    // first report.
    EXPECT_TRUE(textoPdf(pdf).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

} // namespace

} // namespace tavrin::test
