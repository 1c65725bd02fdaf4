#pragma once
// Revenue codes the fiscal additions of the generator bring into the
// year: the code of the fiscal chart with its STN code, and a revenue
// account of its own made from another code's account. Internal to the
// generator.
#include <QString>
#include <cstdint>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

// The code of the fiscal chart and its STN code, each unless the year has it.
void cadastrarCodigoReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                            const QString& descr, ResumoGeracao& r);
// A revenue account for `codigo` like the account `modelo`; answers its number.
std::int64_t contaReceitaComo(db::Database& banco, db::Transaction& t, int modelo, const QString& codigo,
                              const QString& descr, ResumoGeracao& r);

} // namespace tavrin::gerador
