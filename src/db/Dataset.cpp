#include "db/Dataset.h"

#include "core/Currency.h"
#include "db/DatasetRows.h"
#include "db/Query.h"
#include "db/RowSink.h"

#include <algorithm>

// The dataset's structure, opening, the current row's values and moving
// between rows. The view and searches are in DatasetView.cpp, editing in
// DatasetEdit.cpp, writing back in DatasetApply.cpp, the rows themselves in
// DatasetRows.cpp.

namespace tavrin::db {

Dataset::Dataset(QString name, Database* db, QString commandText)
    : name_(std::move(name)),
      db_(db),
      commandText_(std::move(commandText)),
      defaultCommandText_(commandText_),
      rows_(std::make_unique<RowTable>())
{}

Dataset::~Dataset() = default;

void Dataset::setParam(const QString& name, const Value& v)
{
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = v;
            return;
        }
    params_.emplace_back(name, v);
}

// ------------------------------------------------------------------ fields

Field& Dataset::addFieldKind(const QString& name, FieldType type, int size, FieldKind kind)
{
    if (active())
        throw DbError(QStringLiteral("%1: campos só podem ser declarados com o conjunto fechado").arg(name_));
    if (fieldIndex(name) >= 0)
        throw DbError(QStringLiteral("%1: campo '%2' declarado duas vezes").arg(name_, name));
    Field f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.kind = kind;
    if (kind != FieldKind::Data) {
        f.inUpdate = false;
        f.inWhere = false;
    }
    fields_.push_back(f);
    return fields_.back();
}

Field& Dataset::addField(const QString& name, FieldType type, int size)
{
    return addFieldKind(name, type, size, FieldKind::Data);
}
Field& Dataset::addCalculatedField(const QString& name, FieldType type, int size)
{
    return addFieldKind(name, type, size, FieldKind::Calculated);
}
Field& Dataset::addLookupField(const QString& name, FieldType type, const Dataset& lookup, const QString& keyFields,
                               const QString& lookupKeyFields, const QString& resultField, int size)
{
    Field& f = addFieldKind(name, type, size, FieldKind::Lookup);
    f.lookupDataset = &lookup;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    f.readOnly = true;
    return f;
}

int Dataset::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field& Dataset::field(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    return fields_[std::size_t(i)];
}
const Field& Dataset::field(const QString& name) const
{
    return const_cast<Dataset*>(this)->field(name);
}

std::vector<int> Dataset::indexesOf(const QString& fields) const
{
    std::vector<int> out;
    for (const QString& n : splitNames(fields)) {
        const int i = fieldIndex(n);
        if (i < 0)
            throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, n));
        out.push_back(i);
    }
    return out;
}

// ------------------------------------------------------------------ open

// Takes the rows as the cursor gives them: each row coerced to the fields,
// its calculated fields worked out, and kept in the store.
struct Dataset::Loader : RowSink {
    explicit Loader(Dataset& ds) : ds(ds) {}
    Dataset& ds;
    std::vector<int> colOf;
    std::vector<Value> values; // the row being taken, one value per field

    void columns(const std::vector<Column>& cols) override
    {
        std::deque<Field>& fields = ds.fields_;
        if (fields.empty()) {
            ds.autoFields_ = true;
            for (const Column& c : cols) {
                const FieldType t = c.type;
                ds.addField(c.name, t, (t == FieldType::String || t == FieldType::FixedChar) ? c.length : 0);
            }
        }
        colOf.assign(fields.size(), -1);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Field& f = fields[i];
            f.relation.clear();
            f.origin.clear();
            if (f.kind != FieldKind::Data)
                continue;
            for (std::size_t c = 0; c < cols.size(); ++c)
                if (cols[c].name.compare(f.name, Qt::CaseInsensitive) == 0) {
                    colOf[i] = int(c);
                    break;
                }
            if (colOf[i] < 0)
                throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(ds.name_, f.name));
            const Column& col = cols[std::size_t(colOf[i])];
            f.relation = col.relation;
            f.origin = col.origin;
            // A text field declared without a size holds what its column holds, so the
            // edits bound to it stop where the database would refuse.
            const auto texto = [](FieldType t) { return t == FieldType::String || t == FieldType::FixedChar; };
            if (f.size == 0 && texto(f.type) && texto(col.type) && !col.relation.isEmpty())
                f.size = col.length;
        }
        ds.resetRows();
        ds.state_ = State::Browse;
        values.resize(fields.size());
    }

    void row(std::vector<Value>& fetched) override
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int c = colOf[i];
            values[i] = c >= 0 ? coerce(ds.fields_[i].type, fetched[std::size_t(c)]) : Value();
        }
        ds.calc(values);
        ds.rows_->store.append(values);
    }
};

void Dataset::open()
{
    if (active())
        return;
    if (!db_ || !db_->connected())
        throw DbError(QStringLiteral("%1: banco de dados não conectado").arg(name_));
    Query q(*db_);
    q.setSql(commandText_);
    q.bind(params_);
    Loader loader(*this);
    try {
        q.openInto(loader);
    } catch (...) {
        close();
        throw;
    }
    rows_->store.shrink();
    rows_->adoptStored();
    resolveUpdateTable();
    pos_ = 0;
    rebuildView(kNoRow);
    first();
    notify(Event::Reset);
}

// No rows, an empty change log; the store takes the fields as they are now.
void Dataset::resetRows()
{
    std::vector<Value::Type> types;
    types.reserve(fields_.size());
    for (const Field& f : fields_)
        types.push_back(storedType(f));
    rows_->reset(std::move(types));
    view_.clear();
    indexes_.clear();
    positionsValid_ = false;
    dirtyRows_ = 0;
}

void Dataset::close()
{
    resetRows();
    rows_->reset({});
    resolvedTable_.clear();
    buffer_.clear();
    editRow_ = kNoRow;
    insertBefore_ = kNoRow;
    pos_ = 0;
    eof_ = bof_ = true;
    state_ = State::Inactive;
    if (autoFields_) {
        fields_.clear();
        autoFields_ = false;
    }
    notify(Event::Reset);
}

void Dataset::reopen(const QString& commandText)
{
    close();
    commandText_ = commandText;
    open();
}

void Dataset::refresh()
{
    const int rec = recNo();
    close();
    open();
    if (rec > 0)
        setRecNo(rec);
}

void Dataset::createDataset()
{
    if (fields_.empty())
        throw DbError(QStringLiteral("%1: nenhum campo declarado").arg(name_));
    close();
    resetRows();
    state_ = State::Browse;
    rebuildView(kNoRow);
    notify(Event::Reset);
}

void Dataset::emptyDataset()
{
    if (!active())
        return;
    cancel();
    resetRows();
    pos_ = 0;
    rebuildView(kNoRow);
    notify(Event::Reset);
}

// ------------------------------------------------------------------ hooks

void Dataset::calc(std::vector<Value>& values)
{
    if (!onCalcFields)
        return;
    EvalScope scope(*this, kNoRow, &values);
    std::vector<Value>* oldCalc = calcValues_;
    calcValues_ = &values;
    try {
        onCalcFields(*this);
    } catch (...) {
        calcValues_ = oldCalc;
        throw;
    }
    calcValues_ = oldCalc;
}

void Dataset::checkBrowse(const char*) const
{
    if (state_ == State::Edit || state_ == State::Insert)
        const_cast<Dataset*>(this)->post();
}

void Dataset::notify(Event e)
{
    for (auto& [id, l] : listeners_)
        l(e);
}

Subscription Dataset::subscribe(std::function<void(Event)> listener)
{
    listeners_.emplace_back(nextListener_, std::move(listener));
    return Subscription(*this, nextListener_++);
}

Subscription::Subscription(Dataset& ds, int id) : ds_(&ds), id_(id), life_(ds.lifetime())
{}

Subscription::Subscription(Subscription&& o) noexcept : ds_(o.ds_), id_(o.id_), life_(std::move(o.life_))
{
    o.ds_ = nullptr;
}

Subscription& Subscription::operator=(Subscription&& o) noexcept
{
    if (this != &o) {
        reset();
        ds_ = o.ds_;
        id_ = o.id_;
        life_ = std::move(o.life_);
        o.ds_ = nullptr;
    }
    return *this;
}

void Subscription::reset()
{
    if (ds_ && !life_.expired())
        ds_->unsubscribe(id_);
    ds_ = nullptr;
}

void Dataset::unsubscribe(int id)
{
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; }),
        listeners_.end());
}

// ------------------------------------------------------------ navigation

void Dataset::first()
{
    checkBrowse("first");
    pos_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(Event::Moved);
}

void Dataset::last()
{
    checkBrowse("last");
    pos_ = std::max(0, int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
    notify(Event::Moved);
}

void Dataset::next()
{
    checkBrowse("next");
    if (pos_ + 1 < int(view_.size())) {
        ++pos_;
        bof_ = false;
        eof_ = false;
    } else
        eof_ = true;
    notify(Event::Moved);
}

void Dataset::prior()
{
    checkBrowse("prior");
    if (pos_ > 0 && !view_.empty()) {
        --pos_;
        bof_ = false;
        eof_ = false;
    } else
        bof_ = true;
    notify(Event::Moved);
}

void Dataset::setRecNo(int recNo)
{
    checkBrowse("recno");
    if (view_.empty())
        return;
    pos_ = std::clamp(recNo - 1, 0, int(view_.size()) - 1);
    eof_ = bof_ = false;
    notify(Event::Moved);
}

// ---------------------------------------------------------------- values

// The value of field `i` with `read` giving the row's stored fields; a
// lookup field looks its key fields up in the other dataset.
template <class Read>
Value Dataset::fieldValue(int i, const Read& read) const
{
    const Field& f = fields_[std::size_t(i)];
    if (f.kind != FieldKind::Lookup)
        return read(i);
    if (!f.lookupDataset)
        return {};
    std::vector<Value> keys;
    for (const QString& k : splitNames(f.keyFields)) {
        const int ki = fieldIndex(k);
        keys.push_back(ki >= 0 ? read(ki) : Value());
    }
    return coerce(f.type, f.lookupDataset->lookup(f.lookupKeyFields, keys, f.lookupResultField));
}

// A stored field of the current row (the one the hooks look at, the edit
// buffer while editing).
Value Dataset::currentCell(int i) const
{
    if (eval_.values)
        return std::size_t(i) < eval_.values->size() ? (*eval_.values)[std::size_t(i)] : Value();
    if (eval_.active())
        return rows_->cell(eval_.id, i);
    if (state_ == State::Edit || state_ == State::Insert)
        return std::size_t(i) < buffer_.size() ? buffer_[std::size_t(i)] : Value();
    if (view_.empty() || pos_ >= int(view_.size()))
        return {};
    return rows_->cell(view_[std::size_t(pos_)], i);
}

// A stored field of visible row `row`.
Value Dataset::cellAt(int row, int i) const
{
    if (row == pos_ && state_ == State::Edit)
        return buffer_[std::size_t(i)];
    return rows_->cell(view_[std::size_t(row)], i);
}

Value Dataset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    return fieldValue(i, [this](int k) { return currentCell(k); });
}

Value Dataset::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(view_.size()) || fieldIndex < 0 || fieldIndex >= int(fields_.size()))
        return {};
    return this->fieldValue(fieldIndex, [this, row](int k) { return cellAt(row, k); });
}

void Dataset::setValue(const QString& name, const Value& v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    const Field& f = fields_[std::size_t(i)];
    if (calcValues_ && f.kind == FieldKind::Calculated) {
        (*calcValues_)[std::size_t(i)] = coerce(f.type, v);
        return;
    }
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("%1: o conjunto não está em edição ou inclusão").arg(name_));
    if (f.kind == FieldKind::Lookup || f.readOnly || (f.kind == FieldKind::Data && !writable(f)))
        throw DbError(QStringLiteral("%1: campo '%2' é somente leitura").arg(name_, name));
    Value c = coerce(f.type, v);
    if ((f.type == FieldType::String || f.type == FieldType::FixedChar) && f.size > 0 && !c.isNull()) {
        // Characters as the database counts them: an emoji (two UTF-16 units) is one.
        const qsizetype n = c.asString().toUcs4().size();
        if (n > f.size)
            throw DbError(kMsgTextoLongo.arg(f.name).arg(f.size).arg(n));
    }
    buffer_[std::size_t(i)] = std::move(c);
    notify(Event::RowChanged);
}

Currency Dataset::sum(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, name));
    Currency total;
    for (int r = 0; r < int(view_.size()); ++r)
        total += valueAt(r, i).asCurrency();
    return total;
}

} // namespace tavrin::db
