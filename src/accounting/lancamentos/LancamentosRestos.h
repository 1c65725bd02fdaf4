#pragma once
// Restos a pagar (commitments of earlier years carried over) in the year's
// journal, by the event rules:
//   - inscription of the processed part (event 7) and of the not processed
//     part (event 8) in the month of the row's MMAA; from 2021 the processed
//     part also posts once in the opening month 00 against its liability, the
//     only thing written in the opening and closing run;
//   - liquidation of the not processed part (event 25), the rule accounts
//     corrected by element (CorrecoesLiquidacaoRP.h), the element table's
//     pairs for an element no rule names, and two fixed pairs for transfers
//     to public consortia (modality 71);
//   - cancellation, processed (event 9) or not (event 10), as annulment lines.
// A liquidation or cancellation whose restos a pagar row does not exist is
// skipped: no line, no diary number.
#include <QString>

namespace tavrin {

class FontesLancamentos;
struct GeracaoMes;
struct LiquidacaoRPFonte;
struct RestoAPagarFonte;
struct UnidadeLancamento;

// The PCASP liability of a restos a pagar row: contaPassivoPorElemento of
// its nature, STN sub-element and consolidated debt, the account its year's
// liquidation credited. The inscription opens it, the restos liquidation
// credits it (for the suppliers' or personnel liability of a rule, and by the
// element table where no rule names the element), the payment and the
// cancellation settle it.
QString contaPassivoRestos(const RestoAPagarFonte& r, const FontesLancamentos& f);

// The pair writer of a restos a pagar liquidation: one pair on the
// liquidation's date and amount with the restos a pagar row's reference and
// MSC values, PCONTAS_EXTRA `contaExtra`, no CLASSIFIC_DO.
void registrarLiquidacaoRP(GeracaoMes& g, const LiquidacaoRPFonte& l, const RestoAPagarFonte& r,
                           const UnidadeLancamento& u, const QString& debito, const QString& credito, int contaExtra);

void gerarLancamentosInscricaoRPProcessados(GeracaoMes& g);
void gerarLancamentosInscricaoRPNaoProcessados(GeracaoMes& g);
void gerarLancamentosLiquidacaoRP(GeracaoMes& g);
void gerarLancamentosCancelamentoRP(GeracaoMes& g);

} // namespace tavrin
