/*
 * Prints the summary of expense by nature, one line per code, with the amount in the column of the
 * code's level. nivelDespesaAnexoII works out from the code alone how the line looks, and the
 * detail band applies the answer to its elements. The listing mixes levels, so a category's amount
 * comes back in the lines below it; for that reason only category rows feed the group and grand
 * totals. The group footer clears its own sum after printing, and reportStart clears both.
 */
#include "planning/relatorios/TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII.h"

namespace tavrin {

using namespace report;

namespace {

// The three amount columns start at 130, 150 and 170: column i stands at valores + i * largura.
struct ColResumoDespesa {
    static constexpr double codigo = 0, descricao = 28, valores = 130, largura = 20;
};

// An empty string also passes, since 0 equals 0. The callers below pass tails of a ten-character
// code, which are never empty.
bool zerosDespesa(const QString& s)
{
    return s.count(QLatin1Char('0')) == s.size();
}

} // namespace

NivelDespesa nivelDespesaAnexoII(const QString& ndesp)
{
    // Short codes are filled with zeros on the right and longer ones cut to ten characters: "31"
    // becomes "3100000000" and prints as "3.1" in column 1. An empty code becomes ten zeros and
    // comes out as category "0".
    const QString c = ndesp.trimmed().leftJustified(10, QLatin1Char('0'), true);
    const QString c1 = c.left(1), c2 = c.mid(1, 1), c34 = c.mid(2, 2), c56 = c.mid(4, 2), c78 = c.mid(6, 2),
                  c910 = c.mid(8, 2);
    if (zerosDespesa(c.mid(1)))
        return {c1, 0, 2, true};
    if (zerosDespesa(c.mid(2)))
        return {c1 + u'.' + c2, 3, 1, true};
    if (zerosDespesa(c.mid(4)))
        return {c1 + u'.' + c2 + u'.' + c34, 6, 0, true};
    if (zerosDespesa(c.mid(6)))
        return {c1 + u'.' + c2 + u'.' + c34 + u'.' + c56, 9, 0, false};
    if (c910 == QLatin1String("00"))
        return {c1 + u'.' + c2 + u'.' + c34 + u'.' + c56 + u'.' + c78, 12, 0, false};
    return {c1 + u'.' + c2 + u'.' + c34 + u'.' + c56 + u'.' + c78 + u'.' + c910, 15, 0, false};
}

TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII::TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII()
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 13;
    columnHeader.frame(0, 0, w, 13);
    columnHeader.text(ColResumoDespesa::codigo + 1, 6, 26, 4, QStringLiteral("Código"), cab);
    columnHeader.text(ColResumoDespesa::descricao, 6, 100, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(ColResumoDespesa::valores, 0.5, 3 * ColResumoDespesa::largura, 4,
                      QStringLiteral("V A L O R   R$"), cab, Qt::AlignHCenter);
    columnHeader.text(ColResumoDespesa::valores, 4.5, ColResumoDespesa::largura, 4, QStringLiteral("Modalidade e/ou"),
                      cab, Qt::AlignRight);
    columnHeader.text(ColResumoDespesa::valores, 8.5, ColResumoDespesa::largura, 4, QStringLiteral("Elemento"), cab,
                      Qt::AlignRight);
    columnHeader.text(ColResumoDespesa::valores + ColResumoDespesa::largura, 6.5, ColResumoDespesa::largura, 4,
                      QStringLiteral("Natureza"), cab, Qt::AlignRight);
    columnHeader.text(ColResumoDespesa::valores + 2 * ColResumoDespesa::largura, 6.5, ColResumoDespesa::largura, 4,
                      QStringLiteral(" Categ.  Econ."), cab, Qt::AlignRight);

    // The first digit is the category, so a category's row and the rows of its lower levels fall
    // into one group.
    Group& g = addGroup([](const Row& r) { return r[QStringLiteral("NDESP")].asString().left(1); });
    g.repeatHeader = true;
    g.header.name = QStringLiteral("GroupHeaderBand1");
    g.header.height = 6;
    grupo = &g.header.text(0, 1, 120, 4.5, {}, sans(8, true));
    // The heading is worked out from the current row each time it prints, so a repeated header
    // names the right category. Codes starting with anything but 4, 7 or 9 read as current
    // expense.
    g.header.beforePrint = [this](Band&) {
        const QString c = row()[QStringLiteral("NDESP")].asString().left(1);
        grupo->text = c == QLatin1String("4")   ? QStringLiteral("Despesas de Capital")
                      : c == QLatin1String("7") ? QStringLiteral("Reservas Orçamentárias do R.P.P.S.")
                      : c == QLatin1String("9") ? QStringLiteral("Reserva de Contigência")
                                                : QStringLiteral("Despesas Correntes");
    };
    g.footer.name = QStringLiteral("GroupFooterBand1");
    g.footer.height = 6;
    g.footer.text(ColResumoDespesa::descricao, 1,
                  ColResumoDespesa::valores + ColResumoDespesa::largura - ColResumoDespesa::descricao, 4,
                  QStringLiteral("Total R$"), sans(7, true), Qt::AlignRight);
    g.footer.expression(
        ColResumoDespesa::valores + 2 * ColResumoDespesa::largura, 1, ColResumoDespesa::largura, 4,
        [this] { return totalGrupo_.format(); }, sans(7, true), Qt::AlignRight);
    g.footer.afterPrint = [this](Band&) { totalGrupo_ = {}; };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    Element* codigo = &detail.text(ColResumoDespesa::codigo, 0.3, ColResumoDespesa::descricao - 1, 4, {}, sans(7));
    // The indentation is made of blanks, so this column uses a fixed-width font, in which each
    // blank moves the text by the same distance.
    Element* descricao = &detail.text(ColResumoDespesa::descricao, 0.3,
                                      ColResumoDespesa::valores - ColResumoDespesa::descricao - 1, 4, {}, mono(7));
    // The index of each element is the value of NivelDespesa::coluna, which the detail callback
    // uses directly as a subscript.
    for (int i = 0; i < 3; ++i)
        valores_[size_t(i)] = &detail.text(ColResumoDespesa::valores + i * ColResumoDespesa::largura, 0.3,
                                           ColResumoDespesa::largura, 4, {}, sans(7), Qt::AlignRight);
    detail.beforePrint = [this, codigo, descricao](Band&) {
        // Each row fills just one of the three columns, so the other two must be emptied of what
        // earlier rows left there.
        for (Element* e : valores_)
            e->text.clear();
        const NivelDespesa n = nivelDespesaAnexoII(row()[QStringLiteral("NDESP")].asString());
        const db::Value d = row()[QStringLiteral("DESCR")];
        codigo->text = n.codigo;
        // A nature without a description gets a fixed text in its place; the line still prints,
        // and its amount counts like any other.
        descricao->text = QString(n.recuo, QLatin1Char(' ')) +
                          (d.isNull() ? QStringLiteral("Sem Descrição em Tabelas") : d.asString().trimmed());
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        valores_[size_t(n.coluna)]->text = v.format();
        // Bold is set on each row, on or off, because the elements are reused and would otherwise
        // stay bold after a category line.
        for (Element* e : {codigo, descricao, valores_[0], valores_[1], valores_[2]})
            e->font.bold = n.negrito;
        // With rows "3", "3.1" and "3.1.90" of 100 each, the total is 100 and not 300. The totals
        // thus depend on the listing having a row for the category itself; lower levels alone
        // leave them at zero.
        if (n.categoria()) {
            totalGrupo_ += v;
            totalGeral_ += v;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColResumoDespesa::descricao, 1.5,
                 ColResumoDespesa::valores + ColResumoDespesa::largura - ColResumoDespesa::descricao, 4,
                 QStringLiteral("Total Geral  R$"), sans(7, true), Qt::AlignRight);
    summary.expression(
        ColResumoDespesa::valores + 2 * ColResumoDespesa::largura, 1.5, ColResumoDespesa::largura, 4,
        [this] { return totalGeral_.format(); }, sans(7, true), Qt::AlignRight);
}

void TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII::reportStart()
{
    totalGrupo_ = {};
    totalGeral_ = {};
}

} // namespace tavrin
