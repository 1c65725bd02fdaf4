#pragma once
// The two reallocation windows: "Transferência de Recursos Orçamentários"
// (within one element, TFrmRemanejamentoRecursos) and its twin between
// elements under an official letter (TFrmRemanejamentoRecursosNDESP). The
// rules are those of execution/Remanejamento.h and TelaRemanejamento.h.
#include "db/Dataset.h"
#include "execution/Decreto.h"
#include "kit/forms/Janela.h"

#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

class ComboLookup;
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
    void marcarAdicionar(bool marcado);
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
    EditDinheiro* valor_;
    EditMascara* data_;
    QRadioButton *conformeAnulacao_ = nullptr, *conformeSuplementacao_ = nullptr;
    QCheckBox* adicionar_ = nullptr;
    // The active sources of the version, named beside the source's code.
    db::Dataset fontes_;
    ComboLookup* listaFonte_;
    // Between elements, while "Adicionar" is marked: the natures of the
    // annulled one's modality and another element, named beside the code.
    db::Dataset naturezas_;
    ComboLookup* listaNDesp_ = nullptr;
    QPushButton* incluir_;
};

} // namespace tavrin
