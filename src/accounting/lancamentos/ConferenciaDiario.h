#pragma once
// The check of a rebuilt journal (tbLanContabil), for the tests and the
// benchmark: every debit line n is followed by its credit line n + 1 with the
// same amount, PAR, MMAA, date, TIPO and TPMOVIMENTO; debits equal credits
// per NUMERO block (the month the line was written in), per DIARIO_FIN, per
// MMAA, per managing unit and overall; classes 1-4, 5-6 and 7-8 each net to
// zero per managing unit; NUMERO is unique and no line lacks its account.
// Accounts missing from the year's chart, or not open for entries, are
// warnings: the shipped chart is of another edition than some years'.
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

struct ConferenciaDiario {
    QStringList erros;
    QStringList avisos;
    long long linhas = 0;
    bool aprovado() const { return erros.isEmpty(); }
};

ConferenciaDiario conferirDiario(db::Database& banco);

} // namespace tavrin
