#pragma once
// "Consultar Empenhos por Tipo de Serviço": the service types, the
// commitments of the chosen type in a date interval with their payments and
// totals (consultarTipoServico), and its statement print.
#include "kit/forms/Janela.h"
#include "report/Report.h"
#include "treasury/consultas/EmpenhosTipoServico.h"

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tavrin {

class TFrmConsultarEmpenhoPorTipoServico : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmConsultarEmpenhoPorTipoServico(QWidget* parent = nullptr);

    // Where the statement goes; the preview by default (tests write a PDF).
    std::function<void(const report::Preparer&)> emitir;

    void selecionar();
    void imprimir();

private:
    void mostrarTipos(const std::vector<TipoServico>& tipos);
    void porCodigo();

    std::vector<TipoServico> tipos_;
    TipoServico escolhido_;
    QTableWidget *gradeTipos_, *empenhos_, *pagamentos_;
    QLineEdit *codigo_, *descricaoBusca_, *tipoCodigo_, *tipoDescricao_;
    QDateEdit *inicio_, *fim_;
    QLabel *totalEmpenhado_, *totalPago_, *aPagar_;
    QPushButton* extrato_;
};

} // namespace tavrin
