#pragma once
// "Consultar Saldo das Fichas Orçamentárias": the appropriations of the
// year with their law value, credits and commitments, filtered by organ,
// action or nature, and the figures of the line under the cursor
// (SaldoFichas), optionally with its credit decrees.
#include "kit/forms/Janela.h"
#include "treasury/consultas/SaldoFichas.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tavrin {

class TFrmConsutarSaldoFicha : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmConsutarSaldoFicha(QWidget* parent = nullptr);

    QTableWidget* linhas() const { return grade_; }
    void filtrar();
    void todos();
    void recalcular();

private:
    void mostrarLinhas();
    FiltroFicha filtroAtual() const;

    SaldoFichas fichas_;
    QButtonGroup* filtro_;
    QLineEdit* texto_;
    QTableWidget *grade_, *decretos_;
    QCheckBox* exibirDecretos_;
    QLabel *descricao_, *autorizada_, *empenhada_, *liquidada_, *paga_, *aPagar_, *saldo_;
};

} // namespace tavrin
