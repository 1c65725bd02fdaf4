#pragma once
// What the restos a pagar's register and its cancellations share.
#include "execution/RestosAPagar.h"

#include <QDate>

namespace tavrin::restosapagar {

// The delete of a row registered on another day than the session's is
// refused, with its message; true when refused.
bool refusaExclusaoForaDoDia(const QDate& datacad, const ContextoRP& c);

} // namespace tavrin::restosapagar
