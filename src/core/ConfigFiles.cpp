#include "core/ConfigFiles.h"

#include "core/Contexto.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace tavrin {

namespace {

std::optional<QString> lerLinha(const QString& caminho, bool ultima)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&f);
    QString linha;
    while (!in.atEnd()) {
        linha = in.readLine();
        if (!ultima)
            break;
    }
    return linha;
}

QString arquivoConfiguracao()
{
    return ctx().caminhoPrograma(QStringLiteral("Config/tavrin.ini"));
}

} // namespace

std::optional<QString> lerUltimaLinha(const QString& caminho)
{
    return lerLinha(caminho, true);
}
std::optional<QString> lerPrimeiraLinha(const QString& caminho)
{
    return lerLinha(caminho, false);
}

QString lerConfigServidor(const QString& arquivo)
{
    return lerUltimaLinha(ctx().caminhoPrograma(QStringLiteral("Config/") + arquivo)).value_or(QString()).trimmed();
}

QString configuracao(const QString& chave, const QString& padrao)
{
    QSettings s(arquivoConfiguracao(), QSettings::IniFormat);
    return s.value(chave, padrao).toString();
}

QString configuracaoSecreta(const QString& chave, const QString& padrao)
{
    const QString arquivo = arquivoConfiguracao();
    constexpr auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Whoever installed the file may have left it readable by every user of
    // the machine; it is narrowed before a secret is taken from it. A file
    // of another owner cannot be changed here and is read as it is.
    if (QFile::exists(arquivo) && (QFile::permissions(arquivo) & outros))
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return configuracao(chave, padrao);
}

} // namespace tavrin
