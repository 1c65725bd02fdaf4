#pragma once
// "Limites Legais": the seven statements of the legal limits as radio
// buttons, the competência, the date-and-time option and the three outputs.
// The run itself is EmissaoLimites (fiscal/limites/LimitesLegais.h); the
// charts are drawn with report::renderChart.
//
//   TFrmRelatoriosConferencia f(this); f.exibir();   // the ribbon's "Limites Legais"
#include "fiscal/limites/LimitesLegais.h"
#include "kit/forms/Janela.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace tavrin {

class TFrmPrincipal;

class TFrmRelatoriosConferencia : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmRelatoriosConferencia(QWidget* parent = nullptr);
    ~TFrmRelatoriosConferencia() override;

    // 1 preview, 2 printer, 3 PDF into `PastaPDFLimites`: the selected
    // statement, after which nothing is selected. Nothing selected: nothing.
    void EmitirRelatorios(int modo);
    // The generation folder, or the one chosen in "Local de geração do arquivo".
    void emitirPDF();

    QRadioButton* radio(int numero) const;
    EmissaoLimites& emissao() { return *emissao_; }
    // PastaPDFLimites: the folder of the last PDF run.
    const QString& pastaPDF() const { return pastaPDF_; }

private:
    std::unique_ptr<EmissaoLimites> emissao_;
    QButtonGroup* radios_ = nullptr;
    QCheckBox* dataHora_ = nullptr;
    QLabel* competencia_ = nullptr;
    QString pastaPDF_;
};

// Registers the form under its class name; it opens for operators of level 1 only.
void registrarJanelaRelatoriosConferencia(TFrmPrincipal& principal);

} // namespace tavrin
