#pragma once
// "Ativar ou desativar fote de recurso": the fontes of a bank account
// switched on and off, written on "&Confirmar".
#include "db/Database.h"
#include "kit/forms/Janela.h"

namespace tavrin {

class ListaDupla;

class TFrmAtivarDesativarFonte_Conta : public JanelaModal {
    Q_OBJECT
public:
    TFrmAtivarDesativarFonte_Conta(db::Database& banco, int conta, const QString& descricao, QWidget* parent = nullptr);
    ListaDupla* fontes() const { return fontes_; } // left: "Fontes Inativas", right: "Fontes Ativas"
    void confirmar();

private:
    db::Database& banco_;
    int conta_;
    ListaDupla* fontes_;
};

} // namespace tavrin
