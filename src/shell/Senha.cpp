/*
 * Turns an operator password into a storable text and later checks a typed one against it, both
 * sides encoding the password as UTF-8 so accented letters compare equal.
 */
#include "shell/Senha.h"

#include <sodium.h>
#include <stdexcept>

namespace tavrin {

namespace {
void iniciarSodium()
{
    // Runs once; sodium_init gives 1 when already initialised, so only a negative result fails,
    // and that failure is remembered for later calls.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString GerarHashSenha(const QString& senha)
{
    iniciarSodium();
    const QByteArray s = senha.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, s.constData(), static_cast<unsigned long long>(s.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool ConferirHashSenha(const QString& hash, const QString& senha)
{
    iniciarSodium();
    // Without a stored hash no password matches, not even an empty one.
    if (hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray s = senha.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), s.constData(), static_cast<unsigned long long>(s.size())) == 0;
}

} // namespace tavrin
