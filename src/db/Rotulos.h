#pragma once
// Grid titles given to a dataset's fields by name, after the fields are
// declared (a dataset that declares its fields at open is titled after each
// open); a name the dataset does not have is passed over.
//
//   db::rotularCampos(ds, {{"NEMP", "Número"}, {"DATA", "Data"}});
#include "db/Dataset.h"

#include <initializer_list>
#include <utility>

namespace tavrin::db {

inline void rotularCampos(Dataset& ds, std::initializer_list<std::pair<const char*, const char*>> titulos)
{
    for (const auto& [campo, titulo] : titulos) {
        const int i = ds.fieldIndex(QString::fromLatin1(campo));
        if (i >= 0)
            ds.fieldAt(i).setLabel(QString::fromUtf8(titulo));
    }
}

} // namespace tavrin::db
