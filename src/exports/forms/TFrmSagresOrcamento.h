#pragma once
// "Orçamento Inicial para o SAGRES": the initial budget, the registries that
// go with it and the next year's proposal, one file per ticked box, into a
// chosen folder or the capture program's IMPORTAR folder of the unit. The
// boxes, names and run are those of exports/sagres/OrcamentoInicialSagres.h;
// the window mirrors the boxes and reports.
#include "exports/sagres/OrcamentoInicialSagres.h"
#include "kit/forms/Janela.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QVBoxLayout;

namespace tavrin {

namespace db {
class Database;
}

class TFrmSagresOrcamento : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSagresOrcamento(db::Database& banco, QWidget* parent = nullptr);

    // Builds the year's generator (tests give their own).
    FabricaSagres fabrica;
    const ResultadoOrcamento& ultimoResultado() const { return resultado_; }

private:
    // The files' boxes, the journal option and the competência.
    void montarArquivos(QVBoxLayout* layout);
    void BitBtn1Click();
    void CheckBox5Click();
    void SpeedButton6Click();
    void SpeedButton5Click();

    db::Database& banco_;
    std::vector<QCheckBox*> caixas_; // by row of caixasOrcamento()
    QCheckBox* diario_;
    QRadioButton* drive_;
    QRadioButton* importar_;
    QLineEdit* pasta_;
    QLabel* item_;
    QProgressBar* progresso_;
    bool soPrefeitura_ = false;
    ResultadoOrcamento resultado_;
};

} // namespace tavrin
