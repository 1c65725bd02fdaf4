#pragma once
// The shared frame of the windows that edit the fiscal-report parameter
// row: the row in edit for the window's whole life, bound boxes, lines of
// amounts built from a table of captions, the budget-unit code and list,
// and closing that discards what was not saved.
#include "fiscal/parametros/ComplementosReoRgf.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class TDMCadastro;
class Vinculador;

class JanelaInfoReoRgf : public JanelaModal {
    Q_OBJECT
public:
    explicit JanelaInfoReoRgf(QWidget* parent = nullptr);
    ~JanelaInfoReoRgf() override;

    EdicaoInfoReoRgf& edicao() { return edicao_; }

protected:
    void done(int r) override;
    // Rows of captions with one or more bound amount boxes (named after their columns).
    void adicionarLinhas(QGridLayout* grade, const std::vector<LinhaComplemento>& linhas);
    EditDinheiro* caixaValor(const QString& campo, QWidget* dono);
    // "Unidade Orçamentária": a code box (edtUnidade) and the list of units (cbUnidade), both on the column.
    QWidget* montarUnidade(const QString& campo);
    QPushButton* botao(const QString& nome, const QString& texto);
    // The bottom bar: the save button (its name and text) and "&Sair", which closes.
    QHBoxLayout* barraGravarSair(const QString& nome, const QString& texto, const std::function<void()>& gravar);
    Vinculador& vinculo() { return *vinculo_; }
    // The window is closing (Escape, "&Sair", the close box): what was
    // typed is being dropped, so no box warns about its text.
    bool fechando() const { return fechando_; }

private:
    EdicaoInfoReoRgf edicao_;
    std::shared_ptr<TDMCadastro> cadastro_;
    Vinculador* vinculo_ = nullptr;
    bool fechando_ = false;
};

} // namespace tavrin
