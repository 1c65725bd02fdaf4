/*
 * Declares the dialog that lists work units and edits one through cadastro_. The caller constructs
 * it, calls iniciar and goes on only if the result is true.
 */
#pragma once
// "Cadastro de Unidade De Trabalho": the work units of the access database,
// over CadastroUnidades (shell/CadastroUnidades.h).
#include "kit/forms/Janela.h"
#include "shell/CadastroUnidades.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class TFrmCadUnidadeTrabalho : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmCadUnidadeTrabalho(db::Database& acesso, QWidget* parent = nullptr);

    ~TFrmCadUnidadeTrabalho() override;

    bool iniciar();
    CadastroUnidades& cadastro() { return cadastro_; }
    QTabWidget* paginas() const { return paginas_; }
    QLineEdit* edId() const { return id_; }
    QLineEdit* edPrefeitura() const { return prefeitura_; }
    QLineEdit* edMunicipio() const { return municipio_; }
    QLineEdit* edAnoCriacao() const { return ano_; }
    QComboBox* cbEstado() const { return estado_; }
    QPushButton* botaoIncluir() const { return incluir_; }
    QPushButton* botaoGrava() const { return grava_; }

private:
    void editar(const DadosUnidade& d);
    void mostrar(const DadosUnidade& d);
    // Returns atual_ with the widget texts laid over it, and changes nothing in the dialog.
    DadosUnidade dados() const;
    void listar();

    CadastroUnidades cadastro_;
    // Last record given to mostrar. It is not updated as the user types, so dados gives the
    // current values.
    DadosUnidade atual_;
    QTabWidget* paginas_;
    // Swapped in and out of paginas_, and deleted by the destructor before cadastro_ goes.
    QWidget *lista_, *manutencao_;
    QLineEdit *codigo_, *prefeitura_, *caminho_, *municipio_, *ano_, *id_, *cliente_, *localizar_;
    QComboBox* estado_;
    QPushButton *incluir_, *grava_;
};

} // namespace tavrin
