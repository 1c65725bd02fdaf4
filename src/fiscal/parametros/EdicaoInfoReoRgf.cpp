/*
 * Keeps the single parameter row in edit and writes it back with only the columns that changed.
 * Opening takes a snapshot of the row, saving compares the edit buffer with it, and a successful
 * save takes a new snapshot and returns to edit. The snapshot and the "no row yet" flag must both
 * be taken before the dataset enters edit, because appending a row hides that the table was empty.
 */
#include "fiscal/parametros/EdicaoInfoReoRgf.h"

#include "db/Database.h"
#include "fiscal/TdmRREOeRGF.h"

#include <QStringList>

namespace tavrin {

namespace {

const QString kSqlTravarControle = QStringLiteral(R"(select DATACAD from TBNOTAS with lock)");
const QString kSqlContarLinhas = QStringLiteral(R"(select count(*) from TBINFOR_REORGF)");

} // namespace

// The value read is ignored: the select is run for its row lock, which is held until the
// transaction ends. Call it before reading whatever the lock is meant to protect.
void travarControle(db::Database& banco, db::Transaction& t)
{
    banco.value(kSqlTravarControle, {}, &t);
}

EdicaoInfoReoRgf::EdicaoInfoReoRgf() : EdicaoInfoReoRgf(TdmRREOeRGF::criar())
{}

EdicaoInfoReoRgf::EdicaoInfoReoRgf(std::shared_ptr<TdmRREOeRGF> dm) : dm_(std::move(dm))
{}

EdicaoInfoReoRgf::~EdicaoInfoReoRgf()
{
    // An exception leaving a destructor would end the program, so a failure to discard is
    // swallowed.
    try {
        descartar();
    } catch (...) {}
}

db::Dataset& EdicaoInfoReoRgf::dados() const
{
    return dm_->cdsTBinfo_reorgf;
}

db::Database& EdicaoInfoReoRgf::banco() const
{
    return dm_->database();
}

void EdicaoInfoReoRgf::editar()
{
    db::Dataset& ds = dados();
    if (ds.state() == db::Dataset::State::Edit || ds.state() == db::Dataset::State::Insert)
        return;
    if (ds.isEmpty())
        ds.append();
    else
        ds.edit();
}

void EdicaoInfoReoRgf::abrir()
{
    db::Dataset& ds = dados();
    ds.close();
    ds.open();
    ds.first();
    novo_ = ds.isEmpty();
    guardarLidos();
    editar();
}

// Stores one value per field index, including fields that gravar skips, so the positions match its
// loop. With no row, each value is null.
void EdicaoInfoReoRgf::guardarLidos()
{
    db::Dataset& ds = dados();
    lidos_.clear();
    for (int i = 0; i < ds.fieldCount(); ++i)
        lidos_.push_back(ds.isEmpty() ? db::Value() : ds.value(ds.fieldAt(i).name));
}

QString EdicaoInfoReoRgf::texto(const QString& campo) const
{
    return dados().active() ? dados().value(campo).asString() : QString();
}

void EdicaoInfoReoRgf::gravar(const std::function<void(db::Transaction&)>& junto)
{
    db::Dataset& ds = dados();
    // The table holds one row, so the statement needs no key. An update
    // writes only what changed here; a first row takes every column.
    QStringList todas, marcas, sets;
    db::Params valores, alterados;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const db::Field& f = ds.fieldAt(i);
        if (f.kind != db::FieldKind::Data)
            continue;
        // Parameters are named after the field index: field 3 becomes :c3 in both statements.
        const QString marca = QStringLiteral("c%1").arg(i);
        const db::Value v = ds.value(f.name);
        todas << f.name;
        marcas << QLatin1Char(':') + marca;
        valores.push_back({marca, v});
        // With novo_ set, every data column also goes into the update, so the typed row is written
        // whole if another writer inserted the first row meanwhile.
        if (novo_ || std::size_t(i) >= lidos_.size() || v != lidos_[std::size_t(i)]) {
            sets << f.name + QStringLiteral(" = :") + marca;
            alterados.push_back({marca, v});
        }
    }
    const QString update = QStringLiteral("update TBINFOR_REORGF set ") + sets.join(QStringLiteral(", "));
    const QString insert = QStringLiteral("insert into TBINFOR_REORGF (%1) values (%2)")
                               .arg(todas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    banco().atomically([&](db::Transaction& t) {
        travarControle(banco(), t);
        // Counted after the lock, so two writers that both opened an empty table do not both
        // insert.
        if (banco().value(kSqlContarLinhas, {}, &t).asInteger() == 0)
            banco().execute(insert, valores, &t);
        else if (!sets.isEmpty())
            banco().execute(update, alterados, &t);
        // Runs even when no column changed; an exception thrown here undoes the row's write as
        // well.
        if (junto)
            junto(t);
    });
    // Written: the dataset keeps the row as it now is in the database.
    if (ds.state() != db::Dataset::State::Browse)
        ds.post();
    // Makes the saved values the new baseline, so that a later cancelUpdates in descartar does not
    // bring back the old ones.
    ds.mergeChangeLog();
    novo_ = false;
    guardarLidos();
    editar();
}

void EdicaoInfoReoRgf::descartar()
{
    db::Dataset& ds = dados();
    if (!ds.active())
        return;
    if (ds.state() == db::Dataset::State::Edit || ds.state() == db::Dataset::State::Insert)
        ds.cancel();
    // cancel drops the record being edited; cancelUpdates drops changes that were posted but not
    // yet merged.
    ds.cancelUpdates();
    ds.close();
}

} // namespace tavrin
