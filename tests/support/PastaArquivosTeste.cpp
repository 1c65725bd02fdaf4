#include "PastaArquivosTeste.h"

#include <QDir>
#include <QTemporaryDir>

namespace tavrin::test {

PastaArquivosTeste::PastaArquivosTeste(const QString& area, const QString& nome)
{
    const QString raiz = qEnvironmentVariable("TAVRIN_ARQUIVOS_TESTE");
    if (raiz.isEmpty()) {
        temporaria_ = std::make_unique<QTemporaryDir>();
        caminho_ = temporaria_->path();
        return;
    }
    caminho_ = QDir(raiz).filePath(area + u'/' + nome);
    QDir(caminho_).removeRecursively();
    QDir().mkpath(caminho_);
}

PastaArquivosTeste::~PastaArquivosTeste() = default;

QStringList PastaArquivosTeste::nomes() const
{
    return QDir(caminho_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace tavrin::test
