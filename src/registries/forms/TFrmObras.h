#pragma once
// "Cadastro de Obras ou Serviços de Engenharia": the works list with its
// searches, the maintenance tab and the import from the audit court's works
// service. The rules live in registries/CadastroObra.h.
#include "kit/forms/Janela.h"

#include "db/Dataset.h"
#include "registries/CadastroObra.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditData;
class EditMascara;
class GradeDataset;

class TFrmObras : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmObras(db::Database& banco, QWidget* parent = nullptr);

    db::Dataset& lista() { return lista_; }
    QPushButton* botaoImportar() const { return importar_; }
    void incluir();
    void alterar();
    void excluir();
    void gravar();
    void importarTCE();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void listar();
    void buscarNumero();
    void mostrarManutencao(bool mostrar);
    void aplicarRegraValor();
    DadosObra dadosDigitados() const;

    db::Database& banco_;
    db::Dataset lista_;
    ModoCadastro modo_ = ModoCadastro::Incluir;
    QTabWidget* abas_;
    GradeDataset* grade_;
    QLineEdit *buscaNumero_, *buscaDescricao_;
    QPushButton *importar_, *incluir_ = nullptr, *alterar_ = nullptr;
    QLineEdit *numero_, *descricao_, *localizacao_, *recibo_;
    EditMascara *cadastro_, *inicio_, *prazo_;
    EditData *final_, *recebimento_;
    QComboBox *tipo_, *categoria_, *fonte_, *situacao_, *incorpora_, *conta_, *unidade_, *gerarInfo_;
    EditDinheiro *empAnt_, *pagAnt_, *orcado_;
};

} // namespace tavrin
