#include "AnoGeradoSagres.h"

#include "GeradorAno.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace tavrin::test {

db::Database& anoGeradoSagres(int ano)
{
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, std::unique_ptr<db::Database>>> anos;
    auto& [pasta, banco] = anos[ano];
    if (!banco) {
        pasta = std::make_unique<QTemporaryDir>();
        banco = std::make_unique<db::Database>();
        CriarBancoAno(*banco, pasta->filePath(QStringLiteral("ano%1.fdb").arg(ano)), ano);
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(1);
        p.ano = ano;
        gerador::gerarAno(*banco, p);
    }
    return *banco;
}

PastaArquivosTeste::PastaArquivosTeste(const QString& nome)
{
    const QString raiz = qEnvironmentVariable("TAVRIN_ARQUIVOS_TESTE");
    if (raiz.isEmpty()) {
        temporaria_ = std::make_unique<QTemporaryDir>();
        caminho_ = temporaria_->path();
        return;
    }
    caminho_ = raiz + QStringLiteral("/sagres/") + nome;
    QDir(caminho_).removeRecursively();
    QDir().mkpath(caminho_);
}

PastaArquivosTeste::~PastaArquivosTeste() = default;

QStringList PastaArquivosTeste::nomes() const
{
    return QDir(caminho_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace tavrin::test
