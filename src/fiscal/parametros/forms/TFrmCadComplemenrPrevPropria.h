#pragma once
// The pension (RGPS and RPPS) amounts and the organ of the own pension scheme.
#include "fiscal/parametros/forms/JanelaComplementoReoRgf.h"

namespace tavrin {

class TFrmCadComplemenrPrevPropria : public JanelaComplementoReoRgf {
    Q_OBJECT
public:
    explicit TFrmCadComplemenrPrevPropria(QWidget* parent = nullptr);
};

} // namespace tavrin
