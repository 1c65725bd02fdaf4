#pragma once
// "CONFERÊNCIA DE CONTRATOS DE FORNECEDORES NACIONAIS À LIQUIDAR": the
// operator's TBREL01 rows of code '267' (GerarConferenciaContratosALiquidar,
// statements area), commitments of the year first, then restos a pagar,
// each group with its total and the grand total. A4 portrait; the second
// line is the caller's subtitle ("(UG ...)").
//
//   TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid rel;
//   rel.setRows(consultaContratosALiquidar(banco, cpf));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"

#include <memory>

namespace tavrin {

inline const QString kTituloContratosALiquidar =
    QStringLiteral("CONFERÊNCIA DE CONTRATOS DE FORNECEDORES NACIONAIS À LIQUIDAR");

// The rows of rel '267' of the operator, by TIPO, then by commitment number
// (and exercise, for the restos).
std::shared_ptr<report::MemoryRowSource> consultaContratosALiquidar(db::Database& banco, const QString& operador);

class TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid : public report::FramedReport {
public:
    TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid();
    Currency totalImpresso() const { return impresso_; }

private:
    void reportStart() override { exercicio_ = restos_ = {}; }
    Currency exercicio_, restos_, impresso_;
};

} // namespace tavrin
