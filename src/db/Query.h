#pragma once
// A plain query object, reusable the way the forms use one: clear the text,
// set it, bind the parameters, open (rows) or exec (command).
//
//   Query q(db);                       // or Query q(db, &transaction)
//   q.setSql("select CODIGO, NOME from TBFORNEC where CPFCNPJ = :doc");
//   q.bind("doc", cnpj);
//   q.open();
//   for (; !q.eof(); q.next()) use(q.field("NOME").asString());
//
// Parameters: ":name" markers (bound by name; a name may repeat) or '?'
// markers (bound by position from 0). Markers inside string literals,
// quoted names and comments are left alone. Every value travels as a bound
// parameter; money as scaled integers.
//
// PSQL bodies (EXECUTE BLOCK, procedures) use ":variable" themselves: run
// them with Database::executeRaw or runScript, not through a Query.
//
// Without a transaction each open/exec runs in its own short transaction,
// committed at once (rolled back on error). open() reads every row into
// memory, so the query stays usable after that transaction ends.
//
// IN lists: "where CODIGO in (:codigos)" with bindList("codigos", values)
// becomes one bound marker per value; an empty list matches no row (and
// "not in" an empty list matches every row). At most kMaxListValues values.
//
// Statements are prepared through the connection's kept statements, so a
// text run many times in one transaction is prepared once (see Database.h).
#include "db/Column.h"
#include "db/Database.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tavrin::db {

class RowSink;

class Query {
public:
    explicit Query(Database& db, Transaction* transaction = nullptr);
    ~Query();

    void clear();                    // empties the text, parameters and rows
    void setSql(const QString& sql); // clear() and set
    void add(const QString& line);   // appends a line to the text
    const QString& sql() const { return sql_; }
    void setTransaction(Transaction* t) { transaction_ = t; }
    // Kept for the callers that asked for it: every statement run inside a
    // transaction is now kept by the connection (see Database.h).
    void setKeepPrepared(bool) {}

    static constexpr int kMaxListValues = 1500; // Firebird's limit for one IN list

    Query& bind(const QString& name, const Value& v);
    Query& bind(int position, const Value& v);
    Query& bind(const Params& params);
    // A ":name" marker standing for a list of values (an IN list).
    Query& bindList(const QString& name, std::vector<Value> values);

    void open();  // runs a select and reads its rows
    int exec();   // runs a command; answers the rows affected
    void close(); // forgets the rows, keeps text and parameters
    bool active() const { return active_; }

    bool eof() const { return !active_ || row_ >= rows_.size(); }
    bool bof() const { return row_ == 0; }
    void first() { row_ = 0; }
    void next()
    {
        if (row_ < rows_.size())
            ++row_;
    }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // Field of the current row, by name (case-insensitive) or position.
    // Throws DbError for an unknown name; a past-the-end row reads null.
    const Value& field(const QString& name) const;
    const Value& field(int index) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const std::vector<Column>& columns() const;
    const std::vector<std::vector<Value>>& rows() const { return rows_; }
    // Hands the rows over (the query is left closed): a dataset takes them
    // without copying.
    std::vector<std::vector<Value>> takeRows();
    // Runs a select handing each row to `fn` as it is fetched, in column
    // order (the values may be moved from); the query keeps none and is left
    // closed. For rows used once: repeated texts are not shared as open()
    // shares them for rows that are kept.
    void forEachRow(const std::function<void(std::vector<Value>&)>& fn);

private:
    friend class Dataset;
    friend class Cursor;
    int run(RowSink* sink);
    // The text sent to the server and the values of its markers, in order.
    QString statementText(std::vector<Value>& values) const;
    // Runs a select handing each row to `sink` as it is fetched (the query
    // keeps none, and is left closed).
    void openInto(RowSink& sink);

    Database& db_;
    Transaction* transaction_;
    QString sql_;
    std::vector<std::pair<QString, Value>> named_;
    std::vector<std::pair<QString, std::vector<Value>>> lists_;
    std::vector<std::pair<int, Value>> positional_;
    std::shared_ptr<const std::vector<Column>> columns_; // shared with the prepared statement
    std::vector<std::vector<Value>> rows_;
    std::size_t row_ = 0;
    bool active_ = false;
};

// Every row `sql` answers with `params` (inside `t` when given), as the
// select's columns: for a short read that needs nothing of the query after.
std::vector<std::vector<Value>> selectRows(Database& db, const QString& sql, const Params& params = {},
                                           Transaction* t = nullptr);

// A select read one row at a time, for a result too large to hold (a whole
// year's movements laid out into a report): each fetch() brings the next row
// from the server. It reads in a read-only transaction of its own (one
// consistent view), open until the cursor is destroyed; other statements
// may run meanwhile.
//
//   Cursor c(db, "select DATAMOV, VALOR from TBCAIXA where DATAMOV between :i and :f", {{"i", i}, {"f", f}});
//   for (std::vector<Value> row; c.fetch(row);) use(row[c.fieldIndex("VALOR")]);
class Cursor {
public:
    Cursor(Database& db, const QString& sql, const Params& params = {});
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::vector<Column>& columns() const;
    int fieldIndex(const QString& name) const; // -1 when absent
    // The next row in column order; false (and `row` untouched) at the end.
    bool fetch(std::vector<Value>& row);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Converts ":name" markers to '?' and lists the names in order (string
// literals, quoted names and comments are left alone; "::" is kept).
QString convertNamedParams(const QString& sql, QStringList* names);

} // namespace tavrin::db
