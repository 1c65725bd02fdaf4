#pragma once
// "Dazorez uz Avadararodizo Derorav": the operations with another exercise's
// database. Mode 1 shows the city hall's PPA/LOA tab, modes 2 and 3 the
// previous-exercise tab; mode 3 opens the next exercise at once and closes.
#include "interchange/RotinaAnoAnterior.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <vector>

class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tavrin {

class TFrmOutrosExercicios : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmOutrosExercicios(QWidget* parent = nullptr);

    QPushButton* BitBtn3 = nullptr;
    std::vector<QPushButton*> botoesAnoAnterior; // BitBtn5..BitBtn12
    QPushButton* SpeedButton1 = nullptr;         // "Gerar Planilha RP"
    // Shows the new RP workbook; empty: the desktop's default program.
    static inline std::function<void(const QString&)> abridorPlanilha;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void preparar();
    void executarModo();
    static void executarSemEscapar(const std::function<void()>& rotina);
    // The context of the open year, with the progress shown on Gauge3.
    ParametrosAnoAnterior parametrosAnoAnterior();
    // The imports from the previous exercise and the RP worksheet.
    void BitBtn6Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void SpeedButton1Click();

    QTabWidget* PageControl1 = nullptr;
    QProgressBar* Gauge3 = nullptr; // "Progresso do Procedimento"
    bool preparado_ = false;
};

} // namespace tavrin
