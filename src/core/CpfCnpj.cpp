#include "core/CpfCnpj.h"

#include <stdexcept>

namespace tavrin {

namespace {

int digitoEm(const QString& t, int i)
{
    if (i >= t.size() || t[i] < u'0' || t[i] > u'9')
        throw std::invalid_argument("'" + t.toStdString() + "' is not a valid number");
    return t[i].unicode() - u'0';
}

bool repetido(const QString& t, int n)
{
    if (t.size() != n)
        return false;
    for (QChar c : t)
        if (c != t[0])
            return false;
    return t[0] >= u'0' && t[0] <= u'9';
}

// A document number is exactly `n` digits; anything else is simply not valid.
bool soDigitos(const QString& t, int n)
{
    if (t.size() != n)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int digitoVerificador(int soma)
{
    const int c = 11 - soma % 11;
    return c >= 10 ? 0 : c;
}

} // namespace

bool ValidarCPF(const QString& cpf)
{
    if (!soDigitos(cpf, 11) || repetido(cpf, 11) || cpf == u"12345678909")
        return false;
    int s = 0;
    for (int i = 0; i < 9; ++i)
        s += (10 - i) * digitoEm(cpf, i);
    const int c1 = digitoVerificador(s);
    s = 0;
    for (int i = 0; i < 9; ++i)
        s += (11 - i) * digitoEm(cpf, i);
    s += 2 * c1;
    const int c2 = digitoVerificador(s);
    return digitoEm(cpf, 9) == c1 && digitoEm(cpf, 10) == c2;
}

bool ValidarCNPJ(const QString& cnpj)
{
    if (!soDigitos(cnpj, 14) || repetido(cnpj, 14))
        return false;
    static const int p1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int s = 0;
    for (int i = 0; i < 12; ++i)
        s += p1[i] * digitoEm(cnpj, i);
    const int c1 = digitoVerificador(s);
    s = 0;
    for (int i = 0; i < 12; ++i)
        s += p2[i] * digitoEm(cnpj, i);
    s += p2[12] * c1;
    const int c2 = digitoVerificador(s);
    return digitoEm(cnpj, 12) == c1 && digitoEm(cnpj, 13) == c2;
}

bool ValidarPIS(const QString& pis)
{
    if (pis.trimmed().isEmpty())
        return false;
    static const int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int s = 0;
    for (int i = 0; i < 10; ++i)
        s += pesos[i] * digitoEm(pis, i);
    const int r = s % 11;
    const int dv = r > 1 ? 11 - r : 0;
    return digitoEm(pis, 10) == dv;
}

} // namespace tavrin
