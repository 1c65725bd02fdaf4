#pragma once
// "Cadastro de Liquidação de Empenho": the competência's parcels of the
// work group (filtered by creditor, searched by commitment or invoice) and
// the maintenance tab where a parcel is typed against a commitment. The
// rules are Liquidacao's; opened with NumeroEmpenhoSelecionado above 0 it
// starts inserting on that commitment and closes after the save or cancel.
#include "db/Dataset.h"
#include "core/Currency.h"
#include "execution/Empenho.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

struct ContextoLiquidacao;
struct Liquidacao;
class ComboLookup;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class TdmFinanceiro;

class TFrmLiquidacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmLiquidacao(QWidget* parent = nullptr);
    ~TFrmLiquidacao() override;

    // The liquidation document after "Deseja imprimir a guia de
    // Liquidação?" (the print window registered as "TQrEmi_Liquidacao").
    std::function<void(int codigo)> imprimirGuia;

    const Liquidacao& parcela() const { return l_; }

private:
    void mostrarLista();
    void mostrarManutencao();
    void incluir();
    void alterar();
    void excluir();
    void gravar();
    void cancelar();
    void escolherEmpenho();
    void filtrar();
    void consultar();
    void carregarGrupos(bool aposRegistro);
    void lerCampos();
    void mostrarCampos();
    void limparExibicao();

    // The liquidation types stay out of this header (windows are compiled
    // together by the meta-object step).
    struct Dados;
    std::unique_ptr<Dados> d_;
    db::Database& banco_;
    ContextoLiquidacao& c_;
    std::shared_ptr<TdmFinanceiro> financeiro_;
    db::Dataset &lista_, &tipos_; // dmFinanceiro.cdsExibirLiquidacao, cdsTBTipoNF
    Liquidacao& l_;
    std::optional<Empenho> e_;
    Currency saldo_;
    bool inclusao_ = true;
    bool abertaNoEmpenho_ = false;

    QTabWidget* paginas_;
    QWidget *listaPagina_, *manutencao_;
    GradeDataset* grade_;
    QPushButton* incluir_;
    QLineEdit *buscaEmpenho_, *buscaNota_, *filtroNome_, *filtroDocumento_;
    QRadioButton* cpf_;
    QLineEdit *empenho_, *parcela_, *numeroNf_, *serieNf_, *chave_;
    EditMascara *data_, *dataNf_;
    EditDinheiro *valor_, *valorNf_;
    ComboLookup* tipoNf_;
    QComboBox* grupoFolha_;
    QPushButton* registroGrupos_;
    QLabel *dataEmpenho_, *valorEmpenho_, *programa_, *fonte_, *orgao_, *favorecido_, *documento_, *saldoLabel_;
};

} // namespace tavrin
