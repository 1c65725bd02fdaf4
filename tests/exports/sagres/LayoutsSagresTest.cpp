// Every SAGRES table and the field rules of the court's files: amounts with
// a fixed comma in 16 characters whatever the sign, numbers that do not fit
// failing the record, long and broken texts kept on one line.
#include "core/RecordLayout.h"
#include "exports/sagres/LayoutsSagres.h"

#include <gtest/gtest.h>

namespace tavrin::test {

TEST(LayoutsSagres, TodaTabelaContiguaSemSobreposicaoNoComprimento)
{
    const std::map<const RecordLayout*, int> comprimentos = {{&layoutEmpenhos2019(), 639},
                                                             {&layoutEmpenhos2020(), 640},
                                                             {&layoutEstorno(), 180},
                                                             {&layoutLiquidacao(), 166},
                                                             {&layoutEstornoLiquidacao(), 186},
                                                             {&layoutPagamentos(), 125},
                                                             {&layoutEstornoPagamento2019(), 180},
                                                             {&layoutEstornoPagamento2020(), 181},
                                                             {&layoutLiquidacaoRestos(), 156},
                                                             {&layoutEstornoPagamentoRestos(), 187},
                                                             {&layoutEstornoRetencaoRestos(), 187},
                                                             {&layoutRestosInscritos2019(), 3329},
                                                             {&layoutRestosInscritos2021(), 3330},
                                                             {&layoutRetencao(), 52},
                                                             {&layoutEstornoRetencao2019(), 59},
                                                             {&layoutEstornoRetencao2018(), 102},
                                                             {&layoutReceitaOrcamentaria(), 48},
                                                             {&layoutExtraOrcamentaria2019(), 601},
                                                             {&layoutExtraOrcamentaria2018(), 44},
                                                             {&layoutEstornoExtraOrcamentaria(), 305},
                                                             {&layoutTransferencia(), 36},
                                                             {&layoutUnidadeOrcamentaria(), 140},
                                                             {&layoutProgramas(), 238},
                                                             {&layoutAcao(), 287},
                                                             {&layoutDotacao(), 66},
                                                             {&layoutAtualizacaoOrcamentaria(), 77},
                                                             {&layoutDecretosOficios(), 41},
                                                             {&layoutReceitaPrevista(), 47},
                                                             {&layoutPloaUnidadeOrcamentaria(), 134},
                                                             {&layoutPloaPrograma(), 232},
                                                             {&layoutPloaAcao(), 281},
                                                             {&layoutPloaDotacao(), 54},
                                                             {&layoutPloaReceitaPrevista(), 41},
                                                             {&layoutConciliacaoBancaria(), 235},
                                                             {&layoutSaldoMensal(), 51},
                                                             {&layoutLancamentoContabil(), 95},
                                                             {&layoutDiarioFinanceiro(), 180},
                                                             {&layoutCadastroContaBancaria(), 96},
                                                             {&layoutRelacionamentoCCorrenteFontePagadora(), 39},
                                                             {&layoutRelacionamentoExtra(), 29},
                                                             {&layoutFornecedoresCpf(), 104},
                                                             {&layoutFornecedoresCnpj(), 107},
                                                             {&layoutOrdenador(), 73},
                                                             {&layoutCodigoAgrupamentoFolhaPagamento(), 102},
                                                             {&layoutRelacionamentoLiquidacaoFolha(), 41},
                                                             {&layoutRelacionamentoEmpenhoObra(), 38},
                                                             {&layoutRelacionamentoEmpenhoLicitacao(), 41},
                                                             {&layoutRelacionamentoEmpenhoTipoMeta(), 23}};
    EXPECT_EQ(layoutsSagres().size(), comprimentos.size());
    for (const RecordLayout* l : layoutsSagres()) {
        SCOPED_TRACE(l->nome.toStdString());
        EXPECT_EQ(conferirLayout(*l), QStringList());
        EXPECT_EQ(l->comprimento, comprimentos.at(l));
    }
    // From 2020 the reversal of a payment ends with its own ID at 175.
    EXPECT_EQ(layoutEstornoPagamento2020().campo(QStringLiteral("IdEstorno"))->inicio, 175);
    EXPECT_EQ(layoutEmpenhos2019().comprimento, 639);
    EXPECT_EQ(layoutEmpenhos2020().comprimento, 640);
    EXPECT_EQ(layoutEstorno().comprimento, 180);
    // From 2020 only the sub-element widens; every later field moves by one.
    const CampoFixo* sub = layoutEmpenhos2020().campo(QStringLiteral("Subelemento"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->inicio, 41);
    EXPECT_EQ(sub->largura, 3);
    EXPECT_EQ(layoutEmpenhos2020().campo(QStringLiteral("TipoLicitacao"))->inicio, 44);
    EXPECT_EQ(layoutEmpenhos2020().campo(QStringLiteral("Zeros2"))->inicio, 635);
}

TEST(LayoutsSagres, ValoresENumeros)
{
    const RecordLayout& l = layoutEmpenhos2019();
    const CampoFixo& valor = *l.campo(QStringLiteral("Valor"));
    const CampoFixo& nemp = *l.campo(QStringLiteral("NumeroEmpenho"));
    const struct {
        const CampoFixo* campo;
        ValorFixo valor;
        const char* esperado; // null: the record fails naming the file and the field
    } casos[] = {
        {&valor, Currency::fromCents(-550), "-000000000005,50"},
        {&valor, Currency::fromCents(123450), "0000000001234,50"},
        {&valor, Currency(), "0000000000000,00"},
        {&valor, Currency::fromCents(999999999999999), "9999999999999,99"},
        {&valor, Currency::fromUnits(10000000000000), nullptr},
        {&nemp, QStringLiteral("345"), "0000345"},
        {&nemp, QStringLiteral("1200345"), "1200345"},
        {&nemp, QStringLiteral("12000345"), nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo->nome.toStdString() + (c.esperado ? c.esperado : " (falha)"));
        if (c.esperado) {
            EXPECT_EQ(formatarCampoFixo(l, *c.campo, c.valor), QString::fromLatin1(c.esperado));
            continue;
        }
        try {
            formatarCampoFixo(l, *c.campo, c.valor);
            ADD_FAILURE() << "sem falha";
        } catch (const FalhaArquivo& f) {
            EXPECT_TRUE(f.motivo().contains(QStringLiteral("Arquivo Empenhos"))) << f.motivo().toStdString();
            EXPECT_TRUE(f.motivo().contains(c.campo->nome)) << f.motivo().toStdString();
        }
    }
}

TEST(LayoutsSagres, TextosFicamNaLinhaECortadosNaLargura)
{
    const QString longo = QString(300, u'H');
    const MapaValores v = {{"HISTORICO", QStringLiteral("PRIMEIRA\r\nSEGUNDA")},
                           {"COMP_HISTORICO", longo},
                           {"FORNECEDOR", QStringLiteral("52998224725")},
                           {"TPLICI", QStringLiteral("09")},
                           {"NEMP", QStringLiteral("12")}};
    const QString linha = montarRegistro(layoutEmpenhos2019(), v);
    ASSERT_EQ(linha.size(), 639);
    const RegistroLido r = lerRegistro(layoutEmpenhos2019(), linha);
    EXPECT_EQ(r.texto(QStringLiteral("Historico")), QStringLiteral("PRIMEIRA SEGUNDA"));
    EXPECT_EQ(r.bruto(QStringLiteral("ComplementoHistorico")), QString(255, u'H'));
    // A CPF keeps the creditor's 14 places: blanks after it, nothing moves.
    EXPECT_EQ(r.bruto(QStringLiteral("Credor")), QStringLiteral("52998224725   "));
    EXPECT_EQ(linha.mid(42, 11), QStringLiteral("09000000000"));
    EXPECT_EQ(r.bruto(QStringLiteral("Um")), QStringLiteral("1"));

    const MapaValores estorno = {{"MOTIVO", QStringLiteral("LINHA 1\r\nLINHA 2")}};
    const RegistroLido e = lerRegistro(layoutEstorno(), montarRegistro(layoutEstorno(), estorno));
    EXPECT_EQ(e.texto(QStringLiteral("Motivo")), QStringLiteral("LINHA 1 LINHA 2"));
}

} // namespace tavrin::test
