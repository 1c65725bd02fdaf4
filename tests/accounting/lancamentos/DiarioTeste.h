#pragma once
// The journal as the tests read it back: every column of every line in
// NUMERO order, and the few columns most assertions look at.
#include "AnosGeradosTeste.h"
#include "core/Currency.h"
#include "db/Value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Readable Qt strings in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tavrin {
namespace db {
class Database;
}
} // namespace tavrin

namespace tavrin::test {

struct LinhaDiario {
    long long NUMERO = 0;
    QString CONTABIL;
    QDate DATA;
    int TIPO = 0, TPMOVIMENTO = 0, DC = 0;
    QString HISTORICO, REFERENCIA;
    Currency VALOR;
    QString EXTRA, MMAA;
    int PAR = 0;
    QString UND_GESTORA;
    long long DIARIO_FIN = 0;
    QString CLASSIFIC_DO;
    int PCONTAS_EXTRA = -1; // -1: null
    QString MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_ND, MSC_FS;
    QString MSC_AI;
};

// "1234.56" as money.
Currency moeda(const char* texto);

std::vector<LinhaDiario> linhasDiario(db::Database& banco, const QString& condicao = {});
// Every column of every line, NUMERO order: two journals compare row for row.
std::vector<std::vector<db::Value>> diarioCompleto(db::Database& banco);
// The accounts of a document's lines, debit and credit of each pair joined.
QString contas(const std::vector<LinhaDiario>& linhas);
// The lines of one DIARIO_FIN.
std::vector<LinhaDiario> doDiario(const std::vector<LinhaDiario>& linhas, long long diario);

// Every element row (and sub-element row) of every edition of the federal
// expense-nature tables, as the eight digits CGMMEESS, each element once more
// under modality 71; empty when the tables are not beside the checkout.
QStringList naturezasComElemento();

} // namespace tavrin::test
