#include "LeituraXML.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tavrin::test {

QStringList XMLLido::filhos(const QString& caminho) const
{
    QStringList r;
    const QString prefixo = caminho + u'/';
    for (const ElementoLido& e : elementos)
        if (e.caminho.startsWith(prefixo) && e.caminho.indexOf(u'/', prefixo.size()) < 0)
            r << e.nome;
    return r;
}

QString XMLLido::texto(const QString& caminho) const
{
    for (const ElementoLido& e : elementos)
        if (e.caminho == caminho)
            return e.texto;
    ADD_FAILURE() << "sem " << caminho.toStdString();
    return {};
}

bool XMLLido::existe(const QString& caminho) const
{
    for (const ElementoLido& e : elementos)
        if (e.caminho == caminho)
            return true;
    return false;
}

QStringList XMLLido::arvore(const QString& caminho) const
{
    QStringList r;
    const int nivel = int(caminho.count(u'/'));
    for (const ElementoLido& e : elementos)
        if (e.caminho.startsWith(caminho + u'/'))
            r << QString(2 * (int(e.caminho.count(u'/')) - nivel - 1), u' ') + e.nome +
                     (e.folha ? u'=' + e.texto : QString());
    return r;
}

std::vector<ElementoLido> XMLLido::folhas(const QString& caminho) const
{
    std::vector<ElementoLido> r;
    for (const ElementoLido& e : elementos)
        if (e.folha && e.caminho.startsWith(caminho + u'/'))
            r.push_back(e);
    return r;
}

XMLLido lerXML(const QString& arquivo)
{
    XMLLido r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        r.erro = QStringLiteral("sem arquivo ") + arquivo;
        return r;
    }
    r.bytes = f.readAll();
    QXmlStreamReader x(r.bytes);
    QStringList pilha;
    std::vector<std::size_t> abertos;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            pilha << x.name().toString();
            abertos.push_back(r.elementos.size());
            r.elementos.push_back({pilha.join(u'/'), x.name().toString(), {}, true});
            break;
        case QXmlStreamReader::Characters:
            if (!abertos.empty())
                r.elementos[abertos.back()].texto += x.text();
            break;
        case QXmlStreamReader::EndElement:
            pilha.removeLast();
            abertos.pop_back();
            break;
        default:
            break;
        }
    }
    if (x.hasError())
        r.erro = x.errorString();
    // An element with elements inside is no leaf; its text is the blanks between them.
    for (std::size_t i = 0; i + 1 < r.elementos.size(); ++i)
        if (r.elementos[i + 1].caminho.startsWith(r.elementos[i].caminho + u'/')) {
            r.elementos[i].folha = false;
            r.elementos[i].texto.clear();
        }
    return r;
}

QString errosEsquema(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(TAVRIN_XSD_CONTAS_ANUAIS), arquivo});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint não terminou: ") + p.errorString();
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace tavrin::test
