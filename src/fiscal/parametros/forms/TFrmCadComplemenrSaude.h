#pragma once
// The health (ASPS) amounts and unit of the fiscal reports, and on a second
// tab the execution of the health restos a pagar per exercise: the grid of
// rows with the typed columns of the current row below it, the import from
// the restos a pagar and the refresh of the paid and cancelled amounts.
#include "fiscal/parametros/forms/JanelaInfoReoRgf.h"

class QProgressBar;

namespace tavrin {

class GradeDataset;

class TFrmCadComplemenrSaude : public JanelaInfoReoRgf {
    Q_OBJECT
public:
    explicit TFrmCadComplemenrSaude(QWidget* parent = nullptr);
    ~TFrmCadComplemenrSaude() override;

    bool gravar();    // "&Gravar"
    bool importar();  // "Importar Informações do Cadastro de RP"
    bool atualizar(); // "Atualizar Valores Pagos e Cancelados"

protected:
    void done(int r) override;

private:
    QWidget* montarASPS();
    QWidget* montarExecucaoRP();
    void recarregarRP();
    db::Dataset& execucaoRP();

    GradeDataset* grade_ = nullptr;
    QProgressBar* progresso_ = nullptr;
};

} // namespace tavrin
