#pragma once
// The package totals of one output of the Anexo I and II composites: each
// page set of the composite zeroes its own pair when it starts and adds to
// it line by line; the bank-balance page set reads them all to close the
// annex with the month's balance identity (revenue plus the balance before
// equals expense plus the balance after). One output owns one record and
// hands it to its parts; nothing is kept between outputs.
#include "core/Currency.h"

namespace tavrin {

struct TotaisAnexosBalancete {
    Currency ReceitaOrcamentariaMes, ReceitaOrcamentariaAteMes;   // budget revenue net of deductions
    Currency ReceitaExtraMes, ReceitaExtraAteMes;                 // extra-budget revenue net of reversals
    Currency ReceitaTransferenciaMes, ReceitaTransferenciaAteMes; // transfers received net of reversals
    Currency DespesaOrcamentariaMes, DespesaOrcamentariaAteMes;   // budget payments net of reversals
    Currency DespesaExtraMes, DespesaExtraAteMes;                 // extra-budget expense net of reversals
    Currency DespesaTransferenciaMes, DespesaTransferenciaAteMes; // transfers released net of reversals
    Currency SaldoContasMes, SaldoContasAteMes;                   // the bank-balance page set's two columns
};

} // namespace tavrin
