#pragma once
// XML documents for outside bodies, built as a pugixml tree and written the
// way those bodies read them: the declaration naming ISO-8859-1, two blanks
// per level, an element without content as "<a></a>", CR LF after every
// line (the last one too), no byte-order mark, and every character one
// ISO-8859-1 byte (typographic dashes and quotes in their ASCII forms,
// anything else outside Latin-1 as '?'). Texts go into the tree as they are
// stored; the tree escapes "&", "<" and ">", so a reader gets them back.
//
//   pugi::xml_document doc;
//   pugi::xml_node raiz = doc.append_child("remessa");
//   folhaXML(raiz, "ano", QStringLiteral("2021"));
//   gravarDocumentoXML(doc, caminho);   // FalhaArquivo; an older file stays until the new one is whole
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace tavrin {

class Currency;

// A leaf element with its text, appended to `pai`.
pugi::xml_node folhaXML(pugi::xml_node pai, const char* nome, const QString& texto);
// An amount as "#0.00" with a point, whatever the locale: "-1200.50", "0.00".
QString textoValorXML(const Currency& valor);

// The document's lines as they go to the file (before the code page), the
// declaration first.
QStringList linhasDocumentoXML(const pugi::xml_document& doc);
// The document written whole under a temporary name beside `caminho`, then
// renamed over it.
void gravarDocumentoXML(const pugi::xml_document& doc, const QString& caminho);

} // namespace tavrin
