#pragma once
// A save refused for a field: the refusal naming the field's caption
// (msgCampoRecusado) and the cursor on that field, so the operator sees what
// to mend and types it there.
//
//   if (descricao.isEmpty()) { recusarCampo(memoDescricao); return; }
#include "kit/CampoRecusado.h"

#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace tavrin {

// The caption a window shows beside a field: the caption it carries
// (kPropriedadeLegenda), else its row's label in a form layout (the field
// alone or in a row of its own), else a label naming it (or the row of
// fields holding it) as buddy, else the label just before it on its line (a
// grid's row, a horizontal box), else the title of the box holding it.
QString legendaDoCampo(const QWidget* campo);
// The cursor (and the page holding the field, when it is on a tab) goes to
// the field; a line edit's text is selected for typing over.
void focarCampoRecusado(QWidget* campo);
// Warns with msgCampoRecusado (`legenda`, else the field's own caption) and
// moves the cursor to the field.
void recusarCampo(QWidget* campo, const QString& legenda = {}, const QString& texto = kMsgInformacoesInvalidas);

// A save stopped at a field whose text cannot be taken (a money edit
// showing "5000,000,00"): thrown from inside the save's handler, so no
// caller goes on with a made-up value. The application's guard (Aplicacao)
// shows the refusal, which names the field, and puts the cursor there; the
// handler's transaction, if it had begun one, rolls back.
class RecusaDeCampo : public std::runtime_error {
public:
    RecusaDeCampo(QWidget* campo, const QString& mensagem);
    QWidget* campo() const { return campo_; }
    const QString& mensagem() const { return mensagem_; }

private:
    QPointer<QWidget> campo_;
    QString mensagem_;
};

} // namespace tavrin
