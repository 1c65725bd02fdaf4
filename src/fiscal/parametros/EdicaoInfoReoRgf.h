#pragma once
// The one row of fiscal-report parameters (TBINFOR_REORGF) kept in edit for
// the life of a form, as the general, education, health and pension forms
// edit it: open puts the row into edit (a new row when the table is empty),
// a save writes it in one transaction and puts it back into edit, closing
// discards what was not saved.
//
//   EdicaoInfoReoRgf e;  e.abrir();  e.dados().setValue("VL_METAS", v);  e.gravar();
#include "db/Dataset.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class TdmRREOeRGF;

class EdicaoInfoReoRgf {
public:
    // On the shared dmRREOeRGF of the year database.
    EdicaoInfoReoRgf();
    explicit EdicaoInfoReoRgf(std::shared_ptr<TdmRREOeRGF> dm);
    ~EdicaoInfoReoRgf();
    EdicaoInfoReoRgf(const EdicaoInfoReoRgf&) = delete;
    EdicaoInfoReoRgf& operator=(const EdicaoInfoReoRgf&) = delete;

    TdmRREOeRGF& modulo() const { return *dm_; }
    db::Dataset& dados() const;
    db::Database& banco() const;

    // Opens the row and puts it into edit.
    void abrir();
    // Writes the row (an update of the columns changed since it was read or
    // last saved, or the insert of the first row) and whatever `junto`
    // writes, in one transaction, then puts the row back into edit; columns
    // other writers changed meanwhile (the builders' VL_FUNDEB) stay theirs. A database error is rethrown with nothing
    // written and the typed values kept in the edit buffer.
    void gravar(const std::function<void(db::Transaction&)>& junto = {});
    // Cancels what was not saved and closes the row.
    void descartar();

    QString texto(const QString& campo) const;

private:
    void editar();
    void guardarLidos();

    std::shared_ptr<TdmRREOeRGF> dm_;
    std::vector<db::Value> lidos_; // the row as read or last saved, by field index
    bool novo_ = false;            // the table had no row
};

// The control row lock that serialises the writers of one-row-per-key
// tables without a unique key (the parameter row, the explanatory notes):
// a second writer waits here until the first one ends.
void travarControle(db::Database& banco, db::Transaction& t);

} // namespace tavrin
