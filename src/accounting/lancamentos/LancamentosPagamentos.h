#pragma once
// The payment entries: commitment payments (tbCaixa RD 2 OE 1) post three
// control pairs and settle the liability their liquidation recognised
// against the bank account; restos-a-pagar payments (RD 2 OE 2 with
// NEMP_RP) post the pairs of the universal rules of event 21 (processed) or
// 22 (not processed), the rules' placeholder 111110200 standing for the bank
// account and their liability 213110199 for the one of the element.
// Reversals post the same pairs with debit and credit exchanged.
#include <QString>

namespace tavrin {

struct GeracaoMes;
struct RegistroPatrimonial;

// What a court judgment (element 91) outside personnel (group 31) that is
// linked to a consolidated debt owes: a payment of the year settles the
// suppliers' liability; a restos-a-pagar payment the judgments' one.
inline const QString kPassivoSentencaComDividaPagamento = QStringLiteral("213110199");
inline const QString kPassivoSentencaComDividaRestos = QStringLiteral("213110900");

// The liability of an expense: from NDESP (element, modality, category and
// group), the STN sub-element and the consolidated debt of the commitment
// (nullptr: none linked, or not found). `sentencaComDivida` is the liability
// of element 91 outside group 31 with a debt.
QString contaPassivoPorElemento(const QString& ndesp, const QString& subelementoStn, const RegistroPatrimonial* divida,
                                const QString& sentencaComDivida = kPassivoSentencaComDividaPagamento);

void gerarLancamentosPagamentos(GeracaoMes& g);
void gerarLancamentosPagamentoRPProcessados(GeracaoMes& g);
void gerarLancamentosPagamentoRPNaoProcessados(GeracaoMes& g);

} // namespace tavrin
