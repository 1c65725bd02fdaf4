/*
 * Prints amounts by source of funds and adds up the columns while the rows print. The constructor
 * only lays out the bands and installs hooks that read members later. For each run reportStart
 * clears total_ and loads fontes_, the detail hook fills the cells and adds to total_, and the
 * summary then formats what has built up. Those steps depend on that order, since total_ is the
 * only link between the rows and the closing line.
 */
#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Fonte.h"

namespace tavrin {

using namespace report;

namespace {

struct ColConsolidadoFonte {
    static constexpr double codigo = 0, descricao = 16, valores = 106, largura = 21;
};

} // namespace

TQr_Rel_LOA_Consolidado_Fonte::TQr_Rel_LOA_Consolidado_Fonte(db::Database& banco, const QString& versaoFonte)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_Consolidado_Fonte"), false), versaoFonte_(versaoFonte)
{
    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(ColConsolidadoFonte::codigo + 1, 5, ColConsolidadoFonte::descricao - 2, 4,
                      QStringLiteral("Código"), cab);
    columnHeader.text(ColConsolidadoFonte::descricao, 5, ColConsolidadoFonte::valores - ColConsolidadoFonte::descricao,
                      4, QStringLiteral("Descrição"), cab);
    columnHeader.text(ColConsolidadoFonte::valores, 0.5, 4 * ColConsolidadoFonte::largura, 4,
                      QStringLiteral("V A L O R  R$"), cab, Qt::AlignHCenter);
    const char* const colunas[] = {"Projeto", "Atividade", "Especial", "Total"};
    for (int i = 0; i < 4; ++i)
        columnHeader.text(ColConsolidadoFonte::valores + i * ColConsolidadoFonte::largura, 5,
                          ColConsolidadoFonte::largura, 4, QString::fromLatin1(colunas[i]), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.field(ColConsolidadoFonte::codigo, 0.3, ColConsolidadoFonte::descricao - 1, 4, QStringLiteral("FONTE"), {},
                 sans(7));
    // The lookup runs when the line prints, because fontes_ is still empty while the constructor
    // runs. The code is trimmed first so that padding in the row doesn't defeat the match.
    detail.expression(
        ColConsolidadoFonte::descricao, 0.3, ColConsolidadoFonte::valores - ColConsolidadoFonte::descricao - 1, 4,
        [this] { return fontes_.value(row().text(QStringLiteral("FONTE")).trimmed()); }, sans(7));
    std::array<Element*, 4> valores{};
    for (size_t i = 0; i < 4; ++i)
        valores[i] = &detail.text(ColConsolidadoFonte::valores + double(i) * ColConsolidadoFonte::largura, 0.3,
                                  ColConsolidadoFonte::largura, 4, {}, sans(7), Qt::AlignRight);
    // Amounts of 100, 50 and 0 put 150 in the fourth cell and add 150 to total_[3], so the last
    // total stays the sum of the other three. Each call adds to total_, so the hook must run once
    // per printed row.
    detail.beforePrint = [this, valores](Band&) {
        Currency soma;
        for (size_t i = 0; i < 3; ++i) {
            const Currency v = row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
            valores[i]->text = v.format(kMoedaAnexoLOA);
            total_[i] += v;
            soma += v;
        }
        valores[3]->text = soma.format(kMoedaAnexoLOA);
        total_[3] += soma;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColConsolidadoFonte::descricao, 1.5, ColConsolidadoFonte::valores - ColConsolidadoFonte::descricao - 1,
                 4, QStringLiteral("Total R$"), cab, Qt::AlignRight);
    for (int i = 0; i < 4; ++i)
        summary.expression(
            ColConsolidadoFonte::valores + i * ColConsolidadoFonte::largura, 1.5, ColConsolidadoFonte::largura, 4,
            [this, i] { return total_[size_t(i)].format(kMoedaAnexoLOA); }, cab, Qt::AlignRight);
}

// Without the reset a second run of the same report object would add to the totals of the first.
void TQr_Rel_LOA_Consolidado_Fonte::reportStart()
{
    total_ = {};
    fontes_ = descricoesFonteLOA(banco_, versaoFonte_);
}

} // namespace tavrin
