#include "db/Value.h"

#include "core/Currency.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavrin::db {

Value::Value(Currency v) : type_(Type::Money), i_(v.raw())
{}

Value::Value(QDate v) : i_(0)
{
    if (v.isValid()) {
        type_ = Type::Date;
        t_ = {v.toJulianDay(), 0};
    }
}
Value::Value(QTime v) : i_(0)
{
    if (v.isValid()) {
        type_ = Type::Time;
        t_ = {QDate(1900, 1, 1).toJulianDay(), v.msecsSinceStartOfDay()};
    }
}
Value::Value(const QDateTime& v) : i_(0)
{
    if (v.isValid()) {
        type_ = Type::DateTime;
        t_ = {v.date().toJulianDay(), v.time().msecsSinceStartOfDay()};
    }
}

void Value::reset()
{
    if (type_ == Type::Text)
        s_.~QString();
    else if (type_ == Type::Bytes)
        b_.~QByteArray();
    type_ = Type::Null;
    sub_ = 0;
    i_ = 0;
}

void Value::copyFrom(const Value& o)
{
    type_ = o.type_;
    sub_ = o.sub_;
    if (o.type_ == Type::Text)
        new (&s_) QString(o.s_);
    else if (o.type_ == Type::Bytes)
        new (&b_) QByteArray(o.b_);
    else
        t_ = o.t_;
}

void Value::moveFrom(Value& o) noexcept
{
    type_ = o.type_;
    sub_ = o.sub_;
    if (o.type_ == Type::Text)
        new (&s_) QString(std::move(o.s_));
    else if (o.type_ == Type::Bytes)
        new (&b_) QByteArray(std::move(o.b_));
    else
        t_ = o.t_;
    o.reset();
}

Value::Value(const Value& o) : i_(0)
{
    copyFrom(o);
}
Value::Value(Value&& o) noexcept : i_(0)
{
    moveFrom(o);
}
Value& Value::operator=(const Value& o)
{
    if (this != &o) {
        reset();
        copyFrom(o);
    }
    return *this;
}
Value& Value::operator=(Value&& o) noexcept
{
    if (this != &o) {
        reset();
        moveFrom(o);
    }
    return *this;
}
Value Value::time(QTime t, int tenthsOfMillisecond)
{
    Value v(t);
    if (v.type_ == Type::Time)
        v.sub_ = std::uint8_t(std::clamp(tenthsOfMillisecond, 0, 9));
    return v;
}
Value Value::dateTime(const QDateTime& dt, int tenthsOfMillisecond)
{
    Value v(dt);
    if (v.type_ == Type::DateTime)
        v.sub_ = std::uint8_t(std::clamp(tenthsOfMillisecond, 0, 9));
    return v;
}
Value Value::bytes(const QByteArray& b)
{
    Value v;
    new (&v.b_) QByteArray(b);
    v.type_ = Type::Bytes;
    return v;
}

QString Value::asString() const
{
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(i_);
    case Type::Money:
        return Currency::fromRaw(i_).toPlainString(2);
    case Type::Text:
        return s_;
    case Type::Date:
        return date().toString(u"dd/MM/yyyy");
    case Type::Time:
        return timeOfDay().toString(u"HH:mm:ss");
    case Type::DateTime:
        // Date and time apart: a local QDateTime in a midnight skipped by
        // daylight saving would be invalid and print nothing.
        return t_.msecs == 0 ? date().toString(u"dd/MM/yyyy")
                             : date().toString(u"dd/MM/yyyy") + u' ' + timeOfDay().toString(u"HH:mm:ss");
    case Type::Double:
        return QString::number(d_, 'g', 15);
    case Type::Boolean:
        return i_ ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Bytes:
        return QString::fromUtf8(b_);
    }
    return {};
}

std::int64_t Value::asInteger() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        return i_;
    case Type::Money:
        return Currency::fromRaw(i_).truncatedUnits();
    case Type::Double:
        return static_cast<std::int64_t>(std::llround(d_));
    case Type::Text:
        return s_.trimmed().toLongLong();
    default:
        return 0;
    }
}

Currency Value::asCurrency() const
{
    switch (type_) {
    case Type::Money:
        return Currency::fromRaw(i_);
    case Type::Integer:
        return Currency::fromScaled(i_, 0); // checked: a count past the money range throws
    case Type::Text:
        return Currency::parse(s_).value_or(Currency());
    case Type::Double: {
        // Only figures computed in floating point by the database (FLOAT or
        // DOUBLE PRECISION columns) come here; round them to four places.
        const double escalado = std::round(d_ * Currency::kScale);
        if (!(std::fabs(escalado) < 9.2e18))
            throw std::overflow_error("valor fora do limite do tipo monetário");
        return Currency::fromRaw(static_cast<std::int64_t>(escalado));
    }
    default:
        return Currency();
    }
}

double Value::asDouble() const
{
    switch (type_) {
    case Type::Double:
        return d_;
    case Type::Integer:
    case Type::Boolean:
        return static_cast<double>(i_);
    case Type::Money:
        return static_cast<double>(i_) / Currency::kScale;
    case Type::Text:
        return s_.trimmed().toDouble();
    default:
        return 0;
    }
}

bool Value::asBool() const
{
    switch (type_) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Money:
        return i_ != 0;
    case Type::Text: {
        const QString t = s_.trimmed().toUpper();
        return t == u"S" || t == u"T" || t == u"1" || t == u"TRUE" || t == u"SIM";
    }
    default:
        return false;
    }
}

QDate Value::asDate() const
{
    switch (type_) {
    case Type::Date:
    case Type::DateTime:
        return date();
    case Type::Text: {
        const QString t = s_.trimmed();
        const QDate d = QDate::fromString(t, u"dd/MM/yyyy");
        return d.isValid() ? d : QDate::fromString(t, Qt::ISODate);
    }
    default:
        return {};
    }
}

QTime Value::asTime() const
{
    return (type_ == Type::Time || type_ == Type::DateTime) ? timeOfDay() : QTime();
}

QDateTime Value::asDateTime() const
{
    switch (type_) {
    case Type::Date:
    case Type::DateTime:
    case Type::Time:
        return QDateTime(date(), timeOfDay());
    default:
        return {};
    }
}

QByteArray Value::asBytes() const
{
    return type_ == Type::Bytes ? b_ : asString().toUtf8();
}

bool Value::operator==(const Value& o) const
{
    if (type_ == Type::Null || o.type_ == Type::Null)
        return type_ == o.type_;
    const bool numA = type_ == Type::Integer || type_ == Type::Money;
    const bool numB = o.type_ == Type::Integer || o.type_ == Type::Money;
    if (numA && numB)
        return type_ == o.type_ ? i_ == o.i_ : asCurrency() == o.asCurrency();
    if (type_ != o.type_)
        return false;
    switch (type_) {
    case Type::Text:
        return s_ == o.s_;
    case Type::Double:
        return d_ == o.d_;
    case Type::Bytes:
        return b_ == o.b_;
    case Type::Date:
    case Type::Time:
    case Type::DateTime:
        return t_.day == o.t_.day && t_.msecs == o.t_.msecs && sub_ == o.sub_;
    default:
        return i_ == o.i_;
    }
}

int Value::compare(const Value& a, const Value& b, bool caseInsensitive)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (a.type_) {
    case Type::Integer:
    case Type::Money:
    case Type::Boolean:
        if (b.type_ == Type::Double)
            return sign(a.asDouble(), b.d_);
        if (a.type_ == b.type_)
            return sign(a.i_, b.i_);
        return sign(a.asCurrency().raw(), b.asCurrency().raw());
    case Type::Double:
        return sign(a.d_, b.asDouble());
    case Type::Date:
    case Type::Time:
    case Type::DateTime: {
        if (b.type_ != Type::Date && b.type_ != Type::Time && b.type_ != Type::DateTime)
            return sign(a.asDateTime(), b.asDateTime());
        if (a.t_.day != b.t_.day)
            return sign(a.t_.day, b.t_.day);
        if (a.t_.msecs != b.t_.msecs)
            return sign(a.t_.msecs, b.t_.msecs);
        return sign(a.sub_, b.sub_);
    }
    default: {
        const int c =
            QString::compare(a.asString(), b.asString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

std::size_t Value::hash(bool caseInsensitive) const
{
    switch (type_) {
    case Type::Null:
        return 0x9e3779b9u;
    case Type::Integer:
    case Type::Money:
    case Type::Boolean:
        return qHash(i_);
    case Type::Double:
        return qHash(d_);
    case Type::Text:
        return caseInsensitive ? qHash(s_.toCaseFolded()) : qHash(s_);
    case Type::Bytes:
        return qHash(b_);
    case Type::Date:
    case Type::Time:
    case Type::DateTime:
        return qHash(t_.day) ^ (qHash(qint64(t_.msecs) * 10 + sub_) << 1);
    }
    return 0;
}

} // namespace tavrin::db
