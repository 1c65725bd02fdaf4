#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tavrin::test {

TempProgramFolder::TempProgramFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary program folder");
    QDir(dir_.path()).mkpath(QStringLiteral("Config"));
    QDir(dir_.path()).mkpath(QStringLiteral("Backup"));
    previous_ = ctx().PastaPrograma;
    ctx().PastaPrograma = path();
}

TempProgramFolder::~TempProgramFolder()
{
    ctx().PastaPrograma = previous_;
}

QString TempProgramFolder::write(const QString& relativo, const QByteArray& contents) const
{
    const QString p = file(relativo);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + p.toStdString());
    f.write(contents);
    return p;
}

QString sourceDir()
{
    const QByteArray env = qgetenv("TAVRIN_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(TAVRIN_SOURCE_DIR_DEFAULT);
}

} // namespace tavrin::test
