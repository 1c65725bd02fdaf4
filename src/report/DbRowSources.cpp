/*
 * Answers a report's requests for a cell by row and column from an open query, a server cursor or
 * a dataset. The two that walk forward keep the row before the current one, so a look back of one
 * row needs no new walk, while a longer one starts again from the top. Their reads are const to
 * the caller yet move a mutable position, so one source serves one walk at a time. The free
 * functions at the end load whole results into memory instead.
 */
#include "report/DbRowSources.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"

namespace tavrin::report {

QueryRowSource::QueryRowSource(db::Query& query) : query_(&query)
{}

// owned_ is declared before query_, so it already holds the query when its pointer is taken.
QueryRowSource::QueryRowSource(std::unique_ptr<db::Query> query) : owned_(std::move(query)), query_(owned_.get())
{}

QueryRowSource::~QueryRowSource() = default;

int QueryRowSource::rowCount() const
{
    return query_->active() ? query_->recordCount() : 0;
}

int QueryRowSource::columnIndex(const QString& name) const
{
    return query_->fieldIndex(name);
}

db::Value QueryRowSource::value(int row, int column) const
{
    const int columns = int(query_->columns().size());
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns)
        return {};
    // With the cursor on row 5, row 4 comes from the saved copy, while row 3 sends the cursor back
    // to the start.
    if (row == pos_ - 1 && !previous_.empty())
        return previous_[size_t(column)];
    if (pos_ < 0 || row < pos_) {
        // A new walk (the report is laid out again): back to the start.
        query_->first();
        pos_ = 0;
        previous_.clear();
    }
    // Every row passed is copied before next(), so previous_ ends up holding row - 1.
    while (pos_ < row) {
        previous_.resize(size_t(columns));
        for (int c = 0; c < columns; ++c)
            previous_[size_t(c)] = query_->field(c);
        query_->next();
        ++pos_;
    }
    return query_->field(column);
}

CursorRowSource::CursorRowSource(db::Database& banco, QString sql, db::Params params)
    : banco_(banco), sql_(std::move(sql)), params_(std::move(params))
{}

CursorRowSource::~CursorRowSource() = default;

void CursorRowSource::restart() const
{
    cursor_.reset();
    cursor_ = std::make_unique<db::Cursor>(banco_, sql_, params_);
    if (columns_.isEmpty()) {
        QStringList nomes;
        for (const db::Column& c : cursor_->columns())
            nomes << c.name;
        columns_ = ColumnNames(std::move(nomes));
    }
    pos_ = -1;
    ended_ = false;
    current_.clear();
    previous_.clear();
}

bool CursorRowSource::reach(int row) const
{
    if (row < 0)
        return false;
    // Row pos_ - 1 is still held in previous_; anything older is gone and can only be had by
    // running the select again.
    if (!cursor_ || row < pos_ - 1)
        restart();
    while (pos_ < row) {
        if (ended_ || !cursor_->fetch(next_)) {
            // pos_ stays on the last row, so that row and the one before it can still be read
            // after the end.
            ended_ = true;
            return false;
        }
        // The row before stays readable: a group footer prints after the next row was seen.
        std::swap(previous_, current_);
        // The swaps reuse three buffers: the new row becomes current_, and the oldest one is the
        // target of the next fetch.
        std::swap(current_, next_);
        ++pos_;
    }
    return true;
}

int CursorRowSource::rowCount() const
{
    return int(
        banco_.value(QStringLiteral("select count(*) from (") + sql_ + QStringLiteral(")"), params_).asInteger());
}

bool CursorRowSource::hasRow(int row) const
{
    return reach(row);
}

int CursorRowSource::columnIndex(const QString& name) const
{
    // The names come from an open cursor, so asking for one may run the select; they are kept
    // through later restarts.
    if (!cursor_ && columns_.isEmpty())
        restart();
    return columns_.indexOf(name);
}

db::Value CursorRowSource::value(int row, int column) const
{
    if (!reach(row) || column < 0)
        return {};
    // reach() leaves pos_ at row or one past it, so there is no third case.
    const std::vector<db::Value>& r = row == pos_ ? current_ : previous_;
    return size_t(column) < r.size() ? r[size_t(column)] : db::Value();
}

int DatasetRowSource::rowCount() const
{
    return dataset_.active() ? dataset_.recordCount() : 0;
}

int DatasetRowSource::columnIndex(const QString& name) const
{
    return dataset_.fieldIndex(name);
}

db::Value DatasetRowSource::value(int row, int column) const
{
    return dataset_.valueAt(row, column);
}

namespace {

QStringList nomesColunas(const db::Query& query)
{
    QStringList colunas;
    for (const db::Column& c : query.columns())
        colunas << c.name;
    return colunas;
}

} // namespace

std::shared_ptr<MemoryRowSource> copyRows(const db::Query& query)
{
    auto linhas = std::make_shared<MemoryRowSource>(nomesColunas(query));
    for (const auto& r : query.rows())
        linhas->addRow(r);
    return linhas;
}

std::shared_ptr<MemoryRowSource> queryRows(db::Database& banco, const QString& sql, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    // The query's rows are handed over, not copied: a year's result is held once.
    QStringList colunas = nomesColunas(q);
    return std::make_shared<MemoryRowSource>(std::move(colunas), q.takeRows());
}

} // namespace tavrin::report
