// The works and assets demonstratives: each commitment's annulments,
// liquidations and payments up to the competência, grouped by work or asset.
#include "LayoutsExecucaoTeste.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeBens.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"

namespace tavrin::test {

namespace {

class ObrasBens : public LayoutsExecucaoTeste {
protected:
    static void obra(const QString& numero, const QString& empAnt, const QString& pagAnt)
    {
        banco().execute(
            QStringLiteral("insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, "
                           "SITUACAO, PRAZOCONC, DTINICIO, VLEMPANT, VLPAGANT, MMAA, DATACAD, INCORPORA, OPERADOR) "
                           "values (:n, '2021-01-01', 'PAVIMENTACAO ' || :n, 'CENTRO', '01', '1', '1', '1', '122021', "
                           "'2021-02-01', :e, :p, '012021', '2021-01-01', 'N', '1')"),
            {{"n", numero}, {"e", dinheiro(empAnt)}, {"p", dinheiro(pagAnt)}});
    }
    static void daObra(int nemp, const QString& numero)
    {
        banco().execute(QStringLiteral("update TBEMPENHO set OBRA = 'S', NUMEROOBRA = :n where NEMP = :e"),
                        {{"n", numero}, {"e", nemp}});
    }
    static void bem(int codigo, const QString& tipo, const QString& valor)
    {
        banco().execute(
            QStringLiteral("insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, "
                           "DATACAD, INCORPORA, OPERADOR) values (:c, 'VEICULO ' || :c, 'GARAGEM', "
                           "'2021-03-05', :t, '032021', :v, '2021-03-05', 'N', '1')"),
            {{"c", codigo}, {"t", tipo}, {"v", dinheiro(valor)}});
    }
    static void doBem(int nemp, int codigo)
    {
        banco().execute(QStringLiteral("update TBEMPENHO set BENS = 'S', NUMEROBENS = :n where NEMP = :e"),
                        {{"n", codigo}, {"e", nemp}});
    }
};

} // namespace

TEST_F(ObrasBens, WorksCountAnnulmentsAndReversedPaymentsByTheirOwnMonth)
{
    obra(QStringLiteral("00000001"), QStringLiteral("5000.00"), QStringLiteral("4000.00"));
    // 1000001: annulled up to the competência, a payment of February reversed in March.
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("022021"));
    daObra(1000001, QStringLiteral("00000001"));
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("032021"));
    liquidacao(1, 1000001, QStringLiteral("400.00"), QStringLiteral("022021"));
    estornoLiquidacao(1, 1000001, QStringLiteral("50.00"), QStringLiteral("032021"));
    pagamento(1, 1000001, QStringLiteral("300.00"), 1, QStringLiteral("022021"));
    pagamento(2, 1000001, QStringLiteral("100.00"), 2, QStringLiteral("032021"));
    // 1000002: annulled after the competência, a reversal of February, a payment of March.
    empenho(1000002, QStringLiteral("500.00"), QStringLiteral("012021"));
    daObra(1000002, QStringLiteral("00000001"));
    anulacao(2, 1000002, QStringLiteral("200.00"), QStringLiteral("052021"));
    pagamento(3, 1000002, QStringLiteral("200.00"), 1, QStringLiteral("012021"));
    pagamento(4, 1000002, QStringLiteral("50.00"), 2, QStringLiteral("022021"));
    pagamento(5, 1000002, QStringLiteral("80.00"), 1, QStringLiteral("032021"));
    // 1000003: a work not in the registry.
    empenho(1000003, QStringLiteral("70.00"), QStringLiteral("032021"));
    daObra(1000003, QStringLiteral("00000002"));
    // Not a work, and a work commitment after the competência.
    empenho(1000004, QStringLiteral("10.00"), QStringLiteral("032021"));
    empenho(1000005, QStringLiteral("10.00"), QStringLiteral("042021"));
    daObra(1000005, QStringLiteral("00000001"));

    TQr_Emi_DemonstrativoDeObras rel;
    rel.frame.dados.tituloRelatorio = kTituloDemonstrativoObras;
    rel.frame.dados.subtituloRelatorio = QStringLiteral("COMPETÊNCIA: 03/2021");
    rel.setRows(consultaDemonstrativoDeObras(banco(), QStringLiteral("032021"), std::nullopt));
    const QString t = linhas(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("1000001|10/02/2021|900,00|350,00|-100,00|200,00|"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1000002|10/01/2021|500,00|0,00|80,00|230,00|")));
    EXPECT_FALSE(t.contains(QStringLiteral("1000004")));
    EXPECT_FALSE(t.contains(QStringLiteral("1000005")));
    // One footer per work; the registered work's earlier years once in the grand total.
    EXPECT_EQ(t.count(QStringLiteral("Total da Obra R$")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("Total da Obra R$|5.000,00|4.000,00|1.400,00|350,00|-20,00|430,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("00000002||||||")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$|5.000,00|4.000,00|1.470,00|350,00|-20,00|430,00|")));
    const TQr_Emi_DemonstrativoDeObras::Valores esperado{
        dinheiro(QStringLiteral("1470.00")), dinheiro(QStringLiteral("350.00")), dinheiro(QStringLiteral("-20.00")),
        dinheiro(QStringLiteral("430.00"))};
    EXPECT_EQ(rel.totalGeral(), esperado);
    // The totals start again for the next print.
    linhas(rel);
    EXPECT_EQ(rel.totalGeral(), esperado);
    EXPECT_EQ(rel.totalAnteriores()[0], dinheiro(QStringLiteral("5000.00")));
    const QString texto = pdf(rel, QStringLiteral("obras"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Despesa Paga no Exercício")));
}

TEST_F(ObrasBens, AssetsPrintTheirTypeAndValueOnce)
{
    bem(1, QStringLiteral("2"), QStringLiteral("3000.00"));
    bem(2, QStringLiteral("9"), QStringLiteral("100.00"));
    empenho(1000001, QStringLiteral("600.00"), QStringLiteral("032021"), QStringLiteral("4490520000"));
    doBem(1000001, 1);
    empenho(1000002, QStringLiteral("100.00"), QStringLiteral("032021"), QStringLiteral("4490520000"));
    doBem(1000002, 1);
    liquidacao(1, 1000001, QStringLiteral("600.00"), QStringLiteral("032021"));
    pagamento(1, 1000001, QStringLiteral("600.00"), 1, QStringLiteral("032021"));
    empenho(1000003, QStringLiteral("100.00"), QStringLiteral("032021"), QStringLiteral("4490520000"));
    doBem(1000003, 2);
    empenho(1000004, QStringLiteral("30.00"), QStringLiteral("032021"), QStringLiteral("4490520000"));
    doBem(1000004, 7); // not registered

    TQr_Emi_DemonstrativoDeBens rel;
    rel.frame.dados.tituloRelatorio = kTituloDemonstrativoBens;
    rel.setRows(consultaDemonstrativoDeBens(banco(), QStringLiteral("032021"), {}));
    const QString t = linhas(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("|1|VEICULO 1|05/03/2021|Baixa - Alienação|3.000,00|"))) << t.toStdString();
    // Another type, and an asset missing from the registry, print no type rather than the previous one's.
    EXPECT_TRUE(t.contains(QStringLiteral("|2|VEICULO 2|05/03/2021||100,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("|7|||||")));
    EXPECT_TRUE(t.contains(QStringLiteral("1000001|10/03/2021|4490520000|600,00|600,00|600,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total do Bem R$|3.000,00|700,00|600,00|600,00|")));
    const TQr_Emi_DemonstrativoDeBens::Valores esperado{
        dinheiro(QStringLiteral("3100.00")), dinheiro(QStringLiteral("830.00")), dinheiro(QStringLiteral("600.00")),
        dinheiro(QStringLiteral("600.00"))};
    EXPECT_EQ(rel.totalGeral(), esperado);
    const QString texto = pdf(rel, QStringLiteral("bens"));
    EXPECT_TRUE(texto.contains(QStringLiteral("COMPETÊNCIA: 03/2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Baixa - Alienação")));
}

} // namespace tavrin::test
