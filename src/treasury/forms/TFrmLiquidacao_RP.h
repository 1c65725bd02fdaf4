#pragma once
// "Cadastro de Liquidação de Restos a Pagar ": the list of the liquidations
// up to the competência and the maintenance tab of one of them. Opened for
// a commitment (from the payment window) it starts on a new liquidation of
// it and closes after the save or "&Cancelar". The rules live in
// treasury/RestosAPagarCaixa.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"
#include "treasury/RestosAPagarCaixa.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;

class TFrmLiquidacao_RP : public JanelaModal {
    Q_OBJECT
public:
    // `nemp` > 0 with a four-character `ano`: opened for that commitment.
    explicit TFrmLiquidacao_RP(int nemp = 0, const QString& ano = {}, QWidget* parent = nullptr);

    void incluir();
    void alterar();
    void excluir();
    // "&Gravar": true once written.
    bool gravar();
    void cancelar();
    void imprimir();
    void consultar();
    // Leaving "Ano RP": loads the commitment; false when it is not found.
    bool carregarEmpenho();
    void listar();

    db::Dataset& lista() { return lista_; }
    // The note of a commitment; the preview unless replaced (tests).
    std::function<void(int nemp, const QString& ano)> mostrarNota;

private:
    LiquidacaoRP lerCampos() const;
    void mostrarManutencao(bool sim);

    db::Database& banco_;
    db::Dataset lista_;
    int modo_ = 0; // 1 include, 2 alter
    bool paraEmpenho_ = false;
    std::optional<EmpenhoRP> empenho_;
    Currency saldo_;
    int codigo_ = 0;
    QTabWidget* paginas_;
    GradeDataset* grade_;
    QLineEdit *buscaEmpenho_, *buscaAno_, *buscaNota_;
    QLineEdit *empenhoRP_, *anoRP_, *parcela_, *numeroNF_, *serieNF_, *chaveNFe_;
    QLabel *dataEmpenho_, *valorRP_, *programa_, *fonte_, *orgao_, *favorecido_, *documento_, *saldoLabel_;
    EditDinheiro *valor_, *valorNF_;
    EditMascara *data_, *dataNF_;
    QComboBox* tipoNF_;
    QPushButton* btIncluir_;
};

} // namespace tavrin
