#include "core/Funcoes.h"

#include "core/Mensagens.h"
#include "core/Currency.h"
#include "core/Interaction.h"

#include <array>
#include <set>
#include <utility>

namespace tavrin {

namespace {

QString removerCaracteres(const QString& texto, QStringView remover)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto)
        if (!remover.contains(c))
            out += c;
    return out;
}

} // namespace

QString checarEmitenteChaveNFe(QString& chave, int tipoNF, const QString& fornecedor, const QString& tituloEstado,
                               const QString& credor)
{
    if (!estadoParaiba(tituloEstado) || chave.size() != 44 || tipoNF != 2)
        return {};
    if (chave.mid(6, 8) == fornecedor.left(8))
        return {};
    auto cnpj = [](const QString& d) {
        return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') +
               d.mid(8, 4) + QLatin1Char('-') + d.mid(12, 2);
    };
    const QString msg = QStringLiteral("C.N.P.J. do credor da NF (") + cnpj(chave.mid(6, 14)) + QStringLiteral(") ") +
                        QStringLiteral("está divergente do C.N.P.J. do credor ") + credor + QStringLiteral(" (") +
                        cnpj(fornecedor) + QStringLiteral(")!");
    chave.clear();
    return msg;
}

QString SomenteDigitos(const QString& texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString escaparLike(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r;
}

QString RemoverSimbolos(const QString& texto)
{
    return removerCaracteres(texto, u"-./|_,\\;+*&");
}

QString RemoverSimbolosEspacos(const QString& texto)
{
    return removerCaracteres(texto, u"-./|_,\\;+* ");
}

QString LimparNomeArquivo(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'/' || c == u'\\' || c == u'|')
            out += u'-';
        else if (c == u':' || c == u'*' || c == u'?' || c == u'<' || c == u'>')
            out += u' ';
        else if (c != u'"')
            out += c;
    }
    return out;
}

bool ExigeNotaFiscal(const QString& elemento, const QString& subElemento)
{
    static const std::set<std::pair<QString, QString>> tabela = [] {
        std::set<std::pair<QString, QString>> t;
        auto add = [&t](const char* el, std::initializer_list<int> subs) {
            for (int s : subs)
                t.emplace(QString::fromLatin1(el), QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0')));
        };
        add("30", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16, 19, 98});
        add("32", {99});
        add("35", {99});
        add("36", {23, 27, 28, 29, 30, 31, 33, 36, 38});
        add("39", {40, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 58, 59, 61});
        add("51", {99});
        for (int s = 62; s <= 80; ++s)
            add("52", {s});
        return t;
    }();
    return tabela.count({elemento, subElemento}) > 0;
}

QString AjustarTextoLargura(const QString& texto, int n)
{
    if (n <= 0)
        return QString();
    return texto.left(n).rightJustified(n, u' ');
}

QString CompletarZeros(std::int64_t valor, int n)
{
    if (n <= 0)
        return QString();
    const QString t = QString(n, u'0') + QString::number(valor).trimmed();
    return t.right(n);
}

QString ValorPorExtenso(Currency valor)
{
    static const std::array<const char*, 10> unidades = {"",       "um ",   "dois ", "tres ", "quatro ",
                                                         "cinco ", "seis ", "sete ", "oito ", "nove "};
    static const std::array<const char*, 10> dezenove = {"dez ",      "onze ",    "doze ",      "treze ",
                                                         "quatorze ", "quinze ",  "dezesseis ", "dezessete ",
                                                         "dezoito ",  "dezenove "};
    static const std::array<const char*, 10> dezenas = {"",           "",          "vinte ",   "trinta ",  "quarenta ",
                                                        "cinquenta ", "sessenta ", "setenta ", "oitenta ", "noventa "};
    static const std::array<const char*, 10> centenas = {"",
                                                         "cento ",
                                                         "duzentos ",
                                                         "trezentos ",
                                                         "quatrocentos ",
                                                         "quinhentos ",
                                                         "seiscentos ",
                                                         "setecentos ",
                                                         "oitocentos ",
                                                         "novecentos "};

    // Two decimals, then the fixed 12-character picture "000000000,00".
    const std::int64_t totalCentavos = valor.cents();
    if (totalCentavos > 99999999999LL || totalCentavos < 0) {
        ui().showMessage(kMsgExtensoImpossivel);
        return QString();
    }
    const std::int64_t inteiro = totalCentavos / 100;
    const QString d =
        QStringLiteral("%1,%2").arg(inteiro, 9, 10, QLatin1Char('0')).arg(totalCentavos % 100, 2, 10, QLatin1Char('0'));
    const QString milhoes = d.mid(0, 3), milhares = d.mid(3, 3), centenasGrupo = d.mid(6, 3);

    auto digito = [](QChar c) { return c.unicode() - u'0'; };
    QString out;
    auto grupo = [&](const QString& g) {
        const int h = digito(g[0]), t = digito(g[1]), u = digito(g[2]);
        if (g == u"100")
            out += u"cem ";
        else if (h != 0)
            out += QLatin1String(centenas[h]);
        const QString c1 = h == 0 ? QString() : QStringLiteral("e ");
        if (t > 1)
            out += c1 + QLatin1String(dezenas[t]);
        if (t == 1)
            out += c1 + QLatin1String(dezenove[u]);
        const QString c2 = (h == 0 && t == 0) ? QString() : QStringLiteral("e ");
        if (t != 1 && u != 0)
            out += c2 + QLatin1String(unidades[u]);
    };

    grupo(milhoes);
    if (milhoes == u"001")
        out += u"milhão ";
    else if (milhoes != u"000")
        out += u"milhões ";
    if (milhoes != u"000" && d.mid(3, 6).toLongLong() > 0)
        out += u", ";

    grupo(milhares);
    if (milhares != u"000")
        out += u"mil ";
    if (milhares != u"000" && centenasGrupo.toInt() > 0)
        out += u", ";

    grupo(centenasGrupo);

    // The currency word: each later rule overrides the one before.
    QString moeda = QStringLiteral("reais ");
    if (d.mid(3, 6) == u"000000")
        moeda = QStringLiteral("de reais ");
    if (centenasGrupo == u"000" && inteiro == 0)
        moeda.clear();
    if (centenasGrupo == u"001")
        moeda = QStringLiteral("real ");
    if (milhares == u"001")
        moeda = QStringLiteral("reais ");
    out += moeda;

    const QString centavos = d.mid(10, 2);
    const int t = digito(centavos[0]), u = digito(centavos[1]);
    const QString k = inteiro == 0 ? QString() : QStringLiteral("e ");
    if (t > 1)
        out += k + QLatin1String(dezenas[t]);
    if (t == 1)
        out += k + QLatin1String(dezenove[u]);
    // Between a tens word and a units word the cents say "e ", as the
    // integer groups do, also when there are no reais.
    if (t != 1 && u != 0)
        out += (t > 1 ? QStringLiteral("e ") : k) + QLatin1String(unidades[u]);
    if (centavos == u"01")
        out += u"centavo ";
    else if (centavos != u"00")
        out += u"centavos ";
    return out;
}

} // namespace tavrin
