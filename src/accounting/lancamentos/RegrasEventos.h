#pragma once
// The accounting-event rules (TBEVENTO_CONTABIL) as the journal engine reads
// them: loaded once per rebuild, grouped per event, each group in matching
// order (first two characters of REFERENCIA, longer REFERENCIA first, then
// REFERENCIA, then CODIGO so that equal rules always come in one order).
//
// A rule whose REFERENCIA is "0000000000" is universal within its event; any
// other REFERENCIA is a prefix of the classification code the generator
// compares (an expense nature from its element, a revenue nature from its
// first digit).
//
//   for (const RegraEvento* r : regras.universais(7)) ...
//   for (const RegraEvento* r : regras.porPrefixo(7, ndesp, 4)) ...
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

inline const QString kReferenciaUniversal = QStringLiteral("0000000000");
// The rules' placeholder for the movement's own bank account (the cash
// movements replace it by the account's PCASP account).
inline const QString kContaBancoDaRegra = QStringLiteral("111110200");

// Fields spelt as the columns.
struct RegraEvento {
    int CODIGO = 0;
    int EVENTO = 0;
    QString CONTA_DEB, CONTA_CRED, REFERENCIA;
};

class RegrasEventos {
public:
    // Every rule of the year, in the transaction `t`.
    static RegrasEventos ler(db::Database& banco, db::Transaction& t);
    // Rules already in matching order (tests, fixtures).
    void acrescentar(const RegraEvento& r) { porEvento_[r.EVENTO].push_back(r); }

    // The event's rules in matching order (empty for an event without rules).
    const std::vector<RegraEvento>& doEvento(int evento) const;
    // Every rule of every event, by CODIGO.
    std::vector<const RegraEvento*> todas() const;

    // The universal pass: the leading rules of REFERENCIA "0000000000".
    std::vector<const RegraEvento*> universais(int evento) const;
    // The prefix pass over `codigo` from `posicao` (0-based): the first rule
    // whose REFERENCIA equals the code's characters of its own length there,
    // with the rules after it of the same REFERENCIA. A universal rule
    // matches only a compared code reading "0000000000".
    std::vector<const RegraEvento*> porPrefixo(int evento, const QString& codigo, int posicao) const;
    // The same pass with a generator's own comparison of a REFERENCIA with
    // its source row.
    std::vector<const RegraEvento*> porReferencia(int evento,
                                                  const std::function<bool(const QString&)>& corresponde) const;

private:
    QHash<int, std::vector<RegraEvento>> porEvento_;
};

} // namespace tavrin
