#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPS.h"

namespace tavrin {

using namespace report;

TQr_Emi_Rel_ConsolidadoSIOPS::TQr_Emi_Rel_ConsolidadoSIOPS()
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsolidadoSIOPS");
    montarOrgao();
    // The natureza line, from the natureza row that heads its rows.
    Group& g = addGroup(QStringLiteral("NDESP"));
    g.header.name = QStringLiteral("QRGroup2");
    g.header.height = 5;
    const Font b = sans(6.5, true);
    Element* natureza = &g.header.text(Col::codigo, 0.5, Col::valores - 20, 4, {}, b);
    g.header.text(Col::valores - 18, 0.5, 17, 4, QStringLiteral("Total R$"), b, Qt::AlignRight);
    const auto valores = valoresNaBanda(g.header, 0.5, b);
    g.header.beforePrint = [this, natureza, valores](Band&) {
        natureza->text =
            row().text(QStringLiteral("NDESP")) + QStringLiteral(" - ") + row().text(QStringLiteral("D_NDESP"));
        escrever(valores, figuras());
    };
    g.footer.enabled = false;
    montarDetalheEResumo();
}

} // namespace tavrin
