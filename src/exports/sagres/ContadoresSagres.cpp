#include "exports/sagres/ContadoresSagres.h"

namespace tavrin {

ContadoresSagres& contadoresSagres()
{
    static ContadoresSagres c;
    return c;
}

} // namespace tavrin
