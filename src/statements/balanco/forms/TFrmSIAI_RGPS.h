#pragma once
// "SIAI - Demonstrativo de Recolhimento das Contribuições previdenciárias
// RGPS": the monthly contributions of the insured and of the municipality,
// one grid each, one line per month and the 13th salary. Both grids are
// saved by "&Gravar", by a change of tab and when the window closes.
#include "kit/forms/Janela.h"

#include <memory>

class QTableWidget;
class QTabWidget;

namespace tavrin {

class TdmSiai;

class TFrmSIAI_RGPS : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSIAI_RGPS(QWidget* parent = nullptr);
    ~TFrmSIAI_RGPS() override;

    // GravarContribuicoesRGPS: both blocks.
    void gravar();

    // "&Cancelar" and the close button save too.
    void done(int resultado) override;

private:
    void preencher(int bloco);
    void digitado(int bloco, int linha, int coluna);

    std::shared_ptr<TdmSiai> dm_;
    QTabWidget* abas_ = nullptr;
    QTableWidget* grades_[2] = {nullptr, nullptr};
    bool preenchendo_ = false;
};

} // namespace tavrin
