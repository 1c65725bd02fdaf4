#pragma once
// "Importar Extrato Bancário": the reduced code of a bank account of the
// work group and a .bbt file chosen in an open-file dialog, imported as the
// account's statement of the active competência (importarExtratoBbt).
#include "kit/forms/Janela.h"

class QLineEdit;
class QProgressBar;

namespace tavrin {

class TFrmImportarExtratoConta : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmImportarExtratoConta(QWidget* parent = nullptr);

    void importar();

private:
    void pesquisar();
    QLineEdit* conta_;
    QProgressBar* progresso_;
};

} // namespace tavrin
