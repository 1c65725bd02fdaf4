#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

} // namespace

TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV::TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV"),
                QStringLiteral("Anexo V - Resumo das Ações oor Função e Subfunção PPA - Periodo: "), true,
                PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 20, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(22, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    Group& g = addGroup([](const Row& r) { return texto(r, "CODIGO").left(2); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 20, 4, [this] { return texto(row(), "CODIGO").left(2); }, sans(8, true));
    g.header.expression(
        22, 1, w - 22, 4, [this] { return descricaoOu(row(), "DESCR_FUNCAO", kMsgCodigoNaoEncontrado); },
        sans(8, true));
    detail.height = 4.5;
    detail.expression(
        6, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").mid(2, 3); }, kLinha);
    detail.expression(
        22, 0.3, xValores() - 23, 4, [this] { return descricaoOu(row(), "DESCR_SUBFUNCAO", kMsgCodigoNaoEncontrado); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VALOR", "PPA"); }, kLinha);
    detail.beforePrint = [this](Band&) {
        somar(funcao_, valoresLinha("VALOR", "PPA"));
        somar(total_, valoresLinha("VALOR", "PPA"));
    };
    g.footer.height = 6;
    g.footer.text(22, 1, xValores() - 23, 4, QStringLiteral("Total da Função  R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 1, [this] { return funcao_; }, kTotal);
    g.footer.afterPrint = [this](Band&) { funcao_ = {}; };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(22, 1.5, xValores() - 23, 4, QStringLiteral("Total Geral    R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

} // namespace tavrin
