#pragma once
// The execution screen's hand-over values, read by the execution and
// treasury windows it opens.
#include <QString>

namespace tavrin {

// What the screen hands to the forms it opens. TipoLancamentoExecucao and
// TipoTransferencia belong to the screen; the other two are hand-overs of
// the working context. All keep their last value until the program ends.
struct ValoresExecucao {
    QString TipoLancamentoExecucao;   // "1" entry, "2" reversal
    int TipoTransferencia = 0;        // 2 bank transfer, 1 transfer granted or received
    bool PagamentoImediato = false;   // the payment form pays the commitment just saved
    bool ExtratoRestosAPagar = false; // the supplier statement over restos a pagar
};
inline ValoresExecucao& valoresExecucao()
{
    static ValoresExecucao v;
    return v;
}

} // namespace tavrin
