#include "core/MarcaConjunto.h"

#include "core/ArquivosDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

MarcaConjunto::MarcaConjunto(QString pasta, QString conjunto) : pasta_(std::move(pasta)), conjunto_(std::move(conjunto))
{}

QString MarcaConjunto::arquivo() const
{
    return QDir(pasta_).filePath(QStringLiteral(".CONJUNTO-") + conjunto_ + QStringLiteral(".em-andamento"));
}

bool MarcaConjunto::interrompido() const
{
    return QFileInfo::exists(arquivo());
}

QStringList MarcaConjunto::arquivos() const
{
    QFile f(arquivo());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void MarcaConjunto::removerSobras(const QStringList& filtros) const
{
    const QDir d(pasta_);
    for (const QFileInfo& f : d.entryInfoList(filtros, QDir::Files | QDir::Hidden))
        QFile::remove(f.absoluteFilePath());
}

bool MarcaConjunto::iniciarTroca(const QStringList& arquivos) const
{
    QByteArray texto;
    for (const QString& a : arquivos)
        texto += QFileInfo(a).fileName().toUtf8() + "\r\n";
    QFile f(arquivo());
    const bool escrito = abrirArquivoDados(f) && f.write(texto) == texto.size() && f.flush();
    f.close();
    if (!escrito)
        QFile::remove(arquivo());
    return escrito;
}

void MarcaConjunto::concluirTroca() const
{
    QFile::remove(arquivo());
}

} // namespace tavrin
