#pragma once
// "Lançamentos de Abertura": the opening entries of the exercise (list,
// entry, "Corrigir Grupo das Contas ", the check list) and the opening
// balance sheet "Anexo XIV (ABERTURA)". Rules and rows:
// accounting/abertura/LancamentoAbertura and BalancoAbertura.
#include "accounting/abertura/BalancoAbertura.h"
#include "accounting/abertura/LancamentoAbertura.h"
#include "report/Report.h"
#include "treasury/forms/JanelaCaixa.h"

#include <functional>
#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace tavrin {

class EditCodigo;
class GrupoRadio;

class TEXECaixa_Abertura : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TEXECaixa_Abertura(QWidget* parent = nullptr);
    LancamentoAbertura entrada() const;

    // Where the check list and the balance sheet go; the preview by default
    // (tests write a PDF).
    std::function<void(const report::Preparer&)> emitir;
    // The unit picker of the balance sheet (TFrmSelecaoGenerica by default).
    std::function<std::optional<QString>()> escolherUnidades;
    // The wait form (TFrmEspera by default).
    std::function<void(bool)> espera;
    // Tests: passed on to the balance sheet's computation.
    std::function<void(const QString&)> antesDoPasso;

    // The list tab's buttons, as the user presses them.
    void corrigirGrupo();
    void relatorioConferencia();
    void anexoXIV();

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    ConsultaCaixa consultaLista(const FiltroListaCaixa& f) const override;
    QString excluirLinha(int codigo, int chave) override;

private:
    void carregarFontes();

    GrupoRadio *atributoDeb_, *atributoCred_;
    EditCodigo *conta_, *chave_, *fonte_, *fornecedor_;
    QComboBox *detalhe_, *grupo_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QPlainTextEdit* historico_;
    QLineEdit* contaContabil_;
};

} // namespace tavrin
