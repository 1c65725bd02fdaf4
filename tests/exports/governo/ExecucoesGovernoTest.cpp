// Each government file's run over the small generated year (2021) when what
// it needs is not there: a folder that does not exist or is a file. None
// answers success; none leaves a file.
#include "GovernoTeste.h"

#include "exports/governo/GeradorDirf.h"
#include "exports/governo/GeradorGed.h"
#include "exports/governo/GeradorManad.h"
#include "exports/governo/GeradorSefip.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace tavrin::test {

namespace {

using ExecucoesGoverno = AnoGeradoGoverno;

// What a run answered: done, or the text it refused or failed with.
struct Resposta {
    bool gerado = false;
    QString texto;
};

Resposta executar(const std::function<Resposta()>& run)
{
    try {
        return run();
    } catch (const std::exception& e) {
        return {false, QString::fromStdString(e.what())};
    }
}

} // namespace

TEST_F(ExecucoesGoverno, NoRunCallsAFolderItCannotWriteASuccess)
{
    const QString base = pastaArquivos(QStringLiteral("execucoes"));
    const QString ausente = base + QStringLiteral("/nao-existe");
    const QString arquivoComum = base + QStringLiteral("/um-arquivo");
    {
        QFile f(arquivoComum);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A creditor paid for a service in October, so that the SEFIP reaches its file.
    const QString prestador = credor(QStringLiteral("ANA PRESTADORA"), cpfComDigitos(QStringLiteral("199900077")),
                                     pisComDigito(QStringLiteral("1999000077")));
    pagar({prestador, empenho(prestador), 1, QStringLiteral("1000.00")});
    const auto ged = [](const QString& pasta, int mes, const QString& ug) {
        return [=] {
            OpcoesGed o;
            o.competencia = Competencia(mes, 2021);
            o.undGestora = ug;
            o.pasta = pasta;
            GeradorGed(banco()).gerar(o);
            return Resposta{true, {}};
        };
    };
    const auto manad = [](const QString& pasta) {
        return [=] {
            const OpcoesManad o = opcoesManad(pasta);
            const ResultadoManad r = GeradorManad(banco()).gerar(o);
            return Resposta{r.gerado(), r.mensagem()};
        };
    };
    const auto sefip = [](const QString& pasta, int mes) {
        return [=] {
            OpcoesSefip o;
            o.competencia = Competencia(mes, 2021);
            o.undGestora = kUgTeste;
            o.pasta = pasta;
            o.codigoRecolhimento = QStringLiteral("115");
            const ResultadoSefip r = GeradorSefip(banco()).gerar(o);
            return Resposta{r.gerado(), r.mensagem()};
        };
    };
    const auto dirf = [](const QString& pasta, const QString& ug) {
        return [=] {
            OpcoesDirf o;
            o.anoCalendario = 2021;
            o.undGestora = ug;
            o.pasta = pasta;
            o.conversorIrrf = QString::number(kConversorIrrf);
            o.conversorInss = QString::number(kConversorInss);
            const ResultadoDirf r = GeradorDirf(banco()).gerar(o);
            return Resposta{r.gerado(), r.mensagem};
        };
    };
    const struct {
        const char* nome;
        std::function<Resposta()> run;
        QString mensagem; // empty: any refusal or failure with a text
    } casos[] = {
        {"GED, pasta inexistente", ged(ausente, 3, kUgTeste), {}},
        {"GED, arquivo no lugar da pasta", ged(arquivoComum, 3, kUgTeste), {}},
        {"MANAD, pasta inexistente", manad(ausente), {}},
        {"MANAD, arquivo no lugar da pasta", manad(arquivoComum), {}},
        {"SEFIP, pasta inexistente", sefip(ausente, 10), {}},
        {"SEFIP, arquivo no lugar da pasta", sefip(arquivoComum, 10), {}},
        {"DIRF, pasta inexistente", dirf(ausente, kUgTeste), {}},
        {"DIRF, arquivo no lugar da pasta", dirf(arquivoComum, kUgTeste), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Resposta r = executar(c.run);
        EXPECT_FALSE(r.gerado);
        EXPECT_FALSE(r.texto.trimmed().isEmpty());
        EXPECT_FALSE(QDir(ausente).exists());
        EXPECT_EQ(QDir(base).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("um-arquivo")});
    }
    // The same runs into a folder that is there: each one's file, so the
    // refusals above came from the folder.
    for (const auto& [nome, run] :
         std::initializer_list<std::pair<const char*, std::function<Resposta()>>>{{"GED", ged(base, 3, kUgTeste)},
                                                                                  {"MANAD", manad(base)},
                                                                                  {"SEFIP", sefip(base, 10)},
                                                                                  {"DIRF", dirf(base, kUgTeste)}}) {
        const Resposta r = executar(run);
        EXPECT_TRUE(r.gerado) << nome << ": " << r.texto.toStdString();
    }
}

} // namespace tavrin::test
