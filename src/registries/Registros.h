#pragma once
// Every table registry by its form's class name: what the table hub and the
// main window open.
#include "registries/RegistryDef.h"

#include <optional>
#include <vector>

namespace tavrin {

std::vector<RegistryDef> todosRegistros();
std::optional<RegistryDef> registroDaClasse(const QString& classe);

} // namespace tavrin
