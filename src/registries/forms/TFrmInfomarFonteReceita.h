#pragma once
// "Fontes para Receita": one source and its percentage for the revenue
// being edited, posted into the registry's split (saved with the revenue).
#include "kit/forms/Janela.h"

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class Registry;

class TFrmInfomarFonteReceita : public JanelaModal {
    Q_OBJECT
public:
    TFrmInfomarFonteReceita(Registry& receita, QWidget* parent = nullptr);

    ComboLookup* fonte() const { return fonte_; }
    EditDinheiro* percentual() const { return percentual_; }
    void gravar();

private:
    Registry& receita_;
    ComboLookup* fonte_;
    EditDinheiro* percentual_;
};

} // namespace tavrin
