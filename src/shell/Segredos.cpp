/*
 * Checks typed unlock words against an expected text taken from a setting or from a fallback. The
 * two CNPJ-based checks first work out the expected code and test its length. Each check ends in
 * textosIguais.
 */
#include "shell/Segredos.h"

#include "core/ConfigFiles.h"
#include "core/Funcoes.h"

namespace tavrin {

namespace {

QString senhaPlanoContas(const QString& cnpj)
{
    const QString fixa = configuracaoSecreta(QStringLiteral("Seguranca/SenhaPlanoContas"));
    return fixa.isEmpty() ? SomenteDigitos(cnpj).left(5) : fixa;
}

QString autorizacaoContador(const QString& cnpj)
{
    const QString fixa = configuracaoSecreta(QStringLiteral("Seguranca/AutorizacaoContador"));
    return fixa.isEmpty() ? SomenteDigitos(cnpj).right(8) : fixa;
}

} // namespace

bool textosIguais(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // The loop below takes a remainder by y.size(), so an empty expected text has to leave here;
    // it matches nothing, not even an empty typed text.
    if (y.isEmpty())
        return false;
    // Starting from the XOR of the lengths keeps unequal lengths apart even when y repeats: "abab"
    // against "ab" starts at 4 ^ 2 = 6 and can no longer reach zero.
    unsigned diferenca = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < x.size(); ++i)
        diferenca |= unsigned(x[i] ^ y[i % y.size()]);
    return diferenca == 0;
}

bool confereAutorizacaoAuditoria(const QString& digitado)
{
    return textosIguais(digitado,
                        configuracaoSecreta(QStringLiteral("Seguranca/PalavraAuditoria"), QStringLiteral("lavrista")));
}

bool confereSenhaPlanoContas(const QString& digitado, const QString& cnpjEntidade)
{
    const QString senha = senhaPlanoContas(cnpjEntidade);
    // No CNPJ, no password: the lock cannot be moved until the unit is registered.
    return senha.size() == 5 && textosIguais(digitado, senha);
}

bool confereAutorizacaoContador(const QString& digitado, const QString& cnpjEntidade)
{
    const QString codigo = autorizacaoContador(cnpjEntidade);
    return codigo.size() == 8 && textosIguais(digitado, codigo);
}

} // namespace tavrin
