/*
 * Prints one revenue code per row and places its two amounts in one of three column pairs,
 * according to the level of the code. nivelReceitaAnexoII() derives the printed code, the pair and
 * the bold flag from the zeros at the end of the code. The detail callback clears the reused
 * cells, fills the chosen pair, sets the weight and, for category rows without a source, adds to
 * the group and general totals. The group footer prints and clears its total; the general one
 * lasts until the summary, and reportStart() resets both.
 */
#include "planning/relatorios/TQr_Rel_Resumo_Geral_da_Receita_AnexoII.h"

namespace tavrin {

using namespace report;

namespace {

struct ColResumoReceita {
    static constexpr double receita = 0, fonte = 24, descricao = 36, valores = 155, largura = 20;
};

bool zerosReceita(const QString& s)
{
    return s.count(QLatin1Char('0')) == s.size();
}

} // namespace

// The tests run from the broadest level to the narrowest, and the order matters because a category
// code would also satisfy the later ones. "1000000000" gives "1" in pair 2, "1700000000" gives
// "1.7" in pair 1, and "1710000000" gives "1.7.1" in pair 0, all bold. "1711501101" reaches the
// last return as "1.7.1.1.50.1.1.01", not bold.
NivelReceita nivelReceitaAnexoII(const QString& codigo)
{
    // Padding or cutting to exactly ten characters keeps each position read below in range: "17"
    // becomes "1700000000". An empty code becomes ten zeros and is classed as a category.
    const QString c = codigo.trimmed().leftJustified(10, QLatin1Char('0'), true);
    auto d = [&](int i) { return c.at(i - 1); }; // c1 .. c10
    if (zerosReceita(c.mid(1)))
        return {c.left(1), 2, true};
    if (zerosReceita(c.mid(2)))
        return {QString(d(1)) + u'.' + d(2), 1, true};
    if (zerosReceita(c.mid(3)))
        return {QString(d(1)) + u'.' + d(2) + u'.' + d(3), 0, true};
    return {QString(d(1)) + u'.' + d(2) + u'.' + d(3) + u'.' + d(4) + u'.' + c.mid(4, 2) + u'.' + d(7) + u'.' + d(8) +
                u'.' + c.mid(8, 2),
            0, false};
}

TQr_Rel_Resumo_Geral_da_Receita_AnexoII::TQr_Rel_Resumo_Geral_da_Receita_AnexoII()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Rel_Resumo_Geral_da_Receita_AnexoII");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 14;
    columnHeader.frame(0, 0, w, 14);
    columnHeader.text(ColResumoReceita::receita + 1, 8, 22, 4, QStringLiteral("Receita"), cab);
    columnHeader.text(ColResumoReceita::fonte, 8, 12, 4, QStringLiteral("Fonte"), cab);
    columnHeader.text(ColResumoReceita::descricao, 8, 100, 4, QStringLiteral("Descrição da Receita"), cab);
    columnHeader.text(ColResumoReceita::valores, 0.5, 6 * ColResumoReceita::largura, 4, QStringLiteral("VALORES R$"),
                      cab, Qt::AlignHCenter);
    // The order must match NivelReceita::par, since the detail callback uses that number to choose
    // the columns under these headings.
    const char* pares[3] = {"Espécie e Detalhe", "Origem", "Categoria Econômica"};
    for (int p = 0; p < 3; ++p) {
        const double x = ColResumoReceita::valores + 2 * p * ColResumoReceita::largura;
        columnHeader.text(x, 4.5, 2 * ColResumoReceita::largura, 4, QString::fromUtf8(pares[p]), cab, Qt::AlignHCenter);
        columnHeader.text(x, 9, ColResumoReceita::largura, 4, QStringLiteral("Receita"), cab, Qt::AlignRight);
        columnHeader.text(x + ColResumoReceita::largura, 9, ColResumoReceita::largura, 4, QStringLiteral("Dedução"),
                          cab, Qt::AlignRight);
    }

    Group& g = addGroup([](const Row& r) { return r[QStringLiteral("CODIGO")].asString().left(1); });
    g.repeatHeader = true;
    g.header.name = QStringLiteral("GroupHeaderBand1");
    g.header.height = 6;
    grupo = &g.header.text(0, 1, 120, 4.5, {}, sans(8, true));
    g.header.beforePrint = [this](Band&) {
        const QString c = row()[QStringLiteral("CODIGO")].asString().left(1);
        if (c == QLatin1String("1"))
            legendaGrupo_ = QStringLiteral("Receitas Correntes");
        else if (c == QLatin1String("2"))
            legendaGrupo_ = QStringLiteral("Receitas de Capital");
        else if (c == QLatin1String("7"))
            legendaGrupo_ = QStringLiteral("Intra-Orçamentárias Correntes");
        else if (c == QLatin1String("9"))
            legendaGrupo_ = QStringLiteral("Receitas de Dedução");
        grupo->text = legendaGrupo_; // another digit keeps the caption before it
    };
    g.footer.name = QStringLiteral("GroupFooterBand1");
    g.footer.height = 6;
    g.footer.text(ColResumoReceita::descricao, 1, w - ColResumoReceita::descricao - ColResumoReceita::largura * 2, 4,
                  QStringLiteral("Total da Categoria Econômica (receitas - deduções)   R$"), sans(7, true),
                  Qt::AlignRight);
    g.footer.expression(
        w - 2 * ColResumoReceita::largura, 1, 2 * ColResumoReceita::largura, 4, [this] { return totalGrupo_.format(); },
        sans(7, true), Qt::AlignRight);
    // The next category starts from zero; totalGeral_ is left alone because it spans all
    // categories.
    g.footer.afterPrint = [this](Band&) { totalGrupo_ = {}; };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    // Created empty, because the text is set row by row in beforePrint.
    Element& codigo = detail.text(ColResumoReceita::receita, 0.3, ColResumoReceita::fonte - 1, 4, {}, sans(6.5));
    detail.field(ColResumoReceita::fonte, 0.3, ColResumoReceita::descricao - ColResumoReceita::fonte - 1, 4,
                 QStringLiteral("FONTE"), {}, sans(6.5));
    Element& descricao = detail.text(ColResumoReceita::descricao, 0.3,
                                     ColResumoReceita::valores - ColResumoReceita::descricao - 1, 4, {}, sans(6.5));
    // The elements whose weight follows the level: code, description and, from the loop below, the
    // six amounts. The source field is left out, so its font does not change. The pointers must
    // stay valid for as long as the report prints.
    destacados_ = {&codigo, &descricao};
    for (int i = 0; i < 6; ++i) {
        valores_[size_t(i)] = &detail.text(ColResumoReceita::valores + i * ColResumoReceita::largura, 0.3,
                                           ColResumoReceita::largura, 4, {}, sans(6.5), Qt::AlignRight);
        destacados_.push_back(valores_[size_t(i)]);
    }
    // The two elements are captured as pointers by value, since the constructor's local references
    // are gone when this runs.
    detail.beforePrint = [this, cod = &codigo, desc = &descricao](Band&) {
        // The same six elements serve each row, so without clearing them a row in pair 1 would
        // still show the amounts an earlier row left in pair 2.
        for (Element* e : valores_)
            e->text.clear();
        const NivelReceita n = nivelReceitaAnexoII(row()[QStringLiteral("CODIGO")].asString());
        cod->text = n.codigo;
        const db::Value d = row()[QStringLiteral("DESCR")];
        desc->text = d.isNull() ? QStringLiteral("Sem Descrição de Tabelas") : d.asString().trimmed();
        const Currency receita = row().currency(QStringLiteral("VALORANO1PPA"));
        const Currency deducao = row().currency(QStringLiteral("VALORANO1PPA_RED"));
        // Pair 1 fills elements 2 and 3, at 155 + 2 * 20 = 195 and 215.
        valores_[size_t(2 * n.par)]->text = receita.format();
        valores_[size_t(2 * n.par + 1)]->text = deducao.format();
        DestacarLinha(n.negrito);
        // A category code typed as a revenue of its own also has a row per source: the total row counts it.
        const QString fonte = row()[QStringLiteral("FONTE")].asString().trimmed();
        if (n.categoria() && (fonte.isEmpty() || fonte == QLatin1String("---"))) {
            // The deduction is added, so the total is net when it is stored as a negative: 1000
            // and -150 add 850. Lower levels are skipped because their amounts would repeat the
            // category's.
            totalGrupo_ += receita + deducao;
            totalGeral_ += receita + deducao;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColResumoReceita::descricao, 1.5, w - ColResumoReceita::descricao - ColResumoReceita::largura * 2, 4,
                 QStringLiteral("Total da Lei Orçamentária (receitas - deduções)         R$"), sans(7, true),
                 Qt::AlignRight);
    summary.expression(
        w - 2 * ColResumoReceita::largura, 1.5, 2 * ColResumoReceita::largura, 4,
        [this] { return totalGeral_.format(); }, sans(7, true), Qt::AlignRight);
}

// Writes the flag in both directions, because the elements persist between rows and a bold
// category would otherwise leave the next detailed code bold.
void TQr_Rel_Resumo_Geral_da_Receita_AnexoII::DestacarLinha(bool negrito)
{
    for (Element* e : destacados_)
        e->font.bold = negrito;
}

// Without this, another run would start from the previous general total, and an unrecognised first
// category would inherit the last caption.
void TQr_Rel_Resumo_Geral_da_Receita_AnexoII::reportStart()
{
    totalGrupo_ = {};
    totalGeral_ = {};
    legendaGrupo_.clear();
}

} // namespace tavrin
