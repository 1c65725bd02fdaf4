#pragma once
// The save rules of the registries' tables and the messages of those rules
// that no window had before. A registry window's save asks them here; the
// month's import and the generator's check walk the same rules through the
// whole table (execution/TabelaRegrasGravacao).
#include "db/Database.h"
#include "registries/RegrasGravacao.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// %1 the caption of the amount, %2 the amount typed
QString msgValorNegativo(const QString& rotulo, const QString& valor);
// A code of a fixed width typed shorter or longer: what it takes (`digitos`:
// digits only, else any characters) and how many were typed.
QString msgCodigoComprimento(int digitados, int tamanho, bool digitos);
// %1 the value of TIPOCONTA
QString msgTipoContaInvalido(const QString& tipo);
// A bank account's code with other characters than digits and capital
// letters (a check digit "X" is a letter): %1 the field ("BANCO", "AGÊNCIA",
// "CONTA"), %2 the value.
QString msgCodigoBancarioCaracteres(const QString& campo, const QString& valor);
// RPEXERCICIO other than "S" or "N": %1 the value.
QString msgContaEmpenhosAPagar(const QString& valor);
// A bank account's fonte neither active nor switched off: %1 ATIVA, %2 the
// fonte, %3 the account.
QString msgFonteContaAtiva(const QString& ativa, const QString& fonte, const QString& conta);
// A payroll group of a managing unit the year does not register.
QString msgUnidadeGestoraNaoCadastrada(const QString& unidade);

// The context a registry window's save gives the rules: the session's
// competência and work group.
regras::ContextoRegra contextoCadastro(db::Database& banco);

// A registry window's save: the rules of `tabela` on the row it is about to
// write (every column the window holds). The first failure, shown by the
// caller in the window's way, or nothing.
std::optional<regras::FalhaRegra> recusaCadastro(db::Database& banco, const QString& tabela, const db::Params& linha);
// Every failure, for a window that lists each one.
std::vector<regras::FalhaRegra> recusasCadastro(db::Database& banco, const QString& tabela, const db::Params& linha);

// The same, showing the first failure (warning) and answering false, with
// the column at fault in `colunaRecusada` when given.
bool conferirGravacaoCadastro(db::Database& banco, const QString& tabela, const db::Params& linha,
                              QString* colunaRecusada = nullptr);

} // namespace tavrin

namespace tavrin::regras {

// A revenue account ("2 - Receita") whose code has no STN nature in the
// revenue table the receipts use: the journal could not place its receipts.
// The chart window's save holds it; the month's import does not, since a
// sender's chart may name codes its January import registers with their
// nature (CadastrarReceitaInexistente).
std::optional<FalhaRegra> receitaSemNaturezaStn(const ContextoRegra& contexto, const LinhaRegra& linha);

} // namespace tavrin::regras
