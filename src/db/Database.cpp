/*
 * Opens and closes the Firebird attachment and runs one-off commands, reads and transactions on
 * it. Database and Transaction share state through their Impl objects: starting a transaction
 * counts it on the connection, and commit or rollback reports its end there. The connection must
 * be open before a transaction starts, and the Database must outlive its Transaction objects,
 * which hold a reference to it.
 */
#include "db/Database.h"

#include "db/DatabaseImpl.h"
#include "db/Query.h"

#include "core/ConfigFiles.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Firebird;

namespace tavrin::db {

using namespace fb;

namespace {

// Builds the parameter buffer in order: version, access mode, isolation, lock wait. A lockTimeout
// of 0 fails at once on a locked row, a negative one waits without limit, and a positive one adds
// its seconds.
std::vector<unsigned char> tpbOf(const TransactionOptions& o)
{
    std::vector<unsigned char> tpb{isc_tpb_version3,
                                   static_cast<unsigned char>(o.readOnly ? isc_tpb_read : isc_tpb_write)};
    if (o.snapshot)
        tpb.push_back(isc_tpb_concurrency);
    else {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    }
    if (o.lockTimeout == 0) {
        tpb.push_back(isc_tpb_nowait);
    } else {
        tpb.push_back(isc_tpb_wait);
        if (o.lockTimeout > 0) {
            const auto t = static_cast<std::uint32_t>(o.lockTimeout);
            // The tag is followed by its length, 4, and then the seconds with the low byte first:
            // 300 (0x12C) gives 0x2C, 0x01, 0, 0.
            tpb.insert(tpb.end(),
                       {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(t & 0xff),
                        static_cast<unsigned char>((t >> 8) & 0xff), static_cast<unsigned char>((t >> 16) & 0xff),
                        static_cast<unsigned char>((t >> 24) & 0xff)});
        }
    }
    return tpb;
}

} // namespace

Database::Database() : d_(std::make_unique<Impl>())
{}
Database::~Database()
{
    // A destructor must not throw, so a failed disconnect is dropped here.
    try {
        disconnect();
    } catch (...) {}
}

QString Database::connectionText(const QString& server, const QString& path)
{
    const QString s = server.trimmed();
    // Blanks around the server are removed, so " srv " gives "srv:" plus the path; the path itself
    // is not trimmed.
    return s.isEmpty() ? path : s + u':' + path;
}

QString Database::defaultUser()
{
    return configuracao(QStringLiteral("Banco/Usuario"), QStringLiteral("SYSDBA"));
}
QString Database::defaultPassword()
{
    return configuracaoSecreta(QStringLiteral("Banco/Senha"), QStringLiteral("plovdinra"));
}
int Database::connectTimeout()
{
    // Text that is not a number reads as 0, so "abc", "0" and "-5" all give 15 seconds.
    const int s = configuracao(QStringLiteral("Banco/TempoConexao"), QStringLiteral("15")).toInt();
    return s > 0 ? s : 15;
}

namespace {
IAttachment* attach(const QString& connection, const QString& user, const QString& password, bool create, int pageSize)
{
    QString target = connection;
    if (target.startsWith(u':'))
        target.remove(0, 1);
    Status st;
    try {
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        // The guard frees the builder on return and on an exception alike. The attach or create
        // call reads the builder's buffer, and the guard runs after that call has finished.
        struct Dispose {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } guard{dpb};
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name,
                          (user.isEmpty() ? Database::defaultUser() : user).toUtf8().constData());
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
        struct Rel {
            IProvider* p;
            ~Rel() { p->release(); }
        } relProv{prov};
        const QByteArray path = target.toUtf8();
        if (create)
            return prov->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        return prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    } catch (const FbException& e) {
        raise(e, target);
    }
}
} // namespace

void Database::connect(const QString& connection, const QString& user, const QString& password)
{
    // The old attachment is closed first, so if the new one fails the object stays disconnected
    // with an empty connection text.
    disconnect();
    d_->att = attach(connection, user, password, false, 0);
    connection_ = connection;
}

void Database::create(const QString& connection, int pageSize, const QString& user, const QString& password)
{
    disconnect();
    d_->att = attach(connection, user, password, true, pageSize);
    connection_ = connection;
}

void Database::disconnect()
{
    if (!d_->att)
        return;
    // Kept statements belong to the attachment, so they go before it is detached.
    d_->clear();
    IAttachment* att = d_->att;
    // Cleared before the detach, so connected() is false even if that fails; release then drops
    // the reference.
    d_->att = nullptr;
    connection_.clear();
    Status st;
    try {
        att->detach(&st);
    } catch (const FbException&) {
        att->release();
    }
}

bool Database::connected() const
{
    return d_->att != nullptr;
}

int Database::execute(const QString& sql, const Params& params, Transaction* t)
{
    Query q(*this, t);
    q.setSql(sql);
    q.bind(params);
    return q.exec();
}

Value Database::value(const QString& sql, const Params& params, Transaction* t)
{
    Query q(*this, t);
    q.setSql(sql);
    q.bind(params);
    q.open();
    return q.eof() || q.columns().empty() ? Value() : q.field(0);
}

std::int64_t Database::nextValue(const QString& generator, Transaction* t)
{
    // A name cannot travel as a parameter: accept plain identifiers only.
    static const QRegularExpression ident(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$]*$)"));
    if (!ident.match(generator).hasMatch())
        throw DbError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    // Generators are outside transaction control in Firebird: a number taken in a transaction that
    // rolls back is not given back, so gaps can occur.
    return value(QStringLiteral("select gen_id(%1, 1) from RDB$DATABASE").arg(generator), {}, t).asInteger();
}

void Database::executeRaw(const QString& sql)
{
    // If the statement throws, t is destroyed while still active and rolls back.
    Transaction t(*this);
    executeRaw(sql, t);
    t.commit();
}

void Database::executeRaw(const QString& sql, Transaction& t)
{
    if (!connected())
        throw DbError(QStringLiteral("Banco de dados não conectado"), 0, {}, sql);
    // A transaction started here is left open for the caller to commit.
    if (!t.active())
        t.start();
    // Raw texts are mostly DDL and PSQL: no kept statement may hold a table.
    d_->clear();
    Status st;
    try {
        const QByteArray text = sql.toUtf8();
        d_->att->execute(&st, t.impl()->tra, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    } catch (const FbException& e) {
        raise(e, connection_, sql);
    }
}

void Database::setStatementCacheSize(int size)
{
    d_->capacity = std::max(0, size);
    // The list and its index by text must shrink together, or the index would keep entries for
    // freed statements. Going from 5 kept statements to a size of 3 drops two from the back; 0 or
    // a negative size drops them all.
    while (int(d_->kept.size()) > d_->capacity) {
        d_->byText.remove(d_->kept.back().first);
        d_->kept.pop_back();
    }
}
int Database::statementCacheSize() const
{
    return d_->capacity;
}
void setStatementObserver(Database& db, StatementObserver observer)
{
    db.impl()->observer = std::move(observer);
}

int Database::cachedStatementCount() const
{
    return int(d_->kept.size());
}
void Database::clearStatementCache()
{
    d_->clear();
}

// The block may end the transaction itself: the commit that follows does nothing when it is no
// longer active.
void Database::atomically(const std::function<void(Transaction&)>& block, const TransactionOptions& options)
{
    Transaction t(*this, options);
    try {
        block(t);
        t.commit();
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the first exception, from the
        // block or the commit.
        try {
            t.rollback();
        } catch (...) {}
        throw;
    }
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, bool startNow) : db_(db), d_(std::make_unique<Impl>())
{
    if (startNow)
        start();
}

Transaction::Transaction(Database& db, const TransactionOptions& options, bool startNow)
    : db_(db), options_(options), d_(std::make_unique<Impl>())
{
    if (startNow)
        start();
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (...) {}
}

void Transaction::start()
{
    if (d_->tra)
        return;
    if (!db_.connected())
        throw DbError(QStringLiteral("Banco de dados não conectado"));
    Status st;
    try {
        const std::vector<unsigned char> tpb = tpbOf(options_);
        d_->tra = db_.impl()->att->startTransaction(&st, unsigned(tpb.size()), tpb.data());
        // Counted after the start succeeded, so a failure leaves the count unchanged.
        ++db_.impl()->openTransactions;
    } catch (const FbException& e) {
        raise(e, db_.connection());
    }
}

void Transaction::commit()
{
    if (!d_->tra)
        return;
    Status st;
    try {
        d_->tra->commit(&st);
        // Cleared after success: a failed commit leaves the transaction active, so it can still be
        // rolled back.
        d_->tra = nullptr;
        db_.impl()->transactionEnded();
    } catch (const FbException& e) {
        raise(e, db_.connection());
    }
}

void Transaction::rollback()
{
    if (!d_->tra)
        return;
    ITransaction* t = d_->tra;
    // Unlike in commit, the handle is given up and the end reported first, so the transaction is
    // inactive and counted out once even if the server's rollback fails.
    d_->tra = nullptr;
    db_.impl()->transactionEnded();
    Status st;
    try {
        t->rollback(&st);
    } catch (const FbException& e) {
        t->release();
        raise(e, db_.connection());
    }
}

bool Transaction::active() const
{
    return d_->tra != nullptr;
}

} // namespace tavrin::db
