#pragma once
// A named dataset: a SQL command text, declared typed fields and the rows
// read into memory, edited there and written back with applyUpdates().
//
//   Dataset ds("cdsTBCaixa", &db, "select * from TBCAIXA where MMAA = :mmaa");
//   ds.addField("ID", FieldType::Integer).setRequired();
//   ds.addField("VALOR", FieldType::Currency).setLabel("Valor").setFormat("#,##0.00");
//   ds.setParam("mmaa", "052021");
//   ds.open();                       // fails when a declared field is missing
//   ds.append(); ds.setValue("ID", 7); ds.setValue("VALOR", Currency::fromCents(150)); ds.post();
//   if (ds.changeCount() > 0) ds.applyUpdates();   // one transaction, all or nothing
//
// Without declared fields, open() declares one per column (until close()). Extra columns of
// the query are ignored. Calculated fields are set by the onCalcFields hook
// (called for every row with the cursor on it; it uses setValue on them);
// lookup fields read a value from another dataset by key.
//
// Writing back goes to one base table: setUpdateTable(), or else the table
// the server names for the columns read (in a join, the table of the main
// FROM). Only the fields read from that table are written and matched, by
// their own column names; a field read from another table of a join is
// read-only. Inserts send the non-null updatable fields, updates the
// changed ones, and updates and deletes find the row by all the values as
// read, so a row changed by someone else meanwhile is refused (DbError with
// isRowChanged()). What the server fills in (a trigger's ID, a DEFAULT) is
// read back into the row. ApplyMode::AllOrNothing throws at the first
// refusal and writes nothing; ApplyMode::SkipRefused writes the rest and
// keeps the refused rows in the change log.
//
// setValue refuses a text longer than its field's size, naming the field,
// and any change to a read-only field or a read-only dataset. A text field
// declared without a size takes its column's when the dataset opens.
//
// Large data: the rows as read are kept column by column (a read-only
// result of many rows costs little more than its data) and become values
// of their own only when changed; a row keeps a copy of its values as read
// only once it is changed. locate() and lookup fields use a hash index on
// the fields asked for, built on the first search and kept while the rows
// keep their order; deleting or appending row after row costs the same for
// each row; opening reads the rows straight into the dataset.
//
// An in-memory dataset: declare the fields, then createDataset(); no
// database is needed.
#include "db/Column.h"
#include "db/Database.h"

#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tavrin::db {

class Dataset;

// A listener registration that ends itself when destroyed or reset. Widgets are freed after the members of their
// form, so an observer may outlive its dataset: then there is nothing left to unsubscribe from.
class Subscription {
public:
    Subscription() = default;
    Subscription(Dataset& ds, int id);
    Subscription(Subscription&& o) noexcept;
    Subscription& operator=(Subscription&& o) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset();

private:
    Dataset* ds_ = nullptr;
    int id_ = 0;
    std::weak_ptr<const void> life_;
};
class RowTable;

// Refusal of a text longer than its field: %1 field, %2 size, %3 length given.
inline const QString kMsgTextoLongo = QStringLiteral("O campo '%1' aceita no máximo %2 caracteres (informados %3).");

enum class FieldKind { Data, Calculated, Lookup };

struct Field {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters of text fields
    FieldKind kind = FieldKind::Data;
    QString displayLabel;  // empty: the name
    QString displayFormat; // "#,##0.00", "dd/MM/yyyy", ...
    QString editMask;      // text fields: the mask the grids lay the value into ("0.0.0.0.0.00.00")
    bool visible = true;
    bool required = false;
    bool readOnly = false;
    bool inUpdate = true; // written back by applyUpdates
    bool inWhere = true;  // part of the row's identification
    // Where open() read the field from: the table (empty for an expression)
    // and that table's name of the column.
    QString relation, origin;
    // Grid pick column: drawn as a check box; a Boolean field, or a text
    // field holding checkedValue / uncheckedValue.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("S");
    QString uncheckedValue = QStringLiteral("N");
    // Lookup fields: value of lookupResultField in lookupDataset at the row
    // whose lookupKeyFields equal this dataset's keyFields ("A;B" lists).
    const Dataset* lookupDataset = nullptr;
    QString keyFields, lookupKeyFields, lookupResultField;

    Field& setLabel(const QString& l)
    {
        displayLabel = l;
        return *this;
    }
    Field& setFormat(const QString& f)
    {
        displayFormat = f;
        return *this;
    }
    Field& setMask(const QString& m)
    {
        editMask = m;
        return *this;
    }
    Field& setVisible(bool v)
    {
        visible = v;
        return *this;
    }
    Field& setRequired(bool r = true)
    {
        required = r;
        return *this;
    }
    Field& setReadOnly(bool r = true)
    {
        readOnly = r;
        return *this;
    }
    Field& setInUpdate(bool u)
    {
        inUpdate = u;
        return *this;
    }
    Field& setInWhere(bool w)
    {
        inWhere = w;
        return *this;
    }
    Field& setCheckBox(const QString& on = QStringLiteral("S"), const QString& off = QStringLiteral("N"))
    {
        checkBox = true;
        checkedValue = on;
        uncheckedValue = off;
        return *this;
    }
    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
    // The value as the grids show it (display format applied).
    QString displayText(const Value& v) const;
};

// The value converted to the field's type (text to a date, an integer to
// money, ...); a null stays null.
Value coerce(FieldType type, const Value& v);

class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class ApplyMode { AllOrNothing, SkipRefused };
    enum class Event { Reset, RowChanged, Moved };

    explicit Dataset(QString name = {}, Database* db = nullptr, QString commandText = {});
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return name_; }
    void setDatabase(Database* db) { db_ = db; }
    Database* database() const { return db_; }
    void setCommandText(const QString& sql) { commandText_ = sql; }
    const QString& commandText() const { return commandText_; }
    // The text given at construction; forms that replaced the text put it
    // back when they close.
    const QString& defaultCommandText() const { return defaultCommandText_; }
    void restoreDefaultCommandText()
    {
        close();
        commandText_ = defaultCommandText_;
    }
    void setParam(const QString& name, const Value& v);
    void clearParams() { params_.clear(); }
    // The table written by applyUpdates, "NAME" or "\"Quoted Name\"".
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const;
    // A read-only dataset refuses edit, insert and delete.
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }

    // Structure
    Field& addField(const QString& name, FieldType type, int size = 0);
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0);
    Field& addLookupField(const QString& name, FieldType type, const Dataset& lookup, const QString& keyFields,
                          const QString& lookupKeyFields, const QString& resultField, int size = 0);
    int fieldCount() const { return int(fields_.size()); }
    const Field& fieldAt(int i) const { return fields_[std::size_t(i)]; }
    Field& fieldAt(int i) { return fields_[std::size_t(i)]; }
    int fieldIndex(const QString& name) const; // -1 when absent
    Field& field(const QString& name);         // throws DbError when absent
    const Field& field(const QString& name) const;

    // Opening
    void open(); // a no-op when already active
    void close();
    void reopen(const QString& commandText); // close, replace the text, open
    void refresh();                          // close and open, keeping RecNo
    void createDataset();                    // in-memory: active and empty, no database
    void emptyDataset();                     // drops every row and the change log
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Navigation over the visible rows (index order and filter applied)
    void first();
    void prior();
    void next();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recNo() const { return view_.empty() ? 0 : pos_ + 1; } // 1-based; 0 when empty
    void setRecNo(int recNo);
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    // Moves to the first row whose fields ("A;B") equal the values.
    bool locate(const QString& fields, const std::vector<Value>& values, bool caseInsensitive = false,
                bool partialKey = false);
    // Value of resultField at the first row matching, without moving; null when none.
    Value lookup(const QString& fields, const std::vector<Value>& values, const QString& resultField) const;

    // Current row (the edit buffer while editing). Throws DbError on an unknown field.
    Value value(const QString& field) const;
    Value valueAt(int row, int fieldIndex) const; // visible row 0-based, for grids
    // Only in Edit/Insert state (or for calculated fields inside onCalcFields).
    void setValue(const QString& field, const Value& v);
    // Sum of a field over the visible rows.
    Currency sum(const QString& field) const;

    // Order and filter
    void setIndexFieldNames(const QString& fields); // "A;B", ascending; empty: as read
    const QString& indexFieldNames() const { return indexFields_; }
    void setFilter(std::function<bool(const Dataset&)> predicate); // evaluated per row
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Editing
    void insert(); // new row before the current one
    void append(); // new row at the end
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    int changeCount() const;
    // Writes the change log in one transaction. Answers the number of
    // refused rows (always 0 in AllOrNothing mode, which throws instead).
    // With a caller's transaction the statements run in it (inside a
    // savepoint, undone on an AllOrNothing refusal) and the caller commits;
    // the change log is merged as soon as they ran.
    int applyUpdates(ApplyMode mode = ApplyMode::AllOrNothing, Transaction* transaction = nullptr);
    const std::vector<DbError>& lastApplyErrors() const { return applyErrors_; }
    void cancelUpdates();  // drops the change log, back to the rows as read
    void mergeChangeLog(); // keeps the rows as they are, forgets the log

    // Hooks
    std::function<void(Dataset&)> onNewRecord;
    std::function<void(Dataset&)> beforePost; // throw to refuse the post
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> beforeDelete; // throw to refuse the delete
    std::function<void(Dataset&)> onCalcFields;

    // Observers (grids, lookup combos, binders). The registration ends with the returned Subscription.
    [[nodiscard]] Subscription subscribe(std::function<void(Event)> listener);
    // Expires when the dataset is destroyed.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    struct Row;

private:
    struct Index;
    struct Loader;
    // The row the hooks (filter, onCalcFields) are looking at, when not the
    // current one: a row by number, or values not yet kept.
    struct EvalRow {
        std::uint32_t id = std::numeric_limits<std::uint32_t>::max();
        const std::vector<Value>* values = nullptr;
        bool active() const { return values || id != std::numeric_limits<std::uint32_t>::max(); }
    };
    class EvalScope;

    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
    Field& addFieldKind(const QString& name, FieldType type, int size, FieldKind kind);
    void resetRows();
    void rebuildView(std::uint32_t keep);
    void sortView();
    bool viewLess(std::uint32_t a, std::uint32_t b, const std::vector<int>& idx) const;
    void placeInView(std::uint32_t row, bool isNew, std::uint32_t before);
    void viewChanged();
    void ensurePositions() const;
    Index* indexFor(const std::vector<int>& fields, bool caseInsensitive) const;
    int findRow(const std::vector<int>& idx, const std::vector<Value>& want, bool caseInsensitive) const;
    void forgetRow(std::uint32_t row);
    void resolveUpdateTable();
    bool writable(const Field& f) const;
    void checkWritable(const char* op) const;
    void calc(std::vector<Value>& values);
    void checkBrowse(const char* op) const;
    void notify(Event e);
    Value currentCell(int field) const;
    Value cellAt(int row, int field) const;
    template <class Read>
    Value fieldValue(int field, const Read& read) const;
    std::vector<int> indexesOf(const QString& fields) const;
    void finishEditing();

    QString name_;
    Database* db_;
    QString commandText_;
    QString defaultCommandText_;
    Params params_;
    QString updateTable_;
    QString resolvedTable_; // decided by open() from the columns' tables
    bool readOnly_ = false;
    std::deque<Field> fields_;
    bool autoFields_ = false; // declared by open() from the columns

    std::unique_ptr<RowTable> rows_;      // every row, as read and changed (DatasetRows.h)
    std::deque<std::uint32_t> view_;      // visible rows, index order and filter applied
    int dirtyRows_ = 0;                   // rows inserted or modified
    mutable bool positionsValid_ = false; // each visible row knows its place in view_
    mutable std::vector<std::unique_ptr<Index>> indexes_;
    int pos_ = 0;
    bool eof_ = true, bof_ = true;
    State state_ = State::Inactive;
    std::vector<Value> buffer_;
    std::uint32_t editRow_ = 0;
    bool insertAtEnd_ = false;
    std::uint32_t insertBefore_ = std::numeric_limits<std::uint32_t>::max();
    EvalRow eval_;                             // row seen by filter / calc hooks
    std::vector<Value>* calcValues_ = nullptr; // row onCalcFields writes to
    long seq_ = 0;

    QString indexFields_;
    std::function<bool(const Dataset&)> filter_;
    bool filtered_ = false;
    std::vector<DbError> applyErrors_;
    std::vector<std::pair<int, std::function<void(Event)>>> listeners_;
    int nextListener_ = 1;

    friend class Subscription;
    void unsubscribe(int id);
};

} // namespace tavrin::db
