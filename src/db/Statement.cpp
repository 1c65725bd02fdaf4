#include "db/Statement.h"

#include "core/Currency.h"
#include "db/RowSink.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace Firebird;

namespace tavrin::db::fb {

namespace {

int bytesPerChar(unsigned charset)
{
    switch (charset) {
    case 4:
        return 4; // UTF8
    case 3:
        return 3; // UNICODE_FSS
    default:
        return 1; // NONE, OCTETS, ASCII and single-byte sets
    }
}

std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

bool isExact(unsigned t)
{
    return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64;
}
bool isText(unsigned t)
{
    return t == SQL_TEXT || t == SQL_VARYING;
}

// The fetched bytes of a text column's value (not of a binary one); none
// for a null or another type.
std::optional<std::string_view> bytesOfText(const OutCol& c, const unsigned char* msg)
{
    if (c.charset == 1 || (c.type != SQL_TEXT && c.type != SQL_VARYING))
        return std::nullopt;
    short nul;
    std::memcpy(&nul, msg + c.nullOffset, 2);
    if (nul)
        return std::nullopt;
    const char* p = reinterpret_cast<const char*>(msg + c.offset);
    if (c.type == SQL_TEXT)
        return std::string_view(p, c.length);
    unsigned short len;
    std::memcpy(&len, p, 2);
    return std::string_view(p + 2, len);
}

// The texts of one column already decoded, by their fetched bytes.
struct HashBytes {
    using is_transparent = void;
    std::size_t operator()(std::string_view b) const { return std::hash<std::string_view>()(b); }
};
using TextosVistos = std::unordered_map<std::string, QString, HashBytes, std::equal_to<>>;

// Amounts meet NUMERIC columns with Firebird's own rule (half away from
// zero), so a value bound from the program stores what the same computation
// gives in SQL: 0,1250 becomes 0,13 either way.
constexpr Rounding kDatabaseRounding = Rounding::HalfAwayFromZero;

// Money as an integer scaled to `decimals` places.
std::int64_t scaledMoney(Currency c, int decimals)
{
    if (decimals <= Currency::kDecimals)
        return c.toScaled(decimals, kDatabaseRounding);
    return c.raw() * pow10(decimals - Currency::kDecimals);
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const QByteArray& data)
{
    Status st;
    ISC_QUAD id{};
    Ref<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    for (qsizetype pos = 0; pos < data.size(); pos += 32000) {
        const auto n = static_cast<unsigned>(std::min<qsizetype>(32000, data.size() - pos));
        blob->putSegment(&st, n, data.constData() + pos);
    }
    blob->close(&st);
    blob.take(); // close() released it
    return id;
}

QByteArray readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id)
{
    Status st;
    QByteArray out;
    Ref<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    char buf[32768];
    for (;;) {
        unsigned len = 0;
        const int r = blob->getSegment(&st, sizeof buf, buf, &len);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            out.append(buf, len);
        else
            break;
    }
    blob->close(&st);
    blob.take();
    return out;
}

Value decode(IAttachment* att, ITransaction* tra, const OutCol& c, const unsigned char* msg)
{
    short nul;
    std::memcpy(&nul, msg + c.nullOffset, 2);
    if (nul)
        return Value();
    const unsigned char* p = msg + c.offset;
    const unsigned type = c.type;
    const int scale = c.scale;
    auto exact = [&](std::int64_t raw) -> Value {
        if (scale < 0)
            return Value(Currency::fromScaled(raw, -scale, kDatabaseRounding));
        return Value(raw * pow10(scale));
    };
    switch (type) {
    case SQL_TEXT: {
        const unsigned len = c.length;
        if (c.charset == 1) // OCTETS: raw bytes
            return Value::bytes(QByteArray(reinterpret_cast<const char*>(p), len));
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), len);
        const qsizetype chars = len / bytesPerChar(c.charset);
        if (s.size() > chars)
            s.truncate(chars);
        return Value(s);
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        if (c.charset == 1)
            return Value::bytes(QByteArray(reinterpret_cast<const char*>(p + 2), len));
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), len));
    }
    case SQL_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return exact(v);
    }
    case SQL_LONG: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return exact(v);
    }
    case SQL_INT64: {
        std::int64_t v;
        std::memcpy(&v, p, 8);
        return exact(v);
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, 4);
        return Value(static_cast<double>(v));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, 8);
        return Value(v);
    }
    case SQL_BOOLEAN:
        return Value(*p != 0);
    case SQL_TYPE_DATE: {
        // Days since 17 November 1858, whose Julian day is 2400001: no call
        // into the client for each date of a large result.
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return Value(QDate::fromJulianDay(qint64(d) + 2400001));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        unsigned h, mi, s, f;
        util()->decodeTime(t, &h, &mi, &s, &f);
        return Value::time(QTime(int(h), int(mi), int(s), int(f / 10)), int(f % 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        unsigned y, m, dd, h, mi, s, f;
        util()->decodeDate(ts.timestamp_date, &y, &m, &dd);
        util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
        // Built in UTC: as local time, a midnight skipped by daylight saving
        // (Brazil until 2019) is no valid moment, and the value read was null.
        return Value::dateTime(
            QDateTime(QDate(int(y), int(m), int(dd)), QTime(int(h), int(mi), int(s), int(f / 10)), Qt::UTC),
            int(f % 10));
    }
    case SQL_BLOB: {
        ISC_QUAD q;
        std::memcpy(&q, p, sizeof q);
        const QByteArray data = readBlob(att, tra, q);
        if (c.subType == 1)
            return Value(QString::fromUtf8(data));
        return Value::bytes(data);
    }
    default:
        return Value();
    }
}

} // namespace

FieldType fieldTypeOf(unsigned sqlType, int scale, int subType, unsigned charset)
{
    switch (sqlType) {
    case SQL_TEXT:
        return charset == 1 ? FieldType::Blob : FieldType::FixedChar;
    case SQL_VARYING:
        return charset == 1 ? FieldType::Blob : FieldType::String;
    case SQL_SHORT:
        return scale < 0 ? FieldType::Currency : FieldType::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FieldType::Currency : FieldType::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldType::Currency : FieldType::LargeInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BLOB:
        return subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::String;
    }
}

Statement::~Statement()
{
    if (lastMeta)
        lastMeta->release();
    if (in)
        in->release();
    if (out)
        out->release();
    if (stmt) {
        Status st;
        try {
            stmt->free(&st);
        } catch (const FbException&) {
            stmt->release();
        }
    }
}

std::unique_ptr<Statement> prepareStatement(IAttachment* att, ITransaction* tra, const QString& sql)
{
    Status st;
    auto s = std::make_unique<Statement>();
    const QByteArray text = sql.toUtf8();
    s->stmt = att->prepare(&st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    const unsigned type = s->stmt->getType(&st);
    s->isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    s->isDdl = type == isc_info_sql_stmt_ddl;
    s->in = s->stmt->getInputMetadata(&st);
    s->inCount = s->in->getCount(&st);
    for (unsigned i = 0; i < s->inCount; ++i) {
        s->inTypes.push_back(s->in->getType(&st, i) & ~1u);
        s->inScales.push_back(s->in->getScale(&st, i));
        s->inSubTypes.push_back(s->in->getSubType(&st, i));
    }
    s->out = s->stmt->getOutputMetadata(&st);
    const unsigned outCount = s->out->getCount(&st);
    s->outLength = s->out->getMessageLength(&st);
    auto columns = std::make_shared<std::vector<Column>>();
    for (unsigned i = 0; i < outCount; ++i) {
        IMessageMetadata* m = s->out;
        const OutCol oc{m->getType(&st, i) & ~1u, m->getOffset(&st, i), m->getNullOffset(&st, i), m->getLength(&st, i),
                        m->getCharSet(&st, i),    m->getScale(&st, i),  m->getSubType(&st, i)};
        s->outCols.push_back(oc);
        Column c;
        c.name = QString::fromUtf8(m->getAlias(&st, i));
        c.relation = QString::fromUtf8(m->getRelation(&st, i));
        c.origin = QString::fromUtf8(m->getField(&st, i));
        c.type = fieldTypeOf(oc.type, oc.scale, oc.subType, oc.charset);
        c.scale = oc.scale;
        c.length = int(oc.length);
        if (isText(oc.type))
            c.length /= bytesPerChar(oc.charset);
        c.nullable = m->isNullable(&st, i);
        columns->push_back(c);
    }
    s->columns = std::move(columns);
    return s;
}

namespace {

void checkParamCount(const Statement& s, const std::vector<Value>& params, const QString& sql)
{
    if (s.inCount != params.size())
        throw DbError(QStringLiteral("Número de parâmetros diferente do comando (%1 esperados, %2 informados)")
                          .arg(s.inCount)
                          .arg(params.size()),
                      0, {}, sql);
}

// The input message for the values: each parameter described by the value
// given, keeping the column's own scale for exact numerics so money is
// scaled here, not by the server. The description is kept while the values
// keep their types. Answers the description the message follows.
IMessageMetadata* inputMessage(IAttachment* att, ITransaction* tra, Statement& s, const QString& sql,
                               const std::vector<Value>& params)
{
    Status st;
    const unsigned count = s.inCount;
    std::vector<QByteArray> texts(count);
    std::vector<Value::Type> types(count);
    std::vector<unsigned> lengths(count, 0);
    for (unsigned i = 0; i < count; ++i) {
        const Value& v = params[i];
        types[i] = v.type();
        if ((v.type() == Value::Type::Text || v.type() == Value::Type::Bytes) && s.inTypes[i] != SQL_BLOB) {
            texts[i] = v.type() == Value::Type::Text ? v.asString().toUtf8() : v.asBytes();
            if (texts[i].size() > 32765)
                throw DbError(
                    QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes)").arg(i + 1).arg(texts[i].size()),
                    0, {}, sql);
            // Described in steps of 64 bytes, so texts of similar length share one description.
            lengths[i] = unsigned((texts[i].size() + 64) / 64 * 64);
        }
    }
    IMessageMetadata* meta = s.in;
    if (count > 0) {
        if (!s.lastMeta || s.lastTypes != types || s.lastLengths != lengths) {
            Ref<IMetadataBuilder> b(s.in->getBuilder(&st));
            for (unsigned i = 0; i < count; ++i) {
                const Value& v = params[i];
                const unsigned ot = s.inTypes[i];
                const int os = s.inScales[i];
                auto set = [&](unsigned type, unsigned length, int scale = 0, int subType = 0) {
                    b->setType(&st, i, type | 1u);
                    b->setLength(&st, i, length);
                    b->setScale(&st, i, scale);
                    b->setSubType(&st, i, subType);
                };
                switch (v.type()) {
                case Value::Type::Null:
                    b->setType(&st, i, ot | 1u);
                    break;
                case Value::Type::Integer:
                case Value::Type::Money:
                case Value::Type::Boolean:
                    if (v.type() == Value::Type::Boolean && ot == SQL_BOOLEAN)
                        set(SQL_BOOLEAN, 1);
                    else if (isExact(ot) && os < 0)
                        set(SQL_INT64, 8, os);
                    else if (v.type() == Value::Type::Money)
                        set(SQL_INT64, 8, -Currency::kDecimals);
                    else
                        set(SQL_INT64, 8);
                    break;
                case Value::Type::Text:
                case Value::Type::Bytes:
                    if (ot == SQL_BLOB) {
                        set(SQL_BLOB, sizeof(ISC_QUAD), 0, s.inSubTypes[i]);
                    } else {
                        set(SQL_VARYING, std::max<unsigned>(1, lengths[i]));
                        b->setCharSet(&st, i, v.type() == Value::Type::Text ? 4 : 1);
                    }
                    break;
                case Value::Type::Date:
                    set(SQL_TYPE_DATE, sizeof(ISC_DATE));
                    break;
                case Value::Type::Time:
                    set(SQL_TYPE_TIME, sizeof(ISC_TIME));
                    break;
                case Value::Type::DateTime:
                    if (ot == SQL_TYPE_DATE)
                        set(SQL_TYPE_DATE, sizeof(ISC_DATE));
                    else
                        set(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                    break;
                case Value::Type::Double:
                    set(SQL_DOUBLE, 8);
                    break;
                }
            }
            if (s.lastMeta)
                s.lastMeta->release();
            s.lastMeta = nullptr;
            s.lastMeta = b->getMetadata(&st);
            s.lastTypes = types;
            s.lastLengths = lengths;
            s.inSlots.clear();
            for (unsigned i = 0; i < count; ++i)
                s.inSlots.push_back({s.lastMeta->getType(&st, i) & ~1u, s.lastMeta->getOffset(&st, i),
                                     s.lastMeta->getNullOffset(&st, i), s.lastMeta->getScale(&st, i)});
            s.inBuf.assign(s.lastMeta->getMessageLength(&st), 0);
        }
        meta = s.lastMeta;
        std::vector<unsigned char>& inBuf = s.inBuf;
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = params[i];
            const Statement::InSlot& slot = s.inSlots[i];
            unsigned char* p = inBuf.data() + slot.offset;
            const short nul = v.isNull() ? -1 : 0;
            std::memcpy(inBuf.data() + slot.nullOffset, &nul, 2);
            if (v.isNull())
                continue;
            const unsigned t = slot.type;
            switch (t) {
            case SQL_BOOLEAN:
                *p = v.asBool() ? 1 : 0;
                break;
            case SQL_INT64: {
                const int sc = -slot.scale;
                std::int64_t x;
                if (v.type() == Value::Type::Money)
                    x = scaledMoney(v.asCurrency(), sc);
                else
                    x = v.asInteger() * pow10(sc);
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_BLOB: {
                const ISC_QUAD q = writeBlob(att, tra, v.asBytes());
                std::memcpy(p, &q, sizeof q);
                break;
            }
            case SQL_VARYING: {
                const auto len = static_cast<unsigned short>(texts[i].size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, texts[i].constData(), len);
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = v.asDate();
                const ISC_DATE x = util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t2 = v.asTime();
                const ISC_TIME x = util()->encodeTime(unsigned(t2.hour()), unsigned(t2.minute()), unsigned(t2.second()),
                                                      unsigned(t2.msec() * 10 + v.tenthsOfMillisecond()));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.asDateTime();
                ISC_TIMESTAMP x;
                x.timestamp_date = util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                      unsigned(dt.date().day()));
                x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                      unsigned(dt.time().second()),
                                                      unsigned(dt.time().msec() * 10 + v.tenthsOfMillisecond()));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.asDouble();
                std::memcpy(p, &x, 8);
                break;
            }
            default:
                break;
            }
        }
    }
    return meta;
}

} // namespace

ResultCursor::ResultCursor(IAttachment* att, ITransaction* tra, Statement& s, const QString& sql,
                           const std::vector<Value>& params)
    : att_(att), tra_(tra), s_(s)
{
    Status st;
    checkParamCount(s, params, sql);
    IMessageMetadata* meta = inputMessage(att, tra, s, sql, params);
    s.outBuf.resize(s.outLength);
    rs_ = s.stmt->openCursor(&st, tra, meta, s.inCount > 0 ? s.inBuf.data() : nullptr, s.out, 0);
}

ResultCursor::~ResultCursor()
{
    if (!rs_)
        return;
    try {
        Status st;
        rs_->close(&st);
        rs_ = nullptr;
    } catch (...) {
        // Closing after a failed fetch: the cursor goes with its transaction.
        rs_->release();
    }
}

bool ResultCursor::fetch()
{
    return rs_->fetchNext(&fetchStatus_, s_.outBuf.data()) == IStatus::RESULT_OK;
}

Value ResultCursor::column(std::size_t i) const
{
    return decode(att_, tra_, s_.outCols[i], s_.outBuf.data());
}

RunResult runStatement(IAttachment* att, ITransaction* tra, Statement& s, const QString& sql,
                       const std::vector<Value>& params, RowSink* sink)
{
    Status st;
    RunResult res;
    checkParamCount(s, params, sql);
    res.columns = s.columns;
    const std::size_t outCount = s.outCols.size();
    s.outBuf.resize(s.outLength);
    std::vector<unsigned char>& outBuf = s.outBuf;
    if (sink)
        sink->columns(*s.columns);
    // Texts repeated down a column (units, account codes, 'S'/'N') share one
    // copy, so a large result holds each distinct text once; they are found
    // by the bytes fetched, so a repeated text is neither decoded nor hashed
    // again. A sink keeps the rows its own way.
    std::vector<TextosVistos> seen(sink ? 0 : outCount);
    std::vector<Value> sunk;
    std::size_t fetched = 0;
    auto readRow = [&] {
        ++fetched;
        if (sink) {
            sunk.resize(outCount);
            for (std::size_t i = 0; i < outCount; ++i)
                sunk[i] = decode(att, tra, s.outCols[i], outBuf.data());
            sink->row(sunk);
            return;
        }
        std::vector<Value> row;
        row.reserve(outCount);
        for (std::size_t i = 0; i < outCount; ++i) {
            const OutCol& c = s.outCols[i];
            const std::optional<std::string_view> bytes = bytesOfText(c, outBuf.data());
            if (!bytes) {
                row.push_back(decode(att, tra, c, outBuf.data()));
                continue;
            }
            TextosVistos& known = seen[i];
            if (const auto it = known.find(*bytes); it != known.end()) {
                row.emplace_back(it->second);
                continue;
            }
            Value v = decode(att, tra, c, outBuf.data());
            if (known.size() < 65536)
                known.emplace(std::string(*bytes), v.asString());
            row.push_back(std::move(v));
        }
        res.rows.push_back(std::move(row));
    };
    if (s.isSelect) {
        ResultCursor cursor(att, tra, s, sql, params);
        while (cursor.fetch())
            readRow();
        res.affected = int(fetched);
    } else {
        IMessageMetadata* meta = inputMessage(att, tra, s, sql, params);
        unsigned char* inData = s.inCount > 0 ? s.inBuf.data() : nullptr;
        s.stmt->execute(&st, tra, meta, inData, outCount ? s.out : nullptr, outCount ? outBuf.data() : nullptr);
        if (outCount)
            readRow();
        res.affected = int(s.stmt->getAffectedRecords(&st));
    }
    return res;
}

} // namespace tavrin::db::fb
