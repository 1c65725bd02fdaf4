/*
 * Prints the plan by organ, each on a new page, then by programme and action, with the amounts
 * starting at VL_ANO_0. Each action row is added straight to both the programme's and the organ's
 * sums, so the organ's total does not depend on when the programme's is cleared.
 */
#include "planning/relatorios/TQr_Rel_Orgao_Programa_Acao.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Rel_Orgao_Programa_Acao::TQr_Rel_Orgao_Programa_Acao(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Orgao_Programa_Acao"), titulo, false, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    // The organ is added before the programme, so it is the outer group and its total closes after
    // those of its programmes.
    Group& o = addGroup(QStringLiteral("ORGAO"));
    o.startNewPage = true;
    o.header.height = 6;
    o.header.expression(
        0, 1, w, 4,
        [this] {
            return QStringLiteral("Órgão: ") + texto(row(), "ORGAO") + QStringLiteral(" - ") +
                   texto(row(), "ORGAO_DESCR");
        },
        sans(8, true));
    Group& p = addGroup(QStringLiteral("PROGRAMA"));
    p.header.height = 6;
    p.header.expression(
        0, 1, xValores() - 1, 4,
        [this] {
            return QStringLiteral("Programa: ") + texto(row(), "PROGRAMA") + QStringLiteral(" - ") +
                   texto(row(), "PROG_DESCR");
        },
        kCab);
    legendasAnos(p.header, 1, kCab);

    detail.height = 4.5;
    detail.expression(
        4, 0.3, 15, 4, [this] { return texto(row(), "ACAO"); }, kLinha);
    detail.expression(
        20, 0.3, xValores() - 21, 4, [this] { return texto(row(), "ACAO_DESCR"); }, kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VL_ANO_0"); }, kLinha);
    // The sums read the same columns as the printed line, so the totals match the lines above
    // them; a change to one needs the same change in the other.
    detail.beforePrint = [this](Band&) {
        somar(programa_, valoresLinha("VL_ANO_0"));
        somar(orgao_, valoresLinha("VL_ANO_0"));
    };
    totaisGrupo(p.footer, 0, QStringLiteral("Total do Programa R$"), programa_);
    totaisGrupo(o.footer, 0, QStringLiteral("Total do Órgão R$"), orgao_, true);
}

} // namespace tavrin
