#include "db/SinaisCliente.h"

#include <ibase.h>

namespace tavrin::db {

namespace {

// A non-zero answer refuses the shutdown the client asks confirmation for;
// a shutdown for any other reason goes on.
int confirmarDesligamento(const int motivo, const int, void*)
{
    return motivo == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void deixarSinaisAoPrograma()
{
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, confirmarDesligamento, fb_shut_confirmation, nullptr);
}

} // namespace tavrin::db
