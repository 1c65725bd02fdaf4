// The work rows the LOA emission rebuilds before printing, on the fixture
// year: roll-ups that count a code once, the columns of the action kinds
// and spheres, the revenue summary kept off the shared table, the
// revenue-expense and source statements, the index selections of the 2021
// and 2022 codings, the print scope and the operator's own rows.
#include "PlanejamentoRelatoriosTeste.h"

#include "planning/IndicesLOA.h"
#include "planning/TrabalhoLOA.h"

#include <map>

namespace tavrin::test {

namespace {

// Each test edits pedido_, plants budget lines, runs a report through gerar and reads the rows
// back from TBREL01 with valores. The request starts on year 2022 and operator A, so a test that
// needs another year, operator, scope or option must change it before calling gerar.
class TrabalhoLOA : public PlanejamentoTeste {
protected:
    void SetUp() override
    {
        PlanejamentoTeste::SetUp();
        pedido_.anoLOA = QStringLiteral("2022");
        pedido_.operador = kOperadorA;
        // Both kinds are needed by the tests that split amounts by action: 1001 of type 'P' is
        // expected in the first column and 0001 of type 'E' in the third.
        garantir("TBACAO", "CODIGO, TIPO, DESCR", QStringLiteral("1001"), "'P', 'PROJETO'");
        garantir("TBACAO", "CODIGO, TIPO, DESCR", QStringLiteral("0001"), "'E', 'OPERACAO ESPECIAL'");
    }
    // Uses pedido_ exactly as it stands at the call, so changing the request afterwards has no
    // effect until the report is generated again.
    void gerar(const char* rel) { gerarRelatorioLOA(banco(), QString::fromLatin1(rel), pedido_); }
    // "key columns joined by '|'" -> amount, for the operator's rows of the code.
    static std::map<QString, Currency> valores(const char* rel, const QString& chave, const QString& coluna,
                                               const QString& operador = kOperadorA, const char* tipo = nullptr)
    {
        db::Query q(banco());
        // chave and coluna are pasted in as SQL text, so callers may pass expressions such as TIPO
        // || '/' || FONTE. The report code, operator and type are bound as values. The TIPO
        // condition, and with it the :tipo parameter, exists only when tipo is given.
        q.setSql(QStringLiteral("select %1, %2 from TBREL01 where REL = :rel and OPERADOR = :op%3")
                     .arg(chave, coluna, tipo ? QStringLiteral(" and TIPO = :tipo") : QString()));
        db::Params p{{"rel", QString::fromLatin1(rel)}, {"op", operador}};
        if (tipo)
            p.emplace_back(QStringLiteral("tipo"), QString::fromLatin1(tipo));
        q.bind(p);
        q.open();
        std::map<QString, Currency> m;
        for (; !q.eof(); q.next()) {
            QStringList k;
            // The last selected column is the amount, and every column before it is part of the
            // key. Trimming keeps padded columns from spoiling the comparison with short literals.
            for (int i = 0; i + 1 < int(q.columns().size()); ++i)
                k << q.field(i).asString().trimmed();
            // Plain assignment means that two rows with the same key leave only the later amount;
            // nothing is summed. The size of the map is therefore a number of distinct keys, not
            // of rows, and a total expected here must already sit in one row.
            m[k.join(QLatin1Char('|'))] = q.field(int(q.columns().size()) - 1).asCurrency();
        }
        return m;
    }
    static Currency v(const char* texto) { return dinheiro(QString::fromLatin1(texto)); }
    static void fonte(const char* codigo, const char* descr, const char* ativa = "S", int versao = 1)
    {
        // The delete makes the insert repeatable: a source that already exists with this code and
        // version is replaced, whatever its description or active flag was.
        banco().execute(QStringLiteral("delete from TBFONTE where CODIGO = :c and VERSAO = :v"),
                        {{"c", QString::fromLatin1(codigo)}, {"v", versao}});
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values (:c, :d, :a, :v)"),
                        {{"c", QString::fromLatin1(codigo)},
                         {"d", QString::fromLatin1(descr)},
                         {"a", QString::fromLatin1(ativa)},
                         {"v", versao}});
    }
    PedidoEmissaoLOA pedido_;
};

TEST_F(TrabalhoLOA, ExpenseSummaryCountsANatureOnceAtEachLevelAndStopsAtTheModalityWhenAsked)
{
    // This line is typed directly on a code that is also a roll-up level of the next two lines, so
    // its 50.00 must enter 3390000000 once and not again as its own level.
    dotacao({.ndesp = QStringLiteral("3390000000"), .proposta = "50.00"}); // already a modality
    dotacao({.ndesp = QStringLiteral("3390300000"), .proposta = "100.00"});
    dotacao({.ndesp = QStringLiteral("3390300100"), .proposta = "7.00"});
    dotacao({.ndesp = QStringLiteral("3190110000"), .proposta = "1000.00"});
    gerar("107");
    EXPECT_EQ(valores("107", "NDESP", "VALOR01"), (std::map<QString, Currency>{
                                                      {"3000000000", v("1157.00")},
                                                      {"3100000000", v("1000.00")},
                                                      {"3190000000", v("1000.00")},
                                                      {"3190110000", v("1000.00")},
                                                      {"3300000000", v("157.00")},
                                                      {"3390000000", v("157.00")},
                                                      {"3390300000", v("107.00")},
                                                      {"3390300100", v("7.00")},
                                                  }));

    // The second run of 107 must replace the rows of the first. If old rows stayed, 3190110000 and
    // the 33903 codes would still show up in the exact map below. The totals do not change, since
    // the deeper lines are still summed into their modality.
    pedido_.despesaAteModalidade = true;
    gerar("107");
    gerar("116");
    EXPECT_EQ(valores("107", "NDESP", "VALOR01"), (std::map<QString, Currency>{{"3000000000", v("1157.00")},
                                                                               {"3100000000", v("1000.00")},
                                                                               {"3190000000", v("1000.00")},
                                                                               {"3300000000", v("157.00")},
                                                                               {"3390000000", v("157.00")}}));
    // Report 116 has only the modality rows, without the category and group levels, and its amount
    // is in VALOR02.
    EXPECT_EQ(valores("116", "NDESP", "VALOR02"),
              (std::map<QString, Currency>{{"3190000000", v("1000.00")}, {"3390000000", v("157.00")}}));
}

TEST_F(TrabalhoLOA, SphereAndKindColumnsOfTheFunctionAndConsolidatedRows)
{
    dotacao({.acao = QStringLiteral("0001"), .proposta = "30.00"}); // special operation, fiscal
    dotacao(
        {.acao = QStringLiteral("2001"), .proposta = "20.00", .fs = QStringLiteral("S")}); // activity, social security
    dotacao({.subfuncao = QStringLiteral("123"), .acao = QStringLiteral("1001"), .proposta = "10.00"}); // project
    gerar("109");
    // The dots in the expected keys are text stored in the rows: 04/.../.... is the function
    // total, 04/122/.... the subfunction total and 04/122/0002 the programme row.
    const QString chave = QStringLiteral("FUNCAO || '/' || SUBFUNCAO || '/' || PROGRAMA");
    // VALOR01 takes the projects. Only action 1001 under subfunction 123 is one, so its 10.00
    // climbs to the function, while the rows of subfunction 122 still exist with zero because
    // other kinds of action fall there.
    EXPECT_EQ(valores("109", chave, "VALOR01"), (std::map<QString, Currency>{{"04/.../....", v("10.00")},
                                                                             {"04/122/....", v("0")},
                                                                             {"04/122/0002", v("0")},
                                                                             {"04/123/....", v("10.00")},
                                                                             {"04/123/0002", v("10.00")}}));
    EXPECT_EQ(valores("109", chave, "VALOR02")[QStringLiteral("04/.../....")], v("20.00"));
    EXPECT_EQ(valores("109", chave, "VALOR03")[QStringLiteral("04/122/0002")], v("30.00"));

    gerar("115");
    // The amount may lie in any one of three columns, and a null in one of them would make the
    // whole sum null, hence the coalesce calls. DESC0 carries the kind: 1 for the project, 2 for
    // the activity and 3 for the special operation.
    EXPECT_EQ(
        valores("115", "ACAO || '/' || DESC0", "coalesce(VALOR01, 0) + coalesce(VALOR02, 0) + coalesce(VALOR03, 0)"),
        (std::map<QString, Currency>{{"0001/3", v("30.00")}, {"1001/1", v("10.00")}, {"2001/2", v("20.00")}}));
    gerar("111");
    // None of the three lines names an organ, so they share the default 02001 and the report gives
    // a single row.
    EXPECT_EQ(valores("111", "ORGAO", "VALOR03"), (std::map<QString, Currency>{{"02001", v("30.00")}}));
}

TEST_F(TrabalhoLOA, RevenueSummaryCountsACodeOnceAndLeavesTheSharedTableAlone)
{
    previsao(QStringLiteral("1112500000"), 1, "300.00"); // ends in zeros: its levels repeat it
    previsao(QStringLiteral("1112500100"), 1, "100.00", QStringLiteral("2022"), "0", QStringLiteral("002"));
    // Deductions are typed as positive amounts with entry type 3; the summary turns the sign, so
    // 40.00 comes back as -40.00 in VALORANO1PPA_RED.
    previsao(QStringLiteral("9112500100"), 3, "40.00"); // a deduction
    // A category typed as a revenue of its own, with two sources: both count.
    previsao(QStringLiteral("1000000000"), 1, "10.00");
    previsao(QStringLiteral("1000000000"), 1, "5.00", QStringLiteral("2022"), "0", QStringLiteral("002"));
    // A marker row in the shared table. The summary must neither clear TBRECFOR nor write to it,
    // which the count of 1 at the end of the test proves.
    banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, FONTE, VALORANO1PPA) values ('1000000000', 'X', 9)"));

    std::map<QString, std::pair<Currency, Currency>> m;
    const auto linhas = resumoReceitaLOA(banco(), pedido_);
    for (int i = 0; i < linhas->rowCount(); ++i) {
        // Row is built on the raw pointer from linhas, so linhas has to stay alive for the whole
        // loop.
        const report::Row r(linhas.get(), i);
        // The key is code and source, where the source '---' marks the row that totals the code
        // over its sources. The pair holds the gross amount first and the deduction second.
        m[r[QStringLiteral("CODIGO")].asString() + u'|' + r[QStringLiteral("FONTE")].asString()] = {
            r.currency(QStringLiteral("VALORANO1PPA")), r.currency(QStringLiteral("VALORANO1PPA_RED"))};
    }
    using P = std::pair<Currency, Currency>;
    // 300 typed on the code itself plus 100 from 1112500100 below it. Counting the typed code
    // again as its own level would give 700.00.
    EXPECT_EQ(m[QStringLiteral("1112500000|---")], P(v("400.00"), {}));
    EXPECT_EQ(m[QStringLiteral("1112500000|001")], P(v("300.00"), {}));
    EXPECT_EQ(m[QStringLiteral("1112500100|002")], P(v("100.00"), {}));
    // 300 + 100 from the lines below plus the category's own 10 + 5 gives 415.00. The deduction is
    // not taken off here; it goes to the 9000000000 row.
    EXPECT_EQ(m[QStringLiteral("1000000000|---")], P(v("415.00"), {}));
    // A row with a real source holds only what was typed on that very code. The 100.00 of source
    // 002 under 1112500100 does not climb into it, otherwise this would be 105.00.
    EXPECT_EQ(m[QStringLiteral("1000000000|002")], P(v("5.00"), {}));
    EXPECT_EQ(m[QStringLiteral("9000000000|---")], P({}, v("-40.00")));
    EXPECT_EQ(m[QStringLiteral("9112500100|001")], P({}, v("-40.00")));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBRECFOR")).asInt(), 1);
}

TEST_F(TrabalhoLOA, RevenueBesideExpenseHasThirtyFunctionRowsEvenForAnEmptyBudget)
{
    gerar("118");
    const auto vazio = valores("118", "SIT || '/' || FUNCAO", "VALOR02");
    // Thirty distinct keys with no budget lines at all: SIT numbers the slots, with function 29 in
    // slot 029 and function 99 in slot 030.
    ASSERT_EQ(vazio.size(), 30u);
    EXPECT_TRUE(vazio.contains(QStringLiteral("030/99")));
    EXPECT_TRUE(vazio.contains(QStringLiteral("029/29")));

    previsao(QStringLiteral("1000000000"), 1, "10.00"); // a category typed as a revenue, before its lines
    previsao(QStringLiteral("1112500100"), 1, "500.00");
    previsao(QStringLiteral("9112500100"), 3, "50.00");
    dotacao({.funcao = QStringLiteral("99"), .proposta = "70.00"});
    // Function 30 must not add a row or push another out, so the size stays 30 after it. Its 5.00
    // still counts in the expense chart further down.
    dotacao({.funcao = QStringLiteral("30"), .proposta = "5.00"}); // not a slot
    dotacao({.funcao = QStringLiteral("04"), .proposta = "8.00"});
    gerar("118");
    const auto despesa = valores("118", "SIT || '/' || FUNCAO", "VALOR02");
    EXPECT_EQ(despesa.size(), 30u);
    EXPECT_EQ(despesa.at(QStringLiteral("030/99")), v("70.00"));
    EXPECT_EQ(despesa.at(QStringLiteral("004/04")), v("8.00"));
    const auto receita = valores("118", "REFERENCIA1", "VALOR01");
    // 10 typed on the category plus 500 from the line below it. The deduction stays in its own
    // 9000000000 row, with a negative amount.
    EXPECT_EQ(receita.at(QStringLiteral("1000000000")), v("510.00"));
    EXPECT_EQ(receita.at(QStringLiteral("1100000000")), v("500.00"));
    EXPECT_EQ(receita.at(QStringLiteral("9000000000")), v("-50.00"));

    // The chart adds the deduction instead.
    gerar("119");
    // Revenue is grouped here by the first two digits with no climb to the category, so 1000000000
    // keeps only its own 10.00 instead of 510.00. The deduction appears as a positive 50.00.
    EXPECT_EQ(valores("119", "REFERENCIA1", "VALOR01"),
              (std::map<QString, Currency>{
                  {"1000000000", v("10.00")}, {"1100000000", v("500.00")}, {"9100000000", v("50.00")}}));
    EXPECT_EQ(valores("119", "DESC0", "VALOR01").count(QStringLiteral("91-Sem Descrição em Tabelas")), 1u);

    // The charts are read for operator A after both 119 and 120 have been generated. The revenue
    // series repeats the three amounts of 119 in code order.
    gerar("120");
    const report::ChartSpec receitas = graficoLOA(banco(), QStringLiteral("1"), kOperadorA);
    const report::ChartSpec despesas = graficoLOA(banco(), QStringLiteral("2"), kOperadorA);
    EXPECT_EQ(receitas.title, QStringLiteral("Comparativo das Receitas por Fonte de Recursos "));
    EXPECT_EQ(despesas.title, QStringLiteral("Comparativo das Despesas por Categorias Econômicas "));
    ASSERT_EQ(receitas.series.size(), 1u);
    EXPECT_EQ(receitas.series[0].values, (std::vector<Currency>{v("10.00"), v("500.00"), v("50.00")}));
    // 70 + 5 + 8 = 83.00, all of it in group 33, which makes a single slice of 100%. The text
    // after the code is the fallback for a group with no description.
    EXPECT_EQ(despesas.categories, QStringList{QStringLiteral("33-Sem Descrição em Tabelas - R$ 83,00 (100,00%)")});
}

TEST_F(TrabalhoLOA, RevenueAndExpenseBySourceKeepsEverySourceAndEveryLine)
{
    fonte("001", "RECURSOS ORDINARIOS");
    fonte("002", "SAUDE");
    fonte("003", "INATIVA", "N");
    previsao(QStringLiteral("1112500100"), 1, "500.00");
    previsao(QStringLiteral("9112500100"), 3, "50.00");
    // Source 003 is registered but inactive, so this revenue goes to the '--' row instead of being
    // lost. Source 777 below, which the test never registers, ends up in the same row.
    previsao(QStringLiteral("1321000000"), 1, "25.00", QStringLiteral("2022"), "0", QStringLiteral("003"));
    dotacao({.proposta = "300.00"});
    dotacao({.proposta = "11.00", .fonte = QStringLiteral("777")});
    gerar("L09");
    // 001 nets the deduction: 500 - 50 = 450.00. The active source 002 has no line on either side
    // and still keeps a row with zero, and the three rows add up to the 475.00 of net revenue.
    EXPECT_EQ(valores("L09", "FONTE", "VALOR01"),
              (std::map<QString, Currency>{{"001", v("450.00")}, {"002", v("0")}, {"--", v("25.00")}}));
    EXPECT_EQ(valores("L09", "FONTE", "VALOR02"),
              (std::map<QString, Currency>{{"001", v("300.00")}, {"002", v("0")}, {"--", v("11.00")}}));
}

TEST_F(TrabalhoLOA, FundebRowsFollowTheCodingOfTheBudgetYear)
{
    fonte("540", "FUNDEB IMPOSTOS");
    // The mark 3 in especialidade sends the line to FUNDEB 70%, while the unmarked line after it
    // falls under 30%.
    dotacao({.funcao = QStringLiteral("12"), .proposta = "700.00", .fonte = QStringLiteral("540"), .especialidade = 3});
    dotacao({.funcao = QStringLiteral("12"),
             .subfuncao = QStringLiteral("361"),
             .proposta = "300.00",
             .fonte = QStringLiteral("540")});
    dotacao({.funcao = QStringLiteral("12"), .proposta = "9.00", .fonte = QStringLiteral("18")}); // 2021 source
    previsao(QStringLiteral("1751500100"), 1, "1000.00");
    previsao(QStringLiteral("1758011100"), 1, "800.00"); // 2021 code
    gerar("125");
    // Each year takes only its own codes: for 2022 the revenue 1751500100 and source 540, leaving
    // out 1758011100 and source 18. The coalesce matters because a null DESC3 would turn the whole
    // key into null.
    EXPECT_EQ(valores("125", "TIPO || '/' || trim(FONTE) || '/' || coalesce(DESC3, '')", "VALOR01"),
              (std::map<QString, Currency>{{"0001/000/", v("1000.00")},
                                           {"0002/540/FUNDEB 30%", v("300.00")},
                                           {"0002/540/FUNDEB 70%", v("700.00")}}));

    // Moving the same lines to 2021 reverses the selection without new data: the 800.00 and 9.00
    // that were skipped now appear, and the 2022 codes drop out.
    banco().execute(QStringLiteral("update TBLOADESPESAS set ANOLOA = '2021'"));
    banco().execute(QStringLiteral("update TBLOARECEITA set ANOLOA = '2021'"));
    pedido_.anoLOA = QStringLiteral("2021");
    gerar("125");
    EXPECT_EQ(valores("125", "TIPO || '/' || trim(FONTE) || '/' || coalesce(DESC3, '')", "VALOR01"),
              (std::map<QString, Currency>{{"0001/00/", v("800.00")}, {"0002/18/", v("9.00")}}));
}

TEST_F(TrabalhoLOA, EducationRevenueCodeMetTwiceIsOneRowAndMdeTakesItsSources)
{
    fonte("540", "FUNDEB IMPOSTOS");
    fonte("500", "RECURSOS LIVRES");
    previsao(QStringLiteral("1112500100"), 1, "100.00");
    previsao(QStringLiteral("1112500100"), 1, "50.00", QStringLiteral("2022"), "0", QStringLiteral("002"));
    previsao(QStringLiteral("1711511100"), 2, "20.00"); // a deduction of a base revenue
    previsao(QStringLiteral("1321001100"), 1, "9.00");  // interest of an education source only
    // Each line tests one condition. L17 is expected to take the first (source 540) and the second
    // (source 500 with mark 1), and to leave out the unmarked 99.00 of source 500 and the 8.00 of
    // subfunction 122.
    const struct {
        const char* subfuncao;
        const char* fonte;
        int especialidade;
        const char* proposta;
    } dotacoes[] = {
        {"361", "540", 0, "70.00"},
        {"365", "500", 1, "30.00"},
        {"361", "500", 0, "99.00"},
        {"122", "540", 0, "8.00"},
    };
    int n = 0;
    for (const auto& d : dotacoes)
        dotacao({.funcao = QStringLiteral("12"),
                 .subfuncao = QString::fromLatin1(d.subfuncao),
                 .acao = QStringLiteral("200%1").arg(++n),
                 .proposta = d.proposta,
                 .fonte = QString::fromLatin1(d.fonte),
                 .especialidade = d.especialidade});
    for (int i = 2; i <= 4; ++i)
        garantir("TBACAO", "CODIGO, TIPO, DESCR", QStringLiteral("200%1").arg(i), "'A', 'ACAO'");
    gerar("L17");
    gerar("124");
    for (const char* rel : {"L17", "124"}) {
        SCOPED_TRACE(rel);
        const auto receitas = valores(rel, "TIPO || '/' || REFERENCIA1 || '/' || SIT", "VALOR01");
        // One row for the code of two lines, numbered after its last line.
        EXPECT_EQ(receitas.count(QStringLiteral("0001/1112500100/002")), 1u);
        // 100 from the first line plus 50 from the second, which has another source. SIT is 002
        // because the second line is the last one to touch the row.
        EXPECT_EQ(receitas.at(QStringLiteral("0001/1112500100/002")), v("150.00"));
        // The deduction is kept as a positive 20.00 in its own column, VALOR02, and not subtracted
        // from VALOR01.
        EXPECT_EQ(valores(rel, "REFERENCIA1", "VALOR02").at(QStringLiteral("1711511100")), v("20.00"));
        EXPECT_FALSE(valores(rel, "REFERENCIA1", "VALOR01").contains(QStringLiteral("1321001100")));
    }
    const auto despesaMDE = valores("L17", "TIPO || '/' || trim(FONTE)", "VALOR01");
    EXPECT_EQ(despesaMDE.at(QStringLiteral("0002/500")), v("30.00"));
    EXPECT_EQ(despesaMDE.at(QStringLiteral("0002/540")), v("70.00"));
    // The revenue rows collapse into one key here because valores keeps a single entry per key, so
    // three entries mean two expense sources.
    EXPECT_EQ(despesaMDE.size(), 3u); // the revenue rows' key and two sources
    // 70 + 8 = 78.00: unlike L17, report 124 also takes the line of subfunction 122.
    EXPECT_EQ(valores("124", "TIPO || '/' || trim(FONTE)", "VALOR01").at(QStringLiteral("0002/540")), v("78.00"));
}

TEST_F(TrabalhoLOA, PersonnelElementsOfTheLegislativeAndHealthStatements)
{
    // Within function 01 the statement takes elements 11 and 13, also when given with a
    // sub-element as in 3190130100, under modality 90 or, for 13, under 91. Modality 71, element
    // 91 and group 33 stay out.
    struct Caso {
        const char* ndesp;
        const char* funcao;
        bool legislativo; // REL 126, function 01
    } casos[] = {
        {"3190130000", "01", true},  {"3191130000", "01", true},  {"3190130100", "01", true},
        {"3171130000", "01", false}, {"3190910000", "01", false}, {"3190110000", "01", true},
        {"3390300000", "01", false}, {"3190110000", "04", false},
    };
    for (const Caso& c : casos)
        dotacao({.funcao = QString::fromLatin1(c.funcao), .ndesp = QString::fromLatin1(c.ndesp), .proposta = "1.00"});
    gerar("126");
    QStringList esperado;
    for (const Caso& c : casos)
        if (c.legislativo)
            esperado << QString::fromLatin1(c.ndesp);
    QStringList obtido;
    for (const auto& [k, _] : valores("126", "REFERENCIA1", "VALOR01"))
        obtido << k;
    // The map hands its keys over in ascending order, so the expected list must be sorted before
    // the two are compared.
    esperado.sort();
    EXPECT_EQ(obtido, esperado);

    // Clears the lines of the first half so that the health statement sees only the function 10
    // lines planted below.
    banco().execute(QStringLiteral("delete from TBLOADESPESAS"));
    fonte("500", "RECURSOS LIVRES");
    for (const char* n : {"3190110000", "3190010000", "3190030000", "3390300000"})
        dotacao({.funcao = QStringLiteral("10"),
                 .ndesp = QString::fromLatin1(n),
                 .proposta = "10.00",
                 .fonte = QStringLiteral("500"),
                 .especialidade = 2});
    dotacao({.funcao = QStringLiteral("10"),
             .ndesp = QStringLiteral("3390390000"),
             .proposta = "99.00",
             .fonte = QStringLiteral("500")}); // not marked
    gerar("L18");
    // Two of the four marked lines count, 10 + 10 = 20.00, and the unmarked 99.00 is left out. The
    // row's description is the source's name with (ASPS) added.
    EXPECT_EQ(valores("L18", "TIPO || '/' || FONTE || '/' || DESC0", "VALOR01"),
              (std::map<QString, Currency>{{"0002/500/RECURSOS LIVRES (ASPS)", v("20.00")}}));
}

TEST_F(TrabalhoLOA, PersonnelStatementTakesCurrentRevenueByTwoDigitsAndGroup31WithoutTheExcludedElements)
{
    // Only the 11, 13 and 91 groups are expected in the result. The 12, 21 and 71 codes are there
    // to show that neither other current revenue nor other categories slip in.
    const struct {
        const char* codigo;
        int tipoLanc;
        const char* valor;
    } receitas[] = {
        {"1112500100", 1, "100.00"}, {"1321001100", 1, "30.00"}, {"1200000000", 1, "7.00"}, {"1210010100", 1, "7.00"},
        {"2110010100", 1, "7.00"},   {"7110010100", 1, "7.00"},  {"9112500100", 3, "5.00"},
    };
    for (const auto& r : receitas)
        previsao(QString::fromLatin1(r.codigo), r.tipoLanc, r.valor);
    const struct {
        const char* ndesp;
        bool conta;
    } despesas[] = {
        {"3190110000", true},  {"3190130100", true},  {"3191130000", true},  {"3190010000", false},
        {"3190030000", false}, {"3190050000", false}, {"3190910000", false}, {"3190920000", false},
        {"3190940000", false}, {"3390300000", false},
    };
    for (const auto& d : despesas)
        dotacao({.ndesp = QString::fromLatin1(d.ndesp), .proposta = "10.00"});
    gerar("122");
    // Revenue and expense rows share the report code and REFERENCIA1, so the type separates them:
    // 0001 for revenue by two digits, 0002 for expense. The deduction enters as -5.00.
    EXPECT_EQ(valores("122", "REFERENCIA1", "VALOR01", kOperadorA, "0001"),
              (std::map<QString, Currency>{
                  {"1100000000", v("100.00")}, {"1300000000", v("30.00")}, {"9100000000", v("-5.00")}}));
    std::map<QString, Currency> esperado;
    for (const auto& d : despesas)
        if (d.conta)
            esperado[QString::fromLatin1(d.ndesp)] = v("10.00");
    // Expense is not rolled up: each accepted nature keeps its full code, so 3190130100 has a row
    // of its own.
    EXPECT_EQ(valores("122", "REFERENCIA1", "VALOR01", kOperadorA, "0002"), esperado);
}

TEST_F(TrabalhoLOA, WithTheModalityOptionEducationAndFundebExpenseIsPerModalityAndSource)
{
    fonte("540", "FUNDEB IMPOSTOS");
    fonte("500", "RECURSOS LIVRES");
    // The expected DESC0 is the description of the modality and not of the element, so that code
    // needs a known text. Matching on CODIGO updates an existing row instead of adding a second
    // one.
    banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values ('3390000000', "
                                   "'APLICACOES DIRETAS') matching (CODIGO)"));
    for (const char* n : {"3390300000", "3390390000"}) {
        dotacao({.funcao = QStringLiteral("12"),
                 .ndesp = QString::fromLatin1(n),
                 .proposta = "10.00",
                 .fonte = QStringLiteral("540")});
        dotacao({.funcao = QStringLiteral("12"),
                 .ndesp = QString::fromLatin1(n),
                 .proposta = "1.00",
                 .fonte = QStringLiteral("500")});
    }
    pedido_.despesaAteModalidade = true;
    gerar("124");
    gerar("125");
    const QString chave = QStringLiteral("REFERENCIA1 || '/' || trim(FONTE) || '/' || DESC0");
    // The two elements merge into their modality but the sources stay apart: 10 + 10 = 20.00 for
    // 540 and 1 + 1 = 2.00 for 500.
    EXPECT_EQ(valores("124", chave, "VALOR01", kOperadorA, "0002"),
              (std::map<QString, Currency>{{"3390000000/500/APLICACOES DIRETAS", v("2.00")},
                                           {"3390000000/540/APLICACOES DIRETAS", v("20.00")}}));
    // The same lines in report 125 leave only source 540, since 500 is not a FUNDEB source.
    EXPECT_EQ(valores("125", chave, "VALOR01", kOperadorA, "0002"),
              (std::map<QString, Currency>{{"3390000000/540/APLICACOES DIRETAS", v("20.00")}}));
}

TEST_F(TrabalhoLOA, TheUnitScopeNarrowsTheRowsAndAnotherOperatorsRowsStay)
{
    fonte("001", "RECURSOS ORDINARIOS");
    dotacao({.proposta = "100.00"});
    dotacao({.orgao = QStringLiteral("03001"), .proposta = "7.00"});
    previsao(QStringLiteral("1112500100"), 1, "500.00");
    // Every revenue line is moved to unit 301001, so the scoped L09 run below must still find the
    // 500.00.
    banco().execute(QStringLiteral("update TBLOARECEITA set UND_GESTORA = '301001'"));
    // B runs first and without a scope. A's later run of the same report then has B's rows in the
    // table and must leave them there.
    pedido_.operador = kOperadorB;
    gerar("117");
    pedido_.operador = kOperadorA;
    pedido_.escopo = EscopoLOA::daUnidade(QStringLiteral("301001"));
    gerar("117");
    gerar("L09");
    // The unit scope keeps only the 7.00 of organ 03001, while B's row still shows the unscoped
    // 100 + 7 = 107.00.
    EXPECT_EQ(valores("117", "FONTE", "VALOR02"), (std::map<QString, Currency>{{"001", v("7.00")}}));
    EXPECT_EQ(valores("117", "FONTE", "VALOR02", kOperadorB), (std::map<QString, Currency>{{"001", v("107.00")}}));
    EXPECT_EQ(valores("L09", "FONTE", "VALOR01").at(QStringLiteral("001")), v("500.00"));
}

TEST_F(TrabalhoLOA, TwoWorkstationsRebuildingTheSameReportKeepEachOthersRows)
{
    dotacao({.proposta = "100.00"});
    // A second connection to the same database stands for the other workstation; everything B does
    // in this test goes through it.
    db::Database outra;
    outra.connect(caminhoBanco());
    PedidoEmissaoLOA deB = pedido_;
    deB.operador = kOperadorB;
    gerarRelatorioLOA(outra, QStringLiteral("117"), deB);
    // B's next run is still open on the other workstation while A runs.
    outra.atomically([&](db::Transaction& t) {
        // Passing the transaction keeps the delete and the insert uncommitted until the lambda
        // ends, so B's rows are still being changed while A's run takes place.
        outra.execute(QStringLiteral("delete from TBREL01 where REL = '117' and OPERADOR = :op"), {{"op", kOperadorB}},
                      &t);
        outra.execute(QStringLiteral("insert into TBREL01 (REL, OPERADOR, TIPO, SIT, FONTE, VALOR02) "
                                     "values ('117', :op, '0000', '001', '001', 100)"),
                      {{"op", kOperadorB}}, &t);
        // A's rebuild goes through the fixture's own connection. It has to limit itself to
        // operator A's rows; touching B's would run into the open transaction.
        gerar("117");
    });
    outra.disconnect();
    EXPECT_EQ(valores("117", "FONTE", "VALOR02"), (std::map<QString, Currency>{{"001", v("100.00")}}));
    // The row B inserted by hand carries the same 100.00 that its first run gives, so this holds
    // only if B's commit went through and A's run removed nothing of B's.
    EXPECT_EQ(valores("117", "FONTE", "VALOR02", kOperadorB), (std::map<QString, Currency>{{"001", v("100.00")}}));
}

} // namespace

} // namespace tavrin::test
