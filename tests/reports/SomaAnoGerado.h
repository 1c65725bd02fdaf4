#pragma once
// The sum of one reference query on the generated year database (zero when
// null), shared by the tests that check reports against plain queries.
#include "core/Currency.h"
#include "db/Database.h"
#include "shell/Bancos.h"

namespace tavrin::test {

inline Currency somaNoAno(const QString& sql, const db::Params& p)
{
    return BancoAno().value(sql, p).asCurrency();
}

} // namespace tavrin::test
