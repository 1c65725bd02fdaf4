#include "AnosGeradosTeste.h"

#include "db/Database.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/CriacaoBancoAno.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <stdexcept>

namespace tavrin::test {

namespace {

// The schema and reference scripts, with the version number the creation stamps: what a new year database is made of.
QByteArray resumoScripts()
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    digest.addData(QByteArray::number(kVersaoAtualSchema));
    for (const QString& sub : {QStringLiteral("ano"), QStringLiteral("referencia")}) {
        QDir pasta(PastaSql() + sub);
        for (const QString& nome : pasta.entryList(QDir::Files, QDir::Name)) {
            QFile f(pasta.filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                digest.addData(f.readAll());
        }
    }
    return digest.result().toHex().left(16);
}

QString bancoModeloComReferencia(int ano)
{
    const QString modelo = QDir::tempPath() + QStringLiteral("/tavrin-teste-ano%1-referencia-").arg(ano) +
                           QString::fromLatin1(resumoScripts()) + QStringLiteral(".fdb");
    if (QFile::exists(modelo))
        return modelo;
    const QString temporario = modelo + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    {
        db::Database b;
        CriarBancoAno(b, temporario, ano, true);
        b.disconnect();
    }
    if (!QFile::rename(temporario, modelo))
        QFile::remove(temporario); // another process made it meanwhile
    return modelo;
}

void copiar(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw std::runtime_error("cópia do banco falhou: " + de.toStdString() + " -> " + para.toStdString());
    QFile(para).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void abrirCopiaBancoComReferencia(db::Database& banco, const QString& caminho, int ano)
{
    copiar(bancoModeloComReferencia(ano), caminho);
    banco.connect(caminho);
}

void abrirBancoGuardado(db::Database& banco, const QString& caminho, const QString& chave,
                        const std::function<void()>& escrever, const QStringList& anexos)
{
    // The program's build: its relink (a change in the generator or in anything else it links) leaves the copies
    // of the build before behind, in a folder of their own that the first copy of the new build removes.
    const QFileInfo programa(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QString pastaPrograma = QStringLiteral(TAVRIN_PASTA_BANCOS_GUARDADOS "/") + programa.fileName();
    const QString construcao = QString::number(programa.lastModified().toMSecsSinceEpoch());
    const QString pasta = pastaPrograma + u'/' + construcao;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    digest.addData(resumoScripts());
    digest.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
    digest.addData(chave.toUtf8());
    const QString guardado =
        pasta + u'/' + QString::fromLatin1(digest.result().toHex().left(20)) + QStringLiteral(".fdb");
    if (!QDir().mkpath(pasta))
        throw std::runtime_error("pasta dos bancos guardados: " + pasta.toStdString());

    QLockFile trava(guardado + QStringLiteral(".trava"));
    // A generation may take longer than any fixed time under a loaded machine: only a dead owner frees the lock.
    trava.setStaleLockTime(0);
    if (!trava.lock())
        throw std::runtime_error("trava dos bancos guardados: " + guardado.toStdString());
    if (QFile::exists(guardado)) {
        for (const QString& anexo : anexos)
            copiar(guardado + anexo, caminho + anexo);
        copiar(guardado, caminho);
        banco.connect(caminho);
        return;
    }
    for (const QString& antiga : QDir(pastaPrograma).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (antiga != construcao)
            QDir(pastaPrograma + u'/' + antiga).removeRecursively();
    escrever();
    banco.disconnect();
    // The database last: its kept copy is what says the rest is there.
    for (const QString& anexo : anexos) {
        const QString novo = guardado + anexo + QStringLiteral(".novo");
        copiar(caminho + anexo, novo);
        QFile::remove(guardado + anexo);
        if (!QFile::rename(novo, guardado + anexo))
            throw std::runtime_error("arquivo guardado: " + (guardado + anexo).toStdString());
    }
    const QString temporario = guardado + QStringLiteral(".novo");
    copiar(caminho, temporario);
    if (!QFile::rename(temporario, guardado))
        throw std::runtime_error("banco guardado: " + guardado.toStdString());
    banco.connect(caminho);
}

void abrirAnoGerado(db::Database& banco, const QString& caminho, const gerador::ParametrosGeracao& p)
{
    // Every field of the parameters is in the key: a new one must be added below.
    static_assert(sizeof(gerador::ParametrosGeracao) == 24, "a new generator parameter belongs in the key");
    const QString chave = QStringLiteral("ano-gerado/%1/%2/%3/%4/%5")
                              .arg(p.semente)
                              .arg(p.movimentos)
                              .arg(p.ano)
                              .arg(int(p.cidadeCompleta))
                              .arg(int(p.receitasFiscais));
    abrirBancoGuardado(banco, caminho, chave, [&] {
        abrirCopiaBancoComReferencia(banco, caminho, p.ano);
        gerador::gerarAno(banco, p);
    });
}

} // namespace tavrin::test
