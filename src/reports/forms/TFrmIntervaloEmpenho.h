#pragma once
// "Emissão de Empenhos ": the interval of the commitment notes reprinted in
// a batch, by month (two dates) or by commitment numbers. It only answers
// what was chosen; the launcher's own period stays as it was.
#include "kit/forms/Janela.h"
#include "reports/documentos/EmissaoGuias.h"

class QDateEdit;
class QRadioButton;

namespace tavrin {

class EditMascara;

class TFrmIntervaloEmpenho : public JanelaModal {
    Q_OBJECT
public:
    // The dates start on the first and last day of the competência ("MMAAAA").
    explicit TFrmIntervaloEmpenho(const QString& competencia, QWidget* parent = nullptr);
    IntervaloEmpenho resultado() const;

private:
    void escolher(bool porMes);

    QRadioButton *porMes_, *porIntervalo_;
    QDateEdit *inicio_, *fim_;
    EditMascara *inicial_, *final_;
};

} // namespace tavrin
