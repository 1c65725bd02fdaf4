#pragma once
#include "core/Contexto.h"

#include <QStringList>

namespace tavrin {

// The six status-bar panels of the main window: competência, operator,
// year, version, work unit and work group.
QStringList PaineisStatus(const ContextoTrabalho& c);
// "Exercício - AAAA" and the work-unit label of the main window.
QString TextoExercicio(const ContextoTrabalho& c);
QString TextoUnidadeGrupo(const ContextoTrabalho& c);

inline const QString kCaptionPrincipal = QStringLiteral("KVEL - Dazorez uz Avadararodizo Derorav");
inline const QString kMsgSairSistema = QStringLiteral("Deseja Sair do Sistema?");

} // namespace tavrin
