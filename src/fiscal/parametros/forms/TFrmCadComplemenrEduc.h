#pragma once
// Education amounts of the MDE and FUNDEB statements up to exercise 2020.
#include "fiscal/parametros/forms/JanelaComplementoReoRgf.h"

namespace tavrin {

class TFrmCadComplemenrEduc : public JanelaComplementoReoRgf {
    Q_OBJECT
public:
    explicit TFrmCadComplemenrEduc(QWidget* parent = nullptr);
};

} // namespace tavrin
