/*
 * Prints one line per expense element with four amounts: committed and paid, each for the month
 * and up to it. The constructor creates empty text elements and keeps pointers to them; the detail
 * hook fills them from the current row and adds the same amounts to total_, which the summary
 * prints. reportStart must run before the first row, since it clears the totals and loads the
 * descriptions the hook looks up.
 */
#include "statements/orcamento/TQr_Emi_ConsolidadoSegundoNaturezaEconomica.h"

#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

using namespace report;

namespace {

// Column positions shared by heading, detail and summary; the four amounts run from 106 to 106 + 4
// * 21 = 190.
struct ColConsolidado {
    static constexpr double codigo = 0, descricao = 24, valores = 106, largura = 21;
};

} // namespace

// Keeps the first ten characters after trimming. A shorter code does not fail but leaves its
// missing parts empty, so "3390" becomes "3390...".
QString codigoElementoAnexoXIX(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return c.left(4) + u'.' + c.mid(4, 2) + u'.' + c.mid(6, 2) + u'.' + c.mid(8, 2);
}

TQr_Emi_ConsolidadoSegundoNaturezaEconomica::TQr_Emi_ConsolidadoSegundoNaturezaEconomica(db::Database& banco)
    : FramedReport(HeaderVariant::Subtitle), banco_(banco)
{
    documentName = QStringLiteral("TQr_Emi_ConsolidadoSegundoNaturezaEconomica");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(ColConsolidado::codigo + 1, 5, ColConsolidado::descricao - 2, 4, QStringLiteral("Nat. Desp."),
                      cab);
    columnHeader.text(ColConsolidado::descricao, 5, ColConsolidado::valores - ColConsolidado::descricao, 4,
                      QStringLiteral("Descrição"), cab);
    columnHeader.text(ColConsolidado::valores, 1, 2 * ColConsolidado::largura, 4, QStringLiteral("DESPESA EMPENHADA"),
                      cab, Qt::AlignHCenter);
    columnHeader.text(ColConsolidado::valores + 2 * ColConsolidado::largura, 1, 2 * ColConsolidado::largura, 4,
                      QStringLiteral("DESPESA PAGA"), cab, Qt::AlignHCenter);
    // Even columns are the month and odd ones the running amount, matching the order of the values
    // filled in below.
    for (int i = 0; i < 4; ++i)
        columnHeader.text(ColConsolidado::valores + i * ColConsolidado::largura, 5, ColConsolidado::largura, 4,
                          i % 2 == 0 ? QStringLiteral("No Mês") : QStringLiteral("Até o Mês"), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.2;
    Element* codigo = &detail.text(ColConsolidado::codigo, 0.2, ColConsolidado::descricao - 1, 4, {}, sans(7));
    Element* descricao = &detail.text(ColConsolidado::descricao, 0.2,
                                      ColConsolidado::valores - ColConsolidado::descricao - 1, 4, {}, sans(7));
    std::array<Element*, 4> valores{};
    for (size_t i = 0; i < 4; ++i)
        valores[i] = &detail.text(ColConsolidado::valores + double(i) * ColConsolidado::largura, 0.2,
                                  ColConsolidado::largura, 4, {}, sans(7), Qt::AlignRight);
    // The captured pointers refer to elements of this same band, so they must not be removed while
    // the hook is in use. Every text is set again for each row, which leaves nothing over from the
    // row before.
    detail.beforePrint = [this, codigo, descricao, valores](Band&) {
        const Row& r = row();
        const QString c = r.text(QStringLiteral("CODIGO")).trimmed();
        codigo->text = codigoElementoAnexoXIX(c);
        // Looks up the trimmed code without dots. A code missing from the registry prints the
        // request to register it in place of a description.
        descricao->text = naturezas_.value(c, kSemElementoDespesa);
        const Currency empMes = r.currency(QStringLiteral("VLEMPMES"));
        const Currency pgMes = r.currency(QStringLiteral("VLPGMES"));
        // The "até o mês" columns are the month plus the stored ATEMES amount: 100 in the month
        // and 400 in VLEMPATEMES print as 100 and 500.
        const std::array<Currency, 4> v{empMes, empMes + r.currency(QStringLiteral("VLEMPATEMES")), pgMes,
                                        pgMes + r.currency(QStringLiteral("VLPGATEMES"))};
        // Printing and adding use the same values, so each total agrees with the lines above it.
        for (size_t i = 0; i < 4; ++i) {
            valores[i]->text = v[i].format(kMoedaTotalLOA);
            total_[i] += v[i];
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColConsolidado::descricao, 1.5, ColConsolidado::valores - ColConsolidado::descricao - 1, 4,
                 QStringLiteral("Total - R$"), cab, Qt::AlignRight);
    // Reads total_ only when evaluated, after the detail hook has added the rows.
    for (int i = 0; i < 4; ++i)
        summary.expression(
            ColConsolidado::valores + i * ColConsolidado::largura, 1.5, ColConsolidado::largura, 4,
            [this, i] { return total_[size_t(i)].format(kMoedaTotalLOA); }, cab, Qt::AlignRight);
    frame.addSignatureBlock(summary, 10);
}

// Without the reset a second run of the same report would add to the totals of the first. The
// registry is read anew at each start, so the database passed to the constructor has to outlive
// the report.
void TQr_Emi_ConsolidadoSegundoNaturezaEconomica::reportStart()
{
    total_ = {};
    naturezas_ = descricoesRegistroLOA(banco_, RegistroLOA::Natureza);
}

} // namespace tavrin
