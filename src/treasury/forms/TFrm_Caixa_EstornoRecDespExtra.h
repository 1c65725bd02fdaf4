#pragma once
// "Estorno Extra Orçamentário": extra-budget receipts (lado 1) or expenses
// (lado 2) found by identifier or account, moved to the right list and
// reversed together with one date and one reason (gravarEstornosExtra).
#include "kit/forms/Janela.h"
#include "treasury/ExtraOrcamentaria.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace tavrin {

class EditMascara;

class TFrm_Caixa_EstornoRecDespExtra : public JanelaModal {
    Q_OBJECT
public:
    TFrm_Caixa_EstornoRecDespExtra(int lado, QWidget* parent = nullptr);

    void localizar();
    void mover(bool paraDireita, bool todas);
    void gravar();
    void cancelar();
    Currency total() const { return total_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    OperadorExtra operador() const;
    void mostrarTotal();

    int lado_;
    Currency total_;
    QLineEdit *identificador_, *codigoExtra_;
    QComboBox* competencia_;
    QListWidget *esquerda_, *direita_;
    QLabel* lbTotal_;
    EditMascara* data_;
    QPlainTextEdit* motivo_;
};

} // namespace tavrin
