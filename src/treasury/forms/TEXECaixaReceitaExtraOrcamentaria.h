#pragma once
// "Receitas Extraorçamentária": extra-budget receipts, also those that come
// from a commitment parcel; in reversal mode "&Incluir" opens the bulk
// reversal of receipts. Rules and rows: ExtraOrcamentaria.
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/forms/JanelaCaixa.h"

class QComboBox;
class QPlainTextEdit;

namespace tavrin {

class EditCodigo;
class GrupoRadio;

class TEXECaixaReceitaExtraOrcamentaria : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TEXECaixaReceitaExtraOrcamentaria(QWidget* parent = nullptr);
    EntradaReceitaExtra entrada() const;

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    void aoMostrarEntrada() override;
    bool incluirEstorno() override;

private:
    void aoSairDaContaExtra();
    OperadorExtra operador() const;

    bool deEmpenho_ = false;
    EditCodigo *conta_, *chave_, *fonte_, *fornecedor_, *nemp_, *parcela_;
    GrupoRadio* exercicio_;
    QComboBox* detalhe_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QLineEdit *cheque_, *docDebAut_, *complemento_;
    QPlainTextEdit* historico_;
};

} // namespace tavrin
