#pragma once
// "Receitas Extraorçamentária": extra-budget receipts, also those that come
// from a commitment parcel; in reversal mode "&Incluir" opens the bulk
// reversal of receipts. Rules and rows: ExtraOrcamentaria.
#include "treasury/forms/JanelaCaixaExtra.h"

namespace tavrin {

class TEXECaixaReceitaExtraOrcamentaria : public JanelaCaixaExtra {
    Q_OBJECT
public:
    explicit TEXECaixaReceitaExtraOrcamentaria(QWidget* parent = nullptr);
    EntradaReceitaExtra entrada() const;

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    void aoMostrarEntrada() override;

private:
    void aoSairDaContaExtra();

    bool deEmpenho_ = false;
    EditCodigo *nemp_, *parcela_;
    QLineEdit* cheque_;
};

} // namespace tavrin
