#pragma once
// The accounts of an event-25 rule as a restos a pagar liquidation posts
// them: the rules name the expense element, and the liquidation corrects
// their debit (and for court judgments their credit) by the row's
// sub-element, creditor type, consolidated debt, modality and group, and by
// the exercise year. By sub-element it books the accounts of the element
// table of the year's liquidations (TabelaElementos.h), except that 36/030
// and 39/044 are works in progress here.
//
//   const ContasLiquidacaoRP c = corrigirRegraLiquidacaoRP(*regra, resto, 2021, fontes);
#include <QString>

namespace tavrin {

class FontesLancamentos;
struct RegraEvento;
struct RestoAPagarFonte;

struct ContasLiquidacaoRP {
    QString debito, credito;
    // MSC FP and DC of the debit line; the credit line has "1" and "1".
    QString fpDebito = QStringLiteral("1"), dcDebito = QStringLiteral("1");
    friend bool operator==(const ContasLiquidacaoRP&, const ContasLiquidacaoRP&) = default;
};

// The rule's accounts corrected for row `r` in exercise `ano`. A
// SUBELEMENTO or TPCRED that is not a whole number where a correction reads
// it stops the liquidation (FalhaLancamento). The rule's debit of a debt
// element (the liability the payment extinguishes, in the shipped rules)
// stays when no debt is registered for the row.
ContasLiquidacaoRP corrigirRegraLiquidacaoRP(const RegraEvento& regra, const RestoAPagarFonte& r, int ano,
                                             const FontesLancamentos& f);

} // namespace tavrin
