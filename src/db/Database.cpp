#include "db/Database.h"
#include "db/Query.h"

#include "core/ConfigFiles.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QRegularExpression>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <list>
#include <optional>
#include <memory>

using namespace Firebird;

namespace tavrin::db {

DbError::DbError(const QString& message, int sqlCode, std::vector<std::intptr_t> codes,
                 const QString& statement)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode),
      codes_(std::move(codes)), statement_(statement) {}

bool DbError::hasCode(std::intptr_t code) const {
    for (auto c : codes_)
        if (c == code) return true;
    return false;
}

namespace {

IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}
IUtil* util() { return master()->getUtilInterface(); }

// A status wrapper that throws FbException and gives its status back.
struct Status {
    ThrowStatusWrapper w{master()->getStatus()};
    ~Status() { w.dispose(); }
    ThrowStatusWrapper* operator&() { return &w; }
};

// Releases a reference-counted Firebird object on scope exit.
template <class T>
struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* x) : p(x) {}
    ~Ref() { if (p) p->release(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return p; }
    T* get() const { return p; }
    T* take() { T* x = p; p = nullptr; return x; }
    void reset(T* x) { if (p) p->release(); p = x; }
};

// `limitedWait`: the transaction waits a limited time (or not at all) for
// locked rows, so a conflict with an active writer means the wait ran out.
[[noreturn]] void raise(const FbException& e, const QString& statement = {}, bool limitedWait = false) {
    IStatus* s = e.getStatus();
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, s);
    const intptr_t* v = s->getErrors();
    std::vector<std::intptr_t> codes;
    for (int i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds) codes.push_back(v[i + 1]);
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    QString msg = QString::fromUtf8(buf).trimmed();
    auto has = [&](std::intptr_t c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    if (limitedWait && !has(DbError::kLockTimeout) && (has(isc_update_conflict) || has(DbError::kLockConflict)))
        codes.push_back(DbError::kLockTimeout);
    if (has(DbError::kLockTimeout)) msg = kMsgTempoEsperaEsgotado + u'\n' + msg;
    throw DbError(msg, sqlCode, std::move(codes), statement);
}

std::vector<unsigned char> tpbOf(const TransactionOptions& o) {
    std::vector<unsigned char> tpb{isc_tpb_version3, static_cast<unsigned char>(o.readOnly ? isc_tpb_read : isc_tpb_write)};
    if (o.snapshot) tpb.push_back(isc_tpb_concurrency);
    else { tpb.push_back(isc_tpb_read_committed); tpb.push_back(isc_tpb_rec_version); }
    if (o.lockTimeout == 0) {
        tpb.push_back(isc_tpb_nowait);
    } else {
        tpb.push_back(isc_tpb_wait);
        if (o.lockTimeout > 0) {
            const auto t = static_cast<std::uint32_t>(o.lockTimeout);
            tpb.insert(tpb.end(), {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(t & 0xff),
                                   static_cast<unsigned char>((t >> 8) & 0xff), static_cast<unsigned char>((t >> 16) & 0xff),
                                   static_cast<unsigned char>((t >> 24) & 0xff)});
        }
    }
    return tpb;
}

// The one place where Firebird's type codes become field types.
FieldType fieldTypeOf(unsigned sqlType, int scale, int subType, unsigned charset) {
    switch (sqlType) {
    case SQL_TEXT: return charset == 1 ? FieldType::Blob : FieldType::FixedChar;
    case SQL_VARYING: return charset == 1 ? FieldType::Blob : FieldType::String;
    case SQL_SHORT: return scale < 0 ? FieldType::Currency : FieldType::SmallInt;
    case SQL_LONG: return scale < 0 ? FieldType::Currency : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Currency : FieldType::LargeInt;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_BLOB: return subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::String;
    }
}

int bytesPerChar(unsigned charset) {
    switch (charset) {
    case 4: return 4;    // UTF8
    case 3: return 3;    // UNICODE_FSS
    default: return 1;   // NONE, OCTETS, ASCII and single-byte sets
    }
}

std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

bool isExact(unsigned t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }
bool isText(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }

// Amounts meet NUMERIC columns with Firebird's own rule (half away from
// zero), so a value bound from the program stores what the same computation
// gives in SQL: 0,1250 becomes 0,13 either way.
constexpr Rounding kDatabaseRounding = Rounding::HalfAwayFromZero;

// Money as an integer scaled to `decimals` places.
std::int64_t scaledMoney(Currency c, int decimals) {
    if (decimals <= Currency::kDecimals) return c.toScaled(decimals, kDatabaseRounding);
    return c.raw() * pow10(decimals - Currency::kDecimals);
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
    Status st;
    ISC_QUAD id{};
    Ref<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    for (qsizetype pos = 0; pos < data.size(); pos += 32000) {
        const auto n = static_cast<unsigned>(std::min<qsizetype>(32000, data.size() - pos));
        blob->putSegment(&st, n, data.constData() + pos);
    }
    blob->close(&st);
    blob.take();   // close() released it
    return id;
}

QByteArray readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    Status st;
    QByteArray out;
    Ref<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    char buf[32768];
    for (;;) {
        unsigned len = 0;
        const int r = blob->getSegment(&st, sizeof buf, buf, &len);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) out.append(buf, len);
        else break;
    }
    blob->close(&st);
    blob.take();
    return out;
}

// Where and how one output column sits in the message buffer, read once
// per statement.
struct OutCol {
    unsigned type, offset, nullOffset, length, charset;
    int scale, subType;
};

Value decode(IAttachment* att, ITransaction* tra, const OutCol& c, const unsigned char* msg) {
    short nul;
    std::memcpy(&nul, msg + c.nullOffset, 2);
    if (nul) return Value();
    const unsigned char* p = msg + c.offset;
    const unsigned type = c.type;
    const int scale = c.scale;
    auto exact = [&](std::int64_t raw) -> Value {
        if (scale < 0) return Value(Currency::fromScaled(raw, -scale, kDatabaseRounding));
        return Value(raw * pow10(scale));
    };
    switch (type) {
    case SQL_TEXT: {
        const unsigned len = c.length;
        if (c.charset == 1)   // OCTETS: raw bytes
            return Value::bytes(QByteArray(reinterpret_cast<const char*>(p), len));
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), len);
        const qsizetype chars = len / bytesPerChar(c.charset);
        if (s.size() > chars) s.truncate(chars);
        return Value(s);
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        if (c.charset == 1)
            return Value::bytes(QByteArray(reinterpret_cast<const char*>(p + 2), len));
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), len));
    }
    case SQL_SHORT: { std::int16_t v; std::memcpy(&v, p, 2); return exact(v); }
    case SQL_LONG: { std::int32_t v; std::memcpy(&v, p, 4); return exact(v); }
    case SQL_INT64: { std::int64_t v; std::memcpy(&v, p, 8); return exact(v); }
    case SQL_FLOAT: { float v; std::memcpy(&v, p, 4); return Value(static_cast<double>(v)); }
    case SQL_DOUBLE: case SQL_D_FLOAT: { double v; std::memcpy(&v, p, 8); return Value(v); }
    case SQL_BOOLEAN: return Value(*p != 0);
    case SQL_TYPE_DATE: {
        ISC_DATE d; std::memcpy(&d, p, sizeof d);
        unsigned y, m, dd; util()->decodeDate(d, &y, &m, &dd);
        return Value(QDate(int(y), int(m), int(dd)));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t; std::memcpy(&t, p, sizeof t);
        unsigned h, mi, s, f; util()->decodeTime(t, &h, &mi, &s, &f);
        return Value::time(QTime(int(h), int(mi), int(s), int(f / 10)), int(f % 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, p, sizeof ts);
        unsigned y, m, dd, h, mi, s, f;
        util()->decodeDate(ts.timestamp_date, &y, &m, &dd);
        util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
        return Value::dateTime(QDateTime(QDate(int(y), int(m), int(dd)), QTime(int(h), int(mi), int(s), int(f / 10))),
                               int(f % 10));
    }
    case SQL_BLOB: {
        ISC_QUAD q; std::memcpy(&q, p, sizeof q);
        const QByteArray data = readBlob(att, tra, q);
        if (c.subType == 1) return Value(QString::fromUtf8(data));
        return Value::bytes(data);
    }
    default: return Value();
    }
}

struct RunResult {
    std::shared_ptr<const std::vector<Column>> columns;
    std::vector<std::vector<Value>> rows;
    int affected = 0;
};

// A prepared statement with what was learnt about it once: the parameters'
// types, the columns and where they sit in the message, and the input
// message built for the last set of value types.
struct Statement {
    IStatement* stmt = nullptr;
    IMessageMetadata* in = nullptr;
    IMessageMetadata* out = nullptr;
    unsigned inCount = 0;
    std::vector<unsigned> inTypes;
    std::vector<int> inScales, inSubTypes;
    std::vector<OutCol> outCols;
    std::shared_ptr<const std::vector<Column>> columns;
    unsigned outLength = 0;
    // Where each parameter sits in the input message described by lastMeta.
    struct InSlot { unsigned type, offset, nullOffset; int scale; };
    std::vector<InSlot> inSlots;
    std::vector<unsigned char> inBuf, outBuf;
    bool isSelect = false;
    bool isDdl = false;
    std::vector<Value::Type> lastTypes;       // the value types lastMeta was built for
    std::vector<unsigned> lastLengths;        // text lengths (texts are described at their size)
    IMessageMetadata* lastMeta = nullptr;

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() {
        if (lastMeta) lastMeta->release();
        if (in) in->release();
        if (out) out->release();
        if (stmt) {
            Status st;
            try {
                stmt->free(&st);
            } catch (const FbException&) {
                stmt->release();
            }
        }
    }
};

std::unique_ptr<Statement> prepareStatement(IAttachment* att, ITransaction* tra, const QString& sql) {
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
                        m->getCharSet(&st, i), m->getScale(&st, i), m->getSubType(&st, i)};
        s->outCols.push_back(oc);
        Column c;
        c.name = QString::fromUtf8(m->getAlias(&st, i));
        c.relation = QString::fromUtf8(m->getRelation(&st, i));
        c.origin = QString::fromUtf8(m->getField(&st, i));
        c.type = fieldTypeOf(oc.type, oc.scale, oc.subType, oc.charset);
        c.scale = oc.scale;
        c.length = int(oc.length);
        if (isText(oc.type)) c.length /= bytesPerChar(oc.charset);
        c.nullable = m->isNullable(&st, i);
        columns->push_back(c);
    }
    s->columns = std::move(columns);
    return s;
}

// Runs a prepared statement with its values, in `tra`.
RunResult runStatement(IAttachment* att, ITransaction* tra, Statement& s, const QString& sql,
                       const std::vector<Value>& params) {
    Status st;
    RunResult res;
    const unsigned count = s.inCount;
    if (count != params.size())
        throw DbError(QStringLiteral("Número de parâmetros diferente do comando (%1 esperados, %2 informados)")
                          .arg(count).arg(params.size()), 0, {}, sql);

    // Describe each parameter by the value given, keeping the column's own
    // scale for exact numerics so money is scaled here, not by the server.
    // The description is kept while the values keep their types.
    std::vector<QByteArray> texts(count);
    std::vector<Value::Type> types(count);
    std::vector<unsigned> lengths(count, 0);
    for (unsigned i = 0; i < count; ++i) {
        const Value& v = params[i];
        types[i] = v.type();
        if ((v.type() == Value::Type::Text || v.type() == Value::Type::Bytes) && s.inTypes[i] != SQL_BLOB) {
            texts[i] = v.type() == Value::Type::Text ? v.asString().toUtf8() : v.asBytes();
            if (texts[i].size() > 32765)
                throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes)")
                                  .arg(i + 1).arg(texts[i].size()), 0, {}, sql);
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
                    if (v.type() == Value::Type::Boolean && ot == SQL_BOOLEAN) set(SQL_BOOLEAN, 1);
                    else if (isExact(ot) && os < 0) set(SQL_INT64, 8, os);
                    else if (v.type() == Value::Type::Money) set(SQL_INT64, 8, -Currency::kDecimals);
                    else set(SQL_INT64, 8);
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
                case Value::Type::Date: set(SQL_TYPE_DATE, sizeof(ISC_DATE)); break;
                case Value::Type::Time: set(SQL_TYPE_TIME, sizeof(ISC_TIME)); break;
                case Value::Type::DateTime:
                    if (ot == SQL_TYPE_DATE) set(SQL_TYPE_DATE, sizeof(ISC_DATE));
                    else set(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                    break;
                case Value::Type::Double: set(SQL_DOUBLE, 8); break;
                }
            }
            if (s.lastMeta) s.lastMeta->release();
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
            if (v.isNull()) continue;
            const unsigned t = slot.type;
            switch (t) {
            case SQL_BOOLEAN: *p = v.asBool() ? 1 : 0; break;
            case SQL_INT64: {
                const int sc = -slot.scale;
                std::int64_t x;
                if (v.type() == Value::Type::Money) x = scaledMoney(v.asCurrency(), sc);
                else x = v.asInteger() * pow10(sc);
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
                const ISC_TIME x = util()->encodeTime(unsigned(t2.hour()), unsigned(t2.minute()),
                                                      unsigned(t2.second()),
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
            case SQL_DOUBLE: { const double x = v.asDouble(); std::memcpy(p, &x, 8); break; }
            default:
                break;
            }
        }
    }

    res.columns = s.columns;
    const std::size_t outCount = s.outCols.size();
    s.outBuf.resize(s.outLength);
    std::vector<unsigned char>& outBuf = s.outBuf;
    unsigned char* inData = count > 0 ? s.inBuf.data() : nullptr;
    // Texts repeated down a column (units, account codes, 'S'/'N') share one
    // copy, so a large result holds each distinct text once.
    std::vector<QSet<QString>> seen(outCount);
    auto readRow = [&] {
        std::vector<Value> row;
        row.reserve(outCount);
        for (std::size_t i = 0; i < outCount; ++i) {
            Value v = decode(att, tra, s.outCols[i], outBuf.data());
            if (v.type() == Value::Type::Text && isText(s.outCols[i].type)) {
                QSet<QString>& known = seen[i];
                const QString text = v.asString();
                if (const auto it = known.constFind(text); it != known.constEnd()) v = Value(*it);
                else if (known.size() < 65536) known.insert(text);
            }
            row.push_back(std::move(v));
        }
        res.rows.push_back(std::move(row));
    };
    if (s.isSelect) {
        Ref<IResultSet> rs(s.stmt->openCursor(&st, tra, meta, inData, s.out, 0));
        while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK) readRow();
        rs->close(&st);
        rs.take();
        res.affected = int(res.rows.size());
    } else {
        s.stmt->execute(&st, tra, meta, inData, outCount ? s.out : nullptr, outCount ? outBuf.data() : nullptr);
        if (outCount) readRow();
        res.affected = int(s.stmt->getAffectedRecords(&st));
    }
    return res;
}

} // namespace

// ---------------------------------------------------------------- Database

QString convertMarkersPlain(const QString& sql, QStringList* names);

struct Database::Impl {
    IAttachment* att = nullptr;
    // Texts with ":name" markers as converted for the server, by text.
    struct Converted { QString text; QStringList names; };
    QHash<QString, Converted> conversions;
    const Converted& converted(const QString& sql) {
        if (auto it = conversions.constFind(sql); it != conversions.constEnd()) return it.value();
        if (conversions.size() > 512) conversions.clear();
        Converted c;
        c.text = convertMarkersPlain(sql, &c.names);
        return conversions.insert(sql, std::move(c)).value();
    }
    // Kept statements, most recently used first.
    using Entry = std::pair<QString, std::unique_ptr<Statement>>;
    std::list<Entry> kept;
    QHash<QString, std::list<Entry>::iterator> byText;
    int capacity = 64;
    // Statements are kept only while a transaction of this connection is
    // open: a kept statement holds its tables, and another workstation's
    // DROP TABLE (a schema upgrade) would wait for it without end.
    int openTransactions = 0;
    void transactionEnded() {
        if (openTransactions > 0) --openTransactions;
        if (openTransactions == 0) clear();
    }

    void clear() {
        byText.clear();
        kept.clear();
    }
    // A prepared statement for the text: a kept one, or a new one (kept when
    // there is room and it is not DDL). `owned` holds one that is not kept.
    Statement& statement(ITransaction* tra, const QString& text, std::unique_ptr<Statement>& owned) {
        if (auto it = byText.find(text); it != byText.end()) {
            kept.splice(kept.begin(), kept, it.value());
            return *kept.front().second;
        }
        owned = prepareStatement(att, tra, text);
        // A kept statement holds its tables: none may stay while DDL runs.
        if (owned->isDdl) { clear(); return *owned; }
        if (capacity <= 0) return *owned;
        while (int(kept.size()) >= capacity) {
            byText.remove(kept.back().first);
            kept.pop_back();
        }
        kept.emplace_front(text, std::move(owned));
        byText.insert(text, kept.begin());
        return *kept.front().second;
    }
};

struct Transaction::Impl {
    ITransaction* tra = nullptr;
};

Database::Database() : d_(std::make_unique<Impl>()) {}
Database::~Database() {
    try { disconnect(); } catch (...) {}
}

QString Database::connectionText(const QString& server, const QString& path) {
    const QString s = server.trimmed();
    return s.isEmpty() ? path : s + u':' + path;
}

QString Database::defaultUser() { return configuracao(QStringLiteral("Banco/Usuario"), QStringLiteral("SYSDBA")); }
QString Database::defaultPassword() { return configuracao(QStringLiteral("Banco/Senha"), QStringLiteral("plovdinra")); }
int Database::connectTimeout() {
    const int s = configuracao(QStringLiteral("Banco/TempoConexao"), QStringLiteral("15")).toInt();
    return s > 0 ? s : 15;
}

namespace {
IAttachment* attach(const QString& connection, const QString& user, const QString& password, bool create,
                    int pageSize) {
    QString target = connection;
    if (target.startsWith(u':')) target.remove(0, 1);
    Status st;
    try {
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose { IXpbBuilder* b; ~Dispose() { b->dispose(); } } guard{dpb};
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name, (user.isEmpty() ? Database::defaultUser() : user).toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password,
                          (password.isEmpty() ? Database::defaultPassword() : password).toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        // A server that does not answer gives up after this long, not the
        // several minutes of the network's own timeout.
        dpb->insertInt(&st, isc_dpb_connect_timeout, Database::connectTimeout());
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        }
        IProvider* prov = master()->getDispatcher();
        struct Rel { IProvider* p; ~Rel() { p->release(); } } relProv{prov};
        const QByteArray path = target.toUtf8();
        if (create)
            return prov->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        return prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    } catch (const FbException& e) {
        raise(e);
    }
}
} // namespace

void Database::connect(const QString& connection, const QString& user, const QString& password) {
    disconnect();
    d_->att = attach(connection, user, password, false, 0);
    connection_ = connection;
}

void Database::create(const QString& connection, int pageSize, const QString& user, const QString& password) {
    disconnect();
    d_->att = attach(connection, user, password, true, pageSize);
    connection_ = connection;
}

void Database::disconnect() {
    if (!d_->att) return;
    d_->clear();
    IAttachment* att = d_->att;
    d_->att = nullptr;
    connection_.clear();
    Status st;
    try {
        att->detach(&st);
    } catch (const FbException&) {
        att->release();
    }
}

bool Database::connected() const { return d_->att != nullptr; }

int Database::execute(const QString& sql, const Params& params, Transaction* t) {
    Query q(*this, t);
    q.setSql(sql);
    q.bind(params);
    return q.exec();
}

Value Database::value(const QString& sql, const Params& params, Transaction* t) {
    Query q(*this, t);
    q.setSql(sql);
    q.bind(params);
    q.open();
    return q.eof() || q.columns().empty() ? Value() : q.field(0);
}

std::int64_t Database::nextValue(const QString& generator, Transaction* t) {
    // A name cannot travel as a parameter: accept plain identifiers only.
    static const QRegularExpression ident(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$]*$)"));
    if (!ident.match(generator).hasMatch())
        throw DbError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    return value(QStringLiteral("select gen_id(%1, 1) from RDB$DATABASE").arg(generator), {}, t).asInteger();
}

void Database::executeRaw(const QString& sql) {
    Transaction t(*this);
    executeRaw(sql, t);
    t.commit();
}

void Database::executeRaw(const QString& sql, Transaction& t) {
    if (!connected()) throw DbError(QStringLiteral("Banco de dados não conectado"), 0, {}, sql);
    if (!t.active()) t.start();
    // Raw texts are mostly DDL and PSQL: no kept statement may hold a table.
    d_->clear();
    Status st;
    try {
        const QByteArray text = sql.toUtf8();
        d_->att->execute(&st, t.impl()->tra, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    } catch (const FbException& e) {
        raise(e, sql);
    }
}

void Database::setStatementCacheSize(int size) {
    d_->capacity = std::max(0, size);
    while (int(d_->kept.size()) > d_->capacity) {
        d_->byText.remove(d_->kept.back().first);
        d_->kept.pop_back();
    }
}
int Database::statementCacheSize() const { return d_->capacity; }
int Database::cachedStatementCount() const { return int(d_->kept.size()); }
void Database::clearStatementCache() { d_->clear(); }

void Database::atomically(const std::function<void(Transaction&)>& block, const TransactionOptions& options) {
    Transaction t(*this, options);
    try {
        block(t);
        t.commit();
    } catch (...) {
        try { t.rollback(); } catch (...) {}
        throw;
    }
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, bool startNow) : db_(db), d_(std::make_unique<Impl>()) {
    if (startNow) start();
}

Transaction::Transaction(Database& db, const TransactionOptions& options, bool startNow)
    : db_(db), options_(options), d_(std::make_unique<Impl>()) {
    if (startNow) start();
}

Transaction::~Transaction() {
    try { rollback(); } catch (...) {}
}

void Transaction::start() {
    if (d_->tra) return;
    if (!db_.connected()) throw DbError(QStringLiteral("Banco de dados não conectado"));
    Status st;
    try {
        const std::vector<unsigned char> tpb = tpbOf(options_);
        d_->tra = db_.impl()->att->startTransaction(&st, unsigned(tpb.size()), tpb.data());
        ++db_.impl()->openTransactions;
    } catch (const FbException& e) {
        raise(e);
    }
}

void Transaction::commit() {
    if (!d_->tra) return;
    Status st;
    try {
        d_->tra->commit(&st);
        d_->tra = nullptr;
        db_.impl()->transactionEnded();
    } catch (const FbException& e) {
        raise(e);
    }
}

void Transaction::rollback() {
    if (!d_->tra) return;
    ITransaction* t = d_->tra;
    d_->tra = nullptr;
    db_.impl()->transactionEnded();
    Status st;
    try {
        t->rollback(&st);
    } catch (const FbException& e) {
        t->release();
        raise(e);
    }
}

bool Transaction::active() const { return d_->tra != nullptr; }

// ------------------------------------------------------------------- Query

namespace {
// Converts the markers; `replace` gives the text put for a named marker
// ("?" or a list of them) and `onMarker` is told of each plain marker.
QString convertMarkers(const QString& sql, QStringList* names,
                       const std::function<std::optional<QString>(const QString&)>& replace,
                       const std::function<void(int, const QString&)>& onMarker) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { ++j; continue; }
                    break;
                }
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const std::optional<QString> put = replace ? replace(name) : std::nullopt;
            if (!put) {
                if (onMarker) onMarker(int(names ? names->size() : 0), name);
                if (names) names->append(name);
            }
            out += put ? *put : QStringLiteral("?");
            i = j;
        } else {
            if (c == u'?') {
                if (onMarker) onMarker(int(names ? names->size() : 0), QString());
                if (names) names->append(QString());
            }
            out += c;
            ++i;
        }
    }
    return out;
}
} // namespace

QString convertNamedParams(const QString& sql, QStringList* names) { return convertMarkers(sql, names, {}, {}); }
QString convertMarkersPlain(const QString& sql, QStringList* names) { return convertMarkers(sql, names, {}, {}); }

Query::Query(Database& db, Transaction* transaction) : db_(db), transaction_(transaction) {}
Query::~Query() = default;

void Query::clear() {
    sql_.clear();
    named_.clear();
    lists_.clear();
    positional_.clear();
    close();
}

void Query::setSql(const QString& sql) {
    clear();
    sql_ = sql;
}

void Query::add(const QString& line) {
    close();
    if (!sql_.isEmpty()) sql_ += u'\n';
    sql_ += line;
}

Query& Query::bind(const QString& name, const Value& v) {
    for (auto& p : named_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) { p.second = v; return *this; }
    named_.emplace_back(name, v);
    return *this;
}

Query& Query::bind(int position, const Value& v) {
    for (auto& p : positional_)
        if (p.first == position) { p.second = v; return *this; }
    positional_.emplace_back(position, v);
    return *this;
}

Query& Query::bindList(const QString& name, std::vector<Value> values) {
    if (values.size() > std::size_t(kMaxListValues))
        throw DbError(QStringLiteral("Lista com %1 valores para o parâmetro %2 (máximo %3)")
                          .arg(values.size()).arg(name).arg(kMaxListValues), 0, {}, sql_);
    for (auto& p : lists_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) { p.second = std::move(values); return *this; }
    lists_.emplace_back(name, std::move(values));
    return *this;
}

std::vector<std::vector<Value>> Query::takeRows() {
    std::vector<std::vector<Value>> out = std::move(rows_);
    close();
    return out;
}

Query& Query::bind(const Params& params) {
    for (const auto& [name, v] : params) bind(name, v);
    return *this;
}

const std::vector<Column>& Query::columns() const {
    static const std::vector<Column> kNone;
    return columns_ ? *columns_ : kNone;
}

void Query::close() {
    active_ = false;
    columns_.reset();
    rows_.clear();
    row_ = 0;
}

void Query::open() { run(); }
int Query::exec() { return run(); }

int Query::run() {
    close();
    if (!db_.connected()) throw DbError(QStringLiteral("Banco de dados não conectado"), 0, {}, sql_);
    QStringList names;
    std::vector<Value> values;
    auto valueFor = [&](int i, const QString& name) {
        const Value* found = nullptr;
        if (name.isEmpty()) {
            for (const auto& p : positional_) if (p.first == i) found = &p.second;
        } else {
            for (const auto& p : named_)
                if (p.first.compare(name, Qt::CaseInsensitive) == 0) found = &p.second;
            if (!found)
                for (const auto& p : positional_) if (p.first == i) found = &p.second;
        }
        if (!found)
            throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(name.isEmpty() ? QString::number(i) : name),
                          0, {}, sql_);
        values.push_back(*found);
    };
    QString text;
    if (lists_.empty()) {
        const Database::Impl::Converted& c = db_.impl()->converted(sql_);
        text = c.text;
        values.reserve(std::size_t(c.names.size()));
        for (int i = 0; i < c.names.size(); ++i) valueFor(i, c.names[i]);
    } else {
        // A list marker becomes one marker per value; an empty list a
        // sub-select without rows, so "in" matches nothing and "not in" all.
        text = convertMarkers(sql_, &names, [&](const QString& name) -> std::optional<QString> {
            const std::vector<Value>* listOf = nullptr;
            for (const auto& [n, list] : lists_)
                if (n.compare(name, Qt::CaseInsensitive) == 0) { listOf = &list; break; }
            if (!listOf) return std::nullopt;
            const std::vector<Value>& list = *listOf;
            if (list.empty()) return QStringLiteral("select null from RDB$DATABASE where 1 = 0");
            values.insert(values.end(), list.begin(), list.end());
            QString marks = QStringLiteral("?");
            for (std::size_t k = 1; k < list.size(); ++k) marks += QStringLiteral(", ?");
            return marks;
        }, valueFor);
    }

    std::unique_ptr<Transaction> own;
    Transaction* t = transaction_;
    if (!t) {
        own = std::make_unique<Transaction>(db_);
        t = own.get();
    } else if (!t->active()) {
        t->start();
    }
    RunResult r;
    try {
        std::unique_ptr<Statement> owned;
        Statement& s = db_.impl()->statement(t->impl()->tra, text, owned);
        r = runStatement(db_.impl()->att, t->impl()->tra, s, text, values);
    } catch (const FbException& e) {
        if (own) try { own->rollback(); } catch (...) {}
        raise(e, sql_, t->options().lockTimeout >= 0 && !t->options().snapshot);
    } catch (const DbError&) {
        if (own) try { own->rollback(); } catch (...) {}
        throw;
    }
    if (own) own->commit();
    columns_ = std::move(r.columns);
    rows_ = std::move(r.rows);
    row_ = 0;
    active_ = true;
    return r.affected;
}

int Query::fieldIndex(const QString& name) const {
    const std::vector<Column>& cols = columns();
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const Value& Query::field(int index) const {
    static const Value kNull;
    const std::size_t ncols = columns().size();
    if (row_ >= rows_.size() || index < 0 || std::size_t(index) >= ncols) {
        if (index < 0 || std::size_t(index) >= ncols)
            throw DbError(QStringLiteral("Campo inexistente: %1").arg(index), 0, {}, sql_);
        return kNull;
    }
    return rows_[row_][std::size_t(index)];
}

const Value& Query::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Campo inexistente: %1").arg(name), 0, {}, sql_);
    return field(i);
}

} // namespace tavrin::db
