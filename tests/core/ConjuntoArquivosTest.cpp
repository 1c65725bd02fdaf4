#include "core/ConjuntoArquivos.h"

#include "core/ArquivoTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

const QStringList kNomes{u"A.txt"_s, u"B.txt"_s, u"C.txt"_s, u"D.txt"_s};

// A folder holding an earlier set (A, B and C with "velho"; D is new to the
// set written next) and whatever else a case puts in it.
struct PastaConjunto {
    QTemporaryDir dir;
    PastaConjunto()
    {
        for (int n = 0; n < 3; ++n)
            gravar(kNomes[n], "velho\r\n");
    }
    QString caminho(const QString& nome) const { return dir.filePath(nome); }
    void gravar(const QString& nome, const QByteArray& bytes) const
    {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Each name's bytes ("-" when it is no file).
    QStringList conteudos() const
    {
        QStringList r;
        for (const QString& nome : kNomes) {
            QFile f(caminho(nome));
            r << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : u"-"_s);
        }
        return r;
    }
    QStringList ocultos() const { return QDir(dir.path()).entryList({u".*"_s}, QDir::Files | QDir::Hidden); }
    // Writes the four files with "novo" under the set's temporary names.
    static void escrever(ConjuntoArquivos& conjunto)
    {
        for (const QString& nome : kNomes) {
            ArquivoTexto a(conjunto.temporario(nome), Codificacao::Windows1252);
            a.escreverLinha(u"novo");
            a.concluir();
        }
    }
};

const QStringList kAntes{u"velho\r\n"_s, u"velho\r\n"_s, u"velho\r\n"_s, u"-"_s};
const QStringList kDepois(4, u"novo\r\n"_s);

// A rename that fails halfway (the name taken by a folder) puts back every
// file the set had already renamed: the folder holds the earlier set, as it
// was, and nothing hidden.
TEST(ConjuntoArquivos, ARenameFailingHalfwayPutsTheEarlierSetBack)
{
    for (int ocupado = 0; ocupado < 4; ++ocupado) {
        SCOPED_TRACE(ocupado);
        PastaConjunto pasta;
        const QString nome = kNomes[ocupado];
        ASSERT_TRUE(QFile::remove(pasta.caminho(nome)) || ocupado == 3);
        ASSERT_TRUE(QDir().mkpath(pasta.caminho(nome + u"/ocupado"_s)));
        QStringList esperado = kAntes;
        esperado[ocupado] = u"-"_s;
        {
            ConjuntoArquivos conjunto(pasta.dir.path(), u"TESTE"_s);
            PastaConjunto::escrever(conjunto);
            try {
                conjunto.concluir();
                ADD_FAILURE() << "concluded over a folder";
            } catch (const FalhaArquivo& f) {
                EXPECT_EQ(f.motivo(), u"Não foi possível gravar o arquivo %1."_s.arg(pasta.caminho(nome)));
            }
        }
        EXPECT_EQ(pasta.conteudos(), esperado);
        EXPECT_TRUE(pasta.ocultos().isEmpty()) << pasta.ocultos().join(u' ').toStdString();
        EXPECT_TRUE(QFileInfo::exists(pasta.caminho(nome + u"/ocupado"_s)));
    }
}

// A run stopped at each point of its work, killed or by an exception: while
// writing (-1), with the mark written (0), after each rename (1..4). Stopped
// before the mark, the folder holds the earlier set; past it, the next set in
// the folder says the run was cut, puts the earlier set back whole and
// removes every hidden leftover; then it writes its own whole.
void pararEm(const PastaConjunto& pasta, int passo)
{
    struct Parada {};
    ConjuntoArquivos conjunto(pasta.dir.path(), u"TESTE"_s);
    PastaConjunto::escrever(conjunto);
    if (passo < 0)
        throw Parada{};
    conjunto.aposPasso = [passo](int p) {
        if (p == passo)
            throw Parada{};
    };
    conjunto.concluir();
}

// A run killed (SIGKILL, in a child process) right after step `passo`.
void cortarEm(const PastaConjunto& pasta, int passo)
{
    const pid_t filho = ::fork();
    if (filho == 0) {
        try {
            pararEm(pasta, passo);
        } catch (...) {
            ::raise(SIGKILL);
        }
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
}

TEST(ConjuntoArquivos, ARunStoppedAtEachPointLeavesOneWholeSetToTheNext)
{
    for (const bool morto : {true, false}) {
        for (int passo = -1; passo <= 4; ++passo) {
            SCOPED_TRACE(u"%1 em %2"_s.arg(morto ? u"morto"_s : u"exceção"_s).arg(passo).toStdString());
            PastaConjunto pasta;
            if (morto) {
                cortarEm(pasta, passo);
                if (testing::Test::HasFatalFailure())
                    return;
            } else {
                EXPECT_ANY_THROW(pararEm(pasta, passo));
            }
            const bool marcado = pasta.ocultos().contains(u".CONJUNTO-TESTE.em-andamento"_s);
            EXPECT_EQ(marcado, passo >= 0);
            if (passo < 0)
                EXPECT_EQ(pasta.conteudos(), kAntes);

            ConjuntoArquivos seguinte(pasta.dir.path(), u"TESTE"_s);
            EXPECT_EQ(seguinte.interrompido(), passo >= 0);
            EXPECT_EQ(pasta.conteudos(), kAntes);
            EXPECT_TRUE(pasta.ocultos().isEmpty()) << pasta.ocultos().join(u' ').toStdString();
            PastaConjunto::escrever(seguinte);
            EXPECT_EQ(seguinte.concluir().size(), 4);
            EXPECT_EQ(pasta.conteudos(), kDepois);
            EXPECT_TRUE(pasta.ocultos().isEmpty());
        }
    }
}

// Only the files the run wrote take their place: a name given a temporary but
// never written keeps its earlier file; a set never concluded leaves nothing.
TEST(ConjuntoArquivos, OnlyWrittenFilesTakeTheirPlace)
{
    PastaConjunto pasta;
    {
        ConjuntoArquivos conjunto(pasta.dir.path(), u"TESTE"_s);
        PastaConjunto::escrever(conjunto);
    }
    EXPECT_EQ(pasta.conteudos(), kAntes);
    EXPECT_TRUE(pasta.ocultos().isEmpty());

    ConjuntoArquivos conjunto(pasta.dir.path(), u"TESTE"_s);
    conjunto.temporario(kNomes[0]);
    ArquivoTexto b(conjunto.temporario(kNomes[1]), Codificacao::Windows1252);
    b.escreverLinha(u"novo");
    b.concluir();
    EXPECT_EQ(conjunto.concluir(), QStringList{pasta.caminho(kNomes[1])});
    EXPECT_EQ(pasta.conteudos(), QStringList({u"velho\r\n"_s, u"novo\r\n"_s, u"velho\r\n"_s, u"-"_s}));
    EXPECT_TRUE(pasta.ocultos().isEmpty());
}

// A mark left by an earlier version of the program names the files without
// saying which were new nor where their older files are: the next set says
// the run was cut, takes no file away and keeps the mark (the folder may
// still mix two runs) until a set of its own concludes.
TEST(ConjuntoArquivos, AnOlderMarkTakesNoFileAwayAndStaysUntilASetConcludes)
{
    PastaConjunto pasta;
    pasta.gravar(kNomes[3], "novo\r\n");
    pasta.gravar(u".CONJUNTO-TESTE.em-andamento"_s, "A.txt\r\nD.txt\r\n");
    ConjuntoArquivos seguinte(pasta.dir.path(), u"TESTE"_s);
    EXPECT_TRUE(seguinte.interrompido());
    EXPECT_EQ(pasta.conteudos(), QStringList({u"velho\r\n"_s, u"velho\r\n"_s, u"velho\r\n"_s, u"novo\r\n"_s}));
    EXPECT_EQ(pasta.ocultos(), QStringList{u".CONJUNTO-TESTE.em-andamento"_s});
    PastaConjunto::escrever(seguinte);
    seguinte.concluir();
    EXPECT_EQ(pasta.conteudos(), kDepois);
    EXPECT_TRUE(pasta.ocultos().isEmpty());
}

// Two sets in one folder: a set cut during its renames (killed), then another
// set written whole there, then the first set again. The other set neither
// removes nor puts back the first one's hidden files, so the first set's
// next run puts its older files back whole; a cut of that run, too, leaves
// its mark for the run after it.
TEST(ConjuntoArquivos, AnotherSetInTheFolderLeavesTheCutSetsFilesAlone)
{
    PastaConjunto pasta;
    pasta.gravar(u"OUTRO.txt"_s, "outro velho\r\n");
    const auto cortar = [&pasta](int passo) { cortarEm(pasta, passo); };
    cortar(2);
    ASSERT_NE(pasta.conteudos(), kAntes); // A and B new, C and D not
    const QStringList deixados = pasta.ocultos();
    {
        ConjuntoArquivos outro(pasta.dir.path(), u"OUTRO"_s);
        EXPECT_FALSE(outro.interrompido());
        ArquivoTexto a(outro.temporario(u"OUTRO.txt"_s), Codificacao::Windows1252);
        a.escreverLinha(u"outro novo");
        a.concluir();
        outro.concluir();
    }
    EXPECT_EQ(pasta.ocultos(), deixados);

    cortar(1); // the next run of the first set is cut too
    {
        ConjuntoArquivos seguinte(pasta.dir.path(), u"TESTE"_s);
        EXPECT_TRUE(seguinte.interrompido());
        EXPECT_EQ(pasta.conteudos(), kAntes);
        EXPECT_TRUE(pasta.ocultos().isEmpty()) << pasta.ocultos().join(u' ').toStdString();
    }
    QFile outro(pasta.caminho(u"OUTRO.txt"_s));
    ASSERT_TRUE(outro.open(QIODevice::ReadOnly));
    EXPECT_EQ(outro.readAll(), "outro novo\r\n");
}

// A cut set whose older file is gone (removed by hand, or by an older
// version of the program) cannot be put back whole: every other file still
// goes back, and its mark stays, through another cut run too, so the folder
// is never taken for one set until a run of the set concludes.
TEST(ConjuntoArquivos, ASetThatCannotBePutBackKeepsItsMarkUntilARunConcludes)
{
    PastaConjunto pasta;
    const QString marca = u".CONJUNTO-TESTE.em-andamento"_s;
    cortarEm(pasta, 2);
    // The first file's older copy is gone.
    ASSERT_TRUE(QFile::remove(pasta.caminho(u".A.txt.TESTE.anterior"_s)));
    {
        ConjuntoArquivos seguinte(pasta.dir.path(), u"TESTE"_s);
        EXPECT_TRUE(seguinte.interrompido());
    }
    EXPECT_EQ(pasta.conteudos(), (QStringList{u"novo\r\n"_s, u"velho\r\n"_s, u"velho\r\n"_s, u"-"_s}));
    EXPECT_EQ(pasta.ocultos(), QStringList{marca});
    cortarEm(pasta, 1);
    {
        ConjuntoArquivos seguinte(pasta.dir.path(), u"TESTE"_s);
        EXPECT_TRUE(seguinte.interrompido());
    }
    EXPECT_EQ(pasta.ocultos(), QStringList{marca});
    ConjuntoArquivos inteiro(pasta.dir.path(), u"TESTE"_s);
    PastaConjunto::escrever(inteiro);
    inteiro.concluir();
    EXPECT_EQ(pasta.conteudos(), kDepois);
    EXPECT_TRUE(pasta.ocultos().isEmpty());
}

} // namespace
