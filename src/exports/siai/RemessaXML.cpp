#include "exports/siai/RemessaXML.h"

#include "core/Windows1252.h"

#include <QDir>
#include <cstdlib>

namespace tavrin {

RemessaXML::RemessaXML(const QString& pasta, const QString& nomeArquivo, const DadosRemessa& dados, TipoRemessa tipo)
    : arquivo_(QDir(pasta).filePath(nomeArquivo), Codificacao::Windows1252)
{
    linha(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    linha(QStringLiteral("<remessa>"));
    linha(QStringLiteral("  <codigoOrgao>") + valor(dados.codigoUnidade) + QStringLiteral("</codigoOrgao>"));
    linha(QStringLiteral("  <cpfGestor>") + valor(dados.cpfGestor) + QStringLiteral("</cpfGestor>"));
    linha(QStringLiteral("  <tipoRemessa>%1</tipoRemessa>").arg(int(tipo)));
    linha(QStringLiteral("  <ano>") + valor(dados.competencia.mid(2, 4)) + QStringLiteral("</ano>"));
    linha(QStringLiteral("  <dataCriacao>") + dados.dataCriacao.toString(QStringLiteral("yyyy-MM-dd")) +
          QStringLiteral("</dataCriacao>"));
    linha(QStringLiteral("  <sistemaGerador>KVEL - Sistema de Contabilidade Publica (V") + valor(dados.versaoSistema) +
          QStringLiteral(")</sistemaGerador>"));
}

void RemessaXML::linha(const QString& texto)
{
    // The declared charset is ISO-8859-1: characters beyond it take their
    // ASCII forms, so the Windows-1252 bytes are Latin-1 bytes.
    arquivo_.escreverLinha(textoLatin1(texto));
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
