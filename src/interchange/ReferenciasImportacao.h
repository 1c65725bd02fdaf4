#pragma once
// What a row of an interchange file names and the window that saves such a
// row finds registered first: the bank and counterpart accounts, the
// creditor and the revenue or extra-budget code of a cash row, the account
// of a reconciliation item; a commitment's creditor, organ, nature, fonte
// and the appropriation they make, its service type, the procurement its
// creditor won, its work, asset, agreement and consolidated debt; a resto a
// pagar's classification, fonte, creditor and debt; the procurement,
// creditor and participant of an amendment. Most have no foreign key; the
// few that have one are named here too, in the same words, before the
// database refuses the row in its own. The windows store none of them unless
// it is registered; the import holds the files to the same rule, whatever
// program wrote them. What the set brings registers before the rows that
// name it (the readers' order), so "registered" means in the year database
// or read earlier from the set.
#include "db/Database.h"

#include <QSet>
#include <QString>
#include <QStringView>

namespace tavrin::intercambio {

// Looks the references of the rows up in the year database, within the
// run's transaction, remembering those found.
class ReferenciasImportacao {
public:
    ReferenciasImportacao(db::Database& banco, db::Transaction& transacao) : banco_(banco), t_(transacao) {}

    // Why a row of `arquivo` (its columns and values, after the reader's own
    // changes) names something the year lacks, in the words the readers use
    // for a missing foreign key ("a linha se refere a CODCONTA = 99999, que
    // não existe em TBPCONTAS nem veio nos arquivos (...)"); empty when
    // everything it names is there. A field left empty names nothing.
    QString ausente(QStringView arquivo, const db::Params& linha);

private:
    db::Database& banco_;
    db::Transaction& t_;
    QSet<QString> encontradas_;
};

// The appropriations the year holds, as the readers match them (their key).
QSet<QString> dotacoesAno(db::Database& banco, db::Transaction& transacao);

// After the readers, in the run's transaction: why an appropriation of
// `antes` (dotacoesAno() before the competência's deletion) that the run
// left out of the year is still named by a commitment, a decree or a
// reallocation (those of other months: the month's own are refused as they
// are read). The deletion takes the appropriations of the competência's "E"
// and "X" decrees and counts on their file to bring them back. Empty when
// no row names one.
QString dotacaoRemovidaEmUso(db::Database& banco, db::Transaction& transacao, const QSet<QString>& antes);

} // namespace tavrin::intercambio
