#pragma once
// "Planejamento Orçamentário", tab "Emissão da L.O.A.": one check box per
// report of the LOA list, the options, the print scope and the PDF run.
// The list, the scope and the run are EmissaoLOA's.
#include "kit/forms/Janela.h"
#include "planning/EmissaoLOA.h"
#include "report/Chart.h"

#include <functional>

#include <QMap>

class QCheckBox;
class QRadioButton;
class QPushButton;

namespace tavrin {

class TdmCadastroPPA_LOA;

class TTelaLOA : public JanelaModal {
    Q_OBJECT
public:
    explicit TTelaLOA(QWidget* parent = nullptr);

    // "&Marcar" / "&Desmarcar": reports 01 to 20.
    void marcar(bool marcado);
    QSet<int> marcados() const;
    // "&PDF": the ticked reports to files in the generation folder (asked for when none is set).
    void emitirPDF();
    // "&Imprimir" ("0") and "&Visualizar" ("1"); the preview hides the screen
    // and brings it back enabled, also after a failure.
    void emitir(const QString& destino);
    // Charts are shown after the reports of a run; tests replace the window.
    std::function<void(const report::ChartSpec&)> mostrarGrafico;
    // Sends one report to its destination ("0" printer, "1" preview, "2" the PDF file); throws on failure.
    std::function<void(report::Report&, const QString& destino, const QString& arquivo)> saida;

    ~TTelaLOA() override;

private:
    void habilitarControles(bool habilitar);
    std::shared_ptr<TdmCadastroPPA_LOA> dm_;
    QString versaoReceitaAnterior_, versaoFonteAnterior_;
    QMap<QString, QCheckBox*> graficos_;
    QCheckBox* manutencao_ = nullptr;
    QMap<int, QCheckBox*> caixas_;
    QCheckBox *modalidade_, *dataHora_;
    QRadioButton *consolidado_, *unidade_;
};

} // namespace tavrin
