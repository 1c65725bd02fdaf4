#pragma once
// Reading and writing the bytes of an interchange file in the import tests,
// to spoil one file of a set.
#include <QByteArray>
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

} // namespace tavrin::test
