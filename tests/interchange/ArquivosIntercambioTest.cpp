#include "interchange/ArquivosIntercambio.h"
#include "ScriptedInteraction.h"
#include "core/MarcaConjunto.h"

#include "core/ArquivoTexto.h"
#include "core/Currency.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <set>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;
using tavrin::kMsgConjuntoInterrompido;
using tavrin::test::ScriptedInteraction;

namespace {

using T = TipoCampoIntercambio;

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(ArquivosIntercambio, SetOfThirtyOneTablesWithTheirFieldCounts)
{
    const std::vector<std::pair<const char16_t*, int>> esperado = {{u"DECRETO", 20},
                                                                   {u"ORGAO", 11},
                                                                   {u"PROGRAMA", 7},
                                                                   {u"ACAO", 8},
                                                                   {u"LEI", 8},
                                                                   {u"LOADESPESA", 21},
                                                                   {u"REMANEJAMENTO", 16},
                                                                   {u"LICITACAO", 12},
                                                                   {u"FORNECLICITACAO", 7},
                                                                   {u"ADITIVOLICITACAO", 9},
                                                                   {u"DIVIDACONSOLIDADA", 18},
                                                                   {u"OBRAS", 21},
                                                                   {u"BENS", 13},
                                                                   {u"FORNECEDOR", 27},
                                                                   {u"RECIBO", 8},
                                                                   {u"TIPO_SERVICO", 4},
                                                                   {u"EMPENHO", 37},
                                                                   {u"ESTORNOEMP", 13},
                                                                   {u"GRUPOFOLHA", 4},
                                                                   {u"LIQUIDACAO", 17},
                                                                   {u"ESTORNOLIQUIDACAO", 11},
                                                                   {u"RESTOSAPG", 35},
                                                                   {u"LIQUIDACAORP", 15},
                                                                   {u"CANCELRESTOS", 11},
                                                                   {u"CONTABIL", 10},
                                                                   {u"CONTABILRPPS", 10},
                                                                   {u"PCONTAS", 30},
                                                                   {u"FONTE_CONTA", 3},
                                                                   {u"RECEITA_CONTA", 4},
                                                                   {u"CAIXA", 45},
                                                                   {u"CONCILIACAO", 12}};
    ASSERT_EQ(tabelasIntercambio().size(), esperado.size());
    std::set<QString> nomes;
    for (const auto& [nome, campos] : esperado) {
        const TabelaIntercambio& t = tabelaIntercambio(QStringView(nome));
        EXPECT_EQ(static_cast<int>(t.campos.size()), campos) << t.nome.toStdString();
        nomes.insert(t.nome);
    }
    EXPECT_EQ(nomes.size(), esperado.size());
    EXPECT_THROW(tabelaIntercambio(u"NADA"), std::out_of_range);

    // A few kinds that shift every reader when they are wrong.
    const TabelaIntercambio& empenho = tabelaIntercambio(u"EMPENHO");
    EXPECT_STREQ(empenho.campos[0].nome, "NEMP");
    EXPECT_EQ(empenho.campos[0].digitos, 7);
    EXPECT_EQ(empenho.campos[15].tipo, T::Valor);
    EXPECT_STREQ(empenho.campos[36].nome, "DETALHE_FT");
    const TabelaIntercambio& caixa = tabelaIntercambio(u"CAIXA");
    EXPECT_EQ(caixa.campos[20].digitos, 2);
    EXPECT_EQ(caixa.campos[6].tipo, T::Data);
    EXPECT_EQ(nomeArquivoIntercambio(u"01"_s, u"EMPENHO", u"032021"_s), u"01EMPENHO032021.txt"_s);
}

// Field kinds, and the same texts whatever the process locale says.
TEST(ArquivosIntercambio, FieldKindsAreFixedWhateverTheLocale)
{
    struct Caso {
        db::Value valor;
        CampoIntercambio campo;
        QString texto;
    };
    const std::vector<Caso> casos = {
        {Currency::fromCents(123450), {"V", T::Valor}, u"1234,50"_s},
        {Currency::fromCents(-50), {"V", T::Valor}, u"-0,50"_s},
        {Currency::fromRaw(-49), {"V", T::Valor}, u"0,00"_s},
        {Currency::fromRaw(12250), {"V", T::Valor}, u"1,23"_s},
        {Currency::fromRaw(-12250), {"V", T::Valor}, u"-1,23"_s},
        {Currency::fromUnits(1234567), {"V", T::Valor}, u"1234567,00"_s},
        {db::Value(), {"V", T::Valor}, u"0,00"_s},
        {123, {"NEMP", T::Inteiro, 7}, u"0000123"_s},
        {12345678, {"NEMP", T::Inteiro, 7}, u"12345678"_s},
        {-12, {"N", T::Inteiro, 4}, u"-0012"_s},
        {-12, {"N", T::Inteiro}, u"-12"_s},
        {db::Value(), {"N", T::Inteiro, 7}, u""_s},
        {QDate(2021, 3, 5), {"D", T::Data}, u"05/03/2021"_s},
        {db::Value(), {"D", T::Data}, u""_s},
        {db::Value(), {"T", T::Texto}, u""_s},
        {u"A\r\nB"_s, {"HISTORICO", T::Texto}, u"A B"_s},
        {u"A\nB"_s, {"HISTORICO", T::Texto}, u"A B"_s},
        {u"X|Y"_s, {"DESCRICAO", T::Texto}, u"X Y"_s},
        {u"São João  "_s, {"DESCRICAO", T::Texto}, u"São João  "_s},
    };
    std::string ausentes;
    for (const char* local : {"C", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        // A locale the machine lacks leaves the process in the one before:
        // its cases would prove nothing.
        if (!std::setlocale(LC_ALL, local)) {
            ausentes += std::string(" ") + local;
            continue;
        }
        for (const Caso& c : casos)
            EXPECT_EQ(formatarCampoIntercambio(c.valor, c.campo), c.texto) << local << " " << c.texto.toStdString();
    }
    std::setlocale(LC_ALL, "C");
    if (!ausentes.empty())
        GTEST_SKIP() << "locale ausente nesta máquina:" << ausentes;
}

TEST(ArquivosIntercambio, LineHasOneBarPerFieldAndRefusesAnotherCount)
{
    const TabelaIntercambio& t = tabelaIntercambio(u"FONTE_CONTA");
    const QString linha = linhaIntercambio(t, {7, u"1|00"_s, db::Value()});
    EXPECT_EQ(linha, u"00007|1 00||"_s);
    EXPECT_THROW(linhaIntercambio(t, {7}), std::invalid_argument);

    EXPECT_EQ(lerLinhaIntercambio(t, u"00007|100|S|\r\n"), (QStringList{u"00007"_s, u"100"_s, u"S"_s}));
    EXPECT_EQ(lerLinhaIntercambio(t, u"00007||S|\n"), (QStringList{u"00007"_s, u""_s, u"S"_s}));
    EXPECT_THROW(lerLinhaIntercambio(t, u"00007|100|"), std::runtime_error);
    EXPECT_THROW(lerLinhaIntercambio(t, u"00007|100|S|X|"), std::runtime_error);
}

TEST(ArquivosIntercambio, LerCampoStopsAtTheEndOfTheLine)
{
    LeitorLinhaIntercambio a(u"A||C|");
    EXPECT_EQ(a.lerCampo(), u"A"_s);
    EXPECT_EQ(a.lerCampo(), u""_s);
    EXPECT_EQ(a.lerCampo(), u"C"_s);
    EXPECT_TRUE(a.fim());
    EXPECT_EQ(a.lerCampo(), u""_s);

    LeitorLinhaIntercambio b(u"A|B");
    EXPECT_EQ(b.lerCampo(), u"A"_s);
    EXPECT_EQ(b.lerCampo(), u"B"_s);
    EXPECT_TRUE(b.fim());
    EXPECT_EQ(b.lerCampo(), u""_s);
    EXPECT_EQ(LeitorLinhaIntercambio::contarCampos(u"A|B"), 2);
    EXPECT_EQ(LeitorLinhaIntercambio::contarCampos(u"A||C|"), 3);
}

TEST(ArquivosIntercambio, FilesAreWindows1252WithCrLf)
{
    QTemporaryDir pasta;
    ConjuntoArquivosIntercambio conjunto(pasta.path());
    const int i = conjunto.criar(u"01ACAO032021.txt"_s);
    conjunto.criar(u"01LEI032021.txt"_s);
    conjunto.escrever(i, u"São João|"_s);
    conjunto.concluir();
    EXPECT_EQ(lerBytes(pasta.filePath(u"01ACAO032021.txt"_s)), QByteArray("\x53\xE3\x6F\x20\x4A\x6F\xE3\x6F|\r\n"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"01LEI032021.txt"_s)));
    EXPECT_EQ(lerBytes(pasta.filePath(u"01LEI032021.txt"_s)), QByteArray());
}

// A failure while writing one file of the set leaves the previous set whole
// and no temporary behind.
TEST(ArquivosIntercambio, FailedSetLeavesThePreviousFilesUntouched)
{
    QTemporaryDir pasta;
    const auto gravar = [&](const QString& conteudo, int falhaEm) {
        ConjuntoArquivosIntercambio conjunto(pasta.path());
        for (int n = 0; n < 31; ++n) {
            const QString nome = u"01T%1032021.txt"_s.arg(n, 2, 10, QChar(u'0'));
            if (n == falhaEm) // a folder where the temporary goes makes its creation fail
                QDir(pasta.path()).mkdir(u"."_s + nome + u".INTERCAMBIO.parcial"_s);
            conjunto.escrever(conjunto.criar(nome), conteudo);
        }
        conjunto.concluir();
    };
    gravar(u"velho|"_s, -1);
    EXPECT_THROW(gravar(u"novo|"_s, 19), FalhaArquivo);
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(arquivos.size(), 31);
    for (const QString& nome : arquivos)
        EXPECT_EQ(lerBytes(pasta.filePath(nome)), QByteArray("velho|\r\n")) << nome.toStdString();
}

// A run killed while writing leaves the previous set whole and its own hidden
// temporaries, which the next run removes; a rename failing halfway puts the
// previous set back; a run killed during its renames is told by the next run
// in the folder before it writes its own.
TEST(ArquivosIntercambio, ARunCutShortIsToldOrCleanedByTheNextOne)
{
    QTemporaryDir pasta;
    const auto nome = [&](int n) { return pasta.filePath(u"01T%1032021.txt"_s.arg(n, 2, 10, QChar(u'0'))); };
    const auto escreverTodos = [&](ConjuntoArquivosIntercambio& conjunto, const QString& conteudo) {
        for (int n = 0; n < 3; ++n)
            conjunto.escrever(conjunto.criar(QFileInfo(nome(n)).fileName()), conteudo);
    };
    const auto gravar = [&](const QString& conteudo) {
        ConjuntoArquivosIntercambio conjunto(pasta.path());
        escreverTodos(conjunto, conteudo);
        conjunto.concluir();
    };
    const auto ocultos = [&] { return QDir(pasta.path()).entryList({u".*"_s}, QDir::Files | QDir::Hidden); };
    const auto conteudos = [&] {
        QList<QByteArray> r;
        for (int n = 0; n < 3; ++n)
            r << lerBytes(nome(n));
        return r;
    };
    ScriptedInteraction ui;
    gravar(u"velho|"_s);
    EXPECT_TRUE(ocultos().isEmpty());

    const pid_t filho = ::fork();
    if (filho == 0) {
        ConjuntoArquivosIntercambio conjunto(pasta.path());
        escreverTodos(conjunto, u"morto|"_s);
        ::raise(SIGKILL);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
    EXPECT_EQ(ocultos().size(), 3);
    EXPECT_EQ(conteudos(), QList<QByteArray>(3, "velho|\r\n"));

    // The second file's name taken by a folder: the renames stop after the
    // first, which is put back as it was; the killed run's temporaries went
    // as this one started.
    ASSERT_TRUE(QFile::remove(nome(1)));
    ASSERT_TRUE(QDir().mkpath(nome(1) + u"/ocupado"_s));
    EXPECT_THROW(gravar(u"novo|"_s), FalhaArquivo);
    EXPECT_TRUE(ocultos().isEmpty());
    EXPECT_EQ(conteudos(), QList<QByteArray>({"velho|\r\n", "", "velho|\r\n"}));
    EXPECT_TRUE(ui.messages().isEmpty());
    ASSERT_TRUE(QDir(nome(1)).removeRecursively());
    gravar(u"velho|"_s);

    // Killed after the second rename: the set's mark stays, and the next run
    // in the folder says so before it writes its own.
    const pid_t cortado = ::fork();
    if (cortado == 0) {
        ConjuntoArquivosIntercambio conjunto(pasta.path());
        escreverTodos(conjunto, u"morto|"_s);
        conjunto.aposPasso() = [](int passo) {
            if (passo == 2)
                ::raise(SIGKILL);
        };
        conjunto.concluir();
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(cortado, &estado, 0), cortado);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
    EXPECT_TRUE(ocultos().contains(u".CONJUNTO-INTERCAMBIO.em-andamento"_s));
    EXPECT_TRUE(ui.messages().isEmpty());

    gravar(u"novo|"_s);
    EXPECT_EQ(ui.messages(), QStringList{kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(pasta.path()))});
    EXPECT_TRUE(ocultos().isEmpty());
    EXPECT_EQ(conteudos(), QList<QByteArray>(3, "novo|\r\n"));
}

// The record of what an export wrote, read back: each file's line as
// written, and a record damaged or cut refused with its line and why.
TEST(ArquivosIntercambio, TheRecordOfAnExportIsReadBackOrRefusedWhenDamaged)
{
    const QByteArray resumo(64, 'a');
    const QByteArray inteiro =
        "01ACAO032021.txt|2|40|" + resumo + "|\r\n01LEI032021.txt|0|0|" + resumo + "|\r\nFIM|2|\r\n";
    const auto lidos = lerConferencia(inteiro);
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(lidos[0].nome, u"01ACAO032021.txt"_s);
    EXPECT_EQ(lidos[0].linhas, 2);
    EXPECT_EQ(lidos[0].bytes, 40);
    EXPECT_EQ(lidos[1].resumo, resumo);
    EXPECT_EQ(textoConferencia(lidos), inteiro);

    const struct {
        const char* nome;
        QByteArray bytes;
        const char* motivo;
    } casos[] = {
        {"cut before FIM", inteiro.left(inteiro.indexOf("FIM")),
         "o registro termina sem a linha FIM: foi cortado depois da exportação"},
        {"empty", QByteArray(), "o registro termina sem a linha FIM: foi cortado depois da exportação"},
        {"FIM counting another number", QByteArray(inteiro).replace("FIM|2|", "FIM|3|"),
         "linha 3: a linha FIM conta 3 arquivos, o registro traz 2"},
        {"a line after FIM", inteiro + "01ORGAO032021.txt|1|10|" + resumo + "|\r\n",
         "linha 4: há linhas depois da linha FIM"},
        {"a line cut in the middle", QByteArray(inteiro).replace("01LEI032021.txt|0|0|" + resumo + "|", "01LEI032"),
         "linha 2: não é a linha de um arquivo (nome|linhas|bytes|SHA-256|)"},
        {"a digest cut short", QByteArray(inteiro).replace(resumo + "|\r\n01LEI", resumo.left(10) + "|\r\n01LEI"),
         "linha 1: não é a linha de um arquivo (nome|linhas|bytes|SHA-256|)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            lerConferencia(c.bytes);
            ADD_FAILURE() << "aceito";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.motivo));
        }
    }
}

} // namespace
