/*
 * Reads a table's columns from the Firebird catalog with one bound query and copies the rows into
 * plain structs, so the result outlives the query.
 */
#include "db/Catalogo.h"

#include "db/Query.h"

namespace tavrin::db {

namespace {

// Types are stored in RDB$FIELDS, reached through the column's field source; trim removes the
// padding of the fixed-length name.
const QString kSqlColunas = QStringLiteral(R"(
select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$COMPUTED_BLR is not null,
       coalesce(f.RDB$FIELD_PRECISION, 0), coalesce(f.RDB$FIELD_SCALE, 0)
  from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
 where rf.RDB$RELATION_NAME = :tabela
 order by rf.RDB$FIELD_POSITION)");

} // namespace

std::vector<ColunaTabela> colunasTabela(Database& banco, const QString& tabela, Transaction* t)
{
    Query q(banco, t);
    q.setSql(kSqlColunas);
    q.bind(QStringLiteral("tabela"), tabela);
    q.open();
    std::vector<ColunaTabela> colunas;
    colunas.reserve(std::size_t(q.recordCount()));
    for (; !q.eof(); q.next()) {
        ColunaTabela c;
        c.nome = q.field(0).asString();
        c.tipo = int(q.field(1).asInteger());
        c.calculada = q.field(2).asBool();
        // Only an exact numeric keeps its scale; a float or a text has none that limits it.
        if (q.field(4).asInteger() < 0) {
            // NUMERIC(15,2) is stored with scale -2 and gives precisao 15 and escala 2;
            // NUMERIC(10,0) has scale 0 and leaves both at 0.
            c.precisao = int(q.field(3).asInteger());
            c.escala = int(-q.field(4).asInteger());
        }
        colunas.push_back(std::move(c));
    }
    return colunas;
}

} // namespace tavrin::db
