#include "db/Dataset.h"

#include "db/Query.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tavrin::db {

struct Dataset::Row {
    enum Status { Unchanged, Inserted, Modified };
    std::vector<Value> values;
    std::vector<Value> original;   // as read from the database
    Status status = Unchanged;
    long seq = 0;                  // order of the last change, for applying
};

// ------------------------------------------------------------------ fields

Value coerce(FieldType t, const Value& v) {
    if (v.isNull()) return v;
    switch (t) {
    case FieldType::String: case FieldType::FixedChar: case FieldType::Memo:
        return v.type() == Value::Type::Text ? v : Value(v.asString());
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        return v.type() == Value::Type::Integer ? v : Value(v.asInteger());
    case FieldType::Currency:
        return v.type() == Value::Type::Money ? v : Value(v.asCurrency());
    case FieldType::Float:
        return v.type() == Value::Type::Double ? v : Value(v.asDouble());
    case FieldType::Date:
        return v.type() == Value::Type::Date ? v : Value(v.asDate());
    case FieldType::Time:
        return v.type() == Value::Type::Time ? v : Value(v.asTime());
    case FieldType::DateTime:
        if (v.type() == Value::Type::DateTime) return v;
        if (v.type() == Value::Type::Date) return Value(QDateTime(v.asDate(), QTime(0, 0)));
        return Value(v.asDateTime());
    case FieldType::Boolean:
        return v.type() == Value::Type::Boolean ? v : Value(v.asBool());
    }
    return v;
}

QString Field::displayText(const Value& v) const {
    if (v.isNull()) return {};
    switch (type) {
    case FieldType::Currency:
        return v.asCurrency().format(displayFormat.isEmpty() ? QStringLiteral("#,##0.00") : displayFormat);
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        return displayFormat.isEmpty() ? QString::number(v.asInteger()) : formatInteger(v.asInteger(), displayFormat);
    case FieldType::Date:
        return v.asDate().toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : displayFormat);
    case FieldType::DateTime:
        return v.asDateTime().toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : displayFormat);
    case FieldType::Time:
        return v.asTime().toString(displayFormat.isEmpty() ? QStringLiteral("HH:mm:ss") : displayFormat);
    default:
        return v.asString();
    }
}

namespace {

QStringList splitNames(const QString& fields) {
    QStringList out;
    for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) {
        const QString t = f.trimmed();
        if (!t.isEmpty()) out.append(t);
    }
    return out;
}

} // namespace

// ----------------------------------------------------------------- dataset

Dataset::Dataset(QString name, Database* db, QString commandText)
    : name_(std::move(name)), db_(db), commandText_(std::move(commandText)), defaultCommandText_(commandText_) {}

Dataset::~Dataset() = default;

void Dataset::setParam(const QString& name, const Value& v) {
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) { p.second = v; return; }
    params_.emplace_back(name, v);
}

QString Dataset::updateTable() const {
    if (!updateTable_.isEmpty()) return updateTable_;
    static const QRegularExpression re(QStringLiteral(R"(\bFROM\s+("[^"]+"|[A-Za-z_][\w$]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(commandText_);
    if (!m.hasMatch()) return {};
    const QString t = m.captured(1);
    return t.startsWith(u'"') ? t : t.toUpper();
}

Field& Dataset::addFieldKind(const QString& name, FieldType type, int size, FieldKind kind) {
    if (active()) throw DbError(QStringLiteral("%1: campos só podem ser declarados com o conjunto fechado").arg(name_));
    if (fieldIndex(name) >= 0) throw DbError(QStringLiteral("%1: campo '%2' declarado duas vezes").arg(name_, name));
    Field f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.kind = kind;
    if (kind != FieldKind::Data) { f.inUpdate = false; f.inWhere = false; }
    fields_.push_back(f);
    return fields_.back();
}

Field& Dataset::addField(const QString& name, FieldType type, int size) {
    return addFieldKind(name, type, size, FieldKind::Data);
}
Field& Dataset::addCalculatedField(const QString& name, FieldType type, int size) {
    return addFieldKind(name, type, size, FieldKind::Calculated);
}
Field& Dataset::addLookupField(const QString& name, FieldType type, const Dataset& lookup, const QString& keyFields,
                               const QString& lookupKeyFields, const QString& resultField, int size) {
    Field& f = addFieldKind(name, type, size, FieldKind::Lookup);
    f.lookupDataset = &lookup;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    f.readOnly = true;
    return f;
}

int Dataset::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

Field& Dataset::field(const QString& name) {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    return fields_[std::size_t(i)];
}
const Field& Dataset::field(const QString& name) const { return const_cast<Dataset*>(this)->field(name); }

std::vector<int> Dataset::indexesOf(const QString& fields) const {
    std::vector<int> out;
    for (const QString& n : splitNames(fields)) {
        const int i = fieldIndex(n);
        if (i < 0) throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, n));
        out.push_back(i);
    }
    return out;
}

// ------------------------------------------------------------------ open

void Dataset::open() {
    if (active()) return;
    if (!db_ || !db_->connected())
        throw DbError(QStringLiteral("%1: banco de dados não conectado").arg(name_));
    Query q(*db_);
    q.setSql(commandText_);
    q.bind(params_);
    q.open();
    load(q.columns(), q.rows());
}

void Dataset::load(const std::vector<Column>& cols, const std::vector<std::vector<Value>>& data) {
    if (fields_.empty()) {
        autoFields_ = true;
        for (const Column& c : cols) {
            const FieldType t = c.type;
            addField(c.name, t, (t == FieldType::String || t == FieldType::FixedChar) ? c.length : 0);
        }
    }
    std::vector<int> colOf(fields_.size(), -1);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].kind != FieldKind::Data) continue;
        for (std::size_t c = 0; c < cols.size(); ++c)
            if (cols[c].name.compare(fields_[i].name, Qt::CaseInsensitive) == 0) { colOf[i] = int(c); break; }
        if (colOf[i] < 0)
            throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, fields_[i].name));
    }
    rows_.clear();
    deleted_.clear();
    view_.clear();
    rows_.reserve(data.size());
    state_ = State::Browse;
    for (const auto& src : data) {
        auto r = std::make_unique<Row>();
        r->values.resize(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (colOf[i] >= 0) r->values[i] = coerce(fields_[i].type, src[std::size_t(colOf[i])]);
        r->original = r->values;
        calc(*r);
        rows_.push_back(std::move(r));
    }
    pos_ = 0;
    rebuildView(nullptr);
    first();
    notify(Event::Reset);
}

void Dataset::close() {
    rows_.clear();
    deleted_.clear();
    view_.clear();
    buffer_.clear();
    editRow_ = nullptr;
    pos_ = 0;
    eof_ = bof_ = true;
    state_ = State::Inactive;
    if (autoFields_) {
        fields_.clear();
        autoFields_ = false;
    }
    notify(Event::Reset);
}

void Dataset::reopen(const QString& commandText) {
    close();
    commandText_ = commandText;
    open();
}

void Dataset::refresh() {
    const int rec = recNo();
    close();
    open();
    if (rec > 0) setRecNo(rec);
}

void Dataset::createDataset() {
    if (fields_.empty()) throw DbError(QStringLiteral("%1: nenhum campo declarado").arg(name_));
    close();
    state_ = State::Browse;
    rebuildView(nullptr);
    notify(Event::Reset);
}

void Dataset::emptyDataset() {
    if (!active()) return;
    cancel();
    view_.clear();
    rows_.clear();
    deleted_.clear();
    pos_ = 0;
    rebuildView(nullptr);
    notify(Event::Reset);
}

// -------------------------------------------------------------- the view

void Dataset::calc(Row& row) {
    if (!onCalcFields) return;
    const Row* oldEval = evalRow_;
    Row* oldCalc = calcRow_;
    evalRow_ = &row;
    calcRow_ = &row;
    try {
        onCalcFields(*this);
    } catch (...) {
        evalRow_ = oldEval;
        calcRow_ = oldCalc;
        throw;
    }
    evalRow_ = oldEval;
    calcRow_ = oldCalc;
}

void Dataset::rebuildView(const Row* keep) {
    const Row* current = keep ? keep : (pos_ < int(view_.size()) ? view_[std::size_t(pos_)] : nullptr);
    view_.clear();
    for (auto& r : rows_) {
        if (filtered_ && filter_) {
            const Row* old = evalRow_;
            evalRow_ = r.get();
            const bool ok = filter_(*this);
            evalRow_ = old;
            if (!ok) continue;
        }
        view_.push_back(r.get());
    }
    if (!indexFields_.isEmpty()) {
        const std::vector<int> idx = indexesOf(indexFields_);
        std::stable_sort(view_.begin(), view_.end(), [&](const Row* a, const Row* b) {
            for (int i : idx) {
                const int c = Value::compare(a->values[std::size_t(i)], b->values[std::size_t(i)]);
                if (c != 0) return c < 0;
            }
            return false;
        });
    }
    auto it = std::find(view_.begin(), view_.end(), current);
    if (it != view_.end()) pos_ = int(it - view_.begin());
    else pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));
    eof_ = view_.empty();
    bof_ = view_.empty();
}

// Puts a posted row at its place in the visible rows without rebuilding
// them (posting in a loop stays linear) and makes it current when visible.
void Dataset::placeInView(Row* row, bool isNew, const Row* before) {
    const bool filtering = filtered_ && filter_;
    if (!isNew && indexFields_.isEmpty() && !filtering) return;   // stays where it is
    if (!isNew && indexFields_.isEmpty()) { rebuildView(row); return; }
    if (!isNew) {
        auto it = std::find(view_.begin(), view_.end(), row);
        if (it != view_.end()) view_.erase(it);
    }
    if (filtering) {
        const Row* old = evalRow_;
        evalRow_ = row;
        const bool ok = filter_(*this);
        evalRow_ = old;
        if (!ok) {
            pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));
            return;
        }
    }
    std::vector<Row*>::iterator at;
    if (!indexFields_.isEmpty()) {
        const std::vector<int> idx = indexesOf(indexFields_);
        at = std::upper_bound(view_.begin(), view_.end(), row, [&](const Row* a, const Row* b) {
            for (int i : idx) {
                const int c = Value::compare(a->values[std::size_t(i)], b->values[std::size_t(i)]);
                if (c != 0) return c < 0;
            }
            return false;
        });
    } else if (before) {
        at = std::find(view_.begin(), view_.end(), before);
    } else {
        at = view_.end();
    }
    const auto placed = view_.insert(at, row);
    pos_ = int(placed - view_.begin());
}

void Dataset::checkBrowse(const char*) const {
    if (state_ == State::Edit || state_ == State::Insert) const_cast<Dataset*>(this)->post();
}

void Dataset::notify(Event e) {
    for (auto& [id, l] : listeners_) l(e);
}

int Dataset::subscribe(std::function<void(Event)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Dataset::unsubscribe(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

void Dataset::setIndexFieldNames(const QString& fields) {
    indexesOf(fields);   // unknown names fail here
    indexFields_ = fields;
    if (active()) { checkBrowse("sort"); rebuildView(nullptr); notify(Event::Reset); }
}

void Dataset::setFilter(std::function<bool(const Dataset&)> predicate) {
    filter_ = std::move(predicate);
    if (active() && filtered_) { checkBrowse("filter"); rebuildView(nullptr); first(); notify(Event::Reset); }
}

void Dataset::setFiltered(bool on) {
    filtered_ = on;
    if (active()) { checkBrowse("filter"); rebuildView(nullptr); first(); notify(Event::Reset); }
}

// ------------------------------------------------------------ navigation

void Dataset::first() {
    checkBrowse("first");
    pos_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(Event::Moved);
}

void Dataset::last() {
    checkBrowse("last");
    pos_ = std::max(0, int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
    notify(Event::Moved);
}

void Dataset::next() {
    checkBrowse("next");
    if (pos_ + 1 < int(view_.size())) { ++pos_; bof_ = false; eof_ = false; }
    else eof_ = true;
    notify(Event::Moved);
}

void Dataset::prior() {
    checkBrowse("prior");
    if (pos_ > 0 && !view_.empty()) { --pos_; bof_ = false; eof_ = false; }
    else bof_ = true;
    notify(Event::Moved);
}

void Dataset::setRecNo(int recNo) {
    checkBrowse("recno");
    if (view_.empty()) return;
    pos_ = std::clamp(recNo - 1, 0, int(view_.size()) - 1);
    eof_ = bof_ = false;
    notify(Event::Moved);
}

namespace {
bool matches(const Value& have, const Value& want, bool ci, bool partial) {
    if (want.isNull() || have.isNull()) return want.isNull() && have.isNull();
    if (want.type() == Value::Type::Text || have.type() == Value::Type::Text) {
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return partial ? have.asString().startsWith(want.asString(), cs)
                       : QString::compare(have.asString(), want.asString(), cs) == 0;
    }
    return Value::compare(have, want) == 0;
}
} // namespace

bool Dataset::locate(const QString& fields, const std::vector<Value>& values, bool caseInsensitive, bool partialKey) {
    checkBrowse("locate");
    const std::vector<int> idx = indexesOf(fields);
    if (idx.size() != values.size())
        throw DbError(QStringLiteral("%1: locate com %2 campos e %3 valores").arg(name_).arg(idx.size()).arg(values.size()));
    for (std::size_t r = 0; r < view_.size(); ++r) {
        bool ok = true;
        for (std::size_t k = 0; k < idx.size() && ok; ++k) {
            const Field& f = fields_[std::size_t(idx[k])];
            const Value want = values[k].type() == Value::Type::Text && partialKey ? values[k] : coerce(f.type, values[k]);
            ok = matches(valueAt(int(r), idx[k]), want, caseInsensitive, partialKey);
        }
        if (ok) {
            pos_ = int(r);
            eof_ = bof_ = false;
            notify(Event::Moved);
            return true;
        }
    }
    return false;
}

Value Dataset::lookup(const QString& fields, const std::vector<Value>& values, const QString& resultField) const {
    if (!active()) return {};
    const std::vector<int> idx = indexesOf(fields);
    const int res = fieldIndex(resultField);
    if (res < 0 || idx.size() != values.size()) return {};
    for (int r = 0; r < int(view_.size()); ++r) {
        bool ok = true;
        for (std::size_t k = 0; k < idx.size() && ok; ++k)
            ok = matches(valueAt(r, idx[k]), coerce(fields_[std::size_t(idx[k])].type, values[k]), false, false);
        if (ok) return valueAt(r, res);
    }
    return {};
}

// ---------------------------------------------------------------- values

const std::vector<Value>& Dataset::currentValues() const {
    static const std::vector<Value> kNone;
    if (evalRow_) return evalRow_->values;
    if (state_ == State::Edit || state_ == State::Insert) return buffer_;
    if (view_.empty() || pos_ >= int(view_.size())) return kNone;
    return view_[std::size_t(pos_)]->values;
}

namespace {
Value valueIn(const std::deque<Field>& fields, const std::vector<Value>& vals, int i,
              const std::function<int(const QString&)>& indexOf) {
    const Field& f = fields[std::size_t(i)];
    if (f.kind == FieldKind::Lookup) {
        if (!f.lookupDataset) return {};
        std::vector<Value> keys;
        for (const QString& k : splitNames(f.keyFields)) {
            const int ki = indexOf(k);
            keys.push_back(ki >= 0 && std::size_t(ki) < vals.size() ? vals[std::size_t(ki)] : Value());
        }
        return coerce(f.type, f.lookupDataset->lookup(f.lookupKeyFields, keys, f.lookupResultField));
    }
    return std::size_t(i) < vals.size() ? vals[std::size_t(i)] : Value();
}
} // namespace

Value Dataset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    return valueIn(fields_, currentValues(), i, [this](const QString& n) { return fieldIndex(n); });
}

Value Dataset::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(view_.size()) || fieldIndex < 0 || fieldIndex >= int(fields_.size())) return {};
    const std::vector<Value>& vals =
        (row == pos_ && (state_ == State::Edit)) ? buffer_ : view_[std::size_t(row)]->values;
    return valueIn(fields_, vals, fieldIndex, [this](const QString& n) { return this->fieldIndex(n); });
}

void Dataset::setValue(const QString& name, const Value& v) {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    const Field& f = fields_[std::size_t(i)];
    if (calcRow_ && f.kind == FieldKind::Calculated) {
        calcRow_->values[std::size_t(i)] = coerce(f.type, v);
        return;
    }
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("%1: o conjunto não está em edição ou inclusão").arg(name_));
    if (f.kind == FieldKind::Lookup) throw DbError(QStringLiteral("%1: campo '%2' é somente leitura").arg(name_, name));
    buffer_[std::size_t(i)] = coerce(f.type, v);
    notify(Event::RowChanged);
}

Currency Dataset::sum(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    Currency total;
    for (int r = 0; r < int(view_.size()); ++r) total += valueAt(r, i).asCurrency();
    return total;
}

// --------------------------------------------------------------- editing

void Dataset::insert() {
    if (!active()) throw DbError(QStringLiteral("%1: conjunto fechado").arg(name_));
    checkBrowse("insert");
    buffer_.assign(fields_.size(), Value());
    insertBefore_ = view_.empty() ? nullptr : view_[std::size_t(pos_)];
    insertAtEnd_ = false;
    state_ = State::Insert;
    if (onNewRecord) onNewRecord(*this);
    notify(Event::RowChanged);
}

void Dataset::append() {
    insert();
    insertBefore_ = nullptr;
    insertAtEnd_ = true;
}

void Dataset::edit() {
    if (!active()) throw DbError(QStringLiteral("%1: conjunto fechado").arg(name_));
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (view_.empty()) { insert(); return; }   // editing an empty dataset starts a new row
    editRow_ = view_[std::size_t(pos_)];
    buffer_ = editRow_->values;
    state_ = State::Edit;
}

void Dataset::post() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    if (beforePost) beforePost(*this);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].kind == FieldKind::Data && fields_[i].required && buffer_[i].isNull())
            throw DbError(QStringLiteral("O campo '%1' deve ter um valor.").arg(fields_[i].label()));
    Row* row;
    if (state_ == State::Insert) {
        auto r = std::make_unique<Row>();
        r->values = buffer_;
        r->status = Row::Inserted;
        r->seq = ++seq_;
        row = r.get();
        auto at = rows_.end();
        if (!insertAtEnd_ && insertBefore_)
            at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& p) { return p.get() == insertBefore_; });
        rows_.insert(at, std::move(r));
    } else {
        row = editRow_;
        bool changed = false;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].kind == FieldKind::Data && row->values[i] != buffer_[i]) changed = true;
        row->values = buffer_;
        if (changed) {
            if (row->status == Row::Unchanged) row->status = Row::Modified;
            row->seq = ++seq_;
        }
    }
    const bool isNew = state_ == State::Insert;
    const Row* before = insertAtEnd_ ? nullptr : insertBefore_;
    finishEditing();
    calc(*row);
    placeInView(row, isNew, before);
    eof_ = bof_ = view_.empty();
    if (afterPost) afterPost(*this);
    notify(Event::Reset);
}

void Dataset::finishEditing() {
    state_ = State::Browse;
    buffer_.clear();
    editRow_ = nullptr;
    insertBefore_ = nullptr;
}

void Dataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    finishEditing();
    notify(Event::Reset);
}

void Dataset::deleteRecord() {
    if (state_ == State::Insert) { cancel(); return; }
    checkBrowse("delete");
    if (view_.empty()) throw DbError(QStringLiteral("%1: não há registro para excluir").arg(name_));
    if (beforeDelete) beforeDelete(*this);
    Row* row = view_[std::size_t(pos_)];
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& p) { return p.get() == row; });
    std::unique_ptr<Row> owned = std::move(*it);
    rows_.erase(it);
    if (owned->status != Row::Inserted) {
        owned->seq = ++seq_;
        deleted_.push_back(std::move(owned));
    }
    view_.erase(view_.begin() + pos_);
    pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));   // on the next row
    eof_ = bof_ = view_.empty();
    notify(Event::Reset);
}

int Dataset::changeCount() const {
    int n = int(deleted_.size());
    for (const auto& r : rows_) if (r->status != Row::Unchanged) ++n;
    return n;
}

void Dataset::mergeChangeLog() {
    for (auto& r : rows_) { r->status = Row::Unchanged; r->original = r->values; }
    deleted_.clear();
}

void Dataset::cancelUpdates() {
    cancel();
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->status == Row::Inserted; }),
                rows_.end());
    for (auto& r : rows_)
        if (r->status == Row::Modified) { r->values = r->original; r->status = Row::Unchanged; calc(*r); }
    for (auto& d : deleted_) {
        d->values = d->original;
        d->status = Row::Unchanged;
        calc(*d);
        rows_.push_back(std::move(d));
    }
    deleted_.clear();
    rebuildView(nullptr);
    notify(Event::Reset);
}

int Dataset::applyUpdates(ApplyMode mode, Transaction* transaction) {
    checkBrowse("apply");
    applyErrors_.clear();
    if (changeCount() == 0) return 0;
    if (!db_ || !db_->connected())
        throw DbError(QStringLiteral("%1: banco de dados não conectado").arg(name_));
    const QString table = updateTable();
    if (table.isEmpty()) throw DbError(QStringLiteral("%1: tabela de atualização não definida").arg(name_));

    QSet<QString> columns;
    {
        Query q(*db_);
        // Stored columns only: computed ones can be neither written nor matched.
        q.setSql(QStringLiteral("select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf"
                                " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                                " where rf.RDB$RELATION_NAME = :t and f.RDB$COMPUTED_BLR is null"));
        q.bind(QStringLiteral("t"), table.startsWith(u'"') ? table.mid(1, table.size() - 2) : table);
        q.open();
        for (; !q.eof(); q.next()) columns.insert(q.field(0).asString().toUpper());
    }
    if (columns.isEmpty()) throw DbError(QStringLiteral("%1: tabela '%2' não encontrada").arg(name_, table));

    std::vector<int> updatable, identifying;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.kind != FieldKind::Data || !columns.contains(f.name.toUpper())) continue;
        if (f.inUpdate) updatable.push_back(int(i));
        if (f.inWhere && f.type != FieldType::Memo) identifying.push_back(int(i));
    }

    enum Kind { Ins, Upd, Del };
    struct Change { Kind kind; Row* row; };
    std::vector<Change> changes;
    for (auto& r : rows_)
        if (r->status != Row::Unchanged) changes.push_back({r->status == Row::Inserted ? Ins : Upd, r.get()});
    for (auto& d : deleted_) changes.push_back({Del, d.get()});
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.row->seq < b.row->seq; });

    auto where = [&](const Row& r, std::vector<Value>& vals) {
        QStringList parts;
        for (int i : identifying) {
            const Value& v = r.original[std::size_t(i)];
            if (v.isNull()) parts << fields_[std::size_t(i)].name + QStringLiteral(" is null");
            else { parts << fields_[std::size_t(i)].name + QStringLiteral(" = ?"); vals.push_back(v); }
        }
        if (parts.isEmpty()) throw DbError(QStringLiteral("%1: nenhum campo identifica o registro").arg(name_));
        return parts.join(QStringLiteral(" and "));
    };

    std::vector<Row*> applied;
    // One prepared statement per distinct text (rows with the same columns
    // share it), kept for this apply only.
    std::vector<std::pair<QString, std::unique_ptr<Query>>> statements;
    auto statementFor = [&](const QString& sql, Transaction& tr) -> Query& {
        for (auto& [text, q] : statements)
            if (text == sql) return *q;
        auto q = std::make_unique<Query>(*db_, &tr);
        q->setSql(sql);
        q->setKeepPrepared(true);
        statements.emplace_back(sql, std::move(q));
        return *statements.back().second;
    };
    std::unique_ptr<Transaction> own;
    if (!transaction) own = std::make_unique<Transaction>(*db_);
    Transaction& t = own ? *own : *transaction;
    if (!t.active()) t.start();
    auto command = [&](const QString& sql) {
        Query q(*db_, &t);
        q.setSql(sql);
        q.exec();
    };
    if (!own) command(QStringLiteral("savepoint TAVRIN_APPLY"));
    for (const Change& c : changes) {
        QString sql;
        std::vector<Value> vals;
        if (c.kind == Ins) {
            QStringList cols, marks;
            for (int i : updatable) {
                const Value& v = c.row->values[std::size_t(i)];
                if (v.isNull()) continue;
                cols << fields_[std::size_t(i)].name;
                marks << QStringLiteral("?");
                vals.push_back(v);
            }
            if (cols.isEmpty()) { applied.push_back(c.row); continue; }
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), marks.join(u','));
        } else if (c.kind == Upd) {
            QStringList sets;
            for (int i : updatable) {
                if (c.row->values[std::size_t(i)] == c.row->original[std::size_t(i)]) continue;
                sets << fields_[std::size_t(i)].name + QStringLiteral(" = ?");
                vals.push_back(c.row->values[std::size_t(i)]);
            }
            if (sets.isEmpty()) { applied.push_back(c.row); continue; }
            sql = QStringLiteral("update %1 set %2 where ").arg(table, sets.join(QStringLiteral(", ")));
            sql += where(*c.row, vals);
        } else {
            sql = QStringLiteral("delete from %1 where ").arg(table);
            sql += where(*c.row, vals);
        }
        try {
            Query& q = statementFor(sql, t);
            for (std::size_t k = 0; k < vals.size(); ++k) q.bind(int(k), vals[k]);
            const int n = q.exec();
            if (c.kind != Ins && n == 0)
                throw DbError(QStringLiteral("O registro foi alterado ou excluído por outro usuário."), 0,
                              {DbError::kRowChanged}, sql);
            applied.push_back(c.row);
        } catch (const DbError& e) {
            applyErrors_.push_back(e);
            if (mode == ApplyMode::AllOrNothing) {
                try {
                    if (own) t.rollback();
                    else command(QStringLiteral("rollback to savepoint TAVRIN_APPLY"));
                } catch (...) {}
                throw;
            }
        }
    }
    if (own) t.commit();
    else command(QStringLiteral("release savepoint TAVRIN_APPLY only"));

    for (Row* r : applied) {
        r->status = Row::Unchanged;
        r->original = r->values;
    }
    deleted_.erase(std::remove_if(deleted_.begin(), deleted_.end(),
                                  [&](const auto& d) {
                                      return std::find(applied.begin(), applied.end(), d.get()) != applied.end();
                                  }),
                   deleted_.end());
    notify(Event::Reset);
    return int(applyErrors_.size());
}

} // namespace tavrin::db
