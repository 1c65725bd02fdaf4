#pragma once
// "Emissão dos Relatórios do RREO e RGF": the RREO, RGF and check items as
// check boxes on three tabs, a "Nota" link beside each annex, the
// competência, and the three outputs. The run itself is EmissaoReoRgf.
//
//   TFrmRelatoriosReoRgf f(this); f.exibir();     // the ribbon's "Relatórios RREO/RGF"
#include "kit/forms/Janela.h"

#include <QMap>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tavrin {

class TFrmPrincipal;

// The trajectory form (Yes to the trajectory question), shown modally over
// the emission form; unset: nothing is shown.
std::function<void(QWidget* dono)>& janelaTrajetoriaRGF();

class TFrmRelatoriosReoRgf : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmRelatoriosReoRgf(QWidget* parent = nullptr);

    // "0" printer, "1" preview, "2" PDF: the ticked items in the table's order.
    void emitir(const QString& destino);
    // The generation folder, or the one chosen in "Local de geração do
    // arquivo"; a cancelled choice emits nothing.
    void emitirPDF();
    // Enables or disables every control of the form (around a preview run).
    void HabilitarControles(bool habilitar);

    QCheckBox* caixa(const QString& nome) const { return caixas_.value(nome); }
    QLabel* nota(const QString& nome) const { return notas_.value(nome); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aoAbrir();
    void emitir(const QString& destino, const QString& pasta);

    QTabWidget* abas_ = nullptr;
    QLabel* competencia_ = nullptr;
    QMap<QString, QCheckBox*> caixas_;
    QMap<QString, QLabel*> notas_;
    bool aberto_ = false;
};

// Registers the form under its class name and hands the year's current net
// revenue builder to the execution screen's "Limites Legais" route, its
// personnel statements to the "Índices Legais" tab, and the trajectory
// form to the personnel item.
void registrarJanelaRelatoriosReoRgf(TFrmPrincipal& principal);

} // namespace tavrin
