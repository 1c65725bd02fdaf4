#pragma once
// "Despesas Extra Orçamentária": extra-budget expenses, ordinary or paying
// the withheld amounts ticked in the retention picker (one row per guide);
// in reversal mode "&Incluir" opens the bulk reversal of expenses. Rules and
// rows: ExtraOrcamentaria.
#include "treasury/forms/JanelaCaixaExtra.h"

class QToolButton;

namespace tavrin {

class EditCodigo;

class TEXECaixaDespesaExtraOrcamentaria : public JanelaCaixaExtra {
    Q_OBJECT
public:
    explicit TEXECaixaDespesaExtraOrcamentaria(QWidget* parent = nullptr);
    EntradaDespesaExtra entrada() const;
    SelecaoRetencoes& selecao() { return selecao_; }
    bool pagandoGuias() const { return retencao_; }

    // Shows the picker (tests replace it to tick rows as a user would).
    std::function<void(TEXECaixaDespesaExtraOrcamentaria&)> mostrarSeletor;

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    void aoMostrarEntrada() override;

private:
    void aoSairDaContaExtra();
    void aoSairDoValor();
    void selecionarGuias();
    void atualizarSaldoExtra();

    SelecaoRetencoes selecao_;
    bool retencao_ = false;
    Currency saldoExtra_;
    EditCodigo *anoRetencao_, *competenciaRef_;
    QToolButton* guias_;
    QLineEdit* cheque_;
    QLabel* lbSaldoExtra_;
};

} // namespace tavrin
