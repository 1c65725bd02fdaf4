#include "AnoGeradoSagres.h"

#include "GeradorAno.h"
#include "shell/CriacaoBancoAno.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace tavrin::test {

namespace {

// The generated year this very test program makes, kept in the temporary
// folder for the program's other processes (ctest runs each test alone):
// named after the program's build, so a rebuilt generator makes a new one.
QString modeloGerado(int ano)
{
    const QFileInfo programa(QStringLiteral("/proc/self/exe"));
    QCryptographicHash marca(QCryptographicHash::Sha1);
    marca.addData(programa.canonicalFilePath().toUtf8());
    marca.addData(QByteArray::number(programa.lastModified().toMSecsSinceEpoch()));
    marca.addData(QByteArray::number(programa.size()));
    const QString modelo = QDir::tempPath() + QStringLiteral("/tavrin-teste-sagres%1-").arg(ano) +
                           QString::fromLatin1(marca.result().toHex().left(16)) + QStringLiteral(".fdb");
    if (QFile::exists(modelo))
        return modelo;
    const QString temporario = modelo + u'.' + QString::number(QCoreApplication::applicationPid());
    {
        db::Database banco;
        CriarBancoAno(banco, temporario, ano);
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(1);
        p.ano = ano;
        gerador::gerarAno(banco, p);
        banco.disconnect();
    }
    if (!QFile::rename(temporario, modelo))
        QFile::remove(temporario); // another process made it meanwhile
    return modelo;
}

} // namespace

void abrirCopiaAnoGeradoSagres(db::Database& banco, const QString& caminho, int ano)
{
    QFile::copy(modeloGerado(ano), caminho);
    QFile(caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    banco.connect(caminho);
}

db::Database& anoGeradoSagres(int ano)
{
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, std::unique_ptr<db::Database>>> anos;
    auto& [pasta, banco] = anos[ano];
    if (!banco) {
        pasta = std::make_unique<QTemporaryDir>();
        banco = std::make_unique<db::Database>();
        abrirCopiaAnoGeradoSagres(*banco, pasta->filePath(QStringLiteral("ano%1.fdb").arg(ano)), ano);
    }
    return *banco;
}

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace tavrin::test
