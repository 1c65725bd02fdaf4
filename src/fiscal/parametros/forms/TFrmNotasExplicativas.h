#pragma once
// The editor of the explanatory note of one annex, unit and month: the
// report family and annex as its heading, the note (up to 1000 characters),
// "&Salvar" and "&Cancelar".
//
//   AbrirNotaExplicativa("RREO", "AI_REC", this);   // the emission form's "Nota" links
#include "fiscal/parametros/NotasExplicativas.h"
#include "kit/forms/Janela.h"

class QLabel;
class QPlainTextEdit;

namespace tavrin {

class TFrmNotasExplicativas : public JanelaModal {
    Q_OBJECT
public:
    TFrmNotasExplicativas(db::Database& banco, NotaExplicativaAberta nota, const QString& titulo,
                          QWidget* parent = nullptr);

    bool salvar(); // "&Salvar": saves and closes
    bool alteracoesPendentes() const override;

private:
    db::Database& banco_;
    NotaExplicativaAberta nota_;
    QLabel* relatorio_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

// Finds or starts the note of an annex for the working context's managing
// unit and competência and shows the editor modally, headed by the report
// family and the annex's subtitle.
void AbrirNotaExplicativa(const QString& tipo, const QString& referencia, QWidget* dono);

} // namespace tavrin
