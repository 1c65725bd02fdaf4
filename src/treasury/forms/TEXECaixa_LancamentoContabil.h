#pragma once
// "Lançamentos Contábeis": manual accounting entries of every month and
// work group, their PCASP group rules and the check list ("Rel. p/
// Conferência"). Rules and rows: treasury/LancamentoContabil.
#include "report/Report.h"
#include "treasury/LancamentoContabil.h"
#include "treasury/forms/JanelaCaixa.h"

#include <functional>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace tavrin {

class EditCodigo;
class GrupoRadio;

// The list of the manual and opening entries: "Controle", "Conta Débito",
// "PCASP Débito", "Contra Crédito", "PCASP Crédito", "Valor  -  R$", "Data ",
// "Cód. Grupo", "Grupo de Trabalho" (the group's name, or that it is not
// found) and "Fornecedor"; and the filter of one item per work group.
void colunasLancamentosContabeis(ConfiguracaoJanelaCaixa& c, const std::vector<GrupoLancamento>& grupos);

class TEXECaixa_LancamentoContabil : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TEXECaixa_LancamentoContabil(QWidget* parent = nullptr);
    LancamentoContabil entrada() const;
    // Where the check list goes; the preview by default (tests write a PDF).
    std::function<void(const report::Preparer&)> emitir;
    // "Rel. p/ Conferência": nothing when there is no entry.
    void relatorioConferencia();

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    ConsultaCaixa consultaLista(const FiltroListaCaixa& f) const override;
    QString excluirLinha(int codigo, int chave) override;

private:
    GrupoRadio *forma_, *atributoDeb_, *atributoCred_, *exercicio_;
    EditCodigo *conta_, *chave_, *fonte_, *fornecedor_;
    QComboBox *detalhe_, *grupo_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QPlainTextEdit* historico_;
};

} // namespace tavrin
