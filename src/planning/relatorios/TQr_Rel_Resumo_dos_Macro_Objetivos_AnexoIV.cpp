#include "planning/relatorios/TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

} // namespace

TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV::TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV()
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV"),
                QStringLiteral("Anexo IV - Resumo dos Macro Objetivos PPA - Periodo: "), true, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(21, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    detail.height = 4.5;
    detail.expression(
        0, 0.3, 20, 4, [this] { return texto(row(), "CODIGO").left(6); }, kLinha);
    detail.expression(
        21, 0.3, xValores() - 22, 4, [this] { return descricaoOu(row(), "DESCR_MACRO", kMsgMacroobjetivoProgramas); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VALOR", "PPA"); }, kLinha);
    detail.beforePrint = [this](Band&) { somar(total_, valoresLinha("VALOR", "PPA")); };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(21, 1.5, xValores() - 22, 4, QStringLiteral("Total Geral R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

} // namespace tavrin
