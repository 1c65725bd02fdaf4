#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Backup.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ConferenciaImportacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

// The kept export of the small generated year's 032021, copied so that a
// case can spoil one file of it.
void copiarConjuntoEsperadoImportacao(const QString& destino)
{
    const QDir origem(QStringLiteral(TAVRIN_ESPERADO_INTERCAMBIO));
    for (const QString& nome : origem.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(origem.filePath(nome), QDir(destino).filePath(nome))) << nome.toStdString();
}

QString caminhoImportacao(const QString& pasta, const QString& tabela)
{
    return QDir(pasta).filePath(nomeArquivoIntercambio(u"201001"_s, tabela, u"032021"_s));
}

TEST(ImportacaoIntercambio, ReadersCoverEveryFileOnceInTheRunOrder)
{
    QStringList todas;
    for (const LeitorImportacao& l : leitoresImportacao())
        todas << l.arquivos;
    // EMPENHO is read twice: the number test first, the commitments later.
    EXPECT_EQ(todas.count(u"EMPENHO"_s), 2);
    todas.removeAll(u"EMPENHO"_s);
    todas << u"EMPENHO"_s;
    QStringList tabelas;
    for (const TabelaIntercambio& t : tabelasIntercambio())
        tabelas << t.nome;
    todas.sort();
    tabelas.sort();
    EXPECT_EQ(todas, tabelas);
    ASSERT_EQ(leitoresImportacao().size(), 12u);
    EXPECT_EQ(leitoresImportacao().back().erro,
              u"E R R O - Não foi possível importar as informações do Caixa/Financeiro!"_s);
}

TEST(ImportacaoIntercambio, PreflightRefusesSpoiledFilesBeforeAnythingIsDeleted)
{
    struct Caso {
        const char* nome;
        QString tabela;
        std::function<QByteArray(QByteArray)> estragar; // returns the new bytes; null removes the file
        int leitor;                                     // -1: the set is accepted
        int linha;
    };
    const auto primeiraLinhaCom = [](QByteArray b, const QByteArray& de, const QByteArray& para) {
        const qsizetype fim = b.indexOf("\r\n");
        const qsizetype pos = b.indexOf(de);
        EXPECT_TRUE(pos >= 0 && pos < fim);
        return b.replace(pos, de.size(), para);
    };
    const std::vector<Caso> casos = {
        {"as exported", u"CAIXA"_s, [](QByteArray b) { return b; }, -1, 0},
        {"EMPENHO absent", u"EMPENHO"_s, nullptr, 0, 0},
        {"GRUPOFOLHA absent", u"GRUPOFOLHA"_s, nullptr, -1, 0},
        {"DIVIDACONSOLIDADA absent", u"DIVIDACONSOLIDADA"_s, nullptr, -1, 0},
        {"CAIXA absent", u"CAIXA"_s, nullptr, 11, 0},
        {"| inside an EMPENHO field", u"EMPENHO"_s, [&](QByteArray b) { return primeiraLinhaCom(b, "|", "|x|"); }, 0,
         1},
        {"empty line in CAIXA", u"CAIXA"_s, [](QByteArray b) { return b.insert(b.indexOf("\r\n") + 2, "\r\n"); }, 11,
         2},
        {"CR-only line ends", u"LIQUIDACAO"_s, [](QByteArray b) { return b.replace("\r\n", "\r"); }, 6, 1},
        {"UTF-8 with an accent", u"FORNECEDOR"_s,
         [](QByteArray b) { return textoWindows1252(b).replace(u'|', u"ç|"_s).toUtf8(); }, 2, 1},
        {"LF line ends read", u"EMPENHO"_s, [](QByteArray b) { return b.replace("\r\n", "\n"); }, -1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        copiarConjuntoEsperadoImportacao(pasta.path());
        const QString caminho = caminhoImportacao(pasta.path(), c.tabela);
        if (c.estragar) {
            const QByteArray antes = test::bytesArquivoIntercambioTeste(caminho);
            ASSERT_FALSE(antes.isEmpty());
            test::gravarArquivoIntercambioTeste(caminho, c.estragar(antes));
        } else {
            ASSERT_TRUE(QFile::remove(caminho));
        }
        const auto falha = conferirArquivosImportacao(pasta.path(), u"201001"_s, u"032021"_s);
        if (c.leitor < 0) {
            EXPECT_FALSE(falha.has_value()) << (falha ? falha->motivo.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(falha.has_value());
        EXPECT_EQ(falha->leitor, c.leitor);
        EXPECT_EQ(falha->tabela, c.tabela);
        EXPECT_EQ(falha->linha, c.linha) << falha->motivo.toStdString();
    }
}

// The rows of the competência's tables, counted per month group, so that a
// deletion shows what it removed and what it left.
std::map<QString, qint64> contagensExclusaoCompetencia(db::Database& banco, const QString& comp)
{
    std::map<QString, qint64> r;
    for (const char* tabela :
         {"TBCONCILIACAO", "TBCAIXA", "TBCANCEL_RESTOS", "TBLIQUIDACAO_RP", "TBRESTOSAPG", "TBESTORNOLIQ",
          "TBLIQUIDACAO", "TBESTORNOEMP", "TBEMPENHO", "TBOBRA", "TBBENS", "TBLICITACAO", "TBFORNEC", "TBPCONTAS",
          "TBCONTABIL", "TBCONTABILRPPS", "TBREMANEJAMENTO", "TBDECRETO"}) {
        const QString t = QString::fromLatin1(tabela);
        const db::Params c = {{u"c"_s, comp}};
        r[t + u" comp"_s] = banco.value(u"select count(*) from %1 where MMAA = :c"_s.arg(t), c).asInteger();
        r[t + u" outros"_s] =
            banco.value(u"select count(*) from %1 where MMAA is distinct from :c"_s.arg(t), c).asInteger();
    }
    for (const char* tabela : {"TBADITIVOLICI", "TBRECIBO", "TBLOADESPESAS", "TBTPPAGO", "TBRECEITACONTA"})
        r[QString::fromLatin1(tabela)] =
            banco.value(u"select count(*) from %1"_s.arg(QString::fromLatin1(tabela))).asInteger();
    return r;
}

// The generated year's last competência with commitments: no later month
// holds a reversal or a payment of its rows, so the deletion can run.
QString ultimaCompetenciaExclusao(db::Database& banco)
{
    const QString anoMes = banco
                               .value(u"select max(substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2)) "
                                      u"from TBEMPENHO"_s)
                               .asString();
    return anoMes.mid(4, 2) + anoMes.left(4);
}

TEST(ImportacaoIntercambio, DeletionOfTheCompetenciaIsAllOrNothing)
{
    QTemporaryDir pasta;
    db::Database banco;
    test::abrirAnoGerado(banco, pasta.filePath(u"ano-exclusao.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    banco.execute(u"insert into TBRECIBO (CPFCNPJ, HISTORICO, VALOR) values ('00000000000191', 'recibo', 10)"_s);
    const QString comp = ultimaCompetenciaExclusao(banco);
    const auto antes = contagensExclusaoCompetencia(banco, comp);
    ASSERT_GT(antes.at(u"TBEMPENHO comp"_s), 0);
    ASSERT_GT(antes.at(u"TBCAIXA comp"_s), 0);
    ASSERT_GT(antes.at(u"TBEMPENHO outros"_s), 0);

    // A failure after the deletion takes every statement back.
    EXPECT_THROW(banco.atomically([&](db::Transaction& t) {
        excluirDadosCompetencia(banco, t, comp);
        throw std::runtime_error("falha depois da exclusão");
    }),
                 std::runtime_error);
    EXPECT_EQ(contagensExclusaoCompetencia(banco, comp), antes);

    banco.atomically([&](db::Transaction& t) { excluirDadosCompetencia(banco, t, comp); });
    const auto depois = contagensExclusaoCompetencia(banco, comp);
    for (const auto& [chave, n] : depois) {
        SCOPED_TRACE(chave.toStdString());
        if (chave == u"TBRECIBO")
            EXPECT_EQ(n, 0); // its file carries the whole table
        else if (chave == u"TBADITIVOLICI" || chave.startsWith(u"TBOBRA ") || chave.startsWith(u"TBPCONTAS "))
            // Their readers replace them in place, keeping what their files
            // lack (the contract, the work's PCASP account, ANO_RP).
            EXPECT_EQ(n, antes.at(chave));
        else if (chave.endsWith(u" comp"))
            EXPECT_EQ(n, 0);
        else if (chave == u"TBFORNEC outros")
            EXPECT_EQ(n, antes.at(chave) + antes.at(u"TBFORNEC comp"_s)); // moved to January, kept
        else if (chave.endsWith(u" outros"))
            EXPECT_EQ(n, antes.at(chave));
    }
    // The suppliers of March and later now stand in January.
    EXPECT_EQ(banco
                  .value(u"select count(*) from TBFORNEC where "
                         u"substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) >= '202103'"_s)
                  .asInteger(),
              0);
}

// The run's frame over the small generated year, with readers that store a
// receipt each: what a failure at any point leaves behind.
TEST(ImportacaoIntercambio, RunCommitsOnlyWhenTheLastReaderSucceeds)
{
    QTemporaryDir pasta;
    const QString arquivos = pasta.filePath(u"arquivos"_s);
    QDir().mkpath(arquivos);
    copiarConjuntoEsperadoImportacao(arquivos);
    db::Database banco;
    test::abrirAnoGerado(banco, pasta.filePath(u"ano-importacao.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    // The kept files, named for the last competência and emptied: the frame
    // does not read their rows, and the save rules, which do before the
    // deletion, have tests of their own (they would refuse the kept decree,
    // an annulment whose cover is not its value).
    const QString comp = ultimaCompetenciaExclusao(banco);
    for (const QString& nome : QDir(arquivos).entryList(QDir::Files)) {
        const QString novo = QDir(arquivos).filePath(QString(nome).replace(u"032021"_s, comp));
        QFile::rename(QDir(arquivos).filePath(nome), novo);
        test::gravarArquivoIntercambioTeste(novo, QByteArray());
    }
    const auto antes = contagensExclusaoCompetencia(banco, comp);

    ContextoRotinas contexto;
    contexto.competencia = comp;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pasta.path() + u"/"_s;
    const OpcoesImportacao opcoes{arquivos, comp, u"201001"_s};

    struct Caso {
        const char* nome;
        int falhaNoLeitor; // -1: every reader succeeds
        ResultadoBackup backup;
        bool seguirSemBackup;
        bool estragarCaixa;
        ResultadoImportacao esperado;
        QStringList fimDoLog;
    };
    const QString erroCaixa = leitoresImportacao().back().erro;
    const QString caixa = QDir(arquivos).filePath(nomeArquivoIntercambio(u"201001"_s, u"CAIXA"_s, comp));
    const QByteArray caixaOriginal = test::bytesArquivoIntercambioTeste(caixa);
    // The empty line added after the file's last line, named under the readers' line.
    const QString linhaVazia =
        u"Arquivo 201001CAIXA%1.txt, linha %2: linha vazia"_s.arg(comp).arg(caixaOriginal.count('\n') + 1);
    const std::vector<Caso> casos = {
        {"backup failed, answered No",
         -1,
         ResultadoBackup::Falha,
         false,
         false,
         ResultadoImportacao::SemBackup,
         {u"Realizando BACKUP..."_s}},
        {"spoiled CAIXA file",
         -1,
         ResultadoBackup::Realizado,
         true,
         true,
         ResultadoImportacao::ArquivosRecusados,
         {kLinhaImportacaoDanificada, linhaVazia, QString(),
          kErroArquivoImportacao.arg(nomeArquivoIntercambio(u"201001"_s, u"CAIXA"_s, comp)), QString()}},
        {"fault after reader 11",
         11,
         ResultadoBackup::Realizado,
         true,
         false,
         ResultadoImportacao::LeitorFalhou,
         {QString(), erroCaixa, QString()}},
        {"complete run",
         -1,
         ResultadoBackup::Realizado,
         true,
         false,
         ResultadoImportacao::ConcluidaSemConferencia,
         {kImportacaoConcluidaSemConferencia.arg(u"201001CONFERENCIA%1.txt"_s.arg(comp))}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::gravarArquivoIntercambioTeste(caixa, c.estragarCaixa ? caixaOriginal + "\r\n" : caixaOriginal);
        test::ScriptedInteraction interacao;
        interacao.yes(); // start the run
        interacao.yes(); // the kept set carries no record of its export: import it all the same
        if (c.backup == ResultadoBackup::Falha)
            interacao.no(); // go on without the backup? No
        QStringList log;
        QString arquivoBackup;
        std::vector<LeitorArquivos> leitores;
        for (int i = 0; i < 12; ++i)
            leitores.push_back([&, i](db::Transaction& t) {
                db::Query q(banco, &t);
                q.setSql(u"insert into TBRECIBO (CPFCNPJ, HISTORICO, VALOR) values (:h, :h, 1)"_s);
                q.bind(u"h"_s, u"%1"_s.arg(i, 14, 10, QChar(u'0')));
                q.exec();
                return i != c.falhaNoLeitor;
            });
        const ResultadoImportacao r =
            importarCompetencia(banco, contexto, opcoes, {[&] { log.clear(); }, [&](const QString& l) { log << l; }},
                                leitores, [&](const QString& zip) {
                                    arquivoBackup = zip;
                                    return c.backup;
                                });
        EXPECT_EQ(r, c.esperado) << log.join(u'\n').toStdString();
        EXPECT_TRUE(arquivoBackup.contains(u"VUSK01-2021-IMPORT_Gerado_no_Dia_"_s)) << arquivoBackup.toStdString();
        ASSERT_GE(log.size(), c.fimDoLog.size());
        EXPECT_EQ(log.mid(log.size() - c.fimDoLog.size()), c.fimDoLog);
        if (r != ResultadoImportacao::ConcluidaSemConferencia) {
            EXPECT_EQ(contagensExclusaoCompetencia(banco, comp), antes);
        } else {
            EXPECT_EQ(banco.value(u"select count(*) from TBRECIBO"_s).asInteger(), 12);
            EXPECT_EQ(banco.value(u"select count(*) from TBEMPENHO where MMAA = :c"_s, {{u"c"_s, comp}}).asInteger(),
                      0);
            EXPECT_EQ(interacao.messages().last(), c.fimDoLog.last());
            EXPECT_FALSE(interacao.messages().contains(u"Importação Concluída. Confira os dados importados."_s));
        }
    }
}

} // namespace

namespace {

// The commitment numbers of the kept EMPENHO file are those of the generated
// year's March: importing them again over it is refused, new numbers pass.
TEST(ImportacaoIntercambio, CommitmentNumbersAlreadyInTheYearRefuseTheImport)
{
    QTemporaryDir pasta;
    copiarConjuntoEsperadoImportacao(pasta.path());
    db::Database banco;
    test::abrirAnoGerado(banco, pasta.filePath(u"ano-numeracao.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    const OpcoesImportacao opcoes{pasta.path(), u"032021"_s, u"201001"_s};
    const QString empenho = caminhoImportacao(pasta.path(), u"EMPENHO"_s);
    const QByteArray original = test::bytesArquivoIntercambioTeste(empenho);
    QByteArray novos;
    int n = 0;
    for (const QByteArray& linha : original.split('\n'))
        if (!linha.isEmpty())
            novos += QByteArray::number(9990000 + ++n) + linha.mid(linha.indexOf('|')) + '\n';
    ASSERT_GT(n, 0);
    QByteArray ultimoRepetido = novos;
    ultimoRepetido += original.split('\n').front() + '\n';
    // The number of March's first commitment, as the file writes it.
    const QString primeiro = QString::fromLatin1(original.left(original.indexOf('|')));

    // The refusal keeps its text and names the first number met again, its
    // file and its line (none when every number is new).
    for (const auto& [nome, bytes, linha] :
         {std::tuple{"numbers of March", original, 1}, std::tuple{"new numbers", novos, 0},
          std::tuple{"last line repeats one", ultimoRepetido, n + 1}}) {
        SCOPED_TRACE(nome);
        test::gravarArquivoIntercambioTeste(empenho, bytes);
        test::ScriptedInteraction interacao;
        bool r = false;
        QString onde;
        banco.atomically([&](db::Transaction& t) { r = conferirNumeracaoEmpenhos(banco, t, opcoes, &onde); });
        EXPECT_EQ(r, linha == 0);
        const QString esperada = linha == 0 ? QString()
                                            : u"Arquivo 201001EMPENHO032021.txt, linha %1: o empenho %2 já existe na "
                                              u"Base de Dados (campo NEMP)"_s.arg(linha)
                                                  .arg(primeiro);
        EXPECT_EQ(onde, esperada);
        EXPECT_EQ(interacao.messages(),
                  linha == 0 ? QStringList{} : QStringList{kEmpenhosComMesmaNumeracao + u"\r\n\r\n"_s + esperada});
    }
}

} // namespace

namespace {

TEST(ImportacaoIntercambio, CashCodesMoveOnWithEachChangeOfTheFileCode)
{
    struct Caso {
        qint64 maior;
        QStringList arquivo;
        std::vector<qint64> esperado;
    };
    const std::vector<Caso> casos = {
        {500, {u"120"_s, u"120"_s, u"121"_s, u"125"_s}, {501, 501, 502, 503}},
        {100, {u"120"_s, u"121"_s, u"121"_s, u"122"_s}, {120, 121, 121, 122}},
        {0, {u"7"_s, u"3"_s, u"3"_s, u"7"_s}, {7, 8, 8, 9}}, // a code met again is a change, not a return
        {10, {}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigosCaixaImportados(c.maior, c.arquivo), c.esperado) << c.maior;
}

} // namespace
