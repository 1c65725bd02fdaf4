#pragma once
// The two reallocation windows: "Transferência de Recursos Orçamentários"
// (within one element, TFrmRemanejamentoRecursos) and its twin between
// elements under an official letter (TFrmRemanejamentoRecursosNDESP). The
// rules are those of execution/Remanejamento.h and TelaRemanejamento.h.
#include "execution/Decreto.h"
#include "kit/forms/Janela.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;
class TdmRemanejamento;

class TFrmRemanejamentoRecursos : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmRemanejamentoRecursos(bool entreElementos, QWidget* parent = nullptr);
    ~TFrmRemanejamentoRecursos() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void calculadora();
    void atualizarLista(const QString& acao = {});
    void listarAnulacao();
    void listarSuplementacao();
    void gravar();
    void excluir();
    void voltarLista();

    bool elemento_;
    ContextoDecreto ctx_;
    std::shared_ptr<TdmRemanejamento> dm_;
    db::Database& banco_;
    QTabWidget* paginas_;
    QWidget *lista_, *manutencao_;
    QLabel *total_, *saldo_, *destino_;
    QLineEdit *consultaAcao_, *acao_, *oficio_, *fonte_, *ndesp_;
    QComboBox* listaFonte_ = nullptr; // the fonte edit's lookup: code - description
    EditDinheiro* valor_;
    EditMascara* data_;
    QRadioButton *conformeAnulacao_ = nullptr, *conformeSuplementacao_ = nullptr;
    QCheckBox* adicionar_ = nullptr;
    QPushButton* incluir_;
};

} // namespace tavrin
