/*
 * Lays out a revenue table with eight amounts per code, forecast and deduction alternating over
 * four years, followed by their sum. The constructor builds the column header and category group,
 * then the detail, then the summary; reportStart() later clears the totals and fills in the year
 * headings. Before a row prints, the detail band adds category-level amounts to both subtotal_ and
 * total_. The group footer prints and clears the first, while the summary reads the second. The
 * detail, footer and summary share colunasValores(), which receives a function from column index
 * to amount.
 */
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

#include "core/Contexto.h"
#include "planning/RelatoriosPlanejamento.h"

namespace tavrin {

using namespace report;

namespace {

// The eight value columns must end where the total begins: 92 + 8 * 19.5 = 248. Changing one of
// these three figures means adjusting the others.
struct ColReceitaAnexoI {
    static constexpr double codigo = 0, descricao = 26, valores = 92, largura = 19.5, total = 248, fim = 277;
};
// The order is relied on elsewhere: an even index is a forecast and the next odd index its
// deduction, so index 5 is the deduction of year 3. The headings and the net line in
// montarTotais() assume the same pairing.
const char* const kValoresReceita[8] = {"VALORANO1PPA", "VALORANO1PPA_RED", "VALORANO2PPA", "VALORANO2PPA_RED",
                                        "VALORANO3PPA", "VALORANO3PPA_RED", "VALORANO4PPA", "VALORANO4PPA_RED"};

// True when the nine characters after the first are all zeros: "1000000000" passes and
// "1100000000" does not. A code shorter than ten characters fails, since the piece compared is
// then too short.
bool nivelCategoria(const QString& codigo)
{
    return codigo.mid(1, 9) == QLatin1String("000000000");
}

QString legendaCategoria(QChar d, const QString& anterior)
{
    if (d == QLatin1Char('1'))
        return QStringLiteral("Receitas Correntes");
    if (d == QLatin1Char('2'))
        return QStringLiteral("Receitas de Capital");
    if (d == QLatin1Char('7'))
        return QStringLiteral("Intra-Orçamentárias Correntes");
    if (d == QLatin1Char('9'))
        return QStringLiteral("Receitas de Dedução");
    return anterior; // another first digit keeps the caption of the group before it
}

} // namespace

TQr_Rel_Receita_AnexoI::TQr_Rel_Receita_AnexoI() : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Rel_Receita_AnexoI");
    frame.dados.subtituloRelatorio = QStringLiteral("Sistema de Planejamento do Plano Plurianual");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    // The years are read from the context when the start callback runs, not at construction. The
    // title element, if there is one, is given the text directly as well as through the frame
    // data.
    onStart([this] {
        frame.dados.tituloRelatorio = QStringLiteral("Anexo I - Demostrativo da Receita PPA - Periodo: ") +
                                      ctx().AnoPPA1 + QStringLiteral(" a ") + ctx().AnoPPA4;
        if (frame.titulo)
            frame.titulo->text = frame.dados.tituloRelatorio;
    });
    montarCabecalhoColunas();
    montarDetalhe();
    montarTotais();
}

// Starting each run from empty sums and an empty caption keeps a second run from adding to the
// first. The year elements are dereferenced without a check, so montarCabecalhoColunas() must have
// filled anos by then.
void TQr_Rel_Receita_AnexoI::reportStart()
{
    subtotal_ = {};
    total_ = {};
    legendaGrupo_.clear();
    const QString* anosPPA[4] = {&ctx().AnoPPA1, &ctx().AnoPPA2, &ctx().AnoPPA3, &ctx().AnoPPA4};
    for (int a = 0; a < 4; ++a)
        anos[size_t(a)]->text = *anosPPA[a];
}

void TQr_Rel_Receita_AnexoI::montarCabecalhoColunas()
{
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    const Font f = sans(7, true);
    columnHeader.frame(0, 0, ColReceitaAnexoI::fim, 10);
    columnHeader.text(ColReceitaAnexoI::codigo + 1, 3, 24, 4, QStringLiteral("Código"), f);
    columnHeader.text(ColReceitaAnexoI::descricao + 1, 3, 60, 4, QStringLiteral("Descrição"), f);
    for (int a = 0; a < 4; ++a) {
        // Each year spans two value columns: a = 2 starts at 92 + 4 * 19.5 = 170, above columns 4
        // and 5.
        const double x = ColReceitaAnexoI::valores + a * 2 * ColReceitaAnexoI::largura;
        anos[size_t(a)] =
            &columnHeader.text(x, 0.5, 2 * ColReceitaAnexoI::largura, 4, QStringLiteral("Ano"), f, Qt::AlignHCenter)
                 .named(QStringLiteral("QRLabelAno%1").arg(a + 1));
        columnHeader.text(x, 5.5, ColReceitaAnexoI::largura, 4, QStringLiteral("Receita"), f, Qt::AlignRight);
        columnHeader.text(x + ColReceitaAnexoI::largura, 5.5, ColReceitaAnexoI::largura, 4, QStringLiteral("Dedução"),
                          f, Qt::AlignRight);
    }
    columnHeader.text(ColReceitaAnexoI::total, 3, ColReceitaAnexoI::fim - ColReceitaAnexoI::total - 1, 4,
                      QStringLiteral("Total"), f, Qt::AlignRight);

    // The key is the first character alone, so "1100000000" and "1700000000" belong to the same
    // category. An empty code gives an empty key.
    Group& g = addGroup([](const Row& r) { return r[QStringLiteral("CODIGO")].asString().left(1); });
    g.repeatHeader = true;
    g.header.name = QStringLiteral("GroupHeaderBand1");
    g.header.height = 6;
    grupo = &g.header.text(0, 1, 120, 4.5, {}, sans(8, true)).named(QStringLiteral("QRLabelGrupo"));
    g.header.beforePrint = [this](Band&) {
        const QString c = row()[QStringLiteral("CODIGO")].asString();
        // An empty code has no first character to read, so a null QChar is passed instead; it
        // matches no category and the previous caption stays.
        legendaGrupo_ = legendaCategoria(c.isEmpty() ? QChar() : c.at(0), legendaGrupo_);
        grupo->text = legendaGrupo_;
    };
    g.footer.name = QStringLiteral("GroupFooterBand1");
    g.footer.height = 6;
    g.footer.text(ColReceitaAnexoI::descricao, 1, 60, 4, QStringLiteral("Sub Total   R$"), sans(7, true),
                  Qt::AlignRight);
    colunasValores(
        g.footer, 1, [this](int i) { return subtotal_[size_t(i)]; }, true);
    // Only the subtotal is reset here; total_ must run on to the summary.
    g.footer.afterPrint = [this](Band&) { subtotal_ = {}; };
}

// Each cell keeps its own copy of valor and calls it when the cell is evaluated, so the amounts
// are those current at printing time. The function passed in must accept 0 to 7 and must not
// capture locals of the building method by reference.
void TQr_Rel_Receita_AnexoI::colunasValores(Band& b, double y, const std::function<Currency(int)>& valor, bool negrito)
{
    const Font f = sans(6.5, negrito);
    for (int i = 0; i < 8; ++i)
        b.expression(
            ColReceitaAnexoI::valores + i * ColReceitaAnexoI::largura, y, ColReceitaAnexoI::largura, 4,
            [valor, i] { return valor(i).format(); }, f, Qt::AlignRight);
    // All eight values are added, deductions included, so the sum is net only when deductions
    // carry a negative sign: 100 and -10 give 90.
    b.expression(
        ColReceitaAnexoI::total, y, ColReceitaAnexoI::fim - ColReceitaAnexoI::total, 4,
        [valor] {
            Currency soma;
            for (int i = 0; i < 8; ++i)
                soma += valor(i);
            return soma.format();
        },
        f, Qt::AlignRight);
}

void TQr_Rel_Receita_AnexoI::montarDetalhe()
{
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.expression(
        ColReceitaAnexoI::codigo, 0.3, ColReceitaAnexoI::descricao - 1, 4,
        [this] { return mascaraReceita(row()[QStringLiteral("CODIGO")].asString()); }, sans(6.5));
    detail.expression(
        ColReceitaAnexoI::descricao, 0.3, ColReceitaAnexoI::valores - ColReceitaAnexoI::descricao - 1, 4,
        [this] {
            // Only a null description gets the "not registered" text; one that is present but
            // blank prints blank.
            const db::Value d = row()[QStringLiteral("DESCR")];
            return d.isNull() ? kDescCodigoNaoCadastrado : d.asString().trimmed();
        },
        sans(6.5));
    colunasValores(
        detail, 0.3, [this](int i) { return row().currency(QString::fromLatin1(kValoresReceita[i])); }, false);
    // Deeper levels still print; the early return only keeps them out of the sums. With 500 on
    // "1000000000" and 300 on its child "1100000000", 500 is added; taking both would count the
    // 300 twice.
    detail.beforePrint = [this](Band&) {
        if (!nivelCategoria(row()[QStringLiteral("CODIGO")].asString()))
            return;
        // Only the category rows carry the whole category: the totals come from them.
        for (size_t i = 0; i < 8; ++i) {
            const Currency v = row().currency(QString::fromLatin1(kValoresReceita[i]));
            subtotal_[i] += v;
            total_[i] += v;
        }
    };
}

void TQr_Rel_Receita_AnexoI::montarTotais()
{
    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 12;
    summary.line(0, 0.5, ColReceitaAnexoI::fim, 0.5);
    summary.text(ColReceitaAnexoI::codigo, 1.5, ColReceitaAnexoI::valores - 1, 4,
                 QStringLiteral("Total Bruto da Receita R$"), sans(7, true), Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this](int i) { return total_[size_t(i)]; }, true);
    summary.text(ColReceitaAnexoI::codigo, 6.5, ColReceitaAnexoI::valores - 1, 4,
                 QStringLiteral("Total Líquido da Receita R$"), sans(7, true), Qt::AlignRight);
    const Font f = sans(6.5, true);
    // Each year's net amount joins the pair 2a and 2a + 1 and sits under the deduction column: a =
    // 1 adds indexes 2 and 3 and prints at 92 + 3 * 19.5 = 150.5.
    for (int a = 0; a < 4; ++a)
        summary.expression(
            ColReceitaAnexoI::valores + (2 * a + 1) * ColReceitaAnexoI::largura, 6.5, ColReceitaAnexoI::largura, 4,
            [this, a] { return (total_[size_t(2 * a)] + total_[size_t(2 * a + 1)]).format(); }, f, Qt::AlignRight);
    summary.expression(
        ColReceitaAnexoI::total, 6.5, ColReceitaAnexoI::fim - ColReceitaAnexoI::total, 4,
        [this] {
            Currency soma;
            for (const Currency& c : total_)
                soma += c;
            return soma.format();
        },
        f, Qt::AlignRight);
}

} // namespace tavrin
