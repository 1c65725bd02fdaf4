/*
 * Turns the stored rows of the fiscal annexes into printable statements of legal limits, with
 * lines, notes and charts. EmissaoLimites::emitir drives a run: construir regenerates the annex,
 * linhas reads its rows back, a quadro function picks amounts by REFERENCIA1 or SEQUENCIA, and
 * TQr_LimitesLegais lays the result out for enviar. Statement 01 instead sums revenue and
 * commitments directly, and statement 07 is handed to EmissaoReoRgf. Row references and columns
 * depend on the year of the competência, so a new annex edition needs its own set here. Chart
 * amounts are left in the SlotsGraficoLimites that the quadro functions receive.
 */
#include "fiscal/limites/LimitesLegais.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "report/DbRowSources.h"
#include "report/Render.h"
#include "shell/ConsultasValor.h"

#include <algorithm>
#include <stdexcept>

namespace tavrin {

using report::ChartSeries;
using report::ChartSpec;

namespace {

// Fixed text for cells that have no source amount: the Legislativo column of the revenue block and
// the "Outras Deduções" line.
const QString kZero = QStringLiteral("0,00");
// The system's light 3-D colour behind total lines.
const QColor kCorDestaque(227, 227, 227);
const QString kEixoValores = QStringLiteral("Valores");

QString fmt(Currency c)
{
    return c.format();
}

// Splits the MMAAAA text by position: "042021" prints as "Competência: 04/2021".
QString periodo(const QString& competencia)
{
    return QStringLiteral("Competência: ") + competencia.left(2) + u'/' + competencia.mid(2, 4);
}

// A chart of one bar per series.
GraficoQuadro barras(const QString& titulo, const QString& subtitulo,
                     const std::vector<std::tuple<QString, Currency, int>>& series)
{
    GraficoQuadro g{titulo, subtitulo, {}};
    g.desenho.kind = ChartSpec::Kind::Bar;
    g.desenho.categories = {QStringLiteral(" ")}; // one point per series, no label
    g.desenho.axisYTitle = kEixoValores;
    // One series per bar, not one series with several points, lets each bar carry its own name and
    // colour.
    for (const auto& [nome, valor, cor] : series) {
        ChartSeries s;
        s.name = nome;
        s.values = {valor};
        // A negative colour leaves the series colour unset, so the chart's own palette applies.
        if (cor >= 0)
            s.color = corWindows(cor);
        g.desenho.series.push_back(s);
    }
    return g;
}

// A pie: each slice its label and colour (-1: the theme's).
GraficoQuadro pizza(const QString& titulo, const QString& subtitulo, const QString& serie,
                    const std::vector<std::tuple<QString, Currency, int>>& fatias)
{
    GraficoQuadro g{titulo, subtitulo, {}};
    g.desenho.kind = ChartSpec::Kind::Pie;
    ChartSeries s;
    s.name = serie;
    // Labels, values and slice colours are matched by position, so the three lists must grow
    // together. A slice without a colour still adds an invalid QColor to keep the places aligned.
    for (const auto& [rotulo, valor, cor] : fatias) {
        g.desenho.categories << rotulo;
        s.values.push_back(valor);
        s.sliceColors.push_back(cor >= 0 ? corWindows(cor) : QColor());
    }
    g.desenho.series.push_back(s);
    return g;
}

// One flag serves both bold text and the shaded background, because the lines set in bold here are
// the totals.
LinhaQuadroLimite linha(const QString& legenda, Currency valor, bool negrito = false)
{
    return {legenda, {fmt(valor)}, negrito, negrito};
}

// A block with a single value column; its lines must therefore hold one value each, as linha
// builds them.
BlocoQuadro blocoValor(const QString& titulo, std::vector<LinhaQuadroLimite> linhas)
{
    return {titulo, {QStringLiteral("Valor (R$)")}, std::move(linhas)};
}

// Ranges of years that share the same row numbers and columns in the annexes. Statement 06
// compares the year itself, because its layout changes in 2018 and 2020 instead.
enum class Edicao { Ate2018, De2019a2020, Desde2021 };

// Compares the years as text, which follows their numeric order while they have four digits. An
// empty year sorts before "2018" and so gets Ate2018.
Edicao edicaoDoAno(const QString& ano)
{
    if (ano <= QLatin1String("2018"))
        return Edicao::Ate2018;
    if (ano <= QLatin1String("2020"))
        return Edicao::De2019a2020;
    return Edicao::Desde2021;
}

// l / base x 100, zero when the base is zero.
Currency percentual(Currency l, Currency base)
{
    if (base.isZero())
        return {};
    // Both amounts carry the factor kScale, which cancels in the division, so it is multiplied in
    // once more to give a Currency again. 30 over 200 gives 15. The 128-bit product cannot
    // overflow where a 64-bit one could, and the division drops the digits beyond the scale.
    const __int128 r = static_cast<__int128>(l.raw()) * 100 * Currency::kScale / base.raw();
    return Currency::fromRaw(static_cast<std::int64_t>(r));
}

// --- Statement 01 ---------------------------------------------------------

struct PoderColuna {
    int escopo;      // of ConsultarReceitaRealizada; 0: the column has no revenue
    QString unidade; // condition on tbEmpenho.ORGAO
};

// Commitments up to the competência and their annulments (an annulment
// counting where its commitment falls), summed by line (1 current, 2
// capital, 3 intra-budget: modality '91' whatever the category) and column
// (0 poder '2', 1 above, 2 poder '1').
const QString kLinhaDespesa =
    QStringLiteral("case when substring(e.NDESP from 3 for 2) = '91' then 3 when substring(e.NDESP from 1 for 1) = '3'"
                   " then 1 when substring(e.NDESP from 1 for 1) = '4' then 2 end");
// The rows are summed by órgão and line first, the órgãos' poder looked up
// once per pair.
const QString kSqlPorPoder =
    QStringLiteral("select d.LINHA, case when o.PODER = '2' then 0 when o.PODER > '2' then 1 when o.PODER = '1' then 2"
                   " end COLUNA, sum(d.SOMA) soma_valor from (%1 group by 1, 2) d join TBORGAO o on o.CODIGO = d.ORGAO"
                   " group by 1, 2");
const QString kSqlEmpenhado =
    kSqlPorPoder.arg(QStringLiteral("select e.ORGAO, %1 LINHA, sum(e.VALOR) SOMA from TBEMPENHO e"
                                    " where e.MMAA <= :competencia")
                         .arg(kLinhaDespesa));
// Both months are tested: the annulment must lie within the period, and so must its commitment,
// otherwise an amount would be subtracted that kSqlEmpenhado never added.
const QString kSqlAnulado = kSqlPorPoder.arg(
    QStringLiteral("select e.ORGAO, %1 LINHA, sum(x.VALOR) SOMA from TBESTORNOEMP x join TBEMPENHO e on e.NEMP ="
                   " x.EMPENHO where x.MMAA <= :competencia and e.MMAA <= :competencia")
        .arg(kLinhaDespesa));

} // namespace

// Windows keeps red in the lowest byte and blue in the third, the reverse of the usual RGB order.
// 11048782 is A8974E in hexadecimal and gives red 78, green 151, blue 168.
QColor corWindows(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The quadro functions take their titles by position, statement n at index n - 1, so entries must
// stay in number order and a new one belongs at the end.
const std::vector<DemonstrativoLimite>& demonstrativosLimites()
{
    static const std::vector<DemonstrativoLimite> v{
        {1, QStringLiteral("01 - Execução Orçamentária"), QStringLiteral("Execução Orçamentária")},
        {2, QStringLiteral("02 - Receita Arrecadada (Até o Período)"),
         QStringLiteral("Receitas Resultantes de Impostos Arrecadadas (Até o Período)")},
        {3, QStringLiteral("03 - Receita Corrente Líquida"), QStringLiteral("Receita Corrente Líquida")},
        {4, QStringLiteral("04 - Aplicações do FUNDEB"), QStringLiteral("Aplicações do FUNDEB")},
        {5, QStringLiteral("05 - Aplicações Mínimas MDE"), QStringLiteral("Aplicações Mínimas MDE")},
        {6, QStringLiteral("06 - Aplicações Mínimas em Ações e Serviços de Saúde (ASPS)"),
         QStringLiteral("Aplicações Mínimas em Ações e Serviços de Saúde (ASPS)")},
        {7, QStringLiteral("07 - Despesa com Pessoal"), kTituloDespesaPessoal},
    };
    return v;
}

// --- Rows of an annex -----------------------------------------------------

LinhasAnexoLimite::LinhasAnexoLimite(std::shared_ptr<const report::RowSource> linhas) : linhas_(std::move(linhas))
{
    // Replaces a null source by one without columns or rows. The lookups can then use linhas_
    // unchecked and report everything as missing.
    if (!linhas_)
        linhas_ = std::make_shared<report::MemoryRowSource>(QStringList{});
}

// Returns the first row whose trimmed REFERENCIA1 equals the text, or -1 when the row or the
// column is missing. With repeated references the order of the query decides which row is found.
int LinhasAnexoLimite::achar(const QString& referencia) const
{
    const int c = linhas_->columnIndex(QStringLiteral("REFERENCIA1"));
    if (c < 0)
        return -1;
    for (int i = 0; i < linhas_->rowCount(); ++i)
        if (linhas_->value(i, c).asString().trimmed() == referencia)
            return i;
    return -1;
}

int LinhasAnexoLimite::achar(int sequencia) const
{
    const int c = linhas_->columnIndex(QStringLiteral("SEQUENCIA"));
    if (c < 0)
        return -1;
    // Null is tested first so that a row without a SEQUENCIA is not taken for one numbered by
    // whatever a null converts to.
    for (int i = 0; i < linhas_->rowCount(); ++i)
        if (!linhas_->value(i, c).isNull() && linhas_->value(i, c).asInteger() == sequencia)
            return i;
    return -1;
}

// Tells a missing row from a row with a zero amount, which valor cannot do.
bool LinhasAnexoLimite::tem(const QString& referencia) const
{
    return achar(referencia) >= 0;
}

bool LinhasAnexoLimite::tem(int sequencia) const
{
    return achar(sequencia) >= 0;
}

// A missing row or column gives zero instead of an error. A wrong reference therefore shows up as
// 0,00 on the statement, which is the thing to check after changing a row number or an edition.
Currency LinhasAnexoLimite::valor(const QString& referencia, const QString& campo) const
{
    const int i = achar(referencia);
    const int c = linhas_->columnIndex(campo);
    return i < 0 || c < 0 ? Currency{} : linhas_->value(i, c).asCurrency();
}

Currency LinhasAnexoLimite::valor(int sequencia, const QString& campo) const
{
    const int i = achar(sequencia);
    const int c = linhas_->columnIndex(campo);
    return i < 0 || c < 0 ? Currency{} : linhas_->value(i, c).asCurrency();
}

// --- Statement 01 ---------------------------------------------------------

QuadroLimite quadroExecucaoOrcamentaria(db::Database& banco, const QString& competencia, SlotsGraficoLimites& s)
{
    Q_UNUSED(banco); // the sums run through the shared sum queries, each table read once
    QuadroLimite q;
    q.classe = QStringLiteral("ppReport01");
    q.titulo = demonstrativosLimites()[0].titulo;
    const QStringList colunas = {QStringLiteral("Adm. Direta (Executivo) (a)"), QStringLiteral("Adm. Indireta (b)"),
                                 QStringLiteral("Poder Executivo (c = a+b)"), QStringLiteral("Poder Legislativo (d)"),
                                 QStringLiteral("Total (e = c+d)")};

    // Revenue: (a) the units of poder '2', (b) those above; (d) none.
    struct Receita {
        Currency corrente, capital, intra, fundeb, outras, total;
    };
    const std::vector<ReceitaRealizadaPorPoder> realizada = ConsultarReceitaRealizadaPorPoder(1, 2);
    // Builds one revenue column from the list fetched above: scope 4 adds the amounts of poder
    // '2', another scope those of the poderes above it. The inner r sums one leading digit and one
    // tipo, giving zero when nothing matches.
    const auto receita = [&realizada](int escopo) {
        const auto r = [&realizada, escopo](const char* prefixo, int tipo) {
            Currency v;
            for (const ReceitaRealizadaPorPoder& x : realizada)
                if (x.prefixoSTN == QLatin1String(prefixo) && x.tipo == tipo &&
                    (escopo == 4 ? x.poderDois : x.poderAcima))
                    v += x.valor;
            return v;
        };
        Receita x;
        x.corrente = r("1", 1);
        x.capital = r("2", 1);
        // The intra-budget line is printed net: tipo 1 of the codes starting with 7 and 8 less
        // their tipos 3, 4 and 5. 100 with a deduction of 20 prints 80.
        x.intra = r("7", 1) + r("8", 1) - (r("7", 3) + r("8", 3) + r("7", 4) + r("8", 4) + r("7", 5) + r("8", 5));
        x.fundeb = r("1", 3) + r("2", 3);
        x.outras = r("1", 4) + r("2", 4) + r("1", 5) + r("2", 5);
        // The deductions subtracted here are those of codes 1 and 2. Those of codes 7 and 8 are
        // already inside intra, and adding them to the deduction lines would take them off twice.
        x.total = x.corrente + x.capital + x.intra - x.fundeb - x.outras;
        return x;
    };
    const Receita a = receita(4), b = receita(5);
    BlocoQuadro rec{QStringLiteral("Receita Arrecadada"), colunas, {}};
    // The member pointer chooses the field, so a and b are read the same way on every line. As (d)
    // has no revenue, the total (e) repeats (c).
    const auto linhaReceita = [&](const QString& legenda, Currency Receita::*campo, bool total = false) {
        const Currency c = a.*campo + b.*campo;
        rec.linhas.push_back({legenda, {fmt(a.*campo), fmt(b.*campo), fmt(c), kZero, fmt(c)}, total, total});
    };
    linhaReceita(QStringLiteral("Corrente"), &Receita::corrente);
    linhaReceita(QStringLiteral("Capital"), &Receita::capital);
    linhaReceita(QStringLiteral("Intra-Orçamentária"), &Receita::intra);
    linhaReceita(QStringLiteral("(-) Dedução FUNDEB"), &Receita::fundeb);
    linhaReceita(QStringLiteral("(-) Dedução (outras)"), &Receita::outras);
    linhaReceita(QStringLiteral("Total"), &Receita::total, true);
    s.ValorGrafico1 = a.total + b.total;

    // Expense: commitments up to the competência less their annulments, an
    // annulment counting where its commitment falls.
    Currency v[4][3];
    const db::Params p{{"competencia", competencia}};
    const auto somar = [&v, &p](const QString& sql, int sinal) {
        for (const SomaAgrupada& x : ConsultarValoresAgrupados(sql, p)) {
            // The case expressions yield null for a category or poder they do not list, for
            // instance an NDESP starting with "9" whose modality is not "91". Such sums have no
            // cell in the table and are left out.
            if (x.chaves.at(0).isNull() || x.chaves.at(1).isNull())
                continue;
            v[x.chaves.at(0).asInteger()][x.chaves.at(1).asInteger()] += sinal * x.valor;
        }
    };
    somar(kSqlEmpenhado, 1);
    somar(kSqlAnulado, -1);
    BlocoQuadro desp{QStringLiteral("Despesa Executada"), colunas, {}};
    const QString legendas[] = {QStringLiteral("Corrente"), QStringLiteral("Capital"),
                                QStringLiteral("Intra-Orçamentária")};
    Currency totais[3];
    for (int i = 1; i <= 3; ++i) {
        // l[0] is the direct and l[1] the indirect administration, together column (c); l[2] is
        // the Legislativo. The printed order (a), (b), (c), (d), (e) thus differs from the
        // array's.
        const Currency* l = v[i];
        for (int j = 0; j < 3; ++j)
            totais[j] += l[j];
        desp.linhas.push_back(
            {legendas[i - 1], {fmt(l[0]), fmt(l[1]), fmt(l[0] + l[1]), fmt(l[2]), fmt(l[0] + l[1] + l[2])}});
    }
    // Adds the three base columns alone; (c) is a subtotal and would count the Executivo twice.
    const Currency e = totais[0] + totais[1] + totais[2];
    desp.linhas.push_back({QStringLiteral("Total"),
                           {fmt(totais[0]), fmt(totais[1]), fmt(totais[0] + totais[1]), fmt(totais[2]), fmt(e)},
                           true,
                           true});
    s.ValorGrafico2 = e;
    q.blocos = {rec, desp};
    q.graficos.push_back(barras(
        QStringLiteral("Receita x Despesa"),
        QStringLiteral("Comparação entre a Receita Arrecadada e Despesa Executada"),
        {{QStringLiteral("Receita"), s.ValorGrafico1, -1}, {QStringLiteral("Despesa"), s.ValorGrafico2, 11048782}}));
    return q;
}

// --- Statement 02 ---------------------------------------------------------

LinhasReceitaImpostos linhasReceitaImpostos(const QString& ano)
{
    // Gives the SEQUENCIA numbers and column names by which quadroReceitaImpostos finds its
    // figures in the annex of that year.
    const QString previsaoAte2020 = QStringLiteral("VALOR04"), percentualAte2020 = QStringLiteral("VALOR07");
    switch (edicaoDoAno(ano)) {
    case Edicao::Ate2018:
        return {26, 18, 19, previsaoAte2020, percentualAte2020};
    case Edicao::De2019a2020:
        return {23, 15, 16, previsaoAte2020, percentualAte2020};
    case Edicao::Desde2021:
        break;
    }
    // The 0 says that there is no second FPM row in this layout, and the empty column name that
    // the annex stores no percentage. quadroReceitaImpostos tests for both.
    return {16, 9, 0, QStringLiteral("VALOR03"), QString()};
}

// Prints the rows it receives one for one, so the filter of kSqlImpostos decides what appears. The
// summary amounts are looked up separately, by SEQUENCIA.
QuadroLimite quadroReceitaImpostos(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s)
{
    QuadroLimite q;
    q.classe = QStringLiteral("ppReport02");
    q.titulo = demonstrativosLimites()[1].titulo;
    const LinhasReceitaImpostos n = linhasReceitaImpostos(competencia.mid(2, 4));
    BlocoQuadro b{
        QStringLiteral("Receitas Resultantes de Impostos"),
        {QStringLiteral("Previsão Inicial (R$)"), QStringLiteral("Arrecadada (R$)"), QStringLiteral("% (A/H)")},
        {}};
    const report::RowSource& rows = l.linhas();
    const int cDesc = rows.columnIndex(QStringLiteral("DESC1"));
    const int cSeq = rows.columnIndex(QStringLiteral("SEQUENCIA"));
    const QString colunaArrecadada = QStringLiteral("VALOR06");
    const auto celula = [&](int i, const QString& campo) { return rows.value(i, rows.columnIndex(campo)); };
    // A null amount prints as a blank cell, unlike a stored zero, which prints 0,00.
    const auto texto = [&](const db::Value& v) { return v.isNull() ? QString() : fmt(v.asCurrency()); };
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The total is recognised by its SEQUENCIA for the year, which also makes the line bold
        // and shaded. Without that column no line is marked.
        const bool total = cSeq >= 0 && rows.value(i, cSeq).asInteger() == n.total;
        const db::Value previsao = celula(i, n.previsao), arrecadada = celula(i, colunaArrecadada);
        // Taken from the annex where the year's layout names a percentage column, otherwise worked
        // out from the two amounts of the row. A null forecast then leaves the cell blank.
        QString percentual;
        if (!n.percentual.isEmpty())
            percentual = texto(celula(i, n.percentual));
        else if (!previsao.isNull())
            percentual = fmt(percentualAnexo(arrecadada.asCurrency(), previsao.asCurrency())->rounded(2));
        b.linhas.push_back({cDesc < 0 ? QString() : rows.value(i, cDesc).asString(),
                            {texto(previsao), texto(arrecadada), percentual},
                            total,
                            total});
    }
    q.blocos = {b};
    const Currency arrecadado = l.valor(n.total, colunaArrecadada);
    s.ValorGrafico1 = l.valor(n.total, n.previsao);
    s.ValorGrafico2 = arrecadado;
    // The health base is the collected total less the extra FPM shares: 1000 collected with shares
    // of 30 and 20 gives 950 when the layout has two such rows. The education base in the first
    // note keeps them.
    Currency saude = arrecadado - l.valor(n.fpm1, colunaArrecadada);
    if (n.fpm2)
        saude -= l.valor(n.fpm2, colunaArrecadada);
    q.notas = {
        QStringLiteral("Obs: 1 - RECEITA RESULTANTE DE IMPOSTOS - MDE (caput do Art. 212 da Constituição) - R$ ") +
            fmt(arrecadado),
        QStringLiteral("2 - RECEITAS PARA APURAÇÃO DA APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE * - R$ ") +
            fmt(saude),
        QStringLiteral("* 1% do FPM (Junho/Dezembro) não compõe o valor de receita de imposto para o cálculo com "
                       "ASPS")};
    q.graficos.push_back(barras(QStringLiteral("Previsão Inicial x Arrecadada"),
                                QStringLiteral("Comparação entre a Previsão Inicial com a Arrecadação Até o Mês"),
                                {{QStringLiteral("Previsão Inicial"), s.ValorGrafico1, -1},
                                 {QStringLiteral("Arrecadada"), s.ValorGrafico2, 11048782}}));
    return q;
}

// --- Statement 03 ---------------------------------------------------------

QuadroLimite quadroReceitaCorrenteLiquida(const LinhasAnexoLimite& l, const QString& competencia,
                                          SlotsGraficoLimites& s)
{
    QuadroLimite q;
    q.classe = QStringLiteral("ppReport03");
    q.titulo = demonstrativosLimites()[2].titulo;
    const Edicao e = edicaoDoAno(competencia.mid(2, 4));
    // The row references follow the revenue codes of the year: the RPPS code changes in 2019, the
    // compensation code in 2020. For 2019 that means "121801" together with "19900311", for 2020
    // "121801" with "1990031".
    const QString rpps = e == Edicao::Ate2018 ? QStringLiteral("121004") : QStringLiteral("121801");
    const QString compensacao = e == Edicao::Desde2021 || competencia.mid(2, 4) == QLatin1String("2020")
                                    ? QStringLiteral("1990031")
                                    : QStringLiteral("19900311");
    const QString total = QStringLiteral("TOTAL01");
    s.ValorGrafico1 = l.valor(QStringLiteral("1"), total);
    s.ValorGrafico2 = l.valor(QStringLiteral("DED"), total);
    s.ValorGrafico3 = l.valor(rpps, total);
    s.ValorGrafico4 = l.valor(compensacao, total);
    // This total alone enters the net revenue; the FUNDEB, RPPS and compensation lines are printed
    // from their own rows and are not added again. Revenue of 1000 and a deductions row of -150
    // give 850.
    const Currency deducoes = l.valor(QStringLiteral("II"), total);
    // The deductions line is negative: the net revenue is the sum of the two.
    q.blocos = {
        blocoValor(QStringLiteral("Receita Corrente Líquida (RCL)"),
                   {linha(QStringLiteral("Receita Corrente"), s.ValorGrafico1),
                    linha(QStringLiteral("Deduções"), deducoes),
                    linha(QStringLiteral("Contribuição para a Formação do Fundeb"), s.ValorGrafico2),
                    linha(QStringLiteral("Contribuição dos Servidores para o RPPS"), s.ValorGrafico3),
                    linha(QStringLiteral("Compesação financeira - art. 2º, IV, \"c\", da LRF"), s.ValorGrafico4),
                    {QStringLiteral("Outras Deduções"), {kZero}},
                    linha(QStringLiteral("Receita Corrente Líquida (RCL)"), s.ValorGrafico1 + deducoes, true)})};
    // Setting rotulo makes the layout print a caption at the left of the strip and move the block
    // title to the right.
    q.blocos.front().rotulo = QStringLiteral("Tipo da Receita");
    q.graficos.push_back(pizza(
        QStringLiteral("Receita Corrente Líquida"),
        QStringLiteral("Base de Cálculo para limite de Gastos com Pessoal (LRF)"), QStringLiteral("Receita Corrente"),
        {{fmt(s.ValorGrafico1) + QStringLiteral(" (Receita Corrente)"), s.ValorGrafico1, 10401629},
         {fmt(s.ValorGrafico2) + QStringLiteral(" (Contribuição FUNDEB)"), s.ValorGrafico2, 11048782},
         {fmt(s.ValorGrafico3) + QStringLiteral(" (Contribuição RPPS)"), s.ValorGrafico3, -1},
         {fmt(s.ValorGrafico4) + QStringLiteral(" (Compensação Financeira)"), s.ValorGrafico4, 7028779}}));
    return q;
}

// --- Statement 04 ---------------------------------------------------------

QuadroLimite quadroFundeb(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s)
{
    QuadroLimite q;
    q.titulo = demonstrativosLimites()[3].titulo;
    // Shortens the lookups by REFERENCIA1. As in valor, a row the annex lacks counts as zero.
    const auto v = [&](const char* ref, const char* campo) {
        return l.valor(QString::fromLatin1(ref), QString::fromLatin1(campo));
    };
    const QString titulo = QStringLiteral("Total de Aplicações no FUNDEB");
    const QString tituloPizza = QStringLiteral("% Aplicação Despesa no FUNDEB");
    const QString subPizza = QStringLiteral("Comparação entre os Percentuais Aplicados ao FUNDEB");
    const auto pct = [](Currency p) { return fmt(p) + u'%'; };
    // Up to 2020 the statement splits the spending into teachers' pay and other expenses, on the
    // 60% and 40% lines; from 2021 it follows the 70% layout further down.
    if (edicaoDoAno(competencia.mid(2, 4)) != Edicao::Desde2021) {
        q.classe = QStringLiteral("ppReport04");
        const Currency a = v("11.1", "VALOR06"), b = v("11.2", "VALOR06"), c = v("11.3", "VALOR06");
        const Currency d = a + b + c;
        // The amounts without available funds lie in two rows, 16.1 and 17.1, and are taken off
        // the teachers' expense. Lines h, i and j do the same for the other expenses, with 16.2
        // and 17.2.
        const Currency e = v("13", "VALOR05"), f = v("16.1", "VALOR07") + v("17.1", "VALOR07");
        const Currency g = e - f;
        const Currency h = v("14", "VALOR05"), i = v("16.2", "VALOR07") + v("17.2", "VALOR07");
        const Currency j = h - i;
        s.ValorGrafico1 = d;
        s.ValorGrafico2 = g;
        s.ValorGrafico3 = j;
        // The percentages come from the annex and are not recomputed from g and j, although the
        // captions show the formula. A change to the amounts above does not carry over to them.
        s.ValorGrafico4 = v("19.1", "VALOR07");
        s.ValorGrafico5 = v("19.2", "VALOR07");
        q.blocos = {blocoValor(
            QStringLiteral("Aplicações FUNDEB"),
            {linha(QStringLiteral("Transferências de Recursos do FUNDEB (a)"), a),
             linha(QStringLiteral("Complementação da União ao FUNDEB (b)"), b),
             linha(QStringLiteral("Receita de Aplicação Financeira dos Recursos do FUNDEB (c) "), c),
             linha(QStringLiteral("Total de Receitas (Base de Cálculo) (d) = (a + b + c)"), d, true),
             linha(QStringLiteral("Despesa com Remuneração dos Profissionais do Magistério (e)"), e),
             linha(QStringLiteral("Despesa Liquidada a pagar sem Disponibilidade Financeira de Recursos do FUNDEB "
                                  "(60%) (f)"),
                   f),
             linha(QStringLiteral("Total de Aplicações em Magistério (g) = (e - f)"), g, true),
             linha(QStringLiteral("Percentual de Aplicações em Magistério (g/d*100)"), s.ValorGrafico4),
             linha(QStringLiteral("Outras Despesas (h)"), h),
             linha(QStringLiteral("Despesa Liquidada a pagar sem Disponibilidade Financeira de Recursos do FUNDEB "
                                  "(40%) (i)"),
                   i),
             linha(QStringLiteral("Total das Aplicações em Outras Despesas (j) = (h - i)"), j, true),
             linha(QStringLiteral("Percentual de Aplicações em Outras Despesas - 40% (j/d*100)"), s.ValorGrafico5),
             linha(QStringLiteral("Valor não Aplicado"), d - g - j, true)})};
        // The last bar is the same remainder as the "Valor não Aplicado" line: receipts of 1000,
        // teachers 650 and others 300 leave 50.
        q.graficos.push_back(barras(
            titulo,
            QStringLiteral("Comparação entre o Total de Receitas, Aplicações em Magistério e Aplicações em Outras "
                           "Despesas"),
            {{QStringLiteral("Receita FUNDEB"), s.ValorGrafico1, 11048782},
             {QStringLiteral("Magistério 60%"), s.ValorGrafico2, 9196603},
             {QStringLiteral("Outras Despesas 40%"), s.ValorGrafico3, 10401629},
             {QStringLiteral("Valor Não Aplicado"), s.ValorGrafico1 - s.ValorGrafico2 - s.ValorGrafico3, -1}}));
        // The third slice completes the pie to 100: 65 and 32 leave 3. It rests on the percentages
        // of the annex, not on the remaining amount.
        const Currency resto = Currency::fromUnits(100) - (s.ValorGrafico4 + s.ValorGrafico5);
        q.graficos.push_back(
            pizza(tituloPizza, subPizza, QStringLiteral("% Aplicação FUNDEB"),
                  {{pct(s.ValorGrafico4) + QStringLiteral(" (Magistério 60%)"), s.ValorGrafico4, 10401629},
                   {pct(s.ValorGrafico5) + QStringLiteral(" (Outras Despesas 40%)"), s.ValorGrafico5, 11048782},
                   {pct(resto) + QStringLiteral(" (Não Aplicado - Limite Máximo 5%)"), resto, 7028779}}));
        return q;
    }
    q.classe = QStringLiteral("ppReport4_11ed");
    // The three receipt parts sit under 6.1 to 6.3 from 2021 on, where the earlier layout has 11.1
    // to 11.3. The third is now the VAAT complement instead of the financial yield.
    const Currency a = v("6.1", "VALOR06"), b = v("6.2", "VALOR06"), c = v("6.3", "VALOR06");
    const Currency d = a + b + c;
    const Currency e = v("19", "VALOR03"), f = v("13", "VALOR06");
    // The teachers' expense less the amounts carried over without cash: 700 and 40 give 660.
    const Currency g = e - f;
    s.ValorGrafico1 = d;
    s.ValorGrafico2 = g;
    // The two VAAT amounts and the unapplied amount are read from rows 20, 21 and 22. So the last
    // line of the block is not a difference between the lines above it, as it is in the earlier
    // layout.
    s.ValorGrafico3 = v("20", "VALOR04");
    s.ValorGrafico4 = v("21", "VALOR04");
    s.ValorGrafico5 = v("22", "VALOR04");
    // These rows also hold the matching percentages, in VALOR06, while the amounts come from
    // VALOR04. They feed both the percentage lines and the pie.
    s.PercentualGrafico1 = v("19", "VALOR06");
    s.PercentualGrafico2 = v("20", "VALOR06");
    s.PercentualGrafico3 = v("21", "VALOR06");
    s.PercentualGrafico4 = v("22", "VALOR06");
    q.blocos = {blocoValor(
        QStringLiteral("Aplicações FUNDEB"),
        {linha(QStringLiteral("Transferências de Recursos do FUNDEB (a)"), a),
         linha(QStringLiteral("Complementação da União ao FUNDEB - VAAF (b)"), b),
         linha(QStringLiteral("Complementação da União ao FUNDEB - VAAT (c) "), c),
         linha(QStringLiteral("Total de Receitas (Base de Cálculo) (d) = (a + b + c)"), d, true),
         linha(QStringLiteral("Despesa com Remuneração dos Profissionais do Magistério (70%) (e)"), e),
         linha(QStringLiteral("Inscritas em RP Não Processados sem disponibilidade de Caixa (70%) - (f)"), f),
         linha(QStringLiteral("Total de Aplicações em Magistério (g) = (e - f)"), g, true),
         linha(QStringLiteral("Percentual de Aplicações em Magistério (g/d*100)"), s.PercentualGrafico1),
         linha(QStringLiteral("Valor aplicado 50% da Complementação FUNDEB (VAAT) na Educação Infantil "),
               s.ValorGrafico3),
         linha(QStringLiteral("% Aplicado 50% da Complementação FUNDEB (VAAT) na Educação Infantil "),
               s.PercentualGrafico2),
         linha(QStringLiteral("Valor aplicado Mínimo 15% da Complementação FUNDEB (VAAT) em Despesas de Capital"),
               s.ValorGrafico4),
         linha(QStringLiteral("% Aplicado 15% da Complementação FUNDEB (VAAT) em Despesas de Capital"),
               s.PercentualGrafico3),
         linha(QStringLiteral("Valor não Aplicado"), s.ValorGrafico5, true)})};
    q.graficos.push_back(barras(titulo, QStringLiteral("Comparação entre o Total de Receitase e Aplicações FUNDEB"),
                                {{QStringLiteral("Receita FUNDEB"), s.ValorGrafico1, 11048782},
                                 {QStringLiteral("Magistério 70%"), s.ValorGrafico2, 9196603},
                                 {QStringLiteral("Complementação 50%"), s.ValorGrafico3, 10401629},
                                 {QStringLiteral("Complementação VAAT Desp. Capital"), s.ValorGrafico4, 16777088},
                                 {QStringLiteral("Valor Não Aplicado"), s.ValorGrafico5, -1}}));
    // The percentages serve as slice sizes and as labels. The slices have different bases (the
    // VAAT ones are shares of that complement), so they need not add up to 100.
    q.graficos.push_back(
        pizza(tituloPizza, subPizza, QStringLiteral("% Aplicação FUNDEB"),
              {{pct(s.PercentualGrafico1) + QStringLiteral(" (Magistério 70%)"), s.PercentualGrafico1, 10401629},
               {pct(s.PercentualGrafico2) + QStringLiteral(" (Complementação VAAT 50% - E. Infantil)"),
                s.PercentualGrafico2, 11048782},
               {pct(s.PercentualGrafico3) + QStringLiteral(" (Complementação VAAT 15% - D. Capital )"),
                s.PercentualGrafico3, 3817515},
               {pct(s.PercentualGrafico4) + QStringLiteral(" (Não Aplicado)"), s.PercentualGrafico4, 7028779}}));
    return q;
}

// --- Statement 05 ---------------------------------------------------------

QuadroLimite quadroMde(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s)
{
    QuadroLimite q;
    q.classe = QStringLiteral("ppReport05");
    q.titulo = demonstrativosLimites()[4].titulo;
    const QString ano = competencia.mid(2, 4);
    const Edicao ed = edicaoDoAno(ano);
    const auto v = [&](const char* ref, const char* campo) {
        return l.valor(QString::fromLatin1(ref), QString::fromLatin1(campo));
    };
    Currency a, b, c, d, e, f, g, pct;
    // Both branches have to fill six captions, since the block below takes them by index 0 to 5
    // beside b to g.
    QStringList legendas;
    if (ed == Edicao::Desde2021) {
        a = v("3", "VALOR06");
        b = v("27", "VALOR06");
        c = v("28", "VALOR06");
        d = v("29", "VALOR06");
        e = v("30", "VALOR06");
        f = v("31", "VALOR06");
        g = b - c - d - e - f;
        // Read from the annex, as in the other branch, and not computed from g and a.
        pct = v("33", "VALOR06");
        legendas = {
            QStringLiteral("TOTAL DAS DESPESAS DE MDE CUSTEADAS COM RECURSOS DE IMPOSTOS (FUNDEB E RECEITA DE "
                           "IMPOSTOS) (b)"),
            QStringLiteral("(-) RESULTADO LÍQUIDO DAS TRANSFERÊNCIAS DO FUNDEB (c)"),
            QStringLiteral("(-) RESTOS A PAGAR NÃO PROCESSADOS INSC. NO EXERC. SEM DISPONIBILIDADE FINANC. DE "
                           "RECURSOS DO FUNDEB IMPOSTOS (d)"),
            QStringLiteral("(-) RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA "
                           "DE RECURSOS DE IMPOSTOS (e)"),
            QStringLiteral("(-) CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSC. COM DISPONIB. FINANC. DE RECURSOS "
                           "DE IMP. VINCULADOS AO ENSINO (f)"),
            QStringLiteral("TOTAL DAS DESPESAS PARA FINS DE LIMITE (g) = (b + c - d - e - f)")};
    } else {
        // The 2018 statement numbers its deduction lines one further.
        const bool de2018 = ed == Edicao::Ate2018;
        // Each expense row is split in two: references ending in .1 hold the part paid from
        // FUNDEB, those ending in .2 the part paid from taxes. Three such pairs are added into b
        // and c.
        b = v("22.1.1", "VALOR05") + v("22.2.1", "VALOR05") + v("23.1", "VALOR05");
        c = v("22.1.2", "VALOR05") + v("22.2.2", "VALOR05") + v("23.2", "VALOR05");
        d = v("29", "VALOR07");
        e = v(de2018 ? "34" : "33", "VALOR07");
        // Row 36 up to 2018 and row 35 in 2019 and 2020 hold the total of the deductions, of which
        // d and e are two parts.
        const Currency deducoes = v(de2018 ? "36" : "35", "VALOR07");
        // What d and e do not explain is shown as other deductions, so the printed lines always
        // add up to the annex total. Deductions of 100 with d 30 and e 20 give f 50, and g is b +
        // c - 100.
        f = deducoes - d - e;
        g = b + c - deducoes;
        a = v("3", "VALOR06");
        pct = v(de2018 ? "38" : "37", "VALOR07");
        legendas = {QStringLiteral("Despesas Custeadas com Recursos do FUNDEB (b)"),
                    QStringLiteral("Despesas Custeadas com Recursos de Impostos (c)"),
                    QStringLiteral("Resultado Líquido das Transferências do FUNDEB (d)"),
                    QStringLiteral("Despesa liquidada a pagar sem Disponibilidade Financeira de Recursos da MDE (e)"),
                    QStringLiteral("Outras Deduções Consideradas para fins de Limite Constitucional (f)"),
                    QStringLiteral("Total das Aplicações em MDE (g) = (b + c - d - e - f)")};
    }
    s.ValorGrafico1 = a;
    s.ValorGrafico2 = g;
    // The captions are taken by position, so their order must follow that of the letters b to g.
    q.blocos = {blocoValor(
        QStringLiteral("Aplicações Mínimas MDE"),
        {linha(QStringLiteral("Total das Receitas de Impostos e Transferências (Base de Cálculo) (a)"), a, true),
         linha(legendas[0], b), linha(legendas[1], c), linha(legendas[2], d), linha(legendas[3], e),
         linha(legendas[4], f), linha(legendas[5], g, true),
         linha(QStringLiteral("Percentual de Aplicação em MDE (g/a*100)"), pct)})};
    q.notas = {QStringLiteral(
        "OBS: O Resultado Líquido das Transferências do FUNDEB já está excluso a complementação do FUNDEB.")};
    q.graficos.push_back(
        barras(QStringLiteral("Receitas de Impostos e Transferências x Aplicações em MDE"),
               QStringLiteral("Comparação entre as Receitas de Impostos e Transferências com Aplicações em MDE"),
               {{QStringLiteral("Receita de Impostos e Transferências"), s.ValorGrafico1, -1},
                {QStringLiteral("Aplicações em MDE"), s.ValorGrafico2, 11048782}}));
    return q;
}

// --- Statement 06 ---------------------------------------------------------

QuadroLimite quadroSaude(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s)
{
    QuadroLimite q;
    q.classe = QStringLiteral("ppReport06");
    q.titulo = demonstrativosLimites()[5].titulo;
    const QString ano = competencia.mid(2, 4);
    // The expense is read from another column in December, both in the 2018 and 2019 layout and in
    // the one from 2020 on. The revenue base keeps its column in all months.
    const bool dezembro = competencia.left(2) == QLatin1String("12");
    // The eight captions of 2018 and 2019. From 2020 on the first four are replaced and the rest
    // stay unprinted, as linhasDespesa then is 4.
    QStringList legendas = {
        QStringLiteral("Despesas em Ações e Serviços Públicos de Saúde ASPS (d)"),
        QStringLiteral("Despesas com Inativos e Pensionistas (e)"),
        QStringLiteral("Despesas com Assist. Saúde que não atende ao Princípio de Acesso Universal (f)"),
        QStringLiteral("Despesas Custeadas com Outros Recursos (g)"),
        QStringLiteral("Outras Ações e Serviços não Computados (h)"),
        QStringLiteral("Restos a Pagar não Processados Inscritos Indevidamente no Exerc. Sem Dispon. Financeira (i)"),
        QStringLiteral("Despesas Custeadas Com Dispon. de Caixa Vinculada aos Restos a Pagar Cancelados (j)"),
        QStringLiteral("Despesas Custeadas Recursos Vinc. à Parc. Percent. Mín. não Aplic. Ações Serv. Saúde Exerc. "
                       "Anterior (k)")};
    QString legendaTotal = QStringLiteral("Total de Aplicações em Saúde (ASPS) (l) = (d - e - f - g - h - i - j - k)");
    QString legendaPct = QStringLiteral("Percentual de Aplicações em Saúde (l/c*100)");
    Currency a, b, c, l_, pct;
    std::vector<Currency> despesas(8);
    int linhasDespesa = 8;
    if (ano >= QLatin1String("2020")) {
        // Selects VALOR06 in December and VALOR08 in the other months, for the expense rows as
        // well as for the percentage.
        const QString col = dezembro ? QStringLiteral("VALOR06") : QStringLiteral("VALOR08");
        a = l.valor(QStringLiteral("I"), QStringLiteral("VALOR08"));
        b = l.valor(QStringLiteral("II"), QStringLiteral("VALOR08"));
        c = l.valor(QStringLiteral("III"), QStringLiteral("VALOR08"));
        // The first reference is the total expense and the other three are the deductions. The
        // order matters, because the total below subtracts entries 1 onwards from entry 0.
        const QString refs[] = {QStringLiteral("XII"), QStringLiteral("XIII"), QStringLiteral("XIV"),
                                QStringLiteral("XV")};
        for (int i = 0; i < 4; ++i)
            despesas[size_t(i)] = l.valor(refs[i], col);
        linhasDespesa = 4;
        pct = l.valor(QStringLiteral("PERCENT"), col);
        legendas[0] = QStringLiteral("Total das Despesas com ASPS (d)");
        legendas[1] = QStringLiteral("RPNP Inscritos Indevidamente no Exercício sem Disponibilidade Financeira (e)");
        legendas[2] = QStringLiteral("Despesas com Recursos Vinculados à Parc. do Percentual Mínimo que não foi "
                                     "Aplicada em ASPS em Exercícios Anteriores (f)");
        legendas[3] = QStringLiteral("Despesas Custeadas com Disponibilidade de Caixa Vinculada aos Restos a Pagar "
                                     "Cancelados (g)");
        legendaTotal = QStringLiteral("Total de Aplicações em Saúde (ASPS) (h) = (d - e - f - g)");
        legendaPct = QStringLiteral("Percentual de Aplicações em Saúde (h/c*100)");
    } else if (ano >= QLatin1String("2018")) {
        const bool de2018 = ano == QLatin1String("2018");
        const QString col = dezembro ? QStringLiteral("VALOR03") : QStringLiteral("VALOR05");
        const QString base = QStringLiteral("VALOR03");
        // The rows of 2018 and 2019 are found by SEQUENCIA, not by a reference: 1, 10 and 19 in
        // 2018, and one less for the last two in 2019.
        a = l.valor(1, base);
        b = l.valor(de2018 ? 10 : 9, base);
        c = l.valor(de2018 ? 19 : 18, base);
        // Written with the numbers of 2018 and lowered by one for 2019, so the first expense row
        // is 37 or 36. The jump from 40 to 44 skips rows that are not deductions of their own
        // here.
        const int primeiras[] = {37, 38, 39, 40, 44, 45, 46, 47};
        for (int i = 0; i < 8; ++i)
            despesas[size_t(i)] = l.valor(primeiras[i] - (de2018 ? 0 : 1), col);
    }
    // The first entry is the expense, the following ones are taken off it: 500 with deductions of
    // 20, 10 and 5 gives 465.
    l_ = despesas[0];
    for (int i = 1; i < linhasDespesa; ++i)
        l_ -= despesas[size_t(i)];
    // In these two years the percentage is computed from the lines printed; from 2020 on the value
    // of the PERCENT row stands.
    if (ano >= QLatin1String("2018") && ano < QLatin1String("2020"))
        pct = percentual(l_, c); // a zero base prints 0,00
    s.ValorGrafico1 = c;
    s.ValorGrafico2 = l_;
    std::vector<LinhaQuadroLimite> linhas{
        linha(QStringLiteral("Receitas de Impostos Líquida (a)"), a),
        linha(QStringLiteral("Receitas de Transferências Constitucionais e Legais (b)"), b),
        linha(QStringLiteral("Total das Receitas para Apuração da ASPS (c) = (a + b)"), c, true)};
    // Fills up with blank lines to eight, so the block has the same height in both layouts and the
    // total keeps its place on the page.
    for (int i = 0; i < 8; ++i)
        linhas.push_back(i < linhasDespesa ? linha(legendas[i], despesas[size_t(i)])
                                           : LinhaQuadroLimite{{}, {QString()}});
    linhas.push_back(linha(legendaTotal, l_, true));
    linhas.push_back(linha(legendaPct, pct));
    q.blocos = {blocoValor(QStringLiteral("Aplicações em Saúde"), std::move(linhas))};
    q.notas = {QStringLiteral("OBS: O Valor das Receitas de Transferências Constituicionais e Legais já estão exclusos "
                              "os valores de Dedução da Receita de FPM, art. 159, Inciso I, Alínea 'd' e 'e'.")};
    q.graficos.push_back(barras(QStringLiteral("Receita Apuração ASPS x Despesa Aplicada em ASPS"),
                                QStringLiteral("Aplicações Mínimas em Ações e Serviços Públicos de Saúde (ASPS)"),
                                {{QStringLiteral("Receita Apuração ASPS"), s.ValorGrafico1, -1},
                                 {QStringLiteral("Despesa Aplicada em ASPS"), s.ValorGrafico2, 11048782}}));
    return q;
}

// --- The layout -----------------------------------------------------------

namespace {

constexpr double kAlturaLinha = 4.5;
constexpr double kLarguraValor1 = 40;

// Widths of the caption and of one value column, in the units of the page.
struct Colunas {
    double legenda;
    double valor;
};

// The values take a fixed width by their number and the caption gets what is left. One column
// takes 40, three take 32 each (96), and five take 27 each (135).
Colunas colunasDe(const BlocoQuadro& b, double largura)
{
    // A block without column headings is measured like one with a single column.
    const int n = std::max<int>(1, int(b.colunas.size()));
    const double valor = n == 1 ? kLarguraValor1 : n <= 3 ? 32 : 27;
    return {largura - n * valor, valor};
}

} // namespace

// Sets up the bands once and fills them from quadro_ while printing. The beforePrint functions
// keep this and pointers to the elements, so the report has to stay at its address and quadro_
// unchanged until printing is over.
TQr_LimitesLegais::TQr_LimitesLegais(const QuadroLimite& quadro, const QString& competencia,
                                     const DesenhoGrafico& desenhar)
    : FramedReport(report::HeaderVariant::TitleOnly, report::PageSetup::a4Portrait(kMargem)), quadro_(quadro)
{
    documentName = quadro.classe;
    frame.dados.tituloRelatorio = quadro.titulo;
    const double largura = page.contentWidth();
    using report::sans;

    // One row per printed line; the block breaks the group.
    auto linhas =
        std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("BLOCO"), QStringLiteral("LINHA")});
    // The rows carry just two indexes into quadro_. Statement 01, with six revenue and four
    // expense lines, gives ten rows from (0, 0) to (1, 3).
    for (size_t b = 0; b < quadro_.blocos.size(); ++b)
        for (size_t i = 0; i < quadro_.blocos[b].linhas.size(); ++i)
            linhas->addRow({db::Value(int(b)), db::Value(int(i))});
    setRows(linhas);

    title.height = 7;
    title.text(0, 1, largura, 5, periodo(competencia), sans(9, true)).named(QStringLiteral("ppLabelPeriodo"));

    // A change of BLOCO starts a new group, so the block's strip with its title and column
    // headings is printed before its first line.
    report::Group& grupo = addGroup(QStringLiteral("BLOCO"));
    grupo.header.height = 9;
    grupo.header.background = kCorDestaque;
    auto* rotuloBloco = &grupo.header.text(1, 1, 1, 4, {}, sans(8, true));
    auto* tituloBloco = &grupo.header.text(1, 1, largura, 4, {}, sans(8, true));
    std::vector<report::Element*> cabecalhos;
    // Five headings are created in advance, the largest number of columns a block uses here, and
    // beforePrint places or hides them per block. A sixth column would need this bound raised here
    // and in the loops below.
    for (int c = 0; c < 5; ++c)
        cabecalhos.push_back(&grupo.header.text(0, 1, 1, 7, {}, sans(7, true), Qt::AlignRight).wrapped());
    grupo.header.beforePrint = [this, rotuloBloco, tituloBloco, cabecalhos, largura](report::Band&) {
        const BlocoQuadro& b = quadro_.blocos[size_t(row()[QStringLiteral("BLOCO")].asInteger())];
        // The geometry is worked out per block and again per line by the same function, which
        // keeps headings and values aligned.
        const Colunas col = colunasDe(b, largura);
        // The strip's own caption at its left pushes the title right.
        const double recuo = b.rotulo.isEmpty() ? 0 : 35;
        rotuloBloco->visible = !b.rotulo.isEmpty();
        rotuloBloco->text = b.rotulo;
        rotuloBloco->rect = QRectF(1, 1, recuo, 4);
        tituloBloco->text = b.titulo;
        tituloBloco->rect = QRectF(1 + recuo, 1, col.legenda - recuo, 4);
        for (int c = 0; c < 5; ++c) {
            report::Element* e = cabecalhos[size_t(c)];
            // Unused headings are hidden and emptied, so that no text of an earlier, wider block
            // stays behind.
            e->visible = c < b.colunas.size();
            e->text = e->visible ? b.colunas[c] : QString();
            e->rect = QRectF(col.legenda + c * col.valor, 1, col.valor - 1, 7);
        }
    };

    detail.height = kAlturaLinha;
    auto* legenda = &detail.text(1, 0.3, 1, 4, {}, sans(8)).wrapped();
    std::vector<report::Element*> valores;
    for (int c = 0; c < 5; ++c)
        valores.push_back(&detail.text(0, 0.3, 1, 4, {}, sans(8), Qt::AlignRight));
    detail.beforePrint = [this, legenda, valores, largura](report::Band& band) {
        const auto indice = [this](const char* c) { return size_t(row()[QString::fromLatin1(c)].asInteger()); };
        const BlocoQuadro& b = quadro_.blocos[indice("BLOCO")];
        const LinhaQuadroLimite& l = b.linhas[indice("LINHA")];
        const Colunas col = colunasDe(b, largura);
        // Both cases are set because the band is reused: without the empty colour, the lines after
        // a total would stay shaded.
        band.background = l.destaque ? kCorDestaque : QColor();
        legenda->text = l.legenda;
        legenda->font.bold = l.negrito;
        legenda->rect.setWidth(col.legenda - 2);
        for (int c = 0; c < 5; ++c) {
            report::Element* e = valores[size_t(c)];
            // A line may hold fewer values than there are elements; the rest are blanked so that
            // they do not repeat the line before.
            e->text = c < l.valores.size() ? l.valores[c] : QString();
            e->font.bold = l.negrito;
            e->rect = QRectF(col.legenda + c * col.valor, 0.3, col.valor - 1, 4);
        }
    };

    // Notes and charts after the lines.
    double y = 2;
    // The notes are spaced 5 apart starting at 2, so the first chart after three notes begins at
    // 17.
    for (const QString& nota : quadro_.notas) {
        summary.text(0, y, largura, 4, nota, sans(8)).wrapped();
        y += 5;
    }
    // Two charts get 68 each instead of 95, so that both can follow the lines in less height.
    const double alturaGrafico = quadro_.graficos.size() > 1 ? 68 : 95;
    for (size_t i = 0; i < quadro_.graficos.size(); ++i) {
        const GraficoQuadro& g = quadro_.graficos[i];
        summary.text(0, y, largura, 4.5, g.titulo, sans(9, true), Qt::AlignHCenter)
            .named(QStringLiteral("ppTituloGrafico%1").arg(i + 1));
        summary.text(0, y + 4.5, largura, 4, g.subtitulo, sans(8), Qt::AlignHCenter);
        QImage imagem;
        // Six pixels per page unit: a height of 68 is drawn with 408 pixels.
        const QSize pixels(int(largura * 6), int(alturaGrafico * 6));
        // The charts are drawn here, while the report is being built. Without a drawing function
        // the image stays empty, but its place, title and subtitle remain.
        if (desenhar)
            imagem = desenhar(g.desenho, pixels);
        summary.image(0, y + 9, largura, alturaGrafico, imagem).named(QStringLiteral("ppTeeChart%1").arg(i + 1));
        // Title and subtitle take 9, the chart its height and the gap 3, so two charts start 80
        // apart.
        y += 9 + alturaGrafico + 3;
    }
    // Set last, when the height of the notes and charts is known. With three notes and one chart
    // it comes to 124.
    summary.height = y;
}

// --- The run --------------------------------------------------------------

EmissaoLimites::EmissaoLimites(db::Database& banco, TabelasReoRgf tabelas) : banco_(banco), tabelas_(tabelas)
{}

// Regenerates the rows of an annex for the current competência. It has to run before linhas, which
// reads them from TBREL_CONTABIL.
void EmissaoLimites::construir(int relatorio)
{
    const auto edicao = edicaoDaCompetencia(ctx().CompetenciaAtual);
    if (!edicao)
        return; // a year without an edition reads the rows of an earlier run
    // Builders are registered by report and edition. A pair without an entry is passed over
    // silently, and the statement then uses whatever rows are stored.
    const auto it = tabelas_.construtores->find({relatorio, *edicao});
    if (it != tabelas_.construtores->end())
        it->second(banco_, contextoAnexoAtual(banco_), *edicao);
}

std::shared_ptr<report::MemoryRowSource> EmissaoLimites::linhas(const QString& sql)
{
    // The rows belong to the operator, so the queries passed in must contain the :operador marker.
    return report::queryRows(banco_, sql, {{"operador", ctx().CpfOperador}});
}

void EmissaoLimites::enviar(report::Report& r, const QString& titulo, const QString& classe)
{
    // The file name is given in PDF mode (3) alone; in the other modes the output function and the
    // record receive an empty name.
    const QString arquivo = modo == 3 ? report::pdfFileName(pasta, titulo, ctx().CompetenciaAtual) : QString();
    // A set output function takes over completely, including the writing of the PDF, and gets the
    // report before it is prepared.
    if (saida) {
        saida(r, arquivo);
    } else if (modo == 3) {
        QString erro;
        if (!report::writePdf(r.prepare(), arquivo, &erro))
            throw std::runtime_error(
                (erro.isEmpty() ? QStringLiteral("Falha ao gravar ") + arquivo : erro).toStdString());
    }
    // Reached after the output has gone through, so a PDF that could not be written throws above
    // and is not listed.
    saidas.push_back({titulo, classe, arquivo});
}

namespace {

// Limited to TIPO '0001', because statement 02 prints the rows it gets; statements 04 and 05 look
// up single references and read the whole annex with kSqlEducacao.
const QString kSqlImpostos =
    QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 207 and TIPO = '0001' and OPERADOR = :operador "
                   "order by SEQUENCIA, TIPO");
const QString kSqlEducacao = QStringLiteral(
    "select * from TBREL_CONTABIL where RELATORIO = 207 and OPERADOR = :operador order by SEQUENCIA, TIPO");
const QString kSqlRcl =
    QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 203 and OPERADOR = :operador order by SEQUENCIA");
// Sorted by TIPO first. Where a SEQUENCIA occurs under two TIPOs, the lookup by number finds the
// one of the lower TIPO.
const QString kSqlSaude = QStringLiteral(
    "select * from TBREL_CONTABIL where RELATORIO = 208 and OPERADOR = :operador order by TIPO, SEQUENCIA");

} // namespace

// Runs one statement by its number, 1 to 7; another number produces nothing. For 2 to 6 the annex
// is rebuilt first and its rows are read afterwards, an order the figures depend on.
void EmissaoLimites::emitir(int numero)
{
    // The list describes one run, so entries of the previous statement are dropped before a number
    // is even checked.
    saidas.clear();
    valoresGrafico.ValorGrafico1 = valoresGrafico.ValorGrafico2 = valoresGrafico.ValorGrafico3 =
        valoresGrafico.ValorGrafico4 = valoresGrafico.ValorGrafico5 = {};
    // Goes through the shared context, so the setting remains in force there after this run.
    ctx().ImprimirDataHora = imprimirDataHora;
    const QString competencia = ctx().CompetenciaAtual;
    QuadroLimite q;
    switch (numero) {
    case 1:
        q = quadroExecucaoOrcamentaria(banco_, competencia, valoresGrafico);
        break;
    case 2:
        construir(kRelatorioAnexoVIII);
        q = quadroReceitaImpostos(LinhasAnexoLimite(linhas(kSqlImpostos)), competencia, valoresGrafico);
        break;
    case 3:
        construir(kRelatorioAnexoIII);
        q = quadroReceitaCorrenteLiquida(LinhasAnexoLimite(linhas(kSqlRcl)), competencia, valoresGrafico);
        break;
    case 4:
        construir(kRelatorioAnexoVIII);
        q = quadroFundeb(LinhasAnexoLimite(linhas(kSqlEducacao)), competencia, valoresGrafico);
        break;
    case 5:
        construir(kRelatorioAnexoVIII);
        q = quadroMde(LinhasAnexoLimite(linhas(kSqlEducacao)), competencia, valoresGrafico);
        break;
    case 6:
        construir(kRelatorioAnexoXII);
        q = quadroSaude(LinhasAnexoLimite(linhas(kSqlSaude)), competencia, valoresGrafico);
        break;
    case 7:
        // Returns at once: the personnel print builds and sends its own reports, so ultimoQuadro
        // keeps the last statement of the other kinds.
        emitirPessoal();
        return;
    default:
        return;
    }
    // Kept before the output, so the figures remain available even if enviar throws.
    ultimoQuadro = q;
    TQr_LimitesLegais layout(q, competencia, desenharGrafico);
    enviar(layout, q.titulo, q.classe);
}

void EmissaoLimites::emitirPessoal()
{
    // The year's current net revenue first: the personnel print reads it.
    construir(kRelatorioAnexoIII);
    EmissaoReoRgf e(banco_, tabelas_);
    // The two classes number their outputs differently: mode 3 is "2" (PDF), mode 2 is "0"
    // (printer), and another mode becomes "1" (preview).
    e.destino = modo == 3 ? QStringLiteral("2") : modo == 2 ? QStringLiteral("0") : QStringLiteral("1");
    e.pasta = pasta;
    // The output and trajectory functions are passed on, so a caller that intercepts the reports
    // here also receives the personnel ones.
    e.saida = saida;
    e.trajetoria = trajetoria;
    // The RGF Anexo I item: the window's months, the trajectory question,
    // the pension organ and the print of the year.
    e.emitir({QStringLiteral("CheckBox11")});
    // Replaces the list emptied in emitir with the outputs of the inner run. If that run throws,
    // the list stays empty.
    saidas = e.saidas();
}

} // namespace tavrin
