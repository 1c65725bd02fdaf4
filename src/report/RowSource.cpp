#include "report/RowSource.h"

namespace tavrin::report {

namespace {
template <class... F> struct Visitor : F... { using F::operator()...; };
template <class... F> Visitor(F...) -> Visitor<F...>;
}

QString Value::text() const
{
    return std::visit(Visitor{
        [](std::monostate) { return QString(); },
        [](const QString& s) { return s; },
        [](Currency c) { return c.format(u"#,##0.00"); },
        [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); },
        [](std::int64_t i) { return QString::number(i); }}, d_);
}

Currency Value::currency() const
{
    if (auto c = std::get_if<Currency>(&d_)) return *c;
    if (auto i = std::get_if<std::int64_t>(&d_)) return Currency::fromUnits(*i);
    if (auto s = std::get_if<QString>(&d_)) return Currency::parse(*s).value_or(Currency());
    return {};
}

QDate Value::date() const
{
    if (auto d = std::get_if<QDate>(&d_)) return *d;
    if (auto s = std::get_if<QString>(&d_)) return QDate::fromString(*s, QStringLiteral("dd/MM/yyyy"));
    return {};
}

std::int64_t Value::integer() const
{
    if (auto i = std::get_if<std::int64_t>(&d_)) return *i;
    if (auto c = std::get_if<Currency>(&d_)) return c->truncatedUnits();
    if (auto s = std::get_if<QString>(&d_)) return s->trimmed().toLongLong();
    return 0;
}

QString Value::formatted(const QString& mask) const
{
    if (mask.isEmpty()) return text();
    return std::visit(Visitor{
        [](std::monostate) { return QString(); },
        [](const QString& s) { return s; },
        [&](Currency c) { return c.format(mask); },
        [&](QDate d) { return d.toString(mask); },
        [&](std::int64_t i) { return formatInteger(i, mask); }}, d_);
}

void MemoryRowSource::addRow(std::vector<Value> row)
{
    row.resize(size_t(columns_.size()));
    rows_.push_back(std::move(row));
}

int MemoryRowSource::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Value MemoryRowSource::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size()) return {};
    return rows_[size_t(row)][size_t(column)];
}

Value Row::operator[](const QString& column) const
{
    if (!valid()) return {};
    return src_->value(index_, src_->columnIndex(column));
}

} // namespace tavrin::report
