#pragma once
// "Cadastro das Despesas para o PPA": the PPA actions with their control
// numbers, physical targets and four yearly values. The rules are
// ReceitasPPA's (DespesaPPA) and EdicaoPPA's.
#include "planning/ProjecaoPPA.h"
#include "planning/forms/JanelaPlanejamento.h"

#include <array>
#include <memory>

class QLineEdit;

namespace tavrin {

class EditDinheiro;
class QuadroAnosPPA;

class TDespesaNovo : public JanelaPlanejamento {
    Q_OBJECT
public:
    explicit TDespesaNovo(QWidget* parent = nullptr);

private:
    void gravar();
    void lerTela();
    void mostrarValores();

    std::unique_ptr<EdicaoPPA> edicao_;
    QString controleOriginal_;
    QLineEdit *controle_, *porAcao_;
    std::array<QLineEdit*, 5> classe_{};
    EditDinheiro* leiAtual_;
    QuadroAnosPPA* anos_;
    std::array<QLineEdit*, 4> reajustes_{};
};

} // namespace tavrin
