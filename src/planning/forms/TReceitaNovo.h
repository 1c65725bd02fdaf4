#pragma once
// "Cadastro das Receitas para o PPA": the PPA revenue forecasts with their
// four yearly values. The rules are ReceitasPPA's and EdicaoPPA's.
#include "planning/ReceitasLOA.h"
#include "planning/ProjecaoPPA.h"
#include "planning/forms/JanelaPlanejamento.h"

#include <array>
#include <memory>
#include <optional>

class QLineEdit;

namespace tavrin {

class CodigoReceita;
class EditDinheiro;
class GrupoRadio;
class QuadroAnosPPA;
class TdmCadastroPPA_LOA;

class TReceitaNovo : public JanelaPlanejamento {
    Q_OBJECT
public:
    explicit TReceitaNovo(QWidget* parent = nullptr);
    ~TReceitaNovo() override;

private:
    void incluir();
    void alterar();
    void gravar();
    void recarregar();
    void lerTela();
    void mostrarValores();

    std::unique_ptr<VersoesPlanejamento> versoes_;
    std::unique_ptr<EdicaoPPA> edicao_;
    QLineEdit *codigo_, *descricao_, *porCodigo_;
    CodigoReceita* codigoReceita_;
    GrupoRadio* tipo_;
    EditDinheiro* leiAtual_;
    QuadroAnosPPA* anos_;
    std::array<QLineEdit*, 4> reajustes_{};
};

} // namespace tavrin
