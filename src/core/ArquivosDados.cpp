#include "core/ArquivosDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tavrin {

namespace {

bool compartilhadaComGrupo(const QString& pasta)
{
    return QFileInfo(pasta).permissions().testFlag(QFileDevice::WriteGroup);
}

QString pastaDe(const QString& arquivo)
{
    return QFileInfo(arquivo).absolutePath();
}

} // namespace

QFileDevice::Permissions permissoesArquivoDados(const QString& pasta, TipoArquivoDados tipo)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (compartilhadaComGrupo(pasta)) {
        p |= QFileDevice::ReadGroup;
        if (tipo == TipoArquivoDados::Banco)
            p |= QFileDevice::WriteGroup;
    }
    return p;
}

bool abrirArquivoDados(QFileDevice& arquivo, QIODevice::OpenMode modo, TipoArquivoDados tipo)
{
    if (!arquivo.open(modo))
        return false;
    if (arquivo.setPermissions(permissoesArquivoDados(pastaDe(arquivo.fileName()), tipo)))
        return true;
    arquivo.close();
    return false;
}

bool prepararArquivoDados(const QString& arquivo, TipoArquivoDados tipo)
{
    QFile f(arquivo);
    return abrirArquivoDados(f, QIODevice::WriteOnly | QIODevice::Truncate, tipo);
}

bool protegerArquivoDados(const QString& arquivo, TipoArquivoDados tipo)
{
    return QFile::setPermissions(arquivo, permissoesArquivoDados(pastaDe(arquivo), tipo));
}

QString arquivoTemporarioAoLado(const QString& destino)
{
    const QFileInfo f(destino);
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QLatin1Char('.') +
           QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
}

bool criarPastaDados(const QString& pasta)
{
    if (!QDir().mkpath(pasta))
        return false;
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (compartilhadaComGrupo(QFileInfo(QDir::cleanPath(pasta)).absolutePath()))
        p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
    return QFile::setPermissions(pasta, p);
}

} // namespace tavrin
