// The commitment and cash inquiries on the 2021 fixture: the searches
// (bound, escaped, within the managing unit), the details and balance of a
// commitment, its statement read back from the PDF, and the cash searches
// with the document kind of each row.
#include "MovimentosTeste.h"

#include "db/Dataset.h"
#include "execution/ConsultarEmpenho.h"
#include "execution/ConsultarFinanceiro.h"
#include "execution/TQr_Emi_Rel_ExtraEmpenho.h"
#include "report/Render.h"

#include "PdfTools.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Checks the commitment and cash searches, the figures of one commitment and its printed statement
// against rows each test inserts. SetUp removes the liquidations and all suppliers but one, so the
// expected lists hold only what a test adds. Tests create commitments and cash movements through
// the helpers, open a Dataset with the search under test and compare the numbers that numeros
// reads from it. The last test needs no database and checks a plain mapping.
class ConsultasExecucao : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBFORNEC where CPFCNPJ <> '11222333000181'"));
    }
    // An empty vlEmp still gives the movement a value of 10.00 but leaves the commitment value
    // empty, as the transfer in the cash test needs. In the details test tpLancamento 1 is a
    // payment and 2 its reversal.
    static void movimento(int codigo, int rd, int oe, int nemp, const QString& vlEmp, int tpLancamento = 1,
                          int conta = 10, int chave = 20)
    {
        Caixa cx;
        cx.codigo = codigo;
        cx.rd = rd;
        cx.oe = oe;
        cx.nemp = nemp;
        cx.vlEmp = vlEmp;
        cx.valor = vlEmp.isEmpty() ? QStringLiteral("10.00") : vlEmp;
        cx.tpLancamento = tpLancamento;
        cx.codConta = conta;
        cx.chave = chave;
        caixa(cx);
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181' where CODIGO = :c"),
                        {{"c", codigo}});
    }
    static QList<int> numeros(db::Dataset& ds, const char* campo = "NEMP")
    {
        QList<int> r;
        // Rewinds first, so the position the dataset was left in does not matter. The numbers keep
        // the dataset's order, and an empty one gives an empty list.
        for (ds.first(); !ds.eof(); ds.next())
            r << ds.value(QString::fromLatin1(campo)).asInt();
        return r;
    }
};

TEST_F(ConsultasExecucao, DetailsAndStatementOfACommitment)
{
    empenho(1000001, "500.00", "022021");
    anulacao(1000001, 1000001, "20.00", "022021");
    movimento(1, 2, 1, 1000001, "100.00", 1);
    movimento(2, 2, 1, 1000001, "30.00", 2);
    const DetalheEmpenho d = detalheEmpenho(banco(), 1000001);
    EXPECT_EQ(d.anulado, dinheiro("20.00"));
    EXPECT_EQ(d.pago, dinheiro("100.00"));
    EXPECT_EQ(d.pagoEstornado, dinheiro("30.00"));
    // 500.00 less 20.00 annulled is 480.00; the net payment is 100.00 - 30.00 = 70.00, which
    // leaves 410.00.
    EXPECT_EQ(d.saldoAPagar(), dinheiro("410.00"));

    db::Dataset anulacoes("a", &banco()), liquidacoes("l", &banco()), pagamentos("p", &banco());
    abrirDetalhesEmpenho(anulacoes, liquidacoes, pagamentos, 1000001);
    EXPECT_EQ(numeros(anulacoes, "CODIGO"), QList<int>{1000001});
    // The reversal is listed among the payments, as a row of its own.
    EXPECT_EQ(numeros(pagamentos, "CODIGO"), (QList<int>{1, 2}));
    EXPECT_TRUE(liquidacoes.isEmpty());

    auto linhas = consultaExtratoEmpenho(banco(), 1000001, QStringLiteral("201001"));
    ASSERT_EQ(linhas->rowCount(), 2);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("extrato.pdf"));
    TQr_Emi_Rel_ExtraEmpenho extrato(1000001, d, QStringLiteral("O'BRIEN COMERCIO LTDA"));
    extrato.setRows(linhas);
    ASSERT_TRUE(report::writePdf(extrato.prepare(), pdf));
    // simplified() turns each run of spaces and line breaks into one space, so a label and its
    // value can be searched for as one text.
    const QString texto = pdfText(pdf).simplified();
    for (const char* esperado :
         {"Extrato do Empenho: 1000001", "Favorecido: O'BRIEN COMERCIO LTDA", "Valor Empenhado 500,00",
          "Valor Estornado do Empenho 20,00", "Valor do Pagamento 100,00", "Valor do Estorno de Pagamento 30,00",
          "Total Pago R$ 70,00", "Saldo a Pagar 410,00", "N 100,00", "S 30,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // A commitment without payments has no statement; another unit sees none.
    empenho(1000002, "10.00", "022021");
    EXPECT_EQ(consultaExtratoEmpenho(banco(), 1000002, QStringLiteral("201001"))->rowCount(), 0);
    EXPECT_EQ(consultaExtratoEmpenho(banco(), 1000001, QStringLiteral("301001"))->rowCount(), 0);
    EXPECT_EQ(msgEmpenhoSemMovimentacao(1000002), u"Empenho : 1000002 - sem movimentação no financeiro!");
}

TEST_F(ConsultasExecucao, SearchesAreBoundAndOnlyTheOpeningKeepsToTheWorkGroup)
{
    // The name carries a real percent sign and the CPF is stored with three zeros in front, for
    // the searches below.
    banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                   "values (2, 'ANA 100% SILVA', '1', '012021', '2021-01-02', '00052998224725', "
                                   "'52998224725')"));
    empenho(1000001, "10.00", "022021");
    empenho(2000001, "10.00", "022021");
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '00052998224725', HISTORICO = 'COMPRA DE PAPEL' "
                                   "where NEMP = 2000001"));
    db::Dataset lista("cdsExibirEmp", &banco());
    // Wildcards typed by the user count as plain characters: as a pattern, "1_0" would match the
    // "100" in ANA 100% SILVA, yet nothing is expected. "529982" finds the CPF despite its leading
    // zeros. The opening list of group 1 leaves out 2000001, while the other searches reach it.
    const struct {
        BuscaEmpenho busca;
        const char* texto;
        QList<int> achados;
    } casos[] = {
        {BuscaEmpenho::Abertura, "", {1000001}},
        {BuscaEmpenho::Numero, "2000", {2000001}},
        {BuscaEmpenho::NomeFornecedor, "O'BRIEN", {1000001}},
        {BuscaEmpenho::NomeFornecedor, "100%", {2000001}},
        {BuscaEmpenho::NomeFornecedor, "1_0", {}},
        {BuscaEmpenho::Cpf, "529982", {2000001}},
        {BuscaEmpenho::Cnpj, "11222", {1000001}},
        {BuscaEmpenho::Cnpj, "", {1000001}}, // an emptied document: the opening list
        {BuscaEmpenho::Historico, "PAPEL", {2000001}},
        {BuscaEmpenho::Historico, "' or ''='", {}},
    };
    for (const auto& caso : casos) {
        abrirConsultaEmpenhos(lista, caso.busca, QString::fromUtf8(caso.texto), QStringLiteral("201001"), 1);
        EXPECT_EQ(numeros(lista), caso.achados) << int(caso.busca) << " " << caso.texto;
    }
    // "1" would match 1000001 in unit 201001, so the empty result comes from the unit alone.
    abrirConsultaEmpenhos(lista, BuscaEmpenho::Numero, QStringLiteral("1"), QStringLiteral("301001"), 1);
    EXPECT_TRUE(lista.isEmpty()); // another managing unit
}

TEST_F(ConsultasExecucao, CashSearchesKeepToTheWorkGroupsAccounts)
{
    empenho(1000001, "10.00", "022021");
    movimento(1, 2, 1, 1000001, "10.00", 1, 30, 40); // accounts of groups 3 and 4
    movimento(2, 2, 1, 1000001, "10.00", 1, 10);
    movimento(3, 3, 0, 0, {}, 1, 30, 10); // transfer into group 1's account
    // All three movements get the same cheque number, so only the account filter can tell them
    // apart.
    banco().execute(QStringLiteral("update TBCAIXA set CHEQUE = '123456'"));
    db::Dataset lista("cdsExibirCaixa", &banco());
    // Movement 1 exists, but searching for its code finds nothing because both its accounts belong
    // to other groups. Movement 3 is reached by its code but not by its cheque. A code that is no
    // number and an empty invoice number give an empty list, not an error.
    const struct {
        ChaveFinanceiro chave;
        const char* texto;
        QList<int> achados;
    } casos[] = {
        {ChaveFinanceiro::Cheque, "123456", {2}}, {ChaveFinanceiro::Empenho, "1000001", {2}},
        {ChaveFinanceiro::Codigo, "3", {3}}, // through the counter-part account
        {ChaveFinanceiro::Codigo, "1", {}},       {ChaveFinanceiro::Codigo, "abc", {}},
        {ChaveFinanceiro::NotaFiscal, "", {}},
    };
    for (const auto& caso : casos) {
        abrirConsultaFinanceiro(lista, caso.chave, QString::fromLatin1(caso.texto), 1);
        EXPECT_EQ(numeros(lista, "CODIGO"), caso.achados) << int(caso.chave) << " " << caso.texto;
    }
}

TEST(DocumentoMovimento, KindByRdAndOe)
{
    // nempRp matters for rd 2 with oe 2: true gives kind 5 with code 12, false gives kind 4
    // without a code. An rd of 4 yields nothing at all.
    const struct {
        int rd, oe;
        bool nempRp;
        std::optional<int> tipo, codigo;
        bool lista;
    } casos[] = {
        {3, 0, false, 7, 12, false},
        {1, 1, false, 1, 12, true},
        {1, 2, false, 3, std::nullopt, true},
        {2, 1, false, 6, 12, true},
        {2, 2, true, 5, 12, true},
        {2, 2, false, 4, std::nullopt, true},
        {4, 0, false, std::nullopt, std::nullopt, false},
    };
    for (const auto& caso : casos) {
        const DocumentoMovimento d = documentoMovimento(caso.rd, caso.oe, caso.nempRp, 12);
        EXPECT_EQ(d.tipo, caso.tipo) << caso.rd << caso.oe;
        EXPECT_EQ(d.codigoMovimento, caso.codigo) << caso.rd << caso.oe;
        // The list is the movement code padded to seven digits, 12 becoming 0000012. It does not
        // follow the code: rd 3 has a code but no list, and rd 1 with oe 2 the reverse.
        EXPECT_EQ(d.listaMovimentos, caso.lista ? std::optional<QString>(QStringLiteral("0000012")) : std::nullopt);
    }
}

} // namespace

} // namespace tavrin::test
