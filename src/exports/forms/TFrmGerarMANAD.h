#pragma once
// "Gerar Informações para o MANAD": the folder, the person responsible for
// the information, the code of the finance office and the purpose of the
// file of the working exercise year; a log of the runs.
#include "kit/forms/Janela.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace tavrin {

class EditMascara;
class GrupoRadio;
struct OpcoesManad;

class TFrmGerarMANAD : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmGerarMANAD(QWidget* parent = nullptr);

    OpcoesManad opcoes() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void gerar();
    void conferirCpf();

    QLineEdit* pasta_;
    QLineEdit* nome_;
    EditMascara* cpf_;
    QLineEdit* cargo_;
    QLineEdit* telefone_;
    QLineEdit* email_;
    QLineEdit* codigo_;
    GrupoRadio* finalidade_;
    QPlainTextEdit* log_;
    QProgressBar* total_;
    QProgressBar* atual_;
};

} // namespace tavrin
