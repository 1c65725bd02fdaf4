#include "db/OdbcStatement.h"

#include "core/Currency.h"
#include "db/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <deque>
#include <string>

namespace tavrin::db {

namespace {

// What one bound marker points at until the execution ends.
struct Bound {
    std::u16string text;
    std::string decimal;
    SQLBIGINT integer = 0;
    double real = 0;
    SQL_DATE_STRUCT date{};
    SQLLEN indicator = 0;
};

} // namespace

OdbcStatement::OdbcStatement(OdbcConnection& connection, const QString& sql) : sql_(sql)
{
    auto* dbc = static_cast<SQLHDBC>(connection.handle());
    if (!dbc)
        throw OdbcError(QStringLiteral("08003"), 0, QStringLiteral("Banco ODBC não conectado"));
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    odbc::check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc,
                QStringLiteral("Comando ODBC não alocado"));
    stmt_ = stmt;
    std::u16string text(reinterpret_cast<const char16_t*>(sql.utf16()), static_cast<std::size_t>(sql.size()));
    const SQLRETURN rc =
        SQLPrepareW(stmt, reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    if (!odbc::ok(rc)) {
        try {
            odbc::fail(SQL_HANDLE_STMT, stmt, sql);
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            stmt_ = nullptr;
            throw;
        }
    }
}

OdbcStatement::~OdbcStatement()
{
    if (stmt_)
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

long OdbcStatement::execute(const std::vector<Value>& params)
{
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    row_.clear();
    columns_ = 0;
    std::deque<Bound> bound; // stable addresses while the markers point at them
    SQLUSMALLINT position = 0;
    for (const Value& v : params) {
        Bound& b = bound.emplace_back();
        ++position;
        SQLRETURN rc = SQL_SUCCESS;
        switch (v.type()) {
        case Value::Type::Integer:
        case Value::Type::Boolean:
            b.integer = v.asInteger();
            rc = SQLBindParameter(stmt_, position, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0,
                                  nullptr);
            break;
        case Value::Type::Money: {
            // Exact: the amount's own digits, never a binary fraction.
            b.decimal = v.asCurrency().toPlainString(Currency::kDecimals).toStdString();
            b.indicator = static_cast<SQLLEN>(b.decimal.size());
            rc = SQLBindParameter(stmt_, position, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 19, Currency::kDecimals,
                                  b.decimal.data(), b.indicator, &b.indicator);
            break;
        }
        case Value::Type::Double:
            b.real = v.asDouble();
            rc = SQLBindParameter(stmt_, position, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.real, 0,
                                  nullptr);
            break;
        case Value::Type::Date: {
            const QDate d = v.asDate();
            b.date.year = static_cast<SQLSMALLINT>(d.year());
            b.date.month = static_cast<SQLUSMALLINT>(d.month());
            b.date.day = static_cast<SQLUSMALLINT>(d.day());
            rc = SQLBindParameter(stmt_, position, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &b.date, 0,
                                  nullptr);
            break;
        }
        case Value::Type::Null:
            b.indicator = SQL_NULL_DATA;
            rc = SQLBindParameter(stmt_, position, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0,
                                  &b.indicator);
            break;
        default: {
            const QString s = v.asString();
            b.text.assign(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
            b.indicator = static_cast<SQLLEN>(b.text.size() * sizeof(char16_t));
            rc = SQLBindParameter(stmt_, position, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                  std::max<SQLULEN>(1, b.text.size()), 0, b.text.data(), b.indicator, &b.indicator);
            break;
        }
        }
        odbc::check(rc, SQL_HANDLE_STMT, stmt_, sql_);
    }
    const SQLRETURN rc = SQLExecute(stmt_);
    // A searched delete or update that touched no row answers "no data".
    if (rc == SQL_NO_DATA)
        return 0;
    odbc::check(rc, SQL_HANDLE_STMT, stmt_, sql_);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt_, &columns);
    columns_ = columns;
    SQLLEN affected = -1;
    if (columns == 0)
        SQLRowCount(stmt_, &affected);
    return static_cast<long>(affected);
}

bool OdbcStatement::next()
{
    row_.clear();
    if (columns_ == 0)
        return false;
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA)
        return false;
    odbc::check(rc, SQL_HANDLE_STMT, stmt_, sql_);
    row_.reserve(static_cast<std::size_t>(columns_));
    for (SQLUSMALLINT c = 1; c <= columns_; ++c) {
        std::u16string text;
        bool null = false;
        char16_t buffer[512];
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN g = SQLGetData(stmt_, c, SQL_C_WCHAR, buffer, sizeof buffer, &length);
            if (g == SQL_NO_DATA)
                break;
            odbc::check(g, SQL_HANDLE_STMT, stmt_, sql_);
            if (length == SQL_NULL_DATA) {
                null = true;
                break;
            }
            const std::size_t room = sizeof buffer / sizeof(char16_t) - 1;
            const std::size_t got = (length == SQL_NO_TOTAL || static_cast<std::size_t>(length) / 2 > room)
                                        ? room
                                        : static_cast<std::size_t>(length) / 2;
            text.append(buffer, got);
            if (g == SQL_SUCCESS)
                break;
        }
        row_.emplace_back(null ? Value() : Value(QString::fromStdU16String(text)));
    }
    return true;
}

} // namespace tavrin::db
