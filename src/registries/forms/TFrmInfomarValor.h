#pragma once
// "Participante e Valor Contratado": the contract being included or
// altered, checked against what is left of the procurement's valor licitado.
#include "kit/forms/Janela.h"

#include "registries/ParticipantesLicitacao.h"

class QLineEdit;

namespace tavrin {

class EditDinheiro;
class EditMascara;

class TFrmInfomarValor : public JanelaModal {
    Q_OBJECT
public:
    TFrmInfomarValor(db::Database& banco, const LicitacaoSelecionada& lic, const QString& participante,
                     ModoCadastro modo, const ContratoLicitacao& contrato, QWidget* parent = nullptr);

    // The contract as confirmed (valid after exibir() answered Accepted).
    const ContratoLicitacao& contrato() const { return contrato_; }
    void ok();

private:
    db::Database& banco_;
    LicitacaoSelecionada lic_;
    ContratoLicitacao contrato_;
    Currency valorAoAbrir_;
    QLineEdit* numero_;
    EditMascara* vigencia_;
    EditDinheiro *valor_, *anterior_;
};

} // namespace tavrin
