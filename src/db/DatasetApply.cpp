/*
 * Sends the posted changes of a dataset to the server and then settles the local rows to match.
 * resolveUpdateTable keeps the table found from the fields, and updateTable and writable read it
 * back. applyUpdates maps fields to columns of that table, takes the held rows in the order they
 * were last changed, and runs one statement for each row that has something to write. Row flags,
 * counters and the deleted list change after the commit or the savepoint release, so an apply that
 * throws before then leaves the changes pending.
 */
#include "db/Dataset.h"

#include "db/Catalogo.h"
#include "db/DatasetRows.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

// Writing the change log back: which table, which columns, and the
// statements, all in one transaction.

namespace tavrin::db {

namespace {

// A table or column name as the server stores it: a quoted name keeps its
// case, a plain one is upper case.
QString storedName(const QString& name)
{
    // PEDIDO and pedido both give PEDIDO, while "Item" in quotes gives Item. A doubled quote
    // inside a quoted name stands for one quote. This form is the one compared with
    // Field::relation.
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t.toUpper();
}

// The name as SQL text: quoted unless it is a plain upper-case identifier.
QString sqlName(const QString& stored)
{
    // The inverse of storedName: PEDIDO stays bare, Item becomes "Item". Passing the result
    // through storedName gives the stored name again, which applyUpdates relies on.
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Z][A-Z0-9_$]*$)"));
    if (plain.match(stored).hasMatch())
        return stored;
    return u'"' + QString(stored).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The table after the FROM of the outer select: FROMs inside parentheses
// (EXTRACT, SUBSTRING, sub-selects), literals and comments are skipped.
QString mainFromTable(const QString& sql)
{
    // In "select extract(year from D) from PEDIDO" the first FROM is met at depth 1 and passed
    // over, the second at depth 0 gives PEDIDO.
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // Jumps to the closing quote, and the loop's own step moves past it. A doubled quote
            // needs no special case: 'it''s' is read as two literals side by side. An unclosed
            // literal ends the search with no table.
            i = sql.indexOf(u'\'', i + 1);
            if (i < 0)
                return {};
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            i = sql.indexOf(u'\n', i);
            if (i < 0)
                return {};
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                return {};
            // indexOf stopped on the asterisk, so one more step is needed to stand on the slash
            // before the loop moves on.
            ++i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'"') {
            i = sql.indexOf(u'"', i + 1);
            if (i < 0)
                return {};
        } else if (depth == 0 && (c == u'f' || c == u'F') &&
                   (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))) {
            // The character before has been checked, so a name such as VALID_FROM does not count
            // as the keyword. The match is anchored at i; a free search would run ahead and could
            // pick a FROM inside parentheses.
            static const QRegularExpression from(QStringLiteral(R"(\GFROM\s+("(?:[^"]|"")+"|[A-Za-z_][\w$]*))"),
                                                 QRegularExpression::CaseInsensitiveOption);
            const auto m =
                from.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch())
                return storedName(m.captured(1));
        }
    }
    return {};
}

} // namespace

// The table set in updateTable_ wins, then the one resolveUpdateTable found, then the FROM of the
// command text; empty means there is none. The result is SQL text, quoted where needed, so it must
// go through storedName before it is compared with a stored name.
QString Dataset::updateTable() const
{
    if (!updateTable_.isEmpty())
        return sqlName(storedName(updateTable_));
    if (!resolvedTable_.isEmpty())
        return sqlName(resolvedTable_);
    const QString t = mainFromTable(commandText_);
    return t.isEmpty() ? QString() : sqlName(t);
}

// The update table from the tables the server named for the columns: the
// only one, or, in a join, the one of the main FROM.
void Dataset::resolveUpdateTable()
{
    resolvedTable_.clear();
    QStringList tables;
    for (const Field& f : fields_)
        if (f.kind == FieldKind::Data && !f.relation.isEmpty() && !tables.contains(f.relation))
            tables << f.relation;
    // With no table named by the server, resolvedTable_ stays empty and updateTable falls back to
    // the command text.
    if (tables.size() == 1)
        resolvedTable_ = tables.front();
    else if (tables.size() > 1) {
        const QString main = mainFromTable(commandText_);
        // The FROM may name something no field comes from, such as a view; then the first table in
        // field order is taken.
        resolvedTable_ = tables.contains(main) ? main : tables.front();
    }
}

// A field applyUpdates may write: read from the update table (or, when no
// field names its table, one declared by the program).
bool Dataset::writable(const Field& f) const
{
    if (f.kind != FieldKind::Data || f.readOnly)
        return false;
    if (f.relation.isEmpty())
        return true;
    // Both sides of the comparison are stored names, not SQL text, so the quotes sqlName adds
    // cannot make equal names differ.
    const QString table = updateTable_.isEmpty() ? resolvedTable_ : storedName(updateTable_);
    return table.isEmpty() || f.relation == table;
}

void Dataset::checkWritable(const char* op) const
{
    if (readOnly_)
        throw DbError(QStringLiteral("%1: conjunto somente leitura (%2)").arg(name_, QLatin1String(op)));
}

namespace {
constexpr std::intptr_t kMultipleRows = 335544652; // isc_sing_select_err
}

int Dataset::applyUpdates(ApplyMode mode, Transaction* transaction)
{
    checkBrowse("apply");
    // Cleared before the early return, so after an apply with nothing to do the error list is
    // empty too.
    applyErrors_.clear();
    if (changeCount() == 0)
        return 0;
    if (!db_ || !db_->connected())
        throw DbError(QStringLiteral("%1: banco de dados não conectado").arg(name_));
    const QString table = updateTable();
    if (table.isEmpty())
        throw DbError(QStringLiteral("%1: tabela de atualização não definida").arg(name_));
    // updateTable gives quoted SQL text, but the catalogue lookup and Field::relation need the
    // plain stored name.
    const QString stored = storedName(table);

    QSet<QString> storedColumns, allColumns;
    for (const ColunaTabela& c : colunasTabela(*db_, stored)) {
        allColumns.insert(c.nome);
        // Computed columns can be neither written nor matched, only read back.
        if (!c.calculada)
            storedColumns.insert(c.nome);
    }
    if (allColumns.isEmpty())
        throw DbError(QStringLiteral("%1: tabela '%2' não encontrada").arg(name_, table));

    // Fields are tied to the table by the table the server named for them;
    // when none names it (a view read, the table set by hand) by name.
    bool byRelation = false;
    // One field that names the table is enough to switch the mapping to relation and origin for
    // all of them. A field selected under another name then still finds its column through origin,
    // and a field from a joined table gets no column.
    for (const Field& f : fields_)
        if (f.kind == FieldKind::Data && f.relation == stored)
            byRelation = true;
    // These hold field indexes, in field order. The order of returned is also the order of the
    // RETURNING list, and the read-back below depends on that.
    std::vector<int> updatable, identifying, returned;
    std::vector<QString> column(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.kind != FieldKind::Data)
            continue;
        column[i] = byRelation ? (f.relation == stored ? f.origin : QString()) : f.name.toUpper();
        if (column[i].isEmpty() || !allColumns.contains(column[i]))
            continue;
        returned.push_back(int(i));
        if (!storedColumns.contains(column[i]))
            continue;
        if (f.inUpdate)
            updatable.push_back(int(i));
        // Memo and Blob fields can be written but take no part in finding the row.
        if (f.inWhere && f.type != FieldType::Memo && f.type != FieldType::Blob)
            identifying.push_back(int(i));
    }
    QStringList returning;
    for (int i : returned)
        returning << sqlName(column[std::size_t(i)]);
    const QString returningText =
        returning.isEmpty() ? QString() : QStringLiteral(" returning ") + returning.join(u',');

    enum Kind { Ins, Upd, Del };
    struct Change {
        Kind kind;
        Row* row;
    };
    // The Row pointers stay good through the whole apply because the table owns each row by
    // unique_ptr and drops none before the statements are done.
    std::vector<Change> changes;
    rows_->forEachHeld([&](RowId, Row& r) {
        // Tested before status, since a row modified and then deleted keeps its Modified status
        // and must still be sent as a delete.
        if (r.deleted)
            changes.push_back({Del, &r});
        else if (r.status != Row::Unchanged)
            changes.push_back({r.status == Row::Inserted ? Ins : Upd, &r});
    });
    // The held rows sit in an unordered map, so they come in no useful order. Sorting by seq makes
    // a parent row posted at 1 go out before its detail posted at 2.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.row->seq < b.row->seq; });

    auto where = [&](const Row& r, std::vector<Value>& vals) {
        QStringList parts;
        // The values as read find the row, not the present ones: with key 7 changed to 8, the
        // condition is bound to 7.
        const std::vector<Value>& asRead = r.asRead();
        for (int i : identifying) {
            const Value& v = asRead[std::size_t(i)];
            const QString col = sqlName(column[std::size_t(i)]);
            // In SQL "= null" is never true, so a null needs its own test. It adds no placeholder
            // and therefore pushes no value either.
            if (v.isNull())
                parts << col + QStringLiteral(" is null");
            else {
                parts << col + QStringLiteral(" = ?");
                vals.push_back(v);
            }
        }
        // Without any condition the statement would reach every row of the table.
        if (parts.isEmpty())
            throw DbError(QStringLiteral("%1: nenhum campo identifica o registro").arg(name_));
        return parts.join(QStringLiteral(" and "));
    };

    // One statement per distinct text (rows with the same columns share it).
    std::vector<std::pair<QString, std::unique_ptr<Query>>> statements;
    // A transaction made here is also committed or rolled back here. One passed in is started if
    // needed, but ending it is left to the caller.
    std::unique_ptr<Transaction> own;
    if (!transaction)
        own = std::make_unique<Transaction>(*db_);
    Transaction& t = own ? *own : *transaction;
    if (!t.active())
        t.start();
    auto statementFor = [&](const QString& sql) -> Query& {
        for (auto& [text, q] : statements)
            if (text == sql)
                return *q;
        // Each Query lives behind a unique_ptr, so the reference handed out stays valid when the
        // vector grows.
        auto q = std::make_unique<Query>(*db_, &t);
        q->setSql(sql);
        statements.emplace_back(sql, std::move(q));
        return *statements.back().second;
    };
    auto run = [&](const QString& sql, const std::vector<Value>& vals) -> int {
        Query& q = statementFor(sql);
        // Parameters are bound by position, so vals must follow the order of the question marks in
        // the text.
        for (std::size_t k = 0; k < vals.size(); ++k)
            q.bind(int(k), vals[k]);
        return q.exec();
    };
    auto command = [&](const QString& sql) {
        Query q(*db_, &t);
        q.setSql(sql);
        q.exec();
    };
    // What the server filled in, put into the rows once everything is written.
    std::vector<std::pair<Row*, std::vector<Value>>> readBack;
    std::vector<Row*> applied;
    // In the caller's transaction a failure must undo just this apply and keep the earlier work,
    // hence a savepoint and not a rollback of the whole.
    if (!own)
        command(QStringLiteral("savepoint TAVRIN_APPLY"));
    for (const Change& c : changes) {
        QString sql;
        std::vector<Value> vals;
        if (c.kind == Ins) {
            QStringList cols, marks;
            for (int i : updatable) {
                const Value& v = c.row->values[std::size_t(i)];
                // A null column is left out so that the server can fill in its default, which
                // RETURNING then brings back.
                if (v.isNull())
                    continue;
                cols << sqlName(column[std::size_t(i)]);
                marks << QStringLiteral("?");
                vals.push_back(v);
            }
            if (cols.isEmpty()) {
                applied.push_back(c.row);
                continue;
            }
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), marks.join(u','));
        } else if (c.kind == Upd) {
            QStringList sets;
            const std::vector<Value>& asRead = c.row->asRead();
            for (int i : updatable) {
                // Columns equal to what was read are not sent, so changes made by others to those
                // columns are not overwritten.
                if (c.row->values[std::size_t(i)] == asRead[std::size_t(i)])
                    continue;
                sets << sqlName(column[std::size_t(i)]) + QStringLiteral(" = ?");
                vals.push_back(c.row->values[std::size_t(i)]);
            }
            // The changes touch no updatable column: there is nothing to send, and the row counts
            // as applied so that it leaves the log.
            if (sets.isEmpty()) {
                applied.push_back(c.row);
                continue;
            }
            sql = QStringLiteral("update %1 set %2 where ").arg(table, sets.join(QStringLiteral(", ")));
            // The conditions come after the SET list in the text, so their values must be pushed
            // after the new ones. Renaming A to B on key 7 gives B first, then 7.
            sql += where(*c.row, vals);
        } else {
            sql = QStringLiteral("delete from %1 where ").arg(table);
            sql += where(*c.row, vals);
        }
        try {
            int n;
            if (c.kind == Del || returningText.isEmpty()) {
                n = run(sql, vals);
            } else {
                try {
                    n = run(sql + returningText, vals);
                    if (n > 0) {
                        // The same text finds the statement just run, whose fields now hold the
                        // returned values.
                        const Query& q = statementFor(sql + returningText);
                        std::vector<Value> back;
                        for (std::size_t k = 0; k < returned.size(); ++k)
                            back.push_back(q.field(int(k)));
                        readBack.emplace_back(c.row, std::move(back));
                    }
                } catch (const DbError& e) {
                    // Rows alike in every column: an update with RETURNING refuses to touch
                    // several, so they are updated the plain way and not read back.
                    if (!e.hasCode(kMultipleRows))
                        throw;
                    n = run(sql, vals);
                }
            }
            // The row is found by its values as read, so zero rows means another user changed or
            // removed it. The error thrown here goes to the handler below like one from the
            // server.
            if (c.kind != Ins && n == 0)
                throw DbError(QStringLiteral("O registro foi alterado ou excluído por outro usuário."), 0,
                              {DbError::kRowChanged}, sql);
            applied.push_back(c.row);
        } catch (const DbError& e) {
            // Recorded in both modes. AllOrNothing undoes the work and throws again; otherwise the
            // loop goes on and the refused row stays in the log.
            applyErrors_.push_back(e);
            if (mode == ApplyMode::AllOrNothing) {
                // A failure while undoing is swallowed, so that the caller gets the error of the
                // statement that started it.
                try {
                    if (own)
                        t.rollback();
                    else
                        command(QStringLiteral("rollback to savepoint TAVRIN_APPLY"));
                } catch (...) {}
                throw;
            }
            // The failed row's read-back is not kept.
            if (!readBack.empty() && readBack.back().first == c.row)
                readBack.pop_back();
        }
    }
    // The release keeps the work in the caller's transaction, which still has to be committed. The
    // rows are settled below in either case.
    if (own)
        t.commit();
    else
        command(QStringLiteral("release savepoint TAVRIN_APPLY only"));

    // Set after the commit, so that a commit that throws marks no row.
    for (Row* r : applied)
        r->applied = true;
    std::vector<RowId> gone;
    rows_->forEachHeld([&](RowId id, Row& r) {
        if (!r.applied)
            return;
        if (r.deleted) {
            // Dropping here would erase from the map forEachHeld is walking, so the numbers are
            // collected first.
            gone.push_back(id);
            return;
        } // still marked: taken out of the log below
        r.applied = false;
        // Deleted rows have returned above: deleteRecord already took them out of this counter.
        if (r.status != Row::Unchanged)
            --dirtyRows_;
        r.status = Row::Unchanged;
        r.original.reset();
    });
    if (!gone.empty()) {
        std::vector<RowId>& log = rows_->deleted;
        // Must come before the drops, since held gives nullptr for a dropped row and the test
        // reads its flag.
        log.erase(std::remove_if(log.begin(), log.end(), [this](RowId id) { return rows_->held(id)->applied; }),
                  log.end());
        for (RowId id : gone)
            rows_->drop(id);
    }
    bool filled = false;
    for (auto& [row, back] : readBack) {
        if (row->status != Row::Unchanged)
            continue; // refused in SkipRefused mode
        bool changed = false;
        for (std::size_t k = 0; k < returned.size(); ++k) {
            const std::size_t i = std::size_t(returned[k]);
            Value v = coerce(fields_[i].type, back[k]);
            if (v != row->values[i]) {
                row->values[i] = std::move(v);
                changed = true;
            }
        }
        // Calculated fields may depend on a value the server changed.
        if (changed)
            calc(row->values);
        filled = filled || changed;
    }
    if (filled)
        rebuildView(kNoRow); // keys may have changed: order and indexes again
    notify(Event::Reset);
    // The number of refused rows; 0 means all went through.
    return int(applyErrors_.size());
}

} // namespace tavrin::db
