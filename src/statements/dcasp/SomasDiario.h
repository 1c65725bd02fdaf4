#pragma once
// The journal sums of the DCASP statements, evaluated in memory over one
// grouped read of the journal instead of one query per amount. The read
// groups the lines by account, side and the classification prefixes the
// statements filter on; a sum then picks the groups of its account and
// filter. Comparisons follow the database's: a null classification matches
// nothing, and texts compare with trailing blanks ignored.
//
//   SomasDiario s(linhasAgrupadas);
//   Currency empenhado = s.credoras(contas({"622130100", ...}), nd(1, 2, {"33"}));
#include "core/Currency.h"
#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tavrin::db {
class Database;
}

namespace tavrin::dcasp {

// One group of journal lines: account, side and the classification
// prefixes the statements look at (null when the line's column is null).
struct GrupoDiario {
    QString conta;
    int dc = 0;                        // 1 debit, 2 credit
    std::optional<QString> referencia; // REFERENCIA, its first characters
    std::optional<QString> nd;         // MSC_ND, its first characters
    std::optional<QString> nr;         // MSC_NR
    std::optional<QString> fs;         // MSC_FS
    Currency valor;
};

using Filtro = std::function<bool(const GrupoDiario&)>;

// substring(column from `de` for `n`) in (valores), as the database
// compares it.
Filtro ref(int de, int n, std::initializer_list<const char*> valores);
Filtro nd(int de, int n, std::initializer_list<const char*> valores);
Filtro fs(int de, int n, std::initializer_list<const char*> valores);
// MSC_NR in (valores).
Filtro nrEm(const QStringList& valores);
// MSC_NR outside the list; a line without MSC_NR counts as outside.
Filtro nrFora(const QStringList& valores);
Filtro e(Filtro a, Filtro b);
// Every line.
Filtro todas();

// The accounts of a sum: exact codes or prefixes.
struct Contas {
    std::vector<QString> codigos;
    bool prefixo = false;
};
Contas conta(const char* codigo);
Contas contas(std::initializer_list<const char*> codigos);
Contas prefixo(const char* inicio);

// Whether two texts are equal as the database compares them.
bool igualSql(const QString& a, const QString& b);

class SomasDiario {
public:
    explicit SomasDiario(std::vector<GrupoDiario> grupos);

    Currency debitos(const Contas& c, const Filtro& f) const;   // sum of DC = 1
    Currency creditos(const Contas& c, const Filtro& f) const;  // sum of DC = 2
    Currency credoras(const Contas& c, const Filtro& f) const;  // credits less debits
    Currency devedoras(const Contas& c, const Filtro& f) const; // debits less credits

private:
    Currency somar(const Contas& c, const Filtro& f, int debito, int credito, int outro) const;
    QHash<QString, std::vector<GrupoDiario>> porConta_;
};

// The groups of a grouped journal read: `sql` selects CONTABIL, DC,
// REFERENCIA, MSC_ND, MSC_NR, MSC_FS (any of them a prefix or null) and
// sum(VALOR), with the markers :fim (the last MMAA) and :unidades (the
// managing units). A year without a database (nullptr, the previous year
// not there) has no lines; a database that fails throws, as for the
// current year. Counts the read in `consultas`.
SomasDiario lerSomasDiario(db::Database* banco, const QString& sql, const QString& fim, const QStringList& unidades,
                           int& consultas);

// The rows of a read of the journal or of the report table with the markers
// :fim and :unidades (each bound when the text has it). Counts the read in
// `consultas`.
std::vector<std::vector<db::Value>> consultarDiario(db::Database& banco, const QString& sql, const QString& fim,
                                                    const QStringList& unidades, int& consultas);

} // namespace tavrin::dcasp
