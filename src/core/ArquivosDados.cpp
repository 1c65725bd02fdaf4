#include "core/ArquivosDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>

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

namespace {

std::filesystem::path caminhoFs(const QString& arquivo)
{
    return std::filesystem::path(QFile::encodeName(arquivo).toStdString());
}

} // namespace

bool renomearPorCima(const QString& origem, const QString& destino)
{
    std::error_code erro;
    std::filesystem::rename(caminhoFs(origem), caminhoFs(destino), erro);
    return !erro;
}

bool guardarComOutroNome(const QString& arquivo, const QString& outroNome)
{
    std::error_code erro;
    std::filesystem::create_hard_link(caminhoFs(arquivo), caminhoFs(outroNome), erro);
    if (!erro || QFile::copy(arquivo, outroNome))
        return true;
    QFile::remove(outroNome);
    return false;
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
