#pragma once
// "Backup ou Restauração": create an archive of the year database or
// restore one of the unit's archives, over ProcessoBackup (shell/Backup.h).
#include "kit/forms/Janela.h"
#include "shell/Backup.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavrin {

class GrupoRadio;

class TFrmBakcup : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmBakcup(db::Database& banco, QWidget* parent = nullptr, AmbienteBackup ambiente = {});

    ProcessoBackup& processo() { return processo_; }
    GrupoRadio* opcoes() const { return opcoes_; }
    QListWidget* lista() const { return lista_; }
    QPushButton* botaoCriar() const { return criar_; }
    QPushButton* botaoRestaurar() const { return restaurar_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void recarregarLista();
    void opcaoEscolhida(int indice);

    ProcessoBackup processo_;
    GrupoRadio* opcoes_;
    QLabel* pasta_;
    QListWidget* lista_;
    QProgressBar* gauge_;
    QPushButton *criar_, *restaurar_, *fechar_;
};

} // namespace tavrin
