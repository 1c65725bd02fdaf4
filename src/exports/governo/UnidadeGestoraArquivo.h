#pragma once
// The managing unit a government file is written for (its CNPJ, address and
// officials) is a row of "Informações da Unidade Gestora". When the session
// has none, or its code is not registered there, the refusal names the work
// unit and the code (when there is one) and where the row is registered. A
// row registered without its code (a fresh installation writes the first one
// with the body's name only) is named with what it lacks.
//
//   msgUnidadeGestoraNaoCadastrada("", "Prefeitura de Sousa")
//   == "\"Prefeitura de Sousa\" não tem unidade gestora cadastrada: cadastre-a em Tabelas → ..."
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

QString msgUnidadeGestoraNaoCadastrada(const QString& codigo, const QString& unidade);

// The same, after looking in `banco` for a managing unit registered without
// its code: that one is named with what it lacks (its code, its CNPJ).
QString msgUnidadeGestoraNaoCadastrada(db::Database& banco, const QString& codigo, const QString& unidade);

} // namespace tavrin
