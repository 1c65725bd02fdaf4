#include "report/RowSource.h"

#include "core/CurrencyFormat.h"

namespace tavrin::report {

QString formatValue(const db::Value& v, const QString& mask)
{
    using T = db::Value::Type;
    switch (v.type()) {
    case T::Null:
        return {};
    case T::Integer:
        return mask.isEmpty() ? QString::number(v.asInteger()) : formatInteger(v.asInteger(), mask);
    case T::Money:
        return v.asCurrency().format(mask.isEmpty() ? QStringView(u"#,##0.00") : QStringView(mask));
    case T::Double:
        // Floating figures (FLOAT columns) print as amounts when masked.
        return mask.isEmpty() ? v.asString() : v.asCurrency().format(mask);
    case T::Date:
        return v.asDate().toString(mask.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mask);
    case T::Time:
        return v.asTime().toString(mask.isEmpty() ? QStringLiteral("HH:mm:ss") : mask);
    case T::DateTime:
        return mask.isEmpty() ? v.asString() : v.asDateTime().toString(mask);
    case T::Text:
    case T::Boolean:
    case T::Bytes:
        return v.asString();
    }
    return {};
}

void MemoryRowSource::addRow(std::vector<db::Value> row)
{
    row.resize(size_t(columns_.size()));
    rows_.push_back(std::move(row));
}

int columnIn(const QStringList& columns, const QString& name)
{
    // Names of another length never match; the one written alike is
    // found without folding case (a report reads its fields by name on
    // every row).
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].size() == name.size() &&
            (columns[i] == name || columns[i].compare(name, Qt::CaseInsensitive) == 0))
            return i;
    return -1;
}

int MemoryRowSource::columnIndex(const QString& name) const
{
    return columnIn(columns_, name);
}

db::Value MemoryRowSource::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size())
        return {};
    return rows_[size_t(row)][size_t(column)];
}

Currency Row::currency(const QString& c) const
{
    return (*this)[c].asCurrency();
}

db::Value Row::operator[](const QString& column) const
{
    if (!valid())
        return {};
    return src_->value(index_, src_->columnIndex(column));
}

} // namespace tavrin::report
