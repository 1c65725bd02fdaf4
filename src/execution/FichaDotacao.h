#pragma once
// The appropriation row (tbLOADespesas) as the decree and reallocation saves
// touch it inside their transaction: read and lock it, its free balance as
// that transaction sees it, a new row for a credit that opens it, and the
// move of one credit column. executarSerializado runs a block that locks
// rows, again from the start when another workstation's commit got there
// first (Firebird refuses the waiting update with an update conflict).
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace tavrin {

struct ChaveDotacao {
    QString orgao, funcao, subfuncao, programa, acao, ndesp, fonte;
    // :orgao .. :fonte
    db::Params params() const;
};

struct FichaDotacao {
    Currency leiAtual;
    QString controle;
    int sequencia = 0;
    QString OV, FS;
};

// The row of the year; `travar` locks it for the rest of `t`.
std::optional<FichaDotacao> lerFicha(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave,
                                     const QString& ano, bool travar);
// Whether the year has that appropriation (read outside any transaction).
bool fichaExiste(db::Database& banco, const ChaveDotacao& chave, const QString& ano);
QString unidadeDoOrgao(db::Database& banco, db::Transaction& t, const QString& orgao);
// SaldoDotacao over the whole year, read in `t`.
Currency saldoDotacaoEm(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave, const QString& ano);
// A new appropriation with no law value: the CONTROLE of its órgão ..
// ação in the year (else the highest plus one), the next SEQUENCIA.
// Answers the new reduced code.
int criarFicha(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave, const QString& ano, QChar ov,
               QChar fs, const QDate& data, const QString& operador);
// `coluna` (a fixed column name, never typed text) += valor.
void moverCredito(db::Database& banco, db::Transaction& t, const ChaveDotacao& chave, const QString& ano,
                  const QString& coluna, Currency valor);
// Runs `bloco` in one transaction, again (up to a few times) when a row it
// locks was changed by a transaction that committed while it waited, and,
// with `chaveDuplicada`, when a number it took was taken meanwhile.
void executarSerializado(db::Database& banco, const std::function<void(db::Transaction&)>& bloco,
                         bool chaveDuplicada = false);

} // namespace tavrin
