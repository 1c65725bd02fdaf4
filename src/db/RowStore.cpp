/*
 * Turns rows of values into compact typed columns and back again. append() walks the columns,
 * converts each cell to the column's type through encode() or to UTF-8 bytes, and marks in a bit
 * map what is null. value() and read() check the position and let decode() rebuild a Value from
 * the same layout, so encode() and decode() must change together. reset() comes first, because it
 * fixes the column types that append() and decode() switch on. A row number splits into a block
 * (the high bits) and a place in that block (the low ten bits).
 */
#include "db/RowStore.h"

#include "core/Currency.h"
#include "db/DbError.h"

#include <QDateTime>

#include <cstring>
#include <limits>

namespace tavrin::db {

namespace {

// Dates and times as one word: the Julian day, and the time of day in
// ten-thousandths of a second (what Firebird keeps).
constexpr std::int64_t kTicksPerDay = 864000000;

// An invalid time counts as midnight, so a value holding just a date still fits a DateTime column.
// One and a half seconds past midnight with 3 tenths of a millisecond gives 1500 * 10 + 3 = 15003.
std::int64_t ticksOf(const Value& v)
{
    const QTime t = v.asTime();
    return t.isValid() ? std::int64_t(t.msecsSinceStartOfDay()) * 10 + v.tenthsOfMillisecond() : 0;
}

// The word for a non-null value in a column of type `t`; false when the
// value does not convert (a text that is no date, say).
bool encode(const Value& v, Value::Type t, std::int64_t* w)
{
    switch (t) {
    case Value::Type::Integer:
        *w = v.asInteger();
        return true;
    case Value::Type::Money:
        *w = v.asCurrency().raw();
        return true;
    case Value::Type::Boolean:
        *w = v.asBool() ? 1 : 0;
        return true;
    case Value::Type::Double: {
        const double d = v.asDouble();
        // The bits are copied, not converted, so decode() gives back exactly the same number; a
        // cast would drop the fraction.
        std::memcpy(w, &d, sizeof d);
        return true;
    }
    case Value::Type::Date: {
        const QDate d = v.asDate();
        *w = d.toJulianDay();
        return d.isValid();
    }
    case Value::Type::Time:
        if (!v.asTime().isValid())
            return false;
        *w = ticksOf(v);
        return true;
    // Day and time share one word: 2000-01-01 is Julian day 2451545, so one second past its
    // midnight is 2451545 * 864000000 + 10000. Dividing by kTicksPerDay gives the day back, and
    // the remainder gives the time.
    case Value::Type::DateTime: {
        const QDate d = v.asDate();
        *w = d.toJulianDay() * kTicksPerDay + ticksOf(v);
        return d.isValid();
    }
    default:
        return false;
    }
}

} // namespace

void RowStore::reset(std::vector<Value::Type> types)
{
    // Cleared before the resize, since resizing alone would leave the old blocks in the columns
    // that stay.
    columns_.clear();
    columns_.resize(types.size());
    for (std::size_t i = 0; i < types.size(); ++i)
        columns_[i].type = types[i];
    count_ = 0;
}

void RowStore::append(const std::vector<Value>& row)
{
    // Tested before any column is touched, so a refused row leaves the store as it was.
    if (count_ == std::numeric_limits<std::uint32_t>::max())
        throw DbError(QStringLiteral("Resultado com linhas demais para um conjunto de dados"));
    // The mask works because kBlockRows is a power of two: row 2050 is place 2 (2050 & 1023) of
    // block 2 (2050 >> 10).
    const std::uint32_t at = count_ & (kBlockRows - 1);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& col = columns_[c];
        if (col.type == Value::Type::Null)
            continue;
        if (at == 0) {
            // A new block; the first grows with the rows (small results stay
            // small), the others are taken whole.
            if (!col.blocks.empty())
                col.blocks.back().bytes.shrink_to_fit();
            col.blocks.emplace_back();
            if (count_ > 0) {
                if (holdsBytes(col.type))
                    col.blocks.back().ends.reserve(kBlockRows);
                else
                    col.blocks.back().words.reserve(kBlockRows);
            }
        }
        Block& b = col.blocks.back();
        // A row shorter than the columns is filled up with nulls; values beyond the last column
        // are ignored.
        const Value& v = c < row.size() ? row[c] : Value();
        bool null = v.isNull();
        if (holdsBytes(col.type)) {
            if (!null) {
                const QByteArray data = col.type == Value::Type::Text ? v.asString().toUtf8() : v.asBytes();
                b.bytes.append(data.constData(), std::size_t(data.size()));
                if (b.bytes.size() > std::numeric_limits<std::uint32_t>::max())
                    throw DbError(QStringLiteral("Textos longos demais para um conjunto de dados"));
            }
            // Pushed for nulls and empty texts too, since the end at place n must belong to row n:
            // "ab", null, "c" give 2, 2, 3.
            b.ends.push_back(std::uint32_t(b.bytes.size()));
        } else {
            std::int64_t w = 0;
            if (!null && !encode(v, col.type, &w)) {
                null = true;
                w = 0;
            }
            b.words.push_back(w);
        }
        if (null) {
            // The map is made at the block's first null, with all 1,024 bits at once. Place 70 is
            // bit 6 of word 1.
            if (b.nulls.empty())
                b.nulls.assign(kBlockRows / 64, 0);
            b.nulls[at / 64] |= std::uint64_t(1) << (at % 64);
        }
    }
    ++count_;
}

void RowStore::shrink()
{
    for (Column& col : columns_) {
        if (col.blocks.empty())
            continue;
        Block& b = col.blocks.back();
        b.words.shrink_to_fit();
        b.ends.shrink_to_fit();
        b.bytes.shrink_to_fit();
        col.blocks.shrink_to_fit();
    }
}

// The caller must have checked that the row is below count_; nothing is tested here.
Value RowStore::decode(const Column& col, std::uint32_t row) const
{
    if (col.type == Value::Type::Null)
        return {};
    const Block& b = col.blocks[row >> kShift];
    const std::uint32_t at = row & (kBlockRows - 1);
    if ((!b.nulls.empty() && (b.nulls[at / 64] >> (at % 64) & 1)))
        return {};
    if (holdsBytes(col.type)) {
        // A cell begins where the one before it in the block ends, and the first begins at 0.
        const std::uint32_t begin = at == 0 ? 0 : b.ends[at - 1];
        const char* p = b.bytes.data() + begin;
        const auto n = qsizetype(b.ends[at] - begin);
        if (col.type == Value::Type::Text)
            return Value(QString::fromUtf8(p, n));
        return Value::bytes(QByteArray(p, n));
    }
    const std::int64_t w = b.words[at];
    switch (col.type) {
    case Value::Type::Integer:
        return Value(static_cast<long long>(w));
    case Value::Type::Money:
        return Value(Currency::fromRaw(w));
    case Value::Type::Boolean:
        return Value(w != 0);
    case Value::Type::Double: {
        double d;
        std::memcpy(&d, &w, sizeof d);
        return Value(d);
    }
    case Value::Type::Date:
        return Value(QDate::fromJulianDay(w));
    case Value::Type::Time:
        return Value::time(QTime::fromMSecsSinceStartOfDay(int(w / 10)), int(w % 10));
    case Value::Type::DateTime: {
        // Days are positive for every date Firebird keeps (year 1 on).
        const std::int64_t day = w / kTicksPerDay, ticks = w % kTicksPerDay;
        // In UTC: a local time could move (a midnight skipped by daylight
        // saving), and the value read must be the value kept.
        const QDateTime dt(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ticks / 10)), Qt::UTC);
        return Value::dateTime(dt, int(ticks % 10));
    }
    default:
        return {};
    }
}

Value RowStore::value(std::uint32_t row, int column) const
{
    if (row >= count_ || column < 0 || std::size_t(column) >= columns_.size())
        return {};
    return decode(columns_[std::size_t(column)], row);
}

void RowStore::read(std::uint32_t row, std::vector<Value>& out) const
{
    out.resize(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c)
        out[c] = row < count_ ? decode(columns_[c], row) : Value();
}

} // namespace tavrin::db
