#pragma once
// "Cadastro das Despesas para o PPA": the PPA actions with their control
// numbers, physical targets and four yearly values. The rules are
// ReceitasPPA's (DespesaPPA) and EdicaoPPA's.
#include "planning/ProjecaoPPA.h"
#include "planning/forms/JanelaPlanejamento.h"

#include <array>
#include <memory>
#include <vector>

class QLineEdit;

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class TDMCadastro;
class QuadroAnosPPA;

class TDespesaNovo : public JanelaPlanejamento {
    Q_OBJECT
public:
    explicit TDespesaNovo(QWidget* parent = nullptr);
    ~TDespesaNovo() override;

private:
    void gravar();
    void lerTela();
    void mostrarValores();

    std::unique_ptr<EdicaoPPA> edicao_;
    QString controleOriginal_;
    QLineEdit *controle_, *porAcao_;
    std::shared_ptr<TDMCadastro> cadastro_; // the lists naming the five codes
    std::array<QLineEdit*, 5> classe_{};
    std::array<ComboLookup*, 5> nomes_{};
    std::vector<db::Dataset*> abertas_; // lists this form opened, closed with it
    EditDinheiro* leiAtual_;
    QuadroAnosPPA* anos_;
    std::array<QLineEdit*, 4> reajustes_{};
};

} // namespace tavrin
