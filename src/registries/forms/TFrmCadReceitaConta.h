#pragma once
// "Cadastro de Receitas para  Conta Bancária": the revenues a bank account
// collects, offered among the budget revenues of its work group.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"
#include "registries/LigacoesConta.h"

class QComboBox;
class QPushButton;

namespace tavrin {

class GradeDataset;

class TFrmCadReceitaConta : public JanelaModal {
    Q_OBJECT
public:
    TFrmCadReceitaConta(db::Database& banco, int conta, int grupoConta, const QString& cabecalho,
                        QWidget* parent = nullptr);
    ~TFrmCadReceitaConta() override;

    db::Dataset& receitas() { return receitas_; }
    QComboBox* receita() const { return receita_; }
    void incluir();
    void gravar();
    void excluir();

private:
    void navegando(bool sim);
    db::Database& banco_;
    int conta_, grupoConta_;
    db::Dataset receitas_;
    QList<ReceitaOferecida> oferecidas_;
    GradeDataset* grade_;
    QComboBox* receita_;
    QPushButton *incluir_, *excluir_, *gravar_, *cancelar_;
};

} // namespace tavrin
