#include "core/DelimitedLayout.h"

#include "core/Windows1252.h"

#include <algorithm>
#include <type_traits>

namespace tavrin {

namespace delimitado {

// Where a record goes while it is built: text, or Windows-1252 bytes. One
// set of rules writes both.
struct SaidaTexto {
    QString& t;
    void operator()(QChar c) { t += c; }
    void ascii(char c) { t += QLatin1Char(c); }
};
struct SaidaBytes {
    std::string& b;
    void operator()(QChar c) { b += byteWindows1252(c.unicode()); }
    void ascii(char c) { b += c; }
};

QString tipoErrado(const DelimitedLayout& layout, const CampoDelimitado& campo)
{
    return QStringLiteral("Arquivo %1: o valor do campo %2 não é do tipo do campo.").arg(layout.nome, campo.nome);
}

template <class Saida>
void digitos(Saida& saida, std::uint64_t n, int minimo)
{
    char d[20];
    int k = 0;
    do {
        d[k++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = k; i < minimo; ++i)
        saida.ascii('0');
    while (k > 0)
        saida.ascii(d[--k]);
}

template <class Saida>
void comSinal(Saida& saida, std::int64_t n, int minimo)
{
    if (n < 0)
        saida.ascii('-');
    digitos(saida, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n), minimo);
}

// The file's text rule: a separator or a line break inside a value would
// split the field or the record.
template <class Saida>
void texto(Saida& saida, const FormatoDelimitado& f, const QString& valor)
{
    using Q = FormatoDelimitado::Quebra;
    const auto especial = [&f](QChar c) {
        return c == f.separador || ((c == u'\r' || c == u'\n') && f.quebras != Q::Mantida);
    };
    if (f.aparar) {
        QString t;
        SaidaTexto s{t};
        FormatoDelimitado semAparar = f;
        semAparar.aparar = false;
        texto(s, semAparar, valor);
        for (const QChar c : t.trimmed())
            saida(c);
        return;
    }
    if (std::none_of(valor.cbegin(), valor.cend(), especial)) {
        for (const QChar c : valor)
            saida(c);
        return;
    }
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == f.separador) {
            if (f.separadorNoTexto == FormatoDelimitado::Separador::Branco)
                saida.ascii(' ');
        } else if ((c == u'\r' || c == u'\n') && f.quebras != Q::Mantida) {
            saida.ascii(' ');
            if (f.quebras == Q::BrancoPorQuebra && c == u'\r' && i + 1 < valor.size() && valor[i + 1] == u'\n')
                ++i;
        } else {
            saida(c);
        }
    }
}

template <class Saida>
void numero(Saida& saida, const DelimitedLayout& layout, const CampoDelimitado& campo, const ValorFixo& v)
{
    if (std::holds_alternative<std::monostate>(v))
        return;
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return comSinal(saida, *n, campo.digitos);
    // A whole number kept in a money column: its units.
    if (const auto* c = std::get_if<Currency>(&v))
        return comSinal(saida, c->truncatedUnits(), campo.digitos);
    if (const auto* s = std::get_if<QString>(&v)) {
        const QString t = s->trimmed();
        if (t.isEmpty())
            return;
        bool ok = false;
        const std::int64_t n = t.toLongLong(&ok);
        const QStringView d = t.startsWith(u'-') ? QStringView(t).mid(1) : QStringView(t);
        if (ok && std::all_of(d.begin(), d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return comSinal(saida, n, campo.digitos);
    }
    throw FalhaArquivo(tipoErrado(layout, campo));
}

template <class Saida>
void dinheiro(Saida& saida, const DelimitedLayout& layout, const CampoDelimitado& campo, const ValorFixo& v)
{
    const std::optional<Currency> valor = dinheiroDoValor(v);
    if (!valor)
        throw FalhaArquivo(tipoErrado(layout, campo));
    const std::int64_t centavos = valor->cents(layout.formato.arredondamento);
    if (centavos < 0)
        saida.ascii('-');
    const std::uint64_t abs = centavos < 0 ? 0 - static_cast<std::uint64_t>(centavos) : std::uint64_t(centavos);
    digitos(saida, abs / 100, 1);
    for (const QChar c : campo.formato)
        saida(c);
    digitos(saida, abs % 100, 2);
}

// A date by hand when its format is one of the files' own: millions of
// dates in a year's files, not a format parsed per call.
template <class Saida>
bool dataRapida(Saida& saida, const QDate& d, const QString& formato)
{
    const bool barras = formato == u"dd/MM/yyyy";
    if (!(barras || formato == u"ddMMyyyy") || d.year() < 1 || d.year() > 9999)
        return false;
    digitos(saida, std::uint64_t(d.day()), 2);
    if (barras)
        saida.ascii('/');
    digitos(saida, std::uint64_t(d.month()), 2);
    if (barras)
        saida.ascii('/');
    digitos(saida, std::uint64_t(d.year()), 4);
    return true;
}

template <class T, class Saida>
void dataHora(Saida& saida, const DelimitedLayout& layout, const CampoDelimitado& campo, const ValorFixo& v,
              const QString& padrao)
{
    if (std::holds_alternative<std::monostate>(v))
        return;
    const auto* d = std::get_if<T>(&v);
    if (!d)
        throw FalhaArquivo(tipoErrado(layout, campo));
    if (!d->isValid())
        return;
    const QString& formato = campo.formato.isEmpty() ? padrao : campo.formato;
    if constexpr (std::is_same_v<T, QDate>)
        if (dataRapida(saida, *d, formato))
            return;
    for (const QChar c : d->toString(formato))
        saida(c);
}

template <class Saida>
void campo(Saida& saida, const DelimitedLayout& layout, const CampoDelimitado& c, const ValorFixo& v)
{
    switch (c.kind) {
    case Kind::Number:
        return numero(saida, layout, c, v);
    case Kind::Money:
        return dinheiro(saida, layout, c, v);
    case Kind::Date:
        return dataHora<QDate>(saida, layout, c, v, QStringLiteral("ddMMyyyy"));
    case Kind::Time:
        return dataHora<QTime>(saida, layout, c, v, QStringLiteral("HH:mm:ss"));
    case Kind::Text:
    case Kind::Code:
        break;
    }
    if (const auto* s = std::get_if<QString>(&v))
        return texto(saida, layout.formato, *s);
    texto(saida, layout.formato, textoDoValor(v));
}

template <class Saida>
void registro(Saida& saida, const DelimitedLayout& layout, const ValorPorCampo& valores)
{
    const char16_t sep = layout.formato.separador;
    for (std::size_t i = 0; i < layout.campos.size(); ++i) {
        const CampoDelimitado& c = layout.campos[i];
        if (i > 0 && !layout.formato.separadorAposCada)
            saida(QChar(sep));
        campo(saida, layout, c, c.origem.tipo == Origem::Tipo::Constante ? ValorFixo(c.origem.texto) : valores(i, c));
        if (layout.formato.separadorAposCada)
            saida(QChar(sep));
    }
}

ValorPorCampo porColuna(const ValoresRegistro& valores)
{
    return [&valores](std::size_t, const CampoDelimitado& c) { return valores(c.origem.texto); };
}

} // namespace delimitado

QString formatarCampoDelimitado(const DelimitedLayout& layout, const CampoDelimitado& c, const ValorFixo& valor)
{
    QString t;
    delimitado::SaidaTexto s{t};
    delimitado::campo(s, layout, c, valor);
    return t;
}

QString montarRegistroDelimitado(const DelimitedLayout& layout, const ValorPorCampo& valores)
{
    QString t;
    delimitado::SaidaTexto s{t};
    delimitado::registro(s, layout, valores);
    return t;
}

QString montarRegistroDelimitado(const DelimitedLayout& layout, const ValoresRegistro& valores)
{
    return montarRegistroDelimitado(layout, delimitado::porColuna(valores));
}

QString montarRegistroDelimitado(const DelimitedLayout& layout, const MapaValores& valores)
{
    return montarRegistroDelimitado(layout, valoresDoMapa(valores));
}

void acrescentarRegistroDelimitado(std::string& destino, const DelimitedLayout& layout, const ValorPorCampo& valores,
                                   const char* fimDeLinha)
{
    delimitado::SaidaBytes s{destino};
    delimitado::registro(s, layout, valores);
    destino += fimDeLinha;
}

ArquivoDelimitado::ArquivoDelimitado(const QString& caminho, Codificacao codificacao) : arquivo_(caminho, codificacao)
{}

void ArquivoDelimitado::escrever(const DelimitedLayout& layout, const ValoresRegistro& valores)
{
    QString linha;
    try {
        linha = montarRegistroDelimitado(layout, valores);
    } catch (const FalhaArquivo& f) {
        throw FalhaArquivo(QStringLiteral("%1 (registro %2)").arg(f.motivo()).arg(arquivo_.linhas() + 1));
    }
    arquivo_.escreverLinha(linha);
}

void ArquivoDelimitado::escrever(const DelimitedLayout& layout, const MapaValores& valores)
{
    escrever(layout, valoresDoMapa(valores));
}

} // namespace tavrin
