#include "ComplementosSagres.h"

namespace tavrin::test {

void complementarDiarioEProposta(db::Database&, int) {}

} // namespace tavrin::test
