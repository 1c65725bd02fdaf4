#pragma once
// "Participantes da Licitação": one row per contract of the selected
// procurement; include (creditor pick, then the value dialog), alter,
// delete, and the contract's amendments.
#include "kit/forms/Janela.h"

#include "db/Dataset.h"
#include "registries/ParticipantesLicitacao.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;

class TFrmCadParticipanteLicitacao : public JanelaModal {
    Q_OBJECT
public:
    TFrmCadParticipanteLicitacao(db::Database& banco, const LicitacaoSelecionada& lic, QWidget* parent = nullptr);

    db::Dataset& lista() { return lista_; }
    void incluir();
    void alterar();
    void excluir();
    void aditivos();

private:
    void listar();

    db::Database& banco_;
    LicitacaoSelecionada lic_;
    db::Dataset lista_;
    GradeDataset* grade_;
};

// "Aditivos da Licitação": the amendments of one participant.
class TFrmCadAditivoLicitacao : public JanelaModal {
    Q_OBJECT
public:
    TFrmCadAditivoLicitacao(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                            const QString& nome, QWidget* parent = nullptr);

    db::Dataset& lista() { return lista_; }

private:
    void editar(ModoCadastro modo);
    void gravar();
    void encerrarEdicao();
    // The participant's amendments read again (opened the first time), the
    // row kept, under their titles.
    void recarregar();

    db::Database& banco_;
    LicitacaoSelecionada lic_;
    QString fornecedor_;
    db::Dataset lista_;
    ModoCadastro modo_ = ModoCadastro::Incluir;
    QString numeroAnterior_;
    QGroupBox* dados_;
    QLineEdit* numero_;
    EditMascara* data_;
    EditDinheiro* valor_;
    GradeDataset* grade_;
    QList<QPushButton*> botoesLista_;
};

} // namespace tavrin
