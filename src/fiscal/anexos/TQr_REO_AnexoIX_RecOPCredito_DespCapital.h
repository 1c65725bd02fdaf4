#pragma once
// The print of RREO Anexo IX, A4 portrait: the credit-operation revenue,
// the capital expense and the golden-rule result, in the edition's columns
// (TQr_REO_AnexoIX_RecOPCredito_DespCapital for 2018, ..._9ED after), then
// the system line, the note from F5 and the signatures. The amounts come
// computed (calcularAnexoIX) and print the same in every pass.
//
//   const EdicaoAnexoIX& e = edicaoAnexoIX(ano);
//   TQr_REO_AnexoIX_RecOPCredito_DespCapital rel(banco, e, calcularAnexoIX(banco, e, entrada));
#include "fiscal/anexos/AnexoIX_OperacoesCredito.h"
#include "fiscal/anexos/MolduraFiscal.h"

namespace tavrin {

class TQr_REO_AnexoIX_RecOPCredito_DespCapital : public LayoutFiscal {
public:
    TQr_REO_AnexoIX_RecOPCredito_DespCapital(db::Database& banco, const EdicaoAnexoIX& edicao,
                                             const ValoresAnexoIX& valores);

    const ValoresAnexoIX& valores() const { return valores_; }

private:
    ValoresAnexoIX valores_;
};

} // namespace tavrin
