#pragma once
// "Dívida Flutuante de Restos a Pagar": the house registry window over the
// floating-debt register (list, search by year, maintenance tab) with its
// import button. Opened by the annual run before Anexo 17, and by its class
// name.
#include "registries/forms/RegistryForm.h"

namespace tavrin {

class TFrmPrincipal;

class TFrmDividaRP : public RegistryForm {
    Q_OBJECT
public:
    explicit TFrmDividaRP(QWidget* parent = nullptr);
};

// Shows the register modally over `dono`.
void exibirDividaRP(QWidget* dono);
// The window by its class name, in the main window and in the execution screen.
void registrarJanelasDividaRP(TFrmPrincipal& principal);

} // namespace tavrin
