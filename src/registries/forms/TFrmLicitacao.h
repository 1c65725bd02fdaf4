#pragma once
// "Cadastro de Licitação": the procurement list with its searches, the
// maintenance tab, the participants of a procurement and the import from
// the audit court. The rules live in registries/CadastroLicitacao.h.
#include "kit/forms/Janela.h"

#include "db/Dataset.h"
#include "registries/CadastroLicitacao.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;

class TFrmLicitacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmLicitacao(db::Database& banco, QWidget* parent = nullptr);

    db::Dataset& lista() { return lista_; }
    QPushButton* botaoImportar() const { return importar_; }
    void incluir();
    void alterar();
    void excluir();
    void gravar();
    void participantes();
    void importarTCE();

private:
    void listar();
    void mostrarLista();
    DadosLicitacao dadosDigitados() const;
    void abrirParticipantes();

    db::Database& banco_;
    db::Dataset lista_;
    ModoCadastro modo_ = ModoCadastro::Incluir;
    QTabWidget* abas_;
    GradeDataset* grade_;
    QLineEdit *buscaNumero_, *buscaDescricao_, *buscaCompetencia_;
    QCheckBox* daUnidade_;
    QPushButton* importar_;
    QProgressBar* progresso_;
    QLineEdit *numero_, *descricao_, *propostas_, *recibo_;
    QComboBox *modalidade_, *unidade_, *objeto_;
    EditMascara* homologacao_;
    EditDinheiro* valor_;
    // The maintenance fields in the order of kRotulosLicitacao.
    std::vector<QWidget*> campos_;
};

} // namespace tavrin
