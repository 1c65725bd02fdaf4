/*
 * Cuts fixed-column text lines into named fields according to a layout table. linhasAnsi turns the
 * bytes of a reply into lines, and lerLinha then checks one line against its layout and fills a
 * CamposLinha, throwing LinhaInvalida at the first field that does not fit. Values are kept in
 * separate maps for texts, dates and money, which the accessors read by field name.
 */
#include "registries/LeitorColunasFixas.h"

#include <QStringDecoder>
#include <algorithm>

namespace tavrin {

// Takes the furthest end of the fields, so their order in the table does not matter. A field
// starting at 7 with width 14 ends at 20. A layout without fields requires 0.
int LayoutLinha::larguraExigida() const
{
    if (larguraMinima > 0)
        return larguraMinima;
    int fim = 0;
    for (const CampoLayout& c : campos)
        fim = std::max(fim, c.inicio + c.largura - 1);
    return fim;
}

LinhaInvalida::LinhaInvalida(int linha, const QString& motivo)
    : std::runtime_error(motivo.toStdString()), linha_(linha), motivo_(motivo)
{}

// An unknown name gives an empty text, not an error, and the same holds for data and valor. Date
// fields can also be read here as their raw text; money fields cannot, as they are stored in
// valores_ alone.
QString CamposLinha::texto(const QString& nome) const
{
    const auto it = textos_.find(nome);
    return it == textos_.end() ? QString() : it->second;
}

QDate CamposLinha::data(const QString& nome) const
{
    const auto it = datas_.find(nome);
    return it == datas_.end() ? QDate() : it->second;
}

Currency CamposLinha::valor(const QString& nome) const
{
    const auto it = valores_.find(nome);
    return it == valores_.end() ? Currency() : it->second;
}

// "05032024" is cut into year 2024, month 03 and day 05. A date that does not exist, such as
// "31022024", passes the digit test and comes back as an invalid QDate.
QDate dataDDMMAAAA(const QString& texto)
{
    if (texto.size() != 8)
        return {};
    for (QChar c : texto)
        if (!c.isDigit())
            return {};
    return QDate(texto.mid(4, 4).toInt(), texto.mid(2, 2).toInt(), texto.left(2).toInt());
}

// Turns "1234.50" into "1234,50" for Currency::parse. A comma in the input is refused first,
// because after the replacement it would look like the decimal mark.
std::optional<Currency> valorPonto(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(',')))
        return std::nullopt;
    if (t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return std::nullopt;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return Currency::parse(t);
}

namespace {

QString semBrancosFinais(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1].isSpace() || s[n - 1].category() == QChar::Other_Control))
        --n;
    return s.left(n);
}

} // namespace

CamposLinha lerLinha(const LayoutLinha& layout, const QString& linha, int numeroLinha)
{
    if (linha.size() < layout.larguraExigida())
        throw LinhaInvalida(numeroLinha, QStringLiteral("linha de %1 com %2 caracteres, esperados %3")
                                             .arg(layout.nome)
                                             .arg(linha.size())
                                             .arg(layout.larguraExigida()));
    CamposLinha r;
    r.linha = numeroLinha;
    for (const CampoLayout& c : layout.campos) {
        // Positions count from 1 and mid from 0. When larguraMinima lets a line stop early, this
        // text can be shorter than the field, or empty.
        const QString bruto = linha.mid(c.inicio - 1, c.largura);
        auto recusar = [&] {
            return LinhaInvalida(numeroLinha, QStringLiteral("campo %1 (posições %2 a %3) inválido: \"%4\"")
                                                  .arg(c.nome)
                                                  .arg(c.inicio)
                                                  .arg(c.inicio + c.largura - 1)
                                                  .arg(bruto));
        };
        // Compared with the raw text, so the accepted texts must include any padding blanks.
        if (!c.permitidos.isEmpty() && !c.permitidos.contains(bruto))
            throw recusar();
        switch (c.tipo) {
        case Campo::Texto:
            r.textos_[c.nome] = semBrancosFinais(bruto);
            break;
        case Campo::Digitos:
            // The size test is needed because all_of is true for an empty text.
            if (bruto.size() != c.largura ||
                !std::all_of(bruto.begin(), bruto.end(), [](QChar ch) { return ch.isDigit(); }))
                throw recusar();
            r.textos_[c.nome] = bruto;
            break;
        case Campo::Inteiro: {
            bool ok = false;
            // The conversion is only a check; the text is what is stored. A number beyond the
            // range of int is refused.
            bruto.trimmed().toInt(&ok);
            if (!ok)
                throw recusar();
            r.textos_[c.nome] = bruto.trimmed();
            break;
        }
        case Campo::Data:
        case Campo::DataOuZeros:
        case Campo::DataLivre: {
            const QDate d = dataDDMMAAAA(bruto);
            const bool zeros = bruto == QStringLiteral("00000000");
            if (!d.isValid() && c.tipo == Campo::Data)
                throw recusar();
            if (!d.isValid() && c.tipo == Campo::DataOuZeros && !zeros)
                throw recusar();
            // For zeros or an unreadable DataLivre the stored date is invalid; the raw text beside
            // it tells the two apart.
            r.datas_[c.nome] = d;
            r.textos_[c.nome] = bruto;
            break;
        }
        case Campo::Valor: {
            const auto v = valorPonto(bruto);
            if (!v)
                throw recusar();
            r.valores_[c.nome] = *v;
            break;
        }
        }
    }
    return r;
}

QStringList linhasAnsi(const QByteArray& conteudo)
{
    // Falls back to Latin-1, which has a character for each byte, when the decoder is unavailable
    // or reports an error.
    QStringDecoder cp1252("windows-1252");
    QString texto = cp1252.isValid() ? cp1252.decode(conteudo) : QString::fromLatin1(conteudo);
    if (cp1252.hasError())
        texto = QString::fromLatin1(conteudo);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // A final line end closes the last line; it does not open another.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

} // namespace tavrin
