/*
 * Declares the dialog that joins an operator list and an edit page to one register object. Create
 * it, call iniciar, and show it only if that returned true; the accessors expose the register and
 * some widgets to outside code.
 */
#pragma once
// "Cadastro de Senha": the operators and the work units each may open, over
// CadastroOperadores (shell/CadastroOperadores.h).
#include "kit/forms/Janela.h"
#include "shell/CadastroOperadores.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditMascara;
class GrupoRadio;
class ListaDupla;

class TFrmCadSenha : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmCadSenha(db::Database& acesso, QWidget* parent = nullptr);

    // Opens the register (FormShow). False when the operator may not.
    ~TFrmCadSenha() override;

    bool iniciar();
    CadastroOperadores& cadastro() { return cadastro_; }
    QTabWidget* paginas() const { return paginas_; }
    QLineEdit* edUsuario() const { return usuario_; }
    QLineEdit* edSenha() const { return senha_; }
    QLineEdit* edNome() const { return nome_; }
    EditMascara* edCpf() const { return cpf_; }
    GrupoRadio* nivel() const { return nivel_; }
    ListaDupla* entes() const { return entes_; }
    QPushButton* botaoIncluir() const { return incluir_; }
    QPushButton* botaoAlterar() const { return alterar_; }
    QPushButton* botaoGravar() const { return gravar_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void editar(const DadosOperador& d);
    void listar();
    void gravar();
    // Reads the widgets only; the chosen units reach the register separately, as the second
    // argument of its gravar.
    DadosOperador dados() const;

    // Gives the grid its dataset, so the destructor deletes the pages while this member is still
    // alive.
    CadastroOperadores cadastro_;
    QTabWidget* paginas_;
    // At most one of these is on paginas_ at a time.
    QWidget *lista_, *manutencao_;
    QLineEdit *usuario_, *senha_, *nome_, *email_, *grupos_;
    EditMascara *cpf_, *pesquisaCpf_;
    QLineEdit* pesquisaNome_;
    GrupoRadio *nivel_, *permissao_;
    ListaDupla* entes_;
    QPushButton *incluir_, *alterar_, *gravar_;
};

} // namespace tavrin
