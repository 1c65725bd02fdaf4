#pragma once
// "Autorização Empenho": the monthly commitment authorisations of ordinary
// resources of the current managing unit, over AutorizacaoEmpenho
// (shell/AutorizacaoEmpenho.h).
#include "kit/forms/Janela.h"
#include "shell/AutorizacaoEmpenho.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace tavrin {

class EditDinheiro;

class TFrmCad_AutorEmpenho : public JanelaModal {
    Q_OBJECT
public:
    TFrmCad_AutorEmpenho(db::Database& banco, const QString& unidadeGestora, int ano, QWidget* parent = nullptr);

    AutorizacaoEmpenho& autorizacao() { return autorizacao_; }
    QLabel* rotuloTotal() const { return total_; }

private:
    void mostrarTotais();
    void editar(bool novo);

    AutorizacaoEmpenho autorizacao_;
    QLabel *previsao_, *total_, *saldo_;
    QList<QLabel*> grupos_;
    QComboBox *filtroOrgao_, *filtroGrupo_, *orgao_, *grupo_;
    QList<EditDinheiro*> meses_;
    QWidget* edicao_;
};

} // namespace tavrin
