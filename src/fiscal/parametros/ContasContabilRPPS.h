#pragma once
// The registry of the accounting accounts of the own pension scheme
// (tbcontabilRPPS, `TFrmContasContabilRPPS`). The balance columns belong to
// the monthly aggregation: the registry neither shows nor writes them.
#include "registries/RegistryDef.h"

namespace tavrin {

RegistryDef registroContasContabilRPPS();

} // namespace tavrin
