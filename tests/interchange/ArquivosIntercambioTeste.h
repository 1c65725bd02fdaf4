#pragma once
// Reading and writing the bytes of an interchange file in the import tests,
// to spoil one file of a set or rewrite some of its fields.
#include "core/Windows1252.h"
#include "interchange/ArquivosIntercambio.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace tavrin::test {

inline QByteArray bytesArquivoIntercambioTeste(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline void gravarArquivoIntercambioTeste(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The lines of an interchange file, as fields.
inline std::vector<QStringList> camposArquivoIntercambioTeste(const QString& caminho,
                                                              const intercambio::TabelaIntercambio& t)
{
    std::vector<QStringList> linhas;
    for (QByteArray bruta : bytesArquivoIntercambioTeste(caminho).split('\n')) {
        if (bruta.endsWith('\r'))
            bruta.chop(1);
        if (!bruta.isEmpty())
            linhas.push_back(intercambio::lerLinhaIntercambio(t, textoWindows1252(bruta)));
    }
    return linhas;
}

inline void gravarCamposIntercambioTeste(const QString& caminho, const std::vector<QStringList>& linhas)
{
    QByteArray bytes;
    for (const QStringList& campos : linhas)
        bytes += bytesWindows1252(campos.join(u'|') + QStringLiteral("|\r\n"));
    gravarArquivoIntercambioTeste(caminho, bytes);
}

// Writes the record of the export (kArquivoConferencia) for the files a test
// made or changed in `pasta`: each file's lines, bytes and SHA-256 as counted
// here, in the record's layout, then the count of files.
inline void gravarConferenciaTeste(const QString& pasta, const QString& unidadeGestora, const QString& competencia)
{
    const QString registro =
        intercambio::nomeArquivoIntercambio(unidadeGestora, intercambio::kArquivoConferencia, competencia);
    QByteArray texto;
    int n = 0;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name)) {
        if (nome == registro)
            continue;
        const QByteArray bytes = bytesArquivoIntercambioTeste(QDir(pasta).filePath(nome));
        texto += nome.toLatin1() + '|' + QByteArray::number(bytes.count('\n')) + '|' +
                 QByteArray::number(bytes.size()) + '|' +
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "|\r\n";
        ++n;
    }
    texto += "FIM|" + QByteArray::number(n) + "|\r\n";
    gravarArquivoIntercambioTeste(QDir(pasta).filePath(registro), texto);
}

// The position of a field in its record.
inline qsizetype campoIntercambioTeste(const intercambio::TabelaIntercambio& t, const char* nome)
{
    for (std::size_t i = 0; i < t.campos.size(); ++i)
        if (qstrcmp(t.campos[i].nome, nome) == 0)
            return qsizetype(i);
    ADD_FAILURE() << nome;
    return 0;
}

} // namespace tavrin::test
