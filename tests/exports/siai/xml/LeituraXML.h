#pragma once
// contas_anuais.xml as the tests read it back: parsed by Qt's stream reader
// (not the library that wrote it), its elements with their paths, and the
// schema check by xmllint against contas_anuais.xsd beside these tests.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "PastaArquivosTeste.h"

namespace tavrin::test {

struct ElementoLido {
    QString caminho; // "remessa/anexo14/anexoDados14"
    QString nome;
    QString texto; // a leaf's text
    bool folha = true;
};

struct XMLLido {
    QByteArray bytes;
    QString erro;                        // the reader's error; empty when well-formed
    std::vector<ElementoLido> elementos; // in document order

    // The names of the children of the element at `caminho`, in order.
    QStringList filhos(const QString& caminho) const;
    // The text of the first element at `caminho`; a test failure when none.
    QString texto(const QString& caminho) const;
    bool existe(const QString& caminho) const;
    // Every element under `caminho`, in order, indented two blanks a level
    // below it: "nome=texto" for a leaf (an empty element too), "nome" for
    // one with elements inside.
    QStringList arvore(const QString& caminho) const;
    // The leaves under `caminho`, in order.
    std::vector<ElementoLido> folhas(const QString& caminho) const;
};

XMLLido lerXML(const QString& arquivo);
// xmllint's answer against the schema; empty when the file is valid.
QString errosEsquema(const QString& arquivo);

} // namespace tavrin::test
