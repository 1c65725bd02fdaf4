#pragma once
// The folder a test writes its files into: TAVRIN_ARQUIVOS_TESTE/<area>/<nome>
// when that variable is set (emptied first, kept afterwards for inspection),
// a temporary one otherwise.
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace tavrin::test {

class PastaArquivosTeste {
public:
    PastaArquivosTeste(const QString& area, const QString& nome);
    ~PastaArquivosTeste();
    const QString& caminho() const { return caminho_; }
    const QString& path() const { return caminho_; }
    QString arquivo(const QString& nome) const { return caminho_ + u'/' + nome; }
    QStringList nomes() const;

private:
    std::unique_ptr<QTemporaryDir> temporaria_;
    QString caminho_;
};

} // namespace tavrin::test
