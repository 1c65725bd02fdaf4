#pragma once
// One database value as the rest of the program sees it: null, an integer,
// an exact money amount (Currency, never a double), text, a date, a time, a
// timestamp, a floating number, a Boolean or raw bytes (binary blobs).
//
// Reading follows what the forms expect from a null: asString() gives "",
// asInteger() and asCurrency() give 0, asDate() an invalid QDate; isNull()
// tells a null apart.
//   Value v = q.field("VALOR");  Currency c = v.asCurrency();
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace tavrin {
class Currency;
} // namespace tavrin

namespace tavrin::db {

class Value {
public:
    enum class Type : std::uint8_t { Null, Integer, Money, Text, Date, Time, DateTime, Double, Boolean, Bytes };

    Value() : i_(0) {}
    Value(int v) : type_(Type::Integer), i_(v) {}
    Value(unsigned v) : type_(Type::Integer), i_(v) {}
    Value(long v) : type_(Type::Integer), i_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : type_(Type::Integer), i_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long v) : type_(Type::Integer), i_(static_cast<std::int64_t>(v)) {}
    // A single character is text ('S', 'N'), never its code.
    Value(char c) : type_(Type::Text), s_(QChar::fromLatin1(c)) {}
    Value(QChar c) : type_(Type::Text), s_(c) {}
    Value(Currency v);
    Value(const QString& v) : type_(Type::Text), s_(v) {}
    Value(QString&& v) : type_(Type::Text), s_(std::move(v)) {}
    Value(const char* v) : type_(Type::Text), s_(QString::fromUtf8(v)) {}
    Value(const char16_t* v) : type_(Type::Text), s_(QString::fromUtf16(v)) {}
    Value(QDate v);
    Value(QTime v);
    Value(const QDateTime& v);
    Value(double v) : type_(Type::Double), d_(v) {}
    Value(bool v) : type_(Type::Boolean), i_(v ? 1 : 0) {}
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value() { reset(); }
    static Value bytes(const QByteArray& b);
    static Value null() { return Value(); }
    // Firebird keeps times to a ten-thousandth of a second, finer than
    // QTime: the tenths of a millisecond (0-9) travel beside it, so a value
    // read and written back (or matched in a where clause) stays exact.
    static Value time(QTime t, int tenthsOfMillisecond);
    static Value dateTime(const QDateTime& dt, int tenthsOfMillisecond);
    int tenthsOfMillisecond() const { return sub_; }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions; a null gives the empty text, zero, an invalid date.
    // Money reads as plain "1234.56" text (use asCurrency().format() for
    // display); dates as "dd/MM/yyyy".
    QString asString() const;
    std::int64_t asInteger() const;
    int asInt() const { return static_cast<int>(asInteger()); }
    Currency asCurrency() const;
    double asDouble() const; // for non-money figures only
    bool asBool() const;     // 'S'/'T'/'1'/"TRUE" texts count as true
    QDate asDate() const;    // texts "dd/MM/yyyy" or "yyyy-MM-dd" are read too
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Same type and same value (a null equals only a null). Integer and
    // money compare by amount.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }
    // Ordering for index orders: nulls first, then by value; texts compare
    // as stored.
    static int compare(const Value& a, const Value& b, bool caseInsensitive = false);
    // Hash consistent with == for values of one type (the keys of a
    // dataset index); texts fold case when asked.
    std::size_t hash(bool caseInsensitive = false) const;

private:
    void reset();
    void copyFrom(const Value& o);
    void moveFrom(Value& o) noexcept;
    QDate date() const { return QDate::fromJulianDay(t_.day); }
    QTime timeOfDay() const { return QTime::fromMSecsSinceStartOfDay(t_.msecs); }

    // One value in 32 bytes: a dataset holds hundreds of thousands of them.
    Type type_ = Type::Null;
    std::uint8_t sub_ = 0; // Time, DateTime: tenths of a millisecond
    struct DayAndTime {
        qint64 day;
        int msecs;
    };
    union {
        std::int64_t i_; // Integer, Money (raw ten-thousandths), Boolean
        double d_;
        DayAndTime t_; // Date (msecs 0), Time (on 1900-01-01), DateTime: Julian day and time of day
        QString s_;
        QByteArray b_;
    };
};

} // namespace tavrin::db
