#pragma once
// The print of RREO Anexo XI, A4 landscape: the asset-sale revenue by kind
// of asset, its application in capital expense by group, the balance left
// to apply (previous year, current year, now), then the system line, the
// note and the signatures. The amounts come computed (calcularAnexoXI).
//
//   TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos rel(banco, "2021", calcularAnexoXI(banco, entrada, parametros));
#include "fiscal/anexos/AnexoXI_AlienacaoAtivos.h"
#include "fiscal/anexos/MolduraFiscal.h"

namespace tavrin {

class TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos : public LayoutFiscal {
public:
    // `ano`: the exercise (AnoExercicio), over column (j); the year before over (i).
    TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos(db::Database& banco, const QString& ano,
                                                         const ValoresAnexoXI& valores);

    const ValoresAnexoXI& valores() const { return valores_; }

private:
    ValoresAnexoXI valores_;
};

} // namespace tavrin
