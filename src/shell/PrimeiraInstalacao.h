#pragma once
// A first installation: with no access database in the program folder, the
// program offers to create one with its first administrator and first work
// unit, and that unit's year database copied from the model.
#include <QString>

namespace tavrin {

// True when this installation has no access database of its own (none
// beside the program, no server and no server folder configured).
bool InstalacaoAusente();

// Asks what it needs and creates everything, all or nothing. False when the
// operator declined or cancelled, or creation failed (the message was shown
// and nothing was left behind).
bool ExecutarPrimeiraInstalacao();

inline const QString kCaptionInstalacao = QStringLiteral("Nova Instalação");

} // namespace tavrin
