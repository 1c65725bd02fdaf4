#include "ComplementosSagres.h"

namespace tavrin::test {

void complementarRestosETransferencias(db::Database&, int) {}

} // namespace tavrin::test
