#include "planning/relatorios/TQr_Rel_Resumo_Eixo_Estrategico.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

} // namespace

TQr_Rel_Resumo_Eixo_Estrategico::TQr_Rel_Resumo_Eixo_Estrategico(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_Eixo_Estrategico"), titulo + QStringLiteral(" - Periodo: "), true,
                PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(17, 1, 60, 4, QStringLiteral("Eixo de Integração"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    detail.height = 9;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO"); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return texto(row(), "DESCRICAO"); }, kLinha);
    detail.expression(
        17, 4.8, xValores() - 18, 4, [this] { return QStringLiteral("Objetivo: ") + texto(row(), "OBJETIVO"); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("ANO"); }, kLinha);
    detail.beforePrint = [this](Band&) { somar(total_, valoresLinha("ANO")); };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(17, 1.5, xValores() - 18, 4, QStringLiteral("Total Geral R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

} // namespace tavrin
