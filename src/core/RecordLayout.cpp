#include "core/RecordLayout.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

namespace tavrin {

namespace {

QString naoCabe(const RecordLayout& layout, const CampoFixo& campo, const QString& valor)
{
    return QStringLiteral("Arquivo %1: o valor \"%2\" do campo %3 não cabe em %4 posições.")
        .arg(layout.nome, valor, campo.nome)
        .arg(campo.largura);
}

QString tipoErrado(const RecordLayout& layout, const CampoFixo& campo, const QString& valor)
{
    return QStringLiteral("Arquivo %1: o valor \"%2\" do campo %3 não é do tipo do campo.")
        .arg(layout.nome, valor, campo.nome);
}

// Digits right-aligned in the width with zeros, "-" first when negative.
QString comZeros(const RecordLayout& layout, const CampoFixo& campo, bool negativo, const QString& digitos)
{
    const qsizetype espaco = campo.largura - (negativo ? 1 : 0);
    if (digitos.size() > espaco)
        throw FalhaArquivo(naoCabe(layout, campo, (negativo ? QStringLiteral("-") : QString()) + digitos));
    return (negativo ? QStringLiteral("-") : QString()) + QString(espaco - digitos.size(), u'0') + digitos;
}

QString textoDe(const ValorFixo& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return QString::number(*n);
    if (const auto* c = std::get_if<Currency>(&v))
        return c->toPlainString();
    if (const auto* d = std::get_if<QDate>(&v))
        return d->toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto* t = std::get_if<QTime>(&v))
        return t->toString(QStringLiteral("HH:mm:ss"));
    return {};
}

bool soDigitos(QStringView t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString numero(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    if (std::holds_alternative<std::monostate>(v))
        return QString(campo.largura, u'0');
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
        const bool neg = *n < 0;
        const std::uint64_t abs = neg ? 0 - std::uint64_t(*n) : std::uint64_t(*n);
        return comZeros(layout, campo, neg, QString::number(abs));
    }
    if (const auto* s = std::get_if<QString>(&v)) {
        const QString t = s->trimmed();
        if (t.isEmpty())
            return QString(campo.largura, u'0');
        const bool neg = t.startsWith(u'-');
        const QStringView digitos = neg ? QStringView(t).mid(1) : QStringView(t);
        if (!soDigitos(digitos))
            throw FalhaArquivo(tipoErrado(layout, campo, *s));
        return comZeros(layout, campo, neg, digitos.toString());
    }
    throw FalhaArquivo(tipoErrado(layout, campo, textoDe(v)));
}

// The amount's digits in cents, with the field's decimal separator when it has one.
struct Centavos {
    bool negativo = false;
    QString digitos;
};

Centavos centavos(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    const std::optional<Currency> valor = dinheiroDoValor(v);
    if (!valor)
        throw FalhaArquivo(tipoErrado(layout, campo, textoDe(v)));
    const std::int64_t cents = valor->cents(Rounding::HalfAwayFromZero);
    const bool neg = cents < 0;
    QString digitos = QString::number(neg ? 0 - std::uint64_t(cents) : std::uint64_t(cents));
    if (digitos.size() < 3)
        digitos = QString(3 - digitos.size(), u'0') + digitos;
    if (!campo.formato.isEmpty())
        digitos.insert(digitos.size() - 2, campo.formato);
    return {neg, digitos};
}

QString dinheiro(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    const Centavos c = centavos(layout, campo, v);
    if (campo.sinalAMais)
        return (c.negativo ? QStringLiteral("-") : QString()) + comZeros(layout, campo, false, c.digitos);
    return comZeros(layout, campo, c.negativo, c.digitos);
}

QString dinheiroComBrancos(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    const Centavos c = centavos(layout, campo, v);
    const QString t = (c.negativo ? QStringLiteral("-") : QString()) + c.digitos;
    if (t.size() > campo.largura)
        throw FalhaArquivo(naoCabe(layout, campo, t));
    return t.rightJustified(campo.largura, u' ');
}

QString texto(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    QString t = textoDe(v);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    if (t.size() > campo.largura)
        t.truncate(campo.largura);
    return t.leftJustified(campo.largura, u' ');
}

// A code cut would name another code: it fits whole or the record fails.
QString codigoInteiro(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    QString t = textoDe(v);
    if (t.size() > campo.largura || t.contains(u'\r') || t.contains(u'\n'))
        throw FalhaArquivo(naoCabe(layout, campo, t));
    return t;
}

QString codigo(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v)
{
    return codigoInteiro(layout, campo, v).leftJustified(campo.largura, u' ');
}

// No code at all is blanks; an empty one is all zeros.
QString codigoComZeros(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v, bool aEsquerda)
{
    if (std::holds_alternative<std::monostate>(v))
        return QString(campo.largura, u' ');
    const QString t = codigoInteiro(layout, campo, v);
    return aEsquerda ? t.rightJustified(campo.largura, u'0') : t.leftJustified(campo.largura, u'0');
}

template <class T>
QString dataHora(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& v, const QString& padrao)
{
    if (std::holds_alternative<std::monostate>(v))
        return QString(campo.largura, u' ');
    const auto* d = std::get_if<T>(&v);
    if (!d)
        throw FalhaArquivo(tipoErrado(layout, campo, textoDe(v)));
    if (!d->isValid())
        return QString(campo.largura, u' ');
    const QString t = d->toString(campo.formato.isEmpty() ? padrao : campo.formato);
    if (t.size() != campo.largura)
        throw FalhaArquivo(naoCabe(layout, campo, t));
    return t;
}

std::vector<const CampoFixo*> porPosicao(const RecordLayout& layout)
{
    std::vector<const CampoFixo*> campos;
    for (const CampoFixo& c : layout.campos)
        campos.push_back(&c);
    std::stable_sort(campos.begin(), campos.end(),
                     [](const CampoFixo* a, const CampoFixo* b) { return a->inicio < b->inicio; });
    return campos;
}

// The layout's fields by width, in the order of their positions.
std::vector<CampoLargura> larguras(const RecordLayout& layout)
{
    std::vector<CampoLargura> r;
    for (const CampoFixo* c : porPosicao(layout))
        r.push_back({c->nome, c->largura, c->kind, c->origem, c->formato, c->sinalAMais});
    return r;
}

ValorFixo valorDe(const CampoFixo& campo, const ValoresRegistro& valores)
{
    if (campo.origem.tipo == Origem::Tipo::Constante)
        return campo.origem.texto;
    return valores(campo.origem.texto);
}

} // namespace

QString textoDoValor(const ValorFixo& valor)
{
    return textoDe(valor);
}

std::optional<Currency> dinheiroDoValor(const ValorFixo& valor)
{
    if (const auto* c = std::get_if<Currency>(&valor))
        return *c;
    if (const auto* n = std::get_if<std::int64_t>(&valor))
        return Currency::fromUnits(*n);
    if (std::holds_alternative<std::monostate>(valor))
        return Currency();
    return std::nullopt;
}

const CampoFixo* RecordLayout::campo(const QString& nome) const
{
    for (const CampoFixo& c : campos)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

QString formatarCampoFixo(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& valor)
{
    switch (campo.kind) {
    case Kind::Number:
        return numero(layout, campo, valor);
    case Kind::Money:
        return dinheiro(layout, campo, valor);
    case Kind::Date:
        return dataHora<QDate>(layout, campo, valor, QStringLiteral("ddMMyyyy"));
    case Kind::Time:
        return dataHora<QTime>(layout, campo, valor, QStringLiteral("HH:mm:ss"));
    case Kind::Code:
        return codigo(layout, campo, valor);
    case Kind::ZeroFilledCode:
        return codigoComZeros(layout, campo, valor, true);
    case Kind::RightFilledCode:
        return codigoComZeros(layout, campo, valor, false);
    case Kind::BlankFilledMoney:
        return dinheiroComBrancos(layout, campo, valor);
    case Kind::Text:
        break;
    }
    return texto(layout, campo, valor);
}

QString montarRegistro(const RecordLayout& layout, const ValoresRegistro& valores)
{
    QString linha;
    linha.reserve(layout.comprimento);
    for (const CampoFixo& c : layout.campos) {
        // A table with a gap is caught by conferirLayout; here the gap is blanks.
        if (linha.size() < c.inicio - 1)
            linha.append(QString(c.inicio - 1 - linha.size(), u' '));
        linha.append(formatarCampoFixo(layout, c, valorDe(c, valores)));
    }
    if (linha.size() < layout.comprimento)
        linha.append(QString(layout.comprimento - linha.size(), u' '));
    return linha;
}

RecordLayout layoutPorLarguras(QString nome, const std::vector<CampoLargura>& campos)
{
    RecordLayout l{std::move(nome), 0, {}};
    for (const CampoLargura& c : campos) {
        l.campos.push_back({c.nome, l.comprimento + 1, c.largura, c.kind, c.origem, c.formato, c.sinalAMais});
        l.comprimento += c.largura;
    }
    return l;
}

RecordLayout trocarCampos(const RecordLayout& base, const QString& de, const QString& ate,
                          const std::vector<CampoLargura>& novos, const QString& novoNome)
{
    std::vector<CampoLargura> campos = larguras(base);
    const auto chamado = [](const QString& nome) { return [&nome](const CampoLargura& c) { return c.nome == nome; }; };
    const auto primeiro = std::find_if(campos.begin(), campos.end(), chamado(de));
    const auto ultimo = std::find_if(primeiro, campos.end(), chamado(ate));
    if (ultimo == campos.end())
        throw std::logic_error(
            QStringLiteral("%1: não há os campos de %2 a %3").arg(base.nome, de, ate).toUtf8().toStdString());
    int larguraBase = 0;
    for (const CampoFixo& c : base.campos)
        larguraBase += c.largura;
    campos.insert(campos.erase(primeiro, ultimo + 1), novos.begin(), novos.end());
    RecordLayout r = layoutPorLarguras(novoNome.isEmpty() ? base.nome : novoNome, campos);
    // Blanks the table keeps after its last field stay after it.
    r.comprimento += base.comprimento - larguraBase;
    return r;
}

ValoresRegistro valoresDoMapa(const MapaValores& valores)
{
    return [&valores](const QString& coluna) -> ValorFixo {
        const auto it = valores.find(coluna);
        return it == valores.end() ? ValorFixo{} : it->second;
    };
}

QString montarRegistro(const RecordLayout& layout, const MapaValores& valores)
{
    return montarRegistro(layout, valoresDoMapa(valores));
}

QStringList conferirLayout(const RecordLayout& layout)
{
    QStringList faltas;
    std::set<QString> nomes;
    for (const CampoFixo& c : layout.campos) {
        if (!nomes.insert(c.nome).second)
            faltas << QStringLiteral("%1: o campo %2 aparece duas vezes").arg(layout.nome, c.nome);
        if (c.largura <= 0)
            faltas << QStringLiteral("%1: o campo %2 não tem largura").arg(layout.nome, c.nome);
    }
    int proximo = 1;
    for (const CampoFixo* c : porPosicao(layout)) {
        if (c->inicio > proximo)
            faltas << QStringLiteral("%1: posições %2 a %3 sem campo antes de %4")
                          .arg(layout.nome)
                          .arg(proximo)
                          .arg(c->inicio - 1)
                          .arg(c->nome);
        else if (c->inicio < proximo)
            faltas << QStringLiteral("%1: o campo %2 começa em %3, sobre o anterior (até %4)")
                          .arg(layout.nome, c->nome)
                          .arg(c->inicio)
                          .arg(proximo - 1);
        proximo = std::max(proximo, c->fim() + 1);
    }
    if (proximo - 1 != layout.comprimento)
        faltas << QStringLiteral("%1: os campos somam %2 posições, o registro tem %3")
                      .arg(layout.nome)
                      .arg(proximo - 1)
                      .arg(layout.comprimento);
    return faltas;
}

const CampoFixo& RegistroLido::achar(const QString& campo) const
{
    const CampoFixo* c = layout_->campo(campo);
    if (!c)
        throw FalhaArquivo(QStringLiteral("Arquivo %1: não há o campo %2.").arg(layout_->nome, campo));
    return *c;
}

QString RegistroLido::bruto(const QString& campo) const
{
    const CampoFixo& c = achar(campo);
    return linha_.mid(c.inicio - 1, c.largura);
}

QString RegistroLido::texto(const QString& campo) const
{
    QString t = bruto(campo);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

std::optional<std::int64_t> RegistroLido::numero(const QString& campo) const
{
    const QString t = bruto(campo);
    const bool neg = t.startsWith(u'-');
    const QStringView digitos = neg ? QStringView(t).mid(1) : QStringView(t);
    if (!soDigitos(digitos))
        return std::nullopt;
    bool ok = false;
    const std::int64_t n = digitos.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return neg ? -n : n;
}

std::optional<Currency> RegistroLido::valor(const QString& campo) const
{
    const CampoFixo& c = achar(campo);
    QString t = bruto(campo);
    if (c.kind == Kind::BlankFilledMoney)
        t = t.trimmed();
    const bool neg = t.startsWith(u'-') || std::find(negativos_.begin(), negativos_.end(), c.nome) != negativos_.end();
    if (t.startsWith(u'-'))
        t.remove(0, 1);
    if (!c.formato.isEmpty()) {
        if (t.size() < 3 + c.formato.size() || t.mid(t.size() - 2 - c.formato.size(), c.formato.size()) != c.formato)
            return std::nullopt;
        t.remove(t.size() - 2 - c.formato.size(), c.formato.size());
    }
    if (!soDigitos(t))
        return std::nullopt;
    bool ok = false;
    const std::int64_t centavos = t.toLongLong(&ok);
    // More cents than an amount holds would wrap into another amount.
    if (!ok || centavos > std::numeric_limits<std::int64_t>::max() / 100)
        return std::nullopt;
    return Currency::fromCents(neg ? -centavos : centavos);
}

QDate RegistroLido::data(const QString& campo) const
{
    const CampoFixo& c = achar(campo);
    return QDate::fromString(bruto(campo), c.formato.isEmpty() ? QStringLiteral("ddMMyyyy") : c.formato);
}

RegistroLido lerRegistro(const RecordLayout& layout, QStringView lida)
{
    RegistroLido r;
    QString linha = lida.toString();
    // The "-" of an amount outside its width shifts what follows by one.
    for (const CampoFixo* c : porPosicao(layout))
        if (c->sinalAMais && linha.size() > layout.comprimento && c->inicio - 1 < linha.size() &&
            linha[c->inicio - 1] == u'-') {
            linha.remove(c->inicio - 1, 1);
            r.negativos_.push_back(c->nome);
        }
    if (linha.size() != layout.comprimento)
        throw FalhaArquivo(QStringLiteral("Arquivo %1: registro de %2 posições, o leiaute tem %3.")
                               .arg(layout.nome)
                               .arg(linha.size())
                               .arg(layout.comprimento));
    r.layout_ = &layout;
    r.linha_ = std::move(linha);
    return r;
}

ArquivoRegistros::ArquivoRegistros(const QString& caminho, Codificacao codificacao) : arquivo_(caminho, codificacao)
{}

QString ArquivoRegistros::montar(const RecordLayout& layout, const ValoresRegistro& valores) const
{
    try {
        return montarRegistro(layout, valores);
    } catch (const FalhaArquivo& f) {
        throw FalhaArquivo(QStringLiteral("%1 (registro %2)").arg(f.motivo()).arg(arquivo_.linhas() + 1));
    }
}

void ArquivoRegistros::escrever(const RecordLayout& layout, const ValoresRegistro& valores)
{
    arquivo_.escreverLinha(montar(layout, valores));
}

void ArquivoRegistros::escreverSemFimDeLinha(const RecordLayout& layout, const MapaValores& valores)
{
    arquivo_.escreverSemFimDeLinha(montar(layout, valoresDoMapa(valores)));
}

void ArquivoRegistros::escrever(const RecordLayout& layout, const MapaValores& valores)
{
    escrever(layout, valoresDoMapa(valores));
}

void ArquivoRegistros::escreverLinha(QStringView linha)
{
    arquivo_.escreverLinha(linha);
}

} // namespace tavrin
