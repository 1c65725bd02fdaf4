// The creditor receipt: amounts from percentages, exact net value, the row
// kept per creditor, and the printed page read back from a PDF.
#include "BancoCredores.h"
#include "PdfTools.h"

#include "core/Funcoes.h"
#include "registries/ReciboFornecedor.h"
#include "registries/TQrRelEmiRelacaoFornecedor.h"
#include "registries/TQr_Relatorio_Recibo.h"
#include "registries/TdmFornec.h"
#include "report/Render.h"

#include <QTemporaryDir>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Follows a creditor's receipt from the typed figures to the printed page. ReciboFornecedor opens
// on a creditor, takes the gross value, the percentages and the history, and gravar stores them
// and returns a DadosRecibo. TQr_Relatorio_Recibo lays that data out, and the page is written to a
// temporary PDF and read back as text. The value is set before the percentages, because these are
// turned into amounts of it. The creditor listing is checked the same way, from a query instead of
// a receipt.
class Recibo : public BancoCredores {
protected:
    void SetUp() override
    {
        BancoCredores::SetUp();
        ctx().NomeEntidade = QStringLiteral("01 PREFEITURA MUNICIPAL DE SOUSA");
        // The document is stored with 14 digits, three leading zeros before the 11 of a CPF; the
        // receipt must show it as 529.982.247-25.
        credor(2, "MARIA DA SILVA", "00052998224725", "1");
        banco().execute(
            "update TBFORNEC set RUA = 'RUA A', NUMERO = '10', BAIRRO = 'CENTRO', CIDADE = 'SOUSA', UF = 'PB', "
            "BANCO = '001', AGENCIA = '1234', CONTA = '56789' where CODIGO = 2");
        dm_ = TdmFornec::criar();
    }
    void TearDown() override { dm_.reset(); }
    // Receipts take this object by reference. They are locals of the test body, so they are gone
    // before TearDown releases it.
    std::shared_ptr<TdmFornec> dm_;
};

TEST_F(Recibo, PercentagesGiveExactDeductionsAndTheNetValue)
{
    ReciboFornecedor r(*dm_);
    ASSERT_TRUE(r.abrir(2));
    EXPECT_EQ(r.dados().documento, "529.982.247-25");
    EXPECT_EQ(r.dados().rotuloDocumento, "C.P.F:");
    EXPECT_EQ(r.dados().endereco, "RUA A, Nº10 - CENTRO");
    EXPECT_EQ(r.dados().cidade, "SOUSA, PB");
    r.definirValor(dinheiro("1000.00"));
    r.aplicarPercentual(Deducao::Iss, dinheiro("5"));
    // The percentage is parsed from text with a decimal comma: 1.5% of 1000.00 is 15.00.
    r.aplicarPercentual(Deducao::Irrf, *Currency::parse(u"1,5"));
    r.definirHistorico("SERVICOS DE LIMPEZA");
    const DadosRecibo d = r.gravar("05/03/2021");
    EXPECT_EQ(d.deducoes[0], dinheiro("50.00"));
    EXPECT_EQ(d.deducoes[1], dinheiro("15.00"));
    // 1000.00 - 50.00 - 15.00 = 935.00.
    EXPECT_EQ(d.liquido(), dinheiro("935.00"));
    // A third of a cent is rounded once, on the amount stored.
    r.definirValor(dinheiro("100.00"));
    // 3.335% of 100.00 is 3.335, which becomes 3.34.
    r.aplicarPercentual(Deducao::Inss, *Currency::parse(u"3,335"));
    EXPECT_EQ(r.deducao(Deducao::Inss), dinheiro("3.34"));
    // Leaves without gravar, so the 100.00 and the INSS of 3.34 are dropped; the next receipt must
    // still find 1000.00 and no INSS.
    r.voltar();

    // The next receipt of the same creditor starts from the stored one.
    ReciboFornecedor outro(*dm_);
    ASSERT_TRUE(outro.abrir(2));
    EXPECT_EQ(outro.valor(), dinheiro("1000.00"));
    EXPECT_EQ(outro.deducao(Deducao::Iss), dinheiro("50.00"));
    EXPECT_EQ(outro.deducao(Deducao::Inss), Currency());
    EXPECT_EQ(outro.historico(), "SERVICOS DE LIMPEZA");
    // The stored receipt is the creditor's single row, and opening it again adds none.
    EXPECT_EQ(contar("select count(*) from TBRECIBO"), 1);
}

TEST_F(Recibo, TheHistoryIsCopiedFromACommitment)
{
    empenho(77, "10.00", "012021");
    banco().execute("update TBEMPENHO set HISTORICO = 'AQUISICAO DE PAPEL' where NEMP = 77");
    ReciboFornecedor r(*dm_);
    ASSERT_TRUE(r.abrir(2));
    // A marker text: the two failed copies below must leave it untouched.
    r.definirHistorico("ANTES");
    // An empty number and a number not on file are refused with different messages, in this order.
    EXPECT_FALSE(r.copiarEmpenho(""));
    EXPECT_FALSE(r.copiarEmpenho("78"));
    EXPECT_EQ(ui_.messages(), (QStringList{kMsgInformeEmpenhoRecibo, kMsgEmpenhoNaoCadastradoRecibo}));
    EXPECT_EQ(r.historico(), "ANTES");
    EXPECT_TRUE(r.copiarEmpenho("77"));
    EXPECT_EQ(r.historico(), "AQUISICAO DE PAPEL");
}

TEST_F(Recibo, ThePrintedReceiptReadsBackWithItsFigures)
{
    ReciboFornecedor r(*dm_);
    ASSERT_TRUE(r.abrir(2));
    r.definirValor(dinheiro("1000.00"));
    r.aplicarPercentual(Deducao::Iss, dinheiro("5"));
    r.aplicarPercentual(Deducao::Irrf, *Currency::parse(u"1,5"));
    r.definirHistorico("SERVICOS DE LIMPEZA");
    TQr_Relatorio_Recibo recibo(r.gravar("05/03/2021"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibo.pdf");
    ASSERT_TRUE(report::writePdf(recibo.prepare(), pdf));
    EXPECT_EQ(pdfPages(pdf), 1);
    // simplified() turns line breaks and runs of blanks into single spaces, so a phrase matches
    // however the PDF text is broken up.
    const QString t = pdfText(pdf).simplified();
    // The page shows what was derived, not what was typed: amounts with point and comma, the
    // entity without its leading "01", the value in words and the day 05 as 5.
    for (const QString& esperado :
         {QStringLiteral("R E C I B O"), QStringLiteral("1.000,00"), QStringLiteral("50,00"), QStringLiteral("15,00"),
          QStringLiteral("935,00"), QStringLiteral("Recebi, da (o) PREFEITURA MUNICIPAL DE SOUSA"),
          QStringLiteral("(") + ValorPorExtenso(dinheiro("1000.00")).trimmed() + QStringLiteral(")"),
          QStringLiteral("SERVICOS DE LIMPEZA"),
          QStringLiteral("Informações Bancárias: Banco(001), Agência(1234), Conta(56789)."),
          QStringLiteral("5 de Março de 2021"), QStringLiteral("C.P.F: 529.982.247-25"), QStringLiteral("PAGUE - SE"),
          QStringLiteral("PAGO")})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString() << "\n" << t.toStdString();
}

TEST_F(Recibo, NoBankLineWithoutAgencyAndUnderscoresWithoutDate)
{
    // Only the agency is removed; bank and account stay in the table, yet the receipt must drop
    // all three.
    banco().execute("update TBFORNEC set AGENCIA = null where CODIGO = 2");
    ReciboFornecedor r(*dm_);
    ASSERT_TRUE(r.abrir(2));
    // This is the date box left blank, with only its separators; the page prints underscores to be
    // filled in by hand.
    const DadosRecibo d = r.gravar("  /  /    ");
    EXPECT_TRUE(d.banco.isEmpty() && d.agencia.isEmpty() && d.conta.isEmpty());
    TQr_Relatorio_Recibo recibo(d);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibo.pdf");
    ASSERT_TRUE(report::writePdf(recibo.prepare(), pdf));
    const QString t = pdfText(pdf);
    EXPECT_FALSE(t.contains("Informações Bancárias"));
    EXPECT_TRUE(t.contains("_______de_______________________de__________"));
    EXPECT_EQ(dataPorExtensoRecibo("31/12/2021"), "31 de Dezembro de 2021");
}

TEST_F(Recibo, TheCreditorListingFormatsDocumentsByType)
{
    TQrRelEmiRelacaoFornecedor rel;
    // The listing receives its rows from outside, so the query and the layout are tested together.
    rel.setRows(consultaRelacaoFornecedores(banco()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("relacao.pdf");
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString t = pdfText(pdf).simplified();
    // An 11-digit CPF and a 14-digit CNPJ each get their own punctuation. The address is laid out
    // differently from the receipt's: no "Nº" and no district.
    for (const char* esperado : {"Relação dos Fornecedores", "529.982.247-25", "MARIA DA SILVA",
                                 "RUA A, 10 / SOUSA - PB", "11.222.333/0001-81", "O'BRIEN COMERCIO LTDA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // Ordered by name.
    EXPECT_LT(t.indexOf("MARIA DA SILVA"), t.indexOf("O'BRIEN"));
}

} // namespace
