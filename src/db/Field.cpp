#include "core/CurrencyFormat.h"
#include "db/Dataset.h"

namespace tavrin::db {

Value coerce(FieldType t, const Value& v)
{
    if (v.isNull())
        return v;
    switch (t) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        return v.type() == Value::Type::Text ? v : Value(v.asString());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return v.type() == Value::Type::Integer ? v : Value(v.asInteger());
    case FieldType::Currency:
        return v.type() == Value::Type::Money ? v : Value(v.asCurrency());
    case FieldType::Float:
        return v.type() == Value::Type::Double ? v : Value(v.asDouble());
    case FieldType::Date:
        return v.type() == Value::Type::Date ? v : Value(v.asDate());
    case FieldType::Time:
        return v.type() == Value::Type::Time ? v : Value(v.asTime());
    case FieldType::DateTime:
        if (v.type() == Value::Type::DateTime)
            return v;
        // In UTC, so no midnight is skipped by daylight saving.
        if (v.type() == Value::Type::Date)
            return Value(QDateTime(v.asDate(), QTime(0, 0), Qt::UTC));
        return Value(v.asDateTime());
    case FieldType::Boolean:
        return v.type() == Value::Type::Boolean ? v : Value(v.asBool());
    case FieldType::Blob:
        return v.type() == Value::Type::Bytes ? v : Value::bytes(v.asBytes());
    }
    return v;
}

QString Field::displayText(const Value& v) const
{
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::Currency:
        return v.asCurrency().format(displayFormat.isEmpty() ? QStringLiteral("#,##0.00") : displayFormat);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return displayFormat.isEmpty() ? QString::number(v.asInteger()) : formatInteger(v.asInteger(), displayFormat);
    case FieldType::Date:
        return v.asDate().toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : displayFormat);
    case FieldType::DateTime:
        return QDateTime(v.asDate(), v.asTime(), Qt::UTC)
            .toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : displayFormat);
    case FieldType::Time:
        return v.asTime().toString(displayFormat.isEmpty() ? QStringLiteral("HH:mm:ss") : displayFormat);
    default:
        return v.asString();
    }
}

} // namespace tavrin::db
