#include "exports/siai/RemessaXML.h"

#include "core/Windows1252.h"

#include <QDir>
#include <cstdlib>
#include <utility>

namespace tavrin {

RemessaXML::RemessaXML(const QString& pasta, const QString& nomeArquivo, const DadosRemessa& dados, TipoRemessa tipo,
                       LeiauteRemessa leiaute)
    : arquivo_(QDir(pasta).filePath(nomeArquivo), Codificacao::Windows1252), leiaute_(std::move(leiaute))
{
    linha(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    linha(QStringLiteral("<remessa>"));
    escrever(ElementoRemessa(QStringLiteral("codigoOrgao"), dados.codigoUnidade));
    escrever(ElementoRemessa(QStringLiteral("cpfGestor"), dados.cpfGestor));
    escrever(ElementoRemessa(QStringLiteral("tipoRemessa"), QString::number(int(tipo))));
    escrever(ElementoRemessa(QStringLiteral("ano"), dados.competencia.mid(2, 4)));
    escrever(ElementoRemessa(QStringLiteral("dataCriacao"), dados.dataCriacao.toString(QStringLiteral("yyyy-MM-dd"))));
    escrever(
        ElementoRemessa(QStringLiteral("sistemaGerador"),
                        QStringLiteral("KVEL - Sistema de Contabilidade Publica (V") + dados.versaoSistema + u')'));
}

void RemessaXML::linha(const QString& texto)
{
    // The declared charset is ISO-8859-1: characters beyond it take their
    // ASCII forms, so the Windows-1252 bytes are Latin-1 bytes.
    arquivo_.escreverLinha(textoLatin1(texto));
}

void RemessaXML::escrever(const ElementoRemessa& bloco)
{
    escrever(bloco, 0, kRecuoRemessa);
}

const PassoRemessa* RemessaXML::passo(const QString& elemento) const
{
    for (const PassoRemessa& p : leiaute_)
        if (elemento == QLatin1String(p.elemento))
            return &p;
    return nullptr;
}

void RemessaXML::escrever(const ElementoRemessa& e, int recuoPai, int passoPai)
{
    const PassoRemessa* p = passo(e.nome());
    const int recuo = recuoPai + (p && p->recuo ? *p->recuo : passoPai);
    const QString fecho =
        QStringLiteral("</") + e.nome() + u'>' + (p && p->brancoAposFecho ? QStringLiteral(" ") : QString());
    if (e.texto()) {
        linha(QString(recuo, u' ') + u'<' + e.nome() + u'>' + valor(*e.texto()) + fecho);
        return;
    }
    linha(QString(recuo, u' ') + u'<' + e.nome() + u'>');
    const int passoFilhos = p && p->recuoFilhos ? *p->recuoFilhos : kRecuoRemessa;
    for (const auto& filho : e.filhos())
        escrever(*filho, recuo, passoFilhos);
    if (p && p->linhaVaziaAntesFecho)
        linha(QString());
    linha(QString(recuo + (p ? p->recuoFecho : 0), u' ') + fecho);
}

void RemessaXML::concluir()
{
    linha(QStringLiteral("</remessa>"));
    arquivo_.concluir();
}

QString RemessaXML::valor(const QString& texto)
{
    QString t;
    t.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&':
            t += QLatin1String("&amp;");
            break;
        case u'<':
            t += QLatin1String("&lt;");
            break;
        case u'>':
            t += QLatin1String("&gt;");
            break;
        case u'"':
            t += QLatin1String("&quot;");
            break;
        // A line break inside a value would split the element over two
        // lines and leave a lone CR; as a reference it reads back the same.
        case u'\r':
            t += QLatin1String("&#13;");
            break;
        case u'\n':
            t += QLatin1String("&#10;");
            break;
        default:
            t += c;
        }
    }
    return t;
}

namespace {

QString digitos(std::int64_t n, int minimo)
{
    return QString::number(n).rightJustified(minimo, u'0');
}

} // namespace

QString centavosRemessa(const Currency& valor)
{
    return digitos(std::llabs(valor.cents(Rounding::HalfAwayFromZero)), 3);
}

QString inteiroRemessa(const Currency& valor)
{
    const std::int64_t unidades = valor.toScaled(0, Rounding::HalfAwayFromZero);
    return (unidades < 0 ? QStringLiteral("-") : QString()) + digitos(std::llabs(unidades), 3);
}

QString decimalRemessa(const Currency& valor)
{
    const std::int64_t c = valor.cents(Rounding::HalfAwayFromZero);
    const std::int64_t a = std::llabs(c);
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' + digitos(a % 100, 2);
}

} // namespace tavrin
