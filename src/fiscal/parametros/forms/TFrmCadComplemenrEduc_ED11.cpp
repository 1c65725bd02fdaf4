#include "fiscal/parametros/forms/TFrmCadComplemenrEduc_ED11.h"

namespace tavrin {

TFrmCadComplemenrEduc_ED11::TFrmCadComplemenrEduc_ED11(QWidget* parent)
    : JanelaComplementoReoRgf(QStringLiteral("TFrmCadComplemenrEduc_ED11"),
                              QStringLiteral("Cadastros Complementares da Educação"), QStringLiteral("UO_EDUCACAO"),
                              parent)
{
    montar(QStringLiteral("Educação"), linhasEducacaoED11(edicao().texto(QStringLiteral("ANO_ANTERIOR"))));
}

} // namespace tavrin
