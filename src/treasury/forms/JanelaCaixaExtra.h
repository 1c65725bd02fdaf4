#pragma once
// What the extra-budget receipt and expense windows share: the common
// fields and the extra-budget account, the operator of their saves, the
// bulk reversal "&Incluir" opens in reversal mode, and what leaving the
// extra-budget account fills in (the history and creditor of its last
// movement of the same kind).
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/forms/JanelaCaixa.h"

namespace tavrin {

class JanelaCaixaExtra : public JanelaCaixa {
    Q_OBJECT
protected:
    // `rd`: 1 receipts, 2 expenses.
    JanelaCaixaExtra(ConfiguracaoJanelaCaixa cfg, int rd, QWidget* parent);

    bool incluirEstorno() override;
    OperadorExtra operador() const;
    // Leaving the extra-budget account: shows it in "Controle*" and fills the
    // history and creditor. False when there is nothing to do (no account
    // typed, or the list is showing).
    bool aoSairDaChave();

    CamposCaixa c_;
    EditCodigo* chave_ = nullptr; // the extra-budget account
private:
    int rd_;
};

} // namespace tavrin
