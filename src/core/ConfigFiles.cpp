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
    QSettings s(ctx().caminhoPrograma(QStringLiteral("Config/tavrin.ini")), QSettings::IniFormat);
    return s.value(chave, padrao).toString();
}

} // namespace tavrin
