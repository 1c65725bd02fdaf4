#pragma once
// The commitments to pay grouped by creditor: the layout of
// TQr_Emi_RelacaoDosEmpenhosAPagar with the creditor line as group header
// and the órgão in the detail. Its rows come ordered by FORNECEDOR first.
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagar.h"

namespace tavrin {

class TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor : public TQr_Emi_RelacaoDosEmpenhosAPagar {
public:
    TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor(bool historico, bool incluirPagos)
        : TQr_Emi_RelacaoDosEmpenhosAPagar(historico, incluirPagos, Agrupamento::Fornecedor)
    {
        documentName = QStringLiteral("TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor");
    }
};

} // namespace tavrin
