#include "report/RowSource.h"

#include "core/CurrencyFormat.h"

namespace tavrin::report {

namespace {

// dd/MM/yyyy written digit by digit: QDate::toString goes through the
// calendar and locale machinery, once for every date of a year's rows.
QString diaMesAno(QDate d)
{
    int dia = 0, mes = 0, ano = 0;
    d.getDate(&ano, &mes, &dia);
    const char16_t texto[10] = {
        char16_t(u'0' + dia / 10),   char16_t(u'0' + dia % 10),       u'/',
        char16_t(u'0' + mes / 10),   char16_t(u'0' + mes % 10),       u'/',
        char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10),
        char16_t(u'0' + ano % 10)};
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString formatDate(QDate d, const QString& mask)
{
    static const QString kDiaMesAno = QStringLiteral("dd/MM/yyyy");
    const bool comum = mask.isEmpty() || mask == kDiaMesAno;
    if (comum && d.isValid() && d.year() >= 1000 && d.year() <= 9999)
        return diaMesAno(d);
    return d.toString(mask.isEmpty() ? kDiaMesAno : mask);
}

// A code's zeros ("000000"): the digits padded on the left, as the mask
// reads them, without parsing the mask for each row.
bool soZeros(const QString& mask)
{
    for (const QChar c : mask)
        if (c != u'0')
            return false;
    return true;
}

QString inteiroComMascara(std::int64_t v, const QString& mask)
{
    if (mask.isEmpty())
        return QString::number(v);
    if (v >= 0 && soZeros(mask))
        return QString::number(v).rightJustified(mask.size(), u'0');
    return tavrin::formatInteger(v, mask);
}

} // namespace

QString formatValue(const db::Value& v, const QString& mask)
{
    using T = db::Value::Type;
    switch (v.type()) {
    case T::Null:
        return {};
    case T::Integer:
        return inteiroComMascara(v.asInteger(), mask);
    case T::Money:
        return v.asCurrency().format(mask.isEmpty() ? QStringView(u"#,##0.00") : QStringView(mask));
    case T::Double:
        // Floating figures (FLOAT columns) print as amounts when masked.
        return mask.isEmpty() ? v.asString() : v.asCurrency().format(mask);
    case T::Date:
        return formatDate(v.asDate(), mask);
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
    row.resize(size_t(columns_.names().size()));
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

int ColumnNames::indexOf(const QString& name) const
{
    if (const auto it = found_.constFind(name); it != found_.constEnd())
        return *it;
    const int i = columnIn(names_, name);
    found_.insert(name, i);
    return i;
}

int MemoryRowSource::columnIndex(const QString& name) const
{
    return columns_.indexOf(name);
}

db::Value MemoryRowSource::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.names().size())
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
