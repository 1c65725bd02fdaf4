#pragma once
// Questions many forms ask in the same words. Kept in one place so that two
// forms' headers can be read together without two definitions of one name.
#include <QString>

namespace tavrin {

inline const QString kMsgConfirmarGravacao = QStringLiteral("Confirmar a Gravação?");
inline const QString kMsgConfirmarDelecao = QStringLiteral("Confirmar a Deleção?");

} // namespace tavrin
