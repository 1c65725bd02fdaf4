#pragma once
// How a movement of tbCaixa shows in the ledger of one account: the column
// (Débito or Crédito), the amount written there (negative for a reversal or
// a deduction) and its effect on the running balance. One rule for every
// ledger, the financial diary's neighbours and the bank balance summary,
// and the same as the bank balance functions (CalcularSaldoConta,
// saldoContaBancaria): a ledger's final balance is the account's balance at
// the end of its period.
//
//   const LancamentoRazao l = classificarMovimento(m, conta, VisaoRazao::Liquido);
//   (l.debito ? debitos : creditos) += l.valor;
//   saldo += l.efeitoSaldo();
#include "core/Currency.h"

#include <QString>

namespace tavrin {

enum class VisaoRazao {
    Liquido,      // bank account, net amounts, retention rows left out
    Orcamentario, // bank account, commitment payments at their gross amount, retention rows as receipts
    Extra,        // extra-budget account: withheld (Crédito) against paid (Débito)
};

// The columns of a tbCaixa row the classification reads.
struct MovimentoCaixa {
    int rd = 0, oe = 0, tpLancamento = 0, tipoLanRec = 0, codConta = 0, chave = 0;
    bool dcMais = false; // DC "+": money entering the bank account
    Currency valor, vlEmp;
    bool temNempRp = false; // NEMP_RP filled: a payment of a carried-over commitment
};

struct LancamentoRazao {
    bool debito = false; // else Crédito
    Currency valor;      // as written in its column
    // Débito raises the balance, Crédito lowers it.
    Currency efeitoSaldo() const { return debito ? valor : -valor; }
};

// Receipts that enter the bank: extra-budget entries, revenue entries and
// reversed deductions.
bool entraNoBanco(const MovimentoCaixa& m);

LancamentoRazao classificarMovimento(const MovimentoCaixa& m, int conta, VisaoRazao visao);

// The cheque column: the cheque, else the automatic-debit document; the net
// and extra-budget ledgers also take "000000" as no cheque.
QString chequeOuDocumento(const QString& cheque, const QString& docDebAut, VisaoRazao visao);

} // namespace tavrin
