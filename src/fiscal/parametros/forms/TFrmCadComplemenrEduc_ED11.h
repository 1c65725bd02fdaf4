#pragma once
// Education amounts of the MDE and FUNDEB statements from exercise 2021.
#include "fiscal/parametros/forms/JanelaComplementoReoRgf.h"

namespace tavrin {

class TFrmCadComplemenrEduc_ED11 : public JanelaComplementoReoRgf {
    Q_OBJECT
public:
    explicit TFrmCadComplemenrEduc_ED11(QWidget* parent = nullptr);
};

} // namespace tavrin
