#pragma once
// "Importarção do Movimento de Conciliação Bancária": the pending items of
// the previous competência of the work group on the left, those to copy
// into the active competência on the right (transportarItensConciliacao).
#include "kit/forms/Janela.h"

class QTreeWidget;

namespace tavrin {

class TFrmImportacaoConciliacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmImportacaoConciliacao(QWidget* parent = nullptr);

    // The lists: one item per line, its columns "Código", "Conta", "Cheque", "Valor R$".
    QTreeWidget* esquerda() const { return esquerda_; }
    QTreeWidget* direita() const { return direita_; }
    void importar();

private:
    void carregar();
    static void mover(QTreeWidget* de, QTreeWidget* para, bool todas);
    QTreeWidget *esquerda_, *direita_;
};

} // namespace tavrin
