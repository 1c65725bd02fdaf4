#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Anexo.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

} // namespace

TQr_Rel_Despesa_Funcao_Anexo::TQr_Rel_Despesa_Funcao_Anexo()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Funcao_Anexo"),
                QStringLiteral("Anexo V - Resumo das Ações Por Função PPA - Periodo: "), true, PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Função"), kCab);
    columnHeader.text(17, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    detail.height = 4.5;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").left(2); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return descricaoOu(row(), "DESCR_FUNCAO", kDescCodigoNaoCadastrado); },
        kLinha);
    // A function missing from the registry shows no amounts and adds nothing.
    colunasValores(
        detail, 0.3, [this] { return cadastrado(row(), "DESCR_FUNCAO") ? valoresLinha("VALOR", "PPA") : Valores{}; },
        kLinha);
    detail.beforePrint = [this](Band&) {
        if (cadastrado(row(), "DESCR_FUNCAO"))
            somar(total_, valoresLinha("VALOR", "PPA"));
    };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(17, 1.5, xValores() - 18, 4, QStringLiteral("Total Geral   R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

} // namespace tavrin
