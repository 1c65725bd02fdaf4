#include "core/ConjuntoArquivos.h"

#include "core/ArquivoTexto.h"
#include "core/ArquivosDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tavrin {

namespace {

// A hidden name of the set's own: ".<nome>.<conjunto>.parcial" or
// ".<nome>.<conjunto>.anterior". Sets written to the same folder (the
// interchange files and a SIAI or SAGRES run, say) thus never take each
// other's hidden files for leftovers of their own.
QString oculto(const QString& pasta, const QString& conjunto, const QString& nome, QStringView sufixo)
{
    return QDir(pasta).filePath(u'.' + nome + u'.' + conjunto + sufixo.toString());
}

QString anteriorDe(const QString& pasta, const QString& conjunto, const QString& nome)
{
    return oculto(pasta, conjunto, nome, u".anterior");
}

// How the mark names a file the set brings new (no older file to put back).
constexpr QStringView kNovo = u"\tnovo";
// The line a mark carries when the folder, before its set started the
// renames, already mixed two runs (an earlier cut run whose files could not
// all be put back): putting this set's older files back leaves it mixed.
constexpr QStringView kMisturada = u"\tmisturada";

// Puts back the file a mark's line names as it was before its set started
// the renames: its older file, or no file when the set brought it new. False
// when it cannot be: the rename or the removal failed, the older file is
// gone (or the mark, left by an older version of the program, never said
// whether there was one), or the line says the folder was already mixed.
bool voltarAnterior(const QString& pasta, const QString& conjunto, QString linha)
{
    if (linha == kMisturada)
        return false;
    const bool novo = linha.endsWith(kNovo);
    if (novo)
        linha.chop(kNovo.size());
    const QString anterior = anteriorDe(pasta, conjunto, linha);
    const QString final = QDir(pasta).filePath(linha);
    if (QFileInfo::exists(anterior))
        return renomearPorCima(anterior, final);
    if (novo)
        return !QFileInfo(final).isFile() || QFile::remove(final);
    return false;
}

FalhaArquivo falhaGravar(const QString& arquivo)
{
    return FalhaArquivo(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

} // namespace

ConjuntoArquivos::ConjuntoArquivos(QString pasta, QString conjunto)
    : pasta_(std::move(pasta)), conjunto_(std::move(conjunto)), marca_(pasta_, conjunto_)
{
    if (marca_.interrompido()) {
        interrompido_ = true;
        bool inteiro = true;
        for (const QString& nome : marca_.arquivos())
            inteiro = voltarAnterior(pasta_, conjunto_, nome) && inteiro;
        // A set that could not be put back whole keeps the mark: the folder
        // still mixes two runs, and the import refuses it until a run of
        // this set concludes.
        if (inteiro)
            marca_.concluirTroca();
        else
            misturada_ = true;
    }
    marca_.removerSobras({u".*."_s + conjunto_ + u".parcial"_s, u".*."_s + conjunto_ + u".anterior"_s});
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
    arquivos_.push_back({final, oculto(pasta_, conjunto_, nome, u".parcial"), anteriorDe(pasta_, conjunto_, nome)});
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
    if (misturada_)
        linhas << kMisturada.toString();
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
                voltarAnterior(pasta_, conjunto_, QFileInfo(linhas[static_cast<qsizetype>(j)]).fileName());
            if (!misturada_)
                marca_.concluirTroca();
            trocando_ = false;
            descartar();
            throw falhaGravar(escritos[i].final);
        }
        if (aposPasso)
            aposPasso(static_cast<int>(i) + 1);
    }
    marca_.concluirTroca();
    misturada_ = false;
    trocando_ = false;
    concluido_ = true;
    descartar();
    return finais;
}

} // namespace tavrin
