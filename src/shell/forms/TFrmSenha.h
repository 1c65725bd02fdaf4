#pragma once
// The login window: CPF and password, the year (asked by the logic), the
// list of work units of that year and the opening of the chosen one.
#include "shell/Login.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class EditMascara;

class TFrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSenha(ModuloAcesso& acesso, QWidget* parent = nullptr);

    // The CPF given on the command line (eleven characters), if any.
    void definirCpf(const QString& cpf);
    // Eleven digits, without the mask's dots and dash.
    QString cpf() const;

    // The administrator's windows; a button whose window is not set stays
    // disabled.
    std::function<void()> abrirCadastroSenhas;
    std::function<void()> abrirCadastroUnidade;
    std::function<void()> abrirEntidadesExercicio;

    // Controls, for the tests that drive the window.
    EditMascara* campoCpf() const { return cpf_; }
    QLineEdit* campoSenha() const { return senha_; }
    QPushButton* botaoOk() const { return ok_; }
    QComboBox* listaUnidades() const { return unidades_; }
    QPushButton* botaoAbrir() const { return abrir_; }
    QLabel* rotuloServidor() const { return caminho_; }
    QPushButton* botaoCadastroSenhas() const { return cadSenhas_; }
    QPushButton* botaoCadastroUnidade() const { return cadUnidade_; }
    QPushButton* botaoEntidadesExercicio() const { return entidades_; }
    QPushButton* botaoFechar() const { return fechar_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arredondar();
    void confirmar();
    void unidadeEscolhida(int indice);
    void abrirUnidade();
    void fecharJanela();
    void administrar(const std::function<void()>& janela, bool repetirOk);
    void reiniciar();
    void ajustarAdministrador(bool administrador);

    ProcessoLogin processo_;
    bool limparCampos_ = false;
    EditMascara* cpf_;
    QLineEdit* senha_;
    QPushButton* ok_;
    QComboBox* unidades_;
    QPushButton* abrir_;
    QLabel* caminho_;
    QPushButton* cadSenhas_;
    QPushButton* cadUnidade_;
    QPushButton* entidades_;
    QPushButton* fechar_;
};

} // namespace tavrin
