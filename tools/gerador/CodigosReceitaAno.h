#pragma once
// Revenue codes of the generated year: a code with its STN code in each
// edition, and a revenue account of its own made from another code's
// account. Internal to the generator.
#include "core/Currency.h"

#include <QString>
#include <cstdint>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;
struct ModeloAno;

// A code the year collects, in both editions the program reads: under
// edition 1 linked to itself, under kVersaoReceitaFiscal to `stn`, its code
// of the 2018 to 2021 chart; each row and STN code unless the year has it.
void cadastrarReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                      const QString& descr, ResumoGeracao& r);
// The code under kVersaoReceitaFiscal only (codes no edition-1 year has),
// and its STN code, each unless the year has it.
void cadastrarCodigoReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                            const QString& descr, ResumoGeracao& r);
// A revenue account for `codigo` like the account `modelo`; answers its number.
std::int64_t contaReceitaComo(db::Database& banco, db::Transaction& t, int modelo, const QString& codigo,
                              const QString& descr, ResumoGeracao& r);
// A bank account like the bank account `modelo`, of its work group, holding
// `fonte` (its tbTPPago link), with an account number of its own; answers
// its number.
std::int64_t contaBancoComo(db::Database& banco, db::Transaction& t, int modelo, const QString& fonte,
                            ResumoGeracao& r);
// The bank of work group `grupo` holding `fonte` as its own: the year's, one
// made before, or a new one like the group's ordinary bank.
std::int64_t bancoDaFonte(const ModeloAno& m, db::Database& banco, db::Transaction& t, int grupo, const QString& fonte,
                          ResumoGeracao& r);
// Raises the opening balance of bank account `conta` in `fonte` (its row
// against the net-equity converter) by `valor`: the cash the previous
// exercise left for what opens with it (restos a pagar inscribed on the bank,
// withholdings not yet paid over). Answers the rows raised (0: the bank opens
// with none of the fonte, and the caller writes its opening).
int acrescerAberturaDoBanco(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::int64_t conta,
                            const QString& fonte, Currency valor);

} // namespace tavrin::gerador
