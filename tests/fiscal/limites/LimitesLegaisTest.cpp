// The legal-limits statements on the 2021 fixture: each statement's lines
// from hand-made execution rows (01) or the operator's annex rows of the
// edition (02 to 06) with stand-in builders, read back from the PDF, the
// chart amounts read from the slots and the chart descriptions.
#include "LimitesTeste.h"
#include "PdfTools.h"

#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/limites/LimitesLegais.h"
#include "report/Render.h"
#include "report/forms/ChartView.h"
#include "shell/TdmRelFinanceiro.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Runs each statement through EmissaoLimites on rows the test itself inserts, with the drawing and
// output steps hooked so that the prepared document and the PDF text can both be inspected. A test
// sets the competence, adds its rows, calls emitir, then checks ultimoQuadro for the printed
// lines, valoresGrafico for the chart amounts and documento_ for fonts and positions. The annex
// builders are replaced by recorders that write no rows, so a statement reads just what the test
// inserted. GoogleTest makes a new fixture object for each test, so the recorded builds never
// carry over from one test to the next.
class Limites : public LimitesTeste {
protected:
    void SetUp() override
    {
        LimitesTeste::SetUp();
        // This note must reach the printed page: the first test looks for it in the PDF text.
        ctx().NotaRodape = QStringLiteral("Prefeitura Municipal de Teste");
        // Three annexes by four editions give twelve entries, so a statement finds a builder
        // whichever year the competence falls in.
        for (int codigo : {kRelatorioAnexoIII, kRelatorioAnexoVIII, kRelatorioAnexoXII})
            for (EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2021})
                construtores_[{codigo, e}] = [this, codigo](db::Database&, const ContextoAnexo&, EdicaoRREO ed) {
                    // The edition recorded is the one the caller passes, not the one of the map
                    // key, so a statement that looks up one edition and asks for another shows up
                    // in construidos_.
                    construidos_.push_back({codigo, ed});
                };
        // tabelas_ holds a pointer to the map, not a copy. The map is declared before tabelas_ and
        // so outlives it on destruction.
        tabelas_.construtores = &construtores_;
        // Kept in a member so that this reference lasts until the fixture is destroyed, not just
        // until SetUp returns.
        modulo_ = TdmRelFinanceiro::criar();
    }

    // Runs a statement to PDF; answers its text (one line per text line).
    QString emitir(EmissaoLimites& e, int numero)
    {
        // The folder and both callbacks have to be in place before e.emitir runs, since they
        // decide where the output goes and how it is drawn.
        e.modo = 3;
        e.pasta = dir_.path();
        e.desenharGrafico = [](const report::ChartSpec& g, QSize s) { return report::renderChart(g, s); };
        // Keeps the prepared document besides writing it: the PDF text tells nothing of bold or of
        // rectangles, which negrito and the position checks read from documento_. Each run
        // overwrites the document of the one before.
        e.saida = [this](report::Report& r, const QString& arquivo) {
            documento_ = r.prepare();
            EXPECT_TRUE(report::writePdf(documento_, arquivo));
        };
        e.emitir(numero);
        // With nothing written, front() on an empty list would be undefined behaviour. The empty
        // text makes the caller's contains checks fail instead.
        if (e.saidas.empty())
            return {};
        return pdfText(e.saidas.front().arquivo);
    }
    QString emitir(int numero)
    {
        EmissaoLimites e(banco(), tabelas_);
        return emitir(e, numero);
    }
    // Whether a text of the last document prints in bold.
    bool negrito(const QString& texto) const
    {
        // The text must equal a whole draw operation, not just part of it, and the first match in
        // page order decides.
        for (const auto& p : documento_.pages)
            for (const auto& op : p.ops)
                if (op.kind == report::DrawOp::Kind::Text && op.text == texto)
                    return op.font.bold;
        // A missing text fails the test here. Without this, the false below would let an
        // EXPECT_FALSE(negrito(...)) pass on a line that was never printed.
        ADD_FAILURE() << "sem o texto " << texto.toStdString();
        return false;
    }
    // Flattens a block to one string per line, such as "Capital = 0,00|500,00", so that a whole
    // block compares in one EXPECT_EQ and a failure shows every line. A line with neither caption
    // nor value becomes " = ". A block that does not exist throws from at().
    static QStringList valores(const QuadroLimite& q, size_t bloco = 0)
    {
        QStringList v;
        for (const LinhaQuadroLimite& l : q.blocos.at(bloco).linhas)
            v << l.legenda + QStringLiteral(" = ") + l.valores.join(u'|');
        return v;
    }

    // Qt removes the folder with the fixture, so a PDF found by QFile::exists was written by the
    // same test.
    QTemporaryDir dir_;
    std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> construtores_;
    // In call order, one entry per builder run; tests check both how many ran and which annex and
    // edition they were for.
    std::vector<ChaveAnexoRREO> construidos_;
    TabelasReoRgf tabelas_;
    report::Document documento_;
    std::shared_ptr<TdmRelFinanceiro> modulo_;
};

TEST_F(Limites, ExecucaoOrcamentariaPorPoderComIntraOrcamentaria)
{
    // Poder '2' (a): órgão 03001, account 30; above '2' (b): órgão 04001,
    // account 40; poder '1' (d): órgão 02001, account 10.
    Empenho a{1};
    // The amount stays at the default of Empenho, 1.000,00; less the annulment of 100,00 it gives
    // the 900,00 expected in column (a).
    a.orgao = QStringLiteral("03001");
    empenhar(a);
    anulacao(1, 1, QStringLiteral("100.00"), QStringLiteral("042021"));
    Empenho b{2};
    b.orgao = QStringLiteral("04001");
    b.valor = QStringLiteral("500.00");
    b.ndesp = QStringLiteral("4490520000");
    empenhar(b);
    Empenho intra{3};
    intra.orgao = QStringLiteral("02001");
    intra.valor = QStringLiteral("300.00");
    // The third and fourth digits, 91, make this intra-budget: it must land in the
    // "Intra-Orçamentária" line and not in "Corrente", although its category digit is 3.
    intra.ndesp = QStringLiteral("3191130000");
    empenhar(intra);
    Empenho maio{4};
    maio.orgao = QStringLiteral("03001");
    // One month past the competence 04/2021. If it were counted, "Corrente" in column (a) would
    // read 1.900,00 instead of 900,00.
    maio.mmaa = QStringLiteral("052021");
    empenhar(maio);
    // An annulment of May is not counted either.
    anulacao(2, 2, QStringLiteral("50.00"), QStringLiteral("052021"));

    // One Caixa is reused for the four receipts, so a field not set again keeps its earlier value:
    // all four are of March 2021. They count in an April statement because the amounts accumulate
    // over the year. codigo and chave change each time to keep the records distinct.
    Caixa r;
    r.codConta = 30;
    r.valor = QStringLiteral("1000.00");
    r.mmaa = QStringLiteral("032021");
    caixa(r);
    r.codigo = 2;
    r.chave = 2;
    r.codConta = 40;
    r.valor = QStringLiteral("200.00");
    caixa(r);
    r.codigo = 3;
    r.chave = 3;
    // The 5.000,00 of account 10 appears in no revenue column, not even (d), which prints 0,00.
    // The revenue side counts only the accounts behind (a) and (b) here.
    r.codConta = 10;
    r.valor = QStringLiteral("5000.00");
    caixa(r);
    r.codigo = 4;
    r.chave = 4;
    r.codConta = 30;
    r.valor = QStringLiteral("200.00");
    // Kind 3 is the FUNDEB deduction. It prints as a positive 200,00 in its own line and is taken
    // off only in the total: 1.000,00 - 200,00 = 800,00 in column (a).
    r.tipoLanRec = 3;
    caixa(r);

    EmissaoLimites e(banco(), tabelas_);
    const QString texto = emitir(e, 1);
    const QuadroLimite& q = e.ultimoQuadro;
    EXPECT_EQ(q.classe, QStringLiteral("ppReport01"));
    // The columns are (a), (b), their sum (c), then (d) and the sum of (c) and (d). The expense
    // total, for instance, runs 900 + 500 = 1.400, and 1.400 + 300 = 1.700.
    EXPECT_EQ(valores(q, 0), (QStringList{
                                 "Corrente = 1.000,00|200,00|1.200,00|0,00|1.200,00",
                                 "Capital = 0,00|0,00|0,00|0,00|0,00",
                                 "Intra-Orçamentária = 0,00|0,00|0,00|0,00|0,00",
                                 "(-) Dedução FUNDEB = 200,00|0,00|200,00|0,00|200,00",
                                 "(-) Dedução (outras) = 0,00|0,00|0,00|0,00|0,00",
                                 "Total = 800,00|200,00|1.000,00|0,00|1.000,00",
                             }));
    EXPECT_EQ(valores(q, 1), (QStringList{
                                 "Corrente = 900,00|0,00|900,00|0,00|900,00",
                                 "Capital = 0,00|500,00|500,00|0,00|500,00",
                                 "Intra-Orçamentária = 0,00|0,00|0,00|300,00|300,00",
                                 "Total = 900,00|500,00|1.400,00|300,00|1.700,00",
                             }));
    // The chart compares the last column of both totals, revenue 1.000,00 against expense
    // 1.700,00.
    EXPECT_EQ(e.valoresGrafico.ValorGrafico1, dinheiro(QStringLiteral("1000.00")));
    EXPECT_EQ(e.valoresGrafico.ValorGrafico2, dinheiro(QStringLiteral("1700.00")));
    ASSERT_EQ(q.graficos.size(), 1u);
    EXPECT_EQ(q.graficos[0].desenho.series[1].color, QColor(78, 151, 168));
    for (const char* t : {"Execução Orçamentária", "Competência: 04/2021", "Receita Arrecadada", "Despesa Executada",
                          "1.700,00", "Receita x Despesa", "Prefeitura Municipal de Teste"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // The file name carries the competence as stored, 042021, while the page prints it as 04/2021;
    // a slash could not stand in a file name.
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Execução Orçamentária_042021.pdf"))));
}

TEST_F(Limites, ExecucaoOrcamentariaContaDeGrupoDeDoisPoderesEIntraPelaModalidade)
{
    // A body of poder '3' shares account group 3 with the poder '2' body:
    // account 30's receipts count in (a) and in (b). Revenue of STN code '7'
    // (intra-budget) with a deduction of kind 4, a reversal, and a '91'
    // modality of category '4' counting as intra-budget, not capital.
    const char* extras[] = {
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('05001', 'FUNDACAO', 3, 'S', '3', '501001', 'N')",
        "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('7218011101', 'INTRA', 'S', "
        "'2021')",
    };
    // Declared before the inserts so that the rows go away however the test body is left, even by
    // an exception. The revenue row is deleted before the STN row its CODIGOSTN names, the reverse
    // of the order of insertion.
    struct Desfazer {
        ~Desfazer()
        {
            banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '7218011100'"));
            banco().execute(QStringLiteral("delete from TBRECEITA_STNTCE where CODIGO = '7218011101'"));
            banco().execute(QStringLiteral("delete from TBORGAO where CODIGO = '05001'"));
        }
    } desfazer;
    for (const char* e : extras)
        banco().execute(QString::fromLatin1(e));
    // Inserted apart from the others because the version is bound as a parameter, and after the
    // STN row it points to.
    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) "
                                   "values ('7218011100', 'INTRA', '7218011101', :v)"),
                    {{"v", kVersaoReceitaPadrao}});

    Empenho intra{1};
    intra.valor = QStringLiteral("400.00");
    // Category 4 with modality 91: the modality wins, so the 400,00 goes to the intra-budget line
    // and "Capital" stays at zero.
    intra.ndesp = QStringLiteral("4491520000");
    empenhar(intra);
    Empenho b{2};
    b.orgao = QStringLiteral("05001");
    b.valor = QStringLiteral("200.00");
    empenhar(b);

    // tpLancamento 2 is a reversal and tipo 4 a deduction, both given as positive amounts that the
    // statement subtracts. Account 30 nets 1.000 - 100 = 900 and account 40 nets 300 - 50 = 250.
    const struct {
        int conta, tpLancamento, tipo;
        const char* receita;
        const char* valor;
    } caixas[] = {
        {30, 1, 1, "1112500000", "1000.00"},
        {30, 2, 1, "1112500000", "100.00"},
        {40, 1, 1, "7218011100", "300.00"},
        {40, 1, 4, "7218011100", "50.00"},
    };
    int n = 0;
    for (const auto& c : caixas) {
        Caixa r;
        r.codigo = r.chave = ++n;
        r.codConta = c.conta;
        r.tpLancamento = c.tpLancamento;
        r.tipoLanRec = c.tipo;
        r.codReceita = QString::fromLatin1(c.receita);
        r.valor = QString::fromLatin1(c.valor);
        caixa(r);
    }

    EmissaoLimites e(banco(), tabelas_);
    emitir(e, 1);
    const QuadroLimite& q = e.ultimoQuadro;
    // The 900,00 stands in both (a) and (b), and so counts twice in their sum, 1.800,00. The
    // deduction of 50,00 is netted inside the intra-budget line, which is why "(-) Dedução
    // (outras)" stays at zero.
    EXPECT_EQ(valores(q, 0), (QStringList{
                                 "Corrente = 900,00|900,00|1.800,00|0,00|1.800,00",
                                 "Capital = 0,00|0,00|0,00|0,00|0,00",
                                 "Intra-Orçamentária = 0,00|250,00|250,00|0,00|250,00",
                                 "(-) Dedução FUNDEB = 0,00|0,00|0,00|0,00|0,00",
                                 "(-) Dedução (outras) = 0,00|0,00|0,00|0,00|0,00",
                                 "Total = 900,00|1.150,00|2.050,00|0,00|2.050,00",
                             }));
    EXPECT_EQ(valores(q, 1), (QStringList{
                                 "Corrente = 0,00|200,00|200,00|0,00|200,00",
                                 "Capital = 0,00|0,00|0,00|0,00|0,00",
                                 "Intra-Orçamentária = 0,00|0,00|0,00|400,00|400,00",
                                 "Total = 0,00|200,00|200,00|400,00|600,00",
                             }));
}

// Here the rows are found by their number in the annex, which moves with the edition; references
// such as "T" and "F1" are arbitrary. Each case places the total and the FPM rows where its
// edition has them.
TEST_F(Limites, ReceitaDeImpostosLeAsLinhasEColunasDaEdicao)
{
    // The forecast and the percentage in the columns the edition's education
    // statement writes them in; from 2021 it writes no percentage (VALOR07 0).
    struct Caso {
        const char* competencia;
        int total, fpm1, fpm2;
        const char* previsao;
        const char* percentual;
        const char* percentualImpresso;
    } casos[] = {{"062018", 26, 18, 19, "VALOR04", "12.34", "12,34"},
                 {"062019", 23, 15, 16, "VALOR04", "12.34", "12,34"},
                 {"062020", 23, 15, 16, "VALOR04", "12.34", "12,34"},
                 {"062021", 16, 9, 0, "VALOR03", "0.00", "80,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.competencia);
        // The cases reuse row numbers, so the rows of the previous edition have to go first.
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        linhaAnexo(207, c.total, QStringLiteral("T"), QStringLiteral("VALOR06"), QStringLiteral("20000.00"),
                   QStringLiteral("0001"), QStringLiteral("3 - TOTAL DA RECEITA DE IMPOSTOS"));
        linhaAnexo(207, c.total, QStringLiteral("T"), QString::fromLatin1(c.previsao), QStringLiteral("25000.00"));
        linhaAnexo(207, c.total, QStringLiteral("T"), QStringLiteral("VALOR07"), QString::fromLatin1(c.percentual));
        // The FPM amounts add up to 1.500,00 in every case, in two rows through 2020 and in one in
        // 2021. The health base is therefore the same throughout: 20.000 - 1.500 = 18.500,00.
        linhaAnexo(207, c.fpm1, QStringLiteral("F1"), QStringLiteral("VALOR06"),
                   c.fpm2 ? QStringLiteral("1000.00") : QStringLiteral("1500.00"));
        if (c.fpm2)
            linhaAnexo(207, c.fpm2, QStringLiteral("F2"), QStringLiteral("VALOR06"), QStringLiteral("500.00"));
        // A row of another TIPO is not listed.
        linhaAnexo(207, 40, QStringLiteral("X"), QStringLiteral("VALOR06"), QStringLiteral("1.00"),
                   QStringLiteral("0002"));
        EmissaoLimites e(banco(), tabelas_);
        // Collapsing the white space lets a phrase match even where the PDF breaks it across
        // lines.
        const QString texto = emitir(e, 2).simplified();
        EXPECT_TRUE(negrito(QStringLiteral("3 - TOTAL DA RECEITA DE IMPOSTOS")));
        EXPECT_FALSE(negrito(QStringLiteral("LINHA F1")));
        EXPECT_FALSE(texto.contains(QStringLiteral("LINHA X")));
        EXPECT_TRUE(texto.contains(QStringLiteral("(caput do Art. 212 da Constituição) - R$ 20.000,00")));
        EXPECT_TRUE(texto.contains(QStringLiteral("SERVIÇOS PÚBLICOS DE SAÚDE * - R$ 18.500,00")));
        EXPECT_EQ(e.valoresGrafico.ValorGrafico1, dinheiro(QStringLiteral("25000.00")));
        EXPECT_EQ(e.valoresGrafico.ValorGrafico2, dinheiro(QStringLiteral("20000.00")));
        EXPECT_TRUE(valores(e.ultimoQuadro)
                        .contains(QStringLiteral("3 - TOTAL DA RECEITA DE IMPOSTOS = 25.000,00|20.000,00|") +
                                  QString::fromLatin1(c.percentualImpresso)));
    }
    // The year's education builder ran each time.
    EXPECT_EQ(construidos_.size(), 4u);
    EXPECT_EQ(construidos_.back(), (ChaveAnexoRREO{kRelatorioAnexoVIII, EdicaoRREO::E2021}));
}

TEST_F(Limites, ReceitaCorrenteLiquidaSomaAsDeducoesNegativas)
{
    ctx().CompetenciaAtual = QStringLiteral("062021");
    linhaAnexo(203, 1, QStringLiteral("1"), QStringLiteral("TOTAL01"), QStringLiteral("1000000.00"));
    // Stored as a negative, so the net revenue is a plain sum: 1.000.000,00 + (-150.000,33) =
    // 849.999,67. Subtracting it would raise the result instead.
    linhaAnexo(203, 2, QStringLiteral("II"), QStringLiteral("TOTAL01"), QStringLiteral("-150000.33"));
    linhaAnexo(203, 3, QStringLiteral("DED"), QStringLiteral("TOTAL01"), QStringLiteral("90000.00"));
    linhaAnexo(203, 4, QStringLiteral("121801"), QStringLiteral("TOTAL01"), QStringLiteral("50000.00"));
    // This row must be left out: the RPPS line prints 50.000,00 and not 50.007,00. "Outras
    // Deduções" then closes at zero, 150.000,33 - 90.000,00 - 50.000,00 - 10.000,33.
    linhaAnexo(203, 5, QStringLiteral("121004"), QStringLiteral("TOTAL01"), QStringLiteral("7.00"));
    linhaAnexo(203, 6, QStringLiteral("1990031"), QStringLiteral("TOTAL01"), QStringLiteral("10000.33"));
    EmissaoLimites e(banco(), tabelas_);
    const QString texto = emitir(e, 3);
    EXPECT_EQ(valores(e.ultimoQuadro), (QStringList{
                                           "Receita Corrente = 1.000.000,00",
                                           "Deduções = -150.000,33",
                                           "Contribuição para a Formação do Fundeb = 90.000,00",
                                           "Contribuição dos Servidores para o RPPS = 50.000,00",
                                           "Compesação financeira - art. 2º, IV, \"c\", da LRF = 10.000,33",
                                           "Outras Deduções = 0,00",
                                           "Receita Corrente Líquida (RCL) = 849.999,67",
                                       }));
    EXPECT_EQ(e.valoresGrafico.ValorGrafico3, dinheiro(QStringLiteral("50000.00")));
    // A reference into ultimoQuadro, so it is used only before the rerun below replaces that
    // content.
    const auto& pizza = e.ultimoQuadro.graficos.at(0).desenho;
    EXPECT_EQ(pizza.kind, report::ChartSpec::Kind::Pie);
    EXPECT_EQ(pizza.categories.at(3), QStringLiteral("10.000,33 (Compensação Financeira)"));
    EXPECT_EQ(pizza.series.at(0).sliceColors.at(1), QColor(78, 151, 168));
    // An invalid colour means that none was set for this slice.
    EXPECT_FALSE(pizza.series.at(0).sliceColors.at(2).isValid());
    EXPECT_TRUE(texto.contains(QStringLiteral("849.999,67")));
    // The shaded strip: "Tipo da Receita" at its left, the title after it on the same line.
    const report::DrawOp* tipo = documento_.pages.at(0).findText(QStringLiteral("Tipo da Receita"));
    ASSERT_NE(tipo, nullptr) << texto.toStdString();
    const report::DrawOp* titulo = nullptr;
    // The same words are also the caption of the last line of the table, so the topmost occurrence
    // is taken as the title.
    for (const report::DrawOp& op : documento_.pages.at(0).ops)
        if (op.text == QStringLiteral("Receita Corrente Líquida (RCL)") &&
            (!titulo || op.rect.top() < titulo->rect.top()))
            titulo = &op;
    ASSERT_NE(titulo, nullptr);
    EXPECT_DOUBLE_EQ(tipo->rect.top(), titulo->rect.top());
    EXPECT_LE(tipo->rect.right(), titulo->rect.left());
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("Receita Corrente Líquida_062021.pdf"))));
    EXPECT_EQ(construidos_, (std::vector<ChaveAnexoRREO>{{kRelatorioAnexoIII, EdicaoRREO::E2021}}));

    // A rerun without "II": nothing of the first run is left.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL where REFERENCIA1 = 'II'"));
    // The same EmissaoLimites object is used again on purpose: a fresh one could not show a
    // deduction left over from the first run.
    emitir(e, 3);
    EXPECT_EQ(valores(e.ultimoQuadro).at(1), QStringLiteral("Deduções = 0,00"));
    EXPECT_EQ(valores(e.ultimoQuadro).at(6), QStringLiteral("Receita Corrente Líquida (RCL) = 1.000.000,00"));
}

TEST_F(Limites, FundebAte2020)
{
    ctx().CompetenciaAtual = QStringLiteral("062020");
    // Rows are found by reference here, so plain running numbers will do. Revenue is 600 + 300 +
    // 100 = 1.000; teaching is 700 - (30 + 20) = 650; other expenses are 320 - (10 + 10) = 300;
    // the amount not applied is 1.000 - 650 - 300 = 50.
    const std::tuple<const char*, const char*, const char*> linhas[] = {
        {"11.1", "VALOR06", "600.00"}, {"11.2", "VALOR06", "300.00"}, {"11.3", "VALOR06", "100.00"},
        {"13", "VALOR05", "700.00"},   {"16.1", "VALOR07", "30.00"},  {"17.1", "VALOR07", "20.00"},
        {"14", "VALOR05", "320.00"},   {"16.2", "VALOR07", "10.00"},  {"17.2", "VALOR07", "10.00"},
        {"19.1", "VALOR07", "65.00"},  {"19.2", "VALOR07", "30.00"},
    };
    int seq = 1;
    for (const auto& [ref, campo, valor] : linhas)
        linhaAnexo(207, seq++, QString::fromLatin1(ref), QString::fromLatin1(campo), QString::fromLatin1(valor),
                   QStringLiteral("0002"));
    EmissaoLimites e(banco(), tabelas_);
    const QString texto = emitir(e, 4);
    const QuadroLimite& q = e.ultimoQuadro;
    EXPECT_EQ(q.classe, QStringLiteral("ppReport04"));
    const QStringList v = valores(q);
    EXPECT_EQ(v.at(3), QStringLiteral("Total de Receitas (Base de Cálculo) (d) = (a + b + c) = 1.000,00"));
    EXPECT_EQ(v.at(6), QStringLiteral("Total de Aplicações em Magistério (g) = (e - f) = 650,00"));
    EXPECT_EQ(v.at(10), QStringLiteral("Total das Aplicações em Outras Despesas (j) = (h - i) = 300,00"));
    EXPECT_EQ(v.at(12), QStringLiteral("Valor não Aplicado = 50,00"));
    ASSERT_EQ(q.graficos.size(), 2u);
    EXPECT_EQ(q.graficos[0].desenho.series.at(3).values.at(0), dinheiro(QStringLiteral("50.00")));
    // What the two stored percentages leave of the whole: 100 - 65 - 30 = 5, which agrees with
    // 50,00 out of 1.000,00.
    EXPECT_EQ(q.graficos[1].desenho.series.at(0).values.at(2), dinheiro(QStringLiteral("5.00")));
    EXPECT_EQ(q.graficos[1].desenho.categories.at(2), QStringLiteral("5,00% (Não Aplicado - Limite Máximo 5%)"));
    EXPECT_TRUE(texto.contains(QStringLiteral("% Aplicação Despesa no FUNDEB")));
}

TEST_F(Limites, Fundeb2021EOsPercentuaisFicamEntreExecucoes)
{
    ctx().CompetenciaAtual = QStringLiteral("062021");
    linhaAnexo(207, 1, QStringLiteral("19"), QStringLiteral("VALOR03"), QStringLiteral("800.00"), QStringLiteral("2"));
    // Same number and reference as the call above, so this fills a second column of row "19": the
    // amount is in VALOR03 and the percentage in VALOR06.
    linhaAnexo(207, 1, QStringLiteral("19"), QStringLiteral("VALOR06"), QStringLiteral("72.50"));
    linhaAnexo(207, 2, QStringLiteral("13"), QStringLiteral("VALOR06"), QStringLiteral("50.00"), QStringLiteral("2"));
    linhaAnexo(207, 3, QStringLiteral("20"), QStringLiteral("VALOR04"), QStringLiteral("40.00"), QStringLiteral("2"));
    linhaAnexo(207, 3, QStringLiteral("20"), QStringLiteral("VALOR06"), QStringLiteral("51.00"));
    EmissaoLimites e(banco(), tabelas_);
    emitir(e, 4);
    EXPECT_EQ(e.ultimoQuadro.classe, QStringLiteral("ppReport4_11ed"));
    // Row "19" less row "13": 800,00 - 50,00.
    EXPECT_EQ(valores(e.ultimoQuadro).at(6),
              QStringLiteral("Total de Aplicações em Magistério (g) = (e - f) = 750,00"));
    // Row "22" missing: "0,00", counted as zero.
    EXPECT_EQ(valores(e.ultimoQuadro).at(12), QStringLiteral("Valor não Aplicado = 0,00"));
    EXPECT_EQ(e.valoresGrafico.ValorGrafico3, dinheiro(QStringLiteral("40.00")));
    EXPECT_EQ(e.valoresGrafico.PercentualGrafico1, dinheiro(QStringLiteral("72.50")));
    EXPECT_EQ(e.valoresGrafico.PercentualGrafico2, dinheiro(QStringLiteral("51.00")));
    // 3817515 is 58 * 65536 + 64 * 256 + 43, which corWindows turns into QColor(43, 64, 58).
    EXPECT_EQ(e.ultimoQuadro.graficos.at(1).desenho.series.at(0).sliceColors.at(2), corWindows(3817515));
    // Another statement zeroes the values and keeps the percentages.
    emitir(e, 5);
    EXPECT_TRUE(e.valoresGrafico.ValorGrafico3.isZero());
    EXPECT_EQ(e.valoresGrafico.PercentualGrafico1, dinheiro(QStringLiteral("72.50")));
}

TEST_F(Limites, MdeLeAsLinhasDaEdicao)
{
    struct Caso {
        const char* competencia;
        const char* e;
        const char* f;
        const char* g;
        const char* pct;
    } casos[] = {
        {"062018", "11,00", "84,00", "900,00", "38,50"},
        {"062019", "22,00", "173,00", "800,00", "37,50"},
        {"062020", "22,00", "173,00", "800,00", "37,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.competencia);
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        // Rows of both layouts are present in every case, so reading the wrong edition's row gives
        // a wrong figure instead of a blank. 2018 takes rows 34, 36 and 38; 2019 and 2020 take 33,
        // 35 and 37.
        const std::tuple<const char*, const char*, const char*> linhas[] = {
            {"3", "VALOR06", "4000.00"}, {"22.1.1", "VALOR05", "600.00"}, {"23.2", "VALOR05", "400.00"},
            {"29", "VALOR07", "5.00"},   {"34", "VALOR07", "11.00"},      {"33", "VALOR07", "22.00"},
            {"36", "VALOR07", "100.00"}, {"35", "VALOR07", "200.00"},     {"38", "VALOR07", "38.50"},
            {"37", "VALOR07", "37.50"},
        };
        int seq = 1;
        for (const auto& [ref, campo, valor] : linhas)
            linhaAnexo(207, seq++, QString::fromLatin1(ref), QString::fromLatin1(campo), QString::fromLatin1(valor),
                       QStringLiteral("0003"));
        EmissaoLimites e(banco(), tabelas_);
        emitir(e, 5);
        const QStringList v = valores(e.ultimoQuadro);
        EXPECT_TRUE(v.at(1).endsWith(QStringLiteral("= 600,00"))) << v.at(1).toStdString();
        EXPECT_TRUE(v.at(1).startsWith(QStringLiteral("Despesas Custeadas com Recursos do FUNDEB (b)")));
        EXPECT_TRUE(v.at(4).endsWith(QString::fromLatin1(c.e))) << v.at(4).toStdString();
        // (f) is the rest of the total deduction once (d) and (e) are out: 100 - 5 - 11 = 84 in
        // 2018, 200 - 5 - 22 = 173 afterwards.
        EXPECT_TRUE(v.at(5).endsWith(QString::fromLatin1(c.f))) << v.at(5).toStdString();
        // The limit base is (b) + (c), 600 + 400, less the edition's total deduction: 900,00 with
        // row 36 and 800,00 with row 35.
        EXPECT_TRUE(v.at(6).endsWith(QString::fromLatin1(c.g))) << v.at(6).toStdString();
        EXPECT_TRUE(v.at(7).endsWith(QString::fromLatin1(c.pct))) << v.at(7).toStdString();
        EXPECT_EQ(e.valoresGrafico.ValorGrafico1, dinheiro(QStringLiteral("4000.00")));
    }
}

TEST_F(Limites, Mde2021)
{
    ctx().CompetenciaAtual = QStringLiteral("062021");
    linhaAnexo(207, 1, QStringLiteral("27"), QStringLiteral("VALOR06"), QStringLiteral("900.00"), QStringLiteral("3"));
    linhaAnexo(207, 2, QStringLiteral("28"), QStringLiteral("VALOR06"), QStringLiteral("100.00"), QStringLiteral("3"));
    linhaAnexo(207, 3, QStringLiteral("29"), QStringLiteral("VALOR06"), QStringLiteral("0.00"), QStringLiteral("3"));
    EmissaoLimites e(banco(), tabelas_);
    const QString texto = emitir(e, 5);
    const QStringList v = valores(e.ultimoQuadro);
    // The three rows give 900,00 - 100,00 - 0,00, and the same 800,00 feeds the chart.
    EXPECT_EQ(v.at(6), QStringLiteral("TOTAL DAS DESPESAS PARA FINS DE LIMITE (g) = (b + c - d - e - f) = 800,00"));
    EXPECT_EQ(v.at(5), QStringLiteral("(-) CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSC. COM DISPONIB. FINANC. "
                                      "DE RECURSOS DE IMP. VINCULADOS AO ENSINO (f) = 0,00"));
    EXPECT_EQ(e.valoresGrafico.ValorGrafico2, dinheiro(QStringLiteral("800.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("OBS: O Resultado Líquido das Transferências do FUNDEB")));
}

TEST_F(Limites, SaudeLeAColunaDoMes)
{
    const std::tuple<const char*, const char*, const char*> linhas[] = {
        {"III", "VALOR08", "5000.00"},   {"XII", "VALOR06", "1000.00"},   {"XII", "VALOR08", "900.00"},
        {"XIII", "VALOR06", "100.00"},   {"XIII", "VALOR08", "90.00"},    {"XIV", "VALOR06", "10.00"},
        {"XIV", "VALOR08", "9.00"},      {"XV", "VALOR06", "1.00"},       {"XV", "VALOR08", "1.00"},
        {"PERCENT", "VALOR06", "17.78"}, {"PERCENT", "VALOR08", "16.00"},
    };
    // Gives each reference one row number, so that its VALOR06 and VALOR08 land in the same row.
    // The size is read before the insert, hence numbers from 1 up.
    QMap<QString, int> seqs;
    for (const auto& [ref, campo, valor] : linhas) {
        const QString r = QString::fromLatin1(ref);
        if (!seqs.contains(r))
            seqs.insert(r, int(seqs.size()) + 1);
        linhaAnexo(208, seqs.value(r), r, QString::fromLatin1(campo), QString::fromLatin1(valor), QStringLiteral("1"));
    }
    struct Caso {
        const char* competencia;
        const char* d;
        const char* total;
        const char* pct;
    } casos[] = {{"122021", "1.000,00", "889,00", "17,78"}, {"112021", "900,00", "800,00", "16,00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.competencia);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        EmissaoLimites e(banco(), tabelas_);
        emitir(e, 6);
        const QStringList v = valores(e.ultimoQuadro);
        EXPECT_EQ(v.at(3), QStringLiteral("Total das Despesas com ASPS (d) = ") + QString::fromLatin1(c.d));
        EXPECT_EQ(v.at(11), QStringLiteral("Total de Aplicações em Saúde (ASPS) (h) = (d - e - f - g) = ") +
                                QString::fromLatin1(c.total));
        EXPECT_EQ(v.at(12),
                  QStringLiteral("Percentual de Aplicações em Saúde (h/c*100) = ") + QString::fromLatin1(c.pct));
        // (h) to (k) are blank from 2020 on.
        for (int i = 7; i <= 10; ++i)
            EXPECT_EQ(v.at(i), QStringLiteral(" = "));
        EXPECT_EQ(e.valoresGrafico.ValorGrafico1, dinheiro(QStringLiteral("5000.00")));
    }
}

// No base row exists at first, so the share would divide by zero; it has to print 0,00 while the
// amount applied, 300 - 30 = 270, still comes out.
TEST_F(Limites, SaudeDe2018ComBaseZeroImprimeZero)
{
    ctx().CompetenciaAtual = QStringLiteral("062018");
    linhaAnexo(208, 37, QStringLiteral("d"), QStringLiteral("VALOR05"), QStringLiteral("300.00"), QStringLiteral("1"));
    linhaAnexo(208, 44, QStringLiteral("h"), QStringLiteral("VALOR05"), QStringLiteral("30.00"), QStringLiteral("1"));
    EmissaoLimites e(banco(), tabelas_);
    emitir(e, 6);
    QStringList v = valores(e.ultimoQuadro);
    EXPECT_TRUE(v.at(11).endsWith(QStringLiteral("= 270,00"))) << v.at(11).toStdString();
    EXPECT_EQ(v.at(12), QStringLiteral("Percentual de Aplicações em Saúde (l/c*100) = 0,00"));
    // With a base, the share is computed.
    linhaAnexo(208, 19, QStringLiteral("c"), QStringLiteral("VALOR03"), QStringLiteral("1000.00"), QStringLiteral("1"));
    emitir(e, 6);
    v = valores(e.ultimoQuadro);
    EXPECT_EQ(v.at(12), QStringLiteral("Percentual de Aplicações em Saúde (l/c*100) = 27,00"));
}

// The integer holds red in its lowest byte and blue in its highest, the reverse of the usual
// RRGGBB order. 11048782 is 168 * 65536 + 151 * 256 + 78, hence red 78, green 151, blue 168. The
// pure red and pure blue cases would come out swapped if the order were mistaken.
TEST_F(Limites, CorDoWindows)
{
    EXPECT_EQ(corWindows(11048782), QColor(78, 151, 168));
    EXPECT_EQ(corWindows(255), QColor(255, 0, 0));
    EXPECT_EQ(corWindows(16711680), QColor(0, 0, 255));
}

} // namespace

} // namespace tavrin::test
