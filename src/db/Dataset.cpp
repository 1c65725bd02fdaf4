#include "db/Dataset.h"

#include "db/Query.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <unordered_map>

namespace tavrin::db {

struct Dataset::Row {
    enum Status : std::uint8_t { Unchanged, Inserted, Modified };
    std::vector<Value> values;
    std::unique_ptr<std::vector<Value>> original;   // as read; kept only once the row changed
    Status status = Unchanged;
    bool applied = false;          // written by the apply under way
    int viewPos = -1;              // place in the view when positions are valid; -1 hidden
    long seq = 0;                  // order of the last change, for applying
    std::list<std::unique_ptr<Row>>::iterator self;   // its place in rows_ (or deleted_)

    const std::vector<Value>& asRead() const { return original ? *original : values; }
};

// A hash index on some fields: the visible rows by the hash of their key, each
// bucket in view order. Valid while the view keeps its order.
struct Dataset::Index {
    std::vector<int> fields;
    bool caseInsensitive = false;
    std::unordered_map<std::size_t, std::vector<Row*>> buckets;

    std::size_t keyOf(const std::vector<Value>& vals) const {
        std::size_t h = 0;
        for (int f : fields) h = h * 1000003u ^ vals[std::size_t(f)].hash(caseInsensitive);
        return h;
    }
    void add(Row* r) {
        auto& b = buckets[keyOf(r->values)];
        const auto at = std::upper_bound(b.begin(), b.end(), r,
                                         [](const Row* a, const Row* x) { return a->viewPos < x->viewPos; });
        b.insert(at, r);
    }
    void remove(Row* r, std::size_t key) {
        auto it = buckets.find(key);
        if (it == buckets.end()) return;
        auto& b = it->second;
        b.erase(std::remove(b.begin(), b.end(), r), b.end());
        if (b.empty()) buckets.erase(it);
    }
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
    case FieldType::Blob:
        return v.type() == Value::Type::Bytes ? v : Value::bytes(v.asBytes());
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

namespace {

// A table or column name as the server stores it: a quoted name keeps its
// case, a plain one is upper case.
QString storedName(const QString& name) {
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t.toUpper();
}

// The name as SQL text: quoted unless it is a plain upper-case identifier.
QString sqlName(const QString& stored) {
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Z][A-Z0-9_$]*$)"));
    if (plain.match(stored).hasMatch()) return stored;
    return u'"' + QString(stored).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The table after the FROM of the outer select: FROMs inside parentheses
// (EXTRACT, SUBSTRING, sub-selects), literals and comments are skipped.
QString mainFromTable(const QString& sql) {
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            i = sql.indexOf(u'\'', i + 1);
            if (i < 0) return {};
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            i = sql.indexOf(u'\n', i);
            if (i < 0) return {};
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0) return {};
            ++i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'"') {
            i = sql.indexOf(u'"', i + 1);
            if (i < 0) return {};
        } else if (depth == 0 && (c == u'f' || c == u'F') && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))) {
            static const QRegularExpression from(QStringLiteral(R"(\GFROM\s+("(?:[^"]|"")+"|[A-Za-z_][\w$]*))"),
                                                 QRegularExpression::CaseInsensitiveOption);
            const auto m = from.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) return storedName(m.captured(1));
        }
    }
    return {};
}

} // namespace

QString Dataset::updateTable() const {
    if (!updateTable_.isEmpty()) return sqlName(storedName(updateTable_));
    if (!resolvedTable_.isEmpty()) return sqlName(resolvedTable_);
    const QString t = mainFromTable(commandText_);
    return t.isEmpty() ? QString() : sqlName(t);
}

// The update table from the tables the server named for the columns: the
// only one, or, in a join, the one of the main FROM.
void Dataset::resolveUpdateTable() {
    resolvedTable_.clear();
    QStringList tables;
    for (const Field& f : fields_)
        if (f.kind == FieldKind::Data && !f.relation.isEmpty() && !tables.contains(f.relation)) tables << f.relation;
    if (tables.size() == 1) resolvedTable_ = tables.front();
    else if (tables.size() > 1) {
        const QString main = mainFromTable(commandText_);
        resolvedTable_ = tables.contains(main) ? main : tables.front();
    }
}

// A field applyUpdates may write: read from the update table (or, when no
// field names its table, one declared by the program).
bool Dataset::writable(const Field& f) const {
    if (f.kind != FieldKind::Data || f.readOnly) return false;
    if (f.relation.isEmpty()) return true;
    const QString table = updateTable_.isEmpty() ? resolvedTable_ : storedName(updateTable_);
    return table.isEmpty() || f.relation == table;
}

void Dataset::checkWritable(const char* op) const {
    if (readOnly_) throw DbError(QStringLiteral("%1: conjunto somente leitura (%2)").arg(name_, QLatin1String(op)));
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
    const std::vector<Column> cols = q.columns();
    load(cols, q.takeRows());
}

void Dataset::load(const std::vector<Column>& cols, std::vector<std::vector<Value>>&& data) {
    if (fields_.empty()) {
        autoFields_ = true;
        for (const Column& c : cols) {
            const FieldType t = c.type;
            addField(c.name, t, (t == FieldType::String || t == FieldType::FixedChar) ? c.length : 0);
        }
    }
    std::vector<int> colOf(fields_.size(), -1);
    bool identity = fields_.size() == cols.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field& f = fields_[i];
        f.relation.clear();
        f.origin.clear();
        if (f.kind != FieldKind::Data) { identity = false; continue; }
        for (std::size_t c = 0; c < cols.size(); ++c)
            if (cols[c].name.compare(f.name, Qt::CaseInsensitive) == 0) { colOf[i] = int(c); break; }
        if (colOf[i] < 0)
            throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, f.name));
        if (colOf[i] != int(i)) identity = false;
        f.relation = cols[std::size_t(colOf[i])].relation;
        f.origin = cols[std::size_t(colOf[i])].origin;
    }
    rows_.clear();
    deleted_.clear();
    view_.clear();
    indexes_.clear();
    dirtyRows_ = 0;
    state_ = State::Browse;
    // The rows are taken over one by one, so the query's copy is freed as
    // the dataset's grows.
    for (auto& src : data) {
        auto r = std::make_unique<Row>();
        if (identity) {
            r->values = std::move(src);
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                Value& v = r->values[i];
                if (!v.isNull()) v = coerce(fields_[i].type, v);
            }
        } else {
            r->values.resize(fields_.size());
            for (std::size_t i = 0; i < fields_.size(); ++i)
                if (colOf[i] >= 0) r->values[i] = coerce(fields_[i].type, std::move(src[std::size_t(colOf[i])]));
            std::vector<Value>().swap(src);
        }
        calc(*r);
        rows_.push_back(std::move(r));
        rows_.back()->self = std::prev(rows_.end());
    }
    std::vector<std::vector<Value>>().swap(data);
    resolveUpdateTable();
    pos_ = 0;
    rebuildView(nullptr);
    first();
    notify(Event::Reset);
}

void Dataset::close() {
    rows_.clear();
    deleted_.clear();
    view_.clear();
    indexes_.clear();
    dirtyRows_ = 0;
    resolvedTable_.clear();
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
    indexes_.clear();
    dirtyRows_ = 0;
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

// The rows changed place: positions and indexes are worked out again when
// next needed.
void Dataset::viewChanged() {
    positionsValid_ = false;
    indexes_.clear();
}

void Dataset::ensurePositions() const {
    if (positionsValid_) return;
    for (const auto& r : rows_) r->viewPos = -1;
    for (std::size_t i = 0; i < view_.size(); ++i) view_[i]->viewPos = int(i);
    positionsValid_ = true;
    indexes_.clear();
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
    viewChanged();
    ensurePositions();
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
        viewChanged();
    }
    if (filtering) {
        const Row* old = evalRow_;
        evalRow_ = row;
        const bool ok = filter_(*this);
        evalRow_ = old;
        if (!ok) {
            row->viewPos = -1;
            pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));
            return;
        }
    }
    std::deque<Row*>::iterator at;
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
    const bool atEnd = at == view_.end();
    const auto placed = view_.insert(at, row);
    pos_ = int(placed - view_.begin());
    if (atEnd && positionsValid_) {
        // Appended: every other row keeps its place, the indexes take the new one.
        row->viewPos = pos_;
        for (auto& ix : indexes_) ix->buckets[ix->keyOf(row->values)].push_back(row);
    } else {
        viewChanged();
    }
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

// Below this many rows a plain scan is as quick as building an index.
constexpr std::size_t kIndexFrom = 32;
} // namespace

Dataset::Index* Dataset::indexFor(const std::vector<int>& fields, bool caseInsensitive) const {
    ensurePositions();
    for (auto& ix : indexes_)
        if (ix->fields == fields && ix->caseInsensitive == caseInsensitive) return ix.get();
    auto ix = std::make_unique<Index>();
    ix->fields = fields;
    ix->caseInsensitive = caseInsensitive;
    ix->buckets.reserve(view_.size());
    for (Row* r : view_) ix->buckets[ix->keyOf(r->values)].push_back(r);
    indexes_.push_back(std::move(ix));
    return indexes_.back().get();
}

// The visible row (0-based) whose fields equal the (coerced) values; -1 when
// none. Through an index when the dataset is large and the fields are stored.
int Dataset::findRow(const std::vector<int>& idx, const std::vector<Value>& want, bool caseInsensitive) const {
    bool indexable = view_.size() >= kIndexFrom && state_ == State::Browse;
    for (int i : idx) if (fields_[std::size_t(i)].kind == FieldKind::Lookup) indexable = false;
    if (!indexable) {
        for (int r = 0; r < int(view_.size()); ++r) {
            bool ok = true;
            for (std::size_t k = 0; k < idx.size() && ok; ++k) ok = matches(valueAt(r, idx[k]), want[k], caseInsensitive, false);
            if (ok) return r;
        }
        return -1;
    }
    const Index* ix = indexFor(idx, caseInsensitive);
    std::size_t h = 0;
    for (const Value& v : want) h = h * 1000003u ^ v.hash(caseInsensitive);
    const auto it = ix->buckets.find(h);
    if (it == ix->buckets.end()) return -1;
    for (const Row* r : it->second) {
        bool ok = true;
        for (std::size_t k = 0; k < idx.size() && ok; ++k)
            ok = matches(r->values[std::size_t(idx[k])], want[k], caseInsensitive, false);
        if (ok) return r->viewPos;
    }
    return -1;
}

bool Dataset::locate(const QString& fields, const std::vector<Value>& values, bool caseInsensitive, bool partialKey) {
    checkBrowse("locate");
    const std::vector<int> idx = indexesOf(fields);
    if (idx.size() != values.size())
        throw DbError(QStringLiteral("%1: locate com %2 campos e %3 valores").arg(name_).arg(idx.size()).arg(values.size()));
    std::vector<Value> want;
    want.reserve(values.size());
    for (std::size_t k = 0; k < idx.size(); ++k) {
        const Field& f = fields_[std::size_t(idx[k])];
        want.push_back(values[k].type() == Value::Type::Text && partialKey ? values[k] : coerce(f.type, values[k]));
    }
    int found = -1;
    if (partialKey) {
        for (int r = 0; r < int(view_.size()) && found < 0; ++r) {
            bool ok = true;
            for (std::size_t k = 0; k < idx.size() && ok; ++k) ok = matches(valueAt(r, idx[k]), want[k], caseInsensitive, true);
            if (ok) found = r;
        }
    } else {
        found = findRow(idx, want, caseInsensitive);
    }
    if (found < 0) return false;
    pos_ = found;
    eof_ = bof_ = false;
    notify(Event::Moved);
    return true;
}

Value Dataset::lookup(const QString& fields, const std::vector<Value>& values, const QString& resultField) const {
    if (!active()) return {};
    const std::vector<int> idx = indexesOf(fields);
    const int res = fieldIndex(resultField);
    if (res < 0 || idx.size() != values.size()) return {};
    std::vector<Value> want;
    want.reserve(values.size());
    for (std::size_t k = 0; k < idx.size(); ++k) want.push_back(coerce(fields_[std::size_t(idx[k])].type, values[k]));
    const int r = findRow(idx, want, false);
    return r < 0 ? Value() : valueAt(r, res);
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
    if (f.kind == FieldKind::Lookup || f.readOnly || (f.kind == FieldKind::Data && !writable(f)))
        throw DbError(QStringLiteral("%1: campo '%2' é somente leitura").arg(name_, name));
    Value c = coerce(f.type, v);
    if ((f.type == FieldType::String || f.type == FieldType::FixedChar) && f.size > 0 && !c.isNull()) {
        const qsizetype n = c.asString().size();
        if (n > f.size) throw DbError(kMsgTextoLongo.arg(f.name).arg(f.size).arg(n));
    }
    buffer_[std::size_t(i)] = std::move(c);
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
    checkWritable("insert");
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
    checkWritable("edit");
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
    std::vector<std::size_t> oldKeys;
    if (state_ == State::Insert) {
        auto r = std::make_unique<Row>();
        r->values = buffer_;
        r->status = Row::Inserted;
        r->seq = ++seq_;
        row = r.get();
        auto at = (!insertAtEnd_ && insertBefore_) ? insertBefore_->self : rows_.end();
        row->self = rows_.insert(at, std::move(r));
        ++dirtyRows_;
    } else {
        row = editRow_;
        for (auto& ix : indexes_) oldKeys.push_back(ix->keyOf(row->values));
        bool changed = false;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].kind == FieldKind::Data && row->values[i] != buffer_[i]) changed = true;
        if (changed && row->status == Row::Unchanged) {
            row->original = std::make_unique<std::vector<Value>>(std::move(row->values));
            row->status = Row::Modified;
            ++dirtyRows_;
        }
        row->values = buffer_;
        if (changed) row->seq = ++seq_;
    }
    const bool isNew = state_ == State::Insert;
    const Row* before = insertAtEnd_ ? nullptr : insertBefore_;
    finishEditing();
    calc(*row);
    // An edited row whose key changed moves to its new bucket.
    for (std::size_t k = 0; k < oldKeys.size() && k < indexes_.size(); ++k) {
        Index& ix = *indexes_[k];
        if (ix.keyOf(row->values) != oldKeys[k]) { ix.remove(row, oldKeys[k]); ix.add(row); }
    }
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

void Dataset::forgetRow(Row* row) {
    for (auto& ix : indexes_) ix->remove(row, ix->keyOf(row->values));
    row->viewPos = -1;
}

void Dataset::deleteRecord() {
    if (state_ == State::Insert) { cancel(); return; }
    checkWritable("delete");
    checkBrowse("delete");
    if (view_.empty()) throw DbError(QStringLiteral("%1: não há registro para excluir").arg(name_));
    if (beforeDelete) beforeDelete(*this);
    Row* row = view_[std::size_t(pos_)];
    const bool last = pos_ + 1 == int(view_.size());
    forgetRow(row);
    std::unique_ptr<Row> owned = std::move(*row->self);
    rows_.erase(row->self);
    if (owned->status != Row::Unchanged) --dirtyRows_;
    if (owned->status != Row::Inserted) {
        owned->seq = ++seq_;
        deleted_.push_back(std::move(owned));
        deleted_.back()->self = std::prev(deleted_.end());
    }
    view_.erase(view_.begin() + pos_);
    if (!last) viewChanged();   // the rows after it moved up
    pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));   // on the next row
    eof_ = bof_ = view_.empty();
    notify(Event::Reset);
}

int Dataset::changeCount() const { return dirtyRows_ + int(deleted_.size()); }

void Dataset::mergeChangeLog() {
    for (auto& r : rows_) { r->status = Row::Unchanged; r->original.reset(); }
    deleted_.clear();
    dirtyRows_ = 0;
}

void Dataset::cancelUpdates() {
    cancel();
    for (auto it = rows_.begin(); it != rows_.end();) {
        if ((*it)->status == Row::Inserted) it = rows_.erase(it);
        else ++it;
    }
    for (auto& r : rows_)
        if (r->status == Row::Modified) {
            r->values = std::move(*r->original);
            r->original.reset();
            r->status = Row::Unchanged;
            calc(*r);
        }
    for (auto& d : deleted_) {
        if (d->original) d->values = std::move(*d->original);
        d->original.reset();
        d->status = Row::Unchanged;
        calc(*d);
    }
    for (auto it = deleted_.begin(); it != deleted_.end(); ++it) (*it)->self = it;
    rows_.splice(rows_.end(), deleted_);
    dirtyRows_ = 0;
    rebuildView(nullptr);
    notify(Event::Reset);
}

namespace {
constexpr std::intptr_t kMultipleRows = 335544652;   // isc_sing_select_err
}

int Dataset::applyUpdates(ApplyMode mode, Transaction* transaction) {
    checkBrowse("apply");
    applyErrors_.clear();
    if (changeCount() == 0) return 0;
    if (!db_ || !db_->connected())
        throw DbError(QStringLiteral("%1: banco de dados não conectado").arg(name_));
    const QString table = updateTable();
    if (table.isEmpty()) throw DbError(QStringLiteral("%1: tabela de atualização não definida").arg(name_));
    const QString stored = storedName(table);

    QSet<QString> storedColumns, allColumns;
    {
        Query q(*db_);
        q.setSql(QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$COMPUTED_BLR is null from RDB$RELATION_FIELDS rf"
                                " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                                " where rf.RDB$RELATION_NAME = :t"));
        q.bind(QStringLiteral("t"), stored);
        q.open();
        for (; !q.eof(); q.next()) {
            allColumns.insert(q.field(0).asString());
            // Computed columns can be neither written nor matched, only read back.
            if (q.field(1).asBool()) storedColumns.insert(q.field(0).asString());
        }
    }
    if (allColumns.isEmpty()) throw DbError(QStringLiteral("%1: tabela '%2' não encontrada").arg(name_, table));

    // Fields are tied to the table by the table the server named for them;
    // when none names it (a view read, the table set by hand) by name.
    bool byRelation = false;
    for (const Field& f : fields_) if (f.kind == FieldKind::Data && f.relation == stored) byRelation = true;
    std::vector<int> updatable, identifying, returned;
    std::vector<QString> column(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.kind != FieldKind::Data) continue;
        column[i] = byRelation ? (f.relation == stored ? f.origin : QString()) : f.name.toUpper();
        if (column[i].isEmpty() || !allColumns.contains(column[i])) continue;
        returned.push_back(int(i));
        if (!storedColumns.contains(column[i])) continue;
        if (f.inUpdate) updatable.push_back(int(i));
        if (f.inWhere && f.type != FieldType::Memo && f.type != FieldType::Blob) identifying.push_back(int(i));
    }
    QStringList returning;
    for (int i : returned) returning << sqlName(column[std::size_t(i)]);
    const QString returningText = returning.isEmpty() ? QString() : QStringLiteral(" returning ") + returning.join(u',');

    enum Kind { Ins, Upd, Del };
    struct Change { Kind kind; Row* row; };
    std::vector<Change> changes;
    for (auto& r : rows_)
        if (r->status != Row::Unchanged) changes.push_back({r->status == Row::Inserted ? Ins : Upd, r.get()});
    for (auto& d : deleted_) changes.push_back({Del, d.get()});
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.row->seq < b.row->seq; });

    auto where = [&](const Row& r, std::vector<Value>& vals) {
        QStringList parts;
        const std::vector<Value>& asRead = r.asRead();
        for (int i : identifying) {
            const Value& v = asRead[std::size_t(i)];
            const QString col = sqlName(column[std::size_t(i)]);
            if (v.isNull()) parts << col + QStringLiteral(" is null");
            else { parts << col + QStringLiteral(" = ?"); vals.push_back(v); }
        }
        if (parts.isEmpty()) throw DbError(QStringLiteral("%1: nenhum campo identifica o registro").arg(name_));
        return parts.join(QStringLiteral(" and "));
    };

    // One statement per distinct text (rows with the same columns share it).
    std::vector<std::pair<QString, std::unique_ptr<Query>>> statements;
    std::unique_ptr<Transaction> own;
    if (!transaction) own = std::make_unique<Transaction>(*db_);
    Transaction& t = own ? *own : *transaction;
    if (!t.active()) t.start();
    auto statementFor = [&](const QString& sql) -> Query& {
        for (auto& [text, q] : statements)
            if (text == sql) return *q;
        auto q = std::make_unique<Query>(*db_, &t);
        q->setSql(sql);
        statements.emplace_back(sql, std::move(q));
        return *statements.back().second;
    };
    auto run = [&](const QString& sql, const std::vector<Value>& vals) -> int {
        Query& q = statementFor(sql);
        for (std::size_t k = 0; k < vals.size(); ++k) q.bind(int(k), vals[k]);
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
    if (!own) command(QStringLiteral("savepoint TAVRIN_APPLY"));
    for (const Change& c : changes) {
        QString sql;
        std::vector<Value> vals;
        if (c.kind == Ins) {
            QStringList cols, marks;
            for (int i : updatable) {
                const Value& v = c.row->values[std::size_t(i)];
                if (v.isNull()) continue;
                cols << sqlName(column[std::size_t(i)]);
                marks << QStringLiteral("?");
                vals.push_back(v);
            }
            if (cols.isEmpty()) { applied.push_back(c.row); continue; }
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), marks.join(u','));
        } else if (c.kind == Upd) {
            QStringList sets;
            const std::vector<Value>& asRead = c.row->asRead();
            for (int i : updatable) {
                if (c.row->values[std::size_t(i)] == asRead[std::size_t(i)]) continue;
                sets << sqlName(column[std::size_t(i)]) + QStringLiteral(" = ?");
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
            int n;
            if (c.kind == Del || returningText.isEmpty()) {
                n = run(sql, vals);
            } else {
                try {
                    n = run(sql + returningText, vals);
                    if (n > 0) {
                        const Query& q = statementFor(sql + returningText);
                        std::vector<Value> back;
                        for (std::size_t k = 0; k < returned.size(); ++k) back.push_back(q.field(int(k)));
                        readBack.emplace_back(c.row, std::move(back));
                    }
                } catch (const DbError& e) {
                    // Rows alike in every column: an update with RETURNING refuses to touch
                    // several, so they are updated the plain way and not read back.
                    if (!e.hasCode(kMultipleRows)) throw;
                    n = run(sql, vals);
                }
            }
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
            // The failed row's read-back is not kept.
            if (!readBack.empty() && readBack.back().first == c.row) readBack.pop_back();
        }
    }
    if (own) t.commit();
    else command(QStringLiteral("release savepoint TAVRIN_APPLY only"));

    for (Row* r : applied) r->applied = true;
    for (auto& r : rows_)
        if (r->applied) {
            r->applied = false;
            if (r->status != Row::Unchanged) --dirtyRows_;
            r->status = Row::Unchanged;
            r->original.reset();
        }
    for (auto it = deleted_.begin(); it != deleted_.end();) {
        if ((*it)->applied) it = deleted_.erase(it);
        else ++it;
    }
    bool filled = false;
    for (auto& [row, back] : readBack) {
        if (row->status != Row::Unchanged) continue;   // refused in SkipRefused mode
        bool changed = false;
        for (std::size_t k = 0; k < returned.size(); ++k) {
            const std::size_t i = std::size_t(returned[k]);
            Value v = coerce(fields_[i].type, back[k]);
            if (v != row->values[i]) { row->values[i] = std::move(v); changed = true; }
        }
        if (changed) calc(*row);
        filled = filled || changed;
    }
    if (filled) rebuildView(nullptr);   // keys may have changed: order and indexes again
    notify(Event::Reset);
    return int(applyErrors_.size());
}

} // namespace tavrin::db
