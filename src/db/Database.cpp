#include "db/Database.h"
#include "db/Query.h"

#include "core/ConfigFiles.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QRegularExpression>

#include <cstring>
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

[[noreturn]] void raise(const FbException& e, const QString& statement = {}) {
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
    throw DbError(msg, sqlCode, std::move(codes), statement);
}

const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                              isc_tpb_rec_version, isc_tpb_wait};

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

// Money as an integer scaled to `decimals` places (half to even).
std::int64_t scaledMoney(Currency c, int decimals) {
    if (decimals <= Currency::kDecimals) return c.toScaled(decimals);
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
        if (scale < 0) return Value(Currency::fromScaled(raw, -scale));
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
        return Value(QTime(int(h), int(mi), int(s), int(f / 10)));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, p, sizeof ts);
        unsigned y, m, dd, h, mi, s, f;
        util()->decodeDate(ts.timestamp_date, &y, &m, &dd);
        util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
        return Value(QDateTime(QDate(int(y), int(m), int(dd)), QTime(int(h), int(mi), int(s), int(f / 10))));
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
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    int affected = 0;
};

// Prepares and runs one statement with '?' markers and their values.
// With `keep`, the statement prepared once is kept there and reused.
RunResult runStatement(IAttachment* att, ITransaction* tra, const QString& sql,
                       const std::vector<Value>& params, IStatement** keep = nullptr) {
    Status st;
    RunResult res;
    IStatement* raw = keep ? *keep : nullptr;
    if (!raw) {
        const QByteArray text = sql.toUtf8();
        raw = att->prepare(&st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        if (keep) *keep = raw;
    }
    Ref<IStatement> owner(keep ? nullptr : raw);   // freed on the way out unless kept
    IStatement* stmt = raw;
    Ref<IMessageMetadata> inMeta(stmt->getInputMetadata(&st));
    const unsigned count = inMeta->getCount(&st);
    if (count != params.size())
        throw DbError(QStringLiteral("Número de parâmetros diferente do comando (%1 esperados, %2 informados)")
                          .arg(count).arg(params.size()), 0, {}, sql);

    // Describe each parameter by the value given, keeping the column's own
    // scale for exact numerics so money is scaled here, not by the server.
    std::vector<unsigned char> inBuf;
    Ref<IMessageMetadata> meta;
    std::vector<QByteArray> texts(count);
    if (count > 0) {
        Ref<IMetadataBuilder> b(inMeta->getBuilder(&st));
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = params[i];
            const unsigned ot = inMeta->getType(&st, i) & ~1u;
            const int os = inMeta->getScale(&st, i);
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
                    set(SQL_BLOB, sizeof(ISC_QUAD), 0, inMeta->getSubType(&st, i));
                } else {
                    texts[i] = v.type() == Value::Type::Text ? v.asString().toUtf8() : v.asBytes();
                    if (texts[i].size() > 32765)
                        throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes)")
                                          .arg(i + 1).arg(texts[i].size()), 0, {}, sql);
                    set(SQL_VARYING, std::max<unsigned>(1, unsigned(texts[i].size())));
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
        meta.reset(b->getMetadata(&st));
        inBuf.assign(meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = params[i];
            unsigned char* p = inBuf.data() + meta->getOffset(&st, i);
            const short nul = v.isNull() ? -1 : 0;
            std::memcpy(inBuf.data() + meta->getNullOffset(&st, i), &nul, 2);
            if (v.isNull()) continue;
            const unsigned t = meta->getType(&st, i) & ~1u;
            switch (t) {
            case SQL_BOOLEAN: *p = v.asBool() ? 1 : 0; break;
            case SQL_INT64: {
                const int sc = -meta->getScale(&st, i);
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
                                                      unsigned(t2.second()), unsigned(t2.msec() * 10));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.asDateTime();
                ISC_TIMESTAMP x;
                x.timestamp_date = util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                      unsigned(dt.date().day()));
                x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                      unsigned(dt.time().second()), unsigned(dt.time().msec() * 10));
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_DOUBLE: { const double x = v.asDouble(); std::memcpy(p, &x, 8); break; }
            default:
                // A null-typed original kept for a value: not expected.
                break;
            }
        }
    }

    Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(&st));
    const unsigned outCount = outMeta->getCount(&st);
    for (unsigned i = 0; i < outCount; ++i) {
        Column c;
        c.name = QString::fromUtf8(outMeta->getAlias(&st, i));
        c.relation = QString::fromUtf8(outMeta->getRelation(&st, i));
        c.sqlType = int(outMeta->getType(&st, i) & ~1u);
        c.subType = outMeta->getSubType(&st, i);
        c.scale = outMeta->getScale(&st, i);
        c.length = int(outMeta->getLength(&st, i));
        if (isText(unsigned(c.sqlType))) c.length /= bytesPerChar(outMeta->getCharSet(&st, i));
        c.nullable = outMeta->isNullable(&st, i);
        res.columns.push_back(c);
    }
    std::vector<unsigned char> outBuf(outMeta->getMessageLength(&st));
    std::vector<OutCol> outCols(outCount);
    for (unsigned i = 0; i < outCount; ++i)
        outCols[i] = {outMeta->getType(&st, i) & ~1u, outMeta->getOffset(&st, i), outMeta->getNullOffset(&st, i),
                      outMeta->getLength(&st, i), outMeta->getCharSet(&st, i), outMeta->getScale(&st, i),
                      outMeta->getSubType(&st, i)};
    auto readRow = [&] {
        std::vector<Value> row;
        row.reserve(outCount);
        for (unsigned i = 0; i < outCount; ++i) row.push_back(decode(att, tra, outCols[i], outBuf.data()));
        res.rows.push_back(std::move(row));
    };

    const bool isSelect = stmt->getType(&st) == isc_info_sql_stmt_select ||
                          stmt->getType(&st) == isc_info_sql_stmt_select_for_upd;
    if (isSelect) {
        Ref<IResultSet> rs(stmt->openCursor(&st, tra, meta.get() ? meta.get() : inMeta.get(),
                                            inBuf.empty() ? nullptr : inBuf.data(), outMeta.get(), 0));
        while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK) readRow();
        rs->close(&st);
        rs.take();
        res.affected = int(res.rows.size());
    } else {
        stmt->execute(&st, tra, meta.get() ? meta.get() : inMeta.get(), inBuf.empty() ? nullptr : inBuf.data(),
                      outCount ? outMeta.get() : nullptr, outCount ? outBuf.data() : nullptr);
        if (outCount) readRow();
        res.affected = int(stmt->getAffectedRecords(&st));
    }
    if (!keep) {
        stmt->free(&st);
        owner.take();
    }
    return res;
}

void freeStatement(IStatement*& stmt) {
    if (!stmt) return;
    Status st;
    try {
        stmt->free(&st);
    } catch (const FbException&) {
        stmt->release();
    }
    stmt = nullptr;
}

} // namespace

// ---------------------------------------------------------------- Database

struct Database::Impl {
    IAttachment* att = nullptr;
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
    Status st;
    try {
        const QByteArray text = sql.toUtf8();
        d_->att->execute(&st, t.impl()->tra, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    } catch (const FbException& e) {
        raise(e, sql);
    }
    t.commit();
}

void Database::atomically(const std::function<void(Transaction&)>& block) {
    Transaction t(*this);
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

Transaction::~Transaction() {
    try { rollback(); } catch (...) {}
}

void Transaction::start() {
    if (d_->tra) return;
    if (!db_.connected()) throw DbError(QStringLiteral("Banco de dados não conectado"));
    Status st;
    try {
        d_->tra = db_.impl()->att->startTransaction(&st, sizeof kTpb, kTpb);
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
    } catch (const FbException& e) {
        raise(e);
    }
}

void Transaction::rollback() {
    if (!d_->tra) return;
    ITransaction* t = d_->tra;
    d_->tra = nullptr;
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

QString convertNamedParams(const QString& sql, QStringList* names) {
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
            if (names) names->append(sql.mid(i + 1, j - i - 1));
            out += u'?';
            i = j;
        } else {
            if (c == u'?' && names) names->append(QString());
            out += c;
            ++i;
        }
    }
    return out;
}

struct Query::Prepared {
    IStatement* stmt = nullptr;
    ~Prepared() { freeStatement(stmt); }
};

Query::Query(Database& db, Transaction* transaction) : db_(db), transaction_(transaction) {}
Query::~Query() = default;

void Query::setKeepPrepared(bool keep) {
    keepPrepared_ = keep;
    if (!keep) prepared_.reset();
}

void Query::clear() {
    prepared_.reset();
    sql_.clear();
    named_.clear();
    positional_.clear();
    close();
}

void Query::setSql(const QString& sql) {
    clear();
    sql_ = sql;
}

void Query::add(const QString& line) {
    close();
    prepared_.reset();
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

Query& Query::bind(const Params& params) {
    for (const auto& [name, v] : params) bind(name, v);
    return *this;
}

void Query::close() {
    active_ = false;
    columns_.clear();
    rows_.clear();
    row_ = 0;
}

void Query::open() { run(); }
int Query::exec() { return run(); }

int Query::run() {
    close();
    if (!db_.connected()) throw DbError(QStringLiteral("Banco de dados não conectado"), 0, {}, sql_);
    QStringList names;
    const QString text = convertNamedParams(sql_, &names);
    std::vector<Value> values;
    values.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        const Value* found = nullptr;
        if (names[i].isEmpty()) {
            for (const auto& p : positional_) if (p.first == i) found = &p.second;
        } else {
            for (const auto& p : named_)
                if (p.first.compare(names[i], Qt::CaseInsensitive) == 0) found = &p.second;
            if (!found)
                for (const auto& p : positional_) if (p.first == i) found = &p.second;
        }
        if (!found)
            throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(names[i].isEmpty() ? QString::number(i) : names[i]),
                          0, {}, sql_);
        values.push_back(*found);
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
        if (keepPrepared_ && !prepared_) prepared_ = std::make_unique<Prepared>();
        r = runStatement(db_.impl()->att, t->impl()->tra, text, values,
                         keepPrepared_ ? &prepared_->stmt : nullptr);
    } catch (const FbException& e) {
        if (own) try { own->rollback(); } catch (...) {}
        raise(e, sql_);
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
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const Value& Query::field(int index) const {
    static const Value kNull;
    if (row_ >= rows_.size() || index < 0 || std::size_t(index) >= columns_.size()) {
        if (index < 0 || std::size_t(index) >= columns_.size())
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
