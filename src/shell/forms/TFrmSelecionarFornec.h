#pragma once
// "Selecionar Fornecedor": one creditor found by name, CNPJ or CPF; its
// CPFCNPJ goes to FornecedorSelecionado ("&Cancelar" keeps the earlier one).
// Given a competência ("MMAAAA"), it offers only the creditors registered
// up to it.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

class QPushButton;

namespace tavrin {

class EditMascara;
class EditTexto;
class GradeDataset;

class TFrmSelecionarFornec : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSelecionarFornec(db::Database& banco, QWidget* parent = nullptr, const QString& ateCompetencia = {});

    db::Dataset& lista() { return lista_; }
    EditTexto* nome() const { return nome_; }
    EditMascara* cnpj() const { return cnpj_; }
    EditMascara* cpf() const { return cpf_; }
    QPushButton* botaoSelecionar() const { return selecionar_; }

private:
    db::Database& banco_;
    QString ateCompetencia_;
    db::Dataset lista_;
    EditTexto* nome_;
    EditMascara *cnpj_, *cpf_;
    QPushButton* selecionar_;
};

} // namespace tavrin
