#pragma once
// "Receitas Extraorçamentária": extra-budget receipts, also those that come
// from a commitment parcel; in reversal mode "&Incluir" opens the bulk
// reversal of receipts. Rules and rows: ExtraOrcamentaria.
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/forms/JanelaCaixa.h"

namespace tavrin {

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
    CamposCaixa c_;
    EditCodigo *chave_, *nemp_, *parcela_;
    QLineEdit* cheque_;
};

} // namespace tavrin
