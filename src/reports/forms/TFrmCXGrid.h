#pragma once
// The one window of the grid consultations (reports/grades/ConsultasGrade.h):
// the declaration's dataset of its own dmGrupos in a grouped grid, with
// "&Exportar", "&Imprimir" (the commitment grid only) and "&Sair".
//
//   TFrmCXGrid janela(*consultaGrade("TFrmCXGridEmpenhos"), dono);  janela.exibir();
#include "kit/forms/Janela.h"
#include "reports/SaidaRelatorio.h"
#include "reports/grades/ConsultasGrade.h"

#include <memory>

class QPushButton;

namespace tavrin {

class GradeAgrupada;
class TdmGrupos;

class TFrmCXGrid : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmCXGrid(const ConsultaGrade& consulta, QWidget* parent = nullptr);
    ~TFrmCXGrid() override;

    GradeAgrupada* grade() const { return grade_; }
    // Opens the exported file with the program of its type; tests replace it.
    std::function<void(const QString& arquivo)> abrirArquivo;
    // Sends the commitment list to the preview; tests replace it.
    std::function<void(report::Report& r, Destino d, const QString& arquivo)> enviar;

    void exportar();
    void imprimir();

private:
    const ConsultaGrade& consulta_;
    std::shared_ptr<TdmGrupos> dm_;
    GradeAgrupada* grade_ = nullptr;
    QPushButton* imprimir_ = nullptr;
};

// Registers the eleven grid windows with the main window's ribbon.
class TFrmPrincipal;
void registrarJanelasGrades(TFrmPrincipal& principal);

} // namespace tavrin
