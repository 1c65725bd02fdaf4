#pragma once
// "Planejamento Orçamentário" of the multi-year plan: the tab "Emissão P.P.A."
// (the eleven PPA reports, previewed or printed) or, in mode "competencia",
// the tab "Competência do P.P.A." (the four plan years and the base-year
// change). The mode is the working context's ModoTelaPPA. The report list
// and run are EmissaoPPA's, the years and the re-basing CompetenciaPPA's.
#include "kit/forms/Janela.h"
#include "planning/CompetenciaPPA.h"

#include <QMap>
#include <QSet>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QTabWidget;

namespace tavrin {

namespace report {
class Report;
}

class TdmCadastroPPA_LOA;

class TTelaLaPPA : public JanelaModal {
    Q_OBJECT
public:
    explicit TTelaLaPPA(QWidget* parent = nullptr);
    ~TTelaLaPPA() override;

    // "&Marcar" / "&Desmarcar": reports 01 to 09.
    void marcar(bool marcado);
    QSet<int> marcados() const;
    // "&Visualizar" (preview) and "&Imprimir" (printer): the ticked reports in their fixed order.
    void emitir(bool imprimir);
    // Leaving "Ano Base": the three later years follow it.
    void anoBaseAlterado();
    // "Gravar": the years, with the re-basing of the plan when the base year changed.
    void gravar();

    // Where each report goes: destination "0" the printer, "1" the preview (replaceable in tests).
    std::function<void(report::Report&, const QString& destino)> saida;

private:
    AnosPPA anosDigitados() const;

    std::shared_ptr<TdmCadastroPPA_LOA> dm_;
    QTabWidget* abas_;
    QMap<int, QCheckBox*> caixas_;
    QProgressBar* progresso_;
    QLineEdit* anos_[4];
    QString anoBase_;       // ANO1PPA when the screen opened
    QString versaoReceita_; // VersaoReceita before the screen opened
};

} // namespace tavrin
