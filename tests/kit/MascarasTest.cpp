#include "kit/Mascaras.h"
#include "kit/RotulosColunas.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Mascaras, StoredValueDropsTheLiterals)
{
    struct Caso {
        QString mascara, texto, valor;
    };
    const Caso casos[] = {
        {kMascaraCpf, "529.982.247-25", "52998224725"},
        {kMascaraCnpj, "12.345.678/0001-95", "12345678000195"},
        {kMascaraNaturezaDespesa, "3.3.90.30.00.00", "3390300000"},
        {kMascaraData, "15/02/2021", "15022021"},
        {kMascaraData, kDataEmBranco, ""},
        {kMascaraCpf, "529.982.   -  ", "529982"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(textoSemLiterais(c.mascara, c.texto), c.valor) << c.texto.toStdString();
        if (!c.valor.isEmpty() && c.valor.size() == c.mascara.count(u'9')) {
            EXPECT_EQ(aplicarMascara(c.mascara, c.valor), c.texto);
        }
    }
    EXPECT_EQ(aplicarMascara(kMascaraData, ""), kDataEmBranco);
    // A text already in the mask (a date as the database reads it) stays as it is.
    EXPECT_EQ(aplicarMascara(kMascaraData, "13/12/2026"), "13/12/2026");
    EXPECT_EQ(aplicarMascara(kMascaraCpf, "529.982.247-25"), "529.982.247-25");
}

TEST(Mascaras, DocumentsAndColumnTitles)
{
    EXPECT_EQ(formatarDocumento("52998224725"), "529.982.247-25");
    EXPECT_EQ(formatarDocumento("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(formatarDocumento("1234"), "1234");
    EXPECT_EQ(formatarDocumento("ISENTO"), "ISENTO");
    // A person's CPF as the creditor register keeps it, three zeros before
    // its eleven digits, shows as a CPF; fourteen digits that are a CNPJ
    // (one beginning with zeros too) as a CNPJ.
    const struct {
        const char* documento;
        const char* mostrado;
    } documentos[] = {
        {"98765432100", "987.654.321-00"},        {"00098765432100", "987.654.321-00"},
        {"00052998224725", "529.982.247-25"},     {"00000000000191", "00.000.000/0001-91"},
        {"00098765432106", "00.098.765/4321-06"}, {"00000000000000", "00.000.000/0000-00"},
        {"11222333000181", "11.222.333/0001-81"},
    };
    for (const auto& d : documentos)
        EXPECT_EQ(formatarDocumento(QString::fromLatin1(d.documento)), QString::fromLatin1(d.mostrado)) << d.documento;

    const std::pair<QString, QString> titulos[] = {
        {"CODIGO", "Código"},
        {"NOME", "Nome"},
        {"CPFCNPJ", "CPF/CNPJ"},
        {"CNPJ", "CNPJ"},
        {"HISTORICO", "Histórico"},
        {"DESCRICAO", "Descrição"},
        {"DATACAD", "Data de Cadastro"},
        {"DATA_PROCESSAMENTO", "Data Processamento"},
        {"VALOR_EMP", "Valor Emp"},
        {"VL_PAGO", "Valor Pago"},
        {"VALORNOMINAL", "Valor Nominal"},
        {"MM_DATABASE", "Mm Database"},
        {"und_gestora", "Unidade Gestora"},
        {"TIPOCREDOR", "1-Fis / 2-Jur"},
        {"PISPASEP", "PIS/PASEP"},
        {"CONTABIL_PCASP", "Contábil PCASP"},
        // The execution tables' own labels of columns no form captions.
        {"UND_GESTORA_LICI", "Unid. Gest. Licitação"},
        {"TIPO_MOTIVO", "Tipo Motivo"},
        {"INSC_SEM_DISPONIB", "RPNP Insc. sem Disponibilidade"},
    };
    for (const auto& [coluna, titulo] : titulos)
        EXPECT_EQ(rotuloColuna(coluna), titulo) << coluna.toStdString();
    EXPECT_TRUE(colunaDeDocumento("CPF_GESTOR"));
    EXPECT_TRUE(colunaDeDocumento("CNPJRESP"));
    EXPECT_FALSE(colunaDeDocumento("NOME"));
}

TEST(Mascaras, BlankDateIsEmpty)
{
    EXPECT_TRUE(dataVazia(kDataEmBranco));
    EXPECT_TRUE(dataVazia(""));
    EXPECT_FALSE(dataVazia("01/  /    "));
}

TEST(Mascaras, CodeAndPlainText)
{
    EXPECT_TRUE(caractereDeCodigo(u'0'));
    EXPECT_TRUE(caractereDeCodigo(u'9'));
    EXPECT_FALSE(caractereDeCodigo(u'a'));
    EXPECT_FALSE(caractereDeCodigo(u'-'));
    EXPECT_EQ(semQuebraNemBarra("A|B\nC\r\nD"), "ABCD");
}
