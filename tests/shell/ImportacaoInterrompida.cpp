// A program that imports one competência's interchange files into a year
// database and kills itself (SIGKILL) at the point it is given, leaving the
// file as a process killed or a machine switched off at that moment leaves
// it, the import's transaction open:
//   exclusao  the competência's rows deleted, before the first reader;
//   caixa     halfway through the cash reader's rows;
//   leitores  every reader done, before the commit.
//
//   importacao-interrompida <year database> <files' folder> <MMAAAA> <point>
//
// Prints "concluida" when the point never came and the import ended.
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/StatementObserver.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace tavrin;
using namespace tavrin::intercambio;

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const QString arquivo = QString::fromLocal8Bit(argv[1]);
    const QString pasta = QString::fromLocal8Bit(argv[2]);
    const QString competencia = QString::fromLocal8Bit(argv[3]);
    const QByteArray ponto = argv[4];
    const QString unidadeGestora = QStringLiteral("201001");
    const QString cpf = QStringLiteral("00000000191");

    test::ScriptedInteraction interacao;
    interacao.yes().yes(); // start the run; a set without the record of its export too
    ctx().CompetenciaAtual = competencia;
    ctx().UnidadeGestora = unidadeGestora;
    ctx().CpfOperador = cpf;
    db::Database banco;
    banco.connect(arquivo);

    ContextoRotinas contexto;
    contexto.competencia = competencia;
    contexto.idUnidade = QStringLiteral("01");
    contexto.pastaPrograma = QDir(pasta).absolutePath() + u'/';
    const OpcoesImportacao opcoes{pasta, competencia, unidadeGestora};
    const auto linha = [](const QString&) {};
    std::vector<LeitorArquivos> leitores =
        leitoresArquivosImportacao(banco, {opcoes, ModoImportacao::Competencia, cpf}, linha);
    const auto& nomes = leitoresImportacao();
    const auto leitorCaixa = std::find_if(nomes.begin(), nomes.end(), [](const LeitorImportacao& l) {
        return l.arquivos.contains(QStringLiteral("CAIXA"));
    });
    if (leitorCaixa == nomes.end() || leitores.size() != nomes.size())
        return 2;

    if (ponto == "exclusao") {
        leitores.front() = [](db::Transaction&) {
            std::raise(SIGKILL);
            return false;
        };
    } else if (ponto == "caixa") {
        // Half the file's rows stored, counted as the reader sends them.
        QFile caixa(QDir(pasta).filePath(nomeArquivoIntercambio(unidadeGestora, u"CAIXA", competencia)));
        if (!caixa.open(QIODevice::ReadOnly))
            return 2;
        const qint64 metade = caixa.readAll().count('\n') / 2;
        const std::size_t i = static_cast<std::size_t>(leitorCaixa - nomes.begin());
        leitores[i] = [&banco, metade, ler = leitores[i]](db::Transaction& t) {
            auto inseridas = std::make_shared<qint64>(0);
            db::setStatementObserver(banco, [inseridas, metade](const QString& texto, const auto&) {
                if (texto.contains(QStringLiteral("insert into TBCAIXA "), Qt::CaseInsensitive) &&
                    ++*inseridas >= metade)
                    std::raise(SIGKILL);
            });
            return ler(t);
        };
    } else if (ponto == "leitores") {
        leitores.back() = [ultimo = leitores.back()](db::Transaction& t) {
            ultimo(t);
            std::raise(SIGKILL);
            return false;
        };
    } else {
        return 2;
    }
    const ResultadoImportacao r = importarCompetencia(banco, contexto, opcoes, {[] {}, linha}, leitores,
                                                      [](const QString&) { return ResultadoBackup::Realizado; });
    std::printf("concluida %d\n", static_cast<int>(r));
    return 0;
}
