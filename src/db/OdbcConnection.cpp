#include "db/OdbcConnection.h"

#include "db/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters must be UTF-16");

namespace tavrin::db {

namespace odbc {

bool ok(short rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

void fail(short handleType, void* handle, const QString& fallback)
{
    QString state, message;
    SQLINTEGER firstNative = 0;
    for (SQLSMALLINT record = 1; handle; ++record) {
        SQLWCHAR sqlState[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> text(1024);
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, sqlState, &native, text.data(),
                                            static_cast<SQLSMALLINT>(text.size()), &length);
        if (!ok(rc))
            break;
        const QString part = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                                                std::min<qsizetype>(length, qsizetype(text.size()) - 1))
                                 .trimmed();
        const QString thisState = QString::fromUtf16(reinterpret_cast<const char16_t*>(sqlState), 5);
        // A warning (class 01) may come before the error: the error's state
        // is the one a caller tests.
        if (state.isEmpty() ||
            (state.startsWith(QStringLiteral("01")) && !thisState.startsWith(QStringLiteral("01")))) {
            state = thisState;
            firstNative = native;
        }
        if (!part.isEmpty() && !message.contains(part))
            message += (message.isEmpty() ? QString() : QStringLiteral(" / ")) + part;
    }
    if (state.isEmpty())
        state = QStringLiteral("HY000");
    throw OdbcError(state, firstNative, message.isEmpty() ? fallback : message);
}

void check(short rc, short handleType, void* handle, const QString& fallback)
{
    if (!ok(rc))
        fail(handleType, handle, fallback);
}

} // namespace odbc

namespace {

std::u16string wide(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

} // namespace

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection()
{
    try {
        disconnect();
    } catch (...) { // a destructor never throws; the connection is gone anyway
    }
}

QString OdbcConnection::attribute(const QString& key, const QString& value)
{
    const bool braces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') || value.contains(u'=') ||
                        value != value.trimmed();
    if (!braces)
        return key + u'=' + value + u';';
    QString escaped = value;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return key + QStringLiteral("={") + escaped + QStringLiteral("};");
}

void OdbcConnection::connect(const QString& connectionString, int timeoutSeconds)
{
    disconnect();
    SQLHENV env = SQL_NULL_HENV;
    if (!odbc::ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw OdbcError(QStringLiteral("HY001"), 0, QStringLiteral("Gerenciador ODBC indisponível"));
    env_ = env;
    odbc::check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                SQL_HANDLE_ENV, env, QStringLiteral("Versão ODBC recusada"));
    SQLHDBC dbc = SQL_NULL_HDBC;
    odbc::check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env,
                QStringLiteral("Conexão ODBC não alocada"));
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)),
                       0);
    std::u16string text = wide(connectionString);
    const SQLRETURN rc =
        SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLSMALLINT>(text.size()),
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // The text held the password: it does not outlive the call.
    std::fill(text.begin(), text.end(), u'\0');
    if (!odbc::ok(rc)) {
        try {
            odbc::fail(SQL_HANDLE_DBC, dbc, QStringLiteral("Conexão ODBC recusada"));
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            env_ = nullptr;
            throw;
        }
    }
    dbc_ = dbc;
}

void OdbcConnection::disconnect()
{
    if (dbc_) {
        if (inTransaction_)
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
    }
    if (env_) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = nullptr;
    }
    inTransaction_ = false;
}

void OdbcConnection::execute(const QString& sql)
{
    if (!dbc_)
        throw OdbcError(QStringLiteral("08003"), 0, QStringLiteral("Banco ODBC não conectado"));
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    odbc::check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_HANDLE_DBC, dbc_,
                QStringLiteral("Comando ODBC não alocado"));
    std::u16string text = wide(sql);
    const SQLRETURN rc =
        SQLExecDirectW(stmt, reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    if (!odbc::ok(rc) && rc != SQL_NO_DATA) {
        try {
            odbc::fail(SQL_HANDLE_STMT, stmt, sql);
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            throw;
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

void OdbcConnection::begin()
{
    if (!dbc_)
        throw OdbcError(QStringLiteral("08003"), 0, QStringLiteral("Banco ODBC não conectado"));
    odbc::check(SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                SQL_HANDLE_DBC, dbc_, QStringLiteral("Transação ODBC recusada"));
    inTransaction_ = true;
}

void OdbcConnection::commit()
{
    endTransaction(true);
}

void OdbcConnection::rollback()
{
    endTransaction(false);
}

void OdbcConnection::endTransaction(bool commit)
{
    if (!dbc_ || !inTransaction_)
        return;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK);
    if (!odbc::ok(rc))
        odbc::fail(SQL_HANDLE_DBC, dbc_,
                   commit ? QStringLiteral("Confirmação recusada") : QStringLiteral("Desfazer recusado"));
    inTransaction_ = false;
    SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

} // namespace tavrin::db
