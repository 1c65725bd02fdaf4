#include "fiscal/parametros/forms/TFrmCadComplemenrEduc.h"

namespace tavrin {

TFrmCadComplemenrEduc::TFrmCadComplemenrEduc(QWidget* parent)
    : JanelaComplementoReoRgf(QStringLiteral("TFrmCadComplemenrEduc"),
                              QStringLiteral("Cadastros Complementares da Educação"), QStringLiteral("UO_EDUCACAO"),
                              parent)
{
    montar(QStringLiteral("Educação"),
           linhasEducacao(edicao().texto(QStringLiteral("ANO_ATUA")), edicao().texto(QStringLiteral("ANO_ANTERIOR"))));
}

} // namespace tavrin
