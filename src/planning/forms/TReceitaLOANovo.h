#pragma once
// "Cadastro das Receitas LOA": the LOA revenue forecasts per revenue, fonte,
// managing unit and kind, checked against the PPA and split over the
// fontes; with the raise of every forecast and the copy-back to the PPA.
// The rules are ReceitasLOA's and AtualizacaoPPA's.
#include "planning/ReceitasLOA.h"
#include "planning/forms/JanelaPlanejamento.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tavrin {

class CodigoReceita;
class EditDinheiro;

class TReceitaLOANovo : public JanelaPlanejamento {
    Q_OBJECT
public:
    explicit TReceitaLOANovo(QWidget* parent = nullptr);

    void done(int r) override;

private:
    void recarregar();
    void editar(ModoPrevisao modo);
    void mostrarReferenciaPPA();
    void gravar();
    ContextoLOA contexto() const;

    PlanoLOA plano_;
    std::unique_ptr<VersoesPlanejamento> versoes_;
    ModoPrevisao modo_ = ModoPrevisao::Inclusao;
    std::optional<PrevisaoLOA> original_;
    QLineEdit *porCodigo_, *porDescricao_, *porFonte_, *aumento_;
    QLineEdit *codigo_, *unidade_, *fonte_;
    CodigoReceita* codigoReceita_;
    QComboBox* tipo_;
    EditDinheiro* valor_;
    QLabel* referencia_;
};

} // namespace tavrin
