#pragma once
// A save refused for a field: the refusal naming the field's caption
// (msgCampoRecusado) and the cursor on that field, so the operator sees what
// to mend and types it there.
//
//   if (descricao.isEmpty()) { recusarCampo(memoDescricao); return; }
#include "kit/CampoRecusado.h"

class QWidget;

namespace tavrin {

// The caption a window shows beside a field: its row's label in a form
// layout (the field alone or in a row of its own), else a label naming it as
// buddy, else the title of the box holding it.
QString legendaDoCampo(const QWidget* campo);
// The cursor (and the page holding the field, when it is on a tab) goes to
// the field; a line edit's text is selected for typing over.
void focarCampoRecusado(QWidget* campo);
// Warns with msgCampoRecusado (`legenda`, else the field's own caption) and
// moves the cursor to the field.
void recusarCampo(QWidget* campo, const QString& legenda = {}, const QString& texto = kMsgInformacoesInvalidas);

} // namespace tavrin
