#pragma once
// The first-installation form: every field of the new installation on one
// page, each refusal shown beside its field, the typed text kept; the wait
// form while the databases are created.
#include "shell/PrimeiraInstalacao.h"

#include <QDialog>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavrin {

class FrmNovaInstalacao : public QDialog {
    Q_OBJECT
public:
    explicit FrmNovaInstalacao(QWidget* parent = nullptr);

    DadosInstalacao dados() const;
    // The refusal shown beside a field (empty when none).
    QString erroDe(CampoInstalacao campo) const;

    QPushButton* botaoCriar() const { return criar_; }

private:
    void escolherPasta();
    void criarInstalacao();
    QLineEdit* campoTexto(const QString& nome, int largura);

    QLineEdit* nome_;
    QLineEdit* cpf_;
    QLineEdit* senha_;
    QLineEdit* confirmacao_;
    QLineEdit* prefeitura_;
    QLineEdit* municipio_;
    QComboBox* estado_;
    QLineEdit* pasta_;
    QComboBox* ano_;
    QPushButton* criar_;
    std::map<CampoInstalacao, QLabel*> erros_;
    std::map<CampoInstalacao, QWidget*> campos_;
};

} // namespace tavrin
