#pragma once
// "Geração Balancete Mensal Para o SAGRES ": the SAGRES capture of the
// managing unit, monthly (one file per ticked box for the chosen
// competência) or daily (per day of an interval inside it). The boxes, the
// presets, the names and the run are those of exports/sagres/BalanceteSagres.h;
// the window only mirrors the boxes and reports. While it is open the working
// competência follows the combo; closing puts the saved one back.
#include "exports/sagres/BalanceteSagres.h"
#include "kit/forms/Janela.h"
#include "report/Report.h"

#include <QMap>
#include <functional>

class QVBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace tavrin {

namespace db {
class Database;
}

class TFrmSagresBalanceteMensal : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSagresBalanceteMensal(db::Database& banco, QWidget* parent = nullptr);

    // The staging folder of terminal-service mode (the operator's
    // Documents folder; tests give their own).
    QString pastaPerfil;
    // The last run's answer (tests read it).
    const ResultadoBalancete& ultimoResultado() const { return resultado_; }
    // Shows a check print: the modal preview over the window (tests keep the report).
    std::function<void(report::Report&)> visualizar;

    void done(int r) override;

private:
    // The files' boxes; the options, competência and dates band.
    void montarArquivos(QVBoxLayout* layout);
    void montarOpcoes(QVBoxLayout* layout);
    void CheckBox33Click();
    void CheckBox35Click();
    void ComboBox2Change();
    void DateTimePicker2Exit();
    void BitBtn1Click();
    void SpeedButton6Click();
    void SpeedButton5Click();
    void BitBtn3Click();

    EstadoCaixas lerCaixas() const;
    void mostrarCaixas(const EstadoCaixas& e);
    void transferir(const QStringList& arquivos);

    db::Database& banco_;
    std::vector<QCheckBox*> caixas_; // by row of caixasBalancete()
    QCheckBox* diario_;
    QCheckBox* folhaTerceiros_;
    QComboBox* competencias_;
    QDateEdit* inicio_;
    QDateEdit* fim_;
    QLineEdit* pasta_;
    QLabel* item_;
    QProgressBar* progresso_;
    QString salva_;
    ResultadoBalancete resultado_;
};

} // namespace tavrin
