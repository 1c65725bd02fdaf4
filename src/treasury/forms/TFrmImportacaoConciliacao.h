#pragma once
// "Importarção do Movimento de Conciliação Bancária": the pending items of
// the previous competência of the work group on the left, those to copy
// into the active competência on the right (transportarItensConciliacao).
#include "kit/forms/Janela.h"

class QListWidget;

namespace tavrin {

class TFrmImportacaoConciliacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmImportacaoConciliacao(QWidget* parent = nullptr);

    QListWidget* esquerda() const { return esquerda_; }
    QListWidget* direita() const { return direita_; }
    void importar();

private:
    void carregar();
    static void mover(QListWidget* de, QListWidget* para, bool todas);
    QListWidget *esquerda_, *direita_;
};

} // namespace tavrin
