// A year database found with its in-use mark (the program or the machine
// stopped with it open) opened through the login: its check in a process of
// its own lets it open when the engine's validation counts no error, what a
// write cut short left said; a damaged file, and a file whose check did not
// run to its end, stay closed with a message that says why.
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ResumoTabelasTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "interchange/ExportacaoIntercambio.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/ConferenciaBanco.h"
#include "shell/Login.h"
#include "shell/Mudanca.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/Sessao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace tavrin;

namespace {

const QString kCpf = QStringLiteral("52998224725");
const QString kSenha = QStringLiteral("s3nha");
const QString kCompetencia = QStringLiteral("122021");

// The year the import is killed on: the whole city's, its December of
// thousands of cash rows, so that the import's pages leave the engine's
// cache before the commit, as a large month's do. At this size every stop
// leaves pages no page lists and index entries of rows never committed, and
// the stop just before the commit also back versions on pages their pointer
// page does not list yet.
gerador::ParametrosGeracao anoConferencia()
{
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::grande(3);
    p.movimentos = 20000;
    return p;
}

// The line directory of the first `paginas` data pages of the largest user
// table overwritten, as a disk that fails writes it: the engine's validation
// counts an error on each of those data pages. Pages of the on-disk format: the page size at
// byte 16 of the header page; a data page has type 5 in its first byte, its
// table at byte 20 and its line directory from byte 24.
void estragarPaginasDeDados(const QString& arquivo, int paginas)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const auto palavra = [&](qsizetype i) {
        return static_cast<int>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    const int pagina = palavra(16);
    ASSERT_GE(pagina, 4096);
    std::map<int, QList<qsizetype>> paginasPorTabela;
    for (qsizetype inicio = 0; inicio + pagina <= bytes.size(); inicio += pagina)
        if (bytes[inicio] == 5 && palavra(inicio + 20) >= 128)
            paginasPorTabela[palavra(inicio + 20)] << inicio;
    ASSERT_FALSE(paginasPorTabela.empty());
    const auto maior = std::max_element(paginasPorTabela.begin(), paginasPorTabela.end(),
                                        [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    ASSERT_GE(maior->second.size(), paginas);
    for (const qsizetype inicio : maior->second.first(paginas))
        for (int i = 24; i < 88; ++i)
            bytes[inicio + i] = '\xEE';
    f.seek(0);
    f.write(bytes);
}

class AberturaAnoMarcado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        arquivo = pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB");
        intacto = pasta.path() + QStringLiteral("intacto.fdb");
        mes = pasta.path() + kCompetencia;
        ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/01/2021")));
        ASSERT_TRUE(QDir().mkpath(mes));
        {
            db::Database banco;
            test::abrirAnoGerado(banco, arquivo, anoConferencia());
            intercambio::SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            intercambio::exportarCompetencia(banco, {mes, kCompetencia, QStringLiteral("201001"), false}, saida);
            antes = test::resumoTabelasBanco(banco);
        }
        // The installation's model beside the program is a year of its own
        // (it is read only to create a year, and the unit's is there).
        ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Config")));
        ASSERT_TRUE(QFile::copy(arquivo, pasta.path() + QStringLiteral("Config/DBKVEL.FDB")));
        CriarInstalacao({QStringLiteral("Ana Lima"), kCpf, kSenha, kSenha,
                         QStringLiteral("Prefeitura Municipal de Sousa"), QStringLiteral("Sousa"),
                         QStringLiteral("PARAÍBA"), pasta.path() + QStringLiteral("Dados"), QStringLiteral("2021")});
        BancoAcesso().disconnect();
        BancoAno().disconnect();
        ASSERT_TRUE(QFile::copy(arquivo, intacto));
    }
    void TearDown() override
    {
        ConferenciaAoAbrir() = {};
        FecharBancoUnidade();
        BancoAcesso().disconnect();
    }

    // The operator's way in: CPF and password, the year, the unit, "open".
    bool entrar(test::ScriptedInteraction& s)
    {
        ModuloAcesso acesso(BancoAcesso());
        ProcessoLogin login(acesso);
        s.type(QStringLiteral("2021"));
        return login.confirmar(kCpf, kSenha) && login.escolherUnidade(1) && login.abrirUnidade();
    }

    // December imported again into the unit's year by a process of its own,
    // killed at `ponto` (ImportacaoInterrompida.cpp).
    void matarImportacao(const QString& ponto)
    {
        QProcess importacao;
        importacao.setProcessChannelMode(QProcess::MergedChannels);
        importacao.start(QStringLiteral(TAVRIN_IMPORTACAO_INTERROMPIDA), {arquivo, mes, kCompetencia, ponto});
        ASSERT_TRUE(importacao.waitForFinished(600000));
        ASSERT_EQ(importacao.exitStatus(), QProcess::CrashExit) << importacao.readAll().toStdString();
    }

    // A checking program standing in for the real one: `corpo` as a script.
    QString conferencia(const QString& nome, const QByteArray& corpo) const
    {
        const QString programa = pasta.write(nome, "#!/bin/sh\n" + corpo + '\n');
        EXPECT_TRUE(
            QFile::setPermissions(programa, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        return programa;
    }

    test::TempProgramFolder pasta;
    QString arquivo, intacto, mes;
    std::map<QString, QByteArray> antes;
};

// The unit's year, left marked in use as a stop leaves it, opened through
// the login: the clean copy and the copies an import killed at three points
// left open, every table as before the import, what the stop left said; a
// file with errors counted, a check past its time and a check that cannot
// start leave it closed, saying why, the mark still there for the next try;
// the change of entity says the same.
TEST_F(AberturaAnoMarcado, AMarkedYearOpensOnlyWhenItsCheckEndsWithoutErrors)
{
    const QString nativo = QDir::toNativeSeparators(arquivo);
    const QString inicioAvisos =
        kMsgBancoAbertoComAvisos.section(QStringLiteral("%3"), 0, 0).arg(QStringLiteral("2021"), nativo);
    // The real check a second late; and a check that never ends (one
    // process, so that nothing of it outlives the kill).
    const QString lenta = conferencia(QStringLiteral("conferencia-lenta"),
                                      "sleep 1\nexec '" + ProgramaConferencia().toUtf8() + "' \"$@\"");
    const QString parada = conferencia(QStringLiteral("conferencia-parada"), "exec sleep 60");
    const QString foraDoTempo = kMsgConferenciaNaoConcluida.arg(
        QStringLiteral("a conferência do banco de dados passou de 1 segundo sem terminar e foi interrompida"));
    struct Caso {
        const char* nome;
        std::function<void()> preparar; // on the unit's file, a copy of the year before the import
        ConferenciaAbertura conferencia;
        // Opens: what it says (nothing, or the beginning of the warning).
        // Refused: the reason in the message of a file that does not open.
        bool abre;
        QString mensagem;
        bool conferirTabelas = false; // every table as before the import
    };
    const std::vector<Caso> casos = {
        {"limpo", [] {}, {}, true, {}},
        {"importação morta após excluir a competência",
         [&] { matarImportacao(QStringLiteral("exclusao")); },
         {},
         true,
         inicioAvisos,
         true},
        {"importação morta no meio do caixa",
         [&] { matarImportacao(QStringLiteral("caixa")); },
         {},
         true,
         inicioAvisos,
         true},
        {"importação morta antes de confirmar",
         [&] { matarImportacao(QStringLiteral("leitores")); },
         {},
         true,
         inicioAvisos,
         true},
        {"páginas de dados estragadas",
         [&] { estragarPaginasDeDados(arquivo, 5); },
         {},
         false,
         QStringLiteral("a validação do banco de dados encontrou 5 erros (5 em páginas de dados)")},
        // A single error is enough to keep it closed.
        {"uma página de dados estragada",
         [&] { estragarPaginasDeDados(arquivo, 1); },
         {},
         false,
         QStringLiteral("a validação do banco de dados encontrou 1 erro (1 em páginas de dados)")},
        {"conferência dentro do tempo", [] {}, {lenta, 60000}, true, {}},
        {"conferência fora do tempo", [] {}, {parada, 1000}, false, foraDoTempo},
        {"sem o programa de conferência",
         [] {},
         {pasta.path() + QStringLiteral("nao-existe"), 60000},
         false,
         kMsgConferenciaNaoConcluida.arg(QStringLiteral("o programa de conferência não pôde ser iniciado (") +
                                         pasta.path() + QStringLiteral("nao-existe)"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FecharBancoUnidade();
        QFile::remove(arquivo);
        ASSERT_TRUE(QFile::copy(intacto, arquivo));
        c.preparar();
        ASSERT_FALSE(HasFatalFailure());
        QFile marca(MarcaBancoEmUso(arquivo));
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        ConferenciaAoAbrir() = c.conferencia;

        test::ScriptedInteraction s;
        const bool abriu = entrar(s);
        ConferenciaAoAbrir() = {};
        EXPECT_EQ(abriu, c.abre) << s.messages().join(u'\n').toStdString();
        for (const QString& m : s.messages())
            for (const char* motor : {"Summary", "Number of", "validation", "error"})
                EXPECT_FALSE(m.contains(QLatin1StringView(motor))) << m.toStdString();
        if (c.abre) {
            if (c.mensagem.isEmpty()) {
                EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u'\n').toStdString();
            } else {
                ASSERT_EQ(s.messages().size(), 1);
                EXPECT_TRUE(s.messages().front().startsWith(c.mensagem)) << s.messages().front().toStdString();
                EXPECT_EQ(s.shown().back().icon, MsgIcon::Warning);
            }
            if (abriu && c.conferirTabelas)
                EXPECT_TRUE(test::resumoTabelasBanco(BancoAno()) == antes);
            FecharBancoUnidade();
            EXPECT_FALSE(QFile::exists(MarcaBancoEmUso(arquivo)));
        } else {
            EXPECT_EQ(s.messages(), QStringList{kMsgBancoNaoAbriu.arg(nativo, c.mensagem)});
            EXPECT_FALSE(BancoAno().connected());
            EXPECT_FALSE(ctx().LoginConfirmado);
            // Not opened: the next login checks it again.
            EXPECT_TRUE(QFile::exists(MarcaBancoEmUso(arquivo)));
        }
    }

    // The change of entity opens a year the same way, and says the same.
    ASSERT_TRUE(QFile::exists(MarcaBancoEmUso(arquivo)));
    ConferenciaAoAbrir() = {parada, 1000};
    test::ScriptedInteraction s;
    ModuloAcesso acesso(BancoAcesso());
    MudancaEntidade mudanca(acesso, 1);
    ASSERT_TRUE(mudanca.iniciar());
    EXPECT_FALSE(mudanca.definirEntidade(1));
    EXPECT_EQ(s.messages(), QStringList{kMsgBancoNaoAbriu.arg(nativo, foraDoTempo)});
    EXPECT_FALSE(BancoAno().connected());
}

} // namespace
