#include "planning/relatorios/TQr_Rel_Orgao_Programa_Acao.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

} // namespace

TQr_Rel_Orgao_Programa_Acao::TQr_Rel_Orgao_Programa_Acao(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Orgao_Programa_Acao"), titulo, false, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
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
    detail.beforePrint = [this](Band&) {
        somar(programa_, valoresLinha("VL_ANO_0"));
        somar(orgao_, valoresLinha("VL_ANO_0"));
    };
    p.footer.height = 6;
    p.footer.text(0, 1, xValores() - 1, 4, QStringLiteral("Total do Programa R$"), kTotal, Qt::AlignRight);
    colunasValores(
        p.footer, 1, [this] { return programa_; }, kTotal);
    p.footer.afterPrint = [this](Band&) { programa_ = {}; };
    o.footer.height = 7;
    o.footer.line(0, 0.5, w, 0.5);
    o.footer.text(0, 1.5, xValores() - 1, 4, QStringLiteral("Total do Órgão R$"), kTotal, Qt::AlignRight);
    colunasValores(
        o.footer, 1.5, [this] { return orgao_; }, kTotal);
    o.footer.afterPrint = [this](Band&) { orgao_ = {}; };
}

} // namespace tavrin
