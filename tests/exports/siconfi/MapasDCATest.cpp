// The DCA tables of each exercise year against the counts and order of the
// sheets' rows; and the 2018 balance sheet on a year database that has
// passed the step dropping the conta-corrente columns, its financeiro and
// permanente cells read from MSC_FP with the groups 2018 leaves out, closing
// entries counted there and left out of the variações.
#include "PlanilhaDCATeste.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/LancamentosExercicio.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siconfi/MapasDCA.h"
#include "exports/siconfi/PreenchimentoDCA.h"
#include "office/FormulasPlanilha.h"
#include "office/XlsxReader.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace tavrin::test {

// The revenue and expense sheets: counts, the deduction rows, the rows the
// years put out of code order, and the row that takes a second code.
TEST(MapasDCA, RevenueAndExpenseListsHaveTheSheetsCountsAndRows)
{
    // The row lists are compared whole and in order, while linhas is only a sample of codes. A
    // somada of 0 marks a year in which no row takes a second code.
    struct Caso {
        int ano;
        std::size_t receitas, despesas;
        std::vector<int> outras, fundeb;
        std::vector<std::pair<const char*, int>> linhas; // code, row
        int somada;
    };
    const std::vector<Caso> casos{
        {2020,
         241,
         208,
         {270, 271, 273},
         {410, 413, 449, 467, 468, 469},
         {{"111201", 28}, {"1218026", 169}, {"7218031", 783}, {"7218032", 784}, {"724", 809}},
         0},
        {2019,
         245,
         218,
         {282, 283, 285},
         {421, 424, 456, 474, 475, 476},
         {{"7218031", 789}, {"7218032", 788}, {"1728109", 491}, {"2998", 750}},
         265},
        {2018,
         205,
         234,
         {133, 134, 136},
         {185, 188, 209, 224, 225, 226},
         {{"121812", 111}, {"121813", 112}, {"1718061", 209}, {"8", 407}, {"77", 405}},
         268},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        // Dereferenced unchecked: the three years here must all be known to anoDCA, which returns
        // nullptr for others.
        const AnoDCA& a = *anoDCA(c.ano);
        EXPECT_EQ(a.receitas.size(), c.receitas);
        EXPECT_EQ(a.despesas.size(), c.despesas);
        // Keeps the table's order, so the comparisons below catch a reordered deduction row as
        // well as a wrong one.
        const auto linhas = [](const std::vector<ContaDCA>& l) {
            std::vector<int> out;
            for (const ContaDCA& x : l)
                out.push_back(x.linha);
            return out;
        };
        EXPECT_EQ(linhas(a.deducoesOutras), c.outras);
        EXPECT_EQ(linhas(a.deducoesFundeb), c.fundeb);
        // Codes and rows must both be unique, since a repeated row would have two revenue codes
        // claiming one cell. Ascending order is not required here, because some years break it: in
        // 2019 code 7218031 is on row 789 and 7218032 on row 788.
        std::map<QString, int> porCodigo;
        std::set<int> usadas;
        for (const ContaDCA& r : a.receitas) {
            EXPECT_TRUE(porCodigo.emplace(r.prefixo, r.linha).second) << r.prefixo.toStdString();
            EXPECT_TRUE(usadas.insert(r.linha).second) << r.linha;
            EXPECT_GT(r.linha, 0);
        }
        // operator[] gives 0 for a code that is absent, so a missing code fails the comparison
        // instead of throwing.
        for (const auto& [codigo, linha] : c.linhas)
            EXPECT_EQ(porCodigo[QString::fromLatin1(codigo)], linha) << codigo;
        // A code listed as having no row must not also appear among the mapped ones.
        for (const QString& codigo : a.receitasSemLinha)
            EXPECT_EQ(porCodigo.count(codigo), 0u);
        // The expense rows ascend, each code once.
        int anterior = 0;
        std::set<QString> codigos;
        // Starting from 0 with a strict comparison demands rows of at least 1 and no row used
        // twice. That is why a second code for the same row cannot stand in this list and is kept
        // apart in despesaSomada.
        for (const ContaDCA& d : a.despesas) {
            EXPECT_GT(d.linha, anterior) << d.prefixo.toStdString();
            EXPECT_TRUE(codigos.insert(d.prefixo).second) << d.prefixo.toStdString();
            EXPECT_TRUE(d.prefixo.size() == 4 || d.prefixo.size() == 6) << d.prefixo.toStdString();
            anterior = d.linha;
        }
        EXPECT_EQ(a.despesaSomada.linha, c.somada);
        // Code 469171 shares the row of 469071, which is 265 in 2019 and 268 in 2018.
        if (c.somada) {
            EXPECT_EQ(a.despesaSomada.prefixo, QStringLiteral("469171"));
            const auto it = std::find_if(a.despesas.begin(), a.despesas.end(),
                                         [](const ContaDCA& d) { return d.prefixo == u"469071"; });
            ASSERT_NE(it, a.despesas.end());
            EXPECT_EQ(it->linha, c.somada);
        }
    }
    // The span 23-25 covers three rows but only two codes follow. A malformed table must throw, as
    // a shifted or short list would put amounts on the wrong rows.
    EXPECT_THROW(expandirLinhasDCA("23-25: 3120, 3130"), std::invalid_argument);
    EXPECT_THROW(expandirTabelaDCA("14-15|369|381|158", 1), std::invalid_argument);
}

TEST(MapasDCA, EachYearHasTheSheetsRowsInOrder)
{
    struct Caso {
        int ano;
        std::size_t hi, ab, bloco;
        const char* semLinha; // the prefix summed without a row, or ""
    };
    for (const Caso& c :
         {Caso{2020, 395, 659, 8, "41221"}, Caso{2019, 396, 576, 5, "36151"}, Caso{2018, 392, 505, 5, ""}}) {
        SCOPED_TRACE(c.ano);
        const AnoDCA* a = anoDCA(c.ano);
        // Fatal, since the rest of the loop reads through the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->contasHI.size(), c.hi);
        EXPECT_EQ(a->contasAB.size(), c.ab);
        EXPECT_EQ(a->bloco.size(), c.bloco);
        // Uniqueness and order are checked within each table on its own, as the two belong to
        // different sheets and may use the same row numbers.
        for (const auto* contas : {&a->contasHI, &a->contasAB}) {
            std::set<QString> prefixos;
            int anterior = 0;
            for (const ContaDCA& conta : *contas) {
                EXPECT_TRUE(prefixos.insert(conta.prefixo).second) << conta.prefixo.toStdString();
                EXPECT_TRUE(conta.prefixo.size() == 4 || conta.prefixo.size() == 5 || conta.prefixo.size() == 7)
                    << conta.prefixo.toStdString();
                // Row 0 means that the prefix is known but the sheet has no row for it. It is
                // skipped before the order check, so it neither fails that check nor resets
                // anterior. Only the year's one expected prefix may be like this, such as 41221 in
                // 2020.
                if (conta.linha == 0) {
                    EXPECT_EQ(conta.prefixo, QString::fromLatin1(c.semLinha));
                    continue;
                }
                EXPECT_GT(conta.linha, anterior) << conta.prefixo.toStdString();
                anterior = conta.linha;
            }
        }
        for (const ContaDCA& conta : a->contasHI)
            EXPECT_TRUE(conta.prefixo.startsWith(u'3') || conta.prefixo.startsWith(u'4'));
        // The block cells must lie on rows that no account of the sheet uses; otherwise two
        // different sums would be written to the same cell.
        std::set<int> linhasAB;
        for (const ContaDCA& conta : a->contasAB)
            linhasAB.insert(conta.linha);
        for (const CelulaBlocoDCA& b : a->bloco)
            EXPECT_FALSE(linhasAB.count(b.linha)) << b.linha;
        // The result lands on the row of prefix 2371101.
        const auto resultado = std::find_if(a->contasAB.begin(), a->contasAB.end(),
                                            [](const ContaDCA& x) { return x.prefixo == u"2371101"; });
        // Must hold before the iterator is read. The result row is stored separately from the
        // account table, so the two have to be kept in step when rows move.
        ASSERT_NE(resultado, a->contasAB.end());
        EXPECT_EQ(resultado->linha, a->linhaResultadoAB);
        EXPECT_GT(a->linhaResultadoHI, a->contasHI.back().linha);
    }
    // The 2018 and 2019 workbooks code some groups from 0 (3.5.5.0.1), the
    // charts of those years from 1 (3.5.5.1.1): the row sums the chart's
    // accounts and keeps the workbook's code as its label.
    for (const auto& [ano, prefixo, rotulo, linha] :
         {std::tuple{2018, "35511", "35501", 242}, std::tuple{2018, "44911", "44901", 588},
          std::tuple{2018, "46411", "46401", 670}, std::tuple{2019, "35511", "35501", 314},
          std::tuple{2019, "23211", "23201", 0}}) {
        // A row of 0 in the tuples above means that the row number is not checked for that prefix,
        // only its label.
        const AnoDCA* a = anoDCA(ano);
        const QString chave = QString::fromLatin1(prefixo);
        // Group 2 belongs to the balance sheet table; the other prefixes listed here start with 3
        // or 4 and belong to the variações.
        const auto& contas = chave.startsWith(u'2') ? a->contasAB : a->contasHI;
        const auto it =
            std::find_if(contas.begin(), contas.end(), [&chave](const ContaDCA& c) { return c.prefixo == chave; });
        ASSERT_NE(it, contas.end()) << ano << " " << prefixo;
        if (linha)
            EXPECT_EQ(it->linha, linha) << ano << " " << prefixo;
        // The map goes from the chart's prefix to the workbook's code, for example 35511 to 35501.
        // at() throws when the label is missing, which fails the test.
        EXPECT_EQ(a->rotulos.at(it->prefixo), QLatin1String(rotulo));
    }
    EXPECT_TRUE(anoDCA(2020)->rotulos.empty());
    EXPECT_EQ(anoDCA(2021), nullptr);
    EXPECT_EQ(anoDCA(2017), nullptr);
    // Three prefixes cannot be spread over two rows, and in the next case no row follows the sign
    // at all.
    EXPECT_THROW(expandirMapaDCA("31: 31111-31113>25-26\n"), std::invalid_argument);
    EXPECT_THROW(expandirMapaDCA("31: 31111>\n"), std::invalid_argument);
}

// Real workbooks generated by SICONFI, when kept in dados/ as
// DCA_<year>*.xlsx: each mapped row's label in column A begins with its
// prefix (or the workbook's own code of the row, where the chart numbers
// its group otherwise), written with or without the dots of the PCASP code.
TEST(MapasDCA, RealWorkbooksLabelEachMappedRowWithItsCode)
{
    const QDir dados(QStringLiteral(TAVRIN_DADOS_DCA));
    const QStringList planilhas = dados.entryList({QStringLiteral("DCA_*.xlsx")}, QDir::Files);
    if (planilhas.isEmpty())
        GTEST_SKIP() << "nenhuma planilha DCA_*.xlsx do SICONFI em " << dados.absolutePath().toStdString();
    for (const QString& nome : planilhas) {
        SCOPED_TRACE(nome.toStdString());
        // The year is the four characters after "DCA_", so DCA_2019-x.xlsx gives 2019. A name
        // without digits there gives 0.
        const AnoDCA* ano = anoDCA(nome.mid(4, 4).toInt());
        ASSERT_NE(ano, nullptr);
        const office::Workbook wb = office::Workbook::open(dados.filePath(nome));
        for (int i = 0; i < wb.sheetCount(); ++i) {
            const office::Sheet& s = wb.sheet(i);
            // Sheets are recognised by name and not by position; those that are neither of the two
            // mapped ones are passed over.
            const std::vector<ContaDCA>* contas = s.name() == kFolhaDCA_HI   ? &ano->contasHI
                                                  : s.name() == kFolhaDCA_AB ? &ano->contasAB
                                                                             : nullptr;
            if (!contas)
                continue;
            // With its dots removed, a label starting 3.5.5.0.1 becomes 35501 and matches the
            // label code of prefix 35511. Only the beginning is compared, so whatever follows the
            // code in the cell does not matter. Prefixes without a row have no cell to read.
            for (const ContaDCA& c : *contas)
                if (c.linha > 0)
                    EXPECT_TRUE(s.text(c.linha, 1)
                                    .remove(u'.')
                                    .trimmed()
                                    .startsWith(ano->rotulos.count(c.prefixo) ? ano->rotulos.at(c.prefixo) : c.prefixo))
                        << s.name().toStdString() << " A" << c.linha << ": " << s.text(c.linha, 1).toStdString();
        }
    }
}

TEST(PreenchimentoDCA2018, FinanceiroAndPermanenteFromMscOnAVersion60Database)
{
    TempProgramFolder pasta;
    // The connection is shared between tests, so one that is still open is closed before the new
    // database is created on it.
    if (BancoAno().connected())
        BancoAno().disconnect();
    CriarBancoAno(BancoAno(), pasta.path() + QStringLiteral("ano-2018.fdb"), 2018);
    EXPECT_GE(BancoAno().value(QStringLiteral("select CONTROLEVERSAO from TBNOTAS")).asInt(), 60);
    // Reads Firebird's own catalogue. A count of 0 proves that the column is gone, so the cells
    // checked below cannot be drawing on it.
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                                        "'TBLANCONTABIL' and RDB$FIELD_NAME = 'TIPOCC'"))
                  .asInt(),
              0);
    struct Linha {
        const char* conta;
        int dc;
        const char* valor;
        const char* msc; // nullptr: no attribute
        const char* mmaa;
        // Reaches the database only as the HISTORICO text. Such an entry is otherwise written like
        // the rest, so that text is what sets it apart.
        bool encerramento = false;
    };
    // Debits and credits need not pair here: each cell reads one side's sums.
    const Linha linhas[] = {
        {"111110100", 1, "100.00", "1", "012018"}, {"111120100", 1, "50.00", "1", "022018"}, // 11112: out of the cell
        {"123110100", 1, "70.00", "2", "002018"},  {"211110100", 2, "30.00", "1", "032018"},
        {"221110100", 2, "20.00", "1", "122018"},  {"211420100", 2, "5.00", "2", "042018"}, // 21142: out
        {"227110100", 2, "8.00", "2", "052018"},   {"213110100", 2, "4.00", nullptr, "052018"},
        {"111110100", 2, "1.00", "1", "132018"}, // after the competência
        {"311110100", 1, "200.00", "2", "062018"}, {"311110100", 2, "60.00", "2", "122018", true},
        {"411110100", 2, "300.00", "2", "072018"}, {"237120100", 2, "60.00", "2", "122018", true},
    };
    int numero = 0;
    // DATA is the same for every entry while MMAA varies, so the cut at the competência has to
    // come from MMAA. The credit of 1.00 in 132018 is dated June like the others; were it counted,
    // account 11111 would read 99 and not 100.
    for (const Linha& l : linhas)
        BancoAno().execute(
            QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, "
                           "VALOR, EXTRA, MMAA, MSC_FP) values (:n, :conta, '2018-06-30', 1, 2, :hist, :dc, :valor, "
                           "'2', :mmaa, :msc)"),
            {{"n", ++numero},
             {"conta", QString::fromLatin1(l.conta)},
             {"hist", l.encerramento ? kHistoricoResultado : QStringLiteral("Lançamento do mês")},
             {"dc", l.dc},
             {"valor", *office::numeroDaCelula(QString::fromLatin1(l.valor))},
             {"mmaa", QString::fromLatin1(l.mmaa)},
             {"msc", l.msc ? db::Value(QString::fromLatin1(l.msc)) : db::Value()}});

    // The revenue edition a user works with.
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const AnoDCA& ano = *anoDCA(2018);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("dca2018.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano));
    // An empty error list also shows that every amount entered above found its row, including the
    // entry without an MSC_FP value.
    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), QStringLiteral("122018"), caminho);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();

    const office::Workbook wb = office::Workbook::open(caminho);
    const office::Sheet& ab = wb.sheet(0);
    const office::Sheet& hi = wb.sheet(6);
    // The sheet is taken by position, so its name is confirmed before any cell of it is trusted to
    // be a variação.
    ASSERT_EQ(hi.name(), kFolhaDCA_HI);
    struct Celula {
        const office::Sheet* folha;
        int linha;
        const char* texto;
    };
    // Row 752 is 100 because the 50 on 11112 stays out, and 759 is 8 because the 5 on 21142 does.
    // The 4 without MSC_FP shows only on its account row 381. Row 25 of the variações is 200 and
    // not 140, as the closing credit of 60 is left out, whereas the closing 60 on 23712 does reach
    // row 682. Row 28 has no entry and keeps 7777.
    for (const Celula& c :
         {Celula{&ab, 752, "100"}, Celula{&ab, 753, "70"}, Celula{&ab, 755, "30"}, Celula{&ab, 756, "20"},
          Celula{&ab, 759, "8"}, Celula{&ab, 25, "100"}, Celula{&ab, 26, "50"}, Celula{&ab, 381, "4"},
          Celula{&ab, 682, "60"}, Celula{&hi, 25, "200"}, Celula{&hi, 448, "300"}, Celula{&ab, 28, "7777"}}) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(c.folha->text(c.linha, 2), QString::fromLatin1(c.texto));
    }
    const QString resultado = hi.text(ano.linhaResultadoHI, 2);
    // The next check only compares the two result cells with each other, so the same non-numeric
    // text in both would pass without this one.
    ASSERT_TRUE(office::numeroDaCelula(resultado).has_value()) << resultado.toStdString();
    EXPECT_EQ(ab.text(ano.linhaResultadoAB, 2), resultado);
    // Done while pasta still exists, because the database file is inside that folder.
    BancoAno().disconnect();
}

} // namespace tavrin::test
