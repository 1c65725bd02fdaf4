#pragma once
// "Geração Arquivos para o GED": the month of the working year and the
// folder of the GED file set of the working unit. The month chosen is passed
// to the writer; the working context's competência is left as it is.
#include "kit/forms/Janela.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace tavrin {

struct OpcoesGed;

class TFrmGerarGED : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmGerarGED(QWidget* parent = nullptr);

    OpcoesGed opcoes() const;

private:
    void gerar();

    QComboBox* competencia_;
    QLineEdit* pasta_;
    QLabel* passo_;
    QProgressBar* progresso_;
};

} // namespace tavrin
