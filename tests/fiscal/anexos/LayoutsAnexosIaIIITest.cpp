// The prints of Anexos I, II and III in the fiscal frame over hand-made
// rows: their computed cells, shading, separators, captions and notes,
// read back from the PDF and from the laid-out pages.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_AnexoI.h"
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "fiscal/parametros/NotasExplicativas.h"

namespace tavrin::test {

namespace {

// Serves both as the context's unit and as part of the note's key; the two must agree for a note
// to be found.
const QString kUnidade = QStringLiteral("201001");

// Turns a null pointer into a null field and a text into an amount. An empty string is not a null
// here: it would go on to r() as an amount.
db::Value v(const char* texto)
{
    return texto ? db::Value(r(texto)) : db::Value();
}

// Fixture with a single TBINFOR_REORGF row, no explanatory notes, and the context at the closing
// month of that row's bimester. Its helpers look up texts, lines and fills on the laid-out pages
// by position.
class LayoutsAnexosIaIII : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        // Notes are cleared as well, so that the revenue test, which writes none, finds none left
        // by another test.
        for (const char* t : {"TBINFOR_REORGF", "TBNOTAS_EXPLIC"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA, ANO_ANTERIOR, BM_INICIO, BM_FIM) "
                                       "values ('2021', '2020', '052021', '062021')"));
        // Has to be set before nota() is called, since the note's key is made from this month.
        ctx().CompetenciaAtual = QStringLiteral("062021");
        ctx().UnidadeGestora = kUnidade;
        ctx().VersaoSistema = QStringLiteral("7.02.043");
    }
    // Saves a note for the RREO under a reference, for the fixture's unit and the current month. A
    // failed ASSERT leaves only this helper, and the test goes on with the failure recorded.
    static void nota(const char* referencia, const QString& texto)
    {
        ASSERT_TRUE(
            gravarNotaExplicativa(banco(),
                                  chaveNotaExplicativa(QStringLiteral("RREO"), QString::fromLatin1(referencia),
                                                       kUnidade, *Competencia::deMMAAAA(ctx().CompetenciaAtual)),
                                  texto));
    }
    // The texts of the page on the line of the text that contains `parte`.
    static QStringList linhaDe(const report::Document& d, const QString& parte)
    {
        // The label found is part of the result, as are empty texts, and the order is that of
        // drawing. If no page has the text the list is empty.
        for (const report::Page& p : d.pages)
            if (const report::DrawOp* op = p.findText(parte)) {
                QStringList linha;
                for (const report::DrawOp& o : p.ops)
                    if (o.kind == report::DrawOp::Kind::Text && qAbs(o.rect.center().y() - op->rect.center().y()) < 1)
                        linha << o.text;
                return linha;
            }
        return {};
    }
    // The band fill under the text, or an invalid colour.
    static QColor fundoDe(const report::Document& d, const QString& parte)
    {
        // Only the height is really tested, because the point's x is taken from the fill itself: a
        // fill that crosses the text's middle height matches wherever it lies across the page. No
        // break on a match, since a later fill is painted over an earlier one and the last is what
        // shows.
        for (const report::Page& p : d.pages)
            if (const report::DrawOp* op = p.findText(parte)) {
                QColor c;
                for (const report::DrawOp& o : p.ops)
                    if (o.kind == report::DrawOp::Kind::Fill && o.rect.contains(o.rect.x() + 1, op->rect.center().y()))
                        c = o.fill;
                return c;
            }
        return {};
    }
    // Returns the first text that contains `parte`, or null. The pointer leads into the document,
    // so the document must outlive it.
    static const report::DrawOp* texto(const report::Document& d, const QString& parte)
    {
        for (const report::Page& p : d.pages)
            if (const report::DrawOp* op = p.findText(parte))
                return op;
        return nullptr;
    }
};

// Builds rows for either half of Anexo I: three texts and VALOR01 to VALOR08. The values are added
// by position, so the tuple must keep the order of the column list.
std::shared_ptr<report::MemoryRowSource>
linhasAnexoI(std::initializer_list<std::tuple<const char*, const char*, const char*, std::array<const char*, 8>>> ls)
{
    auto src = std::make_shared<report::MemoryRowSource>(QStringList{"TIPO", "REFERENCIA1", "DESC1", "VALOR01",
                                                                     "VALOR02", "VALOR03", "VALOR04", "VALOR05",
                                                                     "VALOR06", "VALOR07", "VALOR08"});
    for (const auto& [tipo, ref, desc, vs] : ls) {
        std::vector<db::Value> row{QString::fromLatin1(tipo), QString::fromLatin1(ref), QString::fromUtf8(desc)};
        // A null pointer becomes a null field. An array written with fewer than eight entries is
        // filled up with null pointers and so gives nulls too.
        for (const char* x : vs)
            row.push_back(v(x));
        src->addRow(row);
    }
    return src;
}

} // namespace

// The expense balances e - f and e - h, none on the superávit line, empty
// cells for null fields, the shaded XIV, and the note written for the month
// in place of the empty start.
TEST_F(LayoutsAnexosIaIII, AnexoIExpenseInTheFrameWithItsBalancesShadeAndNote)
{
    // Two notes for the same month under different references: the expense print must pick its own
    // and leave out the revenue's.
    nota("AI_DESP", QStringLiteral("Nota da despesa de junho."));
    nota("AI_REC", QStringLiteral("Nota da receita de junho."));
    TQr_Rel_BalOrc_Despesa_AnexoI despesa(banco());
    // e is VALOR02, f is VALOR04 and h is VALOR06, so the first row's balances are 1000 - 400 =
    // 600 and 1000 - 250 = 750. The XIII row repeats those amounts, so only the rule for that line
    // can explain balances that are missing there.
    despesa.setRows(linhasAnexoI({
        {"0001",
         "",
         "DESPESAS CORRENTES",
         {nullptr, "1000.00", nullptr, "400.00", nullptr, "250.00", nullptr, nullptr}},
        {"0002",
         "XIII",
         "SUPERÁVIT (XIII)",
         {nullptr, "1000.00", nullptr, "400.00", nullptr, "250.00", nullptr, nullptr}},
        {"0002",
         "XIV",
         "TOTAL COM SUPERÁVIT (XIV)=(XII+XIII)",
         {"1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00"}},
        {"0003", "", "LINHA VAZIA", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    }));
    // The rows have to be set before prepare(), which lays the pages out from them.
    const report::Document doc = despesa.prepare();
    const QStringList correntes = linhaDe(doc, QStringLiteral("DESPESAS CORRENTES"));
    EXPECT_TRUE(correntes.contains(QStringLiteral("600,00"))) << correntes.join('|').toStdString();
    EXPECT_TRUE(correntes.contains(QStringLiteral("750,00")));
    const QStringList superavit = linhaDe(doc, QStringLiteral("SUPERÁVIT (XIII)"));
    EXPECT_FALSE(superavit.contains(QStringLiteral("600,00"))) << superavit.join('|').toStdString();
    EXPECT_FALSE(superavit.contains(QStringLiteral("750,00")));
    // Null fields print nothing; the balances of a row without amounts are 0,00.
    const QStringList vazia = linhaDe(doc, QStringLiteral("LINHA VAZIA"));
    // The two 0,00 are the computed balances, where null counts as zero; the eight null fields
    // themselves add no 0,00 to the count.
    EXPECT_EQ(vazia.count(QStringLiteral("0,00")), 2) << vazia.join('|').toStdString();
    // The shade goes with line XIV and not with the rest: an ordinary line keeps a white
    // background.
    EXPECT_EQ(fundoDe(doc, QStringLiteral("TOTAL COM SUPERÁVIT")), QColor(0xE3, 0xE3, 0xE3));
    EXPECT_EQ(fundoDe(doc, QStringLiteral("DESPESAS CORRENTES")), QColor(Qt::white));

    const QString t = textoImpresso(despesa).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório resumido da execução orçamentária"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Orçamentos Fiscal e da Seguridade Social")));
    EXPECT_TRUE(t.contains(QStringLiteral("RREO - ANEXO I ( LRF, Art. 52, Inciso I, alíneas \"a\" e \"b\" do inciso "
                                          "II e § 1º)")));
    // The months come from BM_INICIO and BM_FIM of the row inserted in SetUp, not from the rows
    // printed.
    EXPECT_TRUE(t.contains(QStringLiteral("Bimestre: 05/2021 - 06/2021")));
    // Landscape pages read back "FONTE:" out of its line: the two labels are checked on the page.
    const report::DrawOp* fonte = texto(doc, QStringLiteral("FONTE:"));
    const report::DrawOp* sistema = texto(doc, QStringLiteral("Sistema: TAVRIN(V7.02.043), Unidade Responsável"));
    ASSERT_TRUE(fonte && sistema) << t.toStdString();
    // Checks that the two labels share a line and that "FONTE:" stands to the left.
    EXPECT_NEAR(fonte->rect.center().y(), sistema->rect.center().y(), 0.5);
    EXPECT_LT(fonte->rect.left(), sistema->rect.left());
    EXPECT_TRUE(t.contains(QStringLiteral("NOTA: Nota da despesa de junho.")));
    EXPECT_FALSE(t.contains(QStringLiteral("Nota da receita")));
    EXPECT_TRUE(t.contains(QStringLiteral("GESTOR")) && t.contains(QStringLiteral("CRC:")));
}

// Revenue: the caption with its typo, the déficit line between the system
// line and the note, the shaded VII, no note when none was written; the
// rule between blocks never above the first line.
TEST_F(LayoutsAnexosIaIII, AnexoIRevenueKeepsItsFixedLineAndRulesBetweenBlocks)
{
    TQr_Rel_BalOrc_Receita_AnexoI receita(banco());
    // Two rows of block "0002" followed by one of "0003", hence a single change of block and a
    // single rule expected.
    receita.setRows(linhasAnexoI({
        {"0002", "", "RECEITAS CORRENTES", {"10.00", "10.00", "1.00", "10.00", "2.00", "20.00", "8.00", nullptr}},
        {"0002", "", "RECEITAS DE CAPITAL", {"10.00", "10.00", "1.00", "10.00", "2.00", "20.00", "8.00", nullptr}},
        {"0003",
         "VII",
         "TOTAL COM DÉFICIT (VII)=(V+VI)",
         {"10.00", "10.00", "1.00", "10.00", "2.00", "20.00", "8.00", nullptr}},
    }));
    const report::Document doc = receita.prepare();
    EXPECT_EQ(fundoDe(doc, QStringLiteral("TOTAL COM DÉFICIT")), QColor(0xE3, 0xE3, 0xE3));
    // Thin rules inside the body: one, above the first line of block 3.
    int regras = 0;
    const report::DrawOp* primeira = texto(doc, QStringLiteral("RECEITAS CORRENTES"));
    const report::DrawOp* total = texto(doc, QStringLiteral("TOTAL COM DÉFICIT"));
    ASSERT_TRUE(primeira && total);
    // The search runs from 1 above the first line to the bottom of the total. The margin makes a
    // rule drawn on top of the first line count as well, which would turn the expected 1 into 2.
    // The pen limit of 0.15 leaves thicker lines out.
    for (const report::DrawOp& o : doc.pages.front().ops)
        if (o.kind == report::DrawOp::Kind::Line && o.penWidth < 0.15 && o.rect.top() >= primeira->rect.top() - 1 &&
            o.rect.top() <= total->rect.bottom())
            ++regras;
    EXPECT_EQ(regras, 1);

    const QString t = textoImpresso(receita).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("RECEITAS RAELIZADAS"))) << t.toStdString();
    const int fonte = t.indexOf(QStringLiteral("FONTE:"));
    // The constant is simplified like the text it is searched in; with its own line breaks or
    // double spaces it would not be found.
    const int deficit = t.indexOf(kRodapeDeficitAnexoI.simplified());
    const int notaRotulo = t.indexOf(QStringLiteral("NOTA:"));
    // The chain also proves that all three were found, as a missing one gives -1. The label
    // "NOTA:" is thus printed even without a note.
    EXPECT_TRUE(fonte >= 0 && fonte < deficit && deficit < notaRotulo) << t.toStdString();
}

// Anexo II: shares of the totals ("0,00" on a zero total), the TOTAL line
// at 100,00 bold on the shade, the subfunção caption from the registry,
// the fixed note F1 with the month's note on the next line.
TEST_F(LayoutsAnexosIaIII, AnexoIISharesCaptionsAndNotes)
{
    // Updates the registry row if the code already exists and inserts it if not, so the expected
    // caption does not depend on what the database held.
    banco().execute(QStringLiteral("update or insert into TBFUNCAO (CODIGO, DESCR) values ('12', 'EDUCACAO') "
                                   "matching (CODIGO)"));
    banco().execute(QStringLiteral("update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('361', "
                                   "'ENSINO FUNDAMENTAL') matching (CODIGO)"));
    nota("AII", QStringLiteral("Nota do anexo II."));
    // "--" and "---" mark the lines that belong to no função or subfunção. The total lines bring
    // their own DESC1, while the rows of função 12 leave it empty and take their caption from the
    // registry.
    auto linhas = std::make_shared<report::MemoryRowSource>(
        QStringList{"FUNCAO", "SUBFUNCAO", "REFERENCIA1", "DESC1", "VALOR02", "VALOR04", "VALOR06"});
    linhas->addRow({QStringLiteral("--"), QStringLiteral("---"), QStringLiteral("I"),
                    QStringLiteral("DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)"), r("3000.00"), r("2000.00"),
                    r("1000.00")});
    linhas->addRow(
        {QStringLiteral("12"), QStringLiteral("---"), QString(), QString(), r("1000.00"), r("500.00"), r("250.00")});
    linhas->addRow(
        {QStringLiteral("12"), QStringLiteral("361"), QString(), QString(), r("1000.00"), r("500.00"), r("250.00")});
    linhas->addRow({QStringLiteral("--"), QStringLiteral("---"), QStringLiteral("III"),
                    QStringLiteral("TOTAL (III) = (I+II)"), r("3000.00"), r("2000.00"), r("1000.00")});
    // The shares are computed against these totals, handed in by the caller: 500 / 2000 and 250 /
    // 1000 both give 25,00, and the total line gives 100,00 in both columns.
    ValoresAnexoII totais{r("2000.00"), r("1000.00")};
    TQr_Rel_Funcao_Subfuncao_Anexo2 anexo(banco(), totais);
    anexo.setRows(linhas);
    const report::Document doc = anexo.prepare();
    const QStringList sub = linhaDe(doc, QStringLiteral("ENSINO FUNDAMENTAL"));
    // The list entry must match whole, so the six leading spaces are checked too: the subfunção is
    // indented further than its função, which has three.
    EXPECT_TRUE(sub.contains(QStringLiteral("      361  ENSINO FUNDAMENTAL"))) << sub.join('|').toStdString();
    EXPECT_EQ(sub.count(QStringLiteral("25,00")), 2);
    EXPECT_TRUE(linhaDe(doc, QStringLiteral("   12  EDUCACAO")).contains(QStringLiteral("25,00")));
    const QStringList total = linhaDe(doc, QStringLiteral("TOTAL (III) = (I+II)"));
    EXPECT_EQ(total.count(QStringLiteral("100,00")), 2) << total.join('|').toStdString();
    EXPECT_TRUE(texto(doc, QStringLiteral("TOTAL (III) = (I+II)"))->font.bold);
    EXPECT_FALSE(texto(doc, QStringLiteral("ENSINO FUNDAMENTAL"))->font.bold);
    EXPECT_EQ(fundoDe(doc, QStringLiteral("TOTAL (III) = (I+II)")), QColor(0xE3, 0xE3, 0xE3));

    // Not simplified here, because the check on the note needs the line breaks.
    const QString t = textoImpresso(anexo);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório Resumido da Execução Orçamentária"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("RREO - Anexo II ( LRF, Art. 52, Inciso II, alineas \"c\")")));
    // F1, then the note on the line after it.
    const QStringList linhasTexto = t.split(u'\n');
    // Looks for the line by a piece of F1, the fixed note, and keeps its position so that the next
    // line can be read.
    const auto f1 = std::find_if(linhasTexto.begin(), linhasTexto.end(), [](const QString& l) {
        return l.contains(QStringLiteral("somente no último bimestre"));
    });
    ASSERT_NE(f1, linhasTexto.end()) << t.toStdString();
    // F1 must not be the last line, or the check that follows would read past the end of the list.
    ASSERT_NE(f1 + 1, linhasTexto.end());
    EXPECT_EQ((f1 + 1)->trimmed(), QStringLiteral("Nota do anexo II."));

    // A zero total prints its shares as 0,00.
    TQr_Rel_Funcao_Subfuncao_Anexo2 semTotal(banco(), ValoresAnexoII{});
    semTotal.setRows(linhas);
    const report::Document zero = semTotal.prepare();
    EXPECT_EQ(linhaDe(zero, QStringLiteral("ENSINO FUNDAMENTAL")).count(QStringLiteral("0,00")), 2);
    EXPECT_EQ(linhaDe(zero, QStringLiteral("TOTAL (III) = (I+II)")).count(QStringLiteral("100,00")), 0);
}

// Builds Anexo III rows with a reference, a caption and one amount. The source declares sixteen
// columns but each row carries three values, so only VALOR01 is ever filled.
std::shared_ptr<report::MemoryRowSource>
linhasAnexoIII(std::initializer_list<std::tuple<const char*, const char*, const char*>> ls)
{
    QStringList colunas{"REFERENCIA1", "DESC1"};
    for (int i = 1; i <= 12; ++i)
        colunas << QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0'));
    colunas << "TOTAL01"
            << "TOTAL02";
    auto src = std::make_shared<report::MemoryRowSource>(colunas);
    for (const auto& [ref, desc, janeiro] : ls) {
        std::vector<db::Value> row{QString::fromLatin1(ref), QString::fromUtf8(desc)};
        // Third position, hence VALOR01, the first month of the window. With janela052020() that
        // column is headed 05/2020, whatever the variable is called.
        row.push_back(v(janeiro));
        src->addRow(row);
    }
    return src;
}

// Twelve months in the form MMAAAA, from 052020 to 042021, chosen so that the window crosses a
// year's end.
std::array<QString, 12> janela052020()
{
    std::array<QString, 12> m;
    for (int i = 0; i < 12; ++i) {
        // Counts on from May and wraps after December: i = 0 gives 5, i = 7 gives 12, i = 8 gives
        // 1 and i = 11 gives 4. Months from 5 on belong to 2020, the others to 2021.
        const int mes = (4 + i) % 12 + 1;
        m[std::size_t(i)] = QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(mes >= 5 ? 2020 : 2021);
    }
    return m;
}

// The first design closes lines "1" and "II" in each column; the second
// prints III, V and VII bold on silver and no closing line. Both head the
// months from the window and the forecast with the exercise year.
TEST_F(LayoutsAnexosIaIII, AnexoIIIDesignsByEdition)
{
    nota("AIII", QStringLiteral("Nota da RCL."));
    TQr_Rel_Rec_Corrente_Liquida_AnexoIII antigo(banco(), EdicaoRREO::E2019, janela052020());
    // The closing line adds "1" and "II" only: 1200 - 200 = 1000. Line "11" is a detail already
    // inside line "1"; adding it as well would give the 1.900,00 that must not appear.
    antigo.setRows(linhasAnexoIII({{"1", "RECEITAS CORRENTES (I)", "1200.00"},
                                   {"11", "   Impostos", "900.00"},
                                   {"II", "DEDUÇÕES (II)", "-200.00"}}));
    const report::Document d1 = antigo.prepare();
    const QStringList fechamento = linhaDe(d1, kLegendaFechamentoAnexoIII);
    EXPECT_TRUE(fechamento.contains(QStringLiteral("1.000,00"))) << fechamento.join('|').toStdString();
    EXPECT_FALSE(fechamento.contains(QStringLiteral("1.900,00")));
    EXPECT_EQ(antigo.documentName, QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII"));
    const QString t1 = textoImpresso(antigo);
    // The first and last months of the window and the two on either side of the year's end.
    for (const char* mes : {"05/2020", "12/2020", "01/2021", "04/2021"})
        EXPECT_TRUE(t1.contains(QString::fromLatin1(mes))) << mes;
    EXPECT_TRUE(t1.contains(QStringLiteral("RREO - ANEXO III ( LRF, Art. 53, inciso I)")));
    EXPECT_TRUE(t1.simplified().contains(QStringLiteral("NOTA: Nota da RCL.")));

    TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed novo(banco(), janela052020());
    // "IV" stands next to "V" to show that bold and silver go by the line's reference and are not
    // given to every line with a Roman numeral.
    novo.setRows(linhasAnexoIII({{"1", "RECEITAS CORRENTES (I)", "1200.00"},
                                 {"IV", "(-) EMENDAS INDIVIDUAIS (IV)", "10.00"},
                                 {"V", "RCL AJUSTADA (V)", "990.00"}}));
    const report::Document d2 = novo.prepare();
    EXPECT_EQ(novo.documentName, QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed"));
    EXPECT_FALSE(novo.layoutAntigo());
    // Null is the expected result here: this design has no closing line.
    EXPECT_EQ(texto(d2, kLegendaFechamentoAnexoIII), nullptr);
    EXPECT_TRUE(texto(d2, QStringLiteral("RCL AJUSTADA (V)"))->font.bold);
    EXPECT_FALSE(texto(d2, QStringLiteral("EMENDAS INDIVIDUAIS"))->font.bold);
    EXPECT_EQ(fundoDe(d2, QStringLiteral("RCL AJUSTADA (V)")), QColor(0xC0C0C0));
    EXPECT_EQ(fundoDe(d2, QStringLiteral("EMENDAS INDIVIDUAIS")), QColor(Qt::white));
    // "2021" under "PREVISÃO" / "ATULAIZADA", and at the top right of the header.
    const report::DrawOp* atulaizada = texto(d2, QStringLiteral("ATULAIZADA"));
    ASSERT_NE(atulaizada, nullptr);
    // Two cells read exactly "2021". The one below "ATULAIZADA" must be centred under it; the
    // other, in the page header, lies above and is only counted. The final count guards against
    // the lower one being absent, in which case the position check would never run.
    int anos = 0;
    for (const report::DrawOp& o : d2.pages.front().ops)
        if (o.text == u"2021") {
            ++anos;
            if (o.rect.top() > atulaizada->rect.top())
                EXPECT_NEAR(o.rect.center().x(), atulaizada->rect.center().x(), 1);
        }
    EXPECT_EQ(anos, 2);
}

} // namespace tavrin::test
