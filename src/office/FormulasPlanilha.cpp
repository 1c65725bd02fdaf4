#include "office/FormulasPlanilha.h"

#include "office/XlsxReader.h"

#include <vector>

namespace tavrin::office {

namespace {

[[noreturn]] void recusar(const QString& motivo)
{
    throw XlsxError(motivo.toStdString());
}

// One cell address as a formula writes it: column and row, each relative or
// absolute ($).
struct Endereco {
    int linha = 0, coluna = 0;
    bool linhaFixa = false, colunaFixa = false;
};

struct Token {
    enum class Tipo { Numero, Referencia, Nome, Folha, Operador, Fim } tipo = Tipo::Fim;
    int inicio = 0, fim = 0; // span in the text
    QString texto;           // Nome: the name; Folha: the sheet; Operador: the character
    Currency numero;
    Endereco endereco;
};

bool letra(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "$B$12", "b7": a cell address, or nullopt.
std::optional<Endereco> lerEndereco(QStringView t)
{
    Endereco e;
    int i = 0;
    if (i < t.size() && t[i] == u'$') {
        e.colunaFixa = true;
        ++i;
    }
    const int inicioColuna = i;
    while (i < t.size() && letra(t[i]) && i - inicioColuna < 3)
        e.coluna = e.coluna * 26 + (t[i++].toUpper().unicode() - u'A' + 1);
    if (i == inicioColuna)
        return std::nullopt;
    if (i < t.size() && t[i] == u'$') {
        e.linhaFixa = true;
        ++i;
    }
    const int inicioLinha = i;
    while (i < t.size() && digito(t[i]) && i - inicioLinha < 8)
        e.linha = e.linha * 10 + (t[i++].unicode() - u'0');
    if (i == inicioLinha || i != t.size() || e.linha < 1 || e.linha > kUltimaLinhaPlanilha ||
        e.coluna > kUltimaColunaPlanilha)
        return std::nullopt;
    return e;
}

QString textoEndereco(const Endereco& e)
{
    return (e.colunaFixa ? QStringLiteral("$") : QString()) + columnLetters(e.coluna) +
           (e.linhaFixa ? QStringLiteral("$") : QString()) + QString::number(e.linha);
}

class Lexico {
public:
    explicit Lexico(const QString& texto) : t_(&texto) {}

    Token proximo()
    {
        const QString& t = *t_;
        while (i_ < t.size() && t[i_].isSpace())
            ++i_;
        Token k;
        k.inicio = i_;
        if (i_ >= t.size()) {
            k.fim = i_;
            return k;
        }
        const QChar c = t[i_];
        if (digito(c) || (c == u'.' && i_ + 1 < t.size() && digito(t[i_ + 1]))) {
            int j = i_;
            while (j < t.size() && (digito(t[j]) || t[j] == u'.'))
                ++j;
            if (j < t.size() && (t[j] == u'E' || t[j] == u'e')) {
                int k2 = j + 1;
                if (k2 < t.size() && (t[k2] == u'+' || t[k2] == u'-'))
                    ++k2;
                if (k2 < t.size() && digito(t[k2])) {
                    j = k2;
                    while (j < t.size() && digito(t[j]))
                        ++j;
                }
            }
            const auto n = numeroDaCelula(QStringView(t).mid(i_, j - i_));
            if (!n)
                recusar(QStringLiteral("número inválido"));
            k.tipo = Token::Tipo::Numero;
            k.numero = *n;
            i_ = j;
        } else if (c == u'\'') {
            // A quoted sheet name: '' stands for one quote.
            QString nome;
            int j = i_ + 1;
            for (;; ++j) {
                if (j >= t.size())
                    recusar(QStringLiteral("nome de folha sem fim"));
                if (t[j] == u'\'') {
                    if (j + 1 < t.size() && t[j + 1] == u'\'') {
                        nome += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                nome += t[j];
            }
            if (j + 1 >= t.size() || t[j + 1] != u'!')
                recusar(QStringLiteral("nome de folha sem '!'"));
            k.tipo = Token::Tipo::Folha;
            k.texto = nome;
            i_ = j + 2;
        } else if (letra(c) || c == u'$' || c == u'_' || c == u'\\') {
            int j = i_;
            while (j < t.size() &&
                   (letra(t[j]) || digito(t[j]) || t[j] == u'$' || t[j] == u'_' || t[j] == u'.' || t[j] == u'\\'))
                ++j;
            const QString palavra = t.mid(i_, j - i_);
            i_ = j;
            if (i_ < t.size() && t[i_] == u'!') {
                k.tipo = Token::Tipo::Folha;
                k.texto = palavra;
                ++i_;
            } else if (const auto e = lerEndereco(palavra); e && !(i_ < t.size() && t[i_] == u'(')) {
                k.tipo = Token::Tipo::Referencia;
                k.endereco = *e;
            } else {
                k.tipo = Token::Tipo::Nome;
                k.texto = palavra.toUpper();
            }
        } else {
            k.tipo = Token::Tipo::Operador;
            k.texto = c;
            ++i_;
        }
        k.fim = i_;
        return k;
    }

private:
    const QString* t_;
    int i_ = 0;
};

// A recursive-descent reader that computes as it reads.
class Avaliador {
public:
    Avaliador(const QString& formula, const QString& folha, const BuscarCelula& buscar)
        : lexico_(formula), folha_(folha), buscar_(buscar)
    {
        avancar();
    }

    Currency total()
    {
        const Currency v = expressao();
        if (atual_.tipo != Token::Tipo::Fim)
            recusar(QStringLiteral("trecho não suportado: \"%1\"").arg(atual_.texto));
        return v;
    }

private:
    void avancar() { atual_ = lexico_.proximo(); }
    bool operador(QChar c) const { return atual_.tipo == Token::Tipo::Operador && atual_.texto == c; }

    Currency expressao()
    {
        Currency v = termo();
        while (operador(u'+') || operador(u'-')) {
            const bool mais = operador(u'+');
            avancar();
            const Currency d = termo();
            v = mais ? v + d : v - d;
        }
        return v;
    }

    Currency termo()
    {
        Currency v = fator();
        while (operador(u'*') || operador(u'/')) {
            const bool vezes = operador(u'*');
            avancar();
            const Currency d = fator();
            if (!vezes && d.isZero())
                recusar(QStringLiteral("divisão por zero"));
            v = vezes ? v * d : v / d;
        }
        return v;
    }

    Currency fator()
    {
        if (operador(u'-') || operador(u'+')) {
            const bool menos = operador(u'-');
            avancar();
            const Currency v = fator();
            return menos ? -v : v;
        }
        if (operador(u'(')) {
            avancar();
            const Currency v = expressao();
            esperar(u')');
            return v;
        }
        if (atual_.tipo == Token::Tipo::Numero) {
            const Currency v = atual_.numero;
            avancar();
            return v;
        }
        if (atual_.tipo == Token::Tipo::Nome && atual_.texto == u"SUM") {
            avancar();
            esperar(u'(');
            Currency soma;
            if (!operador(u')'))
                for (;;) {
                    soma += argumentoSoma();
                    if (!operador(u','))
                        break;
                    avancar();
                }
            esperar(u')');
            return soma;
        }
        if (atual_.tipo == Token::Tipo::Referencia || atual_.tipo == Token::Tipo::Folha) {
            const auto [folha, de, ate] = intervalo();
            if (de.linha != ate.linha || de.coluna != ate.coluna)
                recusar(QStringLiteral("intervalo fora de SUM"));
            return numero(folha, de.linha, de.coluna);
        }
        if (atual_.tipo == Token::Tipo::Nome)
            recusar(QStringLiteral("não suportado: %1").arg(atual_.texto));
        if (atual_.tipo == Token::Tipo::Fim)
            recusar(QStringLiteral("fórmula incompleta"));
        recusar(QStringLiteral("não suportado: \"%1\"").arg(atual_.texto));
    }

    // A reference or range, with its sheet (this one when not named).
    std::tuple<QString, Endereco, Endereco> intervalo()
    {
        QString folha = folha_;
        if (atual_.tipo == Token::Tipo::Folha) {
            folha = atual_.texto;
            avancar();
        }
        if (atual_.tipo != Token::Tipo::Referencia)
            recusar(QStringLiteral("referência inválida"));
        const Endereco de = atual_.endereco;
        avancar();
        if (!operador(u':'))
            return {folha, de, de};
        avancar();
        if (atual_.tipo != Token::Tipo::Referencia)
            recusar(QStringLiteral("intervalo inválido"));
        const Endereco ate = atual_.endereco;
        avancar();
        return {folha, de, ate};
    }

    // SUM counts the numbers of a reference or range and skips empty and
    // text cells, as Excel does; any other argument is an expression.
    Currency argumentoSoma()
    {
        const bool referencia = atual_.tipo == Token::Tipo::Referencia || atual_.tipo == Token::Tipo::Folha;
        if (!referencia)
            return expressao();
        // A reference followed by an operator is an expression: read again.
        const Lexico lexicoAntes = lexico_;
        const Token antes = atual_;
        const auto [folha, de, ate] = intervalo();
        if (!operador(u',') && !operador(u')')) {
            lexico_ = lexicoAntes;
            atual_ = antes;
            return expressao();
        }
        Currency soma;
        for (int l = std::min(de.linha, ate.linha); l <= std::max(de.linha, ate.linha); ++l)
            for (int c = std::min(de.coluna, ate.coluna); c <= std::max(de.coluna, ate.coluna); ++c) {
                const ValorCelula v = buscar_(folha, l, c);
                if (v.tipo == ValorCelula::Tipo::Erro)
                    recusar(v.motivo);
                if (v.tipo == ValorCelula::Tipo::Numero)
                    soma += v.numero;
            }
        return soma;
    }

    Currency numero(const QString& folha, int linha, int coluna)
    {
        const ValorCelula v = buscar_(folha, linha, coluna);
        switch (v.tipo) {
        case ValorCelula::Tipo::Vazia:
            return {};
        case ValorCelula::Tipo::Numero:
            return v.numero;
        case ValorCelula::Tipo::Texto:
            recusar(QStringLiteral("texto em conta: '%1'!%2%3").arg(folha, columnLetters(coluna)).arg(linha));
        case ValorCelula::Tipo::Erro:
            break;
        }
        recusar(v.motivo);
    }

    void esperar(QChar c)
    {
        if (!operador(c))
            recusar(QStringLiteral("esperado \"%1\"").arg(c));
        avancar();
    }

    Lexico lexico_;
    const QString& folha_;
    const BuscarCelula& buscar_;
    Token atual_;
};

} // namespace

Currency avaliarFormula(const QString& formula, const QString& folha, const BuscarCelula& buscar)
{
    return Avaliador(formula, folha, buscar).total();
}

QString deslocarFormula(const QString& formula, int dLinhas, int dColunas)
{
    Lexico lexico(formula);
    QString out;
    int feito = 0;
    for (Token k = lexico.proximo(); k.tipo != Token::Tipo::Fim; k = lexico.proximo()) {
        if (k.tipo != Token::Tipo::Referencia)
            continue;
        Endereco e = k.endereco;
        if (!e.linhaFixa)
            e.linha += dLinhas;
        if (!e.colunaFixa)
            e.coluna += dColunas;
        if (e.linha < 1 || e.coluna < 1 || e.linha > kUltimaLinhaPlanilha || e.coluna > kUltimaColunaPlanilha)
            recusar(QStringLiteral("referência fora da folha"));
        out += formula.mid(feito, k.inicio - feito) + textoEndereco(e);
        feito = k.fim;
    }
    return out + formula.mid(feito);
}

std::optional<Currency> numeroDaCelula(QStringView texto)
{
    texto = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    __int128 mantissa = 0;
    int escala = 0; // the value is mantissa × 10^-escala
    bool algum = false, ponto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.' && !ponto) {
            ponto = true;
        } else if (digito(c)) {
            algum = true;
            // Past 30 significant digits the rest cannot reach the fourth place.
            if (mantissa < (__int128(1) << 100)) {
                mantissa = mantissa * 10 + (c.unicode() - u'0');
                if (ponto)
                    ++escala;
            } else if (!ponto) {
                --escala;
            }
        } else {
            break;
        }
    }
    if (!algum)
        return std::nullopt;
    if (i < texto.size() && (texto[i] == u'E' || texto[i] == u'e')) {
        ++i;
        bool expNegativo = false;
        if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
            expNegativo = texto[i++] == u'-';
        int expoente = 0, digitos = 0;
        for (; i < texto.size() && digito(texto[i]); ++i, ++digitos)
            expoente = std::min(expoente * 10 + (texto[i].unicode() - u'0'), 1000);
        if (digitos == 0)
            return std::nullopt;
        escala += expNegativo ? expoente : -expoente;
    }
    if (i != texto.size())
        return std::nullopt;
    // To ten-thousandths: scale up, or divide rounding half away from zero.
    int passos = Currency::kDecimals - escala;
    while (passos > 0) {
        if (mantissa > (__int128(1) << 100))
            return std::nullopt;
        mantissa *= 10;
        --passos;
    }
    while (passos < 0 && mantissa != 0) {
        if (passos == -1)
            mantissa = (mantissa + 5) / 10;
        else
            mantissa /= 10;
        ++passos;
    }
    if (mantissa > __int128(INT64_MAX))
        return std::nullopt;
    const auto v = std::int64_t(mantissa);
    return Currency::fromRaw(negativo ? -v : v);
}

QString textoDoNumero(Currency valor)
{
    QString t = valor.toPlainString(Currency::kDecimals);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t == u"-0" ? QStringLiteral("0") : t;
}

} // namespace tavrin::office
