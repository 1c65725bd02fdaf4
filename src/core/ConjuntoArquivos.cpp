#include "core/ConjuntoArquivos.h"

#include "core/ArquivoTexto.h"
#include "core/ArquivosDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

QString oculto(const QString& pasta, const QString& nome, QStringView sufixo)
{
    return QDir(pasta).filePath(u'.' + nome + sufixo.toString());
}

QString anteriorDe(const QString& pasta, const QString& nome)
{
    return oculto(pasta, nome, u".anterior");
}

// How the mark names a file the set brings new (no older file to put back).
constexpr QStringView kNovo = u"\tnovo";

// Puts back the file a mark's line names as it was before its set started
// the renames: its older file, or no file when the set brought it new. A
// line without either (a mark an older version of the program left) leaves
// the file as it is.
void voltarAnterior(const QString& pasta, QString linha)
{
    const bool novo = linha.endsWith(kNovo);
    if (novo)
        linha.chop(kNovo.size());
    const QString anterior = anteriorDe(pasta, linha);
    const QString final = QDir(pasta).filePath(linha);
    if (QFileInfo::exists(anterior))
        renomearPorCima(anterior, final);
    else if (novo && QFileInfo(final).isFile())
        QFile::remove(final);
}

FalhaArquivo falhaGravar(const QString& arquivo)
{
    return FalhaArquivo(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

} // namespace

ConjuntoArquivos::ConjuntoArquivos(QString pasta, QString conjunto)
    : pasta_(std::move(pasta)), marca_(pasta_, std::move(conjunto))
{
    if (marca_.interrompido()) {
        interrompido_ = true;
        for (const QString& nome : marca_.arquivos())
            voltarAnterior(pasta_, nome);
        marca_.concluirTroca();
    }
    marca_.removerSobras({QStringLiteral(".*.parcial"), QStringLiteral(".*.anterior")});
}

ConjuntoArquivos::~ConjuntoArquivos()
{
    // Left mid-swap (an exception out of aposPasso): the mark and the older
    // files stay, as a kill there leaves them, for the next set to put back.
    if (!concluido_ && !trocando_)
        descartar();
}

QString ConjuntoArquivos::temporario(const QString& nome)
{
    const QString final = QDir(pasta_).filePath(nome);
    for (const Arquivo& a : arquivos_)
        if (a.final == final)
            return a.temporario;
    arquivos_.push_back({final, oculto(pasta_, nome, u".parcial"), anteriorDe(pasta_, nome)});
    return arquivos_.back().temporario;
}

QStringList ConjuntoArquivos::finais() const
{
    QStringList r;
    for (const Arquivo& a : arquivos_)
        r << a.final;
    return r;
}

void ConjuntoArquivos::descartar() const
{
    for (const Arquivo& a : arquivos_) {
        QFile::remove(a.temporario);
        QFile::remove(a.anterior);
    }
}

void ConjuntoArquivos::guardarAnteriores(const std::vector<Arquivo>& escritos) const
{
    for (const Arquivo& a : escritos) {
        QFile::remove(a.anterior);
        if (QFileInfo(a.final).isFile() && !guardarComOutroNome(a.final, a.anterior)) {
            descartar();
            throw falhaGravar(a.final);
        }
    }
}

QStringList ConjuntoArquivos::concluir()
{
    std::vector<Arquivo> escritos;
    QStringList finais;
    for (const Arquivo& a : arquivos_) {
        if (QFileInfo(a.temporario).isFile()) {
            escritos.push_back(a);
            finais << a.final;
        }
    }
    if (escritos.empty()) {
        concluido_ = true;
        return finais;
    }
    guardarAnteriores(escritos);
    QStringList linhas;
    for (const Arquivo& a : escritos)
        linhas << (QFileInfo::exists(a.anterior) ? a.final : a.final + kNovo.toString());
    if (!marca_.iniciarTroca(linhas)) {
        descartar();
        throw falhaGravar(marca_.arquivo());
    }
    trocando_ = true;
    if (aposPasso)
        aposPasso(0);
    for (std::size_t i = 0; i < escritos.size(); ++i) {
        if (!renomearPorCima(escritos[i].temporario, escritos[i].final)) {
            for (std::size_t j = 0; j < i; ++j)
                voltarAnterior(pasta_, QFileInfo(linhas[static_cast<qsizetype>(j)]).fileName());
            marca_.concluirTroca();
            trocando_ = false;
            descartar();
            throw falhaGravar(escritos[i].final);
        }
        if (aposPasso)
            aposPasso(static_cast<int>(i) + 1);
    }
    marca_.concluirTroca();
    trocando_ = false;
    concluido_ = true;
    descartar();
    return finais;
}

} // namespace tavrin
