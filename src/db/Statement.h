#pragma once
// A prepared Firebird statement and running it: describing the parameters
// by the values given, decoding the columns into values. Inside the data
// layer only (Database, Query); the rest of the program sees Query.
#include "db/Column.h"
#include "db/FbClient.h"
#include "db/Value.h"

#include <memory>
#include <vector>

namespace tavrin::db {
class RowSink;
}

namespace tavrin::db::fb {

// The one place where Firebird's type codes become field types.
FieldType fieldTypeOf(unsigned sqlType, int scale, int subType, unsigned charset);

// Where and how one output column sits in the message buffer, read once
// per statement.
struct OutCol {
    unsigned type, offset, nullOffset, length, charset;
    int scale, subType;
};

struct RunResult {
    std::shared_ptr<const std::vector<Column>> columns;
    std::vector<std::vector<Value>> rows;
    int affected = 0;
};

// A prepared statement with what was learnt about it once: the parameters'
// types, the columns and where they sit in the message, and the input
// message built for the last set of value types.
struct Statement {
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* in = nullptr;
    Firebird::IMessageMetadata* out = nullptr;
    unsigned inCount = 0;
    std::vector<unsigned> inTypes;
    std::vector<int> inScales, inSubTypes;
    std::vector<OutCol> outCols;
    std::shared_ptr<const std::vector<Column>> columns;
    unsigned outLength = 0;
    // Where each parameter sits in the input message described by lastMeta.
    struct InSlot {
        unsigned type, offset, nullOffset;
        int scale;
    };
    std::vector<InSlot> inSlots;
    std::vector<unsigned char> inBuf, outBuf;
    bool isSelect = false;
    bool isDdl = false;
    std::vector<Value::Type> lastTypes; // the value types lastMeta was built for
    std::vector<unsigned> lastLengths;  // text lengths (texts are described at their size)
    Firebird::IMessageMetadata* lastMeta = nullptr;

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
};

std::unique_ptr<Statement> prepareStatement(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                            const QString& sql);

// A select of a prepared statement opened with its values in `tra`, its rows
// fetched one at a time. The statement and the transaction outlive it.
class ResultCursor {
public:
    ResultCursor(Firebird::IAttachment* att, Firebird::ITransaction* tra, Statement& s, const QString& sql,
                 const std::vector<Value>& params);
    ~ResultCursor();
    ResultCursor(const ResultCursor&) = delete;
    ResultCursor& operator=(const ResultCursor&) = delete;
    // Fetches the next row into the statement's output buffer; false at the end.
    bool fetch();
    // Column i of the row fetched last.
    Value column(std::size_t i) const;

private:
    Firebird::IAttachment* att_;
    Firebird::ITransaction* tra_;
    Statement& s_;
    Firebird::IResultSet* rs_ = nullptr;
    // One status for every fetch: a new one each row costs the client an
    // allocation and a release per row.
    Status fetchStatus_;
};

// Runs a prepared statement with its values, in `tra`. The rows of a select
// go to `sink` one at a time when one is given, else into the result.
RunResult runStatement(Firebird::IAttachment* att, Firebird::ITransaction* tra, Statement& s, const QString& sql,
                       const std::vector<Value>& params, RowSink* sink = nullptr);

} // namespace tavrin::db::fb
