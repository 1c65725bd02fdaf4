#pragma once
// A filter condition of a grid consultation kept as its parts (column,
// operator, the value as typed), never as SQL text: the grid tests it on its
// rows in memory, and a report that prints "the rows of the grid's filter"
// turns it into bound conditions through its own map from grid column to
// SQL expression. Nothing the user typed reaches the SQL text.
//
//   CondicaoGrade c{"NOME", OperadorGrade::Igual, "O'BRIEN"};
//   db::Params p;  QString sql = condicoesSql({c}, {{"NOME", {"f.NOME", db::Value::Type::Text}}}, p);
//   // " and f.NOME = :grade0"
#include "db/Database.h"
#include "db/Value.h"
#include "report/RowSource.h"

#include <QMap>
#include <QStringList>
#include <optional>
#include <vector>

namespace tavrin {

enum class OperadorGrade { Igual, Diferente, Menor, MenorIgual, Maior, MaiorIgual, Contem, ComecaCom };

// The operators as the filter bar offers them, in the enum's order.
inline const QStringList kOperadoresGrade = {
    QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),      QStringLiteral("<="),
    QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("contém"), QStringLiteral("começa com")};

struct CondicaoGrade {
    QString coluna;
    OperadorGrade operador = OperadorGrade::Igual;
    QString valor; // as typed

    // "NOME = O'BRIEN"
    QString descricao() const;
};

// A typed value that the column's kind cannot read ("12,3,4" for an amount).
inline const QString kMsgValorFiltroInvalido = QStringLiteral("Valor inválido para o filtro da coluna %1: %2");

// The typed text read as a value of `tipo`: amounts as "1.000,00", "1000,00" or
// "1000.00", dates dd/MM/yyyy, integers as digits; texts as typed (trailing
// blanks dropped). nullopt when it does not read.
std::optional<db::Value> lerValorGrade(const QString& texto, db::Value::Type tipo);

// Whether a cell meets the condition. Texts compare without their trailing
// blanks (CHAR columns come padded); "contém" ignores case. A cell of another
// kind than the typed value reads the value as its own kind; a null cell
// fails every condition but "<>".
bool atende(const CondicaoGrade& c, const db::Value& celula);

// The SQL expression and value kind of a grid column, for a report's map.
struct ColunaSql {
    QString expressao;
    db::Value::Type tipo = db::Value::Type::Text;
};

// " and <expr> <op> :grade<n>" for each condition, values bound in `params`.
// Throws std::invalid_argument naming the column when a condition's column is
// not in the map or its value does not read as the column's kind.
QString condicoesSql(const std::vector<CondicaoGrade>& condicoes, const QMap<QString, ColunaSql>& mapa,
                     db::Params& params);

} // namespace tavrin
