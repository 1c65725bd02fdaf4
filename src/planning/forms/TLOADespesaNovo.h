#pragma once
// "Cadastro das Despesas Por Programa Para LOA": the appropriations of the
// LOA year, each attached to a PPA action by its control number, with the
// action's PPA value, LOA total and balance, the current-exercise figures,
// "Ajustar Despesa" and the copy-back to the PPA. The rules are
// DotacoesLOA's and AtualizacaoPPA's.
#include "planning/DotacoesLOA.h"
#include "planning/forms/JanelaPlanejamento.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;

namespace tavrin {

class GradeCampos;

class EditDinheiro;

class TLOADespesaNovo : public JanelaPlanejamento {
    Q_OBJECT
public:
    explicit TLOADespesaNovo(QWidget* parent = nullptr);

private:
    DotacaoLOA lerTela() const;
    void mostrarTela(const DotacaoLOA& d);
    void escolherAcao();
    void mostrarAcao(bool alteracao);
    void atualizarInformacoes();
    void editar(bool inclusao);
    void gravar();
    void recarregar();
    // The edit of a maintenance field (the value included).
    QLineEdit* editDoCampo(CampoDotacao campo) const;
    // The field a refused save names takes the focus and a red frame, which
    // goes when it is edited.
    void marcarFalta(CampoDotacao campo);
    void montarLookup(CampoDotacao campo, GradeCampos* form, const QString& rotulo);

    PlanoLOA plano_;
    std::unique_ptr<VersoesPlanejamento> versoes_;
    bool inclusao_ = true;
    std::optional<DotacaoLOA> original_;
    Currency valorPPA_;
    std::array<QLineEdit*, 4> busca_{};
    QCheckBox* exibirTodos_;
    QLineEdit* percentual_;
    QRadioButton *porIndice_, *peloPPA_;
    QLineEdit* controle_;
    std::array<QLineEdit*, 7> classe_{};  // organ .. source
    std::array<QComboBox*, 8> lookups_{}; // control number, organ .. source
    EditDinheiro* valor_;
    QComboBox *fs_, *ov_, *especialidade_;
    QLabel *lbPPA_, *lbLOA_, *lbSaldo_, *lbPrevisao_, *lbAtualizada_, *lbPercentual_;
};

} // namespace tavrin
