// Anexo III and the statement of liquidated expense: the two datasets of
// the competência and how the layout reads them.
#include "LayoutsExecucaoTeste.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral.h"
#include "report/PageFrame.h"

namespace tavrin::test {

namespace {

// Builds a small March 2021 budget in the test database and checks the statement printed from it.
// SetUp stores the appropriations, a supplement and the movements. Most tests then go through
// imprimir, which runs consultaAnexoIII, hands the result to the layout and returns the printed
// lines, with cells separated by bars. The grand total of the latest print stays in total_, so a
// test must print before it reads that field. EscopoPacote needs no database: it looks at the SQL
// text and at the parameters bound.
class AnexoIII : public LayoutsExecucaoTeste {
protected:
    // 02001 ...3390300000 (law 1.000, a supplement of 200, no commitment);
    // 02001 ...3390390000 (law 5.000, commitment 1000001 of 800 in February,
    // 100 of it annulled in March, 300 paid and 50 reversed in March); 02002
    // (law 300) under the same power 02000; 03001 (group 3, law 400) with a
    // commitment of group 1's block and one of group 3's, each liquidated.
    void SetUp() override
    {
        // The base SetUp runs first because the calls below already write to the database through
        // its helpers.
        LayoutsExecucaoTeste::SetUp();
        orgao(QStringLiteral("02000"), QStringLiteral("PODER EXECUTIVO"));
        orgao(QStringLiteral("02002"), QStringLiteral("SECRETARIA DE OBRAS"));
        // The last argument comes back as the four-digit number at the start of the printed line,
        // so 1 is printed as 0001. Numbers must stay distinct for the tests to tell the lines
        // apart.
        dotacaoEm({}, QStringLiteral("1000.00"), 1);
        banco().execute(QStringLiteral(
            "insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, "
            "VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) values ('0001', '2021', "
            "'2021-03-02', '02001', '04', '122', '0002', '2001', '3390300000', '001', 'S', 200, 0, 0, 0, 0, "
            "'032021', '2021-03-02', '1', '1')"));
        // A default Chave stands for 02001 with 3390300000, so each key below sets just the field
        // in which it differs.
        Chave servicos;
        servicos.ndesp = QStringLiteral("3390390000");
        dotacaoEm(servicos, QStringLiteral("5000.00"), 2);
        // Committed in 022021, so in March only the annulment moves the month's figure (-100),
        // while the accumulated one is 800 - 100 = 700.
        empenhoEm(1000001, servicos, QStringLiteral("800.00"), QStringLiteral("022021"));
        anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("032021"));
        pagamento(1, 1000001, QStringLiteral("300.00"), 1, QStringLiteral("032021"));
        // The fourth argument separates a payment (1) from its reversal (2). The two net to 300 -
        // 50 = 250 paid in March.
        pagamento(2, 1000001, QStringLiteral("50.00"), 2, QStringLiteral("032021"));
        Chave obras;
        obras.orgao = QStringLiteral("02002");
        dotacaoEm(obras, QStringLiteral("300.00"), 3);
        Chave camara;
        camara.orgao = QStringLiteral("03001");
        dotacaoEm(camara, QStringLiteral("400.00"), 4);
        empenhoEm(1000002, camara, QStringLiteral("60.00"), QStringLiteral("032021"));
        // Numbers from 3000001 belong to group 3's block. Under the group 1 scope this 70 has to
        // vanish from the 03001 line while the 60 above stays.
        empenhoEm(3000001, camara, QStringLiteral("70.00"), QStringLiteral("032021"));
        liquidacao(1, 1000002, QStringLiteral("60.00"), QStringLiteral("032021"));
        liquidacao(2, 3000001, QStringLiteral("70.00"), QStringLiteral("032021"));
    }

    // The variant is used twice, as the layout's constructor flag and in the query's filter, and
    // the two must agree or the headings would not describe the figures. Group 1 and unit 201001
    // are always passed; whether they restrict anything depends on the scope.
    QString imprimir(VarianteAnexoIII variante, EscopoImpressao escopo = EscopoImpressao::Incorporacoes,
                     std::optional<FiltroExtrato> campo = {})
    {
        TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral rel(variante == VarianteAnexoIII::Liquidada);
        rel.frame.dados.tituloRelatorio = kTituloAnexoIII;
        rel.frame.dados.subtituloRelatorio = report::linhaCompetencia(QStringLiteral("032021"));
        rel.setDados(consultaAnexoIII(
            banco(), {QStringLiteral("032021"), {escopo, 1, QStringLiteral("201001")}, variante, campo}));
        const QString t = linhas(rel);
        total_ = rel.totalGeral();
        return t;
    }

    // Outlives the layout, which is local to imprimir, and is overwritten by each print that
    // completes.
    TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::Valores total_{};
};

} // namespace

TEST_F(AnexoIII, PrintsEveryAppropriationWithItsMonthAndAccumulatedFigures)
{
    const QString t = imprimir(VarianteAnexoIII::Geral);
    // Without commitments: law, credits, authorised, and the whole authorised amount as free balance.
    EXPECT_TRUE(t.contains(QStringLiteral("0001  04.122.0002.2001.3390300000.001|1.000,00|0,00|200,00|0,00|0,00|"
                                          "1.200,00|0,00|0,00|0,00|0,00|0,00|1.200,00|")))
        << t.toStdString();
    // The earlier commitment annulled in the month: a negative committed-in-month.
    EXPECT_TRUE(t.contains(QStringLiteral("0002  04.122.0002.2001.3390390000.001|5.000,00|0,00|0,00|0,00|0,00|"
                                          "5.000,00|-100,00|700,00|250,00|250,00|450,00|4.300,00|")))
        << t.toStdString();
    // 02001 and 02002 under one power heading.
    EXPECT_EQ(t.count(QStringLiteral("02000 - PODER EXECUTIVO|")), 1);
    // 02002 has an appropriation but neither credits nor commitments, and still gets its own
    // heading.
    EXPECT_TRUE(t.contains(QStringLiteral("02002 - SECRETARIA DE OBRAS|")));
    // Organ 03001 has no 03000 row: its power prints the code and an empty description.
    EXPECT_TRUE(t.contains(QStringLiteral("|03000 - |")));
    EXPECT_TRUE(t.contains(QStringLiteral("Despesa Paga|")));
    EXPECT_TRUE(t.contains(QStringLiteral("Restos|A Pagar|")));
    // Three organs give two powers: 02001 and 02002 close under 02000, and 03001 under 03000.
    EXPECT_EQ(t.count(QStringLiteral("Total do Poder|")), 2);
    // The grand total: law 6.700, authorised 6.900, committed up to the month 700 + 130.
    EXPECT_EQ(total_[0], dinheiro(QStringLiteral("6700.00")));
    // 6.700 of law plus the supplement of 200.
    EXPECT_EQ(total_[5], dinheiro(QStringLiteral("6900.00")));
    // The annulment lowers the month's sum: -100 + 60 + 70 = 30.
    EXPECT_EQ(total_[6], dinheiro(QStringLiteral("30.00")));
    EXPECT_EQ(total_[7], dinheiro(QStringLiteral("830.00")));
}

// Both variants run with the same group 1 scope over an organ whose appropriation is group 3's.
// The general statement drops the organ altogether. The liquidated one keeps the line and limits
// only the commitments, so the free balance is 400 - 60 = 340 and ignores the 70 committed by
// group 3.
TEST_F(AnexoIII, TheGroupScopeKeepsOtherGroupsAppropriationsOnlyInTheLiquidatedStatement)
{
    const QString anexo = imprimir(VarianteAnexoIII::Geral, EscopoImpressao::GrupoTrabalho);
    EXPECT_FALSE(anexo.contains(QStringLiteral("03001"))) << anexo.toStdString();
    // Without this check an empty report would also satisfy the one above.
    EXPECT_TRUE(anexo.contains(QStringLiteral("02001")));

    const QString liquidada = imprimir(VarianteAnexoIII::Liquidada, EscopoImpressao::GrupoTrabalho);
    EXPECT_TRUE(liquidada.contains(QStringLiteral("03001 - CAMARA MUNICIPAL|")));
    // Group 1's commitment (60) only, committed and liquidated; the rest not liquidated.
    EXPECT_TRUE(liquidada.contains(QStringLiteral("0004  04.122.0002.2001.3390300000.001|400,00|0,00|0,00|0,00|0,00|"
                                                  "400,00|60,00|60,00|60,00|60,00|0,00|340,00|")))
        << liquidada.toStdString();
    EXPECT_TRUE(liquidada.contains(QStringLiteral("Despesa Liquidada|")));
    EXPECT_TRUE(liquidada.contains(QStringLiteral("Despesa|Não Liquidada|")));
    // The same columns carry liquidated figures here, so the heading for paid expense must not
    // appear.
    EXPECT_FALSE(liquidada.contains(QStringLiteral("Despesa Paga|")));
}

// The filter value is shorter than the stored code: the six digits 339039 select 3390390000 and
// leave out 3390300000. The total confirms it, as only the 5.000 appropriation remains of the
// 6.700.
TEST_F(AnexoIII, TheFieldFilterKeepsTheAppropriationsOfTheChosenCode)
{
    const QString t =
        imprimir(VarianteAnexoIII::Geral, EscopoImpressao::Incorporacoes, FiltroExtrato{"NDESP", "339039"});
    EXPECT_TRUE(t.contains(QStringLiteral("3390390000")));
    EXPECT_FALSE(t.contains(QStringLiteral("3390300000")));
    EXPECT_EQ(total_[0], dinheiro(QStringLiteral("5000.00")));
    // A quote is a value, not SQL.
    imprimir(VarianteAnexoIII::Geral, EscopoImpressao::Incorporacoes, FiltroExtrato{"ORGAO", "0' or '1'='1"});
    // The previous print left 5.000 in total_, so a zero here proves that this print ran and
    // matched no organ. Had the quote ended the literal, the condition would have been true for
    // every row.
    EXPECT_EQ(total_[0], Currency());
    // A field that the statement cannot filter by is refused with an exception instead of being
    // ignored, which would print the unfiltered statement.
    EXPECT_THROW(imprimir(VarianteAnexoIII::Geral, EscopoImpressao::Incorporacoes, FiltroExtrato{"SUBELEMENTO", "01"}),
                 std::invalid_argument);
}

// Every condition of the print scope carries its values as parameters.
TEST(EscopoPacote, EachConditionBindsItsValues)
{
    const EscopoPacote grupo{EscopoImpressao::GrupoTrabalho, 3, QStringLiteral("301001")};
    db::Params p;
    // Both bounds are exclusive and come from the group number: group 3 covers 3000001 to 3999999.
    // The organ column is passed too, but this scope does not use it.
    EXPECT_EQ(grupo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), p),
              QStringLiteral(" and e.NEMP > :escopoInicio and e.NEMP < :escopoFim"));
    // The returned conditions are ignored here, since only what the calls add to p matters. With
    // two values from empenho and four in all, the remaining three calls add two between them.
    grupo.contas(QStringLiteral("CODCONTA"), p);
    grupo.grupoConta(QStringLiteral("GRUPO_CONTA"), p);
    grupo.unidadeGestoraCond(QStringLiteral("UND_GESTORA"), p);
    const QStringList nomes{"escopoInicio", "escopoFim", "escopoGrupo", "escopoUG"};
    const QStringList valores{"3000000", "4000000", "3", "301001"};
    // Has to be an ASSERT: the loop indexes both lists by the size of p and would run past their
    // end if p were longer.
    ASSERT_EQ(p.size(), std::size_t(nomes.size()));
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].first, nomes[int(i)]);
        EXPECT_EQ(p[i].second.asString(), valores[int(i)]);
    }
}

TEST_F(AnexoIII, PrintsLandscapeToPdf)
{
    TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral rel(false);
    rel.frame.dados.tituloRelatorio = kTituloAnexoIII;
    rel.frame.dados.subtituloRelatorio = report::linhaCompetencia(QStringLiteral("032021"));
    // A default scope and no field filter, with the general variant to match the false given to
    // the constructor.
    rel.setDados(consultaAnexoIII(banco(), {QStringLiteral("032021"), {}, VarianteAnexoIII::Geral, {}}));
    const QString texto = pdf(rel, QStringLiteral("anexo3"));
    EXPECT_TRUE(texto.contains(kTituloAnexoIII));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Geral dos Poderes")));
    EXPECT_TRUE(texto.contains(QStringLiteral("* Total do Remanejamento R$")));
    EXPECT_EQ(rel.page.orientation, QPageLayout::Landscape);
}

} // namespace tavrin::test
