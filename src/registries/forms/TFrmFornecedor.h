#pragma once
// "Cadastro de Fornecedor": the creditor list with its three searches, the
// maintenance tab, the standard receipt and the update from a workbook. One
// tab is visible at a time; every rule lives in CadastroFornecedor and
// ReciboFornecedor.
#include "kit/forms/Janela.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tavrin {

class CadastroFornecedor;
class ComboLookup;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class GrupoRadio;
class ReciboFornecedor;
class TdmFornec;
class Vinculador;

class TFrmFornecedor : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmFornecedor(QWidget* parent = nullptr);
    ~TFrmFornecedor() override;
    CadastroFornecedor& cadastro() const { return *cadastro_; }
    // Opened to pick a creditor: a double-click or Enter on a row of the
    // list closes the window with that creditor as CodigoFornecedorGravado().
    void escolherAoAtivar() { escolha_ = true; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* montarLista();
    QWidget* montarManutencao();
    QWidget* montarRecibo();
    QWidget* montarAtualizacao();
    void mostrarAba(int aba);
    void aplicarTipo();
    void gravar();
    void abrirRecibo();
    void emitirRecibo(bool imprimir);
    void percentual(int deducao);
    void escolherLinha(int linha);

    std::shared_ptr<TdmFornec> dm_;
    std::unique_ptr<CadastroFornecedor> cadastro_;
    std::unique_ptr<ReciboFornecedor> recibo_;
    QTabWidget* abas_;
    EditMascara *buscaCnpj_, *buscaCpf_;
    // The document box: the CPF or the CNPJ mask, by the creditor's type.
    EditMascara *documentoCpf_, *documentoCnpj_;
    EditMascara* documento() const;
    QLineEdit* buscaNome_;
    QLineEdit* nome_ = nullptr;
    GrupoRadio* tipo_;
    QLineEdit *pis_, *ctps_, *serie_, *inscEst_, *inscMun_;
    ComboLookup *cbo_, *categoria_;
    QCheckBox* alterarData_;
    EditMascara* dataCad_;
    Vinculador* vinculo_;
    Vinculador* vinculoRecibo_ = nullptr;
    QLabel *reciboNome_, *reciboEndereco_, *reciboCidade_, *reciboDocumento_, *rotuloDocumento_;
    EditMascara* reciboData_;
    std::array<QLineEdit*, 5> percentuais_{};
    QLineEdit *copias_, *empenho_;
    std::array<QCheckBox*, 6> colunas_{};
    std::array<QComboBox*, 6> campos_{};
    QCheckBox* cabecalho_;
    QProgressBar* progresso_;
    GradeDataset* grade_ = nullptr;
    bool escolha_ = false;
};

} // namespace tavrin
