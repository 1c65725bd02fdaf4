#include "fiscal/parametros/forms/TFrmCadComplemenrPrevPropria.h"

namespace tavrin {

TFrmCadComplemenrPrevPropria::TFrmCadComplemenrPrevPropria(QWidget* parent)
    : JanelaComplementoReoRgf(QStringLiteral("TFrmCadComplemenrPrevPropria"), QStringLiteral("Dados Complementares"),
                              QStringLiteral("ORGAORPPS"), parent)
{
    montar(QStringLiteral("Previdência Própria"), linhasPrevidencia());
}

} // namespace tavrin
