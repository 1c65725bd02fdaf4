#pragma once
// The change window: mode 1 another work unit, mode 2 another competência,
// mode 3 another exercise year (then a unit of that year).
#include "shell/Mudanca.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tavrin {

class TFormMudarEntiOUComp : public QDialog {
    Q_OBJECT
public:
    TFormMudarEntiOUComp(ModuloAcesso& acesso, int modo, QWidget* parent = nullptr);
    ~TFormMudarEntiOUComp() override;

    // Loads the page of the mode (mode 3 asks the year). False when the
    // window has nothing to show (it has already closed).
    bool preparar();
    // Shows the window modally after preparar().
    int executar();

    // The program must end (the open unit could not be recovered, or the
    // new one could not be brought up to date).
    bool encerrar() const { return encerrar_; }
    int modo() const { return modo_; }

    QComboBox* listaUnidades() const { return unidades_; }
    QPushButton* botaoDefinirEntidade() const { return definirEntidade_; }
    QLineEdit* campoMes() const { return mes_; }
    QLineEdit* campoAno() const { return ano_; }
    QPushButton* botaoDefinirCompetencia() const { return definirCompetencia_; }

    void done(int r) override;

private:
    void definirEntidade();
    void definirCompetencia();
    void cancelar();

    int modo_;
    std::unique_ptr<MudancaEntidade> mudanca_;
    bool encerrar_ = false;
    bool fechado_ = false;
    QStackedWidget* paginas_;
    QComboBox* unidades_;
    QPushButton* definirEntidade_;
    QLineEdit* mes_;
    QLineEdit* ano_;
    QPushButton* definirCompetencia_;
};

} // namespace tavrin
