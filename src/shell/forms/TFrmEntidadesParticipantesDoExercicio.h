#pragma once
// "Entidades participantes do Exercício": which work units take part in a
// year, over EntidadesExercicio (shell/CadastroUnidades.h).
#include "kit/forms/Janela.h"
#include "shell/CadastroUnidades.h"

class QComboBox;
class QPushButton;

namespace tavrin {

class ListaDupla;

class TFrmEntidadesParticipantesDoExercicio : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmEntidadesParticipantesDoExercicio(db::Database& acesso, QWidget* parent = nullptr);

    bool iniciar();
    QComboBox* anos() const { return anos_; }
    ListaDupla* entidades() const { return entidades_; }
    QPushButton* botaoConfirmar() const { return confirmar_; }

private:
    void carregar(const QString& ano);

    EntidadesExercicio logica_;
    QComboBox* anos_;
    ListaDupla* entidades_;
    QPushButton* confirmar_;
};

} // namespace tavrin
