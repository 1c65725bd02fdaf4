#pragma once
// A check that runs every time the operator leaves an edit: by Tab, by Enter,
// by a click elsewhere, whether the text was typed, filled by the window or
// left as it was. (QLineEdit::editingFinished alone fires on leaving only
// when the text changed since its last emission, so a value the window filled
// and the operator passed by was never checked.)
//
//   aoSairDoCampo(bruto, [this] { conferirBruto(); }, [this] { return indoParaCancelar(); });
//
// One leaving runs the check once, however Qt reports it. A leaving towards a
// popup of the edit's own, or to another window (a message the check itself
// opened), is no leaving. `semConferir`, asked at the moment the edit is
// left, lets a window leave without the check (the operator going to
// "&Cancelar"). The check may put the focus back on the edit.
#include <functional>

class QLineEdit;

namespace tavrin {

void aoSairDoCampo(QLineEdit* campo, std::function<void()> conferir, std::function<bool()> semConferir = {});

// Asked by a check on leaving: the operator is leaving the field by
// pressing a button with the mouse (the save, "Cancelar"). A check whose
// refusal the button's own work gives (the save naming the field) stays
// silent then, so the refusal is not said twice.
bool indoParaBotao();

} // namespace tavrin
