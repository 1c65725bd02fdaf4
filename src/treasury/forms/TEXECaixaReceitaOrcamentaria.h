#pragma once
// "Receitas Orçamentárias": receipts, deductions and their reversals
// (TipoLancamentoExecucao "2") on the cash-entry window. The checks, the
// split among fontes and the rows written are salvarReceitaOrcamentaria's.
#include "treasury/ReceitaOrcamentaria.h"
#include "treasury/forms/JanelaCaixa.h"

namespace tavrin {

class TEXECaixaReceitaOrcamentaria : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TEXECaixaReceitaOrcamentaria(QWidget* parent = nullptr);

    // The entry as typed (tests and the save read it).
    EntradaReceita entrada() const;

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    void aoMostrarEntrada() override;

private:
    void aoSairDaConta();
    void aoSairDaReceita();
    void aoSairDoTipo();
    void aoSairDoValor();
    void rotuloDoTipo();
    OperadorCaixa operador() const;

    int chave_ = 0;
    CamposCaixa c_;
    EditCodigo* receita_;
    GrupoRadio* tipo_;
    QLineEdit* doc_;
};

} // namespace tavrin
