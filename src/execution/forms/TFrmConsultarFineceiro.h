#pragma once
// "Consulta do Financeiro": treasury movements of the work group found by
// one of six keys, and the reprint of the movement's document through the
// print dialog with the kind its RD and OE give. Nothing is written.
#include "db/Dataset.h"
#include "execution/ConsultarFinanceiro.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

namespace tavrin {

class GradeDataset;
class TdmFinanceiro;

class TFrmConsultarFineceiro : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmConsultarFineceiro(QWidget* parent = nullptr);
    ~TFrmConsultarFineceiro() override;

    // The print dialog with the row's document (registered as
    // "TFrmPrepararImpressao"; a stand-in until it exists).
    std::function<void(const DocumentoMovimento&)> imprimirDocumento;

    void buscar(ChaveFinanceiro chave, const QString& texto);

private:
    std::shared_ptr<TdmFinanceiro> financeiro_;
    db::Dataset& lista_; // dmFinanceiro.cdsExibirCaixa
    QWidget* conteudo_;
};

} // namespace tavrin
