/*
 * Adapts the base balance to one line per NDESP key, passing it ehCategoria as the row test and
 * filling in code and description.
 */
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN.h"

#include "reports/execucao/ConsolidacoesSistn.h"

namespace tavrin {

TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN::
    TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN(bool restos)
    : BalancoOrcamentarioSistn(restos, QStringLiteral("Nat. Desp."), {},
                               [](const report::Row& r) { return ehCategoria(r.text(QStringLiteral("NDESP"))); })
{
    documentName = QStringLiteral("TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN");
    // Assigning beforePrint replaces the base's handler, so it is kept by value and run first; the
    // texts set afterwards are the ones that stay.
    auto anterior = detail.beforePrint;
    detail.beforePrint = [this, anterior](report::Band& b) {
        anterior(b);
        const QString ndesp = row().text(QStringLiteral("NDESP"));
        codigo->text = ndesp;
        descricao->text = QString(recuoNatureza(ndesp), QLatin1Char(' ')) + row().text(QStringLiteral("DESC0"));
    };
}

} // namespace tavrin
