#pragma once
// "Planejamento Orçamentário", tab "Emissão da L.O.A.": one check box per
// report of the LOA list, the options, the print scope and the PDF run.
// The list, the scope and the run are EmissaoLOA's.
#include "kit/forms/Janela.h"
#include "planning/EmissaoLOA.h"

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

private:
    std::shared_ptr<TdmCadastroPPA_LOA> dm_;
    QMap<int, QCheckBox*> caixas_;
    QCheckBox *modalidade_, *dataHora_;
    QRadioButton *consolidado_, *unidade_;
};

} // namespace tavrin
