#pragma once
// What a user reads of a failure the database reported: never the engine's
// own text (a constraint's name, in English), but what went wrong in
// Portuguese, with the values the engine named and, for a missing or a
// still-used record, the registry where it is kept. The caller puts before
// it the row it was writing and what to do.
//
//   catch (const db::DbError& e) {
//       ui().warning(u"O Resto a Pagar 12/2020 não foi gravado: "_s + db::motivoFalhaBanco(e, &banco));
//   }
#include <QString>

namespace tavrin::db {

class Database;
class DbError;

// What a user reads when the engine finds the database file itself
// damaged (a page it cannot read, past the end of a file cut short, a
// checksum or an encryption mark a page should not have; %1: the engine's
// code, %2: the file): what it means and the road back, never the engine's
// own words.
inline const QString kMsgBancoDanificado = QStringLiteral(
    "O banco de dados do exercício está danificado: uma parte do arquivo não pôde ser lida (código %1), e a operação "
    "não foi concluída.\rArquivo: %2\rFeche o programa e restaure o último backup do exercício (Manutenção → "
    "\"Backup\", \"Restaurar Backup\"); se não houver backup, procure o suporte técnico.");

// The engine found the file itself damaged, or could not read a page of it
// (kMsgBancoDanificado).
bool bancoDanificado(const DbError& e);
// kMsgBancoDanificado for `e` and the database's connection text (a path,
// or "server:path").
QString msgBancoDanificado(const DbError& e, const QString& banco);

// The cause of `e` for a message. A DbError the program made itself (no
// status code of the engine) keeps its own text. With `banco`, a foreign
// key's tables are read from the catalog, so the message names the
// registry that lacks the record (or still uses it).
QString motivoFalhaBanco(const DbError& e, Database* banco = nullptr);

// The registry a table's rows are kept in, as the windows name it
// ("TBFORNEC" gives "Fornecedores"); the table's own name when it has none.
QString cadastroDaTabela(const QString& tabela);

} // namespace tavrin::db
