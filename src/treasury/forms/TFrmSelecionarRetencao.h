#pragma once
// "Seleção das Retenções ": the withheld amounts still to pay of one
// extra-budget account, ticked by a click; the total and the count live in
// the SelecaoRetencoes the expense form hands in, and stay there when the
// dialog closes.
#include "kit/forms/Janela.h"
#include "treasury/ExtraOrcamentaria.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrin {

class TFrmSelecionarRetencao : public JanelaModal {
    Q_OBJECT
public:
    // `todasFontes` answers the guides of every fonte (after the
    // authorisation); `estorno`: the pending expense is a reversal.
    TFrmSelecionarRetencao(SelecaoRetencoes& selecao, const QString& conta,
                           std::function<std::vector<GuiaRetencao>()> todasFontes, bool estorno,
                           QWidget* parent = nullptr);

    void alternar(int linha); // a click on a row
    void desfazer();
    void exibirDemaisFontes();
    void filtrarCompetencia(bool ligado, const QString& mmaa = {});
    bool localizarEmpenho(const QString& numero);
    bool localizarGuia(const QString& doc);
    void ordenarPorValor(bool porValor);
    QTableWidget* grade() const { return grade_; }

private:
    void preencher();
    std::vector<int> visiveis_; // rows of the selection shown, in order

    SelecaoRetencoes& selecao_;
    std::function<std::vector<GuiaRetencao>()> todasFontes_;
    bool estorno_;
    QString filtroMes_;
    bool porValor_ = false;
    QTableWidget* grade_;
    QLabel* total_;
    QCheckBox* competencia_;
    QComboBox* meses_;
    QPushButton* demaisFontes_;
};

} // namespace tavrin
