#pragma once
// "Informações da Unidade Gestora": the list of managing units and the data
// tab of one unit, over CadastroEmpresa (shell/CadastroEmpresa.h).
#include "kit/forms/Janela.h"
#include "shell/CadastroEmpresa.h"

#include <QMap>

class QCheckBox;
class QLineEdit;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace tavrin {

class Vinculador;

class TFrmCad_Empresa : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmCad_Empresa(db::Database& banco, QWidget* parent = nullptr);
    ~TFrmCad_Empresa() override;

    CadastroEmpresa& cadastro() { return cadastro_; }
    QTabWidget* abas() const { return abas_; }
    // The data tab's edit of a column ("CNPJ", "RAZSOC", ...).
    QLineEdit* edit(const QString& coluna) const { return edits_.value(coluna); }
    QComboBox* poderOrgao() const { return poder_; }
    QPushButton* botaoIncluir() const { return incluir_; }
    QPushButton* botaoAlterar() const { return alterar_; }
    QPushButton* botaoGravar() const { return gravar_; }

private:
    void editar(CadastroEmpresa::Modo modo);
    void voltarLista();
    QWidget* montarDados();

    CadastroEmpresa cadastro_;
    Vinculador* vinculo_ = nullptr;
    QTabWidget* abas_;
    QMap<QString, QLineEdit*> edits_;
    QComboBox* poder_ = nullptr;
    QCheckBox *controlar_ = nullptr, *simples_ = nullptr, *bloquear_ = nullptr, *decreto_ = nullptr;
    QPushButton *incluir_, *alterar_, *gravar_ = nullptr;
};

} // namespace tavrin
