#pragma once
// "TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL": the period
// in which the personnel expense began to exceed its maximum limit (the
// current one or one of the two before it) and the DTP over RCL percentage
// of each period from then to the current one. Every close (OK, the close
// box, Escape) writes the trajectory values the RGF Anexo I statement
// prints (fiscal/emissao/DemonstrativoDespesaPessoal.h, gravarTrajetoria).
//
//   TFrmInformacaoTrajetoriaRetornoPessoalRGF f(this); f.exibir();
#include "kit/forms/Janela.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavrin {

inline const QString kTituloTrajetoria = QStringLiteral("TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL");

class TFrmInformacaoTrajetoriaRetornoPessoalRGF : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmInformacaoTrajetoriaRetornoPessoalRGF(QWidget* parent = nullptr);

    // The choice of the period the excess began in: all edits back to
    // "0,00", the first `escolha + 1` of them enabled.
    void RadioGroup1Click(int escolha);
    int escolha() const { return escolha_; }

    void done(int resultado) override;

private:
    std::array<QRadioButton*, 3> opcoes_{};
    std::array<QLabel*, 3> rotulos_{};
    std::array<QLineEdit*, 3> edits_{};
    int escolha_ = 0;
    bool gravado_ = false;
};

} // namespace tavrin
