#pragma once
// Operator passwords are kept only as salted, slow hashes (libsodium's
// Argon2id string format); the clear text never reaches the database.
#include <QString>

namespace tavrin {

QString GerarHashSenha(const QString& senha);
bool ConferirHashSenha(const QString& hash, const QString& senha);

} // namespace tavrin
