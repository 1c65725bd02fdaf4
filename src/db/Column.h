#pragma once
// The description of one result column and the field type it maps to.
// The Firebird type codes are decoded once, where a statement is described
// (Database.cpp); everything above that works with FieldType.
#include <QString>

namespace tavrin::db {

// The kinds of value a dataset field (or a result column) holds. Memo is a
// text blob; Blob a binary one, kept byte for byte.
enum class FieldType {
    String,
    FixedChar,
    SmallInt,
    Integer,
    LargeInt,
    Currency,
    Float,
    Date,
    Time,
    DateTime,
    Memo,
    Boolean,
    Blob
};

// Description of a result column.
struct Column {
    QString name;     // alias or column name, as the server gives it (upper case unless quoted)
    QString relation; // table (or view) the column comes from; empty for an expression
    QString origin;   // the column's own name in that table (the alias may differ)
    FieldType type = FieldType::String;
    int scale = 0;  // negative for NUMERIC/DECIMAL
    int length = 0; // characters for CHAR/VARCHAR, bytes otherwise
    bool nullable = true;
};

} // namespace tavrin::db
