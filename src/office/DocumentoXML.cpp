#include "office/DocumentoXML.h"

#include "core/ArquivoTexto.h"
#include "core/Currency.h"
#include "core/Windows1252.h"

#include <sstream>

namespace tavrin {

pugi::xml_node folhaXML(pugi::xml_node pai, const char* nome, const QString& texto)
{
    pugi::xml_node n = pai.append_child(nome);
    n.text().set(texto.toUtf8().constData());
    return n;
}

QString textoValorXML(const Currency& valor)
{
    return valor.toPlainString(2);
}

QStringList linhasDocumentoXML(const pugi::xml_document& doc)
{
    std::ostringstream saida;
    saida << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    doc.save(saida, "  ", pugi::format_indent | pugi::format_no_empty_element_tags | pugi::format_no_declaration,
             pugi::encoding_utf8);
    const std::string texto = saida.str();
    QStringList linhas = textoLatin1(QString::fromUtf8(texto.data(), qsizetype(texto.size()))).split(u'\n');
    // The last line end closes the last line; it opens no line of its own.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void gravarDocumentoXML(const pugi::xml_document& doc, const QString& caminho)
{
    const QStringList linhas = linhasDocumentoXML(doc);
    ArquivoTexto arquivo(caminho, Codificacao::Windows1252);
    for (const QString& l : linhas)
        arquivo.escreverLinha(l);
    arquivo.concluir();
}

} // namespace tavrin
