// The MDE and health index statements over hand-made rows of reports 207
// and 208: which rows and fields print, where the summary reads its
// amounts and percentages, read back from the laid-out pages and the PDF.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/TQr_Rel_Indices.h"
#include "fiscal/anexos/TabelaAnexos.h"

namespace tavrin::test {

namespace {

// TIPO, REFERENCIA1, DESC1 and VALOR01..VALOR10 ("" leaves a value null).
using Linha = std::tuple<const char*, const char*, const char*, std::array<const char*, 10>>;

// Builds an in-memory source of thirteen columns, three texts and VALOR01 to VALOR10, with one row
// for each tuple. An empty string becomes a null field while "0" becomes a zero amount, and the
// tests rely on that difference. Rows keep the order of the vector, which is what the health
// selection's row positions refer to.
std::shared_ptr<report::MemoryRowSource> linhas(const std::vector<Linha>& ls)
{
    QStringList colunas{"TIPO", "REFERENCIA1", "DESC1"};
    // Pads the number to two digits, so 1 gives VALOR01 and 10 gives VALOR10.
    for (int i = 1; i <= 10; ++i)
        colunas << QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0'));
    auto src = std::make_shared<report::MemoryRowSource>(colunas);
    for (const auto& [tipo, ref, desc, vs] : ls) {
        std::vector<db::Value> row{QString::fromLatin1(tipo), QString::fromLatin1(ref), QString::fromUtf8(desc)};
        // The first character of x is read without a null check, so all ten entries of the array
        // must be written out: a shorter initialiser would leave null pointers here. Use "" for a
        // field without a value.
        for (const char* x : vs)
            row.push_back(*x ? db::Value(r(x)) : db::Value());
        src->addRow(row);
    }
    return src;
}

// Fixture of the index tests. It leaves one TBINFOR_REORGF row and sets the global context, and
// the frame's expected texts come from these: the bimester from BM_INICIO and BM_FIM, the system
// line from VersaoSistema.
class Indices : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        // The table is emptied first so that the row inserted next is the only one, whatever the
        // base set-up or an earlier test left in it.
        banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
        banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA, BM_INICIO, BM_FIM) "
                                       "values ('2019', '092019', '102019')"));
        // The competência is the closing month of the bimester inserted above; keep the two in
        // step when changing either.
        ctx().CompetenciaAtual = QStringLiteral("102019");
        ctx().VersaoSistema = QStringLiteral("7.02.043");
    }
    // Collapses line breaks and runs of spaces, so a phrase can be searched for wherever the page
    // happened to wrap or space it.
    static QString imprimir(report::Report& rel) { return textoImpresso(rel).simplified(); }
    // Returns the other texts on the line of the first text found for `parte`, in drawing order,
    // not sorted by position. The label itself and empty texts are dropped, so a null field
    // shortens the list instead of adding an empty entry. The label is excluded by its text, hence
    // a cell with the very same text would vanish too.
    static QStringList linhaDe(const report::Document& d, const QString& parte)
    {
        for (const report::Page& p : d.pages)
            if (const report::DrawOp* op = p.findText(parte)) {
                QStringList linha;
                // Two texts count as one line when their vertical centres differ by less than 1,
                // which allows for cells of slightly different height.
                for (const report::DrawOp& o : p.ops)
                    if (o.kind == report::DrawOp::Kind::Text && o.text != op->text && !o.text.isEmpty() &&
                        qAbs(o.rect.center().y() - op->rect.center().y()) < 1)
                        linha << o.text;
                return linha;
            }
        // A marker instead of an empty list, so that a missing line cannot be taken for a line
        // that has no amounts.
        return {QStringLiteral("<sem a linha>")};
    }
};

// VALORnn holds the number nn, with VALOR08 null, so a printed amount tells which field it was
// read from: "7,00" can only be VALOR07.
const std::array<const char*, 10> kSeteValores{"1.00", "2.00", "3.00", "4.00", "5.00",
                                               "6.00", "7.00", "",     "9.00", "10.00"};

std::vector<Linha> linhasMDE(bool numeracao2018)
{
    std::vector<Linha> ls{
        {"0001", "1", "1 - RECEITA DE IMPOSTOS", kSeteValores},
        {"0008", "22", "22 - EDUCAÇÃO INFANTIL", kSeteValores},
        {"0008", "24", "24 - ENSINO MÉDIO", {"0", "0", "30.00", "0", "20.00", "0", "0", "", "", ""}},
        {"0009", "29", "29 - RESULTADO LÍQUIDO", kSeteValores},
    };
    if (numeracao2018) {
        // Here the total keeps its three amounts in VALOR09 (committed, 900), VALOR07 (liquidated,
        // 700) and VALOR10 (paid, 600).
        ls.push_back({"0009",
                      "37",
                      "37 - TOTAL DAS DESPESAS PARA FINS DE LIMITE ((22+23)–(36))",
                      {"0", "0", "0", "0", "0", "0", "700.00", "", "900.00", "600.00"}});
        ls.push_back({"0009",
                      "38",
                      "38 - PERCENTUAL DE APLICAÇÃO EM MDE",
                      {"0", "0", "0", "0", "0", "0", "25.00", "", "32.14", "21.43"}});
    } else {
        // In this numbering the committed and paid totals sit in VALOR01 and VALOR02, and only the
        // liquidated one stays in VALOR07. A summary that read VALOR09 and VALOR10 here would find
        // nulls.
        ls.push_back({"0009",
                      "36",
                      "36 - TOTAL DAS DESPESAS PARA FINS DE LIMITE ((22+23)–(35))",
                      {"900.00", "600.00", "0", "0", "0", "0", "700.00", "", "", ""}});
        // The percentages use the same fields as in the other numbering: VALOR09, VALOR07 and
        // VALOR10. Only the reference changes.
        ls.push_back({"0009",
                      "37",
                      "37 - PERCENTUAL DE APLICAÇÃO EM MDE",
                      {"0", "0", "0", "0", "0", "0", "25.00", "", "32.14", "21.43"}});
    }
    return ls;
}

} // namespace

// Each group prints its own fields; every row of the three groups prints;
// the summary reads the total and percentage rows of the rows' numbering.
TEST_F(Indices, MdePrintsEveryRowAndSumsUpFromTheRowsOfItsNumbering)
{
    // Both passes share one set of expectations, so the numbering may change where the summary
    // reads but not what is printed.
    for (const bool n2018 : {true, false}) {
        SCOPED_TRACE(n2018 ? "2018" : "2019");
        TQr_Rel_Indices_MDE mde(banco(), linhas(linhasMDE(n2018)));
        const report::Document doc = mde.prepare();
        // Group "0001" prints VALOR02, VALOR04, VALOR06 and VALOR07, as the amounts 2, 4, 6 and 7
        // show.
        EXPECT_EQ(linhaDe(doc, QStringLiteral("1 - RECEITA DE IMPOSTOS")),
                  (QStringList{QStringLiteral("2,00"), QStringLiteral("4,00"), QStringLiteral("6,00"),
                               QStringLiteral("7,00")}));
        // Committed, liquidated, paid (VALOR10), restos a pagar: the paid column is empty where VALOR10 is.
        EXPECT_EQ(linhaDe(doc, QStringLiteral("22 - EDUCAÇÃO INFANTIL")),
                  (QStringList{QStringLiteral("3,00"), QStringLiteral("5,00"), QStringLiteral("10,00"),
                               QStringLiteral("7,00")}));
        // Three cells, not four: the zero in VALOR07 prints as 0,00, while the null VALOR10 prints
        // nothing and linhaDe drops it.
        EXPECT_EQ(linhaDe(doc, QStringLiteral("24 - ENSINO MÉDIO")),
                  (QStringList{QStringLiteral("30,00"), QStringLiteral("20,00"), QStringLiteral("0,00")}));
        // Group "0009" prints VALOR07 alone, although the row has values in eight other fields.
        EXPECT_EQ(linhaDe(doc, QStringLiteral("29 - RESULTADO")), QStringList{QStringLiteral("7,00")});
        // The order is committed, liquidated, paid, in the amounts as in the percentages.
        EXPECT_EQ(mde.resumo().valores, (std::array<Currency, 3>{r("900.00"), r("700.00"), r("600.00")}));
        EXPECT_EQ(mde.resumo().percentuais, (std::array<Currency, 3>{r("32.14"), r("25.00"), r("21.43")}));

        const QString t = imprimir(mde);
        // The percentage line is number 38 in the first pass and 37 in the second, so either one
        // is accepted.
        EXPECT_TRUE(t.contains(QStringLiteral("37 - PERCENTUAL")) || t.contains(QStringLiteral("38 - PERCENTUAL")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(kTituloIndicesMDE));
        EXPECT_TRUE(t.contains(QStringLiteral("RECEITA RESULTANTE DE IMPOSTOS(caput do Art. 212 da Constituição)")));
        EXPECT_TRUE(t.contains(QStringLiteral("DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL")));
        EXPECT_NE(doc.pages.front().findText(QStringLiteral("V A L O R")), nullptr);
        // The formula in these captions is fixed text and reads the same in both passes, whatever
        // numbers the rows carry.
        EXPECT_TRUE(t.contains(QStringLiteral("DESPESA EMPENHA ((23+24)-37) R$ 900,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("DESPESA LIQUIDADA ((23+24)-37) R$ 700,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("DESPESA PAGA ((23+24)-37) R$ 600,00")));
        // 32.14 and 21.43 are stored in VALOR09 and VALOR10, which the lines of group "0009" do
        // not print, so these two can only come from the summary.
        for (const char* p : {"32,14%", "25,00%", "21,43%"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(p))) << p;
        // The frame without report and budget lines, closed by the system line alone.
        EXPECT_TRUE(t.contains(QStringLiteral("Bimestre: 09/2019 - 10/2019")));
        EXPECT_TRUE(t.contains(QStringLiteral("R$ 1,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("FONTE: Sistema: TAVRIN(V7.02.043)")));
        for (const char* ausente : {"RELATÓRIO RESUMIDO", "ORÇAMENTOS FISCAL", "NOTA:", "GESTOR"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(ausente))) << ausente;
    }
}

// Twenty-four rows whose order matters, since the selection is checked by zero-based position: 0-1
// revenue, 2-10 expense by category, 11-22 group "0004", 23 line VII.
std::vector<Linha> linhasSaude()
{
    // VALOR04 and VALOR06 are the shares of VALOR03 and VALOR05 in VALOR02: 50 / 110 gives 45.45
    // and 40 / 110 gives 36.36.
    const std::array<const char*, 10> d{"100.00", "110.00", "50.00", "45.45", "40.00", "36.36", "0", "", "", "30.00"};
    std::vector<Linha> ls{
        {"0001",
         "I",
         "RECEITA DE IMPOSTOS LÍQUIDA (I)",
         {"500.00", "500.00", "400.00", "80.00", "400.00", "80.00", "0", "", "", ""}},
        {"0001",
         "III",
         "TOTAL DAS RECEITAS (III)",
         {"1000.00", "1000.00", "1000.00", "100.00", "", "", "", "", "", ""}},
        {"0003", "", "DESPESAS CORRENTES", d},
        {"0003", "", "  Pessoal e Encargos Sociais", d},
        {"0003", "", "  Juros e Encargos da Dívida", d},
        {"0003", "", "  Outras Despesas Correntes", d},
        {"0003", "", "DESPESAS DE CAPITAL", d},
        {"0003", "", "  Investimentos", d},
        {"0003", "", "  Inversões Financeiras", d},
        {"0003", "", "  Amortização da Dívida", d},
        {"0003", "IV", "TOTAL DAS DESPESAS COM SAÚDE (IV)", d},
    };
    static const char* const naoComputadas[] = {"NÃO COMPUTADA 1",  "NÃO COMPUTADA 2",         "NÃO COMPUTADA 3",
                                                "NÃO COMPUTADA 4",  "NÃO COMPUTADA 5",         "NÃO COMPUTADA 6",
                                                "NÃO COMPUTADA 7",  "NÃO COMPUTADA 8",         "NÃO COMPUTADA 9",
                                                "NÃO COMPUTADA 10", "TOTAL NÃO COMPUTADAS (V)"};
    // These eleven captions take positions 11 to 21, the total (V) being the last; adding one
    // shifts the positions expected by the test.
    for (const char* legenda : naoComputadas)
        ls.push_back({"0004", "", legenda, d});
    // Line VI has its amounts in VALOR03, VALOR05 and VALOR10, with zeros or nulls elsewhere, so a
    // summary reading a wrong field would show.
    ls.push_back({"0004",
                  "VI",
                  "TOTAL DAS DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE (VI) = (IV - V)",
                  {"0", "0", "180.00", "0", "120.00", "0", "0", "", "", "100.00"}});
    // The percentages agree with line VI over the revenue total of 1000.00: 180, 120 and 100 give
    // 18, 12 and 10.
    ls.push_back({"0005",
                  "VII",
                  "PERCENTUAL DE APLICAÇÃO (VII%)",
                  {"18.00", "18.00", "18.00", "18.00", "12.00", "18.00", "0", "", "", "10.00"}});
    return ls;
}

// Group "0003" prints its two categories and line IV; "0004" its twelve
// lines; line VII only feeds the summary with line VI.
TEST_F(Indices, HealthPassesOverTheBreakdownsAndSumsUpLinesVIAndVII)
{
    const auto fonte = linhas(linhasSaude());
    const SelecaoIndiceSaude s = selecaoIndiceSaude(*fonte);
    // Left out are 3-5 and 7-9, the breakdowns under the two categories, and 23, line VII.
    EXPECT_EQ(s.impressas, (std::vector<int>{0, 1, 2, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    EXPECT_EQ(s.resumo.valores, (std::array<Currency, 3>{r("180.00"), r("120.00"), r("100.00")}));
    EXPECT_EQ(s.resumo.percentuais, (std::array<Currency, 3>{r("18.00"), r("12.00"), r("10.00")}));

    // The layout gets the same source that the selection has already read through, so it must not
    // depend on a fresh one.
    TQr_Rel_Indices_Saude saude(banco(), fonte);
    const report::Document doc = saude.prepare();
    // Revenue: a, b, then c-d and e-f as one column each.
    EXPECT_EQ(linhaDe(doc, QStringLiteral("RECEITA DE IMPOSTOS LÍQUIDA")),
              (QStringList{QStringLiteral("500,00"), QStringLiteral("500,00"), QStringLiteral("400,00"),
                           QStringLiteral("80,00")}));
    // VALOR01 to VALOR05 and then VALOR10: the 36.36 of VALOR06 has no cell between 40,00 and
    // 30,00.
    EXPECT_EQ(linhaDe(doc, QStringLiteral("DESPESAS CORRENTES")),
              (QStringList{QStringLiteral("100,00"), QStringLiteral("110,00"), QStringLiteral("50,00"),
                           QStringLiteral("45,45"), QStringLiteral("40,00"), QStringLiteral("30,00")}));
    const QString t = imprimir(saude);
    // The captions are compared letter for letter with what the layout prints, so their spelling
    // here has to follow the layout's.
    for (const char* sim : {"DESPESAS CORRENTES", "DESPESAS DE CAPITAL", "TOTAL DAS DESPESAS COM SAÚDE (IV)",
                            "NÃO COMPUTADA 9", "TOTAL NÃO COMPUTADAS (V)", "(VI) = (IV - V)", "RECEITAS REALIZADAS",
                            "DESPESAS COM SAÚDE (Por Grupo de Natureza da Despesa)", "(h/IVf)*100", "DEPESAS",
                            "DESPESA EMPENHA R$ 180,00", "DESPESA LIQUIDADA R$ 120,00", "DESPESA PAGA R$ 100,00",
                            "18,00%", "12,00%", "10,00%", "PERCENTUAL DE APLICAÇÃO NA SAÚDE (VI / IIIb * 100)"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(sim))) << sim << "\n" << t.toStdString();
    for (const char* nao : {"Pessoal e Encargos", "Investimentos", "Amortização", "(VII%)", "NOTA:", "GESTOR"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(nao))) << nao;
}

// Both index layouts are in the annex table under their class names.
TEST_F(Indices, LayoutsAreListed)
{
    // The lookup goes by class name and gives null for a name that is not listed; the last check
    // finds an Anexo III layout in the same table.
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_Indices_MDE")), nullptr);
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_Indices_Saude")), nullptr);
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed")), nullptr);
}

} // namespace tavrin::test
