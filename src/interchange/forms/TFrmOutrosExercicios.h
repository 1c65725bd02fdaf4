#pragma once
// "Dazorez uz Avadararodizo Derorav": the operations with another exercise's
// database. Mode 1 shows the city hall's PPA/LOA tab, modes 2 and 3 the
// previous-exercise tab; mode 3 opens the next exercise at once and closes.
#include "interchange/RelacionamentoContas.h"
#include "interchange/RotinaAnoAnterior.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "kit/forms/Janela.h"
#include "shell/Acesso.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tavrin {

class TdmAnoAnterior;

class TFrmOutrosExercicios : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmOutrosExercicios(QWidget* parent = nullptr);

    QComboBox* cbAlias = nullptr;
    QLabel* lbCaminho = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Importar"
    QProgressBar* Gauge1 = nullptr; // the revenue copies of the PPA/LOA import
    QProgressBar* Gauge2 = nullptr; // its expense copies
    QPushButton* BitBtn3 = nullptr;
    std::vector<QPushButton*> botoesAnoAnterior; // BitBtn5..BitBtn12
    QPushButton* SpeedButton1 = nullptr;         // "Gerar Planilha RP"
    // Shows the new RP workbook; empty: the desktop's default program.
    static inline std::function<void(const QString&)> abridorPlanilha;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    // The city hall's PPA and LOA (tab 1).
    void BitBtn1Click();
    // The balances of the previous exercise (tab 2).
    void BitBtn5Click();
    void BitBtn7Click();
    void BitBtn11Click();
    void BitBtn12Click();

private:
    void preparar();
    static void protegido(const std::function<void()>& rotina);
    // The previous year's database, or nullptr after its message.
    std::shared_ptr<TdmAnoAnterior> conectarAnoAnterior();
    // The relation form of `tipo`, then `importar` with its pairs; with none,
    // the message `semRelacao`.
    void importarRelacionadas(
        TipoRelacionamento tipo, const QString& semRelacao,
        const std::function<void(db::Database& anterior, const std::vector<ParContas>& pares)>& importar);
    void executarModo();
    // The context of the open year, with the progress shown on Gauge3.
    ParametrosAnoAnterior parametrosAnoAnterior();
    DadosImportacao dadosComProgresso();
    std::function<void(int, int)> progressoGauge3();
    // The imports from the previous exercise and the RP worksheet.
    void BitBtn6Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void SpeedButton1Click();

    void listarUnidadesPpaLoa();

    QTabWidget* PageControl1 = nullptr;
    QList<ItemUnidade> unidadesPpaLoa_;
    bool acessoConectado_ = false;
    QProgressBar* Gauge3 = nullptr; // "Progresso do Procedimento"
    bool preparado_ = false;
};

} // namespace tavrin
