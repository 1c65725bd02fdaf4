// The export of a competência over the small generated year, with the edge
// rows the file format must carry (a two-line history, an accented text, a
// "|" inside a field, amounts with one and no decimals, a negative amount,
// nulls).
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "PastaArquivosTeste.h"
#include "core/ArquivoTexto.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class ExportacaoIntercambio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        banco_ = std::make_unique<db::Database>();
        test::abrirAnoGerado(*banco_, pasta_->filePath(u"ano-intercambio.fdb"_s),
                             gerador::ParametrosGeracao::pequeno(1));
        banco_->execute(u"insert into TBRECIBO (CPFCNPJ, HISTORICO, VALOR, VLISS, VLIRRF) values "
                        u"('00000000000191', :h, 1234.5, -0.5, 12)"_s,
                        {{u"h"_s, u"São João\r\nparcela|2"_s}});
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }

    static QStringList exportar(const QString& pasta, bool incorporacao, int* passos = nullptr)
    {
        QStringList log;
        const int n = exportarCompetencia(*banco_, {pasta, u"032021"_s, u"201001"_s, incorporacao},
                                          {[&](const QString& l) { log << l; }, {}});
        if (passos)
            *passos = n;
        return log;
    }
    static std::vector<QStringList> linhas(const QString& arquivo, QStringView tabela)
    {
        std::vector<QStringList> r;
        const QByteArray bytes = conteudo(arquivo);
        for (const QByteArray& l : bytes.split('\n'))
            if (!l.isEmpty())
                r.push_back(lerLinhaIntercambio(tabelaIntercambio(tabela), textoWindows1252(l)));
        return r;
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline std::unique_ptr<db::Database> banco_;
};

TEST_F(ExportacaoIntercambio, WritesTheThirtyOneFilesWithTheirRecords)
{
    test::PastaArquivosTeste pasta(u"interchange"_s, u"competencia"_s);
    int passos = 0;
    const QStringList log = exportar(pasta.caminho(), false, &passos);
    EXPECT_EQ(passos, 11);
    const QStringList nomes = QDir(pasta.caminho()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(nomes.size(), 31) << nomes.join(u' ').toStdString();
    int linhasTotais = 0;
    for (const TabelaIntercambio& t : tabelasIntercambio()) {
        const QString nome = u"201001"_s + t.nome + u"032021.txt"_s;
        ASSERT_TRUE(nomes.contains(nome)) << nome.toStdString();
        const QByteArray bytes = conteudo(pasta.arquivo(nome));
        for (const QByteArray& l : bytes.split('\n')) {
            if (l.isEmpty())
                continue;
            ++linhasTotais;
            EXPECT_TRUE(l.endsWith("|\r")) << nome.toStdString();
            EXPECT_EQ(l.count('|'), static_cast<qsizetype>(t.campos.size())) << nome.toStdString();
            EXPECT_EQ(l.count('\r'), 1) << nome.toStdString();
        }
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("|\r\n")) << nome.toStdString();
    }
    EXPECT_GT(linhasTotais, 50);
    // Byte for byte the files kept beside the test (TAVRIN_GRAVAR_ESPERADO=1 rewrites them after a deliberate
    // change of the format or of the generator).
    const QDir esperado(QStringLiteral(TAVRIN_ESPERADO_INTERCAMBIO));
    const bool gravar = qEnvironmentVariableIntValue("TAVRIN_GRAVAR_ESPERADO") == 1;
    for (const QString& nome : nomes) {
        if (gravar) {
            QFile f(esperado.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo(pasta.arquivo(nome)));
        }
        EXPECT_EQ(conteudo(pasta.arquivo(nome)), conteudo(esperado.filePath(nome))) << nome.toStdString();
    }
    // The month's commitments are there, numbered on seven digits.
    const auto empenhos = linhas(pasta.arquivo(u"201001EMPENHO032021.txt"_s), u"EMPENHO");
    ASSERT_FALSE(empenhos.empty());
    for (const QStringList& e : empenhos) {
        EXPECT_EQ(e[0].size(), 7);
        EXPECT_EQ(e[26], u"032021"_s);
    }

    // The edge row: one line, Windows-1252, separators replaced, amounts.
    const QByteArray recibo = conteudo(pasta.arquivo(u"201001RECIBO032021.txt"_s));
    EXPECT_TRUE(
        recibo.contains(QByteArray("00000000000191|S\xE3o Jo\xE3o parcela 2|1234,50|-0,50|12,00|0,00|0,00|0,00|\r\n")))
        << recibo.toStdString();

    // The log: a title block, one line per reported file, in order.
    EXPECT_EQ(log.mid(0, 5),
              (QStringList{QString(32, u'_'), {}, u"       EXPORTANDO DECRETOS      "_s, QString(32, u'_'), {}}));
    EXPECT_EQ(log[5], u"O arquivo "_s + QDir::toNativeSeparators(pasta.caminho()) +
                          u"\\201001DECRETO032021.txt foi gerado com sucesso!"_s);
    EXPECT_EQ(log.filter(u"foi gerado com sucesso!"_s).size(), 30); // ADITIVOLICITACAO is not reported
}

TEST_F(ExportacaoIntercambio, IncorporationTakesEveryRowUpToTheCompetencia)
{
    QTemporaryDir normal, incorporacao;
    exportar(normal.path(), false);
    exportar(incorporacao.path(), true);
    const auto n = [&](const QTemporaryDir& d, QStringView t) {
        return linhas(d.filePath(u"201001"_s + t.toString() + u"032021.txt"_s), t);
    };
    const auto empenhos = n(incorporacao, u"EMPENHO");
    EXPECT_GT(empenhos.size(), n(normal, u"EMPENHO").size());
    for (const QStringList& e : empenhos) {
        EXPECT_LE(e[26].left(2), u"03"_s);
        EXPECT_EQ(e[17], QString()); // the procurement's number and type go empty
        EXPECT_EQ(e[18], QString());
    }
    for (const QStringList& c : n(incorporacao, u"CAIXA")) {
        EXPECT_NE(c[22].left(2), u"00"_s);
        EXPECT_LE(c[22].left(2), u"03"_s);
    }
    // No procurement of the year has month "000000" or before.
    EXPECT_TRUE(n(incorporacao, u"LICITACAO").empty());
    EXPECT_TRUE(n(incorporacao, u"FORNECLICITACAO").empty());
    // The tables carried whole are the same with or without the option.
    for (QStringView t : {u"ADITIVOLICITACAO", u"DIVIDACONSOLIDADA", u"RECIBO", u"FONTE_CONTA", u"RECEITA_CONTA"})
        EXPECT_EQ(n(incorporacao, t), n(normal, t)) << t.toString().toStdString();
    EXPECT_EQ(n(incorporacao, u"RECIBO").size(),
              static_cast<std::size_t>(banco_->value(u"select count(*) from TBRECIBO"_s).asInteger()));
}

TEST_F(ExportacaoIntercambio, FailedRunKeepsThePreviousFilesWhole)
{
    QTemporaryDir pasta;
    exportar(pasta.path(), false);
    QDir dir(pasta.path());
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(nomes.size(), 31);
    std::map<QString, QByteArray> antes;
    for (const QString& n : nomes)
        antes[n] = conteudo(dir.filePath(n));
    // The twentieth file created (LIQUIDACAO) cannot be created.
    const QString bloqueio = u".201001LIQUIDACAO032021.txt.parcial"_s;
    ASSERT_TRUE(dir.mkdir(bloqueio));
    EXPECT_THROW(exportar(pasta.path(), true), FalhaArquivo);
    dir.rmdir(bloqueio);
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), nomes);
    for (const QString& n : nomes)
        EXPECT_EQ(conteudo(dir.filePath(n)), antes[n]) << n.toStdString();
}

TEST_F(ExportacaoIntercambio, MissingFolderLogsEveryStepAndWritesNothing)
{
    int passos = -1;
    const QStringList log = exportar(u"/nao/existe/pasta"_s, false, &passos);
    EXPECT_EQ(passos, 0);
    EXPECT_EQ(log.count(kPastaInvalida), 11);
    for (const PassoExportacao& p : passosExportacao())
        EXPECT_EQ(log.count(p.erro), 1) << p.erro.toStdString();
    const qsizetype i = log.indexOf(kPastaInvalida);
    EXPECT_EQ(log.mid(i, 4), (QStringList{kPastaInvalida, {}, passosExportacao()[0].erro, {}}));
    EXPECT_TRUE(log.filter(u"foi gerado"_s).isEmpty());
}

} // namespace
