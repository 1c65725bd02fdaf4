/*
 * Adapts the base balance to função and subfunção lines, told apart by the row's TIPO.
 */
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN.h"

namespace tavrin {

namespace {

// Serves both as the test given to the base and as the choice of code in the detail, so the two
// agree.
bool linhaFuncao(const report::Row& r)
{
    return r.text(QStringLiteral("TIPO")) == QLatin1String("0001");
}

} // namespace

TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN::
    TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN(bool restos)
    : BalancoOrcamentarioSistn(restos, QStringLiteral("Função"), QStringLiteral("Sub função"), linhaFuncao)
{
    documentName = QStringLiteral("TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN");
    codigo->font = report::sans(6.5, true);
    // The base's handler is kept and called first, as the assignment below would otherwise drop
    // it.
    auto anterior = detail.beforePrint;
    detail.beforePrint = [this, anterior](report::Band& b) {
        anterior(b);
        codigo->text = linhaFuncao(row()) ? row().text(QStringLiteral("FUNCAO"))
                                          : QStringLiteral("  ") + row().text(QStringLiteral("SUBFUNCAO"));
        descricao->text = row().text(QStringLiteral("DESC0"));
    };
}

} // namespace tavrin
